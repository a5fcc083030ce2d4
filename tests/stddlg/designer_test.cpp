#include "stddlg/designer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "platform/headless.h"
#include "platform/keyscript.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "stddlg/designmodel.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

// A module the designer must leave alone, and the one it designs: comments
// on command, text and property lines and on lines of their own.
const std::string kOther =
    "\x1b\x1bOther  ' another module\r\n"
    "\x1bTEXT ' kept\r\n"
    "\"other\"\r\n"
    "\x1b\x1b\r\n";
const std::string kForm =
    "\x1b\x1b"
    "FORM  the module designed\r\n"
    "\"Form\"\r\n"
    "\x1bTEXT                 ' item 1\r\n"
    "  \"Name:\"\r\n"
    "  row 1 col 2\r\n"
    "\x1b"
    "EDIT                 ' item 2: a field\r\n"
    "  \"Field \"\r\n"
    "  ' a line of its own\r\n"
    "  nextrow samecol wide 16 store \"x\" ' stored here\r\n"
    "\x1bMENU\r\n"
    "  \" OK , Cancel \"\r\n"
    "  nextrow centercol box\r\n"
    "\x1b"
    "EXIT\r\n"
    "\x1b\x1b\r\n";

// The toolkit's own modules (the designer's panels, the questions).
std::string shipped() { return testing::read_host_file(std::string(CDFKIT_BUILD_DIR) + "/DWXDEMO.CDF"); }

// The lines of module `name` of `file` between its header and end marker.
std::string modulebody(const std::string& file, const std::string& name) {
  const std::size_t from = file.find("\x1b\x1b" + name);
  if (from == std::string::npos) return {};
  const std::size_t body = file.find("\r\n", from) + 2;
  return file.substr(body, file.find("\x1b\x1b", body) - body);
}

class Designer : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    original = kOther + kForm + shipped();
    path = dir.write("T.CDF", original);
    cdfopen(path);
    mousereset();
    screenstate().mouseinuse = TRUE;
  }
  // Runs the designer on `name` with KEYS; the file afterwards in `now`.
  i16 design(const std::string& keys, const std::string& name = "FORM") {
    std::vector<platform::ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(platform::parse_keys(keys, events, error)) << error;
    host.add(events);
    const i16 end = designdialog(name, 7, lines, comments);
    now = dir.read("T.CDF");
    return end;
  }
  // The form's lines as the file holds them now.
  std::string form() const { return modulebody(now, "FORM"); }
  std::string screenrow(int row) const { return platform::HeadlessHost::row_text(row); }

  testing::TempDir dir;
  std::string path, original, now;
  StrArray lines, comments;
};

TEST_F(Designer, ShowsTheDialogTheSelectedItemAndTheLines) {
  design("");
  // The status line tells item 1, its kind, place, size and label.
  EXPECT_EQ(host.final_text().size(), 25u);
  const std::string status = host.final_text()[0];
  EXPECT_NE(status.find("Item 1 TEXT  row 1 col 2  wide 5 high 1  \"Name:\""), std::string::npos) << status;
  EXPECT_NE(host.final_text()[24].find("F2 save"), std::string::npos);
  bool shown = false;
  for (const auto& row : host.final_text()) shown = shown || row.find("Name:") != std::string::npos;
  EXPECT_TRUE(shown);
}

