// The item handlers of the dialog engine, one per item type, behind one
// table indexed by the type number. The run loop calls a handler with the
// item's window in screen coordinates; the handler measures (phase flag
// 0x2000), draws itself once (0x4000) or takes the user's input (0) and
// returns the key that ended it (0 = none).
#pragma once

#include <array>

#include "cdf/dialogitem.h"
#include "util/basic.h"

namespace cdfkit {

// Item types.
enum ItemType : u8 {
  ITEM_TEXT = 1,
  ITEM_MENU = 2,
  ITEM_EDIT = 3,
  ITEM_PICKLIST = 4,
  ITEM_CHECKBOX = 5,
  ITEM_MULTIENTRY = 6,
  ITEM_MESSAGE = 7,
  ITEM_RESULT = 8,
  ITEM_EXTERNAL = 9,
  ITEM_EXIT = 10,
};

// Phase flag handed to handlers while the dialog is measured.
constexpr u16 PHASE_SIZE = 0x2000;

// Item state bits.
constexpr u16 STATE_NEVERRUN = 0x0001;
constexpr u16 STATE_STORE = 0x0002;
constexpr u16 STATE_DELAY = 0x0004;
constexpr u16 STATE_BEEP = 0x0008;
constexpr u16 STATE_NORESTORE = 0x2000;

// One turn of one item.
struct ItemCall {
  DialogItems& items;
  StrArray& labels;
  StrArray& values;
  DialogState& state;
  i16 k;              // the item's number
  WindowRec& win;     // its window on the screen
  const bstr& label;  // its label, trailing CRs removed
  const bstr& exitkeys;
  u16 phase;  // PHASE_SIZE, PHASE_DRAW or 0
  i16 colour;
  bool restart = false;  // set by a handler that needs the dialog laid out anew

  DialogItem& item() { return items(k); }
  // An item beyond a caller's values array (the compiler reported the array
  // as too small) edits a values entry of its own that nothing keeps.
  bstr& value() {
    if (values.in_range(k)) return values(k);
    spare.clear();
    return spare;
  }
  bstr spare = {};
};

// The key an item returns for a key event when it ends the item's input:
// the character code, or the scan code of an extended key, when it is one
// of `exitkeys`, and the event codes 1, 2 and 3 always; 0 otherwise.
i16 exitcode(const bstr& exitkeys, i16 key, i16 scan);

using ItemHandler = i16 (*)(ItemCall& call);

i16 textitem(ItemCall& call);
i16 menuitem(ItemCall& call);
i16 edititem(ItemCall& call);
i16 picklistdialogitem(ItemCall& call);
i16 checkboxitem(ItemCall& call);
i16 multientryitem(ItemCall& call);
i16 resultitem(ItemCall& call);

// Indexed by the item type; empty for the types the run loop handles itself
// (message, external, exit) and for element 0.
const std::array<ItemHandler, 11>& itemhandlers();

}  // namespace cdfkit
