#include "stddlg/colordlg.h"

#include <cstdlib>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "cdf/dialogitem.h"
#include "cdf/sizing.h"
#include "dialog/colorlist.h"
#include "dialog/engine.h"
#include "dialog/items.h"
#include "dialog/messages.h"
#include "dialog/picklist.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "util/strings.h"
#include "viewer/markup.h"
#include "viewer/viewer.h"

namespace cdfkit {
namespace {

constexpr i16 kList = 3, kSample = 4, kGrid = 5, kSample2 = 6;
constexpr i16 kSampleSet = 7;  // the samples' windows

const bstr& sampletext() {
  static const bstr text = bstr("\r") + bstr{27, 0, static_cast<char>(kAlignCentre)} + "Sample Text\r\r";
  return text;
}

// The grid's last background row.
int lastbackground() {
  const auto& s = screenstate();
  return s.brightbg != FALSE || s.displaytype == 2 ? 15 : 7;
}

// The sets whose change redraws the whole dialog: the dialog colours of the
// colour bases 7 and 16, whose frame sets are copied to the other frames.
bool dialogset(i16 s) { return s == 7 || s == 8 || s == 16 || s == 17; }

void copyset(i16 from, i16 to) {
  auto& t = screenstate().colortable;
  if (to > t.ubound(2) || from > t.ubound(2)) return;
  t(0, to) = t(0, from);
  t(1, to) = t(1, from);
}

bool sametable(const BArray2<u8>& a, const BArray2<u8>& b) {
  if (a.ubound(2) != b.ubound(2)) return false;
  for (long i = 0; i <= a.ubound(2); ++i)
    if (a(0, i) != b(0, i) || a(1, i) != b(1, i)) return false;
  return true;
}

// On a display that folds light colours into dark ones the table holds the
// dark colours of every set: a set the user did not touch is written with
// the names its line has, so that its light colours are not lost.
void putchangedsets(const bstr& listname, const BArray2<u8>& loaded) {
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(listname, lines, comments, startpos, endpos)) return;
  auto& table = screenstate().colortable;
  const BArray2<u8> shown = table;
  for (long i = 1; i <= std::min(lines.ubound(), table.ubound(2)); ++i) {
    if (table(0, i) != loaded(0, i) || table(1, i) != loaded(1, i)) continue;
    StrArray fields;
    i16 count = 0;
    parse(lines(i), fields, count, ",");
    if (count < 2) continue;
    for (int k = 0; k < 2; ++k) {
      const i16 n = colornumber(ucase(trim(fields(k + 1))));
      if (n >= 0) table(k, i) = static_cast<u8>(n);
    }
  }
  putcolorarray(listname);
  table = shown;
}

}  // namespace

i16 colornames(const bstr& listname, StrArray& names, IntArray& sets) {
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(listname, lines, comments, startpos, endpos)) return -1;
  const long m = lines.ubound();
  StrArray shown(0, m);
  for (long i = 1; i <= m; ++i) {
    // The text after the second comma, empty as it may be; with fewer
    // commas the first field.
    const bstr& line = lines(i);
    const std::size_t first = line.find(','),
                      second = first == bstr::npos ? first : line.find(',', first + 1);
    if (second == bstr::npos)
      shown(i) = line.substr(0, first);
    else
      shown(i) = line.substr(second + 1, line.find(',', second + 1) - second - 1);
  }
  long count = 0;
  for (long i = 1; i <= m; ++i)
    if (instr(ucase(shown(i)), "INTERNAL") == 0) ++count;
  names.redim(0, count);
  sets.redim(0, count);
  long k = 0;
  for (long i = 1; i <= m; ++i) {
    if (instr(ucase(shown(i)), "INTERNAL") != 0) continue;
    ++k;
    names(k) = shown(i);
    sets(k) = static_cast<i16>(i);
  }
  return 0;
}

