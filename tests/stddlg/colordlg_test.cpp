#include "stddlg/colordlg.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "cdf/cdfstore.h"
#include "dialog/engine.h"
#include "platform/headless.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

std::string module(const std::string& name, std::initializer_list<std::string> lines) {
  std::string m = "\x1b\x1b" + name + "\r\n";
  for (const auto& l : lines) m += l + "\r\n";
  return m + "\x1b\x1b\r\n";
}

// Thirteen sets, the dialog's colours (base 7) among them; three are
// INTERNAL (one in lower case), one is written in lower case with a blank.
// Offered: 1 2 4 5 6 7 8 9 10 12.
const std::string kList =
    module("Colorlist",
           {"WHITE,BLUE,Desktop", "lblue, black,Menus", "BLUE,WHITE,INTERNAL hidden", "HIWHITE,BLACK,Current",
            "RED,WHITE,Hot letters", "GRAY,WHITE,Locked", "BLACK,CYAN,Dialog boxes",
            "HIWHITE,CYAN,Dialog frames", "YELLOW,CYAN,Highlight", "HIWHITE,BLUE,Fields",
            "HIWHITE,CYAN,internal frames", "BLACK,WHITE,Lists", "HIWHITE,CYAN,INTERNAL list frames"});

// The module "COLORDLG" as the toolkit ships it.
std::string shippeddialog() {
  const std::string file = testing::read_host_file(std::string(CDFKIT_BUILD_DIR) + "/DWXDEMO.CDF");
  const std::size_t from = file.find(
      "\x1b\x1b"
      "COLORDLG");
  const std::size_t to = file.find("\r\n\x1b\x1b\r\n", from);
  return from == std::string::npos || to == std::string::npos ? std::string()
                                                              : file.substr(from, to + 6 - from);
}

class ColorDialog : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    dialog = shippeddialog();
    ASSERT_FALSE(dialog.empty());
    path = dir.write("T.CDF", kList + dialog);
    cdfopen(path);
    mousereset();
    screenstate().mouseinuse = TRUE;
    display(2);
  }
  static void display(i16 type) {
    screenstate().displaytype = type;
    screenstate().brightbg = type == 2 ? TRUE : FALSE;
  }
  i16 run(const bstr& list = "Colorlist") {
    WindowRec w;
    w.style = 0x060A;
    i16 colour = 7;
    return colordlg(w, list, 254, colour);
  }
  StrArray lines() {
    StrArray l, comments;
    i32 start = 0, end = 0;
    EXPECT_TRUE(readmodule("Colorlist", l, comments, start, end));
    return l;
  }
  // Screen row r (from 1) when the keys ran out, and the attribute of its
  // column c (from 1).
  std::string textrow(int r) const { return host.final_text().at(static_cast<std::size_t>(r - 1)); }
  int attr(int r, int c) const {
    return std::stoi(host.final_attr().at(static_cast<std::size_t>(r - 1)).substr((c - 1) * 3, 2), nullptr,
                     16);
  }
  // Where `text` stands on the screen: row and column from 1 (0, 0: nowhere).
  std::vector<std::pair<int, int>> find(const std::string& text) const {
    std::vector<std::pair<int, int>> at;
    for (std::size_t r = 0; r < host.final_text().size(); ++r) {
      const std::string& row = host.final_text()[r];
      const std::size_t p = row.find(text);
      if (p == std::string::npos) continue;
      int col = 1;
      for (std::size_t i = 0; i < p; ++i)
        if ((row[i] & 0xC0) != 0x80) ++col;
      at.emplace_back(static_cast<int>(r) + 1, col);
    }
    return at;
  }

  testing::TempDir dir;
  std::string path, dialog;
};

TEST_F(ColorDialog, NamesLeaveInternalSetsOut) {
  StrArray names;
  IntArray sets;
  ASSERT_EQ(colornames("Colorlist", names, sets), 0);
  ASSERT_EQ(names.ubound(), 10);
  EXPECT_EQ(names(2), "Menus");
  EXPECT_EQ(sets(2), 2);
  EXPECT_EQ(names(3), "Current");
  EXPECT_EQ(sets(3), 4);
  EXPECT_EQ(names(10), "Lists");
  EXPECT_EQ(sets(10), 12);
  EXPECT_EQ(colornames("NoSuchList", names, sets), -1);

  // The third field is the text after the second comma, even when it is
  // empty; a line with fewer commas shows its first field.
  cdfclose();
  cdfopen(dir.write("F.CDF", module("Fields", {"RED,BLUE,", "RED,BLUE", "RED", "RED,BLUE,,x", "A,B,C,D"})));
  ASSERT_EQ(colornames("Fields", names, sets), 0);
  ASSERT_EQ(names.ubound(), 5);
  const char* expected[] = {"", "RED", "RED", "", "C"};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(names(i), expected[i - 1]) << "line " << i;
}

