#include "cdf/compiler.h"

#include <gtest/gtest.h>

#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/dialogengine.h"
#include "platform/dos.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "startup/toolkit.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

// Makes a line a command line when it is the first character after leading blanks. In a module
// file, two of them in a row open or close a module.
const bstr ESC = "\x1b";

class Compiler : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed; a later report would otherwise write into a dead vector.
    set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
  }
  void TearDown() override { set_progerror_sink(nullptr); }

  // Compiles module lines(1..n) into the fixture's arrays.
  i16 compile(const std::vector<bstr>& body) {
    // Source lines are numbered from 1, matching the "Line No:" of the reports; element 0 stays
    // empty.
    lines.redim(0, static_cast<long>(body.size()));
    for (std::size_t i = 0; i < body.size(); ++i) lines(static_cast<long>(i) + 1) = body[i];
    return compilemodule(lines, items, labels, values);
  }
  // One edit item with a property line.
  const DialogItem& edit(const bstr& props) {
    items = DialogItems();
    values = StrArray();
    compile({ESC + "EDIT", props});
    return items(1);
  }

  StrArray lines, labels, values;
  DialogItems items;
  std::vector<bstr> reports;
};

// The position in the table is the token number, so inserting a word would shift the numbers
// behind it. The " *" entries hold a position without being usable on a property line: a space
// separates words there, so no word can equal one.
TEST_F(Compiler, KeywordTable) {
  StrArray table;
  ASSERT_EQ(keywordlist(table), 59);
  struct Entry {
    i16 n;
    const char* word;
  } entries[] = {{1, "text"},       {3, "edit"},  {10, "exit"},    {11, "plain"},  {15, "varrow"},
                 {16, " *"},        {17, " *"},   {18, "integer"}, {30, "calc"},   {31, "delay"},
                 {35, "norestore"}, {36, " *"},   {38, " *"},      {39, "view"},   {49, "delete"},
                 {50, "row"},       {53, "high"}, {58, "samerow"}, {59, "samecol"}};
  for (auto [n, word] : entries) EXPECT_EQ(table(n), word) << n;
}

TEST_F(Compiler, SmallDialogLineByLine) {
  const i16 count = compile({
      "row 3 col 10 wide 40 high 7 box",
      "\"Find a file\"",
      ESC + "EDIT",
      "  \"Name:\"",
      "row 2 col 2 wide 30 store \"*.CDF\"",
      ESC + "CHECKBOX   ",
      "\"Case matters\" nextrow store 1",
  });
  // Two command lines give two items. Item 0 comes on top of the count, which is why the upper
  // bound of items is 2 and not 1.
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(reports.empty());
  ASSERT_EQ(items.ubound(), 2);
  const DialogItem& d = items(0);
  EXPECT_EQ(d.type, 0);
  EXPECT_EQ(d.win.row, 3);
  EXPECT_EQ(d.win.col, 10);
  EXPECT_EQ(d.win.wide, 40);
  EXPECT_EQ(d.win.high, 7);
  EXPECT_EQ(d.win.style, 2);
  // A label is kept as its quoted lines, each closed by a CR, so even a single line ends in one.
  EXPECT_EQ(labels(0), "Find a file\r");

  const DialogItem& e = items(1);
  EXPECT_EQ(e.type, 3);
  EXPECT_EQ(e.win.row, 2);
  EXPECT_EQ(e.win.col, 2);
  EXPECT_EQ(e.win.wide, 30);
  EXPECT_EQ(e.state, 0x0002);
  EXPECT_EQ(e.line, 5);
  EXPECT_EQ(labels(1), "Name:\r");
  EXPECT_EQ(values(1), "*.CDF");

  const DialogItem& c = items(2);
  EXPECT_EQ(c.type, 5);
  EXPECT_EQ(c.place, 0x04);
  // For a checkbox "store" puts its number into the item's value field; for an edit item it puts
  // the quoted text into the values array.
  EXPECT_EQ(c.value, 1);
  EXPECT_EQ(c.state, 0x0002);
  EXPECT_EQ(c.line, 7);
  EXPECT_EQ(labels(2), "Case matters\r");
  EXPECT_EQ(values.ubound(), 2);
}

