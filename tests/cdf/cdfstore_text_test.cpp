// A module written back from its text by a caller that holds it as text:
// the same guards as a write from lines, the module looked up again where
// it stands now.
#include <gtest/gtest.h>

#include <vector>

#include "cdf/cdfstore.h"
#include "platform/dos.h"
#include "screen/progerror.h"
#include "startup/toolkit.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

// Checks storing a module's text into a file that may have changed since it was read. Each case
// writes a file, opens it, reads module L, may replace the file, then stores new text and compares
// the file and the reports. The marker is a separate constant because "\x1bA" in one literal would
// take the A as a hex digit.
const bstr E = "\x1b\x1b";

class ModuleText : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_toolkit();
    platform::reset_dos();
    // The sink captures this fixture, so TearDown must remove it before the fixture is destroyed.
    set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
  }
  void TearDown() override {
    reset_toolkit();
    set_progerror_sink(nullptr);
  }
  testing::TempDir dir;
  std::vector<bstr> reports;
};

TEST_F(ModuleText, WrittenWhereTheModuleStandsNowWhenItsLinesAreAsRead) {
  const bstr before = E + "A\r\nx\r\n" + E + "\r\n" + E + "L ' list\r\napple ' red\r\npear\r\n" + E + "\r\n";
  // The two lines swap places, and the comment moves with apple.
  const bstr lines = "pear\r\napple ' red\r\n";
  struct Case {
    const char* name;
    bstr meanwhile;  // the file when the write comes; empty: as read
    bool written;
    bstr after;
    // Null only where written is true, since the search for it runs only after a refusal.
    const char* report;
  };
  // The blank line behind pear doesn't count as a change, and the store drops it.
  const Case cases[] = {
      {"as read", "", true, E + "A\r\nx\r\n" + E + "\r\n" + E + "L ' list\r\n" + lines + E + "\r\n", nullptr},
      {"a module in front grew",
       E + "A\r\nx\r\nmore\r\n" + E + "\r\n" + E + "L ' list\r\napple ' red\r\npear\r\n" + E + "\r\n", true,
       E + "A\r\nx\r\nmore\r\n" + E + "\r\n" + E + "L ' list\r\n" + lines + E + "\r\n", nullptr},
      {"empty lines behind it",
       E + "A\r\nx\r\n" + E + "\r\n" + E + "L ' list\r\napple ' red\r\npear\r\n\r\n" + E + "\r\n", true,
       E + "A\r\nx\r\n" + E + "\r\n" + E + "L ' list\r\n" + lines + E + "\r\n", nullptr},
      {"a line changed", E + "L\r\napple ' red\r\nplum\r\n" + E + "\r\n", false, "",
       "changed since it was read"},
      {"a comment changed", E + "L\r\napple ' green\r\npear\r\n" + E + "\r\n", false, "",
       "changed since it was read"},
      {"gone", E + "A\r\nx\r\n" + E + "\r\n", false, "", "is no longer there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    const std::string path = dir.write("T.CDF", before);
    cdfopen(path);
    bstr body;
    i32 start = 0, end = 0;
    ASSERT_TRUE(readmodulebody("L", body, start, end));
    // In the second case "more\r\n" moves L six bytes on, so start and end no longer fit.
    if (!c.meanwhile.empty()) dir.write("T.CDF", c.meanwhile);
    EXPECT_EQ(storemoduletext("L", body, lines) != 0, c.written);
    const bstr now = testing::read_host_file(path);
    if (c.written) {
      EXPECT_EQ(now, c.after);
      EXPECT_TRUE(reports.empty());
    } else {
      // A refused case needs a non-empty meanwhile, or this would expect an empty file.
      EXPECT_EQ(now, c.meanwhile);
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_NE(reports[0].find(c.report), bstr::npos) << reports[0];
    }
    cdfclose();
  }
}

}  // namespace
}  // namespace cdfkit
