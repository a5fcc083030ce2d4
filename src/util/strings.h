// String helpers shared by the definition-file reader, the module compiler,
// the menus, the field editor and the dialogs: splitting at a separator and
// joining again, the n-th field or quoted text, search outside quotes,
// insert and overwrite, moving by words, and the width of display lines that
// hold ESC codes (an ESC and the character after it take no room).
//
// String arrays are used from element 1; element 0 exists but is not filled.
// Positions count from 1.
#pragma once

#include "util/basic.h"

namespace cdfkit {

// Splits `text` at `sep` into list(1..count). Trailing separators are dropped
// first, so "a,,b," gives a, "" and b (count 3) and ",," gives one empty field.
// An empty text gives count 0 and leaves the list alone. The list is
// re-dimensioned to 0..count (old content lost) only when it is too short.
void parse(const bstr& text, StrArray& list, i16& count, const bstr& sep);
// The same for texts of more than 32,767 fields (a count in 16 bits wraps;
// the list holds every field either way).
void parse(const bstr& text, StrArray& list, i32& count, const bstr& sep);
// Field n of `text` split at `sep`; the whole text for n <= 0, empty when
// there are fewer fields.
bstr fieldof(const bstr& text, i16 n, const bstr& sep);
// list(1) + sep + ... + list(upper bound), without trailing separators.
bstr joinlist(const StrArray& list, const bstr& sep);
// The text inside the n-th pair of `delim` (pairs counted from the left).
bstr quoted(const bstr& text, i16 n, const bstr& delim);
// The text strictly between the first `delim` at or after `start` (p1) and
// the next one (p2). p1, p2 are 0 when missing; start becomes at least 1.
bstr between(i16& start, const bstr& text, i16& p1, i16& p2, const bstr& delim);
// What follows the first character of the last `sep`; all of `text` when
// `sep` does not occur.
bstr afterlast(const bstr& text, const bstr& sep);
// `text` without its last n characters when 0 < n <= length, else empty.
bstr dropright(const bstr& text, i16 n);
// Inserts `newtext` in front of position pos (over = 0) or puts it in place
// of the character at pos (over != 0).
void putstring(bstr& text, i16 pos, const bstr& newtext, i16 over);
// Position of the first `what` outside double quotes (an even number of
// quote characters in front of it); 0 when there is none.
i16 unquotedpos(const bstr& text, const bstr& what);
// Word moves of the editors; word delimiters are blank, NUL, CR, LF and TAB.
void nextword(i16& pos, const bstr& text);
void prevword(i16& pos, const bstr& text);
// Widest screen width of list(0..n): length less two for every ESC code.
i16 listwidth(const StrArray& list, isize n);
// The screen width of one entry by that rule.
long entrywidth(std::string_view entry);
// The last n characters of "000" + text.
bstr padzero(const bstr& text, i16 n);
// Code of the character at pos, 0 outside the text.
i16 charat(const bstr& text, i16 pos);
// Four-character sound code (a letter and three digits).
bstr soundex(const bstr& word);

}  // namespace cdfkit
