#include <gtest/gtest.h>

#include <filesystem>

#include "cdf/cdfstore.h"
#include "demo/demo.h"
#include "dialog/colorlist.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "startup/toolkit.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"
#include "util/strings.h"
#include "viewer/markup.h"
#include "viewer/viewer.h"

namespace cdfkit {
namespace {

// The program on copies of the built definition files, in a scratch working
// directory.
class Demo : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    for (const char* f : {"DWXDEMO.CDF", "MONOCOL.CDF"})
      std::filesystem::copy_file(std::string(CDFKIT_BUILD_DIR) + "/" + f, work.file(f));
    HeadlessTest::SetUp();
    enter(work.path());
    host.set_time(1000);
  }
  static std::string row(int r) { return platform::HeadlessHost::row_text(r); }

  testing::TempDir work;
};

TEST_F(Demo, FirstScreenShowsFrameAndLogoAndAKeyEndsThePause) {
  host.key('x');
  demostartup();
  showfirstscreen();
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(row(1).rfind("╔══", 0), 0u);
  EXPECT_EQ(row(25).rfind("╚══", 0), 0u);
  EXPECT_NE(row(13).find("║"), std::string::npos);
  std::string all;
  for (int r = 2; r <= 24; ++r) all += row(r);
  EXPECT_NE(all.find("█████"), std::string::npos);
  EXPECT_NE(all.find("release 0.1"), std::string::npos);
  EXPECT_LT(platform::timer() - 1000, 0.5);  // the key, not the three seconds
  EXPECT_TRUE(platform::pc().keys.empty());  // and it was taken
  auto& d = demostate();
  EXPECT_EQ(d.mainwin.style, 0x0022);
  EXPECT_EQ(d.mainwin.row, 2);
  EXPECT_EQ(d.mainwin.wide, 78);
  EXPECT_EQ(d.listname, "Colorlist");
  auto& hot = screenstate().hotkeys;
  EXPECT_EQ((std::vector<int>{hot(1), hot(2), hot(3)}), (std::vector<int>{162, 164, 161}));
  // Colour set 1 on the screen, frame included.
  u8 set1 = static_cast<u8>(screenstate().colortable(1, 1) * 16 + screenstate().colortable(0, 1));
  EXPECT_EQ(platform::read_attr(1, 1), set1);
  EXPECT_EQ(platform::read_attr(24, 40), set1);
}

