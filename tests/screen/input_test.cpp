#include "screen/input.h"

#include <cmath>
#include <functional>
#include <vector>

#include "platform/pc.h"
#include "screen/progerror.h"
#include "support/screen_fixture.h"
#include "util/files.h"

namespace cdfkit {
namespace {

using platform::kCtrl;
using platform::kLeftShift;
using platform::kRightShift;

struct Event {
  i16 key = 0, scan = 0, event = 0;
};

class InputTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    host().set_escape_when_done(true);
  }
  static Event next(i16 flags = 0) {
    Event e;
    e.event = flags;
    getevent(e.key, e.scan, e.event);
    return e;
  }
  void withmouse() {
    ASSERT_GT(mousereset(), 0);
    screenstate().mouseinuse = TRUE;
  }
};

TEST_F(InputTest, KeyNumbering) {
  struct Case {
    u8 ch, scan, shift;
    i16 key, outscan;
  } cases[] = {
      {'a', 0, 0, 97, 0},
      {13, 0, 0, 13, 0},  // Enter
      {1, 0, kCtrl, 0, 149},
      {26, 0, kCtrl, 0, 174},  // Ctrl+A, Ctrl+Z
      {13, 0, kCtrl, 0, 161},
      {27, 0, kCtrl, 0, 175},  // Ctrl+M, Ctrl+[
      {10, 0, kCtrl, 10, 0},
      {30, 0, kCtrl, 30, 0},  // Ctrl+Enter keeps 10; 30 and up stay
      {9, 0, 0, 9, 0},
      {8, 0, 0, 8, 0},  // control codes without Ctrl
      {0, 83, kLeftShift, 0, 231},
      {0, 82, kRightShift, 0, 230},  // Shift+Del, Shift+Ins
      {0, 83, 0, 0, 83},
      {0, 82, kCtrl, 0, 82},  // Del, Ctrl+Ins
      {0, 59, 0, 0, 59},
      {0, 15, kLeftShift, 0, 15},  // F1, Shift+Tab
  };
  for (const auto& c : cases) host().key(c.ch, c.scan, c.shift);
  for (const auto& c : cases) {
    Event e = next();
    SCOPED_TRACE(testing::Message() << int(c.ch) << "/" << int(c.scan) << "/" << int(c.shift));
    EXPECT_EQ(e.key, c.key);
    EXPECT_EQ(e.scan, c.outscan);
    EXPECT_EQ(e.event, 0);
    EXPECT_EQ(screenstate().hotindex, 0);
  }
}

TEST_F(InputTest, HotKeysOfBothTables) {
  auto& s = screenstate();
  s.hotkeys.redim(0, 3);
  s.hotkeys(1) = 162, s.hotkeys(2) = 164, s.hotkeys(3) = 161;
  s.menuhotcodes.redim(-3, 2);
  s.menuhotcodes(-1) = 59;  // F1 on label 1
  s.menuhotcodes(-2) = 0;   // a label without hot key
  s.menuhotcodes(-3) = 33;  // Alt+F on label 3
  s.menuhotcodes(1) = 149;  // Ctrl+A for menu item 1
  s.menuhotcodes(2) = 164;  // also in the application table: that one wins

  struct Case {
    u8 ch, scan, shift;
    i16 key, hotindex, hotfrommenu;
  } cases[] = {
      {14, 0, kCtrl, 3, 1, 0},    // Ctrl+N
      {13, 0, kCtrl, 3, 3, 0},    // Ctrl+M, not Enter
      {13, 0, 0, 13, 0, 0},       // Enter
      {0, 59, 0, 2, -1, -1},      // F1
      {0, 33, kCtrl, 2, -3, -1},  // Alt+F
      {1, 0, kCtrl, 2, 1, -1},    // Ctrl+A
      {16, 0, kCtrl, 3, 2, 0},    // Ctrl+P
      {'x', 0, 0, 'x', 0, 0},     // empty entries catch nothing
  };
  for (const auto& c : cases) host().key(c.ch, c.scan, c.shift);
  for (const auto& c : cases) {
    Event e = next();
    SCOPED_TRACE(testing::Message() << int(c.ch) << "/" << int(c.scan));
    EXPECT_EQ(e.key, c.key);
    EXPECT_EQ(e.scan, 0);
    EXPECT_EQ(e.event, 0);
    EXPECT_EQ(s.hotindex, c.hotindex);
    EXPECT_EQ(s.hotfrommenu, c.hotfrommenu);
  }
}

