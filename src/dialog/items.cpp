#include "dialog/items.h"

#include "screen/input.h"

namespace cdfkit {

i16 exitcode(const bstr& exitkeys, i16 key, i16 scan) {
  if (key >= kKeyClicked && key <= kKeyGlobalHot) return key;
  const i16 code = key != 0 ? key : scan;
  if (code <= 0 || code > 255) return 0;
  return exitkeys.find(static_cast<char>(code)) != bstr::npos ? code : 0;
}

const std::array<ItemHandler, kLastItemKind + 1>& itemhandlers() {
  static const auto table = [] {
    std::array<ItemHandler, kLastItemKind + 1> t{};  // the dialog itself: none
    t[kItemText] = textitem;
    t[kItemMenu] = menuitem;
    t[kItemEdit] = edititem;
    t[kItemPicklist] = picklistdialogitem;
    t[kItemCheckbox] = checkboxitem;
    t[kItemMultientry] = multientryitem;
    // A message is shown by the run loop with its items.
    t[kItemResult] = resultitem;
    // An external item is the caller's; an exit item ends the dialog in the
    // run loop.
    return t;
  }();
  return table;
}

}  // namespace cdfkit
