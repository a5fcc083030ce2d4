// Toolkit start-up: the special-character globals, the program's definition
// file (in the working directory or beside the program), the mouse, the
// colour sets that fit the display, and the cursor shapes.
#pragma once

#include "util/basic.h"

namespace cdfkit {

// Puts the whole toolkit back to its state at program start: every record
// of every layer (the definition files closed, the standard slot forgotten,
// no windows, no menu). The report sink stays, and so does the emulated PC,
// which is the host's (platform::reset_pc).
void reset_toolkit();

// Sets the special characters and settings above, sizes the table of
// definition-file slots and gives the cursor shapes start values.
void initglobals();

// Resets the mouse driver and, when there is a mouse, puts the pointer at the
// top left, puts the toolkit's mouse handling on and defines the pointer as a
// bright white diamond. Returns the number of buttons, 0 without a mouse.
i16 mousesetup();

// Takes the adapter code from the display and derives `displaytype` and the
// colour list that fits: "Monocolorlist" (from "MONOCOL.CDF") on monochrome
// adapters, "Colorlist" otherwise.
void displaysetup(bstr& listname);

// The toolkit's installed data directory (share/cdfkit beside the program's
// bin directory), as a DOS path ending in a backslash.
bstr datadir();

// Where the program's definition file `deffile` is: the working directory,
// else the program's own directory, else the installed data directory. `dir`
// receives the directory ("" for the working directory); false when the file
// is in none of them (`dir` is then the program's own).
bool finddeffile(const bstr& deffile, bstr& dir);

// Prepares the toolkit for a program whose definition file is `deffile`
// (given a directory when it is found beside the program, or else in the
// data directory, rather than in the working directory). `listname` receives the colour list loaded, `mouse`
// the number of mouse buttons (0 without a mouse), `fore` and `back` the colours at row 10, column 70 as the
// program found them.
void toolkitinit(bstr& deffile, bstr& listname, i16& mouse, i16& fore, i16& back);

}  // namespace cdfkit
