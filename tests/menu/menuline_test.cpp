#include "menu/menuline.h"

#include <pthread.h>

#include <functional>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "cdf/cdfstore.h"
#include "menu/menukeys.h"
#include "menu/menustate.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

using testing::HeadlessTest;

StrArray definition(std::initializer_list<bstr> lines) {
  StrArray d(0, static_cast<long>(lines.size()));
  long i = 1;
  for (const auto& l : lines) d(i++) = l;
  return d;
}

bstr codes(std::initializer_list<int> cs) {
  bstr s;
  for (int c : cs) s += chr(c);
  return s;
}

class MenuLineTest : public HeadlessTest {
 protected:
  void SetUp() override { HeadlessTest::SetUp(); }
  void build(const StrArray& d) { buildmenutree(d, strings, keys, modes, M, N, T); }
  StrArray strings, keys, modes;
  i16 M = 0, N = 0, T = 0;
};

TEST_F(MenuLineTest, ParseTable) {
  struct Case {
    bstr line;
    i16 result, kind, option;
    bstr text, names, hkname, hktext, extra;
  } cases[] = {
      {"Open", 1, 0, 0, "Open", "", "", "", ""},
      {"Mode\x1bSUB 2\"A:B:C\"", 1, 0, 2, "Mode", "A:B:C", "", "", ""},
      {"Mode\x1bhsub\"A:B\"", 1, 16, 0, "Mode", "A:B", "", "", ""},
      {"Mode\x1bSUB 2", 1, 0, 2, "Mode", "", "", "", ""},
      // numbers beyond 16 bits stand at the end of the range, not stop the program
      {"Mode\x1bSUB 4444444444444\"A:B\"", 1, 0, 32767, "Mode", "A:B", "", "", ""},
      {"Mode\x1bHSUB -1e99\"A:B\"", 1, 16, -32768, "Mode", "A:B", "", "", ""},
      {"Save\x1bHK\"Ctrl-S\"\"note\"\x1bLock", 2, 0, 0, "Save", "", "Ctrl-S", "note", ""},
      {"Run\x1bRM5\x1bID\"RUN\"\x1b\x1b", 1, 0, 0, "Run", "", "", "", "\x1bRM5\x1bID\"RUN\""},
      // errors: the code in kind, minus the field to resume at in option
      {"Bad\x1bLOCKED", -1, 2, -3, "LOCKED", "", "", "", ""},
      {"Bad\x1bHK\"x", -1, 1, -2, "Bad", "", "", "", ""},
      {"Bad\x1bSub\"a,b\"", -1, 3, -3, "Sub", "a,b", "", "", ""},
      {"Bad\x1b\x1bLOCK", -1, 2, -3, "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    bstr text = "x", names = "x", hkname = "x", hktext = "x", extra = "x";
    i16 kind = 9, option = 0;
    SCOPED_TRACE(c.line);
    EXPECT_EQ(menuparse(c.line, text, names, kind, option, hkname, hktext, extra), c.result);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(option, c.option);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(hkname, c.hkname);
    EXPECT_EQ(hktext, c.hktext);
    EXPECT_EQ(extra, c.extra);
  }
}

TEST_F(MenuLineTest, ParseResumesAfterAnError) {
  bstr text, names, hkname, hktext, extra;
  i16 kind = 0, option = 0;
  const bstr line = "Bad\x1bWHAT\x1bLOCK";
  ASSERT_EQ(menuparse(line, text, names, kind, option, hkname, hktext, extra), -1);
  EXPECT_EQ(option, -3);
  EXPECT_EQ(menuparse(line, text, names, kind, option, hkname, hktext, extra), 2);
  EXPECT_EQ(text, "Bad");
  // After an odd quote count the reported field itself is parsed on.
  const bstr odd = "Bad\x1bHK\"F1\x1bLOCK";
  option = 0;
  ASSERT_EQ(menuparse(odd, text, names, kind, option, hkname, hktext, extra), -1);
  EXPECT_EQ(option, -2);
  EXPECT_EQ(menuparse(odd, text, names, kind, option, hkname, hktext, extra), 2);
}

TEST_F(MenuLineTest, KeyCodes) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {
      {"Ctrl-X", 172},
      {"ctrl - x", 172},
      {"CTRL-A", 149},
      {"Ctrl-Z", 174},
      {"F10", 68},
      {"f1", 59},
      {"Alt-F2", 105},
      {"Shift-F1", 84},
      {"Ctrl-F1", 94},
      {"Alt-X", 0},
      {"Ctrl-Esc", 153},
      {"Alt-+", 131},
      {"Alt--", 130},
      {"Alt-0", 129},
      {"Alt-1", 120},
      {"Alt-9", 128},
      // numbers beyond any key stand at the end of the 16-bit range, in 8 bits
      {"F7e63", 57},
      {"Alt-1e300", 118},
      {"Ctrl-Del", 147},
      {"Shift-Del", 231},
      {"Shift-Ins", 230},
      {"Ctrl-Home", 119},
      {"Ctrl-PgUp", 132},
      {"Ctrl-Up", 141},
      {"Shift-Down", 228},
      {"Ctrl-Enter", 10},
      {"Ctrl-Bksp", 127},
      {"Del", 0},
      {"Meta-F3", 61},
      {"Ctrl-1", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(menukeycode(bstr("Item\x1bHK\"") + c.name + "\""), c.code);
  }
  EXPECT_EQ(menukeycode("Item\x1bHK\"Ctrl-X\"\x1bLOCK"), 0);
  EXPECT_EQ(menukeycode("Item"), 0);
}

TEST_F(MenuLineTest, TreeOfTheFileMenu) {
  build(definition({"File", ".Open", ".Save", "Help"}));
  EXPECT_EQ(M, 2);
  EXPECT_EQ(N, 3);
  EXPECT_EQ(T, 2);
  EXPECT_EQ(strings(1), ",File,Help");
  EXPECT_EQ(strings(2), codes({1}) + ",Open,Save");
  EXPECT_EQ(keys(1), codes({1, 1}));
  EXPECT_EQ(keys(2), codes({1, 2}));
  EXPECT_EQ(keys(3), codes({2}));
  EXPECT_EQ(keys.lbound(), -2);
  EXPECT_EQ(menuhotcodes().lbound(), -2);
  EXPECT_EQ(menuhotcodes().ubound(), 3);
}

TEST_F(MenuLineTest, TreeEndsAndSkips) {
  // The definition ends at an element after the first that begins with ESC;
  // elements of only full stops are skipped, the first one included.
  build(definition({"One", "\x1bTwo", "Three"}));
  EXPECT_EQ(strings(1), ",One");
  EXPECT_EQ(N, 1);

  build(definition({"..", "File", "...", ".Open", "", ".Save", "Help"}));
  EXPECT_EQ(M, 2);
  EXPECT_EQ(T, 2);
  EXPECT_EQ(strings(1), ",File,Help");
  EXPECT_EQ(strings(2), codes({1}) + ",Open,Save");
}

TEST_F(MenuLineTest, DeeperTreeWithAttributes) {
  build(definition({
      "File",
      ".Open\x1bHK\"Ctrl-O\"",
      ".Recent",
      "..One\x1bRM5\x1bID\"ONE\"",
      "..Two\x1bLOCK\x1bHK\"F2\"",
      ".Quit\x1bRM 8",
      "Options",
      ".Colour\x1bSUB 2\"Red:Green\"",
      "Help\x1bHK\"F1\"",
  }));
  EXPECT_EQ(M, 4);
  EXPECT_EQ(T, 3);
  EXPECT_EQ(N, 6);
  EXPECT_EQ(strings(3), codes({1, 2}) + ",One\x1bRM5\x1bID\"ONE\",Two\x1bLOCK\x1bHK\"F2\"");
  EXPECT_EQ(strings(4), codes({2}) + ",Colour\x1bSUB 2\"Red:Green\"");
  const bstr wantkeys[] = {codes({1, 1}), codes({1, 2, 1}), codes({1, 2, 2}),
                           codes({1, 3}), codes({2, 1}),    codes({3})};
  const int wanthot[] = {163, 0, 0, 0, 0, 59};
  const bstr wantmodes[] = {"", "5", "", " 8", "", ""};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(keys(k), wantkeys[k - 1]);
    EXPECT_EQ(menuhotcodes()(k), wanthot[k - 1]);
    EXPECT_EQ(modes(k), wantmodes[k - 1]);
  }
}

