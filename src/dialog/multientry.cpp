#include "dialog/multientry.h"

#include <algorithm>
#include <cstdlib>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "cdf/dialogitem.h"
#include "cdf/placement.h"
#include "cdf/sizing.h"
#include "dialog/engine.h"
#include "dialog/items.h"
#include "dialog/picklist.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "util/strings.h"
#include "viewer/markup.h"

namespace cdfkit {
namespace {

// The values array of a multi-entry dialog has a fixed size: the compiler
// reports a module with more items than it holds.
constexpr long kValuesTop = 19;

// Everything one run keeps between the stops of the dialog.
struct Table {
  DialogItems items;
  StrArray labels, values, variables, lines, comments;
  DialogState state;
  bstr exitkeys;
  i16 n = 0;
  i16 c = 0;

  i16 first = 0;  // F, the first external item: the table window
  i16 m = 0;      // rows
  StrArray captions;
  // The rows module: its lines are the row values.
  bstr rowsname;
  StrArray rowvalues, rowcomments;
  // The rows module as it was read, to find it unchanged at the end.
  StrArray rowread, rowreadcomments;
  i32 rowstart = 0, rowend = 0;
  bool rowsread = false;
  StrArray tablelines;
  isize tablerow = 0;
  // The row item whose window the runner opened, 0 for none.
  i16 rowitem = 0;
  // The table's size as the module gave it, so that a second layout (after
  // a restart) widens it from there again.
  bool laidout = false;
  u8 basewide = 0, basehigh = 0;

