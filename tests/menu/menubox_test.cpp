#include "menu/menubox.h"

#include <vector>

#include "menu/menustate.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "support/screen_fixture.h"

namespace cdfkit {
namespace {

constexpr i16 kSet = 16;  // set k: fore k mod 16 on back k / 16, so 16 + j shows as 1j

class MenuBoxTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    colortable(40);
    set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
  }
  void TearDown() override {
    set_progerror_sink(nullptr);
    ScreenTest::TearDown();
  }
  void down() { host().key(0, kScanDown); }
  void up() { host().key(0, kScanUp); }
  void enter() { host().key(kKeyEnter, platform::kMakeEnter); }
  void withmouse() {
    ASSERT_GT(mousereset(), 0);
    screenstate().mouseinuse = TRUE;
  }
  // Runs a vertical box at row 5, column 10 in its own window.
  // Kept open, so that what it drew stays to be seen.
  i16 vertical(bstr list, const bstr& start = "", i16 mode = kBoxVertical,
               i16 style = kStyleSelfOpen | kStyleKeepOpen) {
    winreset();
    win = rec(5, 10, 0, 0, style);
    current = start;
    i16 set = kSet;
    return menubox(win, list, current, mode, position, set);
  }
  i16 bar(bstr list, int wide, i16 mode = kBoxBar, const bstr& start = "") {
    winreset();
    win = rec(3, 1, wide, 1, kStyleSelfOpen | kStyleKeepOpen);
    current = start;
    i16 set = kSet;
    return menubox(win, list, current, mode, position, set);
  }
  int at() const { return asc(current); }

  WindowRec win;
  bstr current;
  u8 position = 0;
  std::vector<bstr> reports;
};

const bstr kLock(1, '\0');

TEST_F(MenuBoxTest, DownSkipsLockedAndSeparatorsAndWraps) {
  const bstr list = "Open,Save,-," + kLock + "Gone,Quit";
  down(), down(), down(), down(), enter();
  EXPECT_EQ(vertical(list, "", kBoxVertical, kStyleSelfOpen), 13);
  EXPECT_EQ(at(), 2);  // Open, Save, Quit, wrapped to Open, Save
  EXPECT_EQ(position, 5 + 2);
  EXPECT_EQ(win.wide, 4);
  EXPECT_EQ(win.high, 5);
  EXPECT_EQ(wintop(), 0);  // closed again

  up(), up(), enter();  // Save -> Open -> Quit
  EXPECT_EQ(vertical(list, chr(2)), 13);
  EXPECT_EQ(at(), 5);
}

TEST_F(MenuBoxTest, DrawsHighlightHotLettersSeparatorsAndLocks) {
  const bstr list = "Open,sAve,-," + kLock + "Gone";
  host().key(0, kScanDown);  // to sAve
  i16 mode = kBoxVertical;
  win = rec(5, 10, 0, 0, kStyleSelfOpen | kStyleKeepOpen);
  current = "";
  i16 set = kSet;
  bstr l = list;
  EXPECT_EQ(menubox(win, l, current, mode, position, set), 27);  // the script ends with Escape
  EXPECT_EQ(region(5, 10, 8, 13), "Open\nsAve\n────\nGone\n");
  EXPECT_EQ(attrs(5, 10, 13), "13 10 10 10");  // hot letter O
  EXPECT_EQ(attrs(6, 10, 13), "10 13 10 10");  // the capital is the hot letter
  EXPECT_EQ(attrs(7, 10, 13), "10 10 10 10");
  EXPECT_EQ(attrs(8, 10, 13), "14 14 14 14");  // locked
  EXPECT_NE(wintop(), 0);                      // kept open

  // While it waits the current item is highlighted.
  host().key(0, kScanDown);
  host().key(0, kScanDown);
  host().key(0, kScanDown);
  enter();
  vertical(list);
  EXPECT_EQ(attrs(6, 10, 13), "13 13 13 13");  // chosen
}

TEST_F(MenuBoxTest, HotLetters) {
  const bstr list = "Open,File,Fold,1st";
  host().text("f");
  EXPECT_EQ(vertical(list), 0);
  EXPECT_EQ(at(), 2);  // the first item with hot letter F
  host().text("1");    // a digit never matches
  EXPECT_EQ(vertical(list), 27);
}

