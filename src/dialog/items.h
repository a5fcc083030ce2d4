// The item handlers of the dialog engine, one per item type, behind one
// table indexed by the type number. The run loop calls a handler with the
// item's window in screen coordinates; the handler measures (phase flag
// kMeasureOnly), draws itself once (kPhaseDraw) or takes the user's input
// (kPhaseInteractive) and returns the key that ended it (0 = none).
#pragma once

#include <array>

#include "cdf/dialogitem.h"
#include "util/basic.h"

namespace cdfkit {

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
  u16 phase;  // kMeasureOnly, kPhaseDraw or kPhaseInteractive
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
const std::array<ItemHandler, kLastItemKind + 1>& itemhandlers();

}  // namespace cdfkit
