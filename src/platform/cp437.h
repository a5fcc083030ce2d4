// Code page 437 and Unicode: every one of the 256 codes has a glyph, the
// control codes 0-31 and 127 included (as the PC draws them).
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

}  // namespace cdfkit::cp437
