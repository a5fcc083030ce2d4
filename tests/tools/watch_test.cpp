// The watch loop of `cdf run --watch` on the headless host: the file is
// changed while a dialog waits for keys, and the new version takes its place
// on the screen; a faulty version shows its reports instead; the dialog's own
// write-backs start nothing over.
#include "tools/watch.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <functional>

#include "cdf/cdfstore.h"
#include "dialog/engine.h"
#include "platform/headless.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "startup/toolkit.h"
#include "support/tempdir.h"

namespace cdfkit::tools {
namespace {

using platform::HeadlessHost;

// A headless PC whose user edits files: at each wait for input `step` looks
// at the screen and may change the file or type keys.
class EditingHost : public HeadlessHost {
 public:
  std::function<void(EditingHost&)> step;
  long waits = 0;
  void wait_input(double seconds) override {
    if (++waits > 100000) throw Stalled("the watch loop did not end");
    if (step) step(*this);
    HeadlessHost::wait_input(seconds);
  }
  static bool shows(const std::string& text) {
    for (auto& row : screen_text())
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
};

std::string module(const std::string& body) {
  return "\x1b\x1b"
         "DLG\r\n" +
         body + "\x1b\x1b\r\n";
}

const std::string kVersionOne = module(
    "wide 40 high 6\r\n\x1bTEXT\r\n\"Version one\"\r\nrow 1 col 2 wide 30\r\n"
    "\x1b"
    "EDIT\r\n\"Name \"\r\nrow 3 col 2 wide 20\r\n\x1b"
    "EXIT\r\n");
const std::string kVersionTwo = module(
    "wide 40 high 6\r\n\x1bTEXT\r\n\"Version two\"\r\nrow 1 col 2 wide 30\r\n"
    "\x1b"
    "EDIT\r\n\"Name \"\r\nrow 3 col 2 wide 20 store \"\"\r\n\x1b"
    "EXIT\r\n");
const std::string kFaulty = module("\x1bTEXT\r\nrow 1 colour 2\r\n");

class WatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_host(&host);
    platform::reset_pc();
    reset_toolkit();
    host.set_escape_when_done(false);
    file = dir.write("W.CDF", kVersionOne);
    w.file = file;
    w.path = file;
    w.module = "DLG";
    w.open = [this] {
      reset_toolkit();
      set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
      cdfopen(file);
    };
    w.screen = [] {
      initglobals();
      setcolorset(1);
    };
    w.run = [this](DialogItems& items, StrArray& values) -> i16 {
      set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
      values.redim(0, 0);
      StrArray variables(0, 0);
      items.redim(0, 0);
      items(0).win.style = 0x060A;
      return rundialogv(items, "DLG", values, variables, 7);
    };
  }
  void TearDown() override {
    cdfclose();
    set_progerror_sink(nullptr);
    platform::set_host(nullptr);
  }

