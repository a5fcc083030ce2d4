#include "dialog/multientry.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "cdf/cdfstore.h"
#include "cdf/dialogengine.h"
#include "dialog/engine.h"
#include "platform/headless.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

const std::string ESC = "\x1b";

std::string module(const std::string& name, std::initializer_list<std::string> lines) {
  std::string m = "\x1b\x1b" + name + "\r\n";
  for (const auto& l : lines) m += l + "\r\n";
  return m + "\x1b\x1b\r\n";
}

// Three rows: an edit field, a pick list and another edit field. The table
// (item 2) is framed at row 2, column 3 of a dialog whose interior starts at
// screen row 3, column 5: its lines are on screen rows 4 to 6 from column 7,
// 20 + 3 + 5 (the pick list's width) = 28 columns wide.
const std::string kTable =
    module("TABLE", {ESC + "MULTIENTRY", "\"ROWS\"", ESC + "EXTERNAL", "row 2 col 3 wide 20 box",
                     ESC + "EDIT", "\"Name\"", ESC + "EXTERNAL", ESC + "PICKLIST", "\"FRUIT\"", "high 3",
                     ESC + "EXTERNAL", ESC + "EDIT", "\"Town\"", ESC + "EXTERNAL"}) +
    module("FRUIT", {"apple", "fig", "pear"});

constexpr int kTableRow = 4, kTableCol = 7, kTableWide = 28;

class MultiEntry : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 40);
    for (int k = 0; k <= 40; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>(k / 16 % 8);
    path = dir.write("T.CDF", kTable);
    cdfopen(path);
    mousereset();
    screenstate().mouseinuse = TRUE;
  }
  i16 run(const bstr& name = "TABLE") {
    WindowRec w;
    w.row = 3;
    w.col = 5;
    w.style = 2;
    i16 colour = 7;
    cleardialogengine();
    return runmultientry(w, name, colour);
  }
  // A new script, and a new screen taken when it has run out.
  void again() { host = platform::HeadlessHost(); }
  // The rows module as the file holds it now.
  StrArray rows() {
    StrArray lines, comments;
    i32 start = 0, end = 0;
    EXPECT_TRUE(readmodule("ROWS", lines, comments, start, end));
    return lines;
  }
  // Table line i as it was on the screen when the keys ran out.
  std::string tableline(int i) {
    const std::string& r = host.final_text().at(static_cast<std::size_t>(kTableRow + i - 2));
    return utf8cut(r, kTableCol - 1, kTableWide);
  }
  // Columns of a row of plain ASCII and box characters (3 bytes each).
  static std::string utf8cut(const std::string& row, int from, int count) {
    std::string out;
    int col = 0;
    for (std::size_t i = 0; i < row.size();) {
      std::size_t len = (row[i] & 0x80) == 0      ? 1
                        : (row[i] & 0xE0) == 0xC0 ? 2
                        : (row[i] & 0xF0) == 0xE0 ? 3
                                                  : 4;
      if (col >= from && col < from + count) out += row.substr(i, len);
      i += len;
      ++col;
    }
    return out;
  }

  testing::TempDir dir;
  std::string path;
};

TEST_F(MultiEntry, MissingRowsModuleIsCreatedEmptyAndEscapeInTheFieldKeepsTheValue) {
  host.key(kKeyEnter);  // row 1: its edit field opens below the table
  host.text("Ann");
  // The keys run out in the field: Escape there returns to the table with
  // the row as it was, Escape in the table ends the dialog.
  EXPECT_EQ(run(), 27);
  const auto& screen = host.final_text();
  EXPECT_EQ(utf8cut(screen.at(8 - 1), kTableCol - 1, 8), "Name│Ann")
      << "the field on row 2 + 3 + 1 of the dialog";
  const std::string file = testing::read_host_file(path);
  EXPECT_EQ(file.rfind("\x1b\x1bROWS\r\n", 0), 0u) << "created in front of the file";
  EXPECT_EQ(rows().ubound(), 0) << "no values";
  EXPECT_EQ(file.substr(file.find("\x1b\x1bTABLE")), kTable);
}

