#include "screen/input.h"

#include <algorithm>
#include <cstdio>

#include "platform/pc.h"
#include "util/strings.h"

namespace cdfkit {

namespace {

ScreenState& S() { return screenstate(); }

platform::Regs call33(u16 ax, u16 bx = 0, u16 cx = 0, u16 dx = 0) {
  platform::Regs r;
  r.ax = ax, r.bx = bx, r.cx = cx, r.dx = dx;
  platform::int33(r);
  return r;
}

bool nodriver() { return S().mousedriver == 0; }

// Waits until the buttons change, normally by coming up. The driver gives
// the host a moment on every poll while a button is down; once a moment has
// brought nothing, the wait sleeps until input comes (a hand holding a
// button still sends nothing). A release may never come: then a key ends
// the wait, kept for the next read, and the buttons count as up until they
// change.
void waitrelease(i16& buttons, i16& x, i16& y) {
  const i16 held = buttons;
  while (buttons != 0 && buttons == held) {
    if (!platform::key_waiting() && platform::pc().mouse.buttons == held)
      platform::host().wait_input(platform::kNoDeadline);
    if (platform::key_waiting()) {
      S().lostrelease = held;
      return;
    }
    mousestatus(buttons, x, y);
  }
}

// Searches a hot-key table between two subscripts for `scan`; a match sets
// `hotindex`, later matches overriding earlier ones. Empty entries (0) are
// no hot keys: without this, a label whose hot letter has no scan code would
// take every character key.
bool findhot(const BArray<u8>& table, long from, long to, i16 scan) {
  bool found = false;
  for (long i = std::max(from, table.lbound()); i <= std::min(to, table.ubound()); ++i) {
    if (table(i) != 0 && table(i) == scan) {
      S().hotindex = static_cast<i16>(i);
      found = true;
    }
  }
  return found;
}

// The limit on a wait for input (setinputlimit).
struct InputLimit {
  double seconds = 0;  // 0: none
  i16 key = 0, scan = 0;
  double since = 0;  // the clock when the count began
  bool reached = false;
};
InputLimit limit;

}  // namespace

double inputlimitleft() {
  if (limit.seconds <= 0) return -1;
  const double now = platform::timer();
  if (now < limit.since) limit.since = now;  // the clock restarts at midnight
  return std::max(0.0, limit.seconds - (now - limit.since));
}

void setinputlimit(double seconds, i16 key, i16 scan) {
  limit = InputLimit{seconds, key, scan, platform::timer(), false};
}

bool inputlimitreached() { return limit.reached; }

// ---------------------------------------------------------------------------
// getevent

void eventcodes(i16& key, i16& scan, i16 shift) {
  if ((shift & platform::kCtrl) && key > 0 && key < kCtrlCodeEnd && key != kKeyCtrlEnter) {
    scan = static_cast<i16>(key + kScanCtrlCode);
    key = 0;
  }
  if ((shift & (platform::kLeftShift | platform::kRightShift)) && (scan == kScanIns || scan == kScanDel))
    scan = static_cast<i16>(scan + kScanShifted);
}

void eventscreen() {
  auto& s = S();
  if (s.displaytype == 2) brightbackground();
  if (s.mouseinuse) mouseshow();
}

void getevent(i16& key, i16& scan, i16& event) {
  auto& s = S();
  if (s.pendingevent.flag) {
    key = s.pendingevent.key;
    scan = s.pendingevent.scan;
    event = kEventKept;
    s.pendingevent = PendingEvent{};
    s.hitarea = 0;
    return;
  }
  eventscreen();

  i16 nowait = static_cast<i16>(event & kEventNowait);
  key = scan = event = 0;
  s.hotindex = s.hotfrommenu = 0;
  bool global = false;
  i16 buttons = 0, x = 0, y = 0;
  platform::Key k;
  // A press on an item reported in nowait mode is completed with its release;
  // the button may already be up again by the next poll (a terminal sends the
  // release right behind the press), so the poll must not wait for input first.
  bool completing = false;

  for (;;) {
    bool pressed = false;
    bool gotkey = false;
    bool timedout = false;
    for (;;) {
      if (completing) {
        completing = false;
        mousestatus(buttons, x, y);
        waitrelease(buttons, x, y);
        pressed = true;
        event = kEventClick;
        s.presstime = 0;
        break;
      }
      // Nothing to do until input comes, unless a press reported in nowait
      // mode awaits its completion: a terminal reports no held button, so
      // the buttons are looked at again after a moment (a held button
      // reports its press again, at the pace of these moments).
      // A limit set on the wait (setinputlimit) is a deadline of its own.
      const bool pressout = s.mouseinuse && s.presstime > 0;
      const double left = inputlimitleft();
      double wait = pressout ? platform::kIdleWait : platform::kNoDeadline;
      if (left >= 0 && left < wait) wait = left;
      if (platform::read_key(k, wait)) {
        gotkey = true;
        break;
      }
      if (inputlimitleft() == 0) {
        timedout = true;
        break;
      }
      if (!s.mouseinuse) continue;
      mousestatus(buttons, x, y);
      if (buttons != s.lostrelease) s.lostrelease = 0;
      if (buttons != 0 && s.lostrelease == 0) {
        pressed = true;
        event = kEventPress;
        if (nowait == 0) {
          waitrelease(buttons, x, y);
          event = kEventClick;
          // This release also ends a press reported earlier: it must not
          // come back as a release of its own.
          s.presstime = 0;
        }
        break;
      }
      double now = platform::timer();
      // The clock restarts at midnight; a press from before it is old.
      if (s.presstime > 0 && (now > s.presstime + 0.1 || now < s.presstime)) {
        s.presstime = 0;
        event = kEventClick;
        break;
      }
    }

    if (event != kEventPress) mousehide();
    limit.since = platform::timer();
    if (timedout) {
      limit.reached = true;
      key = limit.key;
      scan = limit.scan;
      return;
    }

    if (gotkey) {
      s.lastraw = k.raw;
      key = k.ch;
      if (k.ch == 0) scan = k.scan;
      findhot(s.menuhotcodes, s.menuhotcodes.lbound(), -1, scan);
      i16 ext = 0;
      eventcodes(key, scan, shiftstate(ext));
      findhot(s.menuhotcodes, 1, s.menuhotcodes.ubound(), scan);
      if (findhot(s.hotkeys, 1, s.hotkeys.ubound(), scan)) global = true;
    } else {
      if (event == kEventPress) s.presstime = static_cast<float>(platform::timer());
      mousecell(x, y, key, scan);
      s.hotindex = static_cast<i16>(-mouselabel(s.hotline, s.hotlabels, key, scan, 1, event));
      s.hitarea = mousearea(key, scan);
      if (s.hitarea == 255) {
        key = kKeyEsc;
        scan = 0;
        event = kEventKey;
      } else if (s.hitarea > 0) {
        s.pendingevent = PendingEvent{TRUE, key, scan};
        event = kEventArea;
      }
    }

    if (s.hotindex != 0) {
      scan = 0;
      event = kEventKey;
      if (global) {
        key = kKeyGlobalHot;
      } else {
        key = kKeyMenuHot;
        s.hotfrommenu = TRUE;
      }
    }

    // Clicks on an item or a menu label are always completed with the
    // release, even in nowait mode.
    if (pressed && nowait != 0 && (s.hitarea > 0 || s.hotfrommenu != 0)) {
      nowait = 0;
      key = scan = event = 0;
      s.hotindex = s.hotfrommenu = 0;
      s.pendingevent = PendingEvent{};
      global = false;
      completing = true;
      continue;
    }
    return;
  }
}

// ---------------------------------------------------------------------------
// Keyboard services

void flushkeys() {
  platform::take_input();  // keys typed ahead, still on their way from the terminal
  platform::Key k;
  while (platform::key_waiting()) platform::read_key(k);
}

void waitkey() {
  platform::Key k;
  while (!platform::read_key(k, platform::kNoDeadline)) {
  }
}

i16 shiftstate(i16& ext) {
  ext = platform::shift_state_ext();
  return platform::shift_state();
}

void numlockoff() { platform::set_shift_state(platform::shift_state() & ~platform::kNumLock); }

// A terminal keeps its own repeat rate; there is nothing to set.
void typematic(i16 /*rate*/) {}

i16 ordinarykey(i16 key) { return (key == kKeyEsc || key == kKeyMenuHot || key == kKeyGlobalHot) ? 0 : TRUE; }

const bstr& lastkeyraw() { return S().lastraw; }

// ---------------------------------------------------------------------------
// Mouse services

i16 mousereset() {
  auto& s = S();
  auto r = call33(0);
  i16 result = 0;
  if (r.ax != 0) {
    s.mousedriver = TRUE;
    mousescale();
    result = static_cast<i16>(r.bx);
  } else {
    s.mousedriver = 0;
    s.cellwidth = s.cellheight = 0;
  }
  s.mouseshown = 0;
  s.lostrelease = 0;  // the driver starts with every button up
  return result;
}

void mousescale() {
  if (nodriver()) return;
  auto& s = S();
  int mode = platform::pc().video.mode;
  auto set = [&](int w, int h) { s.cellwidth = static_cast<i16>(w), s.cellheight = static_cast<i16>(h); };
  switch (mode) {
    case 0:
    case 1:
    case 13:
      set(16, 8);
      break;
    case 2:
    case 3:
    case 7:
      set(8, 8);
      break;
    case 4:
    case 5:
      set(2, 1);
      break;
    case 6:
    case 14:
    case 15:
      set(1, 1);
      break;
    default:
      break;
  }
}

void mousestatus(i16& buttons, i16& x, i16& y) {
  if (nodriver()) return;
  auto r = call33(3);
  buttons = static_cast<i16>(r.bx), x = static_cast<i16>(r.cx), y = static_cast<i16>(r.dx);
}

void mouseshow() {
  if (nodriver() || S().mouseshown) return;
  call33(1);
  S().mouseshown = TRUE;
}

void mousehide() {
  if (nodriver() || !S().mouseshown) return;
  call33(2);
  S().mouseshown = 0;
}

void mousemoveto(i16 x, i16 y) {
  if (nodriver()) return;
  call33(4, 0, static_cast<u16>(x), static_cast<u16>(y));
}

void mousetextcursor(i16 kind, i16 a, i16 b, i16 c, i16 d, i16 e, i16 f) {
  if (nodriver()) return;
  if (kind == 1)
    call33(10, 1, static_cast<u16>(a), static_cast<u16>(b));
  else if (kind == 0)
    call33(10, 0, static_cast<u16>(c * 256 + d), static_cast<u16>(e * 256 + f));
}

void mousecell(i16 x, i16 y, i16& row, i16& col) {
  auto& s = S();
  if (nodriver() || s.cellwidth == 0 || s.cellheight == 0) return;
  col = cint(1 + static_cast<double>(x) / s.cellwidth);
  row = cint(1 + static_cast<double>(y) / s.cellheight);
}

u8 mousearea(i16 row, i16 col) {
  if (nodriver()) return 0;
  auto& areas = S().mouseareas;
  // Element 0 is the dialog's window; without one the area test is off.
  if (!areas.in_range(0) || areas(0).row < 1) return 0;
  for (long i = areas.ubound(); i >= std::max(0L, areas.lbound()); --i) {
    const WindowRec& a = areas(i);
    if (a.row <= row && row < a.row + a.high && a.col <= col && col < a.col + a.wide) return wrap8(i);
  }
  return 255;
}

i16 mouseinrect(const WindowRec& rect, i16 row, i16 col, i16 event) {
  if (nodriver()) return 0;
  bool inrows = rect.row <= row && row < rect.row + rect.high;
  bool incols = rect.col <= col && col < rect.col + rect.wide;
  i16 hit = 0;
  if (inrows && incols)
    hit = TRUE;
  else if (rect.style & kStyleVarrow) {
    if (col == rect.col + rect.wide && inrows)
      hit = 1;
    else if (row == rect.row + rect.high && incols)
      hit = 2;
  }
  if (hit != 0 && event == kEventArea) {
    i16 k = 0, sc = 0, ev = 0;
    getevent(k, sc, ev);
  }
  return hit;
}

i16 mouselabel(const WindowRec& rect, const bstr& labels, i16 row, i16 col, i16 mode, i16 event) {
  if (nodriver()) return 0;
  if (mouseinrect(rect, row, col, event) == 0) return 0;
  if ((mode & 3) == 1) {
    auto word = [](u8 c) { return c >= 33 && c <= 126; };
    int cols = platform::pc().video.cols;
    if (!word(screenchar(row, col))) return 0;
    int from = col, to = col;
    while (from > 1 && word(screenchar(row, from - 1))) --from;
    while (to <= cols && word(screenchar(row, to))) ++to;
    bstr w;
    for (int c = from; c < to; ++c) w += static_cast<char>(screenchar(row, c));
    // A label of several words matches where it stands on the row, whichever
    // of its words is under the pointer; that is more exact than the word.
    StrArray names;
    i16 count = 0;
    parse(labels, names, count, ",");
    for (i16 i = 1; i <= count; ++i) {
      const bstr label = trim(names(i));
      if (label.find(' ') == bstr::npos) continue;
      const int len = static_cast<int>(label.size());
      for (int start = std::max(1, col - len + 1); start <= col; ++start) {
        if ((start > 1 && word(screenchar(row, start - 1))) || word(screenchar(row, start + len))) continue;
        int k = 0;
        while (k < len && screenchar(row, start + k) == static_cast<u8>(label[static_cast<std::size_t>(k)]))
          ++k;
        if (k == len) return i;
      }
    }
    bstr list;
    for (char c : labels)
      if (c != ' ') list += c;
    parse(list, names, count, ",");
    for (i16 i = 1; i <= count; ++i)
      if (names(i) == w) return i;
    return 0;
  }
  if ((mode & 3) == 2) return static_cast<i16>(row - rect.row + 1);
  return 0;
}

// ---------------------------------------------------------------------------
// Driver functions the toolkit does not call itself

namespace {
void buttoninfo(u16 fn, i16 button, i16& status, i16& count, i16& x, i16& y) {
  if (nodriver()) return;
  auto r = call33(fn, static_cast<u16>(button));
  status = static_cast<i16>(r.ax), count = static_cast<i16>(r.bx);
  x = static_cast<i16>(r.cx), y = static_cast<i16>(r.dx);
}
}  // namespace

void mousepressinfo(i16 button, i16& status, i16& count, i16& x, i16& y) {
  buttoninfo(5, button, status, count, x, y);
}
void mousereleaseinfo(i16 button, i16& status, i16& count, i16& x, i16& y) {
  buttoninfo(6, button, status, count, x, y);
}
void mousexrange(i16 min, i16 max) {
  if (!nodriver()) call33(7, 0, static_cast<u16>(min), static_cast<u16>(max));
}
void mouseyrange(i16 min, i16 max) {
  if (!nodriver()) call33(8, 0, static_cast<u16>(min), static_cast<u16>(max));
}
void mousegraphcursor(i16 hotx, i16 hoty, i16 maskaddr) {
  if (!nodriver()) call33(9, static_cast<u16>(hotx), static_cast<u16>(hoty), static_cast<u16>(maskaddr));
}
void mousemotion(i16& x, i16& y) {
  if (nodriver()) return;
  auto r = call33(11);
  x = static_cast<i16>(r.cx), y = static_cast<i16>(r.dx);
}
void mouseratio(i16 x, i16 y) {
  if (!nodriver()) call33(15, 0, static_cast<u16>(x), static_cast<u16>(y));
}
void mousestatesize(i16& size) {
  if (nodriver()) return;
  size = static_cast<i16>(call33(21).bx);
}
void mousesavestate(i16 bufferaddr) {
  if (!nodriver()) call33(22, 0, 0, static_cast<u16>(bufferaddr));
}
void mouserestorestate(i16 bufferaddr) {
  if (!nodriver()) call33(23, 0, 0, static_cast<u16>(bufferaddr));
}
void mousesetsensitivity(i16 x, i16 y, i16 threshold) {
  if (!nodriver()) call33(26, static_cast<u16>(x), static_cast<u16>(y), static_cast<u16>(threshold));
}
void mousegetsensitivity(i16& x, i16& y, i16& threshold) {
  if (nodriver()) return;
  auto r = call33(27);
  x = static_cast<i16>(r.bx), y = static_cast<i16>(r.cx), threshold = static_cast<i16>(r.dx);
}
void mousesetpage(i16 page) {
  if (!nodriver()) call33(29, static_cast<u16>(page));
}
void mousegetpage(i16& page) {
  if (nodriver()) return;
  page = static_cast<i16>(call33(30).bx);
}
i16 mousesoftreset() {
  if (nodriver()) return 0;
  auto r = call33(33);
  S().mouseshown = 0;
  return static_cast<i16>(r.ax);
}
bstr mouseversion() {
  if (nodriver()) return "";
  auto r = call33(36);
  static const char* const kinds[] = {"", "bus", "serial", "InPort", "PS/2", "HP"};
  int major = r.bx >> 8, minor = r.bx & 0xFF, type = r.cx >> 8;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%x.%02x %s", major, minor, type >= 1 && type <= 5 ? kinds[type] : "");
  return rtrim(buf);
}

}  // namespace cdfkit