TEST_F(InputTest, RawBytesOfTheLastKey) {
  platform::Key k;
  k.ch = 13, k.shift = kCtrl, k.raw = "\x1b[27;5;109~";
  platform::push_key(k);
  Event e = next();
  EXPECT_EQ(e.scan, 161);
  EXPECT_EQ(lastkeyraw(), "\x1b[27;5;109~");
}

TEST_F(InputTest, ClicksInAndOutsideAreas) {
  withmouse();
  auto& s = screenstate();
  s.mouseareas.redim(0, 2);
  s.mouseareas(0) = rec(5, 10, 40, 10);  // the dialog
  s.mouseareas(1) = rec(6, 12, 10, 1);   // an item
  s.mouseareas(2) = rec(6, 15, 3, 1);    // an item over part of it: searched first

  host().click(6, 16);
  host().click(6, 13);
  host().click(9, 30);
  host().click(20, 70);
  Event e = next();
  EXPECT_EQ(e.key, 6);
  EXPECT_EQ(e.scan, 16);
  EXPECT_EQ(e.event, 256);
  EXPECT_EQ(s.hitarea, 2);
  e = next();  // the kept click
  EXPECT_EQ(e.key, 6);
  EXPECT_EQ(e.scan, 16);
  EXPECT_EQ(e.event, 512);
  EXPECT_EQ(s.hitarea, 0);
  e = next();
  EXPECT_EQ(e.event, 256);
  EXPECT_EQ(s.hitarea, 1);
  next();
  e = next();  // inside the dialog, on no item
  EXPECT_EQ(e.key, 9);
  EXPECT_EQ(e.scan, 30);
  EXPECT_EQ(e.event, -1);
  EXPECT_EQ(s.hitarea, 0);
  e = next();  // outside every area: Escape
  EXPECT_EQ(e.key, 27);
  EXPECT_EQ(e.scan, 0);
  EXPECT_EQ(e.event, 0);
  EXPECT_EQ(s.hitarea, 255);

  s.mouseareas(0).row = 0;  // area test off
  host().click(20, 70);
  e = next();
  EXPECT_EQ(e.key, 20);
  EXPECT_EQ(e.scan, 70);
  EXPECT_EQ(e.event, -1);
  EXPECT_FALSE(s.mouseshown);  // hidden again after the click
}

TEST_F(InputTest, ClickOnAHotLabel) {
  withmouse();
  auto& s = screenstate();
  printat(1, 1, "  File  Edit  View  ");
  s.hotline = rec(1, 1, 20, 1);
  s.hotlabels = "File, Edit, View";
  host().click(1, 16);  // on the "i" of View
  host().click(1, 7);   // between the words
  Event e = next();
  EXPECT_EQ(e.key, 2);
  EXPECT_EQ(e.scan, 0);
  EXPECT_EQ(e.event, 0);
  EXPECT_EQ(s.hotindex, -3);
  EXPECT_EQ(s.hotfrommenu, -1);
  e = next();
  EXPECT_EQ(e.key, 1);
  EXPECT_EQ(e.scan, 7);
  EXPECT_EQ(e.event, -1);
  EXPECT_EQ(s.hotindex, 0);
}