TEST_F(MultiEntry, EnterShowsTheValueAtTheRightEdgeAndReturnsToTheSameRow) {
  host.key(kKeyEnter);
  host.text("Ann");
  host.key(kKeyEnter);
  host.key(kKeyEnter);  // the same row once more
  host.text("e");
  host.key(kKeyCtrlEnter);  // Ctrl+Enter takes it too, and goes back to the table
  EXPECT_EQ(run(), 27);
  EXPECT_EQ(tableline(1), "Name" + std::string(kTableWide - 8, ' ') + "Anne");
  EXPECT_EQ(tableline(3), "Town" + std::string(kTableWide - 4, ' '));
  StrArray lines = rows();
  ASSERT_EQ(lines.ubound(), 1) << "empty values at the end leave no lines";
  EXPECT_EQ(lines(1), "Anne");

  // The next run starts with the stored values.
  again();
  host.key(0, kScanDown);
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  host.text("Rome");
  host.key(kKeyEnter);
  EXPECT_EQ(run(), 27);
  EXPECT_EQ(tableline(1), "Name" + std::string(kTableWide - 8, ' ') + "Anne");
  lines = rows();
  ASSERT_EQ(lines.ubound(), 3);
  EXPECT_EQ(lines(3), "Rome");
}

TEST_F(MultiEntry, PickListRowOpensOverItsTableLineRightAligned) {
  host.key(0, kScanDown);  // row 2
  host.key(kKeyEnter);
  host.key(0, kScanDown);
  EXPECT_EQ(run(), 27) << "Escape in the list, then in the table";
  const auto& screen = host.final_text();
  const int col = kTableCol + kTableWide - 5;
  EXPECT_EQ(utf8cut(screen.at(kTableRow + 1 - 1), col - 1, 5), "apple");
  EXPECT_EQ(utf8cut(screen.at(kTableRow + 2 - 1), col - 1, 5), "fig  ");
  EXPECT_EQ(rows().ubound(), 0) << "Escape in the list kept the row empty";

  again();
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  EXPECT_EQ(run(), 27);
  EXPECT_EQ(tableline(2), "FRUIT" + std::string(kTableWide - 8, ' ') + "fig");
  EXPECT_EQ(rows()(2), "fig");
}

TEST_F(MultiEntry, AFramedTableGivenRowOneIsPlacedBelowItsFrameAndItsRowsGoWithIt) {
  // "row 1" with a frame puts the table on row 2, as "row 2" does: the row
  // items follow it onto their table lines and below the table.
  std::string file = kTable;
  file.replace(file.find("row 2 col 3"), 11, "row 1 col 3");
  cdfclose();
  path = dir.write("R1.CDF", file);
  cdfopen(path);
  host.key(0, kScanDown);  // row 2: the pick list over its own table line
  host.key(kKeyEnter);
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  host.key(0, kScanUp);  // row 1: the field below the table
  host.key(kKeyEnter);
  host.text("Ann");
  EXPECT_EQ(run(), 27);
  const auto& screen = host.final_text();
  EXPECT_EQ(tableline(2), "FRUIT" + std::string(kTableWide - 8, ' ') + "fig");
  EXPECT_EQ(utf8cut(screen.at(8 - 1), kTableCol - 1, 8), "Name│Ann") << "on row 2 + 3 + 1 of the dialog";

  again();
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  EXPECT_EQ(run(), 27);
  const int col = kTableCol + kTableWide - 5;
  EXPECT_EQ(utf8cut(host.final_text().at(kTableRow + 1 - 1), col - 1, 5), "apple");
  EXPECT_EQ(utf8cut(host.final_text().at(kTableRow + 2 - 1), col - 1, 5), "fig  ");
}

