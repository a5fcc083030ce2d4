#include "menu/smartmenu.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "menu/menustate.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "support/headless_fixture.h"

namespace cdfkit {
namespace {

using platform::HeadlessHost;
using testing::HeadlessTest;

constexpr i16 kSet = 16;

StrArray definition(std::initializer_list<bstr> lines) {
  StrArray d(0, static_cast<long>(lines.size()));
  long i = 1;
  for (const auto& l : lines) d(i++) = l;
  return d;
}

// Leaf items: Open 1, Save 2, Mode 3, Wrap 4, Cut 5, Copy 6, Deep 7, Deeper 8,
// Help 9, Zoom 10, Full 11.
StrArray sample() {
  return definition({
      "File",
      ".Open\x1bHK\"Ctrl-O\"\x1bID\"OPEN\"",
      ".Save\x1bHK\"F2\"\x1bRM6",
      ".Mode\x1bSUB 1\"Text:Binary\"",
      ".Wrap\x1bHSUB 1\"On:Off:Auto\"",
      "Edit",
      ".Cut",
      ".Copy\x1bLOCK",
      ".More",
      "..Deep",
      "..Deeper\x1bRM1",
      "Help",
      "View Menu\x1bID\"VIEW\"",
      ".Zoom",
      ".Full\x1bRM32",
  });
}

class SmartMenuTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 40);
    for (int k = 0; k <= 40; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>((k / 16) % 8);
    levels.redim(0, 3);
    levels(0).row = 1;
    levels(0).style = kStyleBox;
    def = sample();
  }
  i16 run(i16 flags = 0) { return smartmenu(levels, def, state, item, flags, kSet); }

  void enter() { host.key(kKeyEnter, platform::kMakeEnter); }
  void escape() { host.key(kKeyEsc, platform::kMakeEsc); }
  void down() { host.key(0, kScanDown); }
  void right() { host.key(0, kScanRight); }
  void alt(char letter, u8 scan) {
    (void)letter;
    host.key(0, scan, platform::kAlt);
  }
  static std::string row(int r) { return HeadlessHost::row_text(r); }
  // The open key and path of the state string, as codes.
  std::string where() const {
    i16 mode = 0;
    bstr key, path;
    menustateparse(state, mode, key, path);
    std::string out = std::to_string(mode) + ":";
    for (char c : key) out += std::to_string(static_cast<u8>(c)) + ".";
    out += "/";
    for (char c : path) out += std::to_string(static_cast<u8>(c)) + ".";
    return out;
  }

  BArray<WindowRec> levels;
  StrArray def;
  bstr state;
  i16 item = -1;
};

TEST_F(SmartMenuTest, FirstCallWaitsOnTheBar) {
  EXPECT_EQ(run(), kKeyEsc);  // Escape once the script has run out
  EXPECT_EQ(item, 0);
  ASSERT_FALSE(host.final_text().empty());
  EXPECT_EQ(host.final_text()[0].substr(0, 30), " File     Edit     Help     Vi");
  EXPECT_EQ(host.final_attr()[0].substr(0, 14), "10 12 12 12 12");  // File current
  EXPECT_EQ(where(), "0:/0.");                                      // NUL: the first item
  EXPECT_NE(levels(0).number, 0);                                   // the bar stays open
}

TEST_F(SmartMenuTest, PullDownOpensAndClosesOnItsBarItem) {
  right(), enter();             // Edit's pull-down
  EXPECT_EQ(run(), kKeyEsc);    // Escape closes it, then Escape on the bar
  EXPECT_EQ(where(), "0:/2.");  // Edit still current
  EXPECT_EQ(levels(1).number, 0);
  EXPECT_EQ(row(3).substr(10, 10), std::string(10, ' '));

  enter();
  host.set_escape_when_done(false);
  host.key(0, kScanDown);  // Copy is locked: Down skips it
  enter();                 // More opens its sub-menu
  enter();                 // Deep
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 7);
  EXPECT_EQ(where(), "0:2.3./2.3.1.");
}