TEST_F(Compiler, PropertyEffects) {
  struct Case {
    const char* props;
    // The value field combines a type bit with a number: "decimal 3" is 0x0080 + 3 = 0x0083. A
    // second type word replaces the first and loses its number, so "integer currency 2" leaves
    // 0x0100. In opts one bit can serve several words: 0x0040 and 0x0100 occur both in the
    // password group and in the insert group, so the bit alone does not tell which word was
    // written.
    int style, opts, value, state, place;
  } cases[] = {
      {"plain", 0x0001, 0, 0, 0, 0},
      {"box", 0x0002, 0, 0, 0, 0},
      {"sink", 0x0012, 0, 0, 0, 0},
      {"raise", 0x000A, 0, 0, 0, 0},
      {"box varrow", 0x0102, 0, 0, 0, 0},
      {"varrow plain", 0x0001, 0, 0, 0, 0},  // frame words set the style
      {"scroll clear sysclock", 0, 0x0086, 0, 0, 0},
      {"password overstrike format calc", 0, 0x0941, 0, 0, 0},
      {"view sortup", 0, 0x0201, 0, 0, 0},
      {"sortdown learn recent", 0, 0x0007, 0, 0, 0},
      {"insert copy cut paste delverify delete", 0, 0x01F8, 0, 0, 0},
      {"beep norestore", 0, 0, 0, 0x2008, 0},
      {"centerrow centercol nextrow", 0, 0, 0, 0, 0x07},
      {"nextcol samerow samecol", 0, 0, 0, 0, 0x38},
      {"integer", 0, 0, 0x0020, 0, 0},
      {"logical", 0, 0, 0x0400, 0, 0},
      {"currency 2", 0, 0, 0x0102, 0, 0},
      {"decimal 3", 0, 0, 0x0083, 0, 0},
      {"date 1", 0, 0, 0x0041, 0, 0},
      {"time 4", 0, 0, 0x0204, 0, 0},
      {"currency", 0, 0, 0x0100, 0, 0},
      {"integer currency 2", 0, 0, 0x0100, 0, 0},  // no number for a second type
      {"date 9 time 2", 0, 0, 0x0200, 0, 0},
      {"delay 5", 0, 0, 0, 0, 0},  // only text items have a delay
  };
  for (const auto& c : cases) {
    const DialogItem& it = edit(c.props);
    EXPECT_EQ(it.win.style, c.style) << c.props;
    EXPECT_EQ(it.opts, c.opts) << c.props;
    EXPECT_EQ(it.value, c.value) << c.props;
    EXPECT_EQ(it.state, c.state) << c.props;
    EXPECT_EQ(it.place, c.place) << c.props;
    // The streamed text is evaluated only when the check fails, so reports[0] is read only when
    // there is a report.
    EXPECT_TRUE(reports.empty()) << c.props << ": " << reports[0];
  }
}

