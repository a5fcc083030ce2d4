// Code page 437 and Unicode, in both directions. This is the one home of the
// conversion; everything that turns the toolkit's bytes into UTF-8 or back
// uses it.
//
// Two readings of a byte:
//   glyphs  every one of the 256 codes is the character the PC draws for it,
//           the control codes 0-31 and 127 included (ESC as U+2190): how the
//           screen and the readable form of a file show bytes.
//   text    what a script, a command line or a terminal means by a string:
//           32-126 and 128-255 are their characters (0x82 is U+00E9 "é"),
//           the control codes 0-31 and 127 are the ASCII control characters
//           themselves. A caller that shows such text escapes those.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace cdfkit::cp437 {

// The Unicode code point the PC draws for `code`. Code 0 maps to U+0020 on
// the screen; `glyph_text` maps it to U+2400 so text exports stay lossless.
char32_t to_unicode(std::uint8_t code);

// UTF-8 of the screen glyph of `code` (code 0 as a blank).
const std::string& glyph(std::uint8_t code);

// UTF-8 of every byte of `bytes` as its glyph; NUL as U+2400.
std::string to_utf8(std::string_view bytes);

// The code whose glyph is `cp`, or -1. U+2400 gives 0; the ASCII range maps
// to itself.
int from_unicode(char32_t cp);

// The capital of letter `code` where code page 437 has both forms: a-z,
// and the accented and Greek letters whose pair it holds (é/É, ç/Ç, σ/Σ ...).
// Any other code comes back as it is.
std::uint8_t upper(std::uint8_t code);

// Decodes one UTF-8 sequence at `s[i]`; advances i. Returns U+FFFD for a
// malformed sequence (one byte consumed): a broken or cut-off one, an
// overlong form, a surrogate or a value beyond U+10FFFF.
// For a terminal that shows no more than ASCII: the letter of the VT100
// line-drawing set (as terminfo's acsc names them) that draws `code`, or 0.
// Double lines come out as the single ones; shades as the checkerboard, the
// block characters as the solid block.
char line_drawing_letter(std::uint8_t code);
// The printable ASCII character that comes closest to `code` (the code itself
// below 127): the letter without its accent, '+' for a corner, '#' for a
// block.
char ascii_stand_in(std::uint8_t code);

char32_t decode_utf8(std::string_view s, std::size_t& i);
std::string encode_utf8(char32_t cp);

// How a message names a character: "U+00E9 "é"", the character itself left
// out when it is a control character (C0, DEL or C1) a terminal would act on.
std::string describe(char32_t cp);

// Text in code page 437 to UTF-8: 32-126 and 128-255 as their characters,
// the control bytes 0-31 and 127 kept as they are.
std::string text_to_utf8(std::string_view bytes);

// The outcome of reading UTF-8 text into code page 437.
struct TextError {
  std::size_t column = 0;  // the character's place from 1, counted in characters
  std::string message;     // "character U+4E2D "中" has no code page 437 form", or
                           // "bytes that are not valid UTF-8"
};

// UTF-8 text to code page 437: every character to its code, the ASCII
// control characters as themselves. The glyphs of the control codes
// (U+263A "☺" ... U+2302 "⌂", U+2400) are no text characters and are refused,
// unless `control_glyphs`: then they give their codes, as the readable form
// of a file reads them. False at the first character it cannot take, with
// `error` (when given) telling which and where; `bytes` then holds the codes
// before it.
bool text_from_utf8(std::string_view utf8, std::string& bytes, TextError* error = nullptr,
                    bool control_glyphs = false);

}  // namespace cdfkit::cp437
