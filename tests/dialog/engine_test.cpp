#include "dialog/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"
#include "util/dates.h"

namespace cdfkit {
namespace {

const bstr ESC = "\x1b";

// A module of a definition file: header, lines, end line.
std::string module(const std::string& name, std::initializer_list<std::string> lines) {
  std::string m = "\x1b\x1b" + name + "\r\n";
  for (const auto& l : lines) m += l + "\r\n";
  return m + "\x1b\x1b\r\n";
}

// Two check boxes at fixed places (marks on screen at 4,7 and 8,7), then an
// exit item; the dialog window's interior starts at row 3, column 5.
const std::string kBoxes =
    module("BOXES", {"row 3 col 5 wide 30 high 8", ESC + "CHECKBOX", "\"First\"", "row 1 col 2 store 0",
                     ESC + "CHECKBOX", "\"Second\"", "row 5 col 2", ESC + "EXIT"});
// A message item, then three check boxes (marks at 4,7, 8,7 and 12,7); the
// middle one beeps and, as the first item with "usemessage", shows item 1
// while it has the focus.
const std::string kThree = module(
    "THREE", {"row 3 col 5 wide 40 high 12", ESC + "MESSAGE", "\"About B\"", "row 1 col 20 wide 10 high 1",
              ESC + "CHECKBOX", "\"A\"", "row 1 col 2", ESC + "CHECKBOX", "\"B\"",
              "row 5 col 2 beep usemessage", ESC + "CHECKBOX", "\"C\"", "row 9 col 2"});
// A multi-entry table's items: its rows module, an external item for each
// row and the caption behind it; and a result.
const std::string kTable = module(
    "TABLE", {"row 3 col 5 wide 40 high 6", ESC + "MULTIENTRY", "\"ROWS\"", ESC + "EXTERNAL", "row 1 col 2",
              ESC + "TEXT", "\"Caption\"", "row 1 col 10", ESC + "RESULT", "row 3 col 2 wide 12"});
// One check box only, no exit item.
const std::string kOne =
    module("ONE", {"row 3 col 5 wide 30 high 5", ESC + "CHECKBOX", "\"Only\"", "row 1 col 2"});
// A check box and an external item behind it.
const std::string kExternal =
    module("EXTERNAL", {"row 3 col 5 wide 30 high 5", ESC + "TEXT", "\"Hello |V\"", "row 4 col 2",
                        ESC + "CHECKBOX", "\"Box\"", "row 1 col 2", ESC + "EXTERNAL", "row 2 col 20"});
// Text only: shown until Enter or Escape.
const std::string kText =
    module("TEXTS", {"row 3 col 5 wide 30 high 5", ESC + "TEXT", "\"one\"", "\"two\"", "\"three\"",
                     "row 1 col 2", ESC + "TEXT", "\"one\"", "\"two\"", "\"three\"", "row 1 col 10 store 2"});

// Edit fields: a name, a date and a currency amount, then an exit item;
// and the notice the engine shows for a wrong date.
const std::string kEdits =
    module("EDITS", {"row 3 col 5 wide 40 high 6", ESC + "EDIT", "\"Name \"", "row 1 col 2 wide 20",
                     ESC + "EDIT", "\"Born \"", "row 2 col 2 date 0", ESC + "EDIT", "\"Paid \"",
                     "row 3 col 2 wide 3 currency 1", ESC + "EXIT"});
const std::string kDelayMess =
    module("DELAYMESS", {ESC + "TEXT", "\"|V\"", "\"Bad date\"", "\"Bad time\"", "delay 1", ESC + "EXIT"});

// A pick list that takes new entries, from a list module.
const std::string kPick =
    module("PICK", {"row 3 col 5", ESC + "PICKLIST", "\"FRUIT\"", "row 1 col 2 insert box", ESC + "EXIT"}) +
    module("FRUIT", {"apple", "fig", "pear"});

class Engine : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 40);
    for (int k = 0; k <= 40; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>(k / 16 % 8);
    path =
        dir.write("T.CDF", kBoxes + kOne + kExternal + kText + kEdits + kDelayMess + kPick + kThree + kTable);
    cdfopen(path);
    mousereset();
    screenstate().mouseinuse = TRUE;
  }
  i16 run(const bstr& name) {
    items.redim(0, 0);
    values.redim(0, 0);
    return rundialogv(items, name, values, variables, 7);
  }
  static std::string row(int r) { return platform::HeadlessHost::row_text(r); }

