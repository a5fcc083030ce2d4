#include "startup/toolkit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "cdf/cdfstore.h"
#include "cdf/dconst.h"
#include "cdf/dialogengine.h"
#include "dialog/messages.h"
#include "fields/editfield.h"
#include "fields/fieldstate.h"
#include "menu/menustate.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "screen/cursorshape.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"
#include "util/globals.h"

namespace cdfkit {
namespace {

// Builds a module of two sets. The caller chooses set 1, so "LBLUE,BLACK" makes fore(1) 9, while
// set 2 is the same in every list.
bstr colorlist(const bstr& name, const bstr& first) {
  return "\x1b\x1b" + name + "\r\n" + first + "\r\nBLACK,WHITE\r\n\x1b\x1b\r\n";
}
// On VGA this moves the cursor's first line from 14 to 4, which lets a test see that the module
// was read.
const bstr kSetparms = "\x1b\x1bSetparms\r\nLCD=3\r\n\x1b\x1b\r\n";

class ToolkitInit : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    enter(work.path());
  }
  struct Result {
    bstr deffile, listname;
    i16 mouse = 0, fore = 0, back = 0;
  };
  Result init(const bstr& deffile) {
    Result r;
    r.deffile = deffile;
    toolkitinit(r.deffile, r.listname, r.mouse, r.fore, r.back);
    return r;
  }

  testing::TempDir work;
};

TEST(CursorSetup, ShapesByAdapterAndLcd) {
  struct Case {
    u8 adapter;
    i16 lcd;
    int normal0, normal1, insert0, insert1;
  } cases[] = {
      {58, 0, 14, 15, 8, 15},  // VGA: 7.5 rounds to 8
      {1, 0, 11, 12, 6, 12},   // monochrome
      {65, 1, 9, 12, 4, 12},   // Hercules, raised by two lines
      {58, 3, 4, 7, 2, 7},     // 4.42 to 4, 1.5 to 2
      {26, 2, 6, 7, 4, 7},     // EGA with an eight-line cell: 3.5 to 4
      {26, 1, 12, 15, 6, 15},  // 5.5 to 6
      {2, 0, 6, 7, 4, 7},      // CGA
  };
  for (auto& c : cases) {
    reset_toolkit();
    screenstate().adaptercode = c.adapter;
    cursorsetup(c.lcd);
    auto& s = screenstate().cursorshape;
    EXPECT_EQ((std::vector<int>{s(0, 0), s(0, 1), s(1, 0), s(1, 1)}),
              (std::vector<int>{c.normal0, c.normal1, c.insert0, c.insert1}))
        << "adapter " << int(c.adapter) << " lcd " << c.lcd;
  }
}

TEST(DisplaySetup, DisplayTypeAndListByAdapterCode) {
  struct Case {
    u8 adapter;
    i16 displaytype;
    const char* listname;
  } cases[] = {
      {1, 0, "Monocolorlist"}, {4, 0, "Monocolorlist"}, {65, 0, "Monocolorlist"}, {2, 1, "Colorlist"},
      {5, 2, "Colorlist"},     {26, 2, "Colorlist"},    {58, 2, "Colorlist"},
  };
  for (auto& c : cases) {
    reset_toolkit();
    platform::pc().video.adapter = c.adapter;
    bstr listname;
    displaysetup(listname);
    EXPECT_EQ(screenstate().adaptercode, c.adapter);
    EXPECT_EQ(screenstate().displaytype, c.displaytype) << int(c.adapter);
    EXPECT_EQ(listname, c.listname) << int(c.adapter);
  }
}

TEST_F(ToolkitInit, ColourAdapterReadsTheFileInTheWorkingDirectory) {
  work.write("APP.CDF", colorlist("Colorlist", "LBLUE,BLACK") + kSetparms);
  // A decoy: had the colour adapter read this file, fore(1) would be 7 for WHITE instead of 9.
  work.write("MONOCOL.CDF", colorlist("Monocolorlist", "WHITE,BLACK"));
  auto& v = platform::pc().video;
  // The attribute byte follows the character byte, hence the + 1. Its low half E gives fore 14 and
  // its high half 1 gives back 1. It must be in place before init() reads the starting colours.
  v.memory[platform::cell_offset(10, 70, v.cols) + 1] = 0x1E;  // yellow on blue where the program starts
  Result r = init("APP.CDF");
  // reports.front() is evaluated only when the expectation fails, so it is not called on an empty
  // list.
  EXPECT_TRUE(reports.empty()) << reports.front();
  EXPECT_EQ(r.deffile, "APP.CDF");
  EXPECT_EQ(r.listname, "Colorlist");
  EXPECT_EQ(r.fore, 14);
  EXPECT_EQ(r.back, 1);
  EXPECT_NE(r.mouse, 0);
  EXPECT_EQ(screenstate().mouseinuse, TRUE);
  EXPECT_EQ(screenstate().displaytype, 2);
  EXPECT_EQ(fore(1), 9);
  auto& shape = screenstate().cursorshape;  // LCD=3 on VGA
  EXPECT_EQ(shape(0, 0), 4);
  EXPECT_EQ(shape(1, 0), 2);
  EXPECT_NE(cdfstate().cdffile(0), 0);
  EXPECT_EQ(cdfstate().CDFno, 0);
  EXPECT_EQ(toolkitstate().tabwidth, 2);
  // The length is given because the code contains a NUL, at which a plain C string would end.
  EXPECT_EQ(toolkitstate().colorcode, bstr("\x1b\0", 2));
}

