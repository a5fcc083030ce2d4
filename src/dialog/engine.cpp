#include "dialog/engine.h"

#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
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

void dialogloop(DialogItems& items, StrArray& labels, StrArray& values, StrArray& variables, bstr& exitkeys,
                DialogState& state, i16 colour) {
  auto& engine = dialogengine();
  auto& screen = screenstate();
  const i16 n = static_cast<i16>(items.ubound());
  const auto& handlers = itemhandlers();
  // A values array shorter than the module has been reported by the
  // compiler ("a$() upper bound should be:"); it grows to hold the entries
  // of the items behind its end, which would otherwise stop the program.
  if (values.ubound() < n) values.redim_preserve(values.lbound(), n);

  // Preparation. Element 0's state is the run phase alone: property words
  // above the first command line ("beep", "store", "norestore") set bits in
  // it that would leave the run in no phase at all, walking the items for
  // ever.
  items(0).state &= kPhaseMeasure | kPhaseDraw;
  int inputs = 0;
  for (i16 k = 1; k <= n; ++k)
    if (takesinput(items(k).type)) ++inputs;
  if (inputs < 2) {
    removechar(exitkeys, 9);
    removechar(exitkeys, kScanShiftTab);
  }
  // A pick list of its own values that holds no list returns at once
  // without reading a key: a dialog with nothing else to stop at would go
  // round its items for ever, so it waits to be dismissed instead.
  auto nolist = [&](i16 k) {
    return items(k).type == kItemPicklist &&
           withouttrailingcr(labels.in_range(k) ? labels(k) : bstr()).empty() &&
           instr(values.in_range(k) ? values(k) : bstr(), "\r\n") == 0;
  };
  bool hasinput = false;
  for (i16 k = 1; k <= n; ++k)
    if ((takesinput(items(k).type) && !nolist(k)) || items(k).type == kItemExit) hasinput = true;

  for (long v = variables.lbound(); v <= variables.ubound(); ++v) convertmarkup(variables(v), colour);
  std::vector<Substitution> substituted;
  long nextvar = 1;
  for (i16 k = 0; k <= n && labels.in_range(k); ++k) {
    convertmarkup(labels(k), colour);
    std::size_t from = 0;
    while (variables.in_range(nextvar)) {
      const std::size_t p = labels(k).find("|V", from);
      if (p == bstr::npos) break;
      const bstr& text = variables(nextvar++);
      labels(k).replace(p, 2, text);
      substituted.push_back({k, p, text.size()});
      from = p + text.size();
    }
  }
  if (state.relitem != 0 && state.relitem <= n) {
    DialogItem& r = items(state.relitem);
    r.win.row = wrap8(r.win.row - (items(0).win.row - 1));
    r.win.col = wrap8(r.win.col - (items(0).win.col - 1));
    state.relitem = 0;
  }
  const WindowRec start = items(0).win;
  if (screen.hitarea != 0 && state.key == 0) state.key = kKeyClicked;

  i16 restartitem = 0;
  i16 k = 0;

  auto finish = [&] {
    state.current = 0;
    const DialogItem& last = items(k >= 0 && k <= n ? k : 0);
    if (!((last.state & kStateNoRestore) && last.type != kItemExit)) closeitemwindows(items);
    screen.hitarea = 0;
    screen.mouseareas.redim(0, 0);
    platform::show_cursor(false);
  };

restart:
  if (state.current & kFirstRun) {
    sizeitems(items, n, labels, values);
    state.current &= kCurrentItem;
  }
  if (items(0).state == kPhaseMeasure) {
    // Item 0's text line is the dialog's title, shown in its frame; the
    // window widens to hold it.
    if (labels.in_range(0) && !withouttrailingcr(labels(0)).empty())
      items(0).win.title = dialogtitle(labels(0));
    winfit(items(0).win);
    state.key = 0;
  } else if (items(0).win.row != start.row || items(0).win.col != start.col ||
             items(0).win.wide != start.wide || items(0).win.high != start.high) {
    // Measured, placed and opened anew where the caller moved it (opening it
    // here as well would leave a window behind that nothing closes).
    closeitemwindows(items);
    state.current = 0;
    items(0).state = kPhaseMeasure;
    state.key = 0;
  }
  k = state.current;
  setmouseareas(items);
  if (items(0).state == kPhaseInteractive) {
    for (i16 i = n; i >= 1; --i) {
      if (!(items(i).state & kStateNeverRun)) continue;
      const std::size_t p = engine.painted.find(static_cast<char>(i));
      if (p == bstr::npos) {
        engine.painted += static_cast<char>(i);
        WindowRec w;
        itemwindow(items, i, w);
        winwipe(w, colour);
      } else {
        engine.painted.erase(p, 1);
      }
    }
  }

  for (;;) {
    u16& phase = items(0).state;
    // 1. A click on another item.
    if (state.key == kKeyClicked) {
      const i16 r = screen.hitarea;
      if (r == k || r == k + 1) {
        phase = kPhaseInteractive;
        k = r;
        state.key = 0;
        screen.hitarea = 0;
      } else if (r != 0) {
        phase = kPhaseDraw;
        if (k >= n) k = 0;
      }
    }
    // 2. The next item.
    if (phase != kPhaseInteractive) {
      ++k;
    } else {
      switch (state.key) {
        case kKeyClicked:
        case kKeyStay:
          break;
        case kKeyTab:
        case kKeyEnter:
        case kScanDown:
          ++k;
          break;
        case kScanShiftTab:
        case kScanUp:
          --k;
          break;
        case kKeyEsc:
        case kKeyCtrlEnter:
        case kKeyMenuHot:
        case kKeyGlobalHot:
          if (k + 1 <= n && items(k + 1).type == kItemExternal) {
            ++k;
          } else {
            finish();
            return;
          }
          break;
        default:
          state.key = kKeyEnter;
          break;
      }
    }
    // 3. Wrap-around.
    if (k > n) {
      if (phase == kPhaseMeasure) {
        phase = kPhaseDraw;
        items(0).win.style = static_cast<i16>(items(0).win.style | kStyleOpened);
        placeitems(items, n);
        winopen(items(0).win, colour);
        setmouseareas(items);
        k = 0;
      } else if (phase == kPhaseDraw) {
        if (items(0).opts != 0 || !hasinput) {
          state.key = waitdismiss();
          finish();
          return;
        }
        phase = kPhaseInteractive;
        state.key = kKeyEnter;
        k = restartitem;
      } else {
        k = 1;
      }
    } else if (k < 1 && phase == kPhaseInteractive) {
      k = n;
    }
    if (k == 0) continue;  // the dialog itself has no turn

    DialogItem& item = items(k);
    // 4.
    const bstr label = withouttrailingcr(labels.in_range(k) ? labels(k) : bstr());
    item.win.style = static_cast<i16>(item.win.style | kStyleHadTurn);
    // 5. The message that goes with the item.
    if (phase == kPhaseInteractive && item.msgitem != 0 && item.msgitem <= n) {
      const i16 m = item.msgitem;
      WindowRec mw;
      itemwindow(items, m, mw);
      if (engine.shownmessage != 0 && engine.shownmessage != k && engine.shownmessage <= n) {
        const i16 old = items(engine.shownmessage).msgitem;
        if (old >= 1 && old <= n) {
          WindowRec ow;
          itemwindow(items, old, ow);
          if (!inside(ow, mw)) winwipe(ow, colour);
        }
      }
      engine.shownmessage = static_cast<u16>(k);
      windecorate(mw, colour);
      showtext(mw, labels(m), 1, 0, 0, std::max<i16>(1, mw.wide), colour);
    }
    // 6.
    if (item.state & kStateNeverRun) continue;
    WindowRec win;
    itemwindow(items, k, win);
    const u16 flag = phase == kPhaseMeasure ? kMeasureOnly : phase;
    if (phase == kPhaseInteractive && (item.state & kStateBeep) && item.type != kItemEdit) softbeep();

    // The items the run loop handles itself.
    if (phase == kPhaseInteractive && item.type == kItemExit && state.key != kKeyTab &&
        state.key != kScanShiftTab) {
      state.key = 0;
      finish();
      return;
    }
    // An external item is the caller's in every phase: it measures, draws
    // and runs it itself, then calls the loop again to go on.
    if (item.type == kItemExternal) {
      state.current = static_cast<u8>(k);
      state.relitem = static_cast<u8>(k);
      item.win.row = wrap8(item.win.row + items(0).win.row - 1);
      item.win.col = wrap8(item.win.col + items(0).win.col - 1);
      for (auto s = substituted.rbegin(); s != substituted.rend(); ++s)
        labels(s->item).replace(s->pos, s->length, "|V");
      return;
    }

    // 7.
    i16 key = 0;
    bool restartasked = false;
    if (item.type < handlers.size() && handlers[item.type] != nullptr) {
      ItemCall call{items, labels, values, state, k, win, label, exitkeys, flag, colour};
      key = handlers[item.type](call);
      restartasked = call.restart;
    }
    // 8.
    items(k).win.number = win.number;
    if (restartasked) {
      closeitemwindows(items);
      items(0).state = kPhaseMeasure;
      state.key = 0;
      state.current = kFirstRun;
      restartitem = k;
      goto restart;
    }
    if (key != 0) state.key = key;
    if (state.key != kKeyClicked && items(0).state == kPhaseInteractive && (items(k).state & kStateDelay) &&
        values.in_range(k))
      waitseconds(values(k));
  }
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
    const std::size_t p = afterword(line, "store");  // where the compiler read the word
    if (p == bstr::npos) continue;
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
      // The number the compiler reads behind the word: blanks, then digits.
      std::size_t end = p;
      while (end < next.size() && next[end] == ' ') ++end;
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

i16 rundialogv(DialogItems& items, const bstr& name, StrArray& values, StrArray& variables, i16 colour) {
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
