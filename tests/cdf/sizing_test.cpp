#include "cdf/sizing.h"

#include <gtest/gtest.h>

#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "platform/dos.h"
#include "screen/progerror.h"
#include "startup/toolkit.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

const bstr ESC = "\x1b";
const bstr EE = "\x1b\x1b";

std::vector<bstr> as_vector(const StrArray& a) {
  std::vector<bstr> v;
  for (long i = 1; i <= a.ubound(); ++i) v.push_back(a(i));
  return v;
}

class Sizing : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_toolkit();
    platform::reset_dos();
    set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
  }
  void TearDown() override {
    reset_toolkit();
    set_progerror_sink(nullptr);
  }

  // Compiles one item (its command word and property lines) and sizes it;
  // `value` is its values entry.
  const DialogItem& size(const std::vector<bstr>& body, const bstr& value = bstr()) {
    StrArray lines(0, static_cast<long>(body.size()));
    for (std::size_t i = 0; i < body.size(); ++i) {
      const bstr& l = body[i];
      lines(static_cast<long>(i) + 1) = (!l.empty() && l[0] >= 'A' && l[0] <= 'Z') ? ESC + l : l;
    }
    items = DialogItems();
    values = StrArray();
    const i16 n = compilemodule(lines, items, labels, values);
    EXPECT_TRUE(reports.empty()) << reports.front();
    if (values.in_range(n) && !value.empty()) values(n) = value;
    sizeitems(items, n, labels, values);
    return items(n);
  }
  std::pair<int, int> wh(const DialogItem& it) { return {it.win.wide, it.win.high}; }

  void open(int slot, const bstr& text) {
    cdfstate().CDFno = static_cast<i16>(slot);
    cdfopen(dir.write("S" + std::to_string(slot) + ".CDF", text));
    cdfstate().CDFno = 0;
  }

  DialogItems items;
  StrArray labels, values;
  std::vector<bstr> reports;
  testing::TempDir dir;
};

using WH = std::pair<int, int>;

TEST_F(Sizing, CheckBoxTakesItsOwnSize) {
  EXPECT_EQ(wh(size({"CHECKBOX", "\"Done\" wide 20 high 1"})), (WH{8, 3}));
}

TEST_F(Sizing, EditAndResultFields) {
  struct Case {
    const char* props;
    WH expect;
  } cases[] = {
      {"\"Name:\"", {6, 1}},
      {"\"Name:\" box", {7, 1}},
      {"\"Name:\" wide 30 high 4", {30, 1}},
      {"box", {1, 1}},  // no label: no room for the frame between label and field
      {"\"Name:\" date", {15, 1}},
      {"\"Name:\" date box", {16, 1}},
      {"\"Name:\" date 9", {13, 1}},  // layout 1, bit 8 (text result) not counted
      {"\"Name:\" date 3", {14, 1}},  // dd MON yy
      {"\"Name:\" time", {13, 1}},    // hh:mm:ss, not the 11 of hh:mm:ss.ff
      {"\"Name:\" time 2", {13, 1}},
      {"\"Name:\" time 1", {16, 1}},
      {"\"Name:\" time 3", {10, 1}},
      {"\"Name:\" time 12", {14, 1}},  // hh:mm:ssp
      {"\"Name:\" integer", {6, 1}},
  };
  for (const char* type : {"EDIT", "RESULT"})
    for (const Case& c : cases) EXPECT_EQ(wh(size({type, c.props})), c.expect) << type << " " << c.props;
}

TEST_F(Sizing, TextAndMessageMeasureTheLabelPartTheyShow) {
  const bstr mark = bstr("\x1b\0\x89", 3);  // a colour switch: no room
  struct Case {
    u16 value;
    const char* props;
    WH expect;
  } cases[] = {
      {0, "", {4, 3}},
      {2, "", {4, 1}},
      {3, "", {3, 1}},
      {4, "", {0, 0}},  // fewer parts: nothing to show
      {0, "wide 10 high 5", {10, 5}},
      {2, "wide 2 high 2", {4, 2}},
  };
  for (const char* type : {"TEXT", "MESSAGE"}) {
    for (const Case& c : cases) {
      StrArray lines(0, 4);
      lines(1) = ESC + type;
      lines(2) = "\"ab\"";
      lines(3) = "\"c" + mark + "def\"";
      lines(4) = "\"" + mark + "g" + mark + "hi\" " + c.props;
      items = DialogItems();
      values = StrArray();
      compilemodule(lines, items, labels, values);
      items(1).value = c.value;
      sizeitems(items, 1, labels, values);
      EXPECT_EQ(wh(items(1)), c.expect) << type << " " << c.value << " " << c.props;
    }
  }
}

TEST_F(Sizing, MenuBarHasRoomForItsChoices) {
  // "Yes No": five characters and a blank between the two choices.
  EXPECT_EQ(wh(size({"MENU", "\"Yes,No\" high 3"})), (WH{6, 1}));
  EXPECT_EQ(wh(size({"MENU", "\"Run,Edit,Quit\""})), (WH{14, 1}));
  EXPECT_EQ(wh(size({"MENU", "\"Yes,No\" wide 20"})), (WH{20, 1}));
  // A single choice is as wide as its text, blanks included; a wider module
  // value still wins.
  EXPECT_EQ(wh(size({"MENU", "\"OK\""})), (WH{2, 1}));
  EXPECT_EQ(wh(size({"MENU", "\" OK \""})), (WH{4, 1}));
  EXPECT_EQ(wh(size({"MENU", "\" OK \" wide 9"})), (WH{9, 1}));
  EXPECT_EQ(wh(size({"MENU", "\"X\""})), (WH{1, 1}));
}

