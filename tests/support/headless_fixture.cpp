#include "support/headless_fixture.h"

#include <unistd.h>

#include <climits>

#include "cdf/cdfstore.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "startup/toolkit.h"

namespace cdfkit::testing {

void HeadlessTest::SetUp() {
  platform::set_host(&host);
  platform::reset_pc();
  reset_toolkit();
  set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
}

void HeadlessTest::TearDown() {
  reset_toolkit();
  set_progerror_sink(nullptr);
  platform::set_host(nullptr);
  if (!oldcwd_.empty()) {
    EXPECT_EQ(chdir(oldcwd_.c_str()), 0);
    platform::reset_dos();
  }
}

void HeadlessTest::enter(const std::string& dir) {
  char buf[PATH_MAX];
  ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
  oldcwd_ = buf;
  ASSERT_EQ(chdir(dir.c_str()), 0);
  platform::reset_dos();
}

int HeadlessTest::fore(int set) { return screenstate().colortable(0, set); }
int HeadlessTest::back(int set) { return screenstate().colortable(1, set); }

}  // namespace cdfkit::testing
