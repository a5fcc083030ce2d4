#include "viewer/viewer.h"

#include <gtest/gtest.h>

#include "cdf/cdfstore.h"
#include "screen/input.h"
#include "startup/toolkit.h"
#include "support/screen_fixture.h"
#include "support/tempdir.h"
#include "util/globals.h"

namespace cdfkit {
namespace {

class Viewer : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
    colortable(40);
  }
  void TearDown() override {
    set_progerror_sink(nullptr);
    reset_toolkit();
    ScreenTest::TearDown();
  }
  static StrArray numbered(int n) {
    StrArray lines(0, n);
    for (int i = 1; i <= n; ++i) lines(i) = "line " + std::to_string(i);
    return lines;
  }
  // Attribute of colour set `set` as colortable(40) builds it.
  static u8 attr(int set) { return static_cast<u8>((set / 16 % 8) * 16 + set % 16); }

  std::vector<bstr> reports;
  testing::TempDir dir;
};

TEST_F(Viewer, LineAlignmentIndentAndCutting) {
  struct Case {
    bstr text;
    i16 scroll, indent, width, align;
    std::string shown;  // columns 2..13: one cell either side of the 10-column area
  } cases[] = {
      {"abcd", 0, 0, 10, 9, "·   abcd   ·"},
      {"abcd", 0, 0, 10, 10, "·      abcd·"},
      {"abcde", 0, 0, 10, 9, "·  abcde   ·"},
      {"abcd", 0, 2, 10, 0, "·  abcd    ·"},
      {"abcdefghijklmnop", 0, 0, 10, 0, "·abcdefghij·"},
      {"abcdefghijklmnop", 2, 0, 10, 0, "·cdefghijkl·"},
      {"abcdefghijkl", 0, 0, 20, 9, "·    abcdef·"},  // centred in a wider field, cut at the edge
      {"abcd", 0, 14, 10, 0, "·          ·"},
      {"", 0, 0, 10, 0, "·          ·"},
  };
  for (auto& c : cases) {
    bstr dots(80, static_cast<char>(0xFA));
    printat(3, 1, dots);
    WindowRec ap = rec(3, 3, 10, 1);
    lineview(ap, c.text, c.scroll, c.indent, c.width, c.align, 1);
    EXPECT_EQ(region(3, 2, 3, 13), c.shown + "\n")
        << c.text << " scroll " << c.scroll << " align " << c.align;
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(Viewer, CentredMarkupLineInTenColumns) {
  WindowRec w = rec(5, 3, 10, 2);
  StrArray lines(0, 2);
  lines(1) = "|Cabcd";
  lines(2) = "|Rxy";
  showlines(w, lines, 1, 0, 1);
  EXPECT_EQ(region(5, 3, 6, 12), "   abcd   \n        xy\n");
}

TEST_F(Viewer, HighlightSwitchesColourUntilSwitchedBack) {
  WindowRec w = rec(4, 1, 12, 2);
  StrArray lines(0, 2);
  lines(1) = "ab|Bcd|bef";
  lines(2) = "x|By";
  showlines(w, lines, 1, 0, 7);
  EXPECT_EQ(region(4, 1, 5, 12), "abcdef      \nxy          \n");
  u8 n = attr(7), h = attr(9);
  std::vector<u8> want1 = {n, n, h, h, n, n, n, n, n, n, n, n};
  std::vector<u8> want2 = {n, h, h, h, h, h, h, h, h, h, h, h};  // to the end of the line
  for (int c = 1; c <= 12; ++c) {
    EXPECT_EQ(platform::read_attr(4, c), want1[c - 1]) << c;
    EXPECT_EQ(platform::read_attr(5, c), want2[c - 1]) << c;
  }
}

TEST_F(Viewer, PositionIsClampedIntoTheScreen) {
  WindowRec ap = rec(30, 0, 4, 1);
  lineview(ap, "abcdef", 0, 0, 4, 0, 1);
  EXPECT_EQ(ap.row, 25);
  EXPECT_EQ(ap.col, 1);
  EXPECT_EQ(region(25, 1, 25, 5), "abcd \n");
  // Never past the right edge: the console would wrap there.
  printat(4, 1, "xyz");
  ap = rec(3, 78, 6, 1);
  lineview(ap, "abcdef", 0, 0, 6, 0, 1);
  EXPECT_EQ(region(3, 78, 3, 80), "abc\n");
  EXPECT_EQ(region(4, 1, 4, 3), "xyz\n");
}

TEST_F(Viewer, WidthZeroIsReported) {
  WindowRec ap = rec(2, 2, 0, 1);
  lineview(ap, "text", 0, 0, 0, 0, 1);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "ap.wide unspecified in lineview()");
  EXPECT_EQ(region(2, 2, 2, 5), "    \n");
}

TEST_F(Viewer, ShowTextTakesCrSeparatedLinesFromStart) {
  WindowRec w = rec(2, 2, 8, 3);
  bstr text = "skip\rone\r" + bstr("\x1b\0\x09", 3) + "two";
  showtext(w, text, 6, 0, 0, 8, 1);
  EXPECT_EQ(region(2, 2, 4, 9), "one     \n  two   \n        \n");
  EXPECT_EQ(w.row, 2);
}

TEST_F(Viewer, ScrollingStopsAtTheLastFullPage) {
  struct Case {
    int lines;
    std::vector<int> scans;  // extended keys pressed
    std::string top;         // first row of the window afterwards
    i16 first;
  } cases[] = {
      {30, {81, 81, 81, 81}, "line 21", 21},  // Page Down near the end
      {30, {81, 73}, "line 1", 1},           {30, {80, 80, 72}, "line 2", 2},
      {30, {117, 80}, "line 21", 21},   // Ctrl+End, Down at the end
      {30, {117, 119}, "line 1", 1},    // Ctrl+End, Ctrl+Home
      {30, {79, 80}, "line 2", 2},      // End alone does not move
      {30, {117, 71}, "line 21", 21},   // nor does Home
      {5, {81, 80, 117}, "line 1", 1},  // shorter than the window
  };
  for (auto& c : cases) {
    platform::HeadlessHost h;
    platform::set_host(&h);
    for (int scan : c.scans) h.key(0, static_cast<u8>(scan));
    WindowRec w = rec(3, 3, 20, 10, 0x0122);
    StrArray lines = numbered(c.lines);
    i16 first = 1;
    EXPECT_EQ(viewlines(w, lines, first, 0, bstr(1, 27), 25), 27);
    EXPECT_EQ(first, c.first) << c.lines << " lines, " << c.scans.size() << " keys";
    EXPECT_EQ(region(3, 3, 3, 9), c.top + std::string(7 - c.top.size(), ' ') + "\n");
  }
  platform::set_host(&host());
}

TEST_F(Viewer, ViewerEndsOnExitKeysAndHotKeys) {
  WindowRec w = rec(3, 3, 20, 5, 0x0122);
  StrArray lines = numbered(3);
  i16 first = 1;
  host().key('q');
  host().key(kKeyEnter);
  EXPECT_EQ(viewlines(w, lines, first, 0, "\r", 25), 13);  // 'q' is not an exit key
  EXPECT_EQ(platform::cursor_row(), 1);
  EXPECT_EQ(platform::cursor_col(), 1);
  EXPECT_FALSE(platform::pc().video.cursor_visible);
  // An application hot key ends it whatever the exit keys are.
  auto& hot = screenstate().hotkeys;
  hot.redim(0, 1);
  hot(1) = 162;
  host().key(14, 0, platform::kCtrl);  // Ctrl+N
  EXPECT_EQ(viewlines(w, lines, first, 0, "\r", 25), 3);
}

TEST_F(Viewer, ScrollBarFollowsAndClicksScroll) {
  WindowRec w = rec(3, 3, 20, 10, 0x0122);  // double frame with scroll bar: column 23
  StrArray lines = numbered(30);
  i16 first = 1;
  ASSERT_NE(mousereset(), 0);
  screenstate().mouseinuse = TRUE;
  host().click(11, 23);  // below the middle row: Down
  host().click(11, 23);
  host().click(4, 23);  // above: Up
  host().key(0, kScanCtrlEnd);
  viewlines(w, lines, first, 0, bstr(1, 27), 25);
  EXPECT_EQ(first, 21);
  EXPECT_EQ(platform::read_char(3, 23), 30);    // more above
  EXPECT_EQ(platform::read_char(12, 23), 219);  // thumb at the bottom
  host().click(11, 23);
  host().click(11, 23);
  host().click(4, 23);
  first = 1;
  viewlines(w, lines, first, 0, bstr(1, 27), 25);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(region(3, 3, 3, 9), "line 2 \n");

  // With a dialog's click areas registered, a click on one of its items
  // (kept for the dialog) neither scrolls nor ends the viewer; the scroll
  // column still scrolls.
  auto& areas = screenstate().mouseareas;
  areas.redim(0, 1);
  areas(0) = rec(1, 1, 80, 25);
  areas(1) = rec(20, 30, 5, 1);
  host().click(20, 31);
  host().click(11, 23);
  host().key(kKeyEsc);
  first = 1;
  EXPECT_EQ(viewlines(w, lines, first, 0, bstr(1, 27), 25), 27);
  EXPECT_EQ(first, 2);
}

TEST_F(Viewer, TextModulesExpandTabs) {
  dir.write("T.CDF", "\x1b\x1bLOGO\r\na\tb\r\n\t|Cmid\r\n\x1b\x1b\r\n");
  cdfopen(dir.file("T.CDF"));
  WindowRec w = rec(2, 2, 10, 3);
  showmodule(w, "LOGO", 0, 1);
  EXPECT_EQ(region(2, 2, 4, 11), "a  b      \n    mid   \n          \n");
  // A missing module is reported and shown as an empty text; the viewer
  // then runs on it until its exit key.
  showmodule(w, "NOPE", 0, 1);
  EXPECT_EQ(reports, std::vector<bstr>{"Invalid Listname: NOPE"});
  EXPECT_EQ(region(2, 2, 4, 11), "          \n          \n          \n");
  host().key('x');
  host().key(kKeyEsc);
  printat(3, 2, "xyz");
  EXPECT_EQ(viewmodule(w, "NOPE", 0, bstr(1, 27), 1), 27);
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_EQ(region(3, 2, 3, 4), "   \n");
}

TEST_F(Viewer, PrintMarkedAtTheCursor) {
  platform::locate(6, 4);
  bstr t = "ab|Bc";
  convertmarkup(t, 7);
  printmarked(t, "ignored", "!", 7);
  EXPECT_EQ(region(6, 4, 6, 8), "abc! \n");
  EXPECT_EQ(platform::read_attr(6, 4), attr(7));
  EXPECT_EQ(platform::read_attr(6, 6), attr(9));
}

// The first screen of a text module goes out before the rest is indexed. On
// a colour display it already shows bit 7 as the bright background the
// viewer then keeps, so that the terminal is not sent those cells again
// once the viewer waits for a key.
TEST_F(Viewer, FirstScreenOfAModuleShowsTheBrightBackgroundItKeeps) {
  struct Presenting : platform::HeadlessHost {
    std::vector<bool> bright;
    void present() override { bright.push_back(platform::pc().video.bright_background); }
  } presenting;
  presenting.key(kKeyEsc);
  platform::set_host(&presenting);
  screenstate().displaytype = 2;
  bstr text = "\x1b\x1bLONG\r\n";
  for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  dir.write("T.CDF", text + "\x1b\x1b\r\n");
  cdfopen(dir.file("T.CDF"));
  WindowRec w = rec(2, 2, 20, 10);
  w.style = kStyleBox | kStyleVarrow;
  EXPECT_EQ(viewmodule(w, "LONG", 0, bstr(1, 27), 1), 27);
  platform::set_host(&host());
  ASSERT_FALSE(presenting.bright.empty());
  EXPECT_TRUE(presenting.bright.front());
}

}  // namespace
}  // namespace cdfkit