TEST_F(Sizing, MultientryExternalAndExitKeepTheirSizes) {
  for (const char* type : {"MULTIENTRY", "EXTERNAL", "EXIT"})
    EXPECT_EQ(wh(size({type, "\"A label\" wide 3 high 2"})), (WH{3, 2})) << type;
}

TEST_F(Sizing, InlinePickLists) {
  const bstr five = "apple\r\napple\r\nbanana\r\ncherry\r\ndate\r\nelderberry\r\n\r\n";
  struct Case {
    const char* props;
    bstr value;
    WH expect;
  } cases[] = {
      {"", five, {10, 5}},
      {"learn", five, {10, 4}},
      {"recent", five, {10, 4}},
      {"high 3", five, {10, 3}},
      {"wide 30", five, {30, 5}},
      {"", "x\r\nonly one", {10, 10}},  // one entry: height 10, width not from the entries
      {"learn", "x\r\nab\r\n*AB", {10, 10}},
      {"wide 4", "x\r\nthe only entry", {4, 10}},
      {"", "x\r\n", {10, 10}},  // no entries at all
      {"high 1", five, {10, 10}},
      {"", "x\r\nab" + ESC + "Xcd\r\nabc", {4, 2}},  // an ESC and its code take no room
      {"", "no line break", {12, 2}},                // the two placeholder entries
  };
  for (const Case& c : cases) EXPECT_EQ(wh(size({"PICKLIST", c.props}, c.value)), c.expect) << c.props;
}

TEST_F(Sizing, ListModulesAreReadFromTheCurrentSlot) {
  open(0, EE + "Fruit\r\napple\r\nbanana   ' a comment\r\ncherry\r\n\r\n\r\n" + EE + "\r\n");
  open(1, EE + "Fruit\r\nkiwi\r\nfig\r\n" + EE + "\r\n");
  EXPECT_EQ(wh(size({"PICKLIST", "\"Fruit\""})), (WH{6, 3}));  // trailing empty lines not counted
  cdfstate().CDFno = 1;
  EXPECT_EQ(wh(size({"PICKLIST", "\"Fruit\""})), (WH{4, 2}));
  cdfstate().CDFno = 0;
}

TEST_F(Sizing, MissingListModuleIsReportedAndSizedEmpty) {
  open(0, EE + "Other\r\na\r\n" + EE + "\r\n");
  EXPECT_EQ(wh(size({"PICKLIST", "\"Fruit\""})), (WH{10, 10}));
  EXPECT_EQ(reports, std::vector<bstr>{"Invalid Listname"});
  reports.clear();
  EXPECT_EQ(wh(size({"PICKLIST", "\"Fruit\" wide 7 high 4"})), (WH{7, 4}));
  EXPECT_EQ(reports, std::vector<bstr>{"Invalid Listname"});
  reports.clear();
}

TEST_F(Sizing, FramesAreInheritedAndWidenLabelledFields) {
  StrArray lines(0, 4);
  lines(1) = ESC + "CHECKBOX";
  lines(2) = "\"Go\" raise";
  lines(3) = ESC + "EDIT";
  lines(4) = "\"Name:\"";
  compilemodule(lines, items, labels, values);
  sizeitems(items, 2, labels, values);
  EXPECT_EQ(items(2).win.style, 0x000A);
  EXPECT_EQ(items(2).win.wide, 7);
}

TEST(ListSplit, Entries) {
  struct Case {
    bstr text;
    i16 given;
    std::vector<bstr> entries;
  } cases[] = {
      {"cur\r\na\r\nb", TRUE, {"a", "b"}},
      {"cur\r\na\r\n\r\nb\r\n\r\n", TRUE, {"a", "", "b"}},
      {"\r\na", TRUE, {"a"}},
      {"cur\r\n", TRUE, {}},
      {"cur\r\n\r\n\r\n", TRUE, {}},
      {"cur\rnext", FALSE, {bstr("Picklist\0not", 12), "Specified"}},
      {"", FALSE, {bstr("Picklist\0not", 12), "Specified"}},
  };
  for (const Case& c : cases) {
    StrArray entries(0, 9);
    entries(5) = "stale";
    EXPECT_EQ(listsplit(c.text, entries), c.given) << c.text;
    EXPECT_EQ(as_vector(entries), c.entries) << c.text;
  }
}

TEST(LabelPart, SelectsACrSeparatedPart) {
  struct Case {
    bstr label;
    u16 value;
    bstr part;
  } cases[] = {
      {"a\rbb\rc\r", 0, "a\rbb\rc\r"},
      {"a\rbb\rc\r", 1, "a"},
      {"a\rbb\rc\r", 2, "bb"},
      {"a\rbb\rc\r", 3, "c"},
      {"a\rbb\rc\r", 4, ""},
      {"abc", 1, "abc"},
      {"abc", 2, ""},
      {"a\r\rc", 2, ""},
      {"", 1, ""},
      {"a\rb", 65535, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(labelpart(c.label, c.value), c.part) << c.label << " " << c.value;
}

TEST(PickListSize, LearnListOfOneIsNotNegative) {
  StrArray entries(0, 1);
  entries(1) = "*@";
  u8 high = 0, wide = 0;
  picklistsize(entries, high, wide, 0x0004);
  EXPECT_EQ(high, 10);
  EXPECT_EQ(wide, 10);
}

}  // namespace
}  // namespace cdfkit