TEST_F(MultiEntry, ClickOnTheTableWhileEditingAndShiftTabReturnToTheTable) {
  host.key(kKeyEnter);
  host.text("Bo");
  // On the table's third line: the first row keeps what was typed, the
  // clicked row opens.
  host.click(kTableRow + 2, kTableCol + 1);
  host.text("Oslo");
  host.key(0, kScanShiftTab);  // Shift+Tab from the last row: to the table, not round the dialog
  host.key(0, kScanShiftTab);  // and in the table: round to the table again
  EXPECT_EQ(run(), 27);
  EXPECT_TRUE(host.script_done());
  EXPECT_EQ(tableline(1), "Name" + std::string(kTableWide - 6, ' ') + "Bo");
  EXPECT_EQ(tableline(3), "Town" + std::string(kTableWide - 8, ' ') + "Oslo");
  EXPECT_EQ(utf8cut(host.final_text().at(8 - 1), kTableCol - 1, 4), "    ") << "the field's window closed";
  StrArray lines = rows();
  ASSERT_EQ(lines.ubound(), 3);
  EXPECT_EQ(lines(1), "Bo");
  EXPECT_EQ(lines(3), "Oslo");
  EXPECT_EQ(wintop(), 0) << "every window closed";
}

TEST_F(MultiEntry, RowsModuleBehindAListThatGrowsIsWrittenWhereItStandsNow) {
  // The learn list gains its usage line when it is used: the rows module
  // behind it moves down the file.
  const std::string file =
      module("LEARNED", {"apple", "fig"}) + module("ROWS", {"old", "x"}) +
      module("LEARN", {ESC + "MULTIENTRY", "\"ROWS\"", ESC + "EXTERNAL", "row 1 col 2 wide 10",
                       ESC + "PICKLIST", "\"LEARNED\"", "high 2 learn", ESC + "EXTERNAL"});
  cdfclose();
  path = dir.write("L.CDF", file);
  cdfopen(path);
  host.key(kKeyEnter);
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  EXPECT_EQ(run("LEARN"), 27);
  const std::string now = testing::read_host_file(path);
  EXPECT_EQ(now.substr(0, now.find("\x1b\x1bROWS")), module("LEARNED", {"apple", "fig", "*@A"}));
  EXPECT_EQ(now.substr(now.find("\x1b\x1bROWS")),
            module("ROWS", {"fig", "x"}) + file.substr(file.find("\x1b\x1bLEARN\r")));
}

TEST_F(MultiEntry, RowsBeyondTheValuesArrayAreReportedAndNeverStopTheTable) {
  // Ten rows make 22 items, more than the 19 the runner's values hold: the
  // compiler reports it, and the rows beyond run with values nothing keeps.
  std::string big =
      "\x1b\x1b"
      "BIG\r\n" +
      ESC + "MULTIENTRY\r\n\"ROWS\"\r\n" + ESC + "EXTERNAL\r\nwide 10\r\n";
  for (int i = 1; i <= 10; ++i)
    big += ESC + "EDIT\r\n\"R" + std::to_string(i) + "\"\r\n" + ESC + "EXTERNAL\r\n";
  cdfclose();
  path = dir.write("B.CDF", big + "\x1b\x1b\r\n");
  cdfopen(path);
  host.key(kKeyEnter);  // row 1 keeps its value
  host.text("a");
  host.key(kKeyEnter);
  for (int i = 1; i < 10; ++i) host.key(0, kScanDown);
  host.key(kKeyEnter);  // row 10 (item 21) has no values entry
  host.text("b");
  host.key(kKeyEnter);
  EXPECT_EQ(run("BIG"), 27);
  EXPECT_TRUE(host.script_done());
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0], "a$() upper bound should be: 22");
  StrArray lines = rows();
  ASSERT_GE(lines.ubound(), 1);
  EXPECT_EQ(lines(1), "a");
}