TEST_F(Compiler, NumbersAfterWords) {
  struct Case {
    const char* props;
    // The window fields keep the low 8 bits: 300 - 256 = 44, and 70000 - 273 * 256 = 112. As
    // 100000000000 is a multiple of 256, 99999999999 leaves 255. Digits left over, such as the 2
    // in "row 1 2", are passed over without a report.
    int row, col, wide;
  } cases[] = {
      {"row 5", 5, 0, 0},
      {"row5", 5, 0, 0},
      {"row  5", 5, 0, 0},
      {"row, 5", 0, 0, 0},  // read from the comma: no number
      {"row 5, col 7", 5, 7, 0},
      {"row 5.col 7", 5, 7, 0},
      {"row 3 col 10 wide 40", 3, 10, 40},
      {"wide 300", 0, 0, 44},  // 8 bits
      {"col 256 wide 255", 0, 0, 255},
      {"row", 0, 0, 0},
      {"row \"9\" col 2", 0, 2, 0},
      // Numbers beyond every field's range keep their low bits, whatever
      // their length. Neither may stop the check.
      {"row 99999999999 col 70000", 255, 112, 0},
      // A whole decimal number, read only as far as it goes.
      {"row 1 2", 1, 0, 0},
      {"row 5.7 col 3", 5, 3, 0},
      {"row 1 2 col 3", 1, 3, 0},
  };
  const bstr beyond = "row 2 col 1" + bstr(400, '0') + "7 wide 9";  // no double holds it
  for (const auto& c : cases) {
    const DialogItem& it = edit(c.props);
    EXPECT_EQ(it.win.row, c.row) << c.props;
    EXPECT_EQ(it.win.col, c.col) << c.props;
    EXPECT_EQ(it.win.wide, c.wide) << c.props;
    EXPECT_TRUE(reports.empty()) << c.props;
  }
  const DialogItem& it = edit(beyond);
  EXPECT_EQ(it.win.row, 2);
  EXPECT_EQ(it.win.col, 7);  // 10^401 is a multiple of 65536
  EXPECT_EQ(it.win.wide, 9);
  // What stops a number is read on as words, and reported.
  struct Rest {
    const char* props;
    int col, wide;
    // For "2e1" the number ends at 2, then "e" is reported as a word, while the 1 behind it passes
    // silently.
    const char* report;
  } rests[] = {
      {"col 2e1", 2, 0, "Line No: 2. e is not a valid property word"},
      {"wide &H10", 0, 0, "Line No: 2. &H is not a valid property word"},
  };
  for (const auto& c : rests) {
    // edit() does not clear reports, and the comparison below wants exactly one.
    reports.clear();
    const DialogItem& r = edit(c.props);
    EXPECT_EQ(r.win.col, c.col) << c.props;
    EXPECT_EQ(r.win.wide, c.wide) << c.props;
    EXPECT_EQ(reports, std::vector<bstr>{c.report}) << c.props;
  }
  // A Tab is no separator and no digit: the number stops at it.
  EXPECT_EQ(wordnumber("high 5\t6", 6), 5);
  // Positions count from 1, so 6 is the minus sign. With a blank behind it no number follows and
  // the result is 0; directly before a digit it does count, as "col -3" in EveryReport shows.
  EXPECT_EQ(wordnumber("high - 5", 6), 0);
}

TEST_F(Compiler, QuotedTextsAndValues) {
  compile({
      ESC + "EDIT",
      "integer store \"42\"",  // line 2
      ESC + "EDIT",
      "store",  // no quoted text: an empty value
      ESC + "EDIT",
      "store\"glued\" row 4",
      ESC + "TEXT",
      "\"first\"",
      "\"second\" row 2 \"ignored words\"",
      ESC + "TEXT",
      "delay 5",
      ESC + "MESSAGE",
      ESC + "CHECKBOX",
      "\"Label\" \"nonsense\"",
  });
  // The stored text goes to values(1), so the type bit of "integer" stays intact here.
  EXPECT_EQ(items(1).value, 0x0020);
  EXPECT_EQ(items(1).line, 2);
  EXPECT_EQ(values(1), "42");
  EXPECT_EQ(values(2), "");
  EXPECT_EQ(items(2).state, 0x0002);
  EXPECT_EQ(values(3), "glued");
  EXPECT_EQ(items(3).win.row, 4);
  EXPECT_EQ(labels(4), "first\rsecond\r");
  EXPECT_EQ(items(4).win.row, 2);
  EXPECT_EQ(values(4), bstr(2, '\0'));  // text items get two NULs
  // The delay takes the place of the two NULs, written as a blank and the digit, and sets state
  // bit 0x0004.
  EXPECT_EQ(values(5), " 5");
  EXPECT_EQ(items(5).state, 0x0004);
  EXPECT_EQ(values(6), bstr(2, '\0'));
  EXPECT_EQ(values(7), "");
  EXPECT_EQ(labels(7), "Label\r");
  // A second quoted text directly behind the first is read as words.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Line No: 14. nonsense is not a valid property word");
}

