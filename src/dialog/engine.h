// The dialog engine: runs a compiled dialog module. It measures and places
// the items, opens the dialog window, lets every item draw itself, hands the
// focus from item to item until the user leaves, and writes the results back
// (into the item records for the caller and, for items marked "store", into
// the module's own text).
#pragma once

#include "cdf/dialogitem.h"
#include "screen/input.h"
#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// Keys of the run loop, besides the keys of the input layer (kKeyClicked ...).
constexpr i16 kKeyRestart = 4;  // a pick list asks for the dialog to be laid out anew
constexpr i16 kKeyStay = 255;   // the item keeps the focus

// Runs dialog module `name` of the current definition file. `items` is an
// empty array whose element 0 may carry a preset style. Returns 0 when the
// module is missing, else the key that ended the dialog: 27, 10, 13, 2 or 3,
// 0 for an exit item, or the key that led onto an external item.
i16 rundialog(DialogItems& items, const bstr& name, i16 colour);
// The same with the caller's values (initial values in, results out) and the
// texts for the "|V" markers of the labels, in order.
i16 rundialogv(DialogItems& items, const bstr& name, StrArray& values, StrArray& variables, i16 colour);

// The run loop. `exitkeys` holds the key codes that end an item's input;
// Tab and Shift+Tab are taken out of it when fewer than two items take
// input. A key of it the loop has no move for goes on to an external item
// that follows the item (the caller sees it in `state.key`).
void dialogloop(DialogItems& items, StrArray& labels, StrArray& values, StrArray& variables, bstr& exitkeys,
                DialogState& state, i16 colour);

// The run loop for a dialog that is only shown (the designer's): measured,
// placed and drawn as dialogloop does it, and the turn given back once every
// item has drawn itself, before any takes input; true then, the windows left
// open for the caller to close. False when the loop was left at an external
// item (called again, it goes on from there) or the dialog ended.
bool drawdialog(DialogItems& items, StrArray& labels, StrArray& values, StrArray& variables, bstr& exitkeys,
                DialogState& state, i16 colour);
// Writes the results of "store" items back into the module lines and the
// module into its file.
void storeresults(DialogItems& items, StrArray& lines, StrArray& comments, StrArray& values,
                  DialogState& state);

// The dialog's title, shown in the top line of its frame: the first part of
// item 0's label (markup converted), without its colour codes.
bstr dialogtitle(const bstr& label);

// Item k's window; for k > 0 in screen coordinates.
void itemwindow(const DialogItems& items, i16 k, WindowRec& window);

// The mouse areas of the dialog: element 0 the dialog window, element k item
// k's window for the items that take clicks.
void setmouseareas(const DialogItems& items);

}  // namespace cdfkit