// Key after key, the status line (and the note below) as it then stands.
TEST_F(Designer, EachKeyAsTheStatusLineTellsIt) {
  const struct {
    const char* keys;
    const char* status;  // how the status line begins, or the note when it begins with "!"
  } steps[] = {
      {"Tab", "Item 2 EDIT  row 2 col 2  wide 16 high 1  nextrow samecol  \"Field \""},
      {"Tab", "Item 3 MENU"},
      {"S-Tab", "Item 2 EDIT"},
      {"Home", "Item 0 DIALOG  wide 17 high 5  \"Form\""},
      {"S-Tab", "Item 4 EXIT"},
      {"Tab", "Item 0 DIALOG"},
      {"Tab Down", "Item 1 TEXT  row 2 col 2  wide 5 high 1  \"Name:\"  *"},
      {"Up", "Item 1 TEXT  row 1 col 2"},
      {"Left", "Item 1 TEXT  row 1 col 1"},
      {"Left", "!The item cannot go further that way"},
      {"S-Right", "Item 1 TEXT  row 1 col 1  wide 6 high 1"},
      {"S-Down", "Item 1 TEXT  row 1 col 1  wide 6 high 2"},
      {"C-Down", "Item 2 TEXT"},
      {"C-Up", "Item 1 TEXT"},
      {"C-z C-z C-z C-z C-z C-z C-z C-z", "Item 1 TEXT  row 1 col 2  wide 5 high 1  \"Name:\"  "},
      {"C-z", "!Nothing to undo"},
      {"C-y", "Item 1 TEXT  row 2 col 2"},
      {"F2", "!Saved"},
      {"F2", "!Nothing to save"},
  };
  std::vector<std::string> seen(std::size(steps));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    std::vector<platform::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(platform::parse_keys(steps[i].keys, events, error)) << error;
    host.add(events);
    const bool note = steps[i].status[0] == '!';
    host.call([&seen, i, note] { seen[i] = platform::HeadlessHost::row_text(note ? 25 : 1); });
  }
  design("");
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const bool note = steps[i].status[0] == '!';
    EXPECT_EQ(seen[i].rfind(steps[i].status + (note ? 1 : 0), 0), 0u) << steps[i].keys << ": " << seen[i];
  }
}

TEST_F(Designer, NoChangeLeavesTheFileByteIdentical) {
  for (const char* keys : {"Esc", "F2 Esc", "Tab Right S-Down C-Down C-z C-z C-z F2 Esc",
                           "Tab Del Enter C-z Ins Enter C-z F2 Esc"}) {
    SCOPED_TRACE(keys);
    EXPECT_EQ(design(keys), kDesignNoChange);
    EXPECT_EQ(now, original);
  }
}

// Each edit, saved: the module the manual would write, the items that did
// not change (comments included) and the other modules as they were.
TEST_F(Designer, EditsAreSavedAsTheModuleWouldBeWritten) {
  const std::string head = "\"Form\"\r\n";
  const std::string text = "\x1bTEXT                 ' item 1\r\n  \"Name:\"\r\n  row 1 col 2\r\n";
  const std::string edit =
      "\x1b"
      "EDIT                 ' item 2: a field\r\n  \"Field \"\r\n  ' a line of its own\r\n"
      "  nextrow samecol wide 16 store \"x\" ' stored here\r\n";
  const std::string menu = "\x1bMENU\r\n  \" OK , Cancel \"\r\n  nextrow centercol box\r\n";
  const std::string exit =
      "\x1b"
      "EXIT\r\n";
  struct Case {
    const char* keys;
    std::string body;
  } cases[] = {
      {"Tab Right F2 Esc",  // a move makes the row and column explicit
       head + text +
           "\x1b"
           "EDIT                 ' item 2: a field\r\n\"Field \"\r\nstore \"x\" row 2 col 3 wide 16 ' stored "
           "here\r\n"
           "  ' a line of its own\r\n" +
           menu + exit},
      {"Tab S-Right F2 Esc",  // wider by one, placed as before
       head + text +
           "\x1b"
           "EDIT                 ' item 2: a field\r\n\"Field \"\r\nstore \"x\" wide 17 nextrow samecol ' "
           "stored here\r\n"
           "  ' a line of its own\r\n" +
           menu + exit},
      {"Tab Del Enter F2 Esc", head + text + menu + exit},
      {"Tab C-Down F2 Esc", head + text + menu + edit + exit},
      {"C-Up Tab C-Up F2 Esc", head + edit + text + menu + exit},
      {"Tab Tab Tab Ins Enter F2 Esc",  // a text item behind the exit item
       head + text + edit + menu + exit + "\x1bTEXT\r\n\"Text\"\r\nnextrow samecol\r\n"},
      // A change that shows nothing keeps what there is to redo.
      {"Tab Right C-z S-Up C-y F2 Esc",
       head + text +
           "\x1b"
           "EDIT                 ' item 2: a field\r\n\"Field \"\r\nstore \"x\" "
           "row 2 col 3 wide 16 ' stored here\r\n"
           "  ' a line of its own\r\n" +
           menu + exit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    dir.write("T.CDF", original);
    cdfclose();
    cdfopen(path);
    EXPECT_EQ(design(c.keys), kDesignSaved);
    EXPECT_EQ(form(), c.body);
    EXPECT_EQ(now.substr(0, kOther.size()), kOther);
    EXPECT_EQ(now.substr(now.size() - shipped().size()), shipped());
    // What was saved compiles clean.
    StrArray l(0, 0), cm;
    i32 s = 0, e = 0;
    ASSERT_TRUE(readmodule("FORM", l, cm, s, e));
    DialogItems items;
    StrArray labels, values;
    std::vector<std::string> faults;
    compilemodule(l, items, labels, values, [&](const CompileReport& r) { faults.push_back(r.text()); });
    EXPECT_TRUE(faults.empty()) << faults.front();
  }
}

TEST_F(Designer, EscapeAsksAboutUnsavedChanges) {
  // Enter = Yes: saved, then left.
  EXPECT_EQ(design("Tab Right Esc Enter"), kDesignSaved);
  EXPECT_NE(form().find("row 2 col 3"), std::string::npos);
  dir.write("T.CDF", original);
  cdfclose();
  cdfopen(path);
  // No: left without saving.
  EXPECT_EQ(design("Tab Right Esc Right Enter"), kDesignUnsaved);
  EXPECT_EQ(now, original);
  // Escape goes back to the design; Escape again leaves without saving.
  EXPECT_EQ(design("Tab Right Esc Esc Esc"), kDesignUnsaved);
  EXPECT_EQ(now, original);
}

TEST_F(Designer, SavingIsRefusedWhenTheModuleChangedMeanwhile) {
  std::vector<platform::ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(platform::parse_keys("Tab Right", events, error));
  host.add(events);
  std::string changed = kOther + kForm + shipped();
  changed.replace(changed.find("Name:"), 5, "Nom: ");
  host.call([&] { dir.write("T.CDF", changed); });
  EXPECT_EQ(design("F2 Esc Right Enter"), kDesignUnsaved);
  EXPECT_EQ(now, changed);
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("changed since it was read: nothing written"), std::string::npos)
      << reports.back();
}

