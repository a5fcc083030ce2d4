/*
 * Checks path splitting and merging on plain strings, then runs the file selection and new-name
 * dialogs end to end on a headless host. A dialog test queues keys on the host, sets the fixture's
 * file and extension, calls the dialog, and then looks at the return code, the file, the saved
 * screen and the definition file on disk. When the queued keys run out the host gives Escape,
 * unless a test turns that off with set_escape_when_done(false). The fixture builds a scratch
 * directory tree and opens its own copy of the definition file, which the description tests then
 * write to.
 */
#include "stddlg/fileselect.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cdf/cdfstore.h"
#include "cdf/dialogengine.h"
#include "cdf/dialogitem.h"
#include "dialog/colorlist.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "startup/toolkit.h"
#include "stddlg/paths.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"
#include "util/files.h"

namespace cdfkit {
namespace {

namespace fs = std::filesystem;
// The one-character form in which splitpath returns "..", so "..\*.*" has the directory P + "\".
const bstr P(1, kParentMark);

// ---------------------------------------------------------------------------
// Path procedures

TEST(Paths, SplitPathTakesTheExtensionFromTheNameOnly) {
  struct Case {
    const char* spec;
    bstr drive, dir, name, ext;
  } cases[] = {
      {"c:\\work\\*.*", "C:", "\\WORK\\", "*", ".*"},
      {"A:X.CDF", "A:", "", "X", ".CDF"},
      {"..\\*.*", "", P + "\\", "*", ".*"},
      {"..", "", P + "\\", "", ""},
      {"sub\\", "", "SUB\\", "", ""},
      {"C:\\MY.DIR\\FILE", "C:", "\\MY.DIR\\", "FILE", ""},
      {"report.txt", "", "", "REPORT", ".TXT"},
      {"d:", "D:", "", "", ""},
  };
  for (const auto& c : cases) {
    bstr d, p, n, e;
    splitpath(c.spec, d, p, n, e);
    // All four parts are joined with "|" so that a character landing in the wrong part fails the
    // comparison: for "C:\MY.DIR\FILE" the dot belongs to the directory and the extension stays
    // empty.
    EXPECT_EQ(d + "|" + p + "|" + n + "|" + e, c.drive + "|" + c.dir + "|" + c.name + "|" + c.ext) << c.spec;
  }
}

TEST(Paths, MergedAndResolvedSpecs) {
  // The typed text merged into the pattern C:\WORK\*.*, its directory resolved.
  struct Case {
    const char* typed;
    const char* directory;
    const char* nameext;
  } cases[] = {
      {"", "C:\\WORK\\", "*.*"},
      {"*.TXT", "C:\\WORK\\", "*.TXT"},
      {"..\\*.*", "C:\\", "*.*"},
      {"..\\OTHER\\*.*", "C:\\OTHER\\", "*.*"},  // not the parent: the sibling
      {"SUB\\..\\..\\", "C:\\", "*.*"},
      {"..\\..\\..\\", "C:\\", "*.*"},  // never above the root
      {"SUB\\", "C:\\WORK\\SUB\\", "*.*"},
      {".\\A.TXT", "C:\\WORK\\", "A.TXT"},
      {"\\DATA\\", "C:\\DATA\\", "*.*"},
      {"D:\\X\\", "D:\\X\\", "*.*"},
  };
  for (const auto& c : cases) {
    // The pattern is set anew for every case because mergepath changes d, p, n and e in place.
    bstr d = "C:", p = "\\WORK\\", n = "*", e = ".*", td, tp, tn, te;
    splitpath(c.typed, td, tp, tn, te);
    mergepath(td, tp, tn, te, d, p, n, e);
    bstr directory = d + p;
    parentpath(directory);
    EXPECT_EQ(directory, c.directory) << c.typed;
    EXPECT_EQ(n + e, c.nameext) << c.typed;
  }
}

// The result counts the parts: 1 without a carriage return, 2 with one, 0 for empty text. This is
// the "path CR description" form in which the dialogs return a described file.
TEST(Paths, CrSplit) {
  bstr first, last;
  EXPECT_EQ(crsplit("A.TXT", first, last), 1);
  EXPECT_EQ(first, "A.TXT");
  EXPECT_EQ(crsplit("C:\\A.TXT\rMy letter", first, last), 2);
  EXPECT_EQ(first + "|" + last, "C:\\A.TXT|My letter");
  EXPECT_EQ(crsplit("", first, last), 0);
}

TEST(Paths, DosNames) {
  bstr name;
  EXPECT_TRUE(dosname("report.txt", name));
  EXPECT_EQ(name, "REPORT.TXT");
  EXPECT_TRUE(dosname("README", name));
  // One broken rule each: a name of 11 characters where 8 fit, an extension of 4 where 3 fit, a
  // space, a second dot, an empty name, and a character DOS does not allow.
  for (const char* bad : {"toolongname.txt", "a.text", "my file.txt", "a.b.c", ".hidden", "a+b.txt"})
    EXPECT_FALSE(dosname(bad, name)) << bad;
}

// ---------------------------------------------------------------------------
// The dialogs, on the headless host in a scratch directory tree

class FileSelect : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The canonical path has its symbolic links resolved, so paths built from root can be compared
    // with the directory the program reports as current.
    root = fs::canonical(tree.path()).string();
    fs::create_directories(root + "/work/sub");
    fs::create_directories(root + "/other");
    for (const char* f : {"work/report.txt", "work/Notes.TXT", "work/b.dat", "work/sub/x.txt", "other/y.txt"})
      touch(f);
    enter(root + "/work");  // closes every file: the definition file comes after
    work = platform::dos_path(root + "/work") + "\\";
    // The tests append modules to the definition file and even cut its end off, so they work on a
    // copy and leave the built one as it is.
    fs::copy_file(std::string(CDFKIT_BUILD_DIR) + "/DWXDEMO.CDF", cdfdir.file("DWXDEMO.CDF"));
    cdfopen(cdfdir.file("DWXDEMO.CDF"));
    loadcolorlist("Colorlist");
    mousereset();
    host.set_time(1000);
  }
  // Takes a path below root and makes an empty file. fs::relative resolves links on both sides
  // first, so the result fits tree.write even if the temporary directory is itself reached through
  // a link.
  void touch(const std::string& f) { tree.write(fs::relative(root + "/" + f, tree.path()).string(), ""); }
  static bool onscreen(const std::string& text) {
    for (const auto& r : platform::HeadlessHost::screen_text())
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
  // Searches a saved screen row by row, so text that runs over the end of a row is not found.
  static bool shown(const std::vector<std::string>& screen, const std::string& text) {
    for (const auto& r : screen)
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
  // Runs the dialog with the fixture's file and extension, which a test sets beforehand and reads
  // afterwards. 27 means Escape. 0 is returned for a chosen entry but also when the dialog could
  // not run, so tests that expect 0 check file as well.
  i16 run(bstr spec = "") {
    WindowRec at{2, 7, 0, 0, 0, 0x000A, ""};
    i16 colour = 7;
    return fileselect(at, spec, file, extension, colour);
  }
  // Puts "|" behind every line, so an empty line shows as "||". Lines count from 1. "(none)" means
  // the module was not found, which differs from a module without lines, whose result is empty.
  bstr described() {  // the description module of the work directory
    StrArray lines, comments;
    i32 a = 0, b = 0;
    if (!readmodule(work + ".TXT", lines, comments, a, b)) return "(none)";
    bstr all;
    for (long i = 1; i <= lines.ubound(); ++i) all += lines(i) + "|";
    return all;
  }
  // Appends a module to the open definition file: position length + 1 is the first one behind the
  // end, counted from 1. The body must end its last line with CR LF, or the closing mark would not
  // stand at the start of a line.
  void describe(const bstr& body) {
    const i16 f = cdfstate().cdffile(0);
    platform::file_write(f, platform::file_length(f) + 1,
                         "\x1B\x1B" + work + ".TXT\r\n" + body + "\x1B\x1B\r\n");
  }

  testing::TempDir cdfdir, tree;
  // root is the tree in host form; work is the starting directory in DOS form and ends in a
  // backslash, so a file name can be added directly.
  std::string root;
  bstr work, file, extension;
};

TEST_F(FileSelect, EscapeKeepsTheCallersFileAndTheListShowsDosNames) {
  file = "C:\\KEEP.ME\rKept";  // a described file: not taken for the name field
  host.key(0, kScanHome);      // Home in the name field, twice: the screen is taken after the keys
  host.key(0, kScanHome);
  EXPECT_EQ(run(), 27) << "Escape given when the keys ran out";
  EXPECT_EQ(file, "C:\\KEEP.ME\rKept");
  const auto& screen = host.final_text();
  EXPECT_TRUE(shown(screen, work + "*.*"));
  EXPECT_TRUE(shown(screen, "REPORT.TXT"));
  EXPECT_TRUE(shown(screen, "NOTES.TXT"));
  EXPECT_FALSE(shown(screen, "X.TXT")) << "files of the subdirectory are not listed";
}

TEST_F(FileSelect, TabToTheListAndEnterChoosesTheEntry) {
  host.key(kKeyTab);  // to the list: B.DAT, NOTES.TXT, REPORT.TXT
  // Tab lands on the first entry, B.DAT, and Right goes on to the second, NOTES.TXT.
  host.key(0, kScanRight);
  host.key(kKeyEnter);
  EXPECT_EQ(run(), 0) << "ended by the exit item behind the list";
  EXPECT_EQ(file, work + "NOTES.TXT");
}

TEST_F(FileSelect, TypedPatternNameAndDirectories) {
  struct Case {
    const char* typed;
    std::string chosen;  // after Enter in the list
  } cases[] = {
      {"*.dat", "B.DAT"},
      {"report.txt", "REPORT.TXT"},  // a plain name: the focus goes to its entry
      {"sub\\", "SUB\\X.TXT"},
      {"..\\other\\*.*", "..\\OTHER\\Y.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Choosing through a typed directory may leave another directory current, and the relative
    // texts of the next case count from work.
    ASSERT_EQ(gotodir(work), 0);
    host.text(c.typed);
    // The first Enter takes the typed text and moves to the list, the second chooses the entry
    // there.
    host.key(kKeyEnter);
    host.key(kKeyEnter);
    file.clear();
    EXPECT_EQ(run(), 0);
    bstr expected = work + bstr(c.chosen);
    parentpath(expected);
    // For the case with ".." the expected path is written out from root instead of being taken
    // from parentpath.
    if (bstr(c.typed).find("..") != std::string::npos) expected = platform::dos_path(root) + "\\OTHER\\Y.TXT";
    EXPECT_EQ(file, expected);
  }
}

TEST_F(FileSelect, PlainNameSetsTheFileBeforeTheListIsLeft) {
  host.text("new.txt");
  host.key(kKeyEnter);
  host.key(kKeyEsc);  // in the list: Escape ends the dialog with the caller's file
  file = "CALLER";
  EXPECT_EQ(run(), 27);
  EXPECT_EQ(file, "CALLER");
  host.text("new.txt");
  host.key(kKeyEnter);
  host.key(0, kScanShiftTab);  // Shift+Tab back out of the list: the entry is taken, the field current
  host.key(kKeyEsc);
  run();
  EXPECT_EQ(file, "CALLER") << "Escape restores the caller's file whatever was typed";
}

TEST_F(FileSelect, MissingDriveOrDirectoryBeepsAndKeepsTheText) {
  for (const char* typed : {"Q:", "nosuch\\"}) {
    SCOPED_TRACE(typed);
    // Without this the beep of the first name would also satisfy the check for the second.
    host.clear_tones();
    host.text(typed);
    host.key(kKeyEnter);
    EXPECT_EQ(run(), 27);
    EXPECT_FALSE(host.tones().empty()) << "a beep";
    // (The screen is taken once, when the first run's keys ran out.)
    if (bstr(typed) == "Q:") {
      EXPECT_TRUE(shown(host.final_text(), std::string("Name or pattern: ") + typed));
    }
    bstr drive;
    EXPECT_EQ(curdir(drive), work) << "back in the starting directory";
  }
  // The same names passed by the caller: the dialog opens with them.
  for (const char* given : {"Q:X.TXT", "NOSUCH\\X.TXT"}) {
    file = given;
    host.text("*");
    EXPECT_EQ(run(), 27) << given;
  }
}

TEST_F(FileSelect, AnEmptyFirstListOpensWithTheFocusInTheNameField) {
  fs::create_directories(root + "/empty");
  ASSERT_EQ(gotodir(platform::dos_path(root + "/empty")), 0);
  // A pattern that matches nothing, then one in an empty directory: both
  // open, and typing goes into the name field.
  for (const char* spec : {"*.XYZ", ""}) {
    // No Enter follows, so the text can only be seen behind the prompt if the name field had the
    // focus when the dialog opened.
    host.text("*.q");
    EXPECT_EQ(run(spec), 27);
    EXPECT_TRUE(shown(host.final_text(), "Name or pattern: *.q")) << spec;
  }
}

TEST_F(FileSelect, DescriptionModeSpaceSwitchesAndStaleLinesGo) {
  extension = ".txt";
  // Host names in any case match the DOS names of the lines; the line of a
  // deleted file goes, the lines behind an empty line stay.
  describe("\"Quarterly report\"report\r\n\"Gone away\"GONE\r\n\"My notes\"NOTES\r\n\r\n\"Kept\"LATER\r\n");
  // The script itself must end the dialog; an Escape supplied by the host would hide a key that
  // did not do its work.
  host.set_escape_when_done(false);
  host.key(kKeyTab);       // to the list (the dialog opens in the name field)
  host.key(0, kScanDown);  // Down: to "Quarterly report" (sorted: My notes first)
  host.key(' ');           // file names
  host.key(' ');           // descriptions again
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  EXPECT_EQ(run("*.TXT"), 0);
  EXPECT_EQ(file, work + "REPORT.TXT\rQuarterly report");
  // GONE has no file in the directory and its line is dropped. LATER has none either but stands
  // behind the empty line, where the clean-up stops. The lower-case "report" is kept as it was
  // written.
  EXPECT_EQ(described(), "\"Quarterly report\"report|\"My notes\"NOTES||\"Kept\"LATER|");
  EXPECT_TRUE(reports.empty());
}

TEST_F(FileSelect, SpaceShowsNamesWithTheirHint) {
  extension = ".TXT";
  describe("\"My notes\"NOTES\r\n");
  host.key(9);  // to the list
  host.key(' ');
  EXPECT_EQ(run("*.TXT"), 27);
  // The screen while the keys ran out: names, and the hint for them.
  const auto& screen = host.final_text();
  EXPECT_TRUE(shown(screen, "NOTES.TXT"));
  EXPECT_TRUE(shown(screen, "REPORT.TXT"));
  EXPECT_TRUE(shown(screen, "File names are shown"));
  EXPECT_FALSE(shown(screen, "My notes"));
}

TEST_F(FileSelect, WithoutItsModuleTheSelectionReturnsZero) {
  // SetUp has already opened a complete definition file; it has to go before one that lacks the
  // dialog's module takes its place.
  reset_toolkit();
  cdfopen(tree.write("EMPTY.CDF", "\x1B\x1BOTHER\r\n\x1B\x1B\r\n"));
  file = "UNCHANGED";
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file, "UNCHANGED");
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), "Invalid Listname: FILESELECT");
  WindowRec at{5, 10, 0, 0, 0, 0x000A, ""};
  i16 colour = 7, create = 0;
  EXPECT_EQ(filenew(at, file, extension, create, colour), 0) << "no entry box: no endless asking";
}

