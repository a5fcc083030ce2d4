// Item placement: the rows and columns a dialog module leaves out, worked out
// from the placement words (nextrow, samerow, nextcol, samecol, centerrow,
// centercol), every item fitted inside its frame, and the dialog window
// (item 0) grown until it holds all items. Called once the items' sizes are
// known and before the dialog window opens.
#pragma once

#include "cdf/dialogitem.h"
#include "util/basic.h"

namespace cdfkit {

// Frame inheritance for item i (1..): an item without frame bits takes the
// last frame style seen (an external item instead passes the previous item's
// style on); an item with frame bits sets it. `laststyle` carries the last
// frame style from item to item, starting at 0. Returns the frame count of
// the item: 1 when it is drawn with a frame, else 0.
i16 inheritframe(DialogItems& items, long i, i16& laststyle);

// Computes the missing positions of items 1..n and the size of item 0, in
// place. Item 0 only grows.
void placeitems(DialogItems& items, i16 n);

// The first of placed items 1..n that runs past the edge of the dialog
// window (its frame included) once that window is fitted to the screen, as
// the window layer fits it when it opens; 0 when every item is on the screen.
i16 overflowitem(const DialogItems& items, i16 n);

}  // namespace cdfkit
