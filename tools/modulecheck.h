// Dialog modules compiled as a check: what `cdf check`, `cdf compile` and
// `cdf run --watch` report about a module before anything runs it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cdf/dialogitem.h"
#include "tools/diagnostics.h"
#include "util/basic.h"

namespace cdfkit::tools {

// The dialog colour base that the checks give the compiler and the markup
// conversion, as the demonstration's dialogs use it.
constexpr i16 kCompileColour = 7;

// One module compiled, its reports gathered as diagnostics at lines and
// columns of the file.
struct Compiled {
  bool found = false;
  int reports = 0;
  DialogItems items;
  StrArray labels, values;
  std::vector<Diagnostic> diagnostics;
};

// Compiles module `name` of the file open in slot 0, whose bytes are `text`;
// each report is also printed on `out` in the text form when `out` is given.
// Leaves the toolkit's reports going to the screen.
Compiled compile_module(const std::string& file, const bstr& text, const bstr& name, FILE* out);

}  // namespace cdfkit::tools
