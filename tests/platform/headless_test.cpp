#include "platform/headless.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "platform/bios_keys.h"
#include "platform/keyscript.h"

namespace cdfkit::platform {
namespace {

class Headless : public ::testing::Test {
 protected:
  void SetUp() override {
    set_host(&host);
    reset_pc();
  }
  void TearDown() override { set_host(nullptr); }

  // What a toolkit poll loop does: read without waiting until a key comes.
  Key next_key() {
    Key k;
    while (!read_key(k)) {
    }
    return k;
  }

  HeadlessHost host;
};

TEST_F(Headless, PausesTakeVirtualTimeOnly) {
  double t0 = timer();
  host.wait(3);
  host.key('x');
  sleep_for(1);  // a pause of one second passes while the script waits
  EXPECT_NEAR(timer() - t0, 1.0, 1e-9);
  EXPECT_FALSE(key_waiting());
  EXPECT_EQ(next_key().ch, 'x');  // the key comes after the scripted three seconds
  EXPECT_NEAR(timer() - t0, 3.0, 0.01);
  sleep_for(0.25);  // no more script: Escape interrupts the pause at once
  EXPECT_TRUE(key_waiting());
}

TEST_F(Headless, KeysComeOneAtATimeThenEscapeAndTheScreenIsKeptAtThatMoment) {
  host.text("ab");
  Key k;
  EXPECT_TRUE(read_key(k));
  EXPECT_EQ(k.ch, 'a');
  // Nothing is typed ahead: a flush of the keyboard buffer loses no script key.
  EXPECT_FALSE(key_waiting());
  EXPECT_EQ(next_key().ch, 'b');
  EXPECT_TRUE(host.final_text().empty());
  locate(1, 1);
  set_text_attr(0x1E);
  print("Hi");
  EXPECT_EQ(next_key().ch, 27);
  EXPECT_TRUE(host.script_done());
  print("\rlater");  // the program cleans up after the keys ran out
  ASSERT_EQ(host.final_text().size(), 25u);
  EXPECT_EQ(host.final_text()[0], "Hi" + std::string(78, ' '));
  EXPECT_EQ(host.final_text()[1], std::string(80, ' '));
  EXPECT_EQ(host.final_attr()[0].substr(0, 9), "1E 1E 07 ");
  EXPECT_EQ(HeadlessHost::row_text(2).substr(0, 5), "later");
}

TEST_F(Headless, AScriptedRunAlwaysEnds) {
  host.press(4, 4);  // a button the script leaves down is let go first
  Regs r;
  int33(r);
  Key k;
  read_key(k);
  EXPECT_EQ(pc().mouse.buttons, 1);
  read_key(k);
  EXPECT_EQ(pc().mouse.buttons, 0);
  EXPECT_EQ(next_key().ch, 27);
  // A program that ignores every Escape is stopped rather than left to hang.
  EXPECT_THROW(for (int i = 0; i < 5000; ++i) next_key(), HeadlessHost::Stalled);
}

TEST_F(Headless, ShiftStateComesWithTheKey) {
  host.key(0, kScanDel, kLeftShift);
  host.key('a');
  EXPECT_EQ(next_key().scan, 83);
  EXPECT_EQ(shift_state() & kLeftShift, kLeftShift);
  next_key();
  EXPECT_EQ(shift_state() & kLeftShift, 0);
}

TEST_F(Headless, MouseDriverFollowsTheScript) {
  Regs r;
  r.ax = 0;
  int33(r);
  EXPECT_EQ(r.ax, 0xFFFF);
  std::vector<ScriptEvent> ev;
  std::string err;
  ASSERT_TRUE(parse_keys("press:3,2 wait:0.2 release:3,2", ev, err));
  host.add(ev);
  Key k;
  EXPECT_FALSE(read_key(k));  // the press arrives while the program polls
  r.ax = 3;
  int33(r);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 8);  // column 2 in driver units: 8 a cell in text modes
  EXPECT_EQ(r.dx, 16);
  double t0 = timer();
  while (r.bx != 0) {  // polling for the release waits (virtually), never spins
    r.ax = 3;
    int33(r);
  }
  EXPECT_NEAR(timer() - t0, 0.2, 0.02);
  r.ax = 5;
  r.bx = 0;
  int33(r);
  EXPECT_EQ(r.bx, 1);  // one press of the left button since the last ask
  EXPECT_EQ(r.cx, 8);
  r.ax = 6;
  r.bx = 0;
  int33(r);
  EXPECT_EQ(r.bx, 1);
}

TEST_F(Headless, SoftwareCursorIsDrawnOverTheScreenNotIntoIt) {
  Regs r;
  int33(r);  // reset
  r.ax = 10, r.bx = 0, r.cx = 0, r.dx = 0x0F04;
  int33(r);
  mouse_report(5, 10, 0);
  int row, col;
  std::uint16_t cell;
  EXPECT_FALSE(mouse_cursor_cell(row, col, cell));  // hidden
  r = Regs{};
  r.ax = 1;
  int33(r);
  ASSERT_TRUE(mouse_cursor_cell(row, col, cell));
  EXPECT_EQ(row, 5);
  EXPECT_EQ(col, 10);
  EXPECT_EQ(cell, 0x0F04);  // a bright white diamond on black
  EXPECT_EQ(read_char(5, 10), ' ');
}

TEST_F(Headless, NoMouseWhenSwitchedOff) {
  host.set_mouse(false);
  Regs r;
  int33(r);
  EXPECT_EQ(r.ax, 0);
  EXPECT_FALSE(pc().mouse.installed);
}

TEST_F(Headless, TonesAreRecordedAndTakeTheirTime) {
  double t0 = timer();
  tone(800, 2);
  tone(600, 4);
  ASSERT_EQ(host.tones().size(), 2u);
  EXPECT_EQ(host.tones()[1].hz, 600);
  EXPECT_NEAR(host.tones()[1].seconds, 4 / 18.2, 1e-9);
  EXPECT_NEAR(timer() - t0, 6 / 18.2, 1e-9);
}

TEST_F(Headless, AdapterAndModeFromTheHost) {
  host.set_adapter(kAdapterHercules);
  reset_pc();
  EXPECT_EQ(pc().video.adapter, kAdapterHercules);
  EXPECT_EQ(pc().video.mode, 7);
  EXPECT_EQ(adapter_from_name("EGA"), kAdapterEga);
  EXPECT_EQ(adapter_from_name("tandy"), -1);
}

}  // namespace
}  // namespace cdfkit::platform