  i16 rowof(i16 i) const { return static_cast<i16>(first + 2 * i - 1); }
  // A row item beyond the values array (reported by the compiler) has a
  // values entry of its own that nothing keeps.
  bstr spare;
  bstr& valueof(i16 k) {
    spare.clear();
    return values.in_range(k) ? values(k) : spare;
  }
  bstr rowvalue(i16 i) const { return rowvalues.in_range(i) ? rowvalues(i) : bstr(); }
};

bstr beforecr(const bstr& s) { return s.substr(0, s.find('\r')); }

// The row item's values entry holds the row's value; an edit item keeps the
// mask it has behind the CR.
void putrowvalue(Table& t, i16 i) {
  bstr& entry = t.valueof(t.rowof(i));
  const std::size_t cr = entry.find('\r');
  entry = t.rowvalue(i) + (cr == bstr::npos ? bstr() : entry.substr(cr));
}

// The captions and the rows module, once the dialog first stopped at the
// table. A missing rows module is created once, in front of the file.
void readrows(Table& t) {
  t.first = t.state.current;
  bstr gathered = t.valueof(1);
  if (!gathered.empty() && gathered.back() == '\r') gathered.pop_back();
  StrArray names;
  i16 k = 0;
  parse(gathered, names, k, "\r");
  // Each row is a row item and the external item behind it.
  t.m = static_cast<i16>(std::clamp<long>(std::min<long>(k - 1, (t.n - t.first) / 2), 0, 255));
  t.rowsname = k >= 1 ? trim(names(1)) : bstr();
  t.captions.redim(0, t.m);
  for (i16 i = 1; i <= t.m; ++i) t.captions(i) = names(i + 1);

  auto read = [&t] {
    t.rowvalues.redim(0, 0);
    t.rowsread = readmodule(t.rowsname, t.rowvalues, t.rowcomments, t.rowstart, t.rowend) != FALSE;
    t.rowread = t.rowvalues;
    t.rowreadcomments = t.rowcomments;
  };
  if (t.rowsname.empty()) {
    // A module without a name cannot be written: its header would read as
    // an end line.
    progerror("Invalid Listname: " + t.rowsname);
  } else {
    read();
    if (!t.rowsread) {
      StrArray fresh(0, t.m + 2), nocomments(0, t.m + 2);
      fresh(1) = bstr("\x1b\x1b") + t.rowsname;
      fresh(t.m + 2) = "\x1b\x1b";
      i32 start = 0, end = 0;
      writemodule(fresh, nocomments, start, end);
      read();
      // A file that takes no writing: the table runs, and keeps nothing.
      if (!t.rowsread) progerror("Invalid Listname: " + t.rowsname);
    }
  }
  if (!t.rowsread) {
    t.rowvalues.redim(0, t.m);
    t.rowcomments.redim(0, t.m);
  } else if (t.rowvalues.ubound() < t.m) {
    t.rowvalues.redim_preserve(0, t.m);
  }
  t.tablelines.redim(0, t.m);
}

// The table window sized to the captions and widened by the widest pick
// list; edit rows go below the table, pick-list rows onto their table line
// against its right edge.
void layout(Table& t) {
  DialogItem& f = t.items(t.first);
  // The rows go where placement will put the table: "row 1" of a framed
  // table becomes row 2, so that its frame fits. Placed here already, the
  // table stays there when the dialog is placed.
  DialogItems placed = t.items;
  placeitems(placed, t.first);
  f.win.row = placed(t.first).win.row;
  f.win.col = placed(t.first).win.col;
  if (!t.laidout) {
    t.basewide = f.win.wide;
    t.basehigh = f.win.high;
    t.laidout = true;
  }
  f.win.wide = t.basewide;
  f.win.high = t.basehigh;
  picklistsize(t.captions, f.win.high, f.win.wide, 0);
  long longest = 0;
  for (i16 i = 1; i <= t.m; ++i) longest = std::max(longest, visiblelength(t.captions(i)));
  f.win.wide = wrap8(std::max<long>(f.win.wide, longest));

  long w = 0;
  for (i16 k = 1; k <= t.n; ++k)
    if (t.items(k).type == kItemPicklist) w = std::max<long>(w, t.items(k).win.wide);
  f.win.wide = wrap8(f.win.wide + 3 + w);

  for (i16 i = 1; i <= t.m; ++i) {
    DialogItem& r = t.items(t.rowof(i));
    if (r.type == kItemPicklist) {
      r.win.row = wrap8(f.win.row + i - 1);
      r.win.col = wrap8(f.win.col + f.win.wide - r.win.wide);
    } else if (r.type == kItemEdit) {
      r.win.row = wrap8(f.win.row + t.m + 1);
      r.win.col = f.win.col;
      r.win.wide = f.win.wide;
    }
  }
}

// Row values from the row items, and the table lines: caption, blanks, and
// the value ending at the table's right edge. A caption that leaves no room
// is cut short, one blank before the value kept.
void updatetable(Table& t) {
  const long wide = t.items(t.first).win.wide;
  for (i16 i = 1; i <= t.m; ++i) {
    t.rowvalues(i) = beforecr(t.valueof(t.rowof(i)));
    bstr caption = t.captions(i);
    const bstr& value = t.rowvalues(i);
    const long room = wide - static_cast<long>(value.size());
    long gap = room - visiblelength(caption);
    if (gap < 1 && !value.empty()) {
      cutback(caption, std::min(visiblelength(caption), 1 - gap));
      gap = std::max(0L, room - visiblelength(caption));
    }
    t.tablelines(i) = caption + bstr(static_cast<std::size_t>(std::max(0L, gap)), ' ') + value;
  }
}

// The table has the focus: the user moves in it and chooses a row, which
// opens the row's window; the dialog then goes on with the key the table
// ended with at the external item in front of the row item.
void runtable(Table& t) {
  DialogItem& f = t.items(t.first);
  winopen(f.win, wrap16(t.c + 5));
  i16 key = 0;
  do {
    WindowRec win = f.win;
    isize scroll = 0;
    key = static_cast<i16>(
        std::abs(listnavigator(win, t.tablelines, t.tablerow, scroll, t.exitkeys, 0, wrap16(t.c + 5))));
    // A click on another item is ignored: the table stays current, and the
    // kept click does not come back to it as one on its own line.
    if (key == kKeyClicked) screenstate().pendingevent = PendingEvent{};
  } while (key == kKeyClicked);
  t.state.key = key;
  // Escape: the next item is no external item, so the dialog finishes.
  // Shift+Tab leaves the table backwards, to the items in front of it.
  if (key == kKeyEsc || key == kScanShiftTab || t.m < 1 || t.tablerow < 1) return;
  const i16 r = static_cast<i16>(std::min<isize>(t.tablerow, t.m));
  t.state.current = static_cast<u8>(t.first + 2 * r - 2);
  t.rowitem = t.rowof(r);
  WindowRec rw;
  itemwindow(t.items, t.rowitem, rw);
  rw.number = 0;
  winopen(rw, wrap16(t.c + 5));
  t.items(t.rowitem).win.number = rw.number;
}

}  // namespace

i16 runmultientry(WindowRec& window, const bstr& name, i16& colour) {
  Table t;
  t.c = colour;
  // 1.
  t.items.redim(0, 0);
  t.items(0).win.row = window.row;
  t.items(0).win.col = window.col;
  t.items(0).win.style = window.style;
  t.values.redim(0, kValuesTop);
  t.exitkeys = bstr{kKeyEnter, kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab};
  // 2.
  if (!loaddialog(t.items, name, t.lines, t.comments, t.labels, t.values, t.state, colour)) return 0;
  t.n = static_cast<i16>(t.items.ubound());
  auto& screen = screenstate();

  i16 result = 0;
  for (;;) {
    // 1.
    for (i16 i = 1; i <= t.m; ++i) putrowvalue(t, i);
    // 2.
    dialogloop(t.items, t.labels, t.values, t.variables, t.exitkeys, t.state, colour);
    const u16 phase = t.items(0).state;
    // 3. The first stop: the table and its rows.
    if (phase == kPhaseMeasure && t.first == 0 && t.state.current != 0) readrows(t);
    // 4. The row window, unless the engine closed it with the others (the
    // dialog finished, or it restarted and is measured anew).
    if (t.rowitem != 0) {
      u8& number = t.items(t.rowitem).win.number;
      if (t.state.current == 0 || phase == kPhaseMeasure)
        number = 0;
      else
        winclose(number);
      t.rowitem = 0;
    }
    // 6. Finished.
    if (t.state.current == 0) {
      result = t.state.key;
      break;
    }
    // 5. A click walked the dialog onto another external item: to the table.
    // A row left by the click keeps what was typed, as a field left with Tab
    // does.
    if (t.state.current != t.first && t.state.key == kKeyClicked) {
      if (phase != kPhaseMeasure) updatetable(t);
      screen.hitarea = static_cast<u8>(t.first);
      t.state.current = static_cast<u8>(t.first);
      continue;
    }
    // 7. Escape, Ctrl+Enter or a hot key in a row: back to the table. After
    // Escape the row keeps the value it had; the other keys took what was
    // typed, as they do in the field itself.
    const i16 key = t.state.key;
    if (endsdialog(key)) {
      if (key != kKeyEsc && phase == kPhaseInteractive && t.state.current > t.first) updatetable(t);
      t.state.current = static_cast<u8>(t.first - 1);
      t.state.key = kKeyEnter;
      continue;
    }
    // 8.
    if (phase == kPhaseMeasure) {
      if (t.state.current == t.n) layout(t);
    } else if (phase == kPhaseDraw) {
      // The items behind the table are drawn when they are edited.
      t.state.current = static_cast<u8>(t.n);
    } else {
      updatetable(t);
      if (t.state.current > t.first) {
        // A row is done: the focus goes back to the table, whichever way
        // the row was left (backwards it would leave the table and, with
        // nothing in front of it, come round to this stop for ever).
        t.state.current = static_cast<u8>(t.first - 1);
        if (key == kScanShiftTab || key == kScanUp) t.state.key = kKeyEnter;
      } else if (t.state.current == t.first) {
        runtable(t);
      }
    }
  }
  // End: the row values back into their module, where it stands now: a
  // pick list in front of it may have written its own module back longer
  // or shorter meanwhile.
  if (t.rowsread && !(t.rowvalues == t.rowread))
    storemodule(t.rowsname, t.rowread, t.rowreadcomments, t.rowvalues, t.rowcomments, t.rowstart, t.rowend);
  return result;
}

}  // namespace cdfkit
