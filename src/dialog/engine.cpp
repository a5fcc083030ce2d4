#include "dialog/engine.h"

#include <string_view>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "cdf/dialogengine.h"
#include "cdf/placement.h"
#include "cdf/sizing.h"
#include "dialog/items.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "util/globals.h"
#include "viewer/markup.h"
#include "viewer/viewer.h"

namespace cdfkit {
namespace {

// A "|V" marker that a variable text replaced.
struct Substitution {
  i16 item;
  std::size_t pos, length;
};

bool takesinput(u8 type) {
  return type == kItemMenu || type == kItemEdit || type == kItemPicklist || type == kItemCheckbox ||
         type == kItemExternal;
}

void removechar(bstr& s, char c) {
  for (std::size_t p = s.find(c); p != bstr::npos; p = s.find(c)) s.erase(p, 1);
}

bstr withouttrailingcr(const bstr& s) {
  std::size_t end = s.size();
  while (end > 0 && s[end - 1] == '\r') --end;
  return s.substr(0, end);
}

// Closes the window of every item, from the last one down to the dialog's.
void closeitemwindows(DialogItems& items) {
  for (long k = items.ubound(); k >= 0; --k)
    if (items(k).win.number != 0) winclose(items(k).win.number);
}

bool inside(const WindowRec& a, const WindowRec& b) {
  return a.row >= b.row && a.col >= b.col && a.row + a.high <= b.row + b.high &&
         a.col + a.wide <= b.col + b.wide;
}

// A display-only dialog is left with Enter, Escape or a hot key; a click
// outside it arrives as Escape, any other click does nothing.
i16 waitdismiss() {
  platform::show_cursor(false);
  for (;;) {
    i16 key = 0, scan = 0, event = 0;
    getevent(key, scan, event);
    if (event != kEventKey) continue;
    if (key == kKeyEnter || key == kKeyEsc || (key >= kKeyClicked && key <= kKeyGlobalHot)) return key;
  }
}

// The full time, whatever is typed meanwhile: keys stay in the buffer for
// the items after the pause.
void waitseconds(const bstr& seconds) {
  const double wait = val(seconds);
  double last = platform::timer(), passed = 0;
  while (passed < wait) {
    platform::host().wait_input(wait - passed);
    const double now = platform::timer();
    passed += now >= last ? now - last : now + 86400 - last;  // past midnight
    last = now;
  }
}

}  // namespace

// ---------------------------------------------------------------------------

bstr dialogtitle(const bstr& label) {
  const bstr& code = toolkitstate().colorcode;
  bstr first = label.substr(0, label.find('\r')), title;
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (!code.empty() && first.compare(i, code.size(), code) == 0) {
      i += code.size();  // and the set's character behind it
      continue;
    }
    title += first[i];
  }
  return title;
}

void itemwindow(const DialogItems& items, i16 k, WindowRec& window) {
  const WindowRec& w = items(k).win;
  window.row = w.row;
  window.col = w.col;
  window.wide = w.wide;
  window.high = w.high;
  window.number = w.number;
  window.style = w.style;
  if (k > 0) {
    window.row = wrap8(window.row + items(0).win.row - 1);
    window.col = wrap8(window.col + items(0).win.col - 1);
  }
}

void setmouseareas(const DialogItems& items) {
  auto& areas = screenstate().mouseareas;
  const long n = items.ubound();
  areas.redim(0, n);
  for (long k = 0; k <= n; ++k) {
    const u8 type = items(k).type;
    if (k != 0 && (type < kItemMenu || type > kItemMessage) && type != kItemExternal) continue;
    itemwindow(items, static_cast<i16>(k), areas(k));
    if (areas(k).style & kStyleVarrow) areas(k).wide = wrap8(areas(k).wide + 1);
  }
}