  testing::TempDir dir;
  std::string path;
  DialogItems items;
  StrArray values, variables;
};

TEST_F(Engine, SingleInputItemTabIsNoExitKeyAndEnterWraps) {
  // Tab does nothing; Enter moves on, wraps onto the same box, which then
  // toggles again.
  host.key(' ');
  host.key(kKeyTab);
  host.key(kKeyEnter);
  host.key(' ');
  host.key(kKeyEnter);
  host.key(' ');
  host.key(kKeyEsc);
  EXPECT_EQ(run("ONE"), 27);
  EXPECT_EQ(items(1).value, 1);
  EXPECT_EQ(screenstate().mouseareas.ubound(), 0);
  EXPECT_EQ(wintop(), 0) << "every window closed";
}

TEST_F(Engine, TabPassesOverAnExitItemAnyOtherKeyEndsThere) {
  host.key(kKeyTab);           // to the second box
  host.key(kKeyTab);           // past the exit item, round to the first
  host.key(' ');               // first box set
  host.key(kKeyEnter);         // second box
  host.key(0, kScanShiftTab);  // Shift+Tab: back to the first
  host.key(kKeyEnter);         // second box
  host.key(kKeyEnter);         // onto the exit item: the dialog ends
  EXPECT_EQ(run("BOXES"), 0);
  EXPECT_EQ(items(1).value, 1);
  EXPECT_EQ(items(2).value, 0);
  EXPECT_TRUE(host.script_done());
}

TEST_F(Engine, ClicksOnAnotherItemOutsideAndOnTheMark) {
  // The dialog as drawn: the first box's mark at 4,7, the second's at 8,7.
  host.click(8, 7);  // onto the second box: it takes the focus and toggles once
  host.click(4, 7);  // back to the first, which toggles once
  host.click(4, 7);  // and once more
  host.click(1, 1);  // outside the dialog: Escape
  EXPECT_EQ(run("BOXES"), 27);
  EXPECT_EQ(items(1).value, 0);
  EXPECT_EQ(items(2).value, 1);
}

TEST_F(Engine, EscapeMovesOntoAnExternalItemAndLeavesTheDialogOpen) {
  StrArray labels, lines, comments;
  DialogState state;
  ASSERT_TRUE(loaddialog(items, "EXTERNAL", lines, comments, labels, values, state, 7));
  StrArray vars(0, 1);
  vars(1) = "world";
  bstr exitkeys = bstr{27, 10, 9, 15, 13};
  host.key(kKeyEsc);
  // The loop stops at the external item while it measures and while it
  // draws, and then where Escape took the focus.
  dialogloop(items, labels, values, vars, exitkeys, state, 7);
  EXPECT_EQ(items(0).state, kPhaseMeasure);
  EXPECT_EQ(state.current, 3);
  dialogloop(items, labels, values, vars, exitkeys, state, 7);
  EXPECT_EQ(items(0).state, kPhaseDraw);
  EXPECT_EQ(state.current, 3);
  dialogloop(items, labels, values, vars, exitkeys, state, 7);
  EXPECT_EQ(items(0).state, 0);
  EXPECT_EQ(state.key, 27);
  EXPECT_EQ(state.current, 3);
  EXPECT_EQ(state.relitem, 3);
  EXPECT_NE(wintop(), 0) << "the dialog stays on the screen";
  EXPECT_EQ(labels(1), "Hello |V\r") << "the variable text gives way to its marker again";
  EXPECT_EQ(items(3).win.row, 3 + 2 - 1) << "the external item's place on the screen";
  EXPECT_NE(row(6).find("Hello world"), std::string::npos);

  // Called again with the key the caller chose, the dialog goes on: the
  // external item's place is relative again until the dialog is left there
  // once more.
  state.key = 13;
  host.key(' ');
  host.key(kKeyEsc);
  dialogloop(items, labels, values, vars, exitkeys, state, 7);
  EXPECT_EQ(items(2).value, 1);
  EXPECT_EQ(state.key, 27);
  EXPECT_EQ(items(3).win.row, 3 + 2 - 1);
}