TEST_F(SmartMenuTest, LeafChoiceAndResume) {
  enter(), enter();  // File, Open
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(where(), "0:1./1.1.");
  EXPECT_NE(levels(1).number, 0);  // the pull-down stays open
  // The next call waits in the same pull-down on the same item.
  down(), enter();
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 2);
}

TEST_F(SmartMenuTest, Rm6ClosesThePullDownsBeforeReturning) {
  enter(), down(), enter();  // File, Save (RM 6)
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(levels(1).number, 0);
  EXPECT_EQ(wintop(), levels(0).number);
  EXPECT_EQ(where(), "0:/1.");
  // ... and the next call waits on the bar.
  right(), enter(), enter();  // Edit, Cut
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 5);
}

TEST_F(SmartMenuTest, Rm1ResumesOneLevelUp) {
  right(), enter(), down(), enter(), down(), enter();  // Edit, More (Copy is locked), Deeper
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 8);
  enter();  // the sub-menu is closed: Enter on More opens it again, first item current
  enter();
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 7);
}

TEST_F(SmartMenuTest, AltLetterOpensATopItemFromAnywhere) {
  right(), enter(), down(), enter();  // deep in Edit, More
  alt('F', 33);                       // Alt+F
  down(), enter();                    // Save
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 2);
  // Alt+V: the first capital of "View Menu" is V.
  alt('V', 47), enter();
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 10);
}

TEST_F(SmartMenuTest, HotKeyWalksThePathShowingTheChoice) {
  host.key(15, 24, platform::kCtrl);  // Ctrl+O
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(where(), "0:1./1.1.");
  EXPECT_NE(levels(1).number, 0);
  EXPECT_NE(row(3).find("Open"), std::string::npos);
  EXPECT_EQ(platform::read_attr(3, 2), 0x13);  // shown as being chosen
  EXPECT_EQ(platform::read_attr(1, 2), 0x13);  // and so is File on the bar
}

TEST_F(SmartMenuTest, RightFromTheLastPullDownAndOntoALeaf) {
  alt('V', 47), right();  // View's pull-down, Right wraps to File's
  down(), enter();        // Save
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 2);

  // From Edit, Right reaches Help, a leaf: the bar waits with Help current,
  // and the next leaf chosen in this call counts.
  alt('E', 18), right(), enter();
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 9);
}

TEST_F(SmartMenuTest, LeafAfterLeftRightIsChosen) {
  enter(), right();  // File's pull-down, then Edit's
  enter();           // Cut
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 5);
  EXPECT_EQ(where(), "0:2./2.1.");
}

TEST_F(SmartMenuTest, PullDownStandsUnderItsItemWhenLettersRepeat) {
  def = definition({"File", ".Open", "Format", ".Bold"});
  enter(), right();  // Format's pull-down, through the bar by the path
  EXPECT_EQ(run(), kKeyEsc);
  const auto& shot = host.final_text();
  ASSERT_GE(shot.size(), 3u);
  EXPECT_EQ(shot[1].substr(0, 12), std::string(9, ' ') + "┌");  // under "Format", not "File"
  EXPECT_NE(shot[2].find("Bold"), std::string::npos);
}

TEST_F(SmartMenuTest, LockedTopItemIsNotOpened) {
  def = definition({"File", ".Open", "Edit\x1bLOCK", ".Cut", "Help"});
  alt('E', 18);  // Alt+E: nothing
  enter();       // File's pull-down
  right();       // onto Edit, locked: the bar waits on Help
  enter();
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 3);
  EXPECT_EQ(menuhotcodes()(-2), 0);
  EXPECT_EQ(levels(1).number, 0);
}

