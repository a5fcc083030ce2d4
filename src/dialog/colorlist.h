// Colour lists: the colour-set table read from, and written back into, a
// module of the current definition file. Line i of the module describes
// colour set i: foreground name, background name and any further fields
// (the colour dialog shows the third), separated by commas.
#pragma once

#include "util/basic.h"

namespace cdfkit {

// The number of a colour name ("BLACK" 0 ... "HIWHITE" 15), -1 for a name
// not in the table. The name must already be trimmed and in upper case.
i16 colornumber(const bstr& name);
// The name of colour 0..15, empty for any other number.
bstr colorname(int number);

// Fills `colortable` from the colour-list module `listname`. On a display of
// odd display type the light colours become their dark counterparts.
void loadcolorlist(const bstr& listname);
// The same from the colour list's lines, already read.
void loadcolorlist(const StrArray& lines);
// Writes `colortable` back into the module, keeping fields beyond the second.
void putcolorarray(const bstr& listname);

}  // namespace cdfkit