TEST_F(Compiler, InitialValuesComeFromTheCaller) {
  values.redim(0, 2);
  values(1) = "x";
  values(2) = "keep";
  compile({ESC + "TEXT", ESC + "EDIT"});
  // A preset shorter than two characters is filled up with NUL for a text item, while the edit
  // item's preset stays as it is because no "store" replaces it.
  EXPECT_EQ(values(1), bstr("x") + '\0');
  EXPECT_EQ(values(2), "keep");
}

TEST_F(Compiler, UsemessageNumbersInLineOrder) {
  compile({ESC + "MESSAGE", "\"Help one\"", ESC + "MESSAGE", ESC + "EDIT", "usemessage", ESC + "EDIT",
           ESC + "MENU", "usemessage"});
  EXPECT_EQ(items(3).msgitem, 1);
  // An item without "usemessage" gets 0 and uses up no message, so the menu behind it still
  // receives the second one.
  EXPECT_EQ(items(4).msgitem, 0);
  EXPECT_EQ(items(5).msgitem, 2);
}

TEST_F(Compiler, EveryReport) {
  const i16 count = compile({
      "box",
      ESC + "edit",          // 2: lower case on a command line
      "row 4",               // acts on item 0: no item was made
      ESC + "ROW",           // 4
      ESC + "EDIT",          // item 1
      "Row 5",               // 6
      "text",                // 7
      "col -3",              // 8: the minus sign is no separator
      "EDIT",                // 9
      "wide 5 foo, bar",     // 10: two reports, the word goes on
      "\"label\" sortdown",  // fine
  });
  EXPECT_EQ(count, 1);
  const std::vector<bstr> want = {
      "Line No: 2. edit is not a valid command word",
      "Line No: 4. ROW is a property word on a command line",
      "Line No: 6. Row is not a valid property word",
      "Line No: 7. text is a command word on a property line",
      "Line No: 8. - is not a valid property word",
      "Line No: 9. EDIT is not a valid property word",
      "Line No: 10. foo is not a valid property word",
      "Line No: 10. bar is not a valid property word",
  };
  EXPECT_EQ(reports, want);
  EXPECT_EQ(items(0).win.row, 4);
  EXPECT_EQ(items(1).win.row, 0);  // "Row" is no word, so its number is not read
  // The number is read with its sign and cut to 8 bits: 256 - 3 = 253. The minus sign is reported
  // all the same.
  EXPECT_EQ(items(1).win.col, 253);
  EXPECT_EQ(items(1).win.wide, 5);
  EXPECT_EQ(items(1).opts, 3);
}

// An unset values array is sized to the items, but one that already has a bound of 1 keeps it. The
// shortage is reported once, and the items themselves are still compiled in full.
TEST_F(Compiler, ValuesArrayTooSmall) {
  values.redim(0, 1);
  values(1) = "one";
  compile({ESC + "EDIT", "store \"a\"", ESC + "EDIT", "store \"b\"", ESC + "TEXT"});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "a$() upper bound should be: 3");
  EXPECT_EQ(values.ubound(), 1);  // nothing beyond the bound is written
  EXPECT_EQ(values(1), "a");
  EXPECT_EQ(items.ubound(), 3);
  EXPECT_EQ(items(2).state, 0x0002);
}

