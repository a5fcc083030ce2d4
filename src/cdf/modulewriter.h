// The module writer: item records, labels and values turned back into the
// lines of a dialog module, the inverse of the compiler. Compiling what it
// writes gives the same records, labels and values again (all but `line`,
// which then numbers the written "store" lines).
//
// The lines are in one canonical form, item after item:
//   - the command line (ESC and the command word in capitals); element 0,
//     the dialog itself, has none and comes first;
//   - one text line per label part: the part between double quotes;
//   - one property line holding the item's words in the order of the word
//     table (cdf/itemwords.h), each with its number or, for "store" in an
//     edit item, its double-quoted text; none when no word is needed.
// Only what the module itself gives is written: the values entries of text
// items with "delay" and of edit items with "store"; other values entries are
// the caller's, as are the fields the engine sets while a dialog runs.
//
// What no word can express (a style, option, state or placement bit that no
// word sets, a `msgitem` out of the order "usemessage" counts in, a label part
// that is empty or holds a double quote or line break, a stored text with a
// double quote, a value no data-type or "store" word gives) is left out, and
// the writer returns FALSE; the lines written still compile. What a caller
// presets in element 0 before compiling (a style such as kCentredDialog) is
// no word either: the records to write are those compiled into a fresh
// array.
#pragma once

#include "cdf/dialogitem.h"
#include "util/basic.h"

namespace cdfkit {

// Appends the lines of item k (0..items.ubound()) to lines(1..), which may
// be empty (upper bound 0). TRUE when the lines say everything the record
// holds.
i16 writeitemlines(const DialogItems& items, long k, const StrArray& labels, const StrArray& values,
                   StrArray& lines);

// The whole module: `lines` becomes lines(1..n) of items 0..items.ubound()
// (upper bound 0 when nothing is written). TRUE when every item was written
// in full.
i16 writemodulelines(const DialogItems& items, const StrArray& labels, const StrArray& values,
                     StrArray& lines);

}  // namespace cdfkit
