#include "dialog/items.h"

#include "screen/input.h"

namespace cdfkit {

i16 exitcode(const bstr& exitkeys, i16 key, i16 scan) {
  if (key >= kKeyClicked && key <= kKeyGlobalHot) return key;
  const i16 code = key != 0 ? key : scan;
  if (code <= 0 || code > 255) return 0;
  return exitkeys.find(static_cast<char>(code)) != bstr::npos ? code : 0;
}

const std::array<ItemHandler, 11>& itemhandlers() {
  static const std::array<ItemHandler, 11> table = {
      nullptr,             // 0 the dialog itself
      textitem,            // 1
      menuitem,            // 2
      edititem,            // 3
      picklistdialogitem,  // 4
      checkboxitem,        // 5
      multientryitem,      // 6
      nullptr,             // 7 message: shown by the run loop with its items
      resultitem,          // 8
      nullptr,             // 9 external: the caller's
      nullptr,             // 10 exit: ends the dialog in the run loop
  };
  return table;
}

}  // namespace cdfkit
