// The colour dialog: the user changes the colour sets of a colour-list module.
// A list shows the names of the sets, a grid of every foreground and
// background shows the current set's colours and takes new ones, and two
// sample areas show "Sample Text" in the set being edited. Changes go
// straight into `colortable`, so what is drawn next shows them, and into the
// module when the dialog ends. Layout and texts come from the module
// "COLORDLG" of the toolkit's definition file: item 3 is the set list, items
// 4 and 6 the samples, item 5 the grid (all external items).
#pragma once

#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// Runs the colour dialog on colour-list module `listname` of the current
// definition file. `window` gives the dialog's place and frame, `character`
// the code shown in the grid's cells (0 hides the grid), `colour` the colour
// base. Returns the key that ended the dialog, or 0 when the list module or
// "COLORDLG" cannot be read.
i16 colordlg(WindowRec& window, const bstr& listname, i16 character, i16& colour);

// The sets the dialog offers: names(1..k) the third field of each line whose
// third field does not hold "INTERNAL" (in any case), sets(1..k) their line
// numbers. 0, or -1 when the module is missing.
i16 colornames(const bstr& listname, StrArray& names, IntArray& sets);

// The grid of foregrounds 0..15 (columns) over backgrounds 0..B (rows; B is
// 15 with bright backgrounds or on a display of type 2, else 7) in `window`,
// which gets the grid's size. `fore` and `back` are the pair being edited,
// changed in place as the cursor moves. `phase` kMeasureOnly only sizes,
// kPhaseDraw draws (and returns kPhaseDraw); 0 draws and takes keys until an
// exit key (or 1, 2, 3), which it returns; a click on a cell takes that cell
// and returns 13, a click on another item returns 1. The frame is drawn in set `set`.
i16 colorgrid(WindowRec& window, u8& fore, u8& back, i16 character, const bstr& exitkeys, u16 phase, i16 set);

}  // namespace cdfkit
