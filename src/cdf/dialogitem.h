// The compiled records of a dialog and the state of one run.
//
// Element 0 of an item array is the dialog itself (its window, its run
// phase); elements 1..n are the items in the order of their command lines.
// Labels and values are parallel string arrays indexed like the items.
#pragma once

#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// The most items a dialog holds: the item to go on at is kept in the 7 bits
// of DialogState::current below its first-run mark.
constexpr long kMaxDialogItems = 127;

// Run phases held in element 0's `state`.
constexpr u16 PHASE_MEASURE = 0x1000;
constexpr u16 PHASE_DRAW = 0x4000;

struct DialogItem {
  u8 type = 0;     // 1 text, 2 menu, 3 edit, 4 picklist, 5 checkbox, 6 multientry,
                   // 7 message, 8 result, 9 external, 10 exit; 0 in element 0
  WindowRec win;   // relative to the dialog window for items 1..n
  u8 place = 0;    // centerrow 0x01, centercol 0x02, nextrow 0x04, nextcol 0x08,
                   // samerow 0x10, samecol 0x20
  u16 opts = 0;    // options by item type; in element 0 non-zero = display only
  u16 value = 0;   // data type and format, menu choice, list index, check state
  u16 state = 0;   // element 0: run phase; items: never run 0x0001, store 0x0002,
                   // delay 0x0004, beep 0x0008, norestore 0x2000
  u16 line = 0;    // module line number of the item's "store" line
  u8 msgitem = 0;  // the item whose text is shown while this one has the focus
};

using DialogItems = BArray<DialogItem>;

struct DialogState {
  i16 key = 0;       // the key that ended the last item or the dialog
  u8 current = 0;    // item to start at; 0x80 = first run
  u8 relitem = 0;    // item made absolute when the dialog was left at an external item
  i32 startpos = 0;  // file positions of the module's first line and end marker
  i32 endpos = 0;
  bstr module;  // the module's name, to find it again when the results are stored
};

}  // namespace cdfkit