// A typed text that is no DOS name is taken as a description and gives -2. "My letter to Bob"
// gives the first six letters without blanks, MYLETT, and a two-digit number, 00 and then 01. The
// returned name carries no directory here, unlike a typed file name, which comes back with its
// full path.
TEST_F(FileSelect, FileNewMakesNumberedNamesFromDescriptions) {
  extension = ".txt";
  WindowRec at{5, 10, 0, 0, 0, 0x000A, ""};
  i16 colour = 7, create = -1;
  for (const char* expected : {"MYLETT00", "MYLETT01"}) {
    host.text("My letter to Bob");
    host.key(kKeyEnter);
    file.clear();
    EXPECT_EQ(filenew(at, file, extension, create, colour), -2);
    EXPECT_EQ(file, bstr(expected) + ".TXT\rMy letter to Bob");
    EXPECT_TRUE(fs::exists(root + "/work/" + expected + ".TXT"));
  }
  EXPECT_EQ(described(), "\"My letter to Bob\"MYLETT00|\"My letter to Bob\"MYLETT01|");
  // The module went behind the file's last module, which kept its end line.
  const std::string text = testing::read_host_file(cdfdir.file("DWXDEMO.CDF"));
  EXPECT_NE(text.find("\x1B\x1B\r\n\r\n\x1B\x1B" + work + ".TXT\r\n"), std::string::npos);
  // The last 14 bytes are the 8 of the name, CR LF, the two mark characters and CR LF.
  EXPECT_EQ(text.substr(text.size() - 14), "MYLETT01\r\n\x1B\x1B\r\n");
}

