// The soak: the demonstration driven through random keys and clicks, started
// again whenever it ends, until every event has been taken. No crash, no
// report, no window left open after a run (so the window table cannot fill),
// and the definition files still check clean at the end. Under the
// sanitizers this also finds leaks and memory faults on every path reached.
//
// CDFKIT_SOAK_EVENTS sets the number of events (10,000 by default; the long
// form by hand is 100,000), CDFKIT_SOAK_SEED the random seed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "cdf/cdfstore.h"
#include "cdf/dialogitem.h"
#include "demo/demo.h"
#include "fields/editfield.h"
#include "menu/menustate.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/keyscript.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "startup/toolkit.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"
#include "util/globals.h"

namespace cdfkit {
namespace {

long env_number(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// Random input as a user hammering at the program would give it: mostly
// typing, moving and clicking (a click outside every window is Escape), now
// and then Escape, which leaves a level.
std::vector<platform::ScriptEvent> random_events(long n, unsigned seed) {
  static const char* const kNamed[] = {
      "Tab",  "S-Tab", "Enter", "Up",  "Down",  "Left",  "Right",  "Home",    "End",
      "PgUp", "PgDn",  "Ins",   "Del", "S-Del", "S-Ins", "BSpace", "Space",   "F1",
      "F2",   "F3",    "F5",    "F10", "C-n",   "C-p",   "C-m",    "C-Enter", "C-a",
      "C-z",  "M-f",   "M-e",   "M-o", "M-h",   "M-x",   "C-Left", "C-Right", "C-Home",
  };
  std::mt19937 rng(seed);
  auto pick = [&](int below) { return std::uniform_int_distribution<>(0, below - 1)(rng); };
  std::vector<platform::ScriptEvent> events;
  events.reserve(static_cast<std::size_t>(n));
  while (static_cast<long>(events.size()) < n) {
    platform::ScriptEvent e;
    const int r = pick(1000);
    if (r < 350) {
      e.key.ch = static_cast<std::uint8_t>(pick(10) == 0 ? 128 + pick(128) : 32 + pick(95));
    } else if (r < 760) {
      std::string error;
      platform::parse_key_name(kNamed[pick(sizeof kNamed / sizeof *kNamed)], e.key, error);
    } else if (r < 770) {
      e.key.ch = 27;
    } else if (r < 960) {
      // A click: press and release at a cell, one event each.
      e.kind = platform::ScriptEvent::kMouse;
      e.row = 1 + pick(25);
      e.col = 1 + pick(80);
      e.buttons = pick(8) == 0 ? 2 : 1;
      events.push_back(e);
      e.buttons = 0;
    } else if (r < 985) {
      e.kind = platform::ScriptEvent::kMouse;  // a motion or a drag
      e.row = 1 + pick(25);
      e.col = 1 + pick(80);
      e.buttons = -1;
    } else {
      e.kind = platform::ScriptEvent::kWait;
      e.seconds = 0.05 * (1 + pick(80));
    }
    events.push_back(e);
  }
  events.resize(static_cast<std::size_t>(n));
  return events;
}

class Soak : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    for (const char* f : {"DWXDEMO.CDF", "MONOCOL.CDF", "FEATURES.CDF"})
      std::filesystem::copy_file(std::string(CDFKIT_BUILD_DIR) + "/" + f, work.file(f));
    HeadlessTest::SetUp();
    enter(work.path());
    host.set_time(36000);
  }
  // What `cdf check` says of a file: its exit code and its reports.
  static std::string check(const std::string& file) {
    const std::string cmd = std::string(CDFKIT_BUILD_DIR) + "/cdf check '" + file + "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
      int status = pclose(p);
      out += "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return out;
  }

  testing::TempDir work;
};

TEST_F(Soak, RandomKeysAndClicksThroughTheDemonstration) {
  const long n = env_number("CDFKIT_SOAK_EVENTS", 10000);
  const unsigned seed = static_cast<unsigned>(env_number("CDFKIT_SOAK_SEED", 1));
  SCOPED_TRACE("CDFKIT_SOAK_SEED=" + std::to_string(seed));
  const std::string before_demo = check(work.file("DWXDEMO.CDF"));
  const std::string before_features = check(work.file("FEATURES.CDF"));
  host.add(random_events(n, seed));
  // Escape does not leave a tour (it switches between a module and its
  // text, or ends a menu with a message that takes the next key); Ctrl+M
  // does, and in the demonstration menu starts the entry it stands on. A
  // key, Ctrl+M and Escape, a few times, leaves from anywhere.
  std::vector<platform::ScriptEvent> out;
  std::string error;
  ASSERT_TRUE(platform::parse_keys("x C-m Esc x C-m Esc x C-m Esc x C-m Esc x C-m Esc", out, error)) << error;
  host.add(out);
  int runs = 0;
  // Started again only while random events are left: the way out is for
  // the last run alone.
  while (host.script_left() > out.size()) {
    // A fresh start of the program, as its process would have it.
    platform::reset_pc();
    reset_toolkit();
    ++runs;
    try {
      ASSERT_EQ(dwxdemo(), 0) << "run " << runs;
    } catch (const platform::HeadlessHost::Stalled& e) {
      std::string screen;
      for (const std::string& row : platform::HeadlessHost::screen_text()) screen += row + "\n";
      FAIL() << "run " << runs << ": " << e.what() << "\n" << screen;
    }
    ASSERT_EQ(wintop(), 0) << "run " << runs << " left windows open";
    for (int slot = 0; slot <= MAXCDF; ++slot) ASSERT_EQ(cdfstate().cdffile(slot), 0) << "run " << runs;
    ASSERT_TRUE(reports.empty()) << "run " << runs << ": " << reports.front();
  }
  std::printf("%ld events in %d runs of the demonstration\n", n, runs);
  // Settings and stored values may have changed; what the files hold still
  // compiles as cleanly as it did.
  EXPECT_EQ(check(work.file("DWXDEMO.CDF")), before_demo);
  EXPECT_EQ(check(work.file("FEATURES.CDF")), before_features);
}

}  // namespace
}  // namespace cdfkit
