// The dialog designer: a dialog module of the current definition file shown
// as it runs, its items selected, moved, sized, reordered, added, deleted and
// edited with keys and the mouse, tried for real, and written back into the
// module. Its own panels (the item's properties "DESIGNITEM", the palette of
// item kinds "DESIGNKINDS" with its list "DesignKinds") and questions
// ("YESNO") are modules of the toolkit's own definition file.
//
// Keys: Tab and Shift+Tab the next and previous item, Home the dialog itself;
// arrows move the selected item a cell, Shift+arrows change its width and
// height; Ctrl+Up and Ctrl+Down move it earlier or later in the focus order;
// Enter its property panel; Ins adds an item behind it, Del deletes it (after
// a question); Ctrl+Z and Ctrl+Y undo and redo; F5 tries the dialog; F2
// saves; Escape leaves, asking first when there are unsaved changes (Escape
// in the question goes back; Escape again then leaves without saving). A click
// selects an item, a drag moves it, a drag of its lower right corner sizes
// it.
//
// Saving writes only the module: items that did not change keep their lines
// byte for byte, comments included; the others are written in the word
// table's canonical form. The write is refused when the module changed in
// the file since it was read.
#pragma once

#include "util/basic.h"

namespace cdfkit {

// How the designer was left.
enum DesignEnd : i16 {
  kDesignNoChange = 0,  // nothing was changed
  kDesignSaved = 1,     // every change is in the file
  kDesignUnsaved = 2,   // changes were left unsaved (by choice, or a save that failed)
};

// Designs dialog module `name` of the file of the current slot (a module
// that is not there starts as an empty framed dialog and is added to the
// file when saved), the dialog in colour sets `colour`... `lines` and
// `comments` receive the module's lines as the design stood when it was
// left.
i16 designdialog(const bstr& name, i16 colour, StrArray& lines, StrArray& comments);
i16 designdialog(const bstr& name, i16 colour);

}  // namespace cdfkit