TEST_F(MenuBoxTest, StartsOnAChoosableItem) {
  enter();
  EXPECT_EQ(vertical(kLock + "A," + kLock + "B,Cee", chr(1)), 13);
  EXPECT_EQ(at(), 3);
  // Every item locked: the box keeps the first position.
  enter();
  EXPECT_EQ(vertical(kLock + "A," + kLock + "B", chr(2)), 13);
  EXPECT_EQ(at(), 2);
}

TEST_F(MenuBoxTest, ShortAndLongLists) {
  enter();
  EXPECT_EQ(vertical("Only"), 13);
  EXPECT_EQ(win.high, 2);
  EXPECT_EQ(region(5, 10, 6, 14), "Only \nERROR\n");

  bstr list;
  for (int i = 1; i <= 25; ++i) list += (i > 1 ? "," : "") + bstr("I") + chr('a' + i);
  host().key(0, kScanEnd), enter();  // End: the last item, scrolled into view
  EXPECT_EQ(vertical(list), 13);
  EXPECT_EQ(at(), 25);
  EXPECT_EQ(win.high, 20);
  EXPECT_EQ(region(5, 10, 5, 11), "Ig\n");
  EXPECT_EQ(position, 5 + 20);
  host().key(0, kScanHome), enter();  // Home
  EXPECT_EQ(vertical(list, chr(9)), 13);
  EXPECT_EQ(at(), 1);
}

TEST_F(MenuBoxTest, Mouse) {
  withmouse();
  const bstr list = "Open," + kLock + "Gone,Quit";
  host().click(6, 11);  // locked: ignored
  host().click(7, 12);
  EXPECT_EQ(vertical(list), 13);
  EXPECT_EQ(at(), 3);
  host().click(20, 50);
  EXPECT_EQ(vertical(list), 27);
  // A bar finds the word under the pointer; a click beside it is no key.
  host().click(3, 9);
  host().click(3, 14);
  EXPECT_EQ(bar("Alpha,Bravo,Charl", 60), 13);
  EXPECT_EQ(at(), 2);
}

TEST_F(MenuBoxTest, BarGapsAndMoves) {
  const bstr list = "Alpha,Bravo,Charl,Delta";  // 20 characters
  host().key(0, kScanRight), host().key(0, kScanRight), enter();
  EXPECT_EQ(bar(list, 60), 13);
  EXPECT_EQ(at(), 3);
  EXPECT_EQ(position, 1 + 2 * (5 + 5));
  EXPECT_EQ(region(3, 1, 3, 36), "Alpha     Bravo     Charl     Delta \n");

  enter();
  EXPECT_EQ(bar(list, 28, kBoxBar, chr(3)), 13);
  EXPECT_EQ(position, 1 + 2 * (5 + 2));

  host().key(0, kScanLeft), enter();  // Left on the first goes to the last
  EXPECT_EQ(bar(list, 60), 13);
  EXPECT_EQ(at(), 4);

  down();
  EXPECT_EQ(bar(list, 60, kBoxBar | kBoxDownEnds), 13);
  // Left and Right end a vertical list.
  host().key(0, kScanRight);
  EXPECT_EQ(vertical("A,B"), 77);
}

TEST_F(MenuBoxTest, AutomaticChoiceTakesTheFirstItemOfTheLetter) {
  EXPECT_EQ(vertical("Setup,Open,Save", chr(3), kBoxVertical | kBoxAutoChoice), 0);
  EXPECT_EQ(at(), 1);
  EXPECT_EQ(vertical("Setup,Open,Save", chr(2), kBoxVertical | kBoxAutoDrawn), 0);
  EXPECT_EQ(at(), 2);
  EXPECT_TRUE(host().script_done());
  // An empty current item has no letter: the box waits for the user.
  enter();
  EXPECT_EQ(vertical(",Open", chr(1), kBoxVertical | kBoxAutoChoice), 13);
}

TEST_F(MenuBoxTest, CycleMeasureAndTab) {
  EXPECT_EQ(vertical("A,B,C", chr(3), kBoxVertical | kBoxCycle), 1);
  EXPECT_EQ(at(), 1);
  EXPECT_EQ(vertical("Apple,B", "", kBoxVertical | kBoxMeasure), 0);
  EXPECT_EQ(win.wide, 5);
  EXPECT_EQ(win.high, 2);
  EXPECT_EQ(win.number, 0);
  host().key(kKeyTab, platform::kMakeTab);
  EXPECT_EQ(vertical("A,B", "", kBoxVertical | kBoxTabEnds), 9);
  host().key(0, kScanShiftTab, platform::kLeftShift);
  EXPECT_EQ(vertical("A,B", "", kBoxVertical | kBoxTabEnds), 15);
  host().key(kKeyTab, platform::kMakeTab), enter();
  EXPECT_EQ(vertical("A,B"), 13);  // Tab is no end key without mode 64
  // Mode 8 puts the right edge where the column was.
  enter();
  EXPECT_EQ(vertical("Apple,B", "", kBoxVertical | kBoxLeftOfCol), 13);
  EXPECT_EQ(win.col, 5);
}

