// File selection: the dialog module "FILESELECT" of the toolkit's own file
// shows a name field (item 2) and the files matching the current pattern
// (item 4); typing a pattern, a directory or a drive changes the list,
// choosing an entry or typing a plain name sets the file. For one
// extension the list can show descriptions instead of names, kept per
// directory in a module of the current definition file named after the
// directory and the extension ("C:\LETTERS\.TXT"), one line per file:
// "description" and the name without extension.
//
// Paths are DOS paths through the drive map; names are DOS names.
#pragma once

#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// Items of "FILESELECT" that the dialog relies on: the name field, the
// external item behind it where the run loop hands the typed text over, and
// the file list.
constexpr i16 kSelectName = 2;
constexpr i16 kSelectNameStop = 3;
constexpr i16 kSelectList = 4;

// Runs the file selection in `window`'s place and frame. spec: in a pattern
// or path (parts may be missing), out the completed pattern last used. file:
// out the chosen file as full path (in description mode followed by CR and
// the description); as passed when the dialog ends with Escape. extension
// (".TXT") turns on description mode, "" for none. Returns the key that
// ended the dialog, 0 when "FILESELECT" cannot be loaded.
i16 fileselect(WindowRec& window, bstr& spec, bstr& file, bstr& extension, i16& colour);

// The name-entry box "FILEENTER" with prompt for its "|V"; name in and out
// (the field's text up to its first CR). Returns the key that ended it.
i16 fileenter(WindowRec& window, bstr& name, bstr& prompt, i16& colour);

// Asks for a new file: a typed file name gives -1 and its full path in file;
// anything longer is a description, for which a name is made (the first six
// letters and digits, then the next free two-digit hexadecimal number) and
// recorded in the directory's description module: -2, file = name +
// extension + CR + description. Otherwise the key that ended the entry.
// With create != 0 the file is made empty, but only when it does not exist.
i16 filenew(WindowRec& window, bstr& file, bstr& extension, i16& create, i16& colour);

// The description list of the current directory for extension: one entry
// per description line whose file exists, the description and the name
// right-aligned in width characters. Lines of deleted files are removed
// from the module. TRUE when there was something to list, else FALSE.
i16 filedescriptions(StrArray& list, const bstr& extension, i16 width);

}  // namespace cdfkit