TEST_F(Demo, MousePointerOnlyWithAMouse) {
  for (bool mouse : {true, false}) {
    host.set_mouse(mouse);
    reset_toolkit();
    host.key('x');
    demostartup();
    showfirstscreen();
    auto& m = platform::pc().mouse;
    EXPECT_EQ(demostate().mousebuttons != 0, mouse);
    EXPECT_EQ(screenstate().mouseinuse, mouse ? TRUE : FALSE);
    if (mouse) {  // a bright white diamond on black
      EXPECT_EQ(m.screen_mask, 0x0000);
      EXPECT_EQ(m.cursor_mask, 0x0F04);
    }
    EXPECT_NE(row(21).find("release 0.1"), std::string::npos) << mouse;
    EXPECT_TRUE(platform::pc().keys.empty());
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(Demo, WithoutAKeyTheLogoStaysThreeSeconds) {
  host.set_escape_when_done(false);
  demostartup();
  showfirstscreen();
  double waited = platform::timer() - 1000;
  EXPECT_GE(waited, 3.0);
  EXPECT_LT(waited, 3.1);
}

TEST_F(Demo, ShutdownRestoresTheColoursFoundAtStart) {
  auto& v = platform::pc().video;
  v.memory[platform::cell_offset(10, 70, v.cols) + 1] = 0x1E;  // yellow on blue
  // A file a demonstration left open is closed at the end as well.
  work.write("OTHER.DAT", "x");
  ASSERT_EQ(platform::file_open(7, "OTHER.DAT", platform::FileAccess::kReadOnly), 0);
  EXPECT_EQ(dwxdemo(), 0);
  EXPECT_FALSE(platform::file_is_open(7));
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(platform::read_char(r, c), ' ') << r << "," << c;
      ASSERT_EQ(platform::read_attr(r, c), 0x1E) << r << "," << c;
    }
  for (int slot = 0; slot <= MAXCDF; ++slot) EXPECT_EQ(cdfstate().cdffile(slot), 0);
  EXPECT_TRUE(reports.empty());
}

// The demonstration menu: Escape and the last entry leave it; the other
// entries say that their demonstration is still to come, then the menu
// comes back on a fresh main screen.
TEST_F(Demo, MenuLoopLeavesOnEscapeAndOnTheLastEntry) {
  demostartup();
  host.key(kKeyEsc);
  demomenuloop();
  EXPECT_TRUE(host.script_done());
  EXPECT_EQ(wintop(), 0);

  for (int i = 0; i < 4; ++i) host.key(0, kScanRight);
  host.key(kKeyEnter);
  demomenuloop();
  EXPECT_TRUE(host.script_done());
  EXPECT_EQ(demostate().menuitems(2).value, 5);

  host.click(14, 60);  // on "Exit"
  demomenuloop();
  EXPECT_TRUE(host.script_done());
  EXPECT_EQ(demostate().menuitems(2).value, 5);
  EXPECT_TRUE(reports.empty());
}

// The shipped definition files hold what the program and the toolkit rely on.
TEST_F(Demo, ShippedDefinitionFiles) {
  cdfopen("DWXDEMO.CDF");
  StrArray logo;
  ASSERT_TRUE(readtextmodule("CDFLOGO", logo));
  EXPECT_LE(logo.ubound(), 23);  // the main frame's rows
  for (long i = 1; i <= logo.ubound(); ++i) {
    bstr line = logo(i);
    convertmarkup(line, 25);
    EXPECT_LE(visiblelength(line), 78) << "CDFLOGO line " << i;
    // Whatever set a line switches to, it comes back to the one it is shown
    // in (the viewer shows the logo in other sets than the program does).
    EXPECT_EQ(markedruns(line, 25).back().set, 25) << "CDFLOGO line " << i;
  }
  EXPECT_EQ(getparm("LCD"), "0");

  // Every colour set the toolkit uses (dialog bases 7, 16 and 25 with their
  // six neighbours, markup up to 34), with known names and a name for the
  // colour dialog.
  auto check = [](const char* name) -> long {
    StrArray lines, comments;
    i32 s = 0, e = 0;
    EXPECT_TRUE(readmodule(name, lines, comments, s, e)) << name;
    EXPECT_GE(lines.ubound(), 34) << name;
    for (long i = 1; i <= lines.ubound(); ++i) {
      StrArray f;
      i16 n = 0;
      parse(lines(i), f, n, ",");
      EXPECT_GE(n, 3) << name << " line " << i;
      if (n < 2) continue;
      i16 fore = colornumber(ucase(trim(f(1)))), back = colornumber(ucase(trim(f(2))));
      EXPECT_GE(fore, 0) << name << " line " << i;
      EXPECT_GE(back, 0) << name << " line " << i;
      EXPECT_NE(fore, back) << name << " line " << i << ": unreadable";
    }
    return lines.ubound();
  };
  long colours = check("Colorlist");
  cdfstate().CDFno = 1;
  cdfopen("MONOCOL.CDF");
  EXPECT_EQ(check("Monocolorlist"), colours);
  cdfclose();
  cdfstate().CDFno = 0;
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// "Designer" opens a copy of a tour dialog: what is saved there never
// reaches the shipped file.
TEST_F(Demo, TheDesignerWorksOnACopyOfATourDialog) {
  const std::string shipped = testing::read_host_file(work.file("DWXDEMO.CDF"));
  demostartup();
  for (int i = 0; i < 3; ++i) host.key(0, 77);  // Right, to "Designer"
  host.key(13);
  bool shown = false;
  host.call([&] { shown = row(1).find("Item 1 TEXT") != std::string::npos; });
  host.key(0, 77);  // the item moves
  host.key(0, 60);  // F2 saves it, in the copy
  host.key(27);     // leaves the designer
  host.key(27);     // and the menu
  demomenuloop();
  EXPECT_TRUE(host.script_done());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(testing::read_host_file(work.file("DWXDEMO.CDF")), shipped);
}

}  // namespace
}  // namespace cdfkit