TEST_F(MenuLineTest, MoreThan43ItemsAreReportedNotMisKeyed) {
  StrArray d(0, 47);
  d(1) = "Top";
  for (int i = 1; i <= 45; ++i) d(i + 1) = ".Item" + ltrim(numstr(i));
  d(47) = "Last";
  build(d);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Menu has more than 43 items at Item44");
  EXPECT_EQ(N, 44);  // 43 in the sub-menu, and Last
  EXPECT_EQ(keys(43), codes({1, 43}));
  EXPECT_EQ(keys(44), codes({2}));
  EXPECT_EQ(strings(1), ",Top,Last");
}

TEST_F(MenuLineTest, ListAlignsHotKeysAndOptions) {
  bstr display;
  StrArray sub;
  IntArray kinds;
  menulist(
      "Open\x1bHK\"F3\",Save as\x1bHK\"Ctrl-S\",Mode\x1bSUB\"A:B:C\",Size\x1bHSUB 3\"Small:Large:Huge\","
      "Width\x1bSUB 4\"A:B:C\",Gone\x1bLOCK",
      display, sub, kinds, codes({2}));
  StrArray rows;
  i16 n = 0;
  parse(display, rows, n, ",");
  ASSERT_EQ(n, 6);
  // W = 13 (Save as + Ctrl-S): keys end in column 17; option names in a
  // column of width 5 four further right.
  EXPECT_EQ(rows(1), "Open           F3");
  EXPECT_EQ(rows(2), "Save as    Ctrl-S");
  EXPECT_EQ(rows(3), "Mode                     A");
  EXPECT_EQ(rows(4), "Size                  Huge");
  EXPECT_EQ(rows(5), "Width");
  EXPECT_EQ(rows(6), bstr(1, '\0') + "Gone");
  EXPECT_EQ(sub(3), codes({2, 3, 1}) + ",A,B,C");
  EXPECT_EQ(sub(4), codes({2, 4, 3}) + ",Small,Large,Huge");
  EXPECT_EQ(sub(1), "");
  EXPECT_EQ(kinds(4), 16);
  EXPECT_EQ(kinds.ubound(), 6);
  EXPECT_TRUE(reports.empty());
}