// An entry wider than the screen: the box keeps to the screen also after it
// has moved, when its open window is drawn again.
TEST_F(MenuBoxTest, WideListStaysOnTheScreenAsItMoves) {
  const auto below = region(7, 1, 7, 80);
  down(), enter();
  EXPECT_EQ(vertical(bstr(100, 'x') + ",Two"), 13);
  EXPECT_EQ(at(), 2);
  EXPECT_EQ(win.col, 1);
  EXPECT_EQ(win.wide, 80);
  EXPECT_EQ(region(6, 1, 6, 4), "Two \n");
  EXPECT_EQ(region(7, 1, 7, 80), below);  // nothing wrapped onto the next row
}

// A list longer than its window scrolls: every item is reached, the frame
// stays on the screen and shows where the window stands in the list.
TEST_F(MenuBoxTest, LongListScrollsToEveryItem) {
  bstr list;
  for (int i = 1; i <= 40; ++i)
    list += (i > 1 ? "," : "") + bstr(i < 10 ? "Item0" : "Item") + ltrim(numstr(i));
  const i16 framed = kStyleSelfOpen | kStyleKeepOpen | kStyleBox;
  struct Case {
    std::vector<i16> scans;
    int current;
    std::string first;         // the first item shown
    std::string above, below;  // the frame beside the first and the last row
  };
  const std::string up = "▲", down = "▼", thumb = "║";
  const std::vector<Case> cases = {
      {{kScanHome}, 1, "Item01", thumb, down},
      {{kScanUp}, 40, "Item21", up, thumb},                       // Up from the first wraps to the last
      {std::vector<i16>(20, kScanDown), 21, "Item02", up, down},  // one past the window scrolls by one
      {{kScanPgDn, kScanPgDn}, 39, "Item20", up, down},
      {{kScanPgDn, kScanPgDn, kScanPgDn}, 40, "Item21", up, thumb},  // stops at the end
      {{kScanEnd, kScanPgUp}, 21, "Item21", up, thumb},
  };
  for (const Case& c : cases) {
    for (i16 scan : c.scans) host().key(0, scan);
    enter();
    EXPECT_EQ(vertical(list, "", kBoxVertical, framed), 13);
    EXPECT_EQ(at(), c.current);
    EXPECT_EQ(win.high, 20);
    EXPECT_EQ(region(5, 10, 5, 15), c.first + "\n");
    EXPECT_EQ(region(5, 16, 5, 16), c.above + "\n");
    EXPECT_EQ(region(24, 16, 24, 16), c.below + "\n");
    EXPECT_EQ(region(25, 9, 25, 16), "└──────┘\n");  // the frame keeps to the screen
  }
  // A click finds the item on the row it is shown on; the arrows page.
  withmouse();
  host().key(0, kScanEnd);
  host().click(6, 11);
  EXPECT_EQ(vertical(list, "", kBoxVertical, framed), 13);
  EXPECT_EQ(at(), 22);
  host().click(24, 16);
  enter();
  EXPECT_EQ(vertical(list, "", kBoxVertical, framed), 13);
  EXPECT_EQ(at(), 20);
  // Shown again on the item it ended on, a list starts where it stood.
  host().key(0, kScanEnd), host().key(0, kScanUp), enter();
  EXPECT_EQ(vertical(list, "", kBoxVertical, framed), 13);
  enter();
  EXPECT_EQ(vertical(list, chr(39), kBoxVertical, framed), 13);
  EXPECT_EQ(region(5, 10, 5, 15), "Item21\n");
  // A list that fits shows no indicator.
  enter();
  EXPECT_EQ(vertical("Open,Save", "", kBoxVertical, framed), 13);
  EXPECT_EQ(region(5, 14, 6, 14), "│\n│\n");
}

}  // namespace
}  // namespace cdfkit