TEST_F(Designer, ANewModuleStartsEmptyAndIsAddedWhenSaved) {
  EXPECT_EQ(design("Ins Enter F2 Esc", "NEWONE"), kDesignSaved);
  EXPECT_EQ(modulebody(now, "NEWONE"), "wide 30 high 6\r\n\x1bTEXT\r\n\"Text\"\r\nrow 1 col 2\r\n");
  EXPECT_NE(now.find(original), std::string::npos);  // the rest as it was
}

// Where the field's label stands on the screen, as the designer shows it.
void fieldcell(const std::vector<std::string>& screen, int& row, int& col) {
  row = col = 0;
  for (int r = 0; r < 25 && row == 0; ++r)
    if (auto p = screen[r].find("Field"); p != std::string::npos) {
      row = r + 1;
      col = 1;  // one column per UTF-8 character in front
      for (std::size_t i = 0; i < p; ++i) col += (static_cast<unsigned char>(screen[r][i]) & 0xC0) != 0x80;
    }
}

TEST_F(Designer, AClickSelects) {
  design("");
  int row, col;
  fieldcell(host.final_text(), row, col);
  ASSERT_GT(row, 0);
  host.click(row, col);
  design("Right F2 Esc");  // the arrow moves the field
  EXPECT_NE(form().find("row 2 col 3 wide 16"), std::string::npos) << form();
}

TEST_F(Designer, ADragMoves) {
  design("");
  int row, col;
  fieldcell(host.final_text(), row, col);
  host.press(row, col);
  host.move(row + 1, col + 2);
  host.release(row + 1, col + 2);
  design("F2 Esc");
  EXPECT_NE(form().find("row 3 col 4 wide 16"), std::string::npos) << form();
}

TEST_F(Designer, ADragOfTheLowerRightCornerSizes) {
  design("");
  int row, col;
  fieldcell(host.final_text(), row, col);
  // The field is 16 wide, its label included.
  host.press(row, col + 15);
  host.move(row, col + 18);
  host.release(row, col + 18);
  design("F2 Esc");
  EXPECT_NE(form().find("wide 19 nextrow samecol"), std::string::npos) << form();
}