TEST_F(Engine, DisplayOnlyDialogWaitsForEnterOrEscape) {
  // A text item shows all its texts with value 0, only the chosen one
  // otherwise; a click inside does nothing, one outside is Escape.
  host.click(4, 7);
  EXPECT_EQ(run("TEXTS"), 27);  // given when the script has run out
  const auto& screen = host.final_text();
  ASSERT_FALSE(screen.empty());
  EXPECT_EQ(screen[2].substr(5, 14), "one     two   ");
  EXPECT_EQ(screen[3].substr(5, 14), "two           ");
  EXPECT_EQ(screen[4].substr(5, 14), "three         ");

  host.click(1, 1);
  host.key(kKeyEnter);
  EXPECT_EQ(run("TEXTS"), 27);
  EXPECT_FALSE(host.script_done()) << "the click ended the dialog, not the Enter behind it";
  host.key(kKeyEnter);
  EXPECT_EQ(run("TEXTS"), 13);
}

TEST_F(Engine, OddModulesEndOnTheirKeysInsteadOfGoingRoundForEver) {
  // Words above the first command line that set state bits of the dialog
  // itself; and a pick list of its own values that holds no list, the only
  // item that could stop.
  struct Case {
    std::string lines;
    std::uint8_t key;
    i16 want;
  };
  const std::string boxthenexit = ESC + "CHECKBOX\r\n\"A\"\r\n" + ESC + "EXIT\r\n";
  const Case cases[] = {
      {"beep\r\n" + boxthenexit, 13, 0},
      {"norestore\r\n" + boxthenexit, 13, 0},
      {"store 1\r\n" + boxthenexit, 13, 0},
      {ESC + "PICKLIST\r\n", 13, 13},
      {ESC + "PICKLIST\r\n" + ESC + "TEXT\r\n\"T\"\r\n", 27, 27},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    cdfopen(dir.write("ODD.CDF", "\x1b\x1bODD\r\n" + c.lines + "\x1b\x1b\r\n"));
    host.key(c.key);
    EXPECT_EQ(run("ODD"), c.want);
    EXPECT_TRUE(host.script_done());
    EXPECT_EQ(wintop(), 0);
  }
}

TEST_F(Engine, EditItemsByDataTypeAndTheWrongDateNotice) {
  host.text("Ann");
  host.key(kKeyEnter);
  host.text("12312020");  // no such month as 13: December 31st is typed as 12312020
  host.key(kKeyEnter);
  EXPECT_EQ(run("EDITS"), 27) << "Escape given when the keys ran out";
  EXPECT_EQ(values(1), "Ann\r") << "Escape in the amount field keeps the other entries";
  EXPECT_EQ(values(3), "\r#,##") << "a field of width 3 widened to 4: one digit, the separator, two";
  EXPECT_GT(val(values(2)), 0);
}

TEST_F(Engine, CurrencyAmountLeftInItsFormattedForm) {
  // The display pass after the edit is a numeric one: whole amounts get the
  // separator and two zeros, on screen and in the values entry.
  host.key(kKeyTab);
  host.key(kKeyTab);
  host.text("7");
  host.key(kKeyTab);  // past the exit item, round to the name
  EXPECT_EQ(run("EDITS"), 27);
  EXPECT_EQ(values(3), "7,00\r#,##");
  ASSERT_FALSE(host.final_text().empty());
  EXPECT_EQ(host.final_text()[4].substr(5, 9), "Paid 7,00");
}

TEST_F(Engine, WrongDateNoticeKeepsTheFocusAndAnEmptyDateIsNone) {
  // The notice two rows below the field (the screen taken while it is
  // shown), the field keeping the focus.
  host.key(kKeyTab);
  host.text("13452020");
  host.key(kKeyEnter);
  EXPECT_EQ(run("EDITS"), 27);
  EXPECT_EQ(platform::HeadlessHost::row_text(6).size(), 80u);  // ASCII only now: the notice is gone
  EXPECT_EQ(host.final_text()[5].find("Bad date"),
            std::string("         ║").size());  // its frame at column 10

  // After the notice the field holds what was typed, to be put right: the
  // month and day typed again over it make a good date.
  host.key(kKeyTab);
  host.text("13452020");
  host.key(kKeyEnter);
  host.key(0, kScanHome);
  host.text("1231");
  host.key(kKeyEnter);
  host.key(kKeyEnter);
  EXPECT_EQ(run("EDITS"), 0) << "through the amount onto the exit item";
  EXPECT_EQ(values(2), ltrim(numstr(static_cast<long>(julianday(12, 31, 2020)))) + "\r");
  EXPECT_TRUE(host.script_done());

  // An empty field is no date: Enter goes on.
  host.key(kKeyTab);
  host.key(kKeyEnter);
  host.key(kKeyEnter);
  EXPECT_EQ(run("EDITS"), 0);
  EXPECT_EQ(values(2), "0\r");

  // A wrong date typed over a good one, left with Tab: the item keeps the
  // good one, not the reader's error number.
  host.key(kKeyTab);
  host.text("12312020");
  host.key(kKeyEnter);
  host.key(0, kScanShiftTab);
  host.text("13452020");
  host.key(kKeyTab);
  host.key(kKeyEnter);
  EXPECT_EQ(run("EDITS"), 0);
  EXPECT_GT(val(values(2)), 0);
  EXPECT_TRUE(host.script_done());
}