namespace cdfkit::platform {
namespace {

// A key typed during a pause stays in the buffer for the program's next read,
// and the screen printed at the end is the one after the program acted on it,
// not the one of the pause.
TEST_F(Headless, AKeyTypedDuringAPauseIsKeptAndTheFinalScreenComesAfterIt) {
  host.key('n');
  print("pause");
  for (int i = 0; i < 3; ++i) host.wait_input(0.5);  // a pause, as a delayed text makes one
  EXPECT_TRUE(key_waiting());
  EXPECT_EQ(host.final_text()[0].substr(0, 5), "pause") << "for now: the key is not acted on yet";
  EXPECT_EQ(next_key().ch, 'n');
  locate(1, 1);
  print("after");
  EXPECT_EQ(next_key().ch, 27);
  ASSERT_FALSE(host.final_text().empty());
  EXPECT_EQ(host.final_text()[0].substr(0, 5), "after");
}

// A screen larger than what the host shows is hidden: keys and clicks are
// lost until it is shown again.
TEST_F(Headless, InputWhileTheScreenIsHiddenIsLost) {
  host.key('a');
  host.resize(20, 60);
  host.key(13);
  host.click(5, 5);
  host.key('b');
  host.resize(25, 79);  // one column short is still too small
  host.key('c');
  host.resize(25, 80);
  host.key('d');
  EXPECT_EQ(next_key().ch, 'a');
  EXPECT_EQ(next_key().ch, 'd');
  EXPECT_EQ(pc().mouse.press_count[0], 0);
  EXPECT_FALSE(host.screen_hidden());
}

TEST_F(Headless, CtrlCWhileTheScreenIsHiddenInterruptsTheProgram) {
  host.resize(20, 60);
  Key ctrl_c;
  ctrl_c.ch = 3;
  ctrl_c.shift = kCtrl;
  host.key(ctrl_c);
  EXPECT_EXIT(
      {
        next_key();
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace cdfkit::platform
