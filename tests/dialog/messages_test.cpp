#include "dialog/messages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cdf/cdfstore.h"
#include "cdf/dialogitem.h"
#include "dialog/colorlist.h"
#include "platform/headless.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

// The message boxes of the shipped definition file, on a copy of it in slot
// 0, with its colour list.
class Messages : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    std::filesystem::copy_file(std::string(CDFKIT_BUILD_DIR) + "/DWXDEMO.CDF", dir.file("DWXDEMO.CDF"));
    cdfopen(dir.file("DWXDEMO.CDF"));
    loadcolorlist("Colorlist");
    mousereset();
    screenstate().mouseinuse = TRUE;
    host.set_time(1000);
  }
  static std::string row(int r) { return platform::HeadlessHost::row_text(r); }
  // The row of the screen that holds `text`, 0 when none does.
  static int find(const std::vector<std::string>& screen, const std::string& text) {
    for (std::size_t r = 0; r < screen.size(); ++r)
      if (screen[r].find(text) != std::string::npos) return static_cast<int>(r) + 1;
    return 0;
  }

  testing::TempDir dir;
  WindowRec at{5, 10, 0, 0, 0, 0x000A, ""};
  i16 colour = 7;
};

TEST_F(Messages, DelayMessShowsTheMessageWithItsHighlightForTwoSeconds) {
  bstr message = "Saved |Bnow|b.";
  host.set_escape_when_done(false);  // the screen is taken while the box waits
  const double start = platform::timer();
  EXPECT_EQ(delaymess(at, message, colour), 0) << "ended by its exit item";
  EXPECT_GE(platform::timer() - start, 2.0);
  const auto& text = host.final_text();
  const int r = find(text, "Saved now.");
  ASSERT_GT(r, 0);
  EXPECT_EQ(find(platform::HeadlessHost::screen_text(), "Saved"), 0) << "gone once its time is up";
  // The cells as they were while the box was shown.
  const std::string& attrs = host.final_attr()[r - 1];
  auto attr = [&](int set) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", back(set) * 16 + fore(set));
    return std::string(buf);
  };
  // The frame's glyphs take three bytes in UTF-8: cells are counted.
  const std::size_t s = text[r - 1].find("Saved");
  int cell = 0;
  for (std::size_t b = 0; b < s; ++b)
    if ((static_cast<unsigned char>(text[r - 1][b]) & 0xC0) != 0x80) ++cell;
  auto at_cell = [&](int k) { return attrs.substr(static_cast<std::size_t>(k) * 3, 2); };
  EXPECT_EQ(at_cell(cell), attr(7));      // "S"
  EXPECT_EQ(at_cell(cell + 6), attr(9));  // "n"
  EXPECT_EQ(at_cell(cell + 9), attr(7));  // "."
}

TEST_F(Messages, YesNoShowsTheQuestionNumberAndGivesItem2AsTheAnswer) {
  i16 number = 2, answer = 0;
  host.key(0, kScanRight);  // Right: No
  EXPECT_EQ(yesno(at, number, answer, colour), 27) << "Escape given when the keys ran out";
  EXPECT_GT(find(host.final_text(), "Write the changes back?"), 0);
  EXPECT_EQ(find(host.final_text(), "Delete this entry?"), 0);

  host.key(0, kScanRight);
  host.key(kKeyEnter);
  EXPECT_EQ(yesno(at, number, answer, colour), 0);
  EXPECT_EQ(answer, 2);
}

TEST_F(Messages, TheBoxesComeFromFileZeroWhateverFileIsCurrent) {
  auto& cdf = cdfstate();
  cdf.CDFno = 2;
  cdfopen(dir.write("OTHER.CDF", "\x1b\x1bOKMESS\r\n\x1b\x1b\r\n"));
  i16 number = 3;
  host.key(kKeyEnter);
  EXPECT_EQ(okmessno(at, number, colour), 0);
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(cdf.CDFno, 2);

  // Missing from file 0: reported, nothing shown.
  cdf.CDFno = 0;
  cdfclose();
  cdfopen(dir.write("EMPTY.CDF", ""));
  cdf.CDFno = 2;
  bstr message = "hello";
  EXPECT_EQ(okmess(at, message, colour), 0);
  EXPECT_EQ(reports, std::vector<bstr>{"Invalid Listname: OKMESS"});
  EXPECT_EQ(cdf.CDFno, 2);
}

TEST_F(Messages, AModuleWithMoreItemsThanTheBoxHoldsIsReportedAndStillRuns) {
  // An OKMESS edited to hold a fourth item, an edit field, beyond the box's
  // values: reported, and the field edits a value that is not kept.
  cdfclose();
  cdfopen(dir.write("MORE.CDF",
                    "\x1b\x1bOKMESS\r\n\x1bTEXT\r\n\"|V\"\r\n\x1bMENU\r\n\" OK \"\r\nnextrow\r\n"
                    "\x1b"
                    "EXIT\r\n\x1b"
                    "EDIT\r\n\"Note \"\r\nnextrow wide 10\r\n\x1b\x1b\r\n"));
  bstr message = "hello";
  host.key(0, kScanShiftTab);  // Shift+Tab from the menu: round to the edit field
  host.text("abc");
  host.key(kKeyEnter);
  EXPECT_EQ(okmess(at, message, colour), 27);
  EXPECT_TRUE(host.script_done());
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports[0], "a$() upper bound should be: 4");
}

// The toolkit's own modules come from the standard slot while the scope
// lives, when slot 0 lacks them; the caller's slot comes back however the
// work is left.
TEST_F(Messages, StandardSlotScopeGivesTheCallersSlotBack) {
  cdfstate().CDFno = 2;
  cdfopen(dir.write("STD.CDF", "\x1b\x1bOWN\r\n\x1b\x1b\r\n"));
  setstandardslot(2);
  cdfstate().CDFno = 1;
  EXPECT_EQ(instandardslot("OWN", [] { return cdfstate().CDFno; }), 2);
  EXPECT_EQ(instandardslot("YESNO", [] { return cdfstate().CDFno; }), 0);  // slot 0 has it
  EXPECT_EQ(cdfstate().CDFno, 1);
  try {
    const StandardSlotScope slot("OWN");
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(cdfstate().CDFno, 1);
  setstandardslot(-1);
}

}  // namespace
}  // namespace cdfkit