TEST_F(FileSelect, FileNewRecordsTheDescriptionInAFileWithoutAFinalLineBreak) {
  // Editors often save the last line without its CR LF.
  const i16 f = cdfstate().cdffile(0);
  bstr all;
  ASSERT_TRUE(platform::file_read_all(f, all));
  ASSERT_EQ(all.substr(all.size() - 2), "\r\n");
  // The closing mark is now the very end of the file. A module header appended straight behind it
  // would share its line, and neither module could be read properly.
  ASSERT_TRUE(platform::file_replace_all(f, all.substr(0, all.size() - 2)));
  extension = ".TXT";
  WindowRec at{5, 10, 0, 0, 0, 0x000A, ""};
  i16 colour = 7, create = 0;
  host.text("My letter to Bob");
  host.key(kKeyEnter);
  EXPECT_EQ(filenew(at, file, extension, create, colour), -2);
  EXPECT_EQ(described(), "\"My letter to Bob\"MYLETT00|");
  // The text behind << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(reports.empty()) << reports.front();
  StrArray lines, comments;
  i32 a = 0, b = 0;
  EXPECT_TRUE(readmodule("FILEENTER", lines, comments, a, b)) << "the module in front is whole";
}

TEST_F(FileSelect, FileNewPastFFHasNoFreeName) {
  extension = ".TXT";
  // The numbers are hexadecimal, so FF is the last. No file MYLETTFF.TXT exists and 00 to FE are
  // unused, yet no name is free: the recorded line alone counts, and gaps below it are not filled.
  describe("\"Old\"MYLETTFF\r\n");
  WindowRec at{5, 10, 0, 0, 0, 0x000A, ""};
  i16 colour = 7, create = 0;
  host.text("My letter to Bob");
  host.key(kKeyEnter);
  host.set_escape_when_done(false);
  host.key(kKeyEsc);  // the entry asked again: left
  EXPECT_EQ(filenew(at, file, extension, create, colour), 27);
  EXPECT_EQ(described(), "\"Old\"MYLETTFF|");
  EXPECT_TRUE(shown(host.final_text(), "No free file name"));
}