TEST_F(InputTest, NowaitPressAndRelease) {
  withmouse();
  host().mouse(4, 7, 1);
  host().mouse(4, 7, 0);
  host().wait(0.05);
  host().wait(0.2);
  Event e = next(16);
  EXPECT_EQ(e.event, 1);
  EXPECT_EQ(e.key, 4);
  EXPECT_EQ(e.scan, 7);
  EXPECT_TRUE(screenstate().mouseshown);  // stays shown after a reported press
  double pressed = screenstate().presstime;
  EXPECT_GT(pressed, 0);
  e = next(16);
  EXPECT_EQ(e.event, -1);
  EXPECT_EQ(e.key, 4);
  EXPECT_GT(platform::timer(), pressed + 0.1);
  EXPECT_EQ(screenstate().presstime, 0);
  e = next(16);  // nothing more: the script's Escape
  EXPECT_EQ(e.key, 27);
  EXPECT_EQ(e.event, 0);
}

TEST_F(InputTest, NowaitPressOnAnItemWaitsForTheRelease) {
  withmouse();
  auto& s = screenstate();
  s.mouseareas.redim(0, 1);
  s.mouseareas(0) = rec(1, 1, 80, 25);
  s.mouseareas(1) = rec(3, 3, 10, 1);
  host().mouse(3, 5, 1);
  host().wait(0.5);
  host().mouse(3, 5, 0);
  Event e = next(16);
  EXPECT_EQ(e.event, 256);
  EXPECT_EQ(s.hitarea, 1);
  EXPECT_EQ(next().event, 512);
  // The release completed the click; it does not come back on its own.
  host().wait(0.5);
  host().key('z');
  e = next(16);
  EXPECT_EQ(e.key, 'z');
  // A click whose release comes right behind the press (as a terminal sends
  // it) is not lost, nor merged with the next click.
  host().click(3, 6);
  host().click(9, 40);
  e = next(16);
  EXPECT_EQ(e.event, 256);
  EXPECT_EQ(e.key, 3);
  EXPECT_EQ(e.scan, 6);
  EXPECT_EQ(next(16).event, 512);
  e = next(16);
  EXPECT_EQ(e.event, 1);
  EXPECT_EQ(e.key, 9);
}

// A terminal that drops a release (the focus left it) must not hold up the
// keyboard: a key ends the wait for the release and is read next, and the
// button left down is no new press until the buttons change.
TEST_F(InputTest, ALostReleaseDoesNotHoldUpTheKeyboard) {
  withmouse();
  host().press(4, 7);  // its release never comes
  host().key('a');
  host().key('b');
  host().release(4, 7);  // the pointer's next report: all buttons up
  host().click(6, 9);
  Event e = next();
  EXPECT_EQ(e.event, -1);  // the click ended by the key, where it was pressed
  EXPECT_EQ(e.key, 4);
  EXPECT_EQ(e.scan, 7);
  EXPECT_EQ(next().key, 'a');
  e = next();  // the button still down is no click of its own
  EXPECT_EQ(e.key, 'b');
  EXPECT_EQ(e.event, 0);
  e = next();
  EXPECT_EQ(e.event, -1);
  EXPECT_EQ(e.key, 6);
  EXPECT_EQ(e.scan, 9);

  // Another button going down ends the wait as well.
  host().press(4, 7, 1);
  host().mouse(5, 8, 3);
  host().mouse(5, 8, 0);
  e = next();
  EXPECT_EQ(e.event, -1);
  EXPECT_EQ(e.key, 5);
  EXPECT_EQ(e.scan, 8);
  EXPECT_EQ(next().key, 27);  // the script's end: nothing is left waiting
}

TEST_F(InputTest, MouseCellsAndScale) {
  withmouse();
  i16 row = 0, col = 0;
  mousecell(8, 16, row, col);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 2);
  mousecell(4, 12, row, col);  // halves go to even
  EXPECT_EQ(col, 2);
  EXPECT_EQ(row, 2);
  struct Case {
    int mode, w, h;
  } cases[] = {{0, 16, 8}, {3, 8, 8}, {7, 8, 8}, {4, 2, 1}, {6, 1, 1}, {13, 16, 8}, {14, 1, 1}, {12, 1, 1}};
  for (const auto& c : cases) {
    platform::pc().video.mode = static_cast<u8>(c.mode);
    mousescale();
    EXPECT_EQ(screenstate().cellwidth, c.w) << c.mode;
    EXPECT_EQ(screenstate().cellheight, c.h) << c.mode;
  }
}