TEST_F(Engine, AfterTheWrongDateNoticeTheFieldShowsWhatWasTyped) {
  host.key(kKeyTab);
  host.text("13452020");
  host.key(kKeyEnter);
  host.wait(5);           // past the notice
  host.key(0, kScanEnd);  // End: the screen is taken at the wait after it
  EXPECT_EQ(run("EDITS"), 27);
  EXPECT_EQ(host.final_text()[3].substr(5, 15), "Born 13/45/2020");
  EXPECT_EQ(host.final_text()[5].find("Bad date"), std::string::npos) << "the notice is gone";
}

TEST_F(Engine, APickListThatGrowsRestartsTheDialogAtItself) {
  host.key(0, kScanIns);  // Insert
  host.text("blackcurrants");
  host.key(kKeyEnter);
  host.text("a");  // the list has the focus again, in a wider dialog
  host.key(kKeyEnter);
  EXPECT_EQ(run("PICK"), 0);
  EXPECT_EQ(items(1).value, 1);
  EXPECT_EQ(values(1), "apple");
  EXPECT_GE(items(1).win.wide, 13);
  EXPECT_GE(items(0).win.wide, items(1).win.wide + 2);
  EXPECT_TRUE(host.script_done());
  EXPECT_EQ(wintop(), 0);
}

TEST_F(Engine, AClickFurtherAwayRedrawsTheItemsOnTheWay) {
  host.click(12, 7);    // from the first box to the third: toggled once
  host.click(4, 7);     // back up to the first, round the end of the dialog
  host.key(kKeyEnter);  // on to the second: it beeps and shows its message
  EXPECT_EQ(run("THREE"), 27);
  EXPECT_EQ(items(2).value, 1);
  EXPECT_EQ(items(3).value, 0);
  EXPECT_EQ(items(4).value, 1);
  EXPECT_EQ(host.tones().size(), 1u);
  EXPECT_NE(host.final_text()[2].find("┌─┐               About B"), std::string::npos);
}

TEST_F(Engine, MultiEntryGathersItsCaptionsAndAResultShowsItsValue) {
  values.redim(0, 4);
  values(4) = "Total 42";
  StrArray vars;
  items.redim(0, 0);
  // Enter from the table's item moves onto the external item, where the
  // dialog is left, drawn.
  EXPECT_EQ(rundialogv(items, "TABLE", values, vars, 7), 13);
  EXPECT_EQ(values(1), "ROWS\rCaption\r");
  EXPECT_EQ(row(5).substr(5, 8), "Total 42");
  auto attr = platform::HeadlessHost::screen_attr()[4].substr(5 * 3, 2);
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", back(10) * 16 + fore(10));
  EXPECT_EQ(attr, buf) << "in the dialog's field colours";
}

// "store" write-back: the module compiled from a file, the item given a new
// result, the module line as it is written back.
struct StoreCase {
  const char* command;
  const char* line;
  const char* result;  // edit items: the text; others: the value
  const char* written;
};

