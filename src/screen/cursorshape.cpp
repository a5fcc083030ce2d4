/*
 * Derives the normal and insert cursor scan lines from the adapter code and stores them in the
 * shared screen state.
 */
#include "screen/cursorshape.h"

#include "screen/screen.h"

namespace cdfkit {

void cursorsetup(i16 lcd) {
  double s = (lcd & 1) ? 2 : 0;
  u8 adapter = screenstate().adaptercode;
  double n = (adapter & (16 | 32)) ? 15 : (adapter & 2) ? 7 : 12;
  if (lcd & 2) n = 7;
  auto& shape = screenstate().cursorshape;
  shape.redim(0, 1, 0, 1);
  shape(0, 0) = wrap8(bround(11 * n / 12 - s));
  shape(0, 1) = wrap8(static_cast<long>(n));
  shape(1, 0) = wrap8(bround(n / 2 - s));
  shape(1, 1) = wrap8(static_cast<long>(n));
}

}  // namespace cdfkit