  testing::TempDir dir;
  EditingHost host;
  std::string file;
  WatchRun w;
  WatchOutcome out;
  std::vector<bstr> reports;
};

TEST_F(WatchTest, AnEditWhileTheDialogWaitsShowsTheNewVersion) {
  int stage = 0;
  bool saw_one = false, saw_faults = false, saw_two = false;
  host.step = [&](EditingHost& h) {
    if (stage == 0 && h.shows("Version one")) {
      saw_one = true;
      for (char c : std::string("abc")) {  // typed into the old version: lost with it
        platform::Key k;
        k.ch = static_cast<std::uint8_t>(c);
        platform::push_key(k);
      }
      dir.write("W.CDF", kFaulty);
      stage = 1;
    } else if (stage == 1 && h.shows("colour is not a valid property word")) {
      // File line 3, column 7; the version is not run, only checked again.
      saw_faults = h.shows("3:7: Line No: 2. colour") && h.shows("Save the file to check it again") &&
                   !h.shows("Enter runs it now") && h.shows("─DLG: 1 fault─");
      dir.write("W.CDF", kVersionTwo);
      stage = 2;
    } else if (stage == 2 && h.shows("Version two")) {
      saw_two = !h.shows("abc");
      h.text("Ann");
      h.key(kKeyEnter);  // to the exit item, which ends the dialog
      stage = 3;
    } else if (stage == 3 && h.shows("The dialog ended with key 0") && h.shows("─DLG─")) {
      h.key(kKeyEsc);  // leaves the watch
      stage = 4;
    }
  };
  watch(w, out);
  EXPECT_TRUE(saw_one);
  EXPECT_TRUE(saw_faults);
  EXPECT_TRUE(saw_two);
  EXPECT_EQ(stage, 4);
  // Only the version that ran to its end counts, and its "store" result was
  // written back without starting the dialog over.
  EXPECT_EQ(out.runs, 1);
  EXPECT_EQ(out.key, 0);
  ASSERT_GE(out.values.ubound(), 2);
  EXPECT_EQ(out.values(2).substr(0, 3), "Ann");
  EXPECT_NE(testing::read_host_file(file).find("store \"Ann\""), std::string::npos);
}

TEST_F(WatchTest, EnterRunsTheDialogAgainAndAMissingModuleIsAFault) {
  int stage = 0;
  host.step = [&](EditingHost& h) {
    if (stage == 0 && h.shows("Version one")) {
      h.key(kKeyEsc);
      stage = 1;
    } else if (stage == 1 && h.shows("The dialog ended with key 27")) {
      h.key(kKeyEnter);  // again, unchanged
      stage = 2;
    } else if (stage == 2 && h.shows("Version one")) {
      dir.write("W.CDF", module("").replace(2, 3, "OTHER"));
      stage = 3;
    } else if (stage == 3 && h.shows("Invalid Listname: DLG")) {
      h.key(kKeyEsc);
      stage = 4;
    }
  };
  watch(w, out);
  EXPECT_EQ(stage, 4);
  EXPECT_EQ(out.runs, 1);
  EXPECT_EQ(out.key, 27);
}

// A terminal-like host that only records how long it was asked to wait.
class RecordingHost : public platform::Host {
 public:
  std::vector<double> waits;
  void present() override {}
  void wait_input(double seconds) override { waits.push_back(seconds); }
  double clock() override { return 0; }
  platform::Date date() override { return {2026, 12, 24}; }
  void beep(int, double) override {}
};

// A long pause of the program (a delayed text, a notice) must not keep a save
// from being seen: a host that cannot be woken by the change is never asked
// to wait longer than the poll.
TEST(WatchHostTest, LongWaitsAreCutToThePollAndASaveEndsThem) {
  testing::TempDir dir;
  const std::string f = dir.write("A.CDF", "one");
  RecordingHost inner;
  WatchHost w(inner, f);
  w.wait_input(5.0);
  w.wait_input(0.02);
  ASSERT_EQ(inner.waits.size(), 2u);
  EXPECT_LE(inner.waits[0], kWatchPoll);
  EXPECT_DOUBLE_EQ(inner.waits[1], 0.02);
  dir.write("A.CDF", "three");
  // A change found on the way in is the program's own write-back...
  EXPECT_NO_THROW(w.wait_input(1.0));
  // ...one made while it waited is a save.
  struct Saving : RecordingHost {
    testing::TempDir* dir;
    void wait_input(double) override { dir->write("A.CDF", "fifteen!!"); }
  } saving;
  saving.dir = &dir;
  WatchHost w2(saving, f);
  EXPECT_THROW(w2.wait_input(1.0), FileChanged);
}

// A host that can be woken by a descriptor waits as long as the program asks
// (with no deadline, the idle program sleeps): the directory's notice of a
// save is what ends the wait.
TEST(WatchHostTest, ASaveWakesAWaitWithNoDeadline) {
  testing::TempDir dir;
  const std::string f = dir.write("A.CDF", "one");
  struct Waking : RecordingHost {
    int fd = -1;
    bool wake_on(int d) override {
      fd = d;
      return true;
    }
  } inner;
  {
    WatchHost w(inner, f);
    ASSERT_TRUE(w.notified());
    ASSERT_GE(inner.fd, 0);
    w.wait_input(platform::kNoDeadline);
    ASSERT_EQ(inner.waits.size(), 1u);
    EXPECT_EQ(inner.waits[0], platform::kNoDeadline);
    pollfd p{inner.fd, POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0);
    dir.write("B.CDF", "another file");  // a notice too: the look at the file tells
    EXPECT_EQ(::poll(&p, 1, 0), 1);
    EXPECT_NO_THROW(w.wait_input(platform::kNoDeadline));
    EXPECT_EQ(::poll(&p, 1, 0), 0);  // taken up by the wait
  }
  EXPECT_EQ(inner.fd, -1);  // given back with the watch
}

TEST(FileStampTest, TellsVersionsApart) {
  testing::TempDir dir;
  const std::string f = dir.write("A.CDF", "one");
  const FileStamp a = file_stamp(f);
  EXPECT_FALSE(a == FileStamp{});
  dir.write("A.CDF", "three");
  EXPECT_FALSE(file_stamp(f) == a);
  EXPECT_TRUE(file_stamp(dir.file("NONE.CDF")) == FileStamp{});
}

}  // namespace
}  // namespace cdfkit::tools