// The run loop numbers the item it goes on at in seven bits: a module of
// more items is reported at the first one too many, and only the items
// before it make the dialog (an external item numbered 130 sent the dialog
// round its measure phase for ever).
TEST_F(Compiler, AtMost127Items) {
  std::vector<bstr> body;
  for (int i = 0; i < 130; ++i) body.insert(body.end(), {ESC + "CHECKBOX", "\"c\""});
  body.push_back(ESC + "EXTERNAL");
  EXPECT_EQ(compile(body), 127);
  EXPECT_EQ(items.ubound(), 127);
  EXPECT_EQ(reports, std::vector<bstr>{"Line No: 255. Too many items: a dialog holds at most 127"});
  reports.clear();
  // Leaves 254 lines, exactly 127 items, to show that the limit itself is accepted.
  body.resize(127 * 2);
  EXPECT_EQ(compile(body), 127);
  EXPECT_TRUE(reports.empty());
}

// When the item count is unchanged, the existing records are reused and only properties named in
// the module are written again. Values set by a caller or a run therefore survive unless a line
// sets them.
TEST_F(Compiler, RecompilingKeepsWhatTheModuleDoesNotSet) {
  const std::vector<bstr> body = {"row 2", "\"Title\"", ESC + "CHECKBOX", "store 1", ESC + "EDIT", "wide 9"};
  compile(body);
  items(1).win.number = 5;
  items(1).value = 0;  // changed by a run: "store" reads its number again
  items(2).win.col = 7;
  items(0).win.wide = 33;
  compile(body);
  EXPECT_EQ(items(1).win.number, 5);
  EXPECT_EQ(items(1).value, 1);
  EXPECT_EQ(items(2).win.col, 7);
  EXPECT_EQ(items(0).win.wide, 33);
  EXPECT_EQ(labels(0), "Title\r");  // labels start afresh

  // An array of another size starts afresh, except what callers preset in
  // element 0.
  items.redim(0, 0);
  items(0).win.style = 0x060A;
  items(0).win.col = 4;
  items(0).win.wide = 50;
  items(0).state = 0x1000;
  items(0).opts = 1;
  compile(body);
  ASSERT_EQ(items.ubound(), 2);
  EXPECT_EQ(items(0).win.style, 0x060A);
  EXPECT_EQ(items(0).win.col, 4);
  EXPECT_EQ(items(0).win.row, 2);
  // The preset width is not among the fields carried over: 50 falls back to 0, while style, col,
  // state and opts stay.
  EXPECT_EQ(items(0).win.wide, 0);
  EXPECT_EQ(items(0).state, 0x1000);
  EXPECT_EQ(items(0).opts, 1);
  EXPECT_EQ(items(2).win.col, 0);
}

TEST_F(Compiler, LinesKeepTheirIndentation) {
  compile({"   row 1", ESC + "EDIT", "    store \"x\""});
  EXPECT_EQ(lines(1), "   row 1");
  EXPECT_EQ(lines(3), "    store \"x\"");
  EXPECT_EQ(items(0).win.row, 1);
  EXPECT_EQ(values(1), "x");
}

// At 40000 characters the line is longer than a 16-bit signed position can count (32767). The scan
// must still end and go on to the next line.
TEST_F(Compiler, OverlongLineEnds) {
  bstr longline;
  while (longline.size() < 40000) longline += "box ";
  compile({longline, "row 2"});
  EXPECT_EQ(items(0).win.row, 2);
  EXPECT_EQ(items(0).win.style, 2);
}