namespace {

// One call of the run loop: the dialog it runs, what the preparation worked
// out, and where the walk over the items stands.
struct DialogRun {
  DialogRun(DialogItems& i, StrArray& l, StrArray& v, StrArray& var, bstr& keys, DialogState& st, i16 c)
      : items(i),
        labels(l),
        values(v),
        variables(var),
        exitkeys(keys),
        state(st),
        colour(c),
        n(static_cast<i16>(i.ubound())) {}

  DialogItems& items;
  StrArray& labels;
  StrArray& values;
  StrArray& variables;
  bstr& exitkeys;
  DialogState& state;
  i16 colour;
  i16 n = 0;
  bool hasinput = false;  // some item stops for input; else the dialog waits to be dismissed
  std::vector<Substitution> substituted;
  WindowRec start;        // the dialog window as the caller handed it over
  i16 restartitem = 0;    // the item that asked for the last restart
  i16 k = 0;              // the item whose turn it is
  bool drawonly = false;  // the walk ends once every item is drawn
  bool drawn = false;     // ... and it has

  u16& phase() { return items(0).state; }
};

// How a turn ends (kDrawn: the walk of a dialog only drawn is over).
enum class Turn { kNext, kEnd, kExternal, kRestart, kDrawn };

// Tab and Shift+Tab only end an item's input when there is another item to
// go to.
void trimexitkeys(DialogRun& run) {
  int inputs = 0;
  for (i16 k = 1; k <= run.n; ++k)
    if (takesinput(run.items(k).type)) ++inputs;
  if (inputs < 2) {
    removechar(run.exitkeys, kKeyTab);
    removechar(run.exitkeys, kScanShiftTab);
  }
}

// A pick list of its own values that holds no list returns at once without
// reading a key: a dialog with nothing else to stop at would go round its
// items for ever, so it waits to be dismissed instead.
bool findsinput(const DialogRun& run) {
  auto nolist = [&](i16 k) {
    return run.items(k).type == kItemPicklist &&
           withouttrailingcr(run.labels.in_range(k) ? run.labels(k) : bstr()).empty() &&
           instr(run.values.in_range(k) ? run.values(k) : bstr(), "\r\n") == 0;
  };
  for (i16 k = 1; k <= run.n; ++k)
    if ((takesinput(run.items(k).type) && !nolist(k)) || run.items(k).type == kItemExit) return true;
  return false;
}

// The labels in in-line markup, the "|V" markers replaced by the variable
// texts in order; each replacement is remembered to be undone when the
// dialog is left at an external item.
void substitutevariables(DialogRun& run) {
  StrArray& labels = run.labels;
  StrArray& variables = run.variables;
  for (long v = variables.lbound(); v <= variables.ubound(); ++v) convertmarkup(variables(v), run.colour);
  long nextvar = 1;
  for (i16 k = 0; k <= run.n && labels.in_range(k); ++k) {
    convertmarkup(labels(k), run.colour);
    std::size_t from = 0;
    while (variables.in_range(nextvar)) {
      const std::size_t p = labels(k).find("|V", from);
      if (p == bstr::npos) break;
      const bstr& text = variables(nextvar++);
      labels(k).replace(p, 2, text);
      run.substituted.push_back({k, p, text.size()});
      from = p + text.size();
    }
  }
}

void prepare(DialogRun& run) {
  DialogItems& items = run.items;
  DialogState& state = run.state;
  // A values array shorter than the module has been reported by the
  // compiler ("a$() upper bound should be:"); it grows to hold the entries
  // of the items behind its end, which would otherwise stop the program.
  if (run.values.ubound() < run.n) run.values.redim_preserve(run.values.lbound(), run.n);
  // Element 0's state is the run phase alone: property words above the
  // first command line ("beep", "store", "norestore") set bits in it that
  // would leave the run in no phase at all, walking the items for ever.
  items(0).state &= kPhaseMeasure | kPhaseDraw;
  trimexitkeys(run);
  run.hasinput = findsinput(run);
  substitutevariables(run);
  if (state.relitem != 0 && state.relitem <= run.n) {
    DialogItem& r = items(state.relitem);
    r.win.row = wrap8(r.win.row - (items(0).win.row - 1));
    r.win.col = wrap8(r.win.col - (items(0).win.col - 1));
    state.relitem = 0;
  }
  run.start = items(0).win;
  if (screenstate().hitarea != 0 && state.key == 0) state.key = kKeyClicked;
}

// Where the walk starts, after the preparation and after every restart.
void startwalk(DialogRun& run) {
  DialogItems& items = run.items;
  DialogState& state = run.state;
  const WindowRec& start = run.start;
  if (state.current & kFirstRun) {
    sizeitems(items, run.n, run.labels, run.values);
    state.current &= kCurrentItem;
  }
  if (run.phase() == kPhaseMeasure) {
    // Item 0's text line is the dialog's title, shown in its frame; the
    // window widens to hold it.
    if (run.labels.in_range(0) && !withouttrailingcr(run.labels(0)).empty())
      items(0).win.title = dialogtitle(run.labels(0));
    winfit(items(0).win);
    state.key = 0;
  } else if (items(0).win.row != start.row || items(0).win.col != start.col ||
             items(0).win.wide != start.wide || items(0).win.high != start.high) {
    // Measured, placed and opened anew where the caller moved it (opening it
    // here as well would leave a window behind that nothing closes).
    closeitemwindows(items);
    state.current = 0;
    run.phase() = kPhaseMeasure;
    state.key = 0;
  }
  run.k = state.current;
  setmouseareas(items);
  if (run.phase() != kPhaseInteractive) return;
  auto& painted = dialogengine().painted;
  for (i16 i = run.n; i >= 1; --i) {
    if (!(items(i).state & kStateNeverRun)) continue;
    const std::size_t p = painted.find(static_cast<char>(i));
    if (p == bstr::npos) {
      painted += static_cast<char>(i);
      WindowRec w;
      itemwindow(items, i, w);
      winwipe(w, run.colour);
    } else {
      painted.erase(p, 1);
    }
  }
}

// 1. A click on another item.
void followclick(DialogRun& run) {
  auto& screen = screenstate();
  if (run.state.key != kKeyClicked) return;
  const i16 r = screen.hitarea;
  if (r == run.k || r == run.k + 1) {
    run.phase() = kPhaseInteractive;
    run.k = r;
    run.state.key = 0;
    screen.hitarea = 0;
  } else if (r != 0) {
    run.phase() = kPhaseDraw;
    if (run.k >= run.n) run.k = 0;
  }
}

// 2. The next item; false when the key leaves the dialog.
bool nextitem(DialogRun& run) {
  DialogState& state = run.state;
  if (run.phase() != kPhaseInteractive) {
    ++run.k;
    return true;
  }
  switch (state.key) {
    case kKeyClicked:
    case kKeyStay:
      break;
    case kKeyTab:
    case kKeyEnter:
    case kScanDown:
      ++run.k;
      break;
    case kScanShiftTab:
    case kScanUp:
      --run.k;
      break;
    case kKeyEsc:
    case kKeyCtrlEnter:
    case kKeyMenuHot:
    case kKeyGlobalHot:
      if (run.k + 1 > run.n || run.items(run.k + 1).type != kItemExternal) return false;
      ++run.k;
      break;
    default:
      // Another of the caller's exit keys: handed to the caller where an
      // external item follows, else the item takes its turn again.
      if (run.k + 1 <= run.n && run.items(run.k + 1).type == kItemExternal) {
        ++run.k;
        break;
      }
      state.key = kKeyEnter;
      break;
  }
  return true;
}

// 3. Wrap-around at either end; false when a display-only dialog has been
// dismissed.
bool wraparound(DialogRun& run) {
  DialogItems& items = run.items;
  if (run.k > run.n) {
    if (run.phase() == kPhaseMeasure) {
      placeitems(items, run.n);
      if (!run.state.module.empty() && overflowitem(items, run.n) != 0) {
        // A module whose items lie past the screen's edge is not run (an
        // item there could be neither drawn nor edited): reported, and the
        // dialog ends as one whose module is missing. A caller that runs
        // items of its own (no module) sees to their places itself.
        progerror("Dialog box does not fit on the screen: " + run.state.module);
        run.state.key = 0;
        return false;
      }
      run.phase() = kPhaseDraw;
      items(0).win.style = static_cast<i16>(items(0).win.style | kStyleOpened);
      winopen(items(0).win, run.colour);
      setmouseareas(items);
      run.k = 0;
    } else if (run.phase() == kPhaseDraw) {
      if (run.drawonly) {
        run.drawn = true;
        return false;
      }
      if (items(0).opts != 0 || !run.hasinput) {
        run.state.key = waitdismiss();
        return false;
      }
      run.phase() = kPhaseInteractive;
      run.state.key = kKeyEnter;
      run.k = run.restartitem;
    } else {
      run.k = 1;
    }
  } else if (run.k < 1 && run.phase() == kPhaseInteractive) {
    run.k = run.n;
  }
  return true;
}

// 5. The message that goes with the item.
void showmessage(DialogRun& run, const DialogItem& item) {
  DialogItems& items = run.items;
  auto& engine = dialogengine();
  const i16 n = run.n;
  if (run.phase() != kPhaseInteractive || item.msgitem == 0 || item.msgitem > n) return;
  const i16 m = item.msgitem;
  WindowRec mw;
  itemwindow(items, m, mw);
  if (engine.shownmessage != 0 && engine.shownmessage != run.k && engine.shownmessage <= n) {
    const i16 old = items(engine.shownmessage).msgitem;
    if (old >= 1 && old <= n) {
      WindowRec ow;
      itemwindow(items, old, ow);
      if (!inside(ow, mw)) winwipe(ow, run.colour);
    }
  }
  engine.shownmessage = static_cast<u16>(run.k);
  windecorate(mw, run.colour);
  showtext(mw, run.labels(m), 1, 0, 0, std::max<i16>(1, mw.wide), run.colour);
}

// An external item is the caller's in every phase: it measures, draws and
// runs it itself, then calls the loop again to go on.
void leaveatexternal(DialogRun& run, DialogItem& item) {
  run.state.current = static_cast<u8>(run.k);
  run.state.relitem = static_cast<u8>(run.k);
  item.win.row = wrap8(item.win.row + run.items(0).win.row - 1);
  item.win.col = wrap8(item.win.col + run.items(0).win.col - 1);
  for (auto s = run.substituted.rbegin(); s != run.substituted.rend(); ++s)
    run.labels(s->item).replace(s->pos, s->length, "|V");
}

// 4. to 8.: item k's turn.
Turn taketurn(DialogRun& run) {
  DialogItems& items = run.items;
  DialogState& state = run.state;
  const i16 k = run.k;
  DialogItem& item = items(k);
  const u16 phase = run.phase();
  // 4.
  const bstr label = withouttrailingcr(run.labels.in_range(k) ? run.labels(k) : bstr());
  item.win.style = static_cast<i16>(item.win.style | kStyleHadTurn);
  // 5.
  showmessage(run, item);
  // 6.
  if (item.state & kStateNeverRun) return Turn::kNext;
  WindowRec win;
  itemwindow(items, k, win);
  const u16 flag = phase == kPhaseMeasure ? kMeasureOnly : phase;
  if (phase == kPhaseInteractive && (item.state & kStateBeep) && item.type != kItemEdit) softbeep();

  // The items the run loop handles itself.
  if (phase == kPhaseInteractive && item.type == kItemExit && state.key != kKeyTab &&
      state.key != kScanShiftTab) {
    state.key = 0;
    return Turn::kEnd;
  }
  if (item.type == kItemExternal) {
    leaveatexternal(run, item);
    return Turn::kExternal;
  }

  // 7.
  const auto& handlers = itemhandlers();
  i16 key = 0;
  bool restartasked = false;
  if (item.type < handlers.size() && handlers[item.type] != nullptr) {
    ItemCall call{items, run.labels, run.values, state, k, win, label, run.exitkeys, flag, run.colour};
    key = handlers[item.type](call);
    restartasked = call.restart;
  }
  // 8.
  items(k).win.number = win.number;
  if (restartasked) {
    closeitemwindows(items);
    run.phase() = kPhaseMeasure;
    state.key = 0;
    state.current = kFirstRun;
    run.restartitem = k;
    return Turn::kRestart;
  }
  if (key != 0) state.key = key;
  if (state.key != kKeyClicked && run.phase() == kPhaseInteractive && (items(k).state & kStateDelay) &&
      run.values.in_range(k))
    waitseconds(run.values(k));
  return Turn::kNext;
}

// Walks the items until the dialog ends, is left at an external item, or
// an item asks for a restart.
Turn walkitems(DialogRun& run) {
  for (;;) {
    followclick(run);
    if (!nextitem(run) || !wraparound(run)) return run.drawn ? Turn::kDrawn : Turn::kEnd;
    if (run.k == 0) continue;  // the dialog itself has no turn
    const Turn turn = taketurn(run);
    if (turn != Turn::kNext) return turn;
  }
}

// The dialog ends: its windows close unless the item that ended it asks to
// stay on screen, and it takes no more clicks.
void finishdialog(DialogRun& run) {
  DialogItems& items = run.items;
  run.state.current = 0;
  const DialogItem& last = items(run.k >= 0 && run.k <= run.n ? run.k : 0);
  if (!((last.state & kStateNoRestore) && last.type != kItemExit)) closeitemwindows(items);
  screenstate().hitarea = 0;
  screenstate().mouseareas.redim(0, 0);
  platform::show_cursor(false);
}

}  // namespace