TEST_F(InputTest, MouseInRectWithScrollMarkers) {
  withmouse();
  WindowRec r = rec(5, 10, 20, 4, 256);
  EXPECT_EQ(mouseinrect(r, 5, 10, 0), -1);
  EXPECT_EQ(mouseinrect(r, 8, 29, 0), -1);
  EXPECT_EQ(mouseinrect(r, 7, 30, 0), 1);  // right marker column
  EXPECT_EQ(mouseinrect(r, 9, 12, 0), 2);  // bottom marker row
  EXPECT_EQ(mouseinrect(r, 9, 30, 0), 0);
  EXPECT_EQ(mouseinrect(r, 4, 12, 0), 0);
  r.style = 0;
  EXPECT_EQ(mouseinrect(r, 7, 30, 0), 0);
  // A hit on a kept click consumes it.
  screenstate().pendingevent = PendingEvent{TRUE, 6, 11};
  EXPECT_EQ(mouseinrect(r, 6, 11, 256), -1);
  EXPECT_FALSE(screenstate().pendingevent.flag);
  WindowRec bar = rec(1, 1, 80, 1);
  EXPECT_EQ(mouselabel(bar, "x", 1, 5, 2, 0), 1);  // mode 2: the row within
}

TEST_F(InputTest, MouseLabelOfSeveralWords) {
  withmouse();
  printat(1, 1, " File  Save As  Save  As-is");
  WindowRec bar = rec(1, 1, 80, 1);
  const bstr labels = "File,Save As,Save,As-is";
  struct Case {
    int col, label;
  } cases[] = {{3, 1}, {8, 2}, {13, 2}, {12, 0}, {17, 3}, {24, 4}};
  for (const auto& c : cases) EXPECT_EQ(mouselabel(bar, labels, 1, c.col, 1, 0), c.label) << c.col;
}

TEST_F(InputTest, MouseServicesWithoutADriver) {
  host().set_mouse(false);
  EXPECT_EQ(mousereset(), 0);
  EXPECT_EQ(screenstate().mousedriver, 0);
  i16 b = 7, x = 7, y = 7;
  mousestatus(b, x, y);
  EXPECT_EQ(b, 7);
  mouseshow();
  EXPECT_FALSE(screenstate().mouseshown);
  EXPECT_FALSE(platform::pc().mouse.shown);
  // getevent reads the keyboard only.
  screenstate().mouseinuse = TRUE;
  host().click(3, 3);
  host().key('k');
  EXPECT_EQ(next().key, 'k');
}

TEST_F(InputTest, MouseDriverCalls) {
  withmouse();
  mouseshow();
  EXPECT_TRUE(platform::pc().mouse.shown);
  mouseshow();
  mousehide();
  EXPECT_FALSE(platform::pc().mouse.shown);
  mousemoveto(16, 24);
  i16 b = -1, x = -1, y = -1;
  mousestatus(b, x, y);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, 24);
  mousetextcursor(0, 0, 0, 0, 0, 15, 4);
  EXPECT_EQ(platform::pc().mouse.screen_mask, 0);
  EXPECT_EQ(platform::pc().mouse.cursor_mask, 0x0F04);
}

