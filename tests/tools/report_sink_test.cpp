// The checks of dialog and menu modules take the toolkit's reports while they
// run and leave the caller's report sink as they found it.
#include <gtest/gtest.h>

#include "screen/progerror.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"
#include "tools/cdffiles.h"
#include "tools/diagnostics.h"
#include "tools/menucheck.h"
#include "tools/modulecheck.h"

namespace cdfkit::tools {
namespace {

const bstr kText =
    "\x1b\x1b"
    "ASK\r\n\x1bTEXT\r\n\"Hello\"\r\nrow 1 colour 2\r\n\x1b\x1b\r\n"
    "\x1b\x1b"
    "MENU\r\nFile\r\n.Open\r\n\x1b\x1b\r\n";

class CheckSink : public testing::HeadlessTest {};

TEST_F(CheckSink, ChecksLeaveTheCallersSink) {
  testing::TempDir dir;
  const std::string file = dir.write("T.CDF", kText);
  ASSERT_TRUE(open_definition(file));
  // Were the reports left going to the screen, this key would end the notice.
  host.key('q');
  const Compiled c = compile_module(file, kText, "ASK", nullptr);
  EXPECT_GE(c.reports, 1);
  progerror("after the dialog check");
  build_menu_module(file, kText, "MENU", nullptr);
  progerror("after the menu check");
  EXPECT_EQ(reports, (std::vector<bstr>{"after the dialog check", "after the menu check"}));
}

// A command holds the reports of its run, each once, tells them when asked,
// and gives the caller's sink back when it ends.
TEST_F(CheckSink, HeldReportsAreToldOnceAfterTheRun) {
  ::testing::internal::CaptureStderr();
  {
    HeldReports held("run");
    EXPECT_TRUE(held.empty());
    progerror("No list module LIST");
    held.add("No program in SHELL line 2");
    progerror("No list module LIST");  // again at the next redraw
    EXPECT_FALSE(held.empty());
    EXPECT_TRUE(reports.empty());
    held.report_all();
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "cdf run: No list module LIST\ncdf run: No program in SHELL line 2\n");
  progerror("after the command");
  EXPECT_EQ(reports, (std::vector<bstr>{"after the command"}));
}

// A command's file is opened and closed under the caller's sink: the
// command's scope tells the reports on stderr, and once the command has
// ended the caller's sink takes them again.
TEST_F(CheckSink, ACommandLeavesTheCallersSink) {
  testing::TempDir dir;
  const std::string file = dir.write("T.CDF", kText);
  // Were the reports left going to the screen, these keys would end the notices.
  host.key('q');
  host.key('q');
  ASSERT_TRUE(open_existing("show", file));
  progerror("while the file is open");
  EXPECT_EQ(end_command(0), 0);
  progerror("after the command");
  ::testing::internal::CaptureStderr();
  {
    const ProgerrorScope told(reports_on_stderr("show"));
    ASSERT_TRUE(open_existing("show", file));
    progerror("No list module LIST");
    EXPECT_EQ(end_command(0), 0);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "cdf show: No list module LIST\n");
  progerror("after the scope");
  EXPECT_EQ(reports, (std::vector<bstr>{"while the file is open", "after the command", "after the scope"}));
}

}  // namespace
}  // namespace cdfkit::tools
