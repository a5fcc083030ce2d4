// The dialog module compiler, which is also the syntax checker of dialog
// modules: it turns module lines into item records, labels and values, and
// reports every word it cannot use with its module line number
// ("Line No: 3. foo is not a valid property word") through progerror, then
// goes on with the next word.
//
// A dialog module has three kinds of line (leading blanks ignored):
//   ESC WORD      a command line: a new item of type WORD (TEXT, EDIT, ...)
//   "text" ...    a text line: "text" + CR is added to the current item's label
//   words ...     a property line: lower-case property words, some followed by
//                 a number or (store in an edit item) a double-quoted value
// Lines above the first command line describe the dialog itself, item 0.
#pragma once

#include "cdf/dialogitem.h"
#include "cdf/itemwords.h"
#include "util/basic.h"

namespace cdfkit {

// Reads dialog module `name` from the current definition-file slot and
// compiles it. TRUE when the module was found. `state` receives the
// module's file positions; `colour` is not used here.
i16 loaddialog(DialogItems& items, const bstr& name, StrArray& lines, StrArray& comments, StrArray& labels,
               StrArray& values, DialogState& state, i16 colour);

// Compiles module lines(1..n) as the module reader returns them. Returns the
// number of items made. `values` carries initial values in; it is sized to
// the items when its upper bound is below 1.
i16 compilemodule(const StrArray& lines, DialogItems& items, StrArray& labels, StrArray& values);

// Whether module line `line` makes an item: a command line (ESC first, after
// blanks) whose word is a command word. A rejected word makes none.
bool makesitem(const bstr& line);

// The next word of `rest` from `pos`. A command line (ESC first) gives the
// number of its command word (tablesize + 1 when unknown) and pos = 1; a
// property line gives 256 + the word's number (256 + tablesize + 1 when
// unknown) and pos behind the word, or 256 with pos = 1 when the line is
// used up.
i16 nexttoken(const bstr& rest, const StrArray& table, i16 tablesize, i16& pos, bstr& word);

// Fills table(1..59) with the words of the word table; returns 59.
i16 keywordlist(StrArray& table);

// The number behind a word that ended just before `pos` (read from the
// character that ended it); 0 when no number follows.
i16 wordnumber(const bstr& line, i16 pos);

}  // namespace cdfkit