TEST_F(FileSelect, FileNewTypedNameNeverTruncates) {
  tree.write(fs::relative(root + "/work/report.txt", tree.path()).string(), "content");
  WindowRec at{5, 10, 0, 0, 0, 0x000A, ""};
  // With -1 the dialog is asked to create the file, which is why the content of an existing one
  // has to be checked afterwards.
  i16 colour = 7, create = -1;
  host.text("report.txt");
  host.key(kKeyEnter);
  EXPECT_EQ(filenew(at, file, extension, create, colour), -1);
  EXPECT_EQ(file, work + "REPORT.TXT");
  EXPECT_EQ(testing::read_host_file(root + "/work/report.txt"), "content");
  // A directory that does not exist is told, and the name asked again.
  host.text("nosuch\\a.txt");
  host.key(kKeyEnter);
  host.set_escape_when_done(false);
  host.key(kKeyEsc);
  file.clear();
  EXPECT_EQ(filenew(at, file, extension, create, colour), 27);
  EXPECT_TRUE(shown(host.final_text(), "That directory does not exist."));
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

TEST_F(FileSelect, DescriptionModeEnterInTheNameFieldGoesToTheList) {
  // Sorted: "My notes" (NOTES), "Quarterly report" (REPORT).
  struct Case {
    const char* what;
    // The PC keyboard codes: 13/28 is Enter, 27/1 Escape, 0/80 Down and 9/15 Tab.
    std::vector<std::pair<i16, i16>> keys;  // character, scan
    i16 ends;
    const char* chosen;
  } cases[] = {
      {"Enter lists, Escape leaves the list", {{13, 28}, {27, 1}}, 27, ""},
      {"Enter lists, Down, Enter", {{13, 28}, {0, 80}, {13, 28}}, 0, "REPORT.TXT\rQuarterly report"},
      {"Enter lists, Enter", {{13, 28}, {13, 28}}, 0, "NOTES.TXT\rMy notes"},
      {"Tab, Down, Enter", {{9, 15}, {0, 80}, {13, 28}}, 0, "REPORT.TXT\rQuarterly report"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(gotodir(work), 0);
    cleardialogengine();
    extension = ".TXT";
    file.clear();
    // The definition file stays open over all cases, so the module is written once; writing it
    // again would append a second one of the same name.
    if (described() == "(none)") describe("\"Quarterly report\"report\r\n\"My notes\"NOTES\r\n");
    for (auto [ch, scan] : c.keys) host.key(static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(scan));
    EXPECT_EQ(run("*.TXT"), c.ends);
    EXPECT_EQ(file, c.ends == 27 ? bstr() : work + c.chosen);
    // Keys left over would be read by the next case, so the test stops here instead of going on
    // with a wrong script.
    ASSERT_TRUE(host.script_done()) << "ended before its keys";
  }
}

TEST_F(FileSelect, AModuleWithoutItsItemsInPlaceIsReportedAndEnds) {
  // The literal is split because a hex escape takes in every hex digit that follows: "\x1BEXIT"
  // would be read as \x1BE and "XIT". The same goes for EDIT and EXTERNAL below.
  const std::string tail =
      "\x1B"
      "EXIT\r\n\x1B\x1B\r\n";
  // The dialog finds its items by position, counted from 1: the name field is 2, its hand-over 3
  // and the list 4. In the first case the two messages take places 1 and 2, so the field has moved
  // to 4 and item 2 is reported.
  struct Case {
    const char* what;
    std::string items;
    const char* report;
  } cases[] = {
      {"two messages in front",
       "\x1BMESSAGE\r\n\"one\"\r\n\x1BMESSAGE\r\n\"two\"\r\n\x1BTEXT\r\n\"|V\"\r\n\x1B"
       "EDIT\r\n\"Name: \"\r\n"
       "\x1B"
       "EXTERNAL\r\n\x1BPICKLIST\r\nrow 6 col 3 wide 60 high 12\r\n",
       "FILESELECT: item 2 is not the name field (EDIT)"},
      {"no hand-over behind the field",
       "\x1BTEXT\r\n\"|V\"\r\n\x1B"
       "EDIT\r\n\"Name: \"\r\n\x1BTEXT\r\n\"x\"\r\n\x1BPICKLIST\r\nrow 6 col 3 wide 60 high 12\r\n",
       "FILESELECT: item 3 is not the name field's hand-over (EXTERNAL)"},
      {"an edit field for the list",
       "\x1BTEXT\r\n\"|V\"\r\n\x1B"
       "EDIT\r\n\"Name: \"\r\n\x1B"
       "EXTERNAL\r\n\x1B"
       "EDIT\r\n\"x\"\r\n",
       "FILESELECT: item 4 is not the file list (PICKLIST)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_toolkit();
    reports.clear();
    cdfopen(tree.write("BROKEN.CDF",
                       "\x1B\x1B"
                       "FILESELECT\r\n\"Select\"\r\nwide 66 high 19\r\n" +
                           c.items + tail));
    file = "UNCHANGED";
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(file, "UNCHANGED");
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), c.report);
  }
}

}  // namespace
}  // namespace cdfkit
