// Text items: a label, or one of its CR-separated alternatives, in the
// item's window.
#include "cdf/sizing.h"
#include "dialog/items.h"
#include "screen/window.h"
#include "viewer/viewer.h"

namespace cdfkit {

i16 textitem(ItemCall& call) {
  if (call.phase == kMeasureOnly || call.label.empty()) return 0;
  const i16 c = call.colour;
  winwipe(call.win, c);
  windecorate(call.win, wrap16(c + 1));
  const u16 part = call.item().value;
  const bstr text = part == 0 ? call.label : labelpart(call.label, part);
  if (!text.empty() && call.win.wide > 0) showtext(call.win, text, 1, 0, 0, call.win.wide, c);
  return 0;
}

}  // namespace cdfkit
