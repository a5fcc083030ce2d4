// The menu box: one list of choices in a window, as a horizontal bar or a
// vertical list, chosen from with the cursor keys, a hot letter, Enter or the
// mouse. It knows nothing of the items beyond their display text, the lock
// mark, separator lines ("-") and hot letters.
#pragma once

#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// Mode bits of `menubox`.
enum MenuBoxMode : i16 {
  kBoxBar = 1,            // horizontal bar
  kBoxVertical = 2,       // vertical list
  kBoxNoHighlight = 4,    // no highlight when drawn for an automatic choice or at the end
  kBoxLeftOfCol = 8,      // first cycle: the right edge stands where `col` was
  kBoxCycle = 16,         // show nothing: advance the position by one and return it
  kBoxAutoExact = 32,     // an automatic choice takes the current item, not an earlier one with its letter
  kBoxTabEnds = 64,       // Tab and Shift+Tab end the box
  kBoxAutoChoice = 128,   // choose by the current item's hot letter without drawing
  kBoxDownEnds = 256,     // in a bar, Down ends the box like Enter
  kBoxMeasure = 8192,     // size the window and fit it, draw nothing, return 0
  kBoxAutoDrawn = 16384,  // draw, then choose by the current item's hot letter
};

// Shows `list` (a display list: items joined with ",") in `window` in colour
// set `set`. `current` holds the character whose code is the 1-based current
// position, in and out; `position` receives the screen coordinate of the
// current item when the box ends. Returns the key that ended the box.
i16 menubox(WindowRec& window, bstr& list, bstr& current, i16& mode, u8& position, i16& set);

}  // namespace cdfkit