class Store : public Engine, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(Store, WritesTheResultIntoTheLine) {
  const StoreCase& c = GetParam();
  const std::string text = module("S", {"row 3 col 5", ESC + c.command, c.line});
  const std::string file = dir.write("S.CDF", text);
  cdfclose();
  cdfopen(file);
  StrArray lines, comments, labels;
  DialogState state;
  ASSERT_TRUE(loaddialog(items, "S", lines, comments, labels, values, state, 7));
  ASSERT_EQ(items(1).line, 3);
  if (items(1).type == kItemEdit)
    values(1) = bstr(c.result) + "\r" + "mask";
  else
    items(1).value = static_cast<u16>(std::atoi(c.result));
  storeresults(items, lines, comments, values, state);
  EXPECT_EQ(testing::read_host_file(file), module("S", {"row 3 col 5", ESC + c.command, c.written}));
}

INSTANTIATE_TEST_SUITE_P(Lines, Store,
                         ::testing::Values(
                             // Digits behind the word, the blanks in front of them gone.
                             StoreCase{"CHECKBOX", "store 0", "1", "store1"},
                             StoreCase{"CHECKBOX", "\"Keep\" store 1 row 2", "0", "\"Keep\" store0 row 2"},
                             StoreCase{"MENU", "store", "12", "store12"},
                             // Exactly the quoted text behind the word, however it is written.
                             StoreCase{"EDIT", "row 2 store \"John\" wide 20", "Johnny",
                                       "row 2 store \"Johnny\" wide 20"},
                             StoreCase{"EDIT", "store\"John\"", "Jo", "store\"Jo\""},
                             StoreCase{"EDIT", "store \"\"", "Ann", "store \"Ann\""},
                             StoreCase{"EDIT", "store \"Ann\"", "", "store \"\""},
                             StoreCase{"EDIT", "integer store", "42", "integer store \"42\""},
                             // "store" only as a word outside quoted texts.
                             StoreCase{"EDIT", "\"Restore\" store \"a\"", "b", "\"Restore\" store \"b\""},
                             // Never written: a password, and a text that cannot stand in quotes.
                             StoreCase{"EDIT", "password store \"x\"", "secret", "password store \"x\""},
                             StoreCase{"EDIT", "store \"x\"", "say \"hi\"", "store \"x\""}));

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// Item 0's text line is the dialog's title: drawn in its top frame line
// without its markup, the window widened to hold it.
TEST_F(Engine, ItemZerosTextIsTheDialogsTitle) {
  const std::string titled =
      module("TITLED", {"row 3 col 5 box", "\"Ask |Bnow|b, please\"", "\"second part\"", ESC + "CHECKBOX",
                        "\"Ok\" row 1 col 2 norestore"}) +
      module("PLAIN", {"row 3 col 5 box", ESC + "CHECKBOX", "\"Ok\" row 1 col 2 norestore"});
  cdfclose();
  cdfopen(dir.write("TITLE.CDF", titled));
  host.key(kKeyEsc);
  EXPECT_EQ(run("TITLED"), 27);
  const std::string top = row(2);  // the top frame line, above the interior
  EXPECT_NE(top.find("Ask now, please"), std::string::npos) << top;
  EXPECT_EQ(top.find("second"), std::string::npos) << top;
  EXPECT_GE(items(0).win.wide, 19);
  while (wintop() != 0) wincloselast();

  // Without one the frame is unbroken.
  host.key(kKeyEsc);
  EXPECT_EQ(run("PLAIN"), 27);
  const std::string plain = row(2);
  EXPECT_TRUE(std::none_of(plain.begin(), plain.end(), [](char c) {
    return std::isalpha(static_cast<unsigned char>(c));
  })) << plain;
}

// What a run leaves its caller: the mouse areas and the cursor as it found
// them, however it ends. A calculator field and a check box (its mark at
// 8,7) and the calculator's fault dialog, beside the single check box.
const std::string kSum =
    module("SUM", {"row 3 col 5 wide 40 high 8", ESC + "EDIT", "\"Sum \"", "row 1 col 2 wide 10 calc",
                   ESC + "CHECKBOX", "\"Box\"", "row 5 col 2"});
const std::string kSyntaxErr =
    module("SYNTAXERR", {"\"Calculator\"", ESC + "TEXT", "\"|V\"", "\"|V\"", "row 1 col 2", ESC + "MENU",
                         "\"Edit,Clear\"", "nextrow centercol box", ESC + "EXIT"});

class EngineRun : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    cdfopen(dir.write("RUN.CDF", kSum + kSyntaxErr + kOne));
  }
};