namespace {

Turn runloop(DialogItems& items, StrArray& labels, StrArray& values, StrArray& variables, bstr& exitkeys,
             DialogState& state, i16 colour, bool drawonly) {
  DialogRun run(items, labels, values, variables, exitkeys, state, colour);
  run.drawonly = drawonly;
  prepare(run);
  Turn turn;
  do {
    startwalk(run);
    turn = walkitems(run);
  } while (turn == Turn::kRestart);
  // Left at an external item, or drawn for a caller that only shows it, the
  // dialog stays as it stands.
  if (turn == Turn::kEnd) finishdialog(run);
  return turn;
}

}  // namespace

void dialogloop(DialogItems& items, StrArray& labels, StrArray& values, StrArray& variables, bstr& exitkeys,
                DialogState& state, i16 colour) {
  runloop(items, labels, values, variables, exitkeys, state, colour, false);
}

bool drawdialog(DialogItems& items, StrArray& labels, StrArray& values, StrArray& variables, bstr& exitkeys,
                DialogState& state, i16 colour) {
  return runloop(items, labels, values, variables, exitkeys, state, colour, true) == Turn::kDrawn;
}

// ---------------------------------------------------------------------------

namespace {

// The stored text of an edit item goes between double quotes on one line;
// one that cannot be written so is not stored.
bool storable(const bstr& text) { return text.find_first_of("\"\r\n") == bstr::npos; }

}  // namespace