i16 colorgrid(WindowRec& window, u8& fore, u8& back, i16 character, const bstr& exitkeys, u16 phase,
              i16 set) {
  const int last = lastbackground();
  // 1.
  window.wide = 33;
  window.high = static_cast<u8>(last + 1);
  if (phase == kMeasureOnly || character == 0) return 0;
  // 2. Background 0 goes as 16: black on black is a pair of its own, not
  // the default one.
  windecorate(window, set);
  const bstr cell = bstr(" ") + static_cast<char>(character);
  for (int b = 0; b <= last; ++b) {
    for (int f = 0; f <= 15; ++f) {
      setcolor(static_cast<u8>(f), static_cast<u8>(b == 0 ? 16 : b), 0);
      printat(window.row + b, window.col + 2 * f, cell);
    }
    printat(window.row + b, window.col + 32, " ");
  }
  if (phase == kPhaseDraw) return static_cast<i16>(kPhaseDraw);

  // 3.
  const auto& shape = screenstate().cursorshape;
  platform::set_cursor_shape(shape(0, 0), shape(0, 1));
  for (;;) {
    if (back > last) back = static_cast<u8>(last);
    if (fore > 15) fore = 15;
    platform::locate(window.row + back, window.col + 2 * fore + 1);
    platform::show_cursor(true);
    i16 key = 0, scan = 0, event = 0;
    getevent(key, scan, event);
    if (event == kEventKey) {
      if (const i16 code = exitcode(exitkeys, key, scan); code != 0) {
        platform::show_cursor(false);
        return code;
      }
      if (key != 0) continue;
      switch (scan) {
        case kScanUp:
          back = static_cast<u8>(back == 0 ? last : back - 1);
          break;
        case kScanDown:
          if (back < last) ++back;
          break;
        case kScanLeft:
          fore = static_cast<u8>(fore == 0 ? 15 : fore - 1);
          break;
        case kScanRight:
          if (fore < 15) ++fore;
          break;
        default:
          break;
      }
      continue;
    }
    const i16 row = key, col = scan;
    const i16 hit = mouseinrect(window, row, col, event);
    if (hit == TRUE) {
      const int offset = col - (window.col + 1);
      if (offset >= 0 && offset % 2 == 0 && offset / 2 <= 15 && row - window.row <= last) {
        fore = static_cast<u8>(offset / 2);
        back = static_cast<u8>(row - window.row);
        platform::show_cursor(false);
        return 13;
      }
    } else if (event == kEventArea) {
      platform::show_cursor(false);
      return kKeyClicked;
    }
  }
}