// An LCD setting beyond any 16-bit number (a broken or hostile file) starts
// the program all the same, with the cursor of the nearest setting.
TEST_F(ToolkitInit, HugeLcdSettingStartsAllTheSame) {
  for (const char* lcd : {"1e10", "-99999999999", "1e999"}) {
    reset_toolkit();
    work.write("APP.CDF",
               colorlist("Colorlist", "LBLUE,BLACK") + "\x1b\x1bSetparms\r\nLCD=" + lcd + "\r\n\x1b\x1b\r\n");
    Result r = init("APP.CDF");
    EXPECT_EQ(r.listname, "Colorlist") << lcd;
  }
}

TEST_F(ToolkitInit, MonochromeAdaptersReadTheMonochromeFile) {
  work.write("APP.CDF", colorlist("Colorlist", "LBLUE,BLACK"));
  work.write("MONOCOL.CDF", colorlist("Monocolorlist", "HIWHITE,BLACK"));
  for (u8 adapter : {1, 65}) {
    reset_toolkit();
    platform::pc().video.adapter = adapter;
    host.set_mouse(false);
    Result r = init("APP.CDF");
    EXPECT_EQ(r.listname, "Monocolorlist");
    EXPECT_EQ(r.mouse, 0);
    EXPECT_EQ(screenstate().mouseinuse, FALSE);
    EXPECT_EQ(screenstate().displaytype, 0);
    EXPECT_EQ(fore(1), 15);
    EXPECT_EQ(cdfstate().cdffile(1), 0);  // the monochrome file is closed again
    EXPECT_EQ(cdfstate().CDFno, 0);
    auto& shape = screenstate().cursorshape;  // no Setparms: LCD 0
    EXPECT_EQ(shape(0, 0), 11);
    EXPECT_EQ(shape(0, 1), 12);
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(ToolkitInit, MissingColourListIsReported) {
  work.write("APP.CDF", kSetparms);
  init("APP.CDF");
  EXPECT_EQ(reports, std::vector<bstr>{"Colorlist module not found"});
  // An upper bound of 0 means that not even set 1 was loaded.
  EXPECT_EQ(screenstate().colortable.ubound(2), 0);
}

TEST_F(ToolkitInit, DefinitionFileBesideTheProgram) {
  // Files beside the test program itself stand in for an installed program's.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  std::string name = "TKINIT" + std::to_string(getpid() % 100000) + ".CDF";
  std::filesystem::path def = exe.parent_path() / name, mono = exe.parent_path() / "MONOCOL.CDF";
  testing::TempDir scratch;
  std::filesystem::copy_file(scratch.write("d", colorlist("Colorlist", "LRED,BLACK") + kSetparms), def);
  std::filesystem::copy_file(scratch.write("m", colorlist("Monocolorlist", "WHITE,BLACK")), mono,
                             std::filesystem::copy_options::overwrite_existing);
  struct Remove {
    std::filesystem::path a, b;
    ~Remove() {
      std::filesystem::remove(a);
      std::filesystem::remove(b);
    }
  } remove{def, mono};

  Result r = init(name);
  EXPECT_NE(r.deffile, name);
  EXPECT_EQ(r.deffile.substr(r.deffile.size() - name.size()), name);
  EXPECT_EQ(r.deffile.substr(r.deffile.size() - name.size() - 1, 1), "\\");
  EXPECT_EQ(fore(1), 12);
  EXPECT_EQ(screenstate().cursorshape(0, 0), 4);  // its Setparms was read

  reset_toolkit();
  platform::pc().video.adapter = 65;
  r = init(name);
  EXPECT_EQ(fore(1), 7);  // MONOCOL.CDF beside it, not one in the working directory
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(std::filesystem::exists(work.file("MONOCOL.CDF")));
}

TEST_F(ToolkitInit, DefinitionFileInTheInstalledDataDirectory) {
  // An installed program's bin directory has share/cdfkit beside it; the
  // test program's directory stands in for bin.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
  std::filesystem::path data = exe.parent_path().parent_path() / "share" / "cdfkit";
  std::string name = "TKDATA" + std::to_string(getpid() % 100000) + ".CDF";
  std::filesystem::create_directories(data);
  testing::TempDir scratch;
  std::filesystem::copy_file(scratch.write("d", colorlist("Colorlist", "LGREEN,BLACK")), data / name);
  // Removes from the inside out: the file, then cdfkit, then share. With an error code, a
  // directory that still holds other files stays and nothing is thrown.
  struct Remove {
    std::filesystem::path file;
    ~Remove() {
      std::filesystem::remove(file);
      std::error_code ec;
      std::filesystem::remove(file.parent_path(), ec);  // only when left empty
      std::filesystem::remove(file.parent_path().parent_path(), ec);
    }
  } remove{data / name};

  Result r = init(name);
  // The path comes back in DOS form, so the host's lower-case share/cdfkit is looked for in
  // capitals with backslashes.
  EXPECT_NE(r.deffile.find("\\SHARE\\CDFKIT\\" + name), std::string::npos) << r.deffile;
  EXPECT_EQ(fore(1), 10);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// A definition file that is not there is reported by its name, not created,
// and not reported again as a missing colour list; a file that is there but
// lacks its colour list says so.
TEST_F(ToolkitInit, MissingFilesAreReportedByTheirNames) {
  struct Case {
    u8 adapter;
    bool deffile, monofile;
    std::vector<std::string> reported;  // the ends of the reports
  } cases[] = {
      {58, false, false, {"Definition file not found: C:\\", "\\APP.CDF"}},
      {58, true, false, {"Colorlist module not found"}},
      {1, true, false, {"Definition file not found: MONOCOL.CDF"}},
      {1, true, true, {}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(work.file("APP.CDF"));
    std::filesystem::remove(work.file("MONOCOL.CDF"));
    if (c.deffile) work.write("APP.CDF", kSetparms);
    if (c.monofile) work.write("MONOCOL.CDF", colorlist("Monocolorlist", "WHITE,BLACK"));
    reset_toolkit();
    platform::pc().video.adapter = c.adapter;
    reports.clear();
    const ProgerrorScope sink([this](const bstr& m) { reports.push_back(m); });
    Result r = init("APP.CDF");
    const std::string what = std::to_string(c.adapter) + (c.deffile ? " file" : " none");
    if (c.reported.size() == 2) {  // a start and an end: the full path looked for
      ASSERT_EQ(reports.size(), 1u) << what;
      EXPECT_EQ(reports[0], "Definition file not found: " + r.deffile);
      EXPECT_EQ(reports[0].rfind(c.reported[0], 0), 0u) << reports[0];
      EXPECT_TRUE(reports[0].ends_with(c.reported[1])) << reports[0];
    } else {
      EXPECT_EQ(reports, std::vector<bstr>(c.reported.begin(), c.reported.end())) << what;
    }
    EXPECT_EQ(screenstate().colortable.ubound(2), c.monofile ? 2 : 0) << what;
    EXPECT_EQ(std::filesystem::exists(work.file("APP.CDF")), c.deffile) << what << ": nothing created";
    EXPECT_EQ(std::filesystem::exists(work.file("MONOCOL.CDF")), c.monofile) << what << ": nothing created";
  }
}

// One reset puts every layer's record back as the program found it: the
// files closed, no windows, no menu, no field or dialog left over, no
// standard slot. What is not the toolkit's stays: the report sink and the
// machine with its screen.
TEST_F(ToolkitInit, OneResetPutsEveryLayerBack) {
  work.write("APP.CDF", kSetparms);
  work.write("STD.CDF", "\x1b\x1bX\r\n\x1b\x1b\r\n");
  cdfopen("APP.CDF");
  cdfstate().CDFno = 2;
  cdfopen("STD.CDF");
  setstandardslot(2);
  ASSERT_EQ(standardslot("X"), 2);
  WindowRec w;
  w.row = 3, w.col = 3, w.wide = 10, w.high = 4, w.style = kStyleBox;
  winopen(w, 1);
  screenstate().mouseareas.redim(0, 3);
  screenstate().hitarea = 2;
  toolkitstate().tabwidth = 8;
  menustate().menucount = 3;
  fieldstate().fieldcursor = 7;
  dialogengine().painted = "\x01";
  printat(20, 1, "kept");

  reset_toolkit();

  const CdfState& cdf = cdfstate();
  for (long i = 0; i <= MAXCDF; ++i) EXPECT_EQ(cdf.cdffile(i), 0) << i;
  EXPECT_EQ(cdf.CDFno, 0);
  EXPECT_EQ(platform::freefile(), 1);  // the files are closed, not only forgotten
  EXPECT_EQ(standardslot("X"), 0);
  EXPECT_EQ(screenstate().maxwindows, 0);
  EXPECT_EQ(wintop(), 0);
  EXPECT_EQ(screenstate().mouseareas.ubound(), 0);
  EXPECT_EQ(screenstate().hitarea, 0);
  EXPECT_EQ(toolkitstate().tabwidth, 2);
  EXPECT_EQ(menustate().menucount, 0);
  EXPECT_EQ(fieldstate().fieldcursor, 1);
  EXPECT_TRUE(dialogengine().painted.empty());
  EXPECT_EQ(platform::read_char(20, 1), 'k');
  progerror("still collected");
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), "still collected");
}

}  // namespace
}  // namespace cdfkit