void storeresults(DialogItems& items, StrArray& lines, StrArray& comments, StrArray& values,
                  DialogState& state) {
  // What the file holds: the module stands there as it was read (or last
  // stored), wherever other write-backs have moved it meanwhile.
  const StrArray read = lines;
  bool changed = false;
  for (long k = 1; k <= items.ubound(); ++k) {
    const DialogItem& item = items(k);
    if (!(item.state & kStateStore) || !lines.in_range(item.line) || item.line == 0) continue;
    bstr& line = lines(item.line);
    // Where the compiler read the value: behind the "store" it noted.
    const std::size_t indent = line.find_first_not_of(' ');
    static constexpr std::string_view kWord = "store";
    if (indent == bstr::npos || item.storeat == 0) continue;
    const std::size_t p = indent + item.storeat - 1;
    if (p < kWord.size() || p > line.size() ||
        std::string_view(line).substr(p - kWord.size(), kWord.size()) != kWord)
      continue;
    bstr next = line;
    if (item.type == kItemEdit) {
      // A password is never written into the file.
      if (item.opts & kEditPassword) continue;
      const bstr entry = values.in_range(k) ? values(k) : bstr();
      const bstr text = entry.substr(0, entry.find('\r'));
      if (!storable(text)) {
        progerror("Item " + ltrim(numstr(k)) + (state.module.empty() ? bstr() : " of " + state.module) +
                  " not stored: its text holds a double quote or a line break");
        ++cdfstate().unwritten;
        continue;
      }
      // The compiler takes the first quoted text behind the word: exactly
      // that one is replaced, the blanks in front of it kept.
      const std::size_t open = next.find('"', p);
      const std::size_t close = open == bstr::npos ? bstr::npos : next.find('"', open + 1);
      if (close == bstr::npos)
        next.insert(p, " \"" + text + "\"");
      else
        next.replace(open, close - open + 1, "\"" + text + "\"");
    } else {
      // The number the compiler reads behind the word: blanks, a sign, then
      // digits.
      std::size_t end = p;
      while (end < next.size() && next[end] == ' ') ++end;
      if (end < next.size() && (next[end] == '-' || next[end] == '+')) ++end;
      while (end < next.size() && next[end] >= '0' && next[end] <= '9') ++end;
      bstr digits = numstr(static_cast<long>(item.value));
      next.replace(p, end - p, ltrim(digits));
    }
    if (next != line) {
      line = next;
      changed = true;
    }
  }
  if (!changed) return;
  if (state.module.empty())
    writemodule(lines, comments, state.startpos, state.endpos);
  else
    storemodule(state.module, read, comments, lines, comments, state.startpos, state.endpos);
}

