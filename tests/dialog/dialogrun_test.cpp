// What a dialog run leaves behind for its caller: the mouse areas and the
// cursor as it found them, however the run ends.
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>

#include "cdf/cdfstore.h"
#include "dialog/engine.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

const bstr ESC = "\x1b";

std::string module(const std::string& name, std::initializer_list<std::string> lines) {
  std::string m = "\x1b\x1b" + name + "\r\n";
  for (const auto& l : lines) m += l + "\r\n";
  return m + "\x1b\x1b\r\n";
}

// A calculator field and a check box (its mark at 8,7); the calculator's
// fault dialog; one check box alone (its mark at 4,7).
const std::string kSum =
    module("SUM", {"row 3 col 5 wide 40 high 8", ESC + "EDIT", "\"Sum \"", "row 1 col 2 wide 10 calc",
                   ESC + "CHECKBOX", "\"Box\"", "row 5 col 2"});
const std::string kSyntaxErr =
    module("SYNTAXERR", {"\"Calculator\"", ESC + "TEXT", "\"|V\"", "\"|V\"", "row 1 col 2", ESC + "MENU",
                         "\"Edit,Clear\"", "nextrow centercol box", ESC + "EXIT"});
const std::string kOne =
    module("ONE", {"row 3 col 5 wide 30 high 5", ESC + "CHECKBOX", "\"Only\"", "row 1 col 2"});

class DialogRun : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 40);
    for (int k = 0; k <= 40; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>(k / 16 % 8);
    cdfopen(dir.write("T.CDF", kSum + kSyntaxErr + kOne));
    mousereset();
    screenstate().mouseinuse = TRUE;
  }
  i16 run(const bstr& name) {
    items.redim(0, 0);
    values.redim(0, 0);
    return rundialogv(items, name, values, variables, 7);
  }

  testing::TempDir dir;
  DialogItems items;
  StrArray values, variables;
};

// The fault dialog runs inside the field's turn; back in the field, a click
// on the check box moves the focus there instead of counting as a click
// outside the dialog.
TEST_F(DialogRun, ADialogInsideAnItemsTurnGivesTheDialogItsMouseAreasBack) {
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

TEST_F(DialogRun, TheCursorIsAsTheProgramHadIt) {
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
TEST_F(DialogRun, AnErrorThroughTheRunStillGivesTheMouseAreasBack) {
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
