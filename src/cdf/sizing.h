// Item sizes and pick-list sources. Before a dialog is drawn for the first
// time every item gets the smallest size its content needs; sizes the module
// gives with "wide" and "high" are minimums, except where a rule says the
// item's own size wins (check boxes, single-row items). Pick lists get their
// entries from a list module of the current definition-file slot (the label
// names it) or from the item's own values entry.
#pragma once

#include "cdf/dialogitem.h"
#include "util/basic.h"

namespace cdfkit {

// The part of a text item's label that `value` selects: the whole label for
// 0, else its CR-separated part number `value` (empty when there are fewer).
bstr labelpart(const bstr& label, u16 value);

// Sets `wide`, `high` and, by frame inheritance, `style` of items 1..n.
// Labels are measured as they are shown, with their markup converted: an ESC
// NUL sequence takes no room. A menu bar gets a column for each comma of its
// choices, so that a blank stands between two of them.
// Pick lists name list modules looked up in the current slot; a missing one
// is reported ("Invalid Listname") and sized as an empty list.
void sizeitems(DialogItems& items, i16 n, StrArray& labels, StrArray& values);

// The entries of an inline pick list: the lines of `text` after its first
// CR LF (that first line is the current text, not an entry). A text without
// CR LF gives the two placeholder entries "Picklist" NUL "not" and
// "Specified" and FALSE; TRUE when the text held a list. `entries` is
// re-dimensioned to 0..count.
i16 listsplit(const bstr& text, StrArray& entries);

// The size rule of a pick list: a `high` of 0 becomes the number of entries
// (trailing empty ones not counted, the usage line of a "learn" list not
// either); a height of 1 or less becomes 10, else `wide` grows to the widest
// entry (an ESC and the character after it take no room); a `wide` of 0
// becomes 10.
void picklistsize(const StrArray& entries, u8& high, u8& wide, u16 opts);

}  // namespace cdfkit
