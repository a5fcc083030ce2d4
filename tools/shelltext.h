// Texts between cdf and the shell: the arguments a script passes and the
// results it reads back. The toolkit works in code page 437; a shell whose
// locale is UTF-8 speaks UTF-8, so there both directions are converted
// (platform/cp437 holds the conversion itself).
#pragma once

#include <string>

#include "util/basic.h"

namespace cdfkit::tools {

// Whether the shell's texts are UTF-8: CDFKIT_UTF8=1 or 0 says so, else the
// character set of the locale decides: the terminal host's decision
// (TerminalCaps::utf8). Decided once.
bool shell_utf8();

// An argument as code page 437 text: in a UTF-8 shell each character turned
// into its code, else the bytes as given. False, with `error` naming the
// character and where it stands, for one that code page lacks.
bool argument_text(const std::string& arg, bstr& out, std::string& error);

// A text for printing, with nothing a terminal would act on: the control
// bytes as C escapes (\r \n \e \0 \xHH), the code page's characters
// 128-255 in UTF-8 in a UTF-8 shell, else as \xHH; a backslash stays as it
// is.
std::string printed_text(const bstr& s);

// The same as a C-style string literal ("..." with \" and \\ escaped as
// well), the form of cdf run's item lines.
std::string printed_literal(const bstr& s);

}  // namespace cdfkit::tools
