#include "menu/menuitems.h"

#include <string>

#include "cdf/cdfstore.h"
#include "menu/menustate.h"
#include "menu/smartmenu.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

using testing::HeadlessTest;

class MenuItemsTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 40);
    for (int k = 0; k <= 40; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>((k / 16) % 8);
  }
  // A definition file with the settings menu and "LCD" in Setparms.
  void openfile(const std::string& lcd = "0") {
    const std::string e = "\x1b";
    path = dir.write("S.CDF", e + e + "Setparms\r\nLCD=" + lcd + "\r\n" + e + e + "\r\n" + e + e +
                                  "SETTINGS\r\nOptions\r\n.Mouse" + e + "SUB 2\"On:Off\"" + e +
                                  "ID\"MOUSE\"\r\n.Lines" + e + "SUB 3\"25:43:50\"" + e + "ID\"lines\"\r\n" +
                                  ".Plain" + e + "ID\"PLAIN\"\r\n" + e + e + "\r\n");
    cdfopen(path);
  }
  // Puts the option of the Lines item and applies it.
  i16 lines(int option) {
    StrArray l(0, 0), c;
    i32 s = 0, en = 0;
    readmodule("SETTINGS", l, c, s, en);
    l(3) = ".Lines\x1bSUB " + std::to_string(option) + "\"25:43:50\"\x1bID\"lines\"";
    writemodule(l, c, s, en);
    return screenlinesitemstate("LINES", "SETTINGS");
  }
  testing::TempDir dir;
  std::string path;
};

TEST_F(MenuItemsTest, LockingARunningMenusItemStopsItsHotKey) {
  StrArray def(0, 3);
  def(1) = "File";
  def(2) = ".Open\x1bHK\"Ctrl-O\"\x1bID\"OPEN\"";
  def(3) = ".Quit";
  BArray<WindowRec> levels(0, 2);
  levels(0).row = 1;
  bstr state;
  i16 item = 0;
  EXPECT_EQ(smartmenu(levels, def, state, item, 0, 16), kKeyEsc);  // sets the menu up
  ASSERT_EQ(menuhotcodes()(1), 'O' + 84);

  i16 option = 0, lock = 2;
  bstr hk, ht;
  menusetitem(def, "open", option, hk, ht, lock);
  EXPECT_EQ(def(2), ".Open\x1bSUB 0\"\"\x1bHK\"Ctrl-O\"\x1bLOCK\x1bID\"OPEN\"");
  EXPECT_EQ(hk, "Ctrl-O");                    // the line's own, written back
  EXPECT_EQ(menuhotcodes()(1), 0);            // at once
  host.key(15, 24, platform::kCtrl);          // no longer chooses Open
  host.key(kKeyEnter, platform::kMakeEnter);  // the pull-down starts past Open, locked now
  host.key(kKeyEnter, platform::kMakeEnter);
  EXPECT_EQ(smartmenu(levels, def, state, item, 0, 16), kMenuChosen);
  EXPECT_EQ(item, 2);

  lock = 1;
  menusetitem(def, "OPEN", option, hk, ht, lock);
  EXPECT_EQ(menuhotcodes()(1), 'O' + 84);

  // An ID no line carries: reported, nothing changed.
  const StrArray before = def;
  menusetitem(def, "NONE", option, hk, ht, lock);
  EXPECT_TRUE(def == before);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "menu item ID\"NONE\" not found in menu list");
}

TEST_F(MenuItemsTest, OptionsOfSettingsItems) {
  openfile();
  EXPECT_EQ(menuoption("mouse", "SETTINGS"), 2);
  EXPECT_EQ(menuoption("PLAIN", "SETTINGS"), 0);  // no option list
  EXPECT_EQ(menuoption("MOUSE", "NOSUCH"), -1);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(menuoption("GONE", "SETTINGS"), 0);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(MenuItemsTest, MouseItem) {
  openfile();
  ASSERT_GT(mousereset(), 0);
  screenstate().mouseinuse = TRUE;
  mouseshow();
  EXPECT_EQ(mouseitemstate("MOUSE", "SETTINGS"), 0);  // option 2: off
  EXPECT_EQ(screenstate().mouseinuse, FALSE);
  EXPECT_FALSE(platform::pc().mouse.shown);
  EXPECT_EQ(mouseitemstate("MOUSE", "NOSUCH"), 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "mouse itemstate error");
  EXPECT_EQ(screenstate().mouseinuse, FALSE);
}

TEST_F(MenuItemsTest, ScreenLinesWhereTheTerminalIsTallEnough) {
  openfile();
  screenstate().adaptercode = platform::kAdapterVga;
  screenstate().displaytype = 2;
  host.set_text_rows(50);
  EXPECT_EQ(lines(2), TRUE);
  EXPECT_EQ(platform::pc().video.rows, 43);
  EXPECT_EQ(screenstate().screenrows, 43);
  // An eight-line cell: LCD 0 plus the offset 2.
  EXPECT_EQ(screenstate().cursorshape(0, 0), 6);
  EXPECT_EQ(screenstate().cursorshape(0, 1), 7);
  // The same option again does nothing: the screen is not cleared.
  printat(10, 10, "kept");
  EXPECT_EQ(lines(2), 0);
  EXPECT_EQ(platform::read_char(10, 10), 'k');

  EXPECT_EQ(lines(3), TRUE);
  EXPECT_EQ(platform::pc().video.rows, 50);
  EXPECT_EQ(platform::read_char(10, 10), ' ');  // cleared
  EXPECT_EQ(lines(1), TRUE);
  EXPECT_EQ(platform::pc().video.rows, 25);
  EXPECT_EQ(screenstate().cursorshape(0, 0), 14);  // the adapter's own cell
}

TEST_F(MenuItemsTest, ScreenLinesWithoutTheMode) {
  openfile();
  struct Case {
    u8 adapter;
    int terminal, option;
  } cases[] = {
      {platform::kAdapterVga, 25, 3},  // 50 lines on a 25-line terminal
      {platform::kAdapterVga, 25, 2},
      {platform::kAdapterEga, 50, 3},  // EGA has 43 lines, not 50
      {platform::kAdapterCga, 50, 2},
  };
  for (const auto& c : cases) {
    forgetmenus();
    screenstate().adaptercode = c.adapter;
    screenstate().screenrows = 0;
    host.set_text_rows(c.terminal);
    printat(10, 10, "kept");
    EXPECT_EQ(lines(c.option), 0) << int(c.adapter) << " " << c.option;
    EXPECT_EQ(platform::pc().video.rows, 25);
    EXPECT_EQ(screenstate().screenrows, 25);
    EXPECT_EQ(platform::read_char(10, 10), 'k');
  }
  // A settings module that cannot be read: reported, the height and the
  // cursor shapes still set.
  screenstate().adaptercode = platform::kAdapterVga;
  screenstate().screenrows = 0;
  EXPECT_EQ(screenlinesitemstate("LINES", "NOSUCH"), 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "screenlines itemstate error");
  EXPECT_EQ(screenstate().screenrows, 25);
  EXPECT_EQ(screenstate().cursorshape(0, 1), 7);
}

}  // namespace
}  // namespace cdfkit
