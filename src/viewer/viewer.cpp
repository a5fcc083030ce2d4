#include "viewer/viewer.h"

#include "cdf/cdfstore.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "util/globals.h"
#include "viewer/textmodule.h"

namespace cdfkit {
namespace {

// Prints the runs of a converted line from (row, col) on, never past the
// right edge of the screen (the console would wrap there).
void printruns(const std::vector<MarkedRun>& runs, int row, int col) {
  int cols = platform::pc().video.cols;
  for (auto& run : runs) {
    setcolorset(run.set);
    if (run.text.empty() || col > cols) continue;
    bstr part = run.text.substr(0, static_cast<std::size_t>(cols - col + 1));
    printat(row, col, part);
    col += static_cast<int>(part.size());
  }
  if (col <= cols) platform::locate(row, col);
}

// One row of a block display: the line converted, aligned as it asks.
void showrow(WindowRec& w, int row, bstr line, i16 indent, i16 colour, bool aligned) {
  convertmarkup(line, colour);
  WindowRec ap = w;
  ap.row = wrap8(row);
  lineview(ap, line, 0, indent, w.wide, aligned ? markupalign(line) : 0, colour);
}

}  // namespace

void lineview(WindowRec& ap, bstr text, i16 scroll, i16 indent, i16 fieldwidth, i16 align, i16 colour) {
  if (ap.wide == 0) progerror("ap.wide unspecified in lineview()");
  long v = visiblelength(text);
  long pad = static_cast<long>(indent) - scroll;
  if (align == kAlignCentre)
    pad += (fieldwidth - v) / 2;  // truncated, as integer division of the platform
  else if (align == kAlignRight)
    pad += fieldwidth - v;
  pad = std::min<long>(pad, ap.wide);
  if (pad < 0) cutfront(text, -pad);
  long rpad = std::min<long>(ap.wide, ap.wide - v - pad);
  if (rpad < 0) cutback(text, -rpad);

  auto& video = platform::pc().video;
  ap.row = wrap8(std::clamp<int>(ap.row, 1, video.rows));
  ap.col = wrap8(std::clamp<int>(ap.col, 1, video.cols));
  platform::locate(ap.row, ap.col);
  if (pad > 0) text = space(pad) + text;

  setcolorset(colour);
  auto runs = markedruns(text, colour);
  if (rpad > 0) runs.back().text += space(rpad);
  printruns(runs, ap.row, ap.col);
  setcolorset(colour);
}

void showtext(WindowRec& window, bstr text, i16 start, i16 scroll, i16 indent, i16 width, i16 colour) {
  winprepare(window, colour);
  if (!text.empty() && text.back() != '\r') text += '\r';
  std::size_t pos = static_cast<std::size_t>(std::max<i16>(1, start)) - 1;
  u8 first = window.row;
  for (int r = 0; r < window.high; ++r) {
    bstr line;
    std::size_t cr = pos < text.size() ? text.find('\r', pos) : bstr::npos;
    if (cr != bstr::npos) {
      line = text.substr(pos, cr - pos);
      pos = cr + 1;
    } else {
      pos = text.size();
    }
    window.row = wrap8(first + r);
    lineview(window, line, scroll, indent, width, markupalign(line), colour);
  }
  window.row = first;
}

void showlines(WindowRec& window, const StrArray& lines, i16 first, i16 indent, i16 colour) {
  winprepare(window, colour);
  first = std::max<i16>(1, first);
  for (int r = 0; r < window.high; ++r) {
    long i = first + r;
    showrow(window, window.row + r, i <= lines.ubound() ? lines(i) : bstr(), indent, colour, true);
  }
}

namespace {

// What the scrolling viewer shows: the lines of an array, or those of a text
// module, read from its file as they come into view.
struct ArrayLines {
  const StrArray& lines;
  bool complete() const { return true; }
  void index_to(long) {}
  void finish() {}
  long count() const { return lines.ubound(); }
  std::vector<bstr> read(long first, long n) const {
    std::vector<bstr> out;
    for (long i = std::max(1L, first); i < first + n && i <= lines.ubound(); ++i) out.push_back(lines(i));
    return out;
  }
};

// A module found missing once indexed (no end marker behind its header) is
// reported then and shown as an empty text.
struct ModuleLines {
  TextModule& module;
  bool reported = false;
  bool complete() const { return module.complete(); }
  void index_to(long n) {
    module.index_to(n);
    report();
  }
  void finish() {
    module.finish();
    report();
  }
  void report() {
    if (module.missing() && !reported) progerror("Invalid Listname: " + module.name());
    reported = reported || module.missing();
  }
  long count() const { return module.estimate(); }
  std::vector<bstr> read(long first, long n) { return module.read(first, n); }
};

// The scroll bar for `n` lines shown from `top` on. Counts beyond what the
// bar takes are scaled down, its ends kept where they are.
void linebar(const WindowRec& w, long n, long top, i16 attr, i32 vchars) {
  constexpr long kBarRange = 30000;
  const long over = n - w.high;
  if (over <= kBarRange) {
    vscrollbar(w, 1, static_cast<i16>(n), static_cast<i16>(top), attr, vchars);
    return;
  }
  long t = top - 1;
  if (t > 0) t = t >= over ? kBarRange : std::clamp<long>(t * kBarRange / over, 1, kBarRange - 1);
  vscrollbar(w, 1, static_cast<i16>(kBarRange + w.high), static_cast<i16>(t + 1), attr, vchars);
}

template <class Source>
i16 viewsource(WindowRec& window, Source& lines, long& first, i16 indent, const bstr& exitkeys, i16 colour) {
  winprepare(window, colour);
  i16 attr = 0;
  i32 hchars = 0, vchars = 0;
  scrollstyle(window, wrap16(colour + 1), attr, hchars, vchars);
  for (;;) {
    lines.index_to(first + window.high - 1);
    long n = lines.count();
    first = std::max<long>(1, std::min<long>(first, n - window.high + 1));
    if (window.style & kStyleVarrow) linebar(window, n, first, attr, vchars);
    const std::vector<bstr> shown = lines.read(first, window.high);
    for (int r = 0; r < window.high; ++r) {
      const auto i = static_cast<std::size_t>(r);
      showrow(window, window.row + r, i < shown.size() ? shown[i] : bstr(), indent, colour, false);
    }
    if (!lines.complete()) {
      // The first screen goes out before the rest of the text is indexed;
      // the scroll bar then follows the count.
      eventscreen();
      platform::host().present();
      lines.finish();
      continue;
    }

    i16 key = 0, scan = 0, event = kEventNowait;  // nowait: a held button scrolls on
    getevent(key, scan, event);
    i16 move = 0;
    if (event == kEventKey) {
      i16 code = key != 0 ? key : scan;
      if ((code >= kKeyClicked && code <= kKeyGlobalHot) ||
          (code > kKeyGlobalHot && instr(exitkeys, chr(code)) > 0)) {
        platform::locate(1, 1);
        platform::show_cursor(false);
        return code;
      }
      if (key == 0) move = scan;
    } else if (event == kEventPress || event == kEventArea) {
      // Only the scroll column takes clicks; mouseinrect consumes a kept one.
      if (mouseinrect(window, key, scan, event) == 1)
        move = key < window.row + window.high / 2 ? kScanUp : kScanDown;
    }
    long page = window.high - 1;
    switch (move) {
      case kScanDown:
        first = first + 1;
        break;
      case kScanUp:
        first = first - 1;
        break;
      case kScanPgDn:
        first = first + page;
        break;
      case kScanPgUp:
        first = first - page;
        break;
      case kScanCtrlHome:
        first = 1;
        break;
      case kScanCtrlEnd:
        first = std::max<long>(1, n - window.high + 1);
        break;
      default:
        break;
    }
  }
}

}  // namespace

i16 viewlines(WindowRec& window, const StrArray& lines, i16& first, i16 indent, const bstr& exitkeys,
              i16 colour) {
  ArrayLines source{lines};
  long top = first;
  i16 key = viewsource(window, source, top, indent, exitkeys, colour);
  first = static_cast<i16>(std::min<long>(top, 32767));
  return key;
}

void printmarked(const bstr& text, const bstr& /*second*/, const bstr& tail, i16 colour) {
  setcolorset(colour);
  for (auto& run : markedruns(text, colour)) {
    setcolorset(run.set);
    if (!run.text.empty()) platform::print(run.text);
  }
  if (!tail.empty()) platform::print(tail);
}

bool readtextmodule(const bstr& name, StrArray& lines) {
  StrArray comments;
  i32 startpos = 0, endpos = 0;
  lines.redim(0, 0);
  if (!readmodule(name, lines, comments, startpos, endpos)) return false;
  for (long i = 1; i <= lines.ubound(); ++i) expandtabs(lines(i));
  return true;
}

void showmodule(WindowRec& window, const bstr& name, i16 indent, i16 colour) {
  TextModule module;
  bool found = module.open(name, window.high);
  StrArray lines;
  if (found) {
    // Only what the window shows is read; the end marker behind it decides
    // whether there is a module at all.
    module.finish();
    found = !module.missing();
    const std::vector<bstr> shown = module.read(1, window.high);
    lines.redim(0, static_cast<long>(shown.size()));
    for (std::size_t i = 0; i < shown.size(); ++i) lines(static_cast<long>(i) + 1) = shown[i];
  }
  if (!found) progerror("Invalid Listname: " + name);
  showlines(window, found ? lines : StrArray(), 1, indent, colour);
}

i16 viewmodule(WindowRec& window, const bstr& name, i16 indent, const bstr& exitkeys, i16 colour) {
  TextModule module;
  if (!module.open(name, window.high)) {
    progerror("Invalid Listname: " + name);
    StrArray none;
    i16 first = 1;
    return viewlines(window, none, first, indent, exitkeys, colour);
  }
  return viewmodule(window, module, indent, exitkeys, colour);
}

i16 viewmodule(WindowRec& window, TextModule& module, i16 indent, const bstr& exitkeys, i16 colour) {
  ModuleLines source{module};
  long first = 1;
  return viewsource(window, source, first, indent, exitkeys, colour);
}

}  // namespace cdfkit
