// The compiled records of a dialog and the state of one run.
//
// Element 0 of an item array is the dialog itself (its window, its run
// phase); elements 1..n are the items in the order of their command lines.
// Labels and values are parallel string arrays indexed like the items.
#pragma once

#include "cdf/itemkinds.h"
#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// The most items a dialog holds: the item to go on at is kept in the 7 bits
// of DialogState::current below its first-run mark.
constexpr long kMaxDialogItems = 127;

struct DialogItem {
  // The meaning of each field's bits is in cdf/itemkinds.h.
  u8 type = 0;      // the ItemKind; kItemDialog in element 0
  WindowRec win;    // relative to the dialog window for items 1..n
  u8 place = 0;     // kPlace... bits
  u16 opts = 0;     // options by item kind (kEdit..., kList...); in element 0 non-zero = display only
  u16 value = 0;    // data type and format (kValue...), menu choice, list index, check state
  u16 state = 0;    // element 0: the run phase (kPhase...); items: kState... bits
  u16 line = 0;     // module line number of the item's "store" line
  u16 storeat = 0;  // where the stored value is read on it: the position (from 1, leading blanks
                    // not counted) of the separator behind that "store"
  u8 msgitem = 0;   // the item whose text is shown while this one has the focus
};

using DialogItems = BArray<DialogItem>;

// `DialogState::current`: the item to start at, and a mark for the first
// run, when list names are still to be resolved and the items sized.
constexpr u8 kFirstRun = 0x80;
constexpr u8 kCurrentItem = 0x7F;

struct DialogState {
  i16 key = 0;       // the key that ended the last item or the dialog
  u8 current = 0;    // item to start at (kCurrentItem); kFirstRun = first run
  u8 relitem = 0;    // item made absolute when the dialog was left at an external item
  i32 startpos = 0;  // file positions of the module's first line and end marker
  i32 endpos = 0;
  bstr module;  // the module's name, to find it again when the results are stored
};

}  // namespace cdfkit
