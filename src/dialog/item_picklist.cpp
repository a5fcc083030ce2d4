// Pick-list items: the list through the pick-list handler; Enter on an entry
// makes it the item's value and, in a "copy" list, copies it into the
// dialog's "paste" list.
#include "dialog/engine.h"
#include "dialog/items.h"
#include "dialog/picklist.h"
#include "screen/window.h"

namespace cdfkit {

i16 picklistdialogitem(ItemCall& call) {
  // Measuring would only size a copy of the window, which the sizing step
  // has done already from the same list module: reading that module once
  // more (10,000 lines take a millisecond) would change nothing.
  if (call.phase == kMeasureOnly) return 0;
  DialogItem& item = call.item();
  const i16 c = call.colour;
  windecorate(call.win, wrap16(c + 6));
  isize index = item.value;
  const u16 mode = static_cast<u16>(call.phase | item.opts | kListInDialog);
  i16 key = picklistitem(call.win, call.label, index, call.value(), call.exitkeys, mode, wrap16(c + 5));
  if (key == kKeyRestart) {
    call.restart = true;
    return 0;
  }
  if (call.phase != kPhaseInteractive) return key;
  if (key == kKeyEnter && index > 0) {
    item.value = itemindex(index);
    call.state.key = 0;
    if ((item.opts & kListCopy) && !(item.opts & kListView)) {
      i16 target = 0;
      StrArray targetlist;
      const i16 bits = picklistcopy(call.items, call.labels, call.k, call.value(), index, target, targetlist);
      if (bits & (kCopyMoved | kCopyWidened)) {
        call.restart = true;
        return 0;
      }
      if (target != 0) {
        WindowRec tw;
        itemwindow(call.items, target, tw);
        isize current = 0, scroll = 0;
        const u16 show = static_cast<u16>(kListDisplay | call.items(target).opts);
        key = listnavigator(tw, targetlist, current, scroll, call.exitkeys, show, wrap16(c + 5));
      } else {
        key = 0;
      }
    }
  }
  return key;
}

}  // namespace cdfkit
