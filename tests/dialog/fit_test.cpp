// Dialog modules too big for the screen: reported and not run, the program
// going on as after a missing module; a module that fits runs as ever.
#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <ostream>
#include <string>

#include "cdf/cdfstore.h"
#include "dialog/engine.h"
#include "screen/window.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

// Each case writes a definition file to a temporary directory, opens it and runs its module BIG
// through rundialog with one Escape queued. That key tells the outcomes apart: a dialog that ran
// returns 27, while a refused one returns 0 and leaves exactly one report.
const std::string ESC = "\x1b";

// The lines go in verbatim, so callers supply the quotes and ESC bytes themselves.
std::string module(const std::string& name, std::initializer_list<std::string> lines) {
  std::string m = "\x1b\x1b" + name + "\r\n";
  for (const auto& l : lines) m += l + "\r\n";
  return m + "\x1b\x1b\r\n";
}

// Each checkbox asks for the next row, so count sets the height: 30 must not fit, 6 must.
std::string checkboxes(int count) {
  // Split after the ESC bytes because a hex escape swallows following hex digits: the B of BIG
  // would join \x1b.
  std::string m =
      "\x1b\x1b"
      "BIG\r\n\"Many\"\r\n" +
      ESC + "EDIT\r\n\"A \"\r\nrow 1 col 2 wide 5\r\n";
  for (int i = 1; i <= count; ++i) m += ESC + "CHECKBOX\r\n\"c" + std::to_string(i) + "\"\r\nnextrow\r\n";
  return m + ESC + "EXIT\r\n\x1b\x1b\r\n";
}

struct FitCase {
  const char* what;
  std::string file;  // module BIG
  bool fits;
};

// Found by argument-dependent lookup, so it must stay in FitCase's namespace; without it gtest
// prints raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }

class DialogFit : public testing::HeadlessTest, public ::testing::WithParamInterface<FitCase> {
 protected:
  testing::TempDir dir;
};

TEST_P(DialogFit, ATooBigDialogIsReportedAndNotRun) {
  const FitCase& c = GetParam();
  cdfopen(dir.write("T.CDF", c.file));
  host.key(kKeyEsc);
  // Taken before the run, to show that neither outcome leaves a window open.
  const i16 windows = wincount();
  DialogItems items;
  // -1 matches neither expected result.
  i16 key = -1;
  ASSERT_NO_THROW(key = rundialog(items, "BIG", 7));
  EXPECT_EQ(wincount(), windows);
  if (c.fits) {
    EXPECT_EQ(key, 27);
    // reports[0] is evaluated only on failure, when an entry exists.
    EXPECT_TRUE(reports.empty()) << reports[0];
  } else {
    EXPECT_EQ(key, 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Dialog box does not fit on the screen: BIG");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogFit,
    ::testing::Values(
        FitCase{"an edit item below the last row",
                module("BIG", {"\"Row\"", ESC + "EDIT", "\"Name \"", "row 30 col 2 wide 20", ESC + "EXIT"}),
                false},
        FitCase{"an edit item right of the last column",
                module("BIG", {"\"Col\"", ESC + "EDIT", "\"Name \"", "row 1 col 90 wide 10", ESC + "EXIT"}),
                false},
        FitCase{"an edit item wider than the screen",
                module("BIG", {"\"Wide\"", ESC + "EDIT", "\"Name \"", "row 1 col 2 wide 100", ESC + "EXIT"}),
                false},
        FitCase{"a text below the last row", module("BIG", {ESC + "TEXT", "\"Far\"", "row 40 col 2"}), false},
        FitCase{"next rows down past the screen", checkboxes(30), false},
        FitCase{"a few next rows", checkboxes(6), true},
        FitCase{"an edit item that fits",
                module("BIG", {"\"Row\"", ESC + "EDIT", "\"Name \"", "row 20 col 2 wide 20", ESC + "EXIT"}),
                true}),
    [](const auto& info) {
      // gtest allows only letters, digits and underscores here, and names must be unique: "a few
      // next rows" gives a_few_next_rows.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
}  // namespace cdfkit
