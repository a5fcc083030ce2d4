// The cursor shapes for the display adapter: what start-up sets and what a
// change of the number of screen lines (a smaller character cell) sets again.
#pragma once

#include "util/basic.h"

namespace cdfkit {

// Fills `cursorshape` for the adapter: rows (normal, insert), columns (first,
// last scan line). Bit 0 of `lcd` raises both shapes by two lines, bit 1 sizes
// them for an eight-line character cell (LCD panels).
void cursorsetup(i16 lcd);

}  // namespace cdfkit