// Whatever the lines hold, compiling ends, reports only line faults and
// leaves one record per command line.
TEST_F(Compiler, HostileLinesNeverStopTheCompiler) {
  const std::vector<bstr> pieces = {"row",  "wide", "store", "delay", "currency", "usemessage",
                                    "EDIT", "\"",   "\"\"",  " ",     ",",        ".",
                                    "-",    "5",    "300",   "&H",    "1e999",    "99999999999999999999",
                                    ESC,    "\t",   "\xFF",  "\r",    "TEXT",     "x"};
  unsigned seed = 12345;
  auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<bstr> body;
    long m = 0;
    for (unsigned l = next(8); l > 0; --l) {
      bstr line = next(4) == 0 ? ESC : bstr();
      for (unsigned w = next(12); w > 0; --w) line += pieces[next(static_cast<unsigned>(pieces.size()))];
      if (!ltrim(line).empty() && ltrim(line)[0] == ESC[0]) ++m;
      body.push_back(line);
    }
    items = DialogItems();
    values = StrArray();
    reports.clear();
    const i16 count = compile(body);
    EXPECT_LE(count, m);
    EXPECT_EQ(items.ubound(), count);  // no element for a rejected command word
    EXPECT_EQ(labels.ubound(), count);
    for (const bstr& r : reports) EXPECT_EQ(r.rfind("Line No: ", 0), 0u) << r;
  }
}

TEST_F(Compiler, NexttokenSkipsEmptyWords) {
  StrArray table;
  keywordlist(table);
  i16 pos = 1;
  bstr word;
  const bstr rest = "  row 12,,col \"x\"  ";
  // The result is the table index, plus 256 on a property line. An index of 60, one past the 59
  // entries, means an unknown word, and a bare 256 means the line is used up, with pos back at 1.
  EXPECT_EQ(nexttoken(rest, table, 59, pos, word), 256 + 50);
  EXPECT_EQ(word, "row");
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(wordnumber(rest, pos), 12);
  EXPECT_EQ(nexttoken(rest, table, 59, pos, word), 256 + 51);
  EXPECT_EQ(nexttoken(rest, table, 59, pos, word), 256 + 60);
  EXPECT_EQ(word, "x");
  EXPECT_EQ(nexttoken(rest, table, 59, pos, word), 256);
  EXPECT_EQ(pos, 1);
  // On a command line the incoming position plays no part: 5 would point at the T of EXIT, yet the
  // whole word is found.
  pos = 5;
  EXPECT_EQ(nexttoken(ESC + "EXIT  ", table, 59, pos, word), 10);
  EXPECT_EQ(pos, 1);
  // Command words match only in capitals, although the table holds them in lower case.
  EXPECT_EQ(nexttoken(ESC + "Exit", table, 59, pos, word), 60);
}

class LoadDialog : public Compiler {
 protected:
  void SetUp() override {
    Compiler::SetUp();
    reset_toolkit();
    platform::reset_dos();
  }
  void TearDown() override {
    reset_toolkit();
    Compiler::TearDown();
  }
  testing::TempDir dir;
};

TEST_F(LoadDialog, ReadsAndCompilesTheModule) {
  // The literal is split behind some escapes because a hex escape takes in all hex digits that
  // follow: unsplit, the E and D of "EDIT" or the D of "DLG" would become part of the character.
  const bstr file =
      "\x1b\x1bOTHER\r\n\x1b"
      "EDIT\r\n\x1b\x1b\r\n\x1b\x1b"
      "DLG remark\r\nrow 4 ' the window\r\n\x1bTEXT\r\n"
      "\"Hi\" delay 2\r\n\x1b\x1b\r\n";
  cdfopen(dir.write("T.CDF", file));
  DialogItems its;
  its(0).win.style = 0x060A;
  StrArray ls, cs, lb, vs;
  DialogState st;
  // These three are given leftover values on purpose, so that the checks at the end prove
  // loaddialog clears them.
  screenstate().hitarea = 2;
  dialogengine().shownmessage = 3;
  dialogengine().painted = "\x01\x02";
  ASSERT_EQ(loaddialog(its, "DLG", ls, cs, lb, vs, st, 7), TRUE);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(its.ubound(), 1);
  EXPECT_EQ(its(0).state, 0x1000);
  EXPECT_EQ(its(0).win.style, 0x060A);
  EXPECT_EQ(its(0).win.row, 4);
  EXPECT_EQ(its(1).type, 1);
  EXPECT_EQ(vs(1), " 2");
  EXPECT_EQ(lb(1), "Hi\r");
  EXPECT_EQ(st.current, 0x80);
  // File positions count from 1: startpos is the first body line behind the header, endpos the
  // first ESC of the closing marker.
  EXPECT_EQ(st.startpos, static_cast<i32>(file.find("row 4")) + 1);
  EXPECT_EQ(st.endpos, static_cast<i32>(file.rfind("\x1b\x1b")) + 1);
  // The text behind the apostrophe is split off into the comments array at the same line index,
  // with the blank and the apostrophe kept.
  EXPECT_EQ(cs(1), " ' the window");
  EXPECT_EQ(screenstate().hitarea, 0);
  EXPECT_EQ(dialogengine().shownmessage, 0);
  EXPECT_EQ(dialogengine().painted, "");
}