TEST_F(Designer, ADragOfTheDialogsCornerSizesIt) {
  design("");
  // The dialog frame's lower right corner: the lowest corner on the screen,
  // a double line's where the display shows raised frames so.
  const std::vector<std::string> screen = host.final_text();
  int row = 0, col = 0;
  for (int r = 24; r >= 1 && row == 0; --r)
    if (auto p = std::min(screen[r - 1].rfind("╝"), screen[r - 1].rfind("┘")); p != std::string::npos) {
      row = r;
      col = 1;
      for (std::size_t i = 0; i < p; ++i)
        col += (static_cast<unsigned char>(screen[r - 1][i]) & 0xC0) != 0x80;
    }
  ASSERT_GT(row, 0);
  host.press(row, col);
  host.move(row, col + 2);
  host.release(row, col + 2);
  design("F2 Esc");
  EXPECT_EQ(form().rfind("\"Form\"\r\nwide 19\r\n\x1bTEXT", 0), 0u) << form();
}

TEST_F(Designer, TryingStoresNothing) {
  EXPECT_EQ(design("Tab F5 Tab str:typed Enter Enter Esc"), kDesignNoChange);
  EXPECT_EQ(now, original);
}

TEST_F(Designer, ThePropertyPanelSetsLabelAndWords) {
  EXPECT_EQ(design("Tab Enter End str:: Tab Tab Tab Tab Tab Tab End Space str:password C-Enter F2 Esc"),
            kDesignSaved);
  EXPECT_NE(form().find("\"Field :\"\r\npassword store \"x\""), std::string::npos) << form();
  // Words that do not compile change nothing.
  EXPECT_EQ(design("Tab Enter Tab Tab Tab Tab Tab Tab End Space str:frob C-Enter Esc"), kDesignNoChange);
}

// A program's screen and windows are as they were when the designer is
// left.
TEST_F(Designer, TheCallersScreenComesBack) {
  printat(3, 5, "the program's own screen");
  WindowRec w;
  w.row = 10, w.col = 10, w.wide = 20, w.high = 3, w.style = kStyleBox;
  winopen(w, 1);
  const auto before = platform::HeadlessHost::screen_text();
  design("Tab Right Esc Right Enter");
  EXPECT_EQ(platform::HeadlessHost::screen_text(), before);
  EXPECT_EQ(wintop(), w.number);
}

// A refused save tells why on the note line at once, not only in the report
// the caller sees after the designer is left.
TEST_F(Designer, ARefusedSaveTellsWhyOnTheNoteLine) {
  std::vector<platform::ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(platform::parse_keys("Tab Right", events, error));
  host.add(events);
  std::string changed = kOther + kForm + shipped();
  changed.replace(changed.find("Name:"), 5, "Nom: ");
  host.call([&] { dir.write("T.CDF", changed); });
  ASSERT_TRUE(platform::parse_keys("F2", events, error));
  host.add(events);
  std::string note;
  host.call([&] { note = screenrow(25); });
  EXPECT_EQ(design("Esc Right Enter"), kDesignUnsaved);
  EXPECT_NE(note.find("Not saved: "), std::string::npos) << note;
  EXPECT_NE(note.find("changed since it was read"), std::string::npos) << note;
  EXPECT_FALSE(reports.empty());  // the caller is told as well
}

// A dialog module without items would be no dialog module at all: saving
// one is refused, with the reason, and the file stays as it was.
TEST_F(Designer, ADialogWithoutItemsIsNotSaved) {
  for (const char* keys : {"F2", "Home S-Right F2"}) {
    std::vector<platform::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(platform::parse_keys(keys, events, error));
    host.add(events);
    std::string note;
    host.call([&] { note = screenrow(25); });
    design("", "NEWONE");
    EXPECT_NE(note.find("Not saved: a dialog needs an item"), std::string::npos) << keys << ": " << note;
    EXPECT_EQ(now, original) << keys;
  }
}

