// A menu module of a definition file read and built as a menu would be, its
// reports printed as FILE:LINE:COLUMN: error: MESSAGE (LINE being the line of
// the file, COLUMN that of the field the fault is in).
#pragma once

#include <cstdio>
#include <string>

#include "tools/diagnostics.h"
#include "util/basic.h"

namespace cdfkit::tools {

struct MenuModule {
  bool found = false;
  int reports = 0;
  StrArray definition;
  StrArray menustrings, itemkeys, itemmodes;
  i16 menucount = 0, itemcount = 0, topcount = 0;
  // Per menu, 1..M: the display list.
  StrArray displaylists;
  std::vector<Diagnostic> diagnostics;
};

// Reads module `name` from the open file whose text is `text` and builds its
// tree (both passes) and the display list of every menu. A missing module is
// reported too. Reports go to `out` in the order of their places when it is given, and are
// gathered in `diagnostics` in every case.
MenuModule build_menu_module(const std::string& file, const bstr& text, const bstr& name, FILE* out);

}  // namespace cdfkit::tools