TEST_F(LoadDialog, ReportsMissingAndEmptyModules) {
  cdfopen(dir.write("T.CDF", "\x1b\x1bTEXTONLY\r\nJust words\r\n\x1b\x1b\r\n"));
  DialogItems its;
  StrArray ls, cs, lb, vs;
  DialogState st;
  EXPECT_EQ(loaddialog(its, "NOPE", ls, cs, lb, vs, st, 7), FALSE);
  EXPECT_EQ(loaddialog(its, "TEXTONLY", ls, cs, lb, vs, st, 7), TRUE);
  const std::vector<bstr> want = {"Invalid Listname: NOPE", "Line No: 1. Just is not a valid property word",
                                  "Line No: 1. words is not a valid property word",
                                  "Invalid dialog box module name: TEXTONLY"};
  EXPECT_EQ(reports, want);
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// A rejected command word makes no item: the arrays end at the last item
// made, so nothing behind it is shown or run as an element of no type.
TEST_F(Compiler, RejectedCommandWordsMakeNoElement) {
  struct Case {
    std::vector<bstr> body;
    i16 count;
  } cases[] = {
      {{ESC + "TEXT", ESC + "Exit", "\"More\""}, 1},
      {{ESC + "Exit", ESC + "EDIT", ESC + "BOX", ESC + "CHECKBOX"}, 2},
      {{ESC + "NOPE \"x\"", ESC + "TEXT \"t\""}, 1},
      {{ESC + "nope"}, 0},
  };
  for (auto& c : cases) {
    items = DialogItems();
    values = StrArray();
    EXPECT_EQ(compile(c.body), c.count) << c.body[0];
    EXPECT_EQ(items.ubound(), c.count) << c.body[0];
    EXPECT_EQ(labels.ubound(), c.count) << c.body[0];
    for (long k = 1; k <= items.ubound(); ++k) EXPECT_NE(items(k).type, 0) << c.body[0] << " " << k;
  }
  // The text after a rejected word belongs to the item before it.
  items = DialogItems();
  compile({ESC + "TEXT", ESC + "Exit", "\"More\""});
  EXPECT_EQ(labels(1), "More\r");
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// Every report says what is wrong, on which module line, at which column of
// the line as read (its indentation counted) and about which word; its text
// is the message shown.
TEST(CompilerReports, SayWhatWhereAndWhichWord) {
  StrArray lines(0, 7);
  lines(1) = "  row 3 foo wide -5";
  lines(2) = "\"Title\" bar \"x\" \"baz\" qux";
  lines(3) = "   " + ESC + "edit";
  lines(4) = ESC + "ROW";
  lines(5) = ESC + "TEXT";
  lines(6) = " text store 1 text";
  lines(7) = "5foo";
  struct Expected {
    CompileFault fault;
    long line, column;
    const char* word;
    const char* text;
  } expected[] = {
      {CompileFault::kNotPropertyWord, 1, 9, "foo", "Line No: 1. foo is not a valid property word"},
      {CompileFault::kNotPropertyWord, 1, 18, "-", "Line No: 1. - is not a valid property word"},
      {CompileFault::kNotPropertyWord, 2, 9, "bar", "Line No: 2. bar is not a valid property word"},
      // The second quoted text is blanked only at the second word: its
      // words are read as the first one was.
      {CompileFault::kNotPropertyWord, 2, 18, "baz", "Line No: 2. baz is not a valid property word"},
      {CompileFault::kNotPropertyWord, 2, 23, "qux", "Line No: 2. qux is not a valid property word"},
      {CompileFault::kNotCommandWord, 3, 5, "edit", "Line No: 3. edit is not a valid command word"},
      {CompileFault::kPropertyOnCommandLine, 4, 2, "ROW",
       "Line No: 4. ROW is a property word on a command line"},
      {CompileFault::kCommandOnPropertyLine, 6, 2, "text",
       "Line No: 6. text is a command word on a property line"},
      {CompileFault::kCommandOnPropertyLine, 6, 15, "text",
       "Line No: 6. text is a command word on a property line"},
      {CompileFault::kNotPropertyWord, 7, 2, "foo", "Line No: 7. foo is not a valid property word"},
  };
  std::vector<CompileReport> reports;
  std::vector<bstr> shown;
  const ProgerrorScope sink([&shown](const bstr& m) { shown.push_back(m); });
  DialogItems items;
  StrArray labels, values;
  compilemodule(lines, items, labels, values, [&reports](const CompileReport& r) { reports.push_back(r); });
  EXPECT_TRUE(shown.empty()) << "a report sink of its own takes the reports";
  ASSERT_EQ(reports.size(), std::size(expected));
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const CompileReport& r = reports[i];
    const Expected& e = expected[i];
    EXPECT_EQ(r.fault, e.fault) << i;
    EXPECT_EQ(r.line, e.line) << i;
    EXPECT_EQ(r.column, e.column) << i;
    EXPECT_EQ(r.word, e.word) << i;
    EXPECT_EQ(r.text(), e.text) << i;
  }
  // Without a sink of its own the same texts are shown, in the same order.
  items = DialogItems();
  values = StrArray();
  compilemodule(lines, items, labels, values);
  ASSERT_EQ(shown.size(), std::size(expected));
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], expected[i].text) << i;
}

