// Program launcher menus: items of a menu module that start programs. The
// module "SHELL" of the same definition file holds, one line per program in
// the order they were added, the program's directory and command line:
//   "C:\TOOLS""edit notes.txt"
// The caller relates menu items to "SHELL" lines; only the difference of the
// two numbers it passes counts.
#pragma once

#include "util/basic.h"

namespace cdfkit {

// first = second: adds a program. The item text goes into menu module
// `menumodule` of the current definition file behind the siblings of line
// `anchor` (the last of them having no sibling after it, a separator line
// "-" comes first); directory and command become a new last line of "SHELL"
// (the module is made, in front of the file, when there is none). Nothing
// happens when item text or command is empty, or when a text holds what its
// line cannot keep: a line break in any of them, a double quote in directory
// or command, a comma, a leading full stop or a comment mark in the item
// text.
//
// first != second: runs the program of "SHELL" line first - second - 1 (its
// directory and command come back in `directory` and `command`) through the
// command interpreter, in a clean full-screen window, with the file
// `protect` (empty: none) read-only while it runs. The screen, the current
// drive and directory and the protect file's attributes are afterwards as
// they were before; a directory that cannot be entered runs nothing. The
// program's exit status is not looked at.
void menushell(bstr& protect, bstr& menumodule, i16& anchor, bstr& itemtext, bstr& directory, bstr& command,
               i16& first, i16& second);

// Runs `command` in `directory` as menushell runs a program of "SHELL" (the
// same steps, without reading the module): for a caller that showed the
// user the command it runs.
void shellprogram(const bstr& protect, const bstr& directory, const bstr& command);

// TRUE when menushell adds a program with these texts (see above).
i16 programfits(const bstr& itemtext, const bstr& directory, const bstr& command);

// The line of "SHELL" for a directory and a command.
bstr shellentry(const bstr& directory, const bstr& command);

}  // namespace cdfkit
