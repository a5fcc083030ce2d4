// Texts as the commands print them: C-style string literals of the bytes.
#pragma once

#include <string>

#include "util/basic.h"

namespace cdfkit::tools {

// The bytes with nothing a terminal would act on: \r \n \e \0 and \xHH for
// every other control byte and 127; bytes 128-255 as \xHH, or with `glyphs`
// as their code page's characters in UTF-8; with `quotes` a backslash and a
// double quote escaped as \\ and \".
std::string escaped_text(const bstr& s, bool quotes, bool glyphs);

// "..." with \r \n \e \0 \\ \" and \xHH for every other byte outside 32-126.
std::string cliteral(const bstr& s);

}  // namespace cdfkit::tools