// The largest dialog a module can hold, its last item the exit item: shown
// as the engine draws it, and moved and saved like any other.
TEST_F(Designer, TheLargestDialogIsShown) {
  std::string big =
      "\x1b\x1b"
      "BIG\r\n";
  for (long i = 1; i < kMaxDialogItems; ++i)
    big += "\x1bTEXT\r\n\"t" + std::to_string(i) + "\"\r\nrow " + std::to_string((i - 1) % 20 + 1) + " col " +
           std::to_string((i - 1) / 20 * 6 + 2) + "\r\n";
  big +=
      "\x1b"
      "EXIT\r\n\x1b\x1b\r\n";
  cdfclose();
  original = big + original;
  path = dir.write("T.CDF", original);
  cdfopen(path);
  std::vector<platform::ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(platform::parse_keys("Tab", events, error));
  host.add(events);
  std::string status, shown;
  host.call([&] {
    status = screenrow(1);
    for (int row = 2; row <= 24; ++row) shown += screenrow(row) + "\n";
  });
  EXPECT_EQ(design("Right F2", "BIG"), kDesignSaved);
  EXPECT_NE(status.find("Item 2 TEXT  row 2 col 2"), std::string::npos) << status;
  EXPECT_NE(shown.find("t1 "), std::string::npos) << shown;
  EXPECT_NE(shown.find("t126"), std::string::npos) << shown;
  EXPECT_NE(modulebody(now, "BIG").find("\"t2\"\r\nrow 2 col 3\r\n"), std::string::npos);
}

// Moved or sized past the screen's edge, the dialog would no longer fit: the
// change is not made, the design goes on as it stood.
TEST_F(Designer, AChangeThatWouldNotFitOnTheScreenIsNotMade) {
  std::vector<std::string> notes;
  for (const char* key : {"Right", "Down", "S-Right"}) {
    std::string keys = key == std::string("Right") ? "Tab" : "";
    for (int i = 0; i < 90; ++i) keys += std::string(" ") + key;
    std::vector<platform::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(platform::parse_keys(keys, events, error));
    host.add(events);
    host.call([&] { notes.push_back(screenrow(25)); });
  }
  i16 end = 0;
  EXPECT_NO_THROW(end = design("F2 Esc"));
  EXPECT_EQ(end, kDesignSaved);
  ASSERT_EQ(notes.size(), 3u);
  for (const auto& note : notes)
    EXPECT_NE(note.find("would not fit on the screen"), std::string::npos) << note;
}

// The line of keys names every key the designer takes, as its usage does.
TEST_F(Designer, TheHelpLineNamesEveryKey) {
  design("");
  const std::string help = host.final_text()[24];
  for (const char* key : {"Tab ", "S-Tab", "Home", "move", "size", "Enter", "Ins", "Del",
                          "C-\xe2\x86\x91\xe2\x86\x93", "C-Z/Y", "F5", "F2", "Esc"})
    EXPECT_NE(help.find(key), std::string::npos) << key << " in " << help;
}

// A new module that the file gained meanwhile (another program, another
// designer) is not added a second time.
TEST_F(Designer, ANewModuleAddedMeanwhileIsNotAddedAgain) {
  std::vector<platform::ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(platform::parse_keys("Ins Enter", events, error));
  host.add(events);
  const std::string theirs = original + "\x1b\x1bNEWONE\r\n\x1bTEXT\r\n\"theirs\"\r\n\x1b\x1b\r\n";
  host.call([&] { dir.write("T.CDF", theirs); });
  EXPECT_EQ(design("F2 Esc Esc Esc", "NEWONE"), kDesignUnsaved);
  EXPECT_EQ(now, theirs);
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(reports.back().find("NEWONE changed since it was read"), std::string::npos) << reports.back();
}