TEST_F(ColorDialog, SamplesFollowTheListAndInternalSetsAreNotOffered) {
  host.key(0, kScanDown);  // onto "Menus": light blue on black
  EXPECT_EQ(run(), 27);
  EXPECT_TRUE(find("hidden").empty());
  EXPECT_TRUE(find("internal frames").empty());
  const auto samples = find("Sample Text");
  ASSERT_EQ(samples.size(), 2u) << "both samples";
  for (auto [r, c] : samples) EXPECT_EQ(attr(r, c), 0x09) << "row " << r;
  EXPECT_EQ(testing::read_host_file(path), kList + dialog);

  // A click on an entry: both samples again.
  const auto current = find("Current");
  ASSERT_EQ(current.size(), 1u);
  host = platform::HeadlessHost();  // a new script, and a new screen taken at its end
  host.click(current[0].first, current[0].second);
  EXPECT_EQ(run(), 27);
  const auto clicked = find("Sample Text");
  ASSERT_EQ(clicked.size(), 2u);
  for (auto [r, c] : clicked) EXPECT_EQ(attr(r, c), 0x0F) << "row " << r;
}

TEST_F(ColorDialog, EscapeKeepsAChangeInTheTableAndTheModule) {
  host.key(kKeyTab);       // from the list (the desktop's set) to the grid
  host.key(0, kScanLeft);  // white to brown
  host.key(0, kScanDown);  // blue to green
  EXPECT_EQ(run(), 27);
  EXPECT_EQ(fore(1), 6);
  EXPECT_EQ(back(1), 2);
  StrArray l = lines();
  EXPECT_EQ(l(1), "BROWN,GREEN,Desktop");
  EXPECT_EQ(l(2), "LBLUE,BLACK,Menus") << "written as the table holds it";
  EXPECT_EQ(l(3), "BLUE,WHITE,INTERNAL hidden");
}

TEST_F(ColorDialog, DialogFrameSetIsCopiedToTheOtherFramesAndRedrawn) {
  for (int i = 0; i < 6; ++i) host.key(0, kScanDown);  // "Dialog frames", set 8
  host.key(kKeyTab);
  host.key(0, kScanLeft);  // bright white to yellow
  host.key(kKeyEnter);
  EXPECT_EQ(run(), 27);
  for (int s : {8, 11, 13}) {
    EXPECT_EQ(fore(s), 14) << "set " << s;
    EXPECT_EQ(back(s), 3) << "set " << s;
  }
  // Drawn again: the list's frame (set 13) in the new colours.
  const auto first = find("Desktop");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(attr(first[0].first - 1, first[0].second - 1), 0x3E);
  StrArray l = lines();
  EXPECT_EQ(l(11), "YELLOW,CYAN,internal frames");
  EXPECT_EQ(l(13), "YELLOW,CYAN,INTERNAL list frames");
}

TEST_F(ColorDialog, FoldingDisplayNeverLosesLightColourNames) {
  display(1);
  // Escape, with or without a change: the file as it was.
  EXPECT_EQ(run(), 27);
  EXPECT_EQ(fore(2), 1) << "light blue folded into blue";
  host.key(kKeyTab);
  host.key(0, kScanRight);
  EXPECT_EQ(run(), 27);
  EXPECT_EQ(fore(1), 8) << "the change stays on the screen";
  EXPECT_EQ(testing::read_host_file(path), kList + dialog);

  // Left with Ctrl+Enter: the changed set is written, the others keep
  // their names.
  host.key(kKeyTab);
  host.key(0, kScanRight);
  host.key(kKeyCtrlEnter);
  EXPECT_EQ(run(), 10);
  StrArray l = lines();
  EXPECT_EQ(l(1), "GRAY,BLUE,Desktop");
  EXPECT_EQ(l(2), "LBLUE,BLACK,Menus") << "not folded into BLUE";
  EXPECT_EQ(l(4), "HIWHITE,BLACK,Current");
}

TEST_F(ColorDialog, MissingListLeavesTheTableAlone) {
  auto& t = screenstate().colortable;
  t.redim(0, 1, 0, 3);
  t(0, 3) = 5;
  EXPECT_EQ(run("NoSuchList"), 0);
  EXPECT_EQ(t.ubound(2), 3);
  EXPECT_EQ(t(0, 3), 5);
}

// The grid on its own: keys in, the pair it leaves.
struct GridCase {
  i16 displaytype;
  std::vector<std::pair<int, int>> keys;  // character, scan
  int fore, back;
};

class Grid : public ColorDialog, public ::testing::WithParamInterface<GridCase> {};