TEST_F(SmartMenuTest, HsubCyclesAndIsWrittenBack) {
  enter(), down(), down(), down();  // File, Wrap
  enter(), enter();                 // On -> Off -> Auto
  EXPECT_EQ(run(), kKeyEsc);
  EXPECT_EQ(def(5), ".Wrap\x1bHSUB 3\"On:Off:Auto\"");
  EXPECT_EQ(def(4), ".Mode\x1bSUB 1\"Text:Binary\"");  // the others as they were
  // Still one window above the bar: the HSUB list opened none.
  enter(), down(), down(), down();
  host.set_escape_when_done(false);
  enter();  // Auto -> On
  escape(), escape();
  EXPECT_EQ(run(), kKeyEsc);
  EXPECT_EQ(def(5), ".Wrap\x1bHSUB 1\"On:Off:Auto\"");
}

TEST_F(SmartMenuTest, SubListOpensOverTheOptionName) {
  host.set_escape_when_done(false);
  enter(), down(), down(), enter();  // File, Mode: the list opens
  down(), enter();                   // Binary
  escape(), escape();
  // Inspect the list while it is open: the first Down has not come yet.
  EXPECT_EQ(run(), kKeyEsc);
  EXPECT_EQ(def(4), ".Mode\x1bSUB 2\"Text:Binary\"");
  EXPECT_EQ(levels(2).number, 0);
}

TEST_F(SmartMenuTest, SubListGeometry) {
  enter(), down(), down(), enter();  // the list is open when the script runs out
  host.set_escape_when_done(true);
  run();
  const auto& shot = host.final_text();
  ASSERT_GE(shot.size(), 6u);
  // The list's right edge is the pull-down's, its first row the row of
  // Mode: it covers the option names.
  auto starts = [](const std::string& line, const std::string& with) { return line.rfind(with, 0) == 0; };
  EXPECT_TRUE(starts(shot[3], "│Save        F2   ┌──────┐ ")) << shot[3];
  EXPECT_TRUE(starts(shot[4], "│Mode             │Text  │ ")) << shot[4];
  EXPECT_TRUE(starts(shot[5], "│Wrap             │Binary│ ")) << shot[5];
}

TEST_F(SmartMenuTest, OptionWithRm8Returns) {
  def(4) = ".Mode\x1bSUB 1\"Text:Binary\"\x1bRM40";
  enter(), down(), down(), enter(), down(), enter();
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 3);
  EXPECT_EQ(def(4), ".Mode\x1bSUB 2\"Text:Binary\"\x1bRM40");
  // A changed option with RM 32 closes every window in the next call; the
  // path is kept and the pull-down reopens on Mode.
  enter(), host.key(0, kScanUp), enter();  // the list again: Text
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(def(4), ".Mode\x1bSUB 1\"Text:Binary\"\x1bRM40");
}

TEST_F(SmartMenuTest, ApplicationHotKeyReturns3) {
  auto& hk = screenstate().hotkeys;
  hk.redim(0, 1);
  hk(1) = 'N' + 84;  // Ctrl+N
  enter(), down();
  host.key(14, 49, platform::kCtrl);
  EXPECT_EQ(run(), kKeyGlobalHot);
  EXPECT_EQ(item, 0);
  EXPECT_EQ(screenstate().hotindex, 1);
  // Resumed where it stopped.
  enter();
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 2);
}

TEST_F(SmartMenuTest, HotKeyInAnOptionListResumesInTheList) {
  auto& hk = screenstate().hotkeys;
  hk.redim(0, 1);
  hk(1) = 'N' + 84;
  enter(), down(), down(), enter();  // Mode's list
  host.key(14, 49, platform::kCtrl);
  EXPECT_EQ(run(), kKeyGlobalHot);
  // The next call shows the list again, not the option item chosen.
  host.set_escape_when_done(false);
  down(), enter(), escape(), escape();
  EXPECT_EQ(run(), kKeyEsc);
  EXPECT_EQ(def(4), ".Mode\x1bSUB 2\"Text:Binary\"");
}