// A dialog of 127 items, the most a module holds, is drawn whole whatever
// its last item shows: one read from the file with a text last, and one
// given a text as its 127th item in the designer, which saves it.
TEST_F(Designer, AHundredTwentySeventhItemThatShowsSomethingIsDrawn) {
  const auto textitems = [](long count) {
    std::string big =
        "\x1b\x1b"
        "BIG\r\n";
    for (long i = 1; i <= count; ++i)
      big += "\x1bTEXT\r\n\"t" + std::to_string(i) + "\"\r\nrow " + std::to_string((i - 1) % 20 + 1) +
             " col " + std::to_string((i - 1) / 20 * 6 + 2) + "\r\n";
    return big + "\x1b\x1b\r\n";
  };
  const auto open = [&](long count) {
    cdfclose();
    original = textitems(count) + kOther + kForm + shipped();
    path = dir.write("T.CDF", original);
    cdfopen(path);
  };
  const auto shownrows = [&] {
    std::string shown;
    for (int row = 2; row <= 24; ++row) shown += screenrow(row) + "\n";
    return shown;
  };
  open(kMaxDialogItems);
  std::string note, shown;
  host.call([&] {
    note = screenrow(25);
    shown = shownrows();
  });
  EXPECT_EQ(design("Esc", "BIG"), kDesignNoChange);
  EXPECT_NE(note.find("F2 save"), std::string::npos) << note;
  EXPECT_NE(shown.find("t127"), std::string::npos) << shown;
  EXPECT_NE(shown.find("t126"), std::string::npos) << shown;

  open(kMaxDialogItems - 1);
  std::vector<platform::ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(platform::parse_keys("S-Tab S-Tab Ins Enter", events, error));
  host.add(events);
  std::string status;
  host.call([&] {
    status = screenrow(1);
    note = screenrow(25);
    shown = shownrows();
  });
  EXPECT_EQ(design("F2 Esc", "BIG"), kDesignSaved);
  EXPECT_NE(status.find("Item 127 TEXT"), std::string::npos) << status;
  EXPECT_NE(note.find("F2 save"), std::string::npos) << note;
  EXPECT_NE(shown.find("t126"), std::string::npos) << shown;
  const std::string body = modulebody(now, "BIG");
  EXPECT_NE(body.find("\"t126\"\r\nrow 6 col 38\r\n\x1bTEXT"), std::string::npos) << body;
}

// A module too big for the screen opens all the same, told so, and is not
// tried; the file stays as it was.
TEST_F(Designer, ADialogTooBigForTheScreenIsShownToldAndNotTried) {
  for (const char* place : {"row 30 col 2 wide 20", "row 1 col 90 wide 10", "row 1 col 2 wide 100"}) {
    SCOPED_TRACE(place);
    const std::string big =
        "\x1b\x1b"
        "BIG\r\n\"Big\"\r\n\x1b"
        "EDIT\r\n\"Name \"\r\n" +
        std::string(place) +
        "\r\n\x1b"
        "EXIT\r\n\x1b\x1b\r\n";
    const std::string file = kOther + big + shipped();
    dir.write("T.CDF", file);
    std::vector<std::string> notes;
    host.call([&] { notes.push_back(screenrow(25)); });
    std::vector<platform::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(platform::parse_keys("F5", events, error));
    host.add(events);
    host.call([&] { notes.push_back(screenrow(25)); });
    i16 end = -1;
    EXPECT_NO_THROW(end = design("Esc", "BIG"));
    EXPECT_EQ(end, kDesignNoChange);
    EXPECT_EQ(now, file);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0].find("does not fit on the screen"), std::string::npos) << notes[0];
    EXPECT_NE(notes[1].find("cannot be tried: it does not fit on the screen"), std::string::npos) << notes[1];
  }
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// The module's own external items give the engine's turn back on the way:
// the items behind them are drawn all the same, and the places read as the
// module gives them.
TEST_F(Designer, ItemsBehindExternalItemsAreDrawn) {
  const std::string ext =
      "\x1b\x1b"
      "EXT\r\n\"Ext\"\r\n\x1bTEXT\r\n\"before\"\r\nrow 1 col 2\r\n\x1b"
      "EXTERNAL\r\nrow 2 col 2\r\n\x1bTEXT\r\n\"after\"\r\nrow 3 col 2\r\n\x1b"
      "EXTERNAL\r\nrow 4 col 2\r\n\x1b\x1b\r\n";
  dir.write("T.CDF", ext + shipped());
  design("S-Tab S-Tab", "EXT");
  const auto& screen = host.final_text();
  ASSERT_EQ(screen.size(), 25u);
  EXPECT_NE(screen[0].find("Item 4 EXTERNAL  row 4 col 2"), std::string::npos) << screen[0];
  std::string shown;
  for (const auto& row : screen) shown += row + "\n";
  EXPECT_NE(shown.find("before"), std::string::npos) << shown;
  EXPECT_NE(shown.find("after"), std::string::npos) << shown;
}

}  // namespace
}  // namespace cdfkit