i16 colordlg(WindowRec& window, const bstr& listname, i16 character, i16& colour) {
  // 1. The set list first: without the module the table must stay as it
  // is, not be emptied by loading nothing.
  StrArray names;
  IntArray sets;
  if (colornames(listname, names, sets) != 0) {
    progerror("Colorlist module not found");
    return 0;
  }
  loadcolorlist(listname);
  const BArray2<u8> loaded = screenstate().colortable;

  // 2.
  DialogItems items(0, 0);
  items(0).win.row = window.row;
  items(0).win.col = window.col;
  items(0).win.style = window.style;
  StrArray labels, values, variables, lines, comments;
  bstr exitkeys = bstr{kKeyEnter, kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab};
  DialogState state;

  // 3. The dialog comes from the toolkit's own file.
  auto& cdf = cdfstate();
  const i16 listslot = cdf.CDFno;
  const i16 dialogslot = standardslot("COLORDLG");
  cdf.CDFno = dialogslot;
  const i16 found = loaddialog(items, "COLORDLG", lines, comments, labels, values, state, colour);
  cdf.CDFno = listslot;
  if (!found) return 0;
  if (items.ubound() < kSample2) {
    progerror("Invalid dialog box module name: COLORDLG");
    return 0;
  }
  // The dialog draws and runs these items itself: the run loop must hand
  // them over.
  static constexpr struct {
    i16 item;
    const char* role;
  } kDriven[] = {
      {kList, "the set list"}, {kSample, "a sample"}, {kGrid, "the colour grid"}, {kSample2, "a sample"}};
  for (const auto& d : kDriven) {
    if (items(d.item).type != kItemExternal) {
      progerror("COLORDLG: item " + ltrim(numstr(d.item)) + " is not " + d.role + " (EXTERNAL)");
      return 0;
    }
  }

  const i16 c = colour;
  auto& table = screenstate().colortable;
  isize entry = 1, scroll = 0;
  bool redrawsample = false;  // the list moved: both samples, then back to the list
  bool bothsamples = false;   // a click chose another set: both samples, the focus goes on
  auto current = [&]() -> i16 { return entry >= 1 && entry <= sets.ubound() ? sets(entry) : 0; };
  auto showsample = [&](i16 k, const WindowRec& at) {
    WindowRec w = at;
    winopen(w, kSampleSet);
    items(k).win.number = w.number;
    showtext(w, sampletext(), 1, 0, 0, w.wide, current());
  };

  // 4.
  for (;;) {
    cdf.CDFno = dialogslot;
    dialogloop(items, labels, values, variables, exitkeys, state, c);
    cdf.CDFno = listslot;
    if (state.current == 0) break;
    const i16 key = state.key;
    if (endsdialog(key)) continue;

    const i16 k = state.current;
    const u16 phase = items(0).state;
    const u16 flag = phase == kPhaseMeasure ? kMeasureOnly : phase;
    // The item the dialog stopped at stands in screen coordinates.
    WindowRec& win = items(k).win;
    if (k == kList) {
      if (phase == kPhaseMeasure) {
        picklistsize(names, win.high, win.wide, 0);
        continue;
      }
      winopen(win, wrap16(c + 5));
      WindowRec w = win;
      const isize before = entry;
      i16 got = static_cast<i16>(std::abs(listnavigator(
          w, names, entry, scroll, exitkeys, static_cast<u16>(kListReturnOnChange | flag), wrap16(c + 5))));
      if (phase != kPhaseInteractive) continue;
      // The navigator leaves with the moving key when the entry changed.
      if (entry != before && exitcode(exitkeys, got, got) == 0) {
        redrawsample = true;
        got = kKeyTab;
      } else if (entry != before) {
        bothsamples = true;
      }
      state.key = got;
    } else if (k == kGrid) {
      const i16 s = current();
      WindowRec w = win;
      const i16 got = colorgrid(w, table(0, s), table(1, s), character, exitkeys, flag, wrap16(c + 1));
      win.wide = w.wide;
      win.high = w.high;
      if (phase != kPhaseInteractive) continue;
      // Without a grid the key that came here moves on.
      if (got != 0) state.key = got;
      const bool leaving = endsdialog(got);
      // The other frames follow the dialog frames however the grid was
      // left: a change kept is kept everywhere it shows.
      if (s == 8) copyset(8, 11), copyset(8, 13);
      if (s == 17) copyset(17, 20), copyset(17, 22);
      if (dialogset(s) && !leaving) {
        // Laid out and drawn again, in its new colours.
        for (long i = items.ubound(); i >= 0; --i) winclose(items(i).win.number);
        items(0).state = kPhaseMeasure;
        state.current = static_cast<u8>(items.ubound());
        state.key = kKeyEnter;
      }
    } else if (k == kSample || k == kSample2) {
      win.high = 3;
      win.wide = items(kList).win.wide;
      if (phase == kPhaseMeasure) continue;
      showsample(k, win);
      if ((redrawsample || bothsamples) && k == kSample && phase == kPhaseInteractive) {
        // Both samples follow the list; after a move in it the focus goes
        // back to it.
        if (items(kSample2).win.number != 0) {
          WindowRec other;
          itemwindow(items, kSample2, other);
          showsample(kSample2, other);
        }
        if (redrawsample) state.current = 2;
        redrawsample = bothsamples = false;
      }
    }
  }

  // The colours stay as the user left them; the module gets them unless
  // nothing changed. A display that folds light colours keeps the module
  // as it was after Escape: writing the folded table would turn every light
  // colour of the list into its dark one.
  const bool folds = (screenstate().displaytype & 1) != 0;
  if (!sametable(table, loaded) && !(folds && state.key == kKeyEsc)) {
    if (folds)
      putchangedsets(listname, loaded);
    else
      putcolorarray(listname);
  }
  return state.key;
}

}  // namespace cdfkit
