// The field editor's state that outlives one call: the layer's own record,
// made and put back with the toolkit's others (util/staterecords.h). Not
// installed; the layers above reach none of it.
#pragma once

#include "util/basic.h"

namespace cdfkit {

struct FieldState {
  // The placeholder characters of masks, in code order.
  bstr maskchars = "#DULBA;CG ";
  // Cursor position (1-based) in the text, kept between calls.
  i16 fieldcursor = 1;
  // True after the last calculator evaluation failed.
  i16 calcerror = FALSE;
};

FieldState& fieldstate();

}  // namespace cdfkit
