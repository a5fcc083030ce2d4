// The masked field editor: every one-line input of the toolkit (edit items,
// new pick-list entries, the date and time fields) is edited here, in a
// window of one row, under a mask that says position by position what may be
// typed and which characters are fixed separators. The same routine draws a
// field without editing it (display mode) and only normalises its size
// (measure mode).
//
// Mask characters ("#DULBA;CG " in `maskchars`) and their codes 1 to 10:
//   # digits            D digits and the decimal character
//   U letters, to capitals    L letters, to lower case    B letters
//   A letters and digits      ; punctuation    C calculator characters
//   G one of YNTF, in capitals    blank: anything
// Any other character is a literal (code 0) that stands unchanged in the
// text; "~" makes the character after it a literal and takes no position.
#pragma once

#include "cdf/itemkinds.h"
#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// Bits of the mode word: an edit item's options (cdf/itemkinds.h) and the
// phase flag it is given.
enum FieldMode : i16 {
  kFieldOverstrike = kEditOverstrike,  // forced on when the mask has literals
  kFieldScroll = kEditScroll,          // longer texts scroll; also set when the field became an expression
  kFieldClear = kEditClear,            // the first accepted character clears the field
  kFieldBeep = kEditBeep,              // soft beep on a rejected character
  kFieldKeepCursor = kEditKeepCursor,  // start where the last call left `fieldcursor`
  kFieldPassword = kEditPassword,      // shown as "*", letters and digits only, no cursor keys
  kFieldEveryChar = kEditEveryChar,    // with kFieldPassword: what the mask takes (none: every character)
  kFieldSysclock = kEditSysclock,      // date and time fields: empty means now
  kFieldCalc = kEditCalc,              // the text may become an expression, evaluated at the end
  kFieldNumeric = kEditNumeric,        // aligned at the decimal character
  kFieldMeasure = kMeasureOnly,        // normalise the size and return
  kFieldDisplay = kPhaseDraw,          // draw and return
};

// Mask codes and the classes they accept.
constexpr i16 kCodeLiteral = 0;
constexpr i16 kCodeCalc = 8;
constexpr i16 kCodeAny = 10;
constexpr int kClassCount = 8;

// What editfield returns when a calculator field's expression failed.
constexpr i16 kFieldCalcFailed = -1;

// Edits `text` in the one-row field `win` (row, col, wide; high becomes 1)
// until a key whose code is in `exitkeys` (key codes, or the scan codes of
// extended keys), a click outside the field (1), a menu hot key (2) or a
// global hot key (3). Returns that key; 0 in measure and display mode;
// kFieldCalcFailed when a calculator field's expression failed (`text` then
// holds the expression, CR and the error line). `mode` keeps the bits the editor sets
// (overstrike for a mask with literals, scroll when the field became an
// expression). Drawn in colour set `colour`.
i16 editfield(WindowRec& win, bstr& text, bstr mask, const bstr& exitkeys, i16& mode, i16 colour);

// Codes of the mask's positions (`codes` from 1); the tildes are removed from
// `mask`, so both have one element per position.
void maskcodes(bstr& mask, IntArray& codes);
// The classes of codes 1 to 9, for a field whose decimal character is
// `decimal`.
void charclasses(StrArray& classes, const bstr& decimal);
// Whether `ch` may be typed at `cursor`: -1 accept without check, 0 reject,
// 1 it is the next literal (the cursor moved onto it when not beyond
// `reached`), 2 accepted (`ch` converted as its code says).
i16 acceptchar(bstr& ch, i16& cursor, i16 reached, const IntArray& codes, const bstr& mask,
               const StrArray& classes);
// Moves each segment of `text` right until its literal stands where the mask
// has it; `reached` becomes the position of the last literal found. True when
// a literal was found.
i16 alignliterals(bstr& text, const IntArray& codes, const bstr& mask, i16& cursor, i16& reached);
// Shifts the integer part of a numeric text until its decimal character
// stands at `decpos` and turns the codes into digits with one literal there
// (all "D" codes while the text has no decimal character). `typed` is the
// character just typed, or empty.
void aligndecimal(bstr& text, IntArray& codes, const bstr& decimal, i16 decpos, i16& cursor, i16 mode,
                  const bstr& typed);

}  // namespace cdfkit