TEST_P(Grid, MovesWithinItsRows) {
  const GridCase& g = GetParam();
  display(g.displaytype);
  for (auto [ch, scan] : g.keys) host.key(static_cast<u8>(ch), static_cast<u8>(scan));
  host.key(kKeyEnter);
  WindowRec w;
  w.row = 3;
  w.col = 10;
  u8 fore = 7, back = 1;
  EXPECT_EQ(colorgrid(w, fore, back, 254, bstr{13, 27}, 0, 8), 13);
  EXPECT_EQ(w.wide, 33);
  EXPECT_EQ(w.high, g.displaytype == 2 ? 16 : 8);
  EXPECT_EQ(fore, g.fore);
  EXPECT_EQ(back, g.back);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Grid,
    ::testing::Values(
        GridCase{1, {{0, 72}, {0, 72}}, 7, 7},  // Up from row 0 goes to the last
        GridCase{1, {{0, 80}, {0, 80}, {0, 80}, {0, 80}, {0, 80}, {0, 80}, {0, 80}}, 7, 7},
        GridCase{2, {{0, 72}, {0, 72}}, 7, 15},  // sixteen rows with bright backgrounds
        GridCase{1, {{0, 75}, {0, 75}, {0, 75}, {0, 75}, {0, 75}, {0, 75}, {0, 75}, {0, 75}}, 15, 1},
        GridCase{1,
                 {{0, 77}, {0, 77}, {0, 77}, {0, 77}, {0, 77}, {0, 77}, {0, 77}, {0, 77}, {0, 77}, {0, 77}},
                 15,
                 1},                              // Right stops at 15
        GridCase{1, {{'x', 0}, {9, 0}}, 7, 1}));  // other keys do nothing

TEST_F(ColorDialog, GridTakesAClickOnACharacterNotOnItsSpace) {
  display(1);
  WindowRec w;
  w.row = 3;
  w.col = 10;
  host.click(3 + 2, 10 + 2 * 4);  // the space in front of cell (4, 2)
  host.click(3 + 2, 10 + 2 * 4 + 1);
  u8 fore = 7, back = 1;
  EXPECT_EQ(colorgrid(w, fore, back, 254, bstr{13, 27}, 0, 8), 13);
  EXPECT_EQ(fore, 4);
  EXPECT_EQ(back, 2);
  EXPECT_TRUE(host.script_done());
  // The cells in their colours, black on black too.
  const auto screen = platform::HeadlessHost::screen_attr();
  auto at = [&screen](int r, int c) {
    return std::stoi(screen.at(static_cast<std::size_t>(r - 1)).substr((c - 1) * 3, 2), nullptr, 16);
  };
  EXPECT_EQ(at(3, 11), 0x00);
  EXPECT_EQ(at(3 + 7, 10 + 2 * 14 + 1), 0x7E);
}

TEST_F(ColorDialog, EveryReturnOfTheGridCopiesTheDialogFrameSet) {
  // Set 8 changed, the grid left with each of its keys: sets 11 and 13
  // follow, in the table and in the module.
  for (i16 leave : {13, 9, 27, 10}) {
    SCOPED_TRACE(leave);
    cdfclose();
    path = dir.write("T.CDF", kList + dialog);
    cdfopen(path);
    host = platform::HeadlessHost();
    for (int i = 0; i < 6; ++i) host.key(0, 80);  // "Dialog frames", set 8
    host.key(9);
    host.key(0, 75);  // bright white to yellow
    host.key(static_cast<u8>(leave));
    const i16 key = run();
    EXPECT_EQ(key, leave == 10 ? 10 : 27);
    for (int s : {8, 11, 13}) {
      EXPECT_EQ(fore(s), 14) << "set " << s;
      EXPECT_EQ(back(s), 3) << "set " << s;
    }
    StrArray l = lines();
    EXPECT_EQ(l(8), "YELLOW,CYAN,Dialog frames");
    EXPECT_EQ(l(11), "YELLOW,CYAN,internal frames");
    EXPECT_EQ(l(13), "YELLOW,CYAN,INTERNAL list frames");
  }
}

TEST_F(ColorDialog, AModuleWithoutItsItemsInPlaceIsReportedAndEnds) {
  const std::size_t items = dialog.find("\r\n\x1b") + 2;  // behind the title
  const std::string messages = "\x1bMESSAGE\r\n\"one\"\r\n\x1bMESSAGE\r\n\"two\"\r\n";
  const std::string moved = dialog.substr(0, items) + messages + dialog.substr(items);
  cdfclose();
  path = dir.write("T.CDF", kList + moved);
  cdfopen(path);
  host.key(9);
  host.key(13);
  EXPECT_EQ(run(), 0);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), "COLORDLG: item 3 is not the set list (EXTERNAL)");
  EXPECT_EQ(testing::read_host_file(path), kList + moved);
}

}  // namespace
}  // namespace cdfkit
