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

// A file's lines, made once for all the modules checked in it: cut into lines
// for each module, a file of many modules would take time that grows with
// the square of its size.
struct FileLines {
  explicit FileLines(const bstr& text);
  const bstr& text;
  std::vector<bstr> raw;           // file_lines(text)
  std::vector<std::size_t> start;  // offset in text of each line's first byte
  // The file line (from 1) of the byte at `pos` (from 1), as line_at.
  long line_at(long pos) const;
};

// A module found in the file's text already, its positions in the file
// (`header` the offset of its header line, npos when none stands for it).
struct FoundModule {
  bool found = false;
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  std::size_t header = std::string::npos;
};

// Compiles module `name` of the file open in slot 0, whose bytes are `text`;
// each report is also printed on `out` in the text form when `out` is given.
// The caller's report sink is given back at the end.
Compiled compile_module(const std::string& file, const bstr& text, const bstr& name, FILE* out);
// The same on a file's lines made already; with `module`, on the module found
// in them instead of one looked up in the file (as loaddialog compiles it).
Compiled compile_module(const std::string& file, const FileLines& f, const bstr& name, FILE* out,
                        const FoundModule* module = nullptr);

// Sizes and places compiled items as the dialog engine does before it opens
// the dialog window: the labels measured with their markup converted (in the
// colour the module was compiled for), the dialog window normalised on the
// screen before the items are placed and again as it opens.
void place_compiled_items(DialogItems& items, const StrArray& labels, StrArray& values);

}  // namespace cdfkit::tools