TEST_F(SmartMenuTest, PassiveBarIsShownAndLeft) {
  EXPECT_EQ(run(kMenuPassiveBar), kMenuChosen);
  EXPECT_EQ(item, 255);  // afresh: nothing chosen yet
  EXPECT_TRUE(host.script_done());
  EXPECT_EQ(platform::read_attr(1, 2), 0x13);  // the hot letter only, no highlight
  EXPECT_EQ(platform::read_attr(1, 3), 0x10);
  // A jump (here Alt+E, read by the application) opens the menu.
  screenstate().hotindex = -2, screenstate().hotfrommenu = TRUE;
  enter();
  EXPECT_EQ(run(kMenuPassiveBar), kMenuChosen);
  EXPECT_EQ(item, 5);
  // RM 6 goes back to the passive bar, which returns with the item chosen.
  screenstate().hotindex = -1, screenstate().hotfrommenu = TRUE;
  down(), enter();
  EXPECT_EQ(run(kMenuPassiveBar), kMenuChosen);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(levels(1).number, 0);
}

TEST_F(SmartMenuTest, ClosedLevelsForgetTheirWindows) {
  enter(), escape();  // the pull-down opens and closes
  EXPECT_EQ(run(), kKeyEsc);
  EXPECT_EQ(levels(1).number, 0);
  // The application's own window takes the freed slot; an RM 32 resume
  // must not close it.
  WindowRec own;
  own.row = 10, own.col = 10, own.wide = 10, own.high = 3, own.style = kStyleBox;
  winopen(own, 0);
  state = chr(32) + bstr() + chr(255) + chr(1);
  EXPECT_EQ(run(), kKeyEsc);
  EXPECT_GT(screenstate().wintable(own.number).level, 0);

  // A hot key with RM 6 from another pull-down closes that one through the
  // stack: its level's number goes too.
  winclose(own.number);
  right(), enter();      // Edit's pull-down
  host.key(0, kScanF2);  // F2: Save, RM 6
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(levels(1).number, 0);
  EXPECT_EQ(wintop(), levels(0).number);
}

TEST_F(SmartMenuTest, BarClickFromAPullDown) {
  ASSERT_GT(mousereset(), 0);
  screenstate().mouseinuse = TRUE;
  enter();            // File's pull-down
  host.click(1, 30);  // "Menu" of "View Menu", a label with a blank and an ID
  enter();            // Zoom
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 10);
}

TEST_F(SmartMenuTest, ClickOnAPullDownItemChoosesIt) {
  ASSERT_GT(mousereset(), 0);
  screenstate().mouseinuse = TRUE;
  // As the menu tour runs it: the bar placed by the menu, a panel open
  // under the pull-down.
  levels(0) = WindowRec{};
  levels(0).style = 0x0012;
  WindowRec panel;
  panel.row = 5, panel.col = 2, panel.wide = 36, panel.high = 19, panel.style = 0x0042;
  winopen(panel, 0);
  enter();           // File's pull-down
  host.press(5, 3);  // Save, held as a hand holds it
  host.wait(0.2);
  host.release(5, 3);
  EXPECT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 2);
}