TEST_F(InputTest, KeyboardServices) {
  EXPECT_EQ(ordinarykey(27), 0);
  EXPECT_EQ(ordinarykey(2), 0);
  EXPECT_EQ(ordinarykey(3), 0);
  EXPECT_EQ(ordinarykey(13), -1);
  EXPECT_EQ(ordinarykey(0), -1);
  platform::set_shift_state(platform::kNumLock | kCtrl);
  numlockoff();
  i16 ext = -1;
  EXPECT_EQ(shiftstate(ext), kCtrl);
  EXPECT_EQ(ext, 0);

  platform::push_key(platform::Key{'a', 0, 0, ""});
  platform::push_key(platform::Key{'b', 0, 0, ""});
  host().key('c');  // not yet typed: stays
  flushkeys();
  EXPECT_FALSE(platform::key_waiting());
  waitkey();
  EXPECT_TRUE(host().script_done());
}

TEST_F(InputTest, ProgerrorOnTheScreen) {
  platform::locate(3, 1);
  setcolor(14, 1, 0);
  host().key('q');
  progerror("Unknown word: FOO");
  EXPECT_EQ(host().row_text(4).substr(0, 17), "Unknown word: FOO");
  EXPECT_EQ(host().row_text(5).substr(0, 25), "Press Ctrl-Break to Debug");
  EXPECT_EQ(attrs(4, 1, 3), "70 70 70");
  EXPECT_EQ(platform::cursor_row(), 6);
  // The key is left for the next input call, and the colour state is kept.
  EXPECT_EQ(next().key, 'q');
  EXPECT_EQ(screenstate().curfore, 14);

  // Ctrl+C stands in for Ctrl-Break: the program stops there.
  int code = -1;
  const EndHookScope end([&](int c) {
    code = c;
    throw std::runtime_error("ended");
  });
  host().key(3, 0, kCtrl);
  EXPECT_THROW(progerror("again"), std::runtime_error);
  EXPECT_EQ(code, 130);
  EXPECT_FALSE(platform::key_waiting());

  bstr got;
  const ProgerrorScope sink([&](const bstr& m) { got = m; });
  progerror("to the sink");
  EXPECT_EQ(got, "to the sink");
  EXPECT_EQ(host().row_text(6).substr(0, 5), "     ");
}

// A click reports the shift keys held with it, not those of the key before.
TEST_F(InputTest, AClickCarriesItsOwnShiftKeys) {
  withmouse();
  host().key(0, kScanAlt1, platform::kAlt);  // Alt+1
  host().click(9, 30);
  host().key(10, 0, kCtrl);  // Ctrl+Enter
  host().click(9, 30, kCtrl);
  host().click(9, 30);
  i16 ext = 0;
  EXPECT_EQ(next().scan, 120);
  EXPECT_EQ(shiftstate(ext), platform::kAlt);
  EXPECT_EQ(next().event, kEventClick);
  EXPECT_EQ(shiftstate(ext), 0);
  EXPECT_EQ(next().key, 10);
  EXPECT_EQ(next().event, kEventClick);
  EXPECT_EQ(shiftstate(ext), kCtrl);
  EXPECT_EQ(next().event, kEventClick);
  EXPECT_EQ(shiftstate(ext), 0);
}

// The waits the toolkit asks the host for while it has nothing to do.
class RecordingHost : public platform::HeadlessHost {
 public:
  std::vector<double> waits;
  void wait_input(double seconds) override {
    waits.push_back(seconds);
    HeadlessHost::wait_input(seconds);
  }
  long unbounded() const { return std::count(waits.begin(), waits.end(), platform::kNoDeadline); }
};

class IdleWaits : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    platform::set_host(&rec);
  }
  RecordingHost rec;
};

// A program waiting for a key sleeps until input comes: every wait has no
// deadline, whichever call waits.
TEST_F(IdleWaits, WaitingForAKeyHasNoDeadline) {
  const struct {
    const char* name;
    bool mouse;
    std::function<void()> call;
  } cases[] = {
      {"getevent", false, [] { next(); }},
      {"getevent with the mouse", true, [] { next(); }},
      {"getevent, nowait", true, [] { next(kEventNowait); }},
      {"waitkey", false, [] { waitkey(); }},
      {"drive letter", false, [] { drivenumber("1"); }},
      {"error prompt", false, [] { progerror_on_screen("stop"); }},
  };
  for (const auto& c : cases) {
    if (c.mouse) withmouse();
    rec.wait(0.2);  // ten moments of a poll loop's waits
    rec.key('a');
    rec.waits.clear();
    c.call();
    platform::Key k;
    while (platform::key_waiting()) platform::read_key(k);
    EXPECT_GE(rec.waits.size(), 10u) << c.name;
    EXPECT_EQ(rec.unbounded(), static_cast<long>(rec.waits.size())) << c.name;
  }
}