TEST_F(MenuLineTest, ListReportsBadLinesInBothPasses) {
  bstr display;
  StrArray sub;
  IntArray kinds;
  menulist("Good,Bad\x1bLOCKED", display, sub, kinds, "");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "Menuline Error [ 2] in Bad\x1bLOCKED");
  EXPECT_EQ(reports[1], reports[0]);
  EXPECT_EQ(display, "Good,LOCKED");
  EXPECT_EQ(kinds(2), 2);
}

TEST_F(MenuLineTest, FindId) {
  const StrArray d = definition({"One", ".Two\x1bid\"two\"", ".Three\x1bID \"THREE\""});
  EXPECT_EQ(menufindid(d, "TWO"), 2);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(menufindid(d, "THREE"), 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "menu item ID\"THREE\" not found in menu list");
}

TEST_F(MenuLineTest, RewriteAndSetOption) {
  bstr line = "Colour\x1bHK\"F5\"\"x\"\x1bSUB 1\"Red:Green\"\x1bRM3\x1bLOCK";
  i16 option = 2, state = 0;
  bstr hkname, hktext;
  menurewrite(line, option, hkname, hktext, state);
  EXPECT_EQ(line, "Colour\x1bSUB 2\"Red:Green\"\x1bHK\"F5\"\"x\"\x1bLOCK\x1bRM3");
  EXPECT_EQ(hkname, "F5");
  EXPECT_EQ(hktext, "x");
  EXPECT_EQ(state, 2);

  bstr bad = "Bad\x1bWHAT";  // a line that does not parse stays whole
  option = 2;
  menurewrite(bad, option, hkname, hktext, state);
  EXPECT_EQ(bad, "Bad\x1bWHAT");

  build(definition({"File", ".Mode\x1bHSUB\"A:B\"", ".Quit"}));
  menusetoption(strings, 2, codes({1, 1}));
  EXPECT_EQ(strings(2), codes({1}) + ",Mode\x1bHSUB 2\"A:B\",Quit");
  menusetoption(strings, 2, codes({1, 5}));  // no such item
  menusetoption(strings, 2, codes({4, 1}));  // no such menu
  EXPECT_EQ(strings(2), codes({1}) + ",Mode\x1bHSUB 2\"A:B\",Quit");
}

