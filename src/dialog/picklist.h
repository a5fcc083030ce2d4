// Pick lists: the pick-list item handler, the list navigator that shows a
// list in a window and returns the key that ended it, list drawing, and the
// copy step that moves a chosen entry into the dialog's "paste" list.
//
// A list is a string array used from element 1; its entry count is the index
// of its last non-empty entry. A list with "learn" or "recent" keeps a usage
// line as its last entry: "*" and one counter character per entry, in entry
// order, code 64 meaning never used.
#pragma once

#include "cdf/dialogitem.h"
#include "dialog/engine.h"
#include "dialog/entrylist.h"
#include "util/basic.h"

namespace cdfkit {

// Navigator mode bits beside the list options of the item (kListSortUp ...
// kListView, cdf/itemkinds.h): the pick-list handler passes the item's
// `opts`, the phase flag and kListInDialog.
enum ListOption : u16 {
  kListFourColumns = 0x0400,
  kListInDialog = 0x0800,  // a changed window size restarts the dialog
  kListReturnOnChange = 0x1000,
  kListMeasure = kMeasureOnly,
  kListDisplay = kPhaseDraw,
};

// Result bits of picklistcopy.
enum CopyResult : i16 {
  kCopyAdded = 0x0001,
  kCopyMoved = 0x0002,    // the target's window had to move: restart the dialog
  kCopyWidened = 0x0004,  // the target's window became wider: restart the dialog
};

// Number of entries: the index of the last non-empty entry, 0 when there is
// none. Entry numbers, counts and scroll offsets of lists are `isize`: a
// list holds as many entries as memory allows.
isize listcount(const StrArray& list);

// The pick-list item handler. `win` is the item's window on the screen,
// `label` names the list module (empty: the list is inline in `valuetext`,
// after its first line), `value` is the current entry's index in and out
// (0 for a chosen entry beyond the 65,535 that it holds: `valuetext` names
// the entry, and the list finds it again by that text),
// `valuetext` the current entry's text in and out (for an inline list also
// the entries). Returns the key that ended it; 4 asks the dialog to restart.
// Changes to a list module (insertions, deletions, the order and the usage
// counters) are written back into the module.
i16 picklistitem(WindowRec& win, const bstr& label, u16& value, bstr& valuetext, const bstr& exitkeys,
                 u16 mode, i16 colour);
// The same with the index as wide as the list.
i16 picklistitem(WindowRec& win, const bstr& label, isize& value, bstr& valuetext, const bstr& exitkeys,
                 u16 mode, i16 colour);
// An entry index as a 16-bit item value: 0 where it does not fit.
inline u16 itemindex(isize index) { return index >= 1 && index <= 0xFFFF ? static_cast<u16>(index) : 0; }

// Shows `list` in `win` and lets the user move in it until a key of
// `exitkeys` (or 1, 2, 3) comes. `current` is the current entry (0 = none),
// `scrolloffset` the entry shown just before the first visible one. Returns
// the key: -13 for an entry chosen by a click, the scan code for an extended
// key. With learn or recent the list's usage line is read and rebuilt, and
// the list comes back sorted as it was shown.
i16 listnavigator(WindowRec& win, StrArray& list, isize& current, isize& scrolloffset, const bstr& exitkeys,
                  u16 mode, i16 colour);
// The same on a list held as its text.
i16 listnavigator(WindowRec& win, EntryList& list, isize& current, isize& scrolloffset, const bstr& exitkeys,
                  u16 mode, i16 colour);

// Draws the visible rows of `list` (its entries 1..listcount; the caller
// leaves a usage line out). `highlight` is added to the colour for the
// current entry: 2 while the list is active, 3 once it has been left.
void drawlist(WindowRec& win, const StrArray& list, isize& current, isize& scrolloffset, u16 mode,
              i16 highlight, i16 colour);

// The copy step of a "copy" or "cut" list k after Enter on the entry `entry`
// at `index`: a cut removes it from k's list module, and it is added to the
// list module of the first other item with "paste". `target` becomes that
// item's number (0 when there is none; then nothing is written) and
// `targetlist` its new list. Returns CopyResult bits.
i16 picklistcopy(DialogItems& items, const StrArray& labels, i16 k, const bstr& entry, isize index,
                 i16& target, StrArray& targetlist);

}  // namespace cdfkit
