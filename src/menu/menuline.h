// Menu lines and the menu tree. A menu definition is an array of menu lines
// (element 0 unused): the leading full stops of a line give its level, the
// rest is the item text followed by attributes, each behind an ESC:
//   SUB n"A:B:C"  HSUB n"A:B"  HK"Ctrl-X""note"  LOCK  RM5  ID"NAME"
// The definition ends before the first element after element 1 that begins
// with ESC. Keys are paths of 1-based positions written as characters, so a
// menu level holds at most 43 items (code 44 is the "," that joins items).
#pragma once

#include "util/basic.h"

namespace cdfkit {

// Most items one menu level can hold.
constexpr i16 kMaxMenuItems = 43;
// Most levels of sub-menus below the top menu: with the bar and an option
// list that many windows leave the window stack room for the program's own.
// Deeper sub-menus are left out of the tree, reported.
constexpr i16 kMaxMenuDepth = 12;

// Parses one menu line (without its leading full stops). Returns 1 for an
// ordinary item, 2 for a locked one, -1 for an error (the code in `kind`,
// minus the field to resume at in `option`). `option` below 0 on entry
// resumes at field -option.
i16 menuparse(const bstr& line, bstr& text, bstr& optionnames, i16& kind, i16& option, bstr& hotkeyname,
              bstr& hotkeytext, bstr& extra);

// Builds one menu of the tree and, recursively, its sub-menus; returns the
// level of the line that ended the menu, -1 at the end of the definition.
// sizing != 0 only counts (menucount, itemcount, topcount); sizing = 0 fills
// the arrays, which must then hold 1..M, -T..N and 0..N, and `menuhotcodes`.
i16 menutree(const StrArray& definition, isize& position, StrArray& menustrings, i16& menunumber,
             i16& menucount, bstr& prefix, StrArray& itemkeys, StrArray& itemmodes, i16& itemcount,
             i16& topcount, i16 sizing);

// Both passes of `menutree` with the arrays sized between them: menustrings
// 0..M, itemkeys -T..N, itemmodes 0..N and `menuhotcodes` -T..N.
void buildmenutree(const StrArray& definition, StrArray& menustrings, StrArray& itemkeys, StrArray& itemmodes,
                   i16& menucount, i16& itemcount, i16& topcount);

// The display list of one menu (a menu string without its key and the comma
// after it; `prefix` is the key): hot-key texts aligned four blanks after
// the widest text, option names in a column four blanks further right,
// locked items marked with the lock mark. `sublists` and `kinds` get 0..n.
void menulist(const bstr& menu, bstr& displaylist, StrArray& sublists, IntArray& kinds, const bstr& prefix);

// Index of the line carrying ID"id" (without regard to case); 0, reported,
// when none does.
isize menufindid(const StrArray& definition, const bstr& id);

// Rebuilds `line` with the given option, hot-key name and state (1 ordinary,
// 2 locked); 0 and "" take the line's own, written back into the argument.
// A line that does not parse is left as it is.
void menurewrite(bstr& line, i16& option, bstr& hotkeyname, bstr& hotkeytext, i16& state);

// Sets the current option of the item with key `key` in the menu strings.
void menusetoption(StrArray& menustrings, i16 option, const bstr& key);

// Puts the items of the menu strings back into the definition: only lines
// whose item text changed are replaced, keeping their full stops; every
// other element stays as it was.
void menuwriteback(const StrArray& menustrings, StrArray& definition);

// The RM text of a menu line: what follows the first ESC + "RM" up to the
// next ESC.
bstr menurmtext(const bstr& line);

}  // namespace cdfkit