TEST_F(MultiEntry, EmptyLabelsAreEmptyNamesNotTheNextOnes) {
  // No rows module named: reported, and no module is made of the first
  // caption; a row without a caption keeps its place.
  const std::string file =
      module("NONAME", {ESC + "MULTIENTRY", ESC + "EXTERNAL", "row 2 col 3 wide 20 box", ESC + "EDIT",
                        ESC + "EXTERNAL", ESC + "EDIT", "\"Town\"", ESC + "EXTERNAL"});
  cdfclose();
  path = dir.write("N.CDF", file);
  cdfopen(path);
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  host.text("Oslo");
  host.key(kKeyEnter);
  EXPECT_EQ(run("NONAME"), 27);
  EXPECT_EQ(reports, std::vector<bstr>{"Invalid Listname: "});
  EXPECT_EQ(testing::read_host_file(path), file);
  // 20 + 3 columns: no pick list widens it.
  const auto& screen = host.final_text();
  EXPECT_EQ(utf8cut(screen.at(kTableRow - 1), kTableCol - 1, 23), std::string(23, ' '));
  EXPECT_EQ(utf8cut(screen.at(kTableRow), kTableCol - 1, 23), "Town" + std::string(15, ' ') + "Oslo");
}

TEST_F(MultiEntry, MissingDialogModuleTouchesNothing) {
  EXPECT_EQ(run("NOSUCH"), 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], "Invalid Listname: NOSUCH");
  EXPECT_EQ(testing::read_host_file(path), kTable);
}

// Ten rows make 22 items, more than the table's values array holds: the
// compiler reports it, and the table still runs and stores its last row.
TEST_F(MultiEntry, ModuleLargerThanTheValuesArrayIsReportedAndStillRuns) {
  std::string big =
      "\x1b\x1b"
      "BIG\r\n" +
      ESC + "MULTIENTRY\r\n\"ROWS\"\r\n" + ESC + "EXTERNAL\r\nrow 2 col 3 wide 20 box\r\n";
  for (int i = 1; i <= 10; ++i)
    big += ESC + "EDIT\r\n\"R" + std::to_string(i) + "\"\r\n" + ESC + "EXTERNAL\r\n";
  big += "\x1b\x1b\r\n";
  path = dir.write("B.CDF", big);
  cdfopen(path);
  host.key(0, kScanEnd);  // End: the last row
  host.key(kKeyEnter);
  host.text("z");
  host.key(kKeyEnter);
  EXPECT_EQ(run("BIG"), 27);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0], "a$() upper bound should be: 22");
  StrArray lines = rows();
  ASSERT_EQ(lines.ubound(), 10);
  EXPECT_EQ(lines(10), "z");
}

TEST_F(MultiEntry, AClickOnAPickListRowOverTheTableIsIgnoredWhileTheTableIsCurrent) {
  // The pick list of row 2 lies over the value part of its table line: a
  // click there is one on another item, and the table stays current on its
  // own row; Enter then opens row 1.
  const int col = kTableCol + kTableWide - 3;
  host.click(kTableRow + 1, col);
  host.key(kKeyEnter);
  host.text("Ann");
  host.key(kKeyEnter);
  EXPECT_EQ(run(), 27);
  EXPECT_TRUE(host.script_done());
  EXPECT_EQ(tableline(1), "Name" + std::string(kTableWide - 7, ' ') + "Ann");
  EXPECT_EQ(tableline(2), "FRUIT" + std::string(kTableWide - 5, ' '));
  StrArray lines = rows();
  ASSERT_EQ(lines.ubound(), 1);
  EXPECT_EQ(lines(1), "Ann");
  // A click on the caption part of the same line still opens the row.
  again();
  host.click(kTableRow + 1, kTableCol + 1);
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  EXPECT_EQ(run(), 27);
  EXPECT_EQ(tableline(2), "FRUIT" + std::string(kTableWide - 8, ' ') + "fig");
}

}  // namespace
}  // namespace cdfkit
