// Menu items: a horizontal bar of choices through the menu box; the item's
// value is the number of the choice, from 1.
#include "dialog/items.h"
#include "menu/menubox.h"
#include "screen/window.h"

namespace cdfkit {

i16 menuitem(ItemCall& call) {
  DialogItem& item = call.item();
  const i16 c = call.colour;
  if (call.phase != kMeasureOnly) windecorate(call.win, wrap16(c + 6));
  bstr list = call.label;
  bstr current = chr(item.value & 0xFF);
  i16 mode = static_cast<i16>(kBoxBar | kBoxTabEnds | call.phase);
  u8 position = 0;
  i16 set = wrap16(c + 5);
  const i16 key = menubox(call.win, list, current, mode, position, set);
  item.value = static_cast<u16>(asc(current));
  return key;
}

}  // namespace cdfkit