TEST_F(SmartMenuTest, ABoxMovedUpToFitIsDrawnThereAgainOnTheNextCall) {
  // P15's sub-menu would run off the bottom of the screen: the window layer
  // moves it up. The next call finds it open and must draw it in place.
  StrArray lines(0, 0);
  auto add = [&lines](const std::string& l) {
    lines.redim_preserve(0, lines.ubound() + 1);
    lines(lines.ubound()) = l;
  };
  add("Top");
  for (int i = 1; i <= 15; ++i) add(".P" + std::to_string(i));
  for (int i = 1; i <= 10; ++i) add("..S" + std::to_string(i));
  def = lines;
  enter(), host.key(0, kScanUp), enter(), enter();  // Top, Up to P15, its sub-menu, S1
  ASSERT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 15);
  const u8 fitted = levels(2).row;
  EXPECT_LE(fitted + 10, screenstate().screenrows) << "the level holds the place its window took";
  down(), enter();  // S2, in the box still open
  ASSERT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 16);
  EXPECT_EQ(levels(2).row, fitted);
  EXPECT_NE(row(fitted + 1).find("S2"), std::string::npos) << row(fitted + 1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(SmartMenuTest, ABoxLeftDrawnByRm16GoesWhenItsLevelIsShownAgainOrLeft) {
  auto blank = [](int from, int to) {
    for (int r = from; r <= to; ++r)
      if (row(r).find_first_not_of(' ') != std::string::npos) return false;
    return true;
  };
  // A pull-down kept drawn on the bar; the neighbour's pull-down opens in
  // a window of its own, and nothing of either is left once it closes.
  def = definition({"Top", ".Keep\x1bRM16", ".Other", "Two", ".Alpha", ".Beta"});
  enter(), enter();
  ASSERT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 1);
  EXPECT_NE(row(3).find("Keep"), std::string::npos) << "kept on the screen";
  right(), enter();
  EXPECT_EQ(run(), kKeyEsc);
  ASSERT_GE(host.final_text().size(), 5u);
  EXPECT_EQ(host.final_text()[2].rfind("        │Alpha│ ", 0), 0u) << host.final_text()[2];
  EXPECT_TRUE(blank(2, 8)) << row(3);
  EXPECT_EQ(wintop(), levels(0).number) << "only the bar is open";

  // A sub-menu kept drawn under its pull-down: Escape there closes both.
  for (long d = 0; d <= levels.ubound(); ++d) winclose(levels(d).number), levels(d).row = 0;
  levels(0).row = 1;
  state.clear();
  def = definition({"Top", ".Sub", "..Keep\x1bRM16", "..Other", ".Plain"});
  enter(), enter(), enter();
  ASSERT_EQ(run(), kMenuChosen);
  EXPECT_EQ(item, 1);
  escape();
  EXPECT_EQ(run(), kKeyEsc);
  EXPECT_TRUE(blank(2, 8)) << row(3);
  EXPECT_EQ(wintop(), levels(0).number);
}

TEST_F(SmartMenuTest, NoDefinition) {
  StrArray none;
  EXPECT_EQ(smartmenu(levels, none, state, item, 0, kSet), kKeyEsc);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "SmartMenu needs INPUT array");
}

// A menu whose next level finds the window stack full is told so and stays
// where it was: the program goes on instead of ending on the overflow.
TEST_F(SmartMenuTest, NoWindowLeftForALevelIsReported) {
  std::vector<WindowRec> others(kMaxWindows - 1);
  for (auto& w : others) {
    w = WindowRec{};
    w.row = 10, w.col = 10, w.wide = 5, w.high = 2, w.style = kStylePlain;
    winopen(w, kSet);
  }
  enter();   // File: its pull-down finds no window
  escape();  // the bar is still there to leave
  EXPECT_EQ(run(), kKeyEsc);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "SmartMenu: no window left for the menu");
  EXPECT_EQ(wincount(), kMaxWindows);  // the others and the bar
  // Not even the bar: the call ends as with Escape on it.
  winclose(levels(0).number);
  WindowRec last;
  last.row = 10, last.col = 10, last.wide = 5, last.high = 2, last.style = kStylePlain;
  winopen(last, kSet);
  state.clear();
  EXPECT_EQ(run(), kKeyEsc);
  EXPECT_EQ(item, 0);
  EXPECT_EQ(reports.size(), 2u);
}

// An RM number beyond 16 bits in a menu line stands at the end of the range
// instead of stopping the program.
TEST(MenuFindKey, HugeRmNumber) {
  StrArray keys(0, 2), modes(0, 2);
  keys(1) = "\x01";
  keys(2) = "\x02";
  modes(1) = "99999999999";
  modes(2) = "-1e300";
  i16 rm = 5;
  EXPECT_EQ(menufindkey("\x01", keys, 2, modes, rm), 1);
  EXPECT_EQ(rm, 32767);
  EXPECT_EQ(menufindkey("\x02", keys, 2, modes, rm), 2);
  EXPECT_EQ(rm, -32768);
}

}  // namespace
}  // namespace cdfkit