TEST_F(MenuLineTest, WritebackChangesOnlyTheChangedLines) {
  StrArray d =
      definition({"...", "File", ".Mode\x1bSUB 1\"A:B\"", "", "..", ".Quit", "Help", "\x1b", "after"});
  const StrArray before = d;
  build(d);
  menusetoption(strings, 2, codes({1, 1}));
  menuwriteback(strings, d);
  StrArray want = before;
  want(3) = ".Mode\x1bSUB 2\"A:B\"";
  EXPECT_EQ(d, want);

  // Read again, the tree is the one written back.
  StrArray strings2 = strings;
  build(d);
  EXPECT_EQ(strings, strings2);
}

TEST_F(MenuLineTest, WritebackThroughTheFileKeepsEveryOtherByte) {
  const bstr E = "\x1b\x1b";
  const bstr before = E + "A\r\nkeep me\r\n" + E + "\r\n" +                                 //
                      E + "MENU remark\r\nFile  'the file menu\r\n" +                       //
                      ".Mode\x1bSUB 1\"A:B\"  'options\r\n\r\n.Quit 'leaves\r\nHelp\r\n" +  //
                      "\x1b end of the menu\r\ntrailing 'note\r\n" + E + "\r\n" +           //
                      E + "Z\r\nz\r\n" + E + "\r\n";
  testing::TempDir dir;
  const std::string path = dir.write("T.CDF", before);
  cdfopen(path);
  StrArray lines(0, 0), comments;
  i32 startpos = 0, endpos = 0;
  ASSERT_EQ(readmodule("MENU", lines, comments, startpos, endpos), TRUE);
  build(lines);
  menusetoption(strings, 2, codes({1, 1}));
  menuwriteback(strings, lines);
  ASSERT_EQ(writemodule(lines, comments, startpos, endpos), TRUE);
  cdfclose();
  bstr after = before;
  after.replace(after.find("SUB 1"), 5, "SUB 2");
  EXPECT_EQ(dir.read("T.CDF"), after);
}

// Lines holding a comma (which the manual forbids) fill two items of their
// menu string: written back, they come back whole, and the lines behind
// them stay theirs.
struct CommaCase {
  const char* what;
  std::vector<bstr> lines;
  bstr key;  // the option item set to option 2; empty: nothing set
  std::vector<bstr> written;
};

class CommaWriteback : public MenuLineTest, public ::testing::WithParamInterface<CommaCase> {};

void PrintTo(const CommaCase& c, std::ostream* os) { *os << c.what; }

TEST_P(CommaWriteback, KeepsEveryLineWhole) {
  const CommaCase& c = GetParam();
  StrArray d(0, static_cast<long>(c.lines.size()));
  for (std::size_t i = 0; i < c.lines.size(); ++i) d(static_cast<long>(i) + 1) = c.lines[i];
  build(d);
  if (!c.key.empty()) menusetoption(strings, 2, c.key);
  menuwriteback(strings, d);
  for (std::size_t i = 0; i < c.written.size(); ++i)
    EXPECT_EQ(d(static_cast<long>(i) + 1), c.written[i]) << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommaWriteback,
                         ::testing::Values(CommaCase{"nothing set",
                                                     {"File, Edit and more", ".Open", "Help"},
                                                     "",
                                                     {"File, Edit and more", ".Open", "Help"}},
                                           CommaCase{"an option behind the comma line",
                                                     {"File", ".Open, x", ".Mode\x1bSUB 1\"A:B\"", "Help"},
                                                     codes({1, 3}),
                                                     {"File", ".Open, x", ".Mode\x1bSUB 2\"A:B\"", "Help"}},
                                           CommaCase{
                                               "nothing set, an option behind",
                                               {"File", ".Open, x", ".Mode\x1bSUB 1\"A:B\"", "Help, more"},
                                               "",
                                               {"File", ".Open, x", ".Mode\x1bSUB 1\"A:B\"", "Help, more"}}));
