#include "cdf/placement.h"

#include <algorithm>

#include "screen/window.h"

namespace cdfkit {
namespace {

// Positions and sizes are 8-bit; a sum beyond them stays at the edge rather
// than wrapping round to a small number.
u8 clamp8(int v) { return static_cast<u8>(std::clamp(v, 0, 255)); }

// One axis of an item's window, so that rows and columns go through the same
// steps.
struct Axis {
  u8 samebit, nextbit, bits;
  u8 WindowRec::*pos;
  u8 WindowRec::*size;
};
constexpr Axis kRows{kPlaceSameRow, kPlaceNextRow, kPlaceRowBits, &WindowRec::row, &WindowRec::high};
constexpr Axis kCols{kPlaceSameCol, kPlaceNextCol, kPlaceColBits, &WindowRec::col, &WindowRec::wide};

// Steps 2 to 4 of the first pass for one axis: the automatic position, the
// next row or column, and the running position `cur` and size `cursize`.
void placeaxis(DialogItems& items, long i, const Axis& a, i16 fprev, i16 f, int& cur, int& cursize) {
  DialogItem& it = items(i);
  const DialogItem& prev = items(i - 1);
  u8& pos = it.win.*a.pos;
  if (it.type < kItemExternal && i > 1 && pos == 0) {
    if (it.place & a.samebit) {
      pos = clamp8(cur);
    } else if ((it.place & a.bits) == 0 && (prev.place & a.bits) != 0) {
      // Taken over after the test above, so a taken-over "same" word has no
      // effect here; "next" and "center" do, below and in the third pass.
      it.place = static_cast<u8>(it.place | (prev.place & a.bits));
    } else {
      pos = clamp8(cur);
    }
  }
  if (it.place & a.nextbit) pos = clamp8(cur + cursize + fprev + f);
  if (it.type == kItemExternal && i > 1 && pos == 0) {
    // An external item without a position leaves the running position where
    // the item before it put it.
    cur = prev.win.*a.pos;
    cursize = prev.win.*a.size;
    return;
  }
  pos = clamp8(std::max<int>(pos, 1 + f));
  cur = pos;
  cursize = it.win.*a.size;
}

// Second pass: the dialog window grows to hold every item and its frame.
void growdialog(DialogItems& items, i16 n, const BArray<i16>& f) {
  WindowRec& d = items(0).win;
  for (long i = 1; i <= n; ++i) {
    const WindowRec& w = items(i).win;
    d.wide = clamp8(std::max<int>(d.wide, w.col + w.wide - 1 + f(i)));
    d.high = clamp8(std::max<int>(d.high, w.row + w.high - 1 + f(i)));
  }
}

// Third pass: centred items move to the middle of the dialog window. TRUE
// when any item moved. An item with both centring words is centred by its
// row only.
i16 centreitems(DialogItems& items, i16 n) {
  const WindowRec& d = items(0).win;
  i16 changed = FALSE;
  auto centre = [&changed](u8& pos, int outer, int size) {
    // Division truncating toward zero, as the platform's integer division;
    // never above the window's edge nor at row or column 0.
    const u8 p = static_cast<u8>(std::clamp((outer - size) / 2 + 1, 1, 255));
    if (p != pos) {
      pos = p;
      changed = TRUE;
    }
  };
  for (long i = 1; i <= n; ++i) {
    DialogItem& it = items(i);
    if (it.place & kPlaceCenterRow)
      centre(it.win.row, d.high, it.win.high);
    else if (it.place & kPlaceCenterCol)
      centre(it.win.col, d.wide, it.win.wide);
  }
  return changed;
}

}  // namespace

i16 inheritframe(DialogItems& items, long i, i16& laststyle) {
  DialogItem& it = items(i);
  if ((it.win.style & kStyleFrameBits) == 0) {
    if (it.type >= kItemText && it.type <= kItemResult) {
      // The item's own bits outside the frame ("varrow" alone) stay.
      it.win.style = static_cast<i16>(laststyle | (it.win.style & ~kStyleFrameBits));
    } else if (it.type == kItemExternal) {
      laststyle = items(i - 1).win.style;
    }
  } else {
    laststyle = it.win.style;
  }
  return (laststyle & kStyleFramed) ? 1 : 0;
}

void placeitems(DialogItems& items, i16 n) {
  if (n < 1) return;
  BArray<i16> f(0, n);  // frame counts; f(0) = 0
  i16 laststyle = 0;
  int currow = 0, curhigh = 0, curcol = 0, curwide = 0;
  for (long i = 1; i <= n; ++i) {
    f(i) = inheritframe(items, i, laststyle);
    placeaxis(items, i, kRows, f(i - 1), f(i), currow, curhigh);
    placeaxis(items, i, kCols, f(i - 1), f(i), curcol, curwide);
  }
  // Centring can only move items within a window that grows, and the window
  // is bounded, so the repeat comes to an end.
  do growdialog(items, n, f);
  while (centreitems(items, n));
}

i16 overflowitem(const DialogItems& items, i16 n) {
  WindowRec d = items(0).win;
  winfit(d);
  for (i16 i = 1; i <= n && i <= items.ubound(); ++i) {
    const DialogItem& it = items(i);
    if (it.type == kItemExternal) continue;
    const int f = (it.win.style & kStyleFramed) ? 1 : 0;
    if (it.win.row + it.win.high - 1 + f > d.high || it.win.col + it.win.wide - 1 + f > d.wide) return i;
  }
  return 0;
}

}  // namespace cdfkit
