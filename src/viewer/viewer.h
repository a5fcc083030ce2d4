// The line viewer: one line of marked-up text in a one-row area of a window
// (`lineview`), blocks of lines in a window (`showtext`, `showlines`), the
// scrolling viewer (`viewlines`), text at the cursor (`printmarked`), and the
// display of text modules of the current definition file (`showmodule`,
// `viewmodule`).
//
// Colours are colour-set numbers; markup inside the text switches them (see
// viewer/markup.h). A window whose style has kStyleSelfOpen is opened as a saved
// window, any other only gets its frame drawn in the colour set + 1.
#pragma once

#include "screen/window.h"
#include "util/basic.h"
#include "viewer/markup.h"

namespace cdfkit {

// Prints `text` at ap.row, ap.col in exactly ap.wide columns: shifted right by
// `indent` and left by `scroll`, centred (align 9) or right-aligned (align 10)
// in `fieldwidth` columns, cut at both edges and filled with blanks. ap.row
// and ap.col are clamped into the screen.
void lineview(WindowRec& ap, bstr text, i16 scroll, i16 indent, i16 fieldwidth, i16 align, i16 colour);

// The CR-separated lines of `text`, from character position `start` on, one
// per window row.
void showtext(WindowRec& window, bstr text, i16 start, i16 scroll, i16 indent, i16 width, i16 colour);

// lines(first), lines(first + 1), ... one per window row, markup converted.
void showlines(WindowRec& window, const StrArray& lines, i16 first, i16 indent, i16 colour);

// Scrolls through `lines` until a key of `exitkeys` (or 1, 2, 3) comes, and
// returns that key. `first` is the first line shown and is left where the
// user scrolled to.
i16 viewlines(WindowRec& window, const StrArray& lines, i16& first, i16 indent, const bstr& exitkeys,
              i16 colour);

// Prints the text at the cursor, switching colours at its markup, then
// `tail` when it is not empty. `second` has no effect.
void printmarked(const bstr& text, const bstr& second, const bstr& tail, i16 colour);

// The text module `name` of the current definition file, tabs expanded,
// shown from line 1 (`showmodule`) or in the scrolling viewer (`viewmodule`,
// which returns the key that ended it). A missing module is reported and
// shown as an empty text, so the window is drawn and the key that dismissed
// the report reaches the viewer.
void showmodule(WindowRec& window, const bstr& name, i16 indent, i16 colour);
i16 viewmodule(WindowRec& window, const bstr& name, i16 indent, const bstr& exitkeys, i16 colour);
// The same for a module already opened; read from its file as it comes
// into view, the first screen before the rest is indexed.
class TextModule;
i16 viewmodule(WindowRec& window, TextModule& module, i16 indent, const bstr& exitkeys, i16 colour);

// Reads the text module `name` of the current definition file with its tabs
// expanded; false when it is missing.
bool readtextmodule(const bstr& name, StrArray& lines);

}  // namespace cdfkit