TEST_F(MenuLineTest, DefinitionsPastThirtyTwoThousandLines) {
  // 40,000 items under one bar item: the 44th and those behind it are
  // reported and left out, and the items behind them are still read.
  constexpr long kItems = 40000;
  StrArray d(0, kItems + 3);
  d(1) = "Top";
  for (long i = 1; i <= kItems; ++i) d(i + 1) = ".Item" + ltrim(numstr(i));
  d(kItems + 2) = "Last\x1bID\"LAST\"";
  d(kItems + 3) = ".Sub";
  build(d);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Menu has more than 43 items at Item44");
  EXPECT_EQ(T, 2);
  EXPECT_EQ(N, 44);  // 43 in the first pull-down, Sub in the second
  EXPECT_EQ(strings(1), ",Top,Last\x1bID\"LAST\"");
  EXPECT_EQ(keys(44), codes({2, 1}));
  EXPECT_EQ(menufindid(d, "LAST"), kItems + 2);

  // Writing back walks the whole definition too: nothing changed, nothing
  // is rewritten.
  const StrArray before = d;
  menuwriteback(strings, d);
  for (long i = 1; i <= d.ubound(); ++i)
    if (d(i) != before(i)) ADD_FAILURE() << i << ": " << d(i);
}

TEST_F(MenuLineTest, TreesPastThirtyTwoThousandItemsLeaveTheRestOutReported) {
  // 43 bar items, 43 pull-down items each, 20 sub-menu items each: 36,980
  // leaves, more than 16-bit item numbers reach. The rest is left out, once
  // reported, and the tree is whole up to there.
  std::vector<bstr> lines;
  for (int a = 1; a <= 43; ++a) {
    lines.push_back("A" + ltrim(numstr(a)));
    for (int b = 1; b <= 43; ++b) {
      lines.push_back(".B" + ltrim(numstr(b)));
      for (int c = 1; c <= 20; ++c) lines.push_back("..C" + ltrim(numstr(c)));
    }
  }
  StrArray d(0, static_cast<long>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) d(static_cast<long>(i) + 1) = lines[i];
  build(d);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Menu tree has more than 32767 items at C8");
  EXPECT_EQ(N, 32767);
  EXPECT_EQ(T, 39);  // 38 bar items of 860 leaves, and the one that fills up
  EXPECT_EQ(keys(32767), codes({39, 5, 7}));
  EXPECT_EQ(strings(M).substr(0, 4), codes({39, 5}) + ",C");
}

// Runs `work` on a thread with a small stack, as a program's own thread or a
// signal handler may have: a menu tree built by deep recursion overflows it.
void onsmallstack(const std::function<void()>& work) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 128 * 1024);
  pthread_t thread;
  auto body = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
}

TEST_F(MenuLineTest, DeepNestingIsCutAtTheDepthMenusOpenTo) {
  // Line k has k full stops: every item opens a sub-menu of the next.
  constexpr long kLevels = 2000;
  StrArray d(0, kLevels + 1);
  for (long k = 0; k < kLevels; ++k)
    d(k + 1) = bstr(static_cast<std::size_t>(k), '.') + "L" + ltrim(numstr(k));
  d(kLevels + 1) = "Last";
  onsmallstack([&] { build(d); });
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Menu nested too deeply at L12");
  EXPECT_EQ(M, 1 + kMaxMenuDepth);  // the top menu and twelve below it
  EXPECT_EQ(T, 2);                  // the tree goes on after the lines left out
  EXPECT_EQ(strings(1), ",L0,Last");
  EXPECT_EQ(strings(M), bstr(static_cast<std::size_t>(kMaxMenuDepth), '\x01') + ",L12");
  // Writing back walks the lines as the tree was built: nothing changes.
  const StrArray before = d;
  onsmallstack([&] { menuwriteback(strings, d); });
  EXPECT_TRUE(d == before);
}

}  // namespace
}  // namespace cdfkit