// The fault dialog runs inside the field's turn; back in the field, a click
// on the check box moves the focus there instead of counting as a click
// outside the dialog.
TEST_F(EngineRun, ADialogInsideAnItemsTurnGivesTheDialogItsMouseAreasBack) {
  host.text("(1");
  host.key(13);      // the expression has a fault: the fault dialog
  host.key(13);      // "Edit": back in the field
  host.key(0, 79);   // End
  host.key(')');     // put right
  host.click(8, 7);  // onto the check box, which toggles
  host.key(27);
  EXPECT_EQ(run("SUM"), 27);
  EXPECT_EQ(items(2).value, 1);
  EXPECT_TRUE(host.script_done());
}

TEST_F(EngineRun, TheCursorIsAsTheProgramHadIt) {
  for (bool shown : {true, false}) {
    platform::show_cursor(shown);
    host.key(27);
    EXPECT_EQ(run("ONE"), 27);
    EXPECT_EQ(platform::pc().video.cursor_visible, shown);
  }
}

// A host that gives up once its keys have run out.
struct GivingUp : platform::HeadlessHost {
  struct Gone : std::runtime_error {
    Gone() : std::runtime_error("the host is gone") {}
  };
  void wait_input(double seconds) override {
    if (script_done()) throw Gone();
    HeadlessHost::wait_input(seconds);
  }
};

