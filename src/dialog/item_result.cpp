// Result items: the item's value shown on its first row.
#include "dialog/items.h"
#include "screen/window.h"
#include "viewer/viewer.h"

namespace cdfkit {

i16 resultitem(ItemCall& call) {
  if (call.phase == kMeasureOnly) return 0;
  const i16 c = call.colour;
  winclear(call.win, c);
  windecorate(call.win, c);
  WindowRec row = call.win;
  row.high = 1;
  lineview(row, call.value(), 0, 0, call.win.wide, 0, wrap16(c + 3));
  return 0;
}

}  // namespace cdfkit
