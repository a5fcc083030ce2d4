// The readable form of a CDF file: UTF-8 text that an editor can show, diff
// and change, and that turns back into the very same bytes.
//
//   every byte        its code-page-437 glyph (ESC as U+2190, 127 as U+2302)
//   NUL               U+2400 (the screen draws it as a blank, which would not
//                     survive the trip back)
//   TAB               a tab
//   CR LF             a line break ("\n")
//   a lone CR         its glyph U+266A, a lone LF its glyph U+25D9, so files
//                     with stray line ends keep them
//
// Reading the text back also accepts "\r\n" as a line break (text saved by an
// editor that writes CR LF) and the glyph of TAB (U+25CB) for a tab. Anything
// else outside the 256 glyphs is an error that names the line and column.
#pragma once

#include <string>
#include <string_view>

#include "util/basic.h"

namespace cdfkit {

// CDF bytes to UTF-8 text.
std::string cdf_to_text(std::string_view bytes);

// Where and why the text could not be read.
struct CdfTextError {
  long line = 0;    // from 1
  long column = 0;  // from 1, counted in characters (a tab is one)
  std::string message;
};

// UTF-8 text to CDF bytes. False, with `error` set, when the text holds a
// character that has no glyph or is not valid UTF-8; `bytes` is then
// unspecified.
bool text_to_cdf(std::string_view text, bstr& bytes, CdfTextError& error);
// The same with the error as "line N, column C: ...".
bool text_to_cdf(std::string_view text, bstr& bytes, std::string& error);

// Whether a file's content is the readable form rather than a CDF file: it
// holds no ESC byte (a CDF file's modules begin with two) and a module header
// in the readable form, "\u2190\u2190" at the start of a line after blanks
// (the text may begin with a UTF-8 byte order mark).
bool is_cdf_text(std::string_view content);

}  // namespace cdfkit