// A press reported at once (nowait) awaits its completion with the release:
// the buttons are looked at after bounded moments, and once the click is
// complete the wait has no deadline again.
TEST_F(IdleWaits, APressAwaitingCompletionWaitsBounded) {
  withmouse();
  rec.press(9, 30);
  rec.wait(0.05);
  rec.release(9, 30);
  rec.wait(0.3);
  rec.key('a');
  EXPECT_EQ(next(kEventNowait).event, kEventPress);
  rec.waits.clear();
  i16 event = kEventPress;
  while (event == kEventPress) event = next(kEventNowait).event;  // held: the press again
  EXPECT_EQ(event, kEventClick);
  ASSERT_FALSE(rec.waits.empty());
  for (double w : rec.waits) EXPECT_LE(w, 0.1);  // none past the press's completion
  rec.waits.clear();
  EXPECT_EQ(next(kEventNowait).key, 'a');
  EXPECT_EQ(rec.unbounded(), static_cast<long>(rec.waits.size()));
}

// A button held still sends nothing: the wait for its release sleeps between
// the driver's moments instead of polling moment after moment.
TEST_F(IdleWaits, AHeldButtonIsWaitedForWithoutPolling) {
  withmouse();
  rec.press(9, 30);
  rec.wait(0.4);
  rec.release(9, 31);
  Event e = next();
  EXPECT_EQ(e.event, kEventClick);
  EXPECT_EQ(e.scan, 31);  // where it was let go
  ASSERT_GE(rec.waits.size(), 10u);
  for (std::size_t i = 1; i < rec.waits.size(); ++i)
    EXPECT_FALSE(rec.waits[i - 1] != platform::kNoDeadline && rec.waits[i] != platform::kNoDeadline)
        << "two bounded waits in a row at " << i;
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// The wait with a deadline: the limit's key comes once the clock has run
// past the limit with no input, counted afresh after each key and after the
// limit itself; none once it is taken away.
TEST_F(InputTest, AnInputLimitHandsOnItsKeyAfterSoLongWithoutInput) {
  host().set_escape_when_done(false);
  host().set_time(1000);
  setinputlimit(2, kKeyEsc, 0);
  EXPECT_NEAR(inputlimitleft(), 2.0, 1e-6);
  host().wait(1.5);
  host().key('a');
  host().wait(1.5);  // 1.5 s since 'a': not yet
  host().key('b');
  Event e = next();
  EXPECT_EQ(e.key, 'a');
  e = next();
  EXPECT_EQ(e.key, 'b');
  EXPECT_FALSE(inputlimitreached());
  const double before = platform::timer();
  e = next();  // nothing more: the limit
  EXPECT_EQ(e.key, kKeyEsc);
  EXPECT_EQ(e.event, kEventKey);
  EXPECT_TRUE(inputlimitreached());
  EXPECT_NEAR(platform::timer() - before, 2.0, 0.05);
  setinputlimit(1, 0, kScanF12);  // a tick, and counted again from it
  const double start = platform::timer();
  EXPECT_EQ(next().scan, kScanF12);
  EXPECT_EQ(next().scan, kScanF12);
  EXPECT_NEAR(platform::timer() - start, 2.0, 0.05);
  setinputlimit(0, kKeyEsc, 0);
  EXPECT_EQ(inputlimitleft(), -1);
  host().key('d');
  EXPECT_EQ(next().key, 'd');
  EXPECT_FALSE(inputlimitreached());
}

}  // namespace
}  // namespace cdfkit