// ---------------------------------------------------------------------------

namespace {

// A dialog run gives back what it found, however it ends (finished, left at
// an external item, or an error thrown through it): the mouse areas, which
// are an outer dialog's when this one runs inside one of its turns, and
// whether the cursor was shown.
class DialogScope {
 public:
  DialogScope() : areas_(screenstate().mouseareas), cursor_(platform::pc().video.cursor_visible) {}
  ~DialogScope() {
    screenstate().mouseareas = std::move(areas_);
    if (platform::pc().video.cursor_visible != cursor_) platform::show_cursor(cursor_);
  }
  DialogScope(const DialogScope&) = delete;
  DialogScope& operator=(const DialogScope&) = delete;

 private:
  BArray<WindowRec> areas_;
  bool cursor_;
};

}  // namespace

i16 rundialogv(DialogItems& items, const bstr& name, StrArray& values, StrArray& variables, i16 colour) {
  const DialogScope scope;
  StrArray lines, comments, labels;
  DialogState state;
  if (!loaddialog(items, name, lines, comments, labels, values, state, colour)) return 0;
  bstr exitkeys = bstr{kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab, kKeyEnter};
  // No caller here measures or draws an external item: the loop goes on
  // past it until the user reaches one (or the dialog ends).
  do dialogloop(items, labels, values, variables, exitkeys, state, colour);
  while (state.current != 0 && items(0).state != kPhaseInteractive);
  storeresults(items, lines, comments, values, state);
  return state.key;
}

i16 rundialog(DialogItems& items, const bstr& name, i16 colour) {
  StrArray values, variables;
  return rundialogv(items, name, values, variables, colour);
}

}  // namespace cdfkit