// An error goes through the run in the middle of the dialog, which still
// gives the mouse areas back.
TEST_F(EngineRun, AnErrorThroughTheRunStillGivesTheMouseAreasBack) {
  auto& areas = screenstate().mouseareas;
  areas.redim(0, 2);
  areas(2).row = 9, areas(2).col = 9, areas(2).wide = 3, areas(2).high = 1;
  GivingUp gone;
  platform::set_host(&gone);
  EXPECT_THROW(run("ONE"), GivingUp::Gone);
  platform::set_host(&host);
  ASSERT_EQ(areas.ubound(), 2);
  EXPECT_EQ(areas(2).row, 9);
  EXPECT_EQ(areas(2).wide, 3);
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// The write-back finds the word where the compiler reads it: a Tab glued to
// a word makes it another word, so the digits behind the "store" the
// compiler read are the ones replaced.
INSTANTIATE_TEST_SUITE_P(WhereTheCompilerReadsIt, Store,
                         ::testing::Values(StoreCase{"CHECKBOX", "\tstore store 0", "1", "\tstore store1"},
                                           StoreCase{"EDIT", "\tstore store \"a\"", "b",
                                                     "\tstore store \"b\""}));

// Two "store" texts on one line: the compiler keeps the last, so that is the
// one the answer replaces.
INSTANTIATE_TEST_SUITE_P(
    TheTextTheCompilerKeeps, Store,
    ::testing::Values(StoreCase{"EDIT", "store \"a\" store \"b\"", "c", "store \"a\" store \"c\""},
                      StoreCase{"EDIT", "store \"a\" wide 9 store", "c", "store \"a\" wide 9 store \"c\""}));

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// A dialog only shown: the loop stops at the external item while it
// measures and draws, as dialogloop does, and gives the turn back once
// everything is drawn, before any item takes input; a display-only dialog
// does not wait to be dismissed. The windows stay open.
TEST_F(Engine, DrawDialogShowsEveryItemAndTakesNoInput) {
  StrArray labels, lines, comments;
  DialogState state;
  ASSERT_TRUE(loaddialog(items, "EXTERNAL", lines, comments, labels, values, state, 7));
  StrArray vars(0, 1);
  vars(1) = "world";
  bstr exitkeys = bstr{27, 10, 9, 15, 13};
  host.key(' ');
  EXPECT_FALSE(drawdialog(items, labels, values, vars, exitkeys, state, 7));
  EXPECT_EQ(items(0).state, kPhaseMeasure);
  EXPECT_FALSE(drawdialog(items, labels, values, vars, exitkeys, state, 7));
  EXPECT_EQ(items(0).state, kPhaseDraw);
  EXPECT_TRUE(drawdialog(items, labels, values, vars, exitkeys, state, 7));
  EXPECT_NE(row(6).find("Hello world"), std::string::npos) << row(6);
  EXPECT_NE(row(4).find("Box"), std::string::npos) << row(4);
  EXPECT_EQ(items(2).value, 0);
  EXPECT_FALSE(host.script_done()) << "the key is left for later";
  EXPECT_NE(wintop(), 0);

  DialogItems texts;
  StrArray tlabels, tvalues, tlines, tcomments;
  DialogState tstate;
  ASSERT_TRUE(loaddialog(texts, "TEXTS", tlines, tcomments, tlabels, tvalues, tstate, 7));
  EXPECT_TRUE(drawdialog(texts, tlabels, tvalues, vars, exitkeys, tstate, 7));
  EXPECT_FALSE(host.script_done()) << "not waited for";
}

// A toggled check box keeps its cursor on the mark, shown as before the key:
// redrawing the box must not leave it hidden.
TEST_F(EngineRun, ACheckBoxToggledKeepsItsCursorOnTheMark) {
  struct Seen {
    bool visible;
    int row, col;
  };
  std::vector<Seen> seen;
  auto look = [&] {
    const auto& v = platform::pc().video;
    seen.push_back({v.cursor_visible && !(v.cursor_start & 0x20), v.cursor_row, v.cursor_col});
  };
  host.call(look);
  host.key(' ');
  host.call(look);
  host.key(' ');
  host.call(look);
  host.key(27);
  EXPECT_EQ(run("ONE"), 27);
  ASSERT_EQ(seen.size(), 3u);
  for (const Seen& s : seen) {
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.row, seen[0].row);
    EXPECT_EQ(s.col, seen[0].col);
  }
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// Where a "store" value stands more than once: the answer lands where the
// compiler read the value, so that the next compile reads the answer.
struct StoredTwice {
  const char* command;
  std::vector<std::string> lines;  // the item's property lines
  const char* result;              // edit items: the text; others: the value
  std::vector<std::string> written;
};

class StoreTwice : public Engine, public ::testing::WithParamInterface<StoredTwice> {
 protected:
  std::string text(const std::vector<std::string>& lines) {
    std::vector<std::string> all = {"row 3 col 5", ESC + GetParam().command};
    all.insert(all.end(), lines.begin(), lines.end());
    std::string t = "\x1b\x1bS\r\n";
    for (const std::string& l : all) t += l + "\r\n";
    return t + "\x1b\x1b\r\n";
  }
};

TEST_P(StoreTwice, TheAnswerIsWhatTheNextCompileReads) {
  const StoredTwice& c = GetParam();
  const std::string file = dir.write("S.CDF", text(c.lines));
  cdfclose();
  cdfopen(file);
  StrArray lines, comments, labels;
  DialogState state;
  ASSERT_TRUE(loaddialog(items, "S", lines, comments, labels, values, state, 7));
  const bool edit = items(1).type == kItemEdit;
  if (edit)
    values(1) = bstr(c.result) + "\r" + "mask";
  else
    items(1).value = static_cast<u16>(std::atoi(c.result));
  storeresults(items, lines, comments, values, state);
  EXPECT_EQ(testing::read_host_file(file), text(c.written));
  DialogItems again;
  StrArray more;
  ASSERT_TRUE(loaddialog(again, "S", lines, comments, labels, more, state, 7));
  if (edit)
    EXPECT_EQ(more(1), c.result);
  else
    EXPECT_EQ(again(1).value, std::atoi(c.result));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreTwice,
    ::testing::Values(
        // A number is read while the item has none: "store 0" leaves the
        // next "store" to give it.
        StoredTwice{"CHECKBOX", {"row 1 col 2 store 0 store 1"}, "0", {"row 1 col 2 store 0 store0"}},
        StoredTwice{"CHECKBOX", {"row 1 col 2 store 1 store 0"}, "0", {"row 1 col 2 store0 store 0"}},
        StoredTwice{"CHECKBOX", {"row 1 col 2 store 1", "store 0"}, "0", {"row 1 col 2 store0", "store 0"}},
        StoredTwice{"MENU", {"row 1 col 2 store -3 store 2"}, "4", {"row 1 col 2 store4 store 2"}},
        // An edit item's text is set each time: the last one stays.
        StoredTwice{"EDIT",
                    {"store \"a\" row 1", "  col 2 store \"b\""},
                    "c",
                    {"store \"a\" row 1", "  col 2 store \"c\""}},
        StoredTwice{"EDIT",
                    {"store \"b\" row 1 store \"a\" store \"b\""},
                    "c",
                    {"store \"b\" row 1 store \"a\" store \"c\""}}));

}  // namespace
}  // namespace cdfkit