TEST(CompilerReports, AboutTheModuleAndTheCaller) {
  CompileReport r;
  r.fault = CompileFault::kValuesTooSmall;
  r.count = 3;
  EXPECT_EQ(r.text(), "a$() upper bound should be: 3");
  r = {CompileFault::kModuleNotFound, 0, 0, "DLG"};
  EXPECT_EQ(r.text(), "Invalid Listname: DLG");
  r = {CompileFault::kNoItems, 0, 0, "DLG"};
  EXPECT_EQ(r.text(), "Invalid dialog box module name: DLG");
  r = {CompileFault::kTooManyItems, 130, 1, ""};
  EXPECT_EQ(r.text(), "Line No: 130. Too many items: a dialog holds at most 127");
}

}  // namespace
// A quoted text is blanked out wherever it stands again on the line, also
// inside a later quoted text, which is then read without it.
TEST_F(Compiler, QuotedTextStandingTwice) {
  compile(
      {ESC + "TEXT", "\"a\" x \"c \"a\" d\" row 3 \"a\"wide 5", ESC + "EDIT", "store \"v \"v\" w\" col 2"});
  EXPECT_EQ(labels(1), "a\r");
  EXPECT_EQ(items(1).win.row, 3);
  EXPECT_EQ(items(1).win.wide, 5);
  EXPECT_EQ(values(2), "v ");
  EXPECT_EQ(items(2).win.col, 2);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0], "Line No: 2. x is not a valid property word");
  EXPECT_EQ(reports[1], "Line No: 4. v is not a valid property word");
}

}  // namespace cdfkit
