#include "dialog/colorlist.h"

#include "cdf/cdfstore.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

const char* const kNames[16] = {"BLACK", "BLUE",  "GREEN",  "CYAN",  "RED",  "MAGENTA",  "BROWN",  "WHITE",
                                "GRAY",  "LBLUE", "LGREEN", "LCYAN", "LRED", "LMAGENTA", "YELLOW", "HIWHITE"};

}  // namespace

i16 colornumber(const bstr& name) {
  for (i16 n = 0; n < 16; ++n)
    if (name == kNames[n]) return n;
  return -1;
}

bstr colorname(int number) { return number >= 0 && number < 16 ? kNames[number] : ""; }

void loadcolorlist(const bstr& listname) {
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(listname, lines, comments, startpos, endpos)) {
    progerror("Colorlist module not found");
    lines.redim(0, 0);
  }
  loadcolorlist(lines);
}

void loadcolorlist(const StrArray& lines) {
  auto& s = screenstate();
  long m = lines.ubound();
  s.colortable.redim(0, 1, 0, m);
  for (long i = 1; i <= m; ++i) {
    StrArray fields;
    i16 count = 0;
    parse(lines(i), fields, count, ",");
    if (count < 2) continue;
    for (int k = 0; k < 2; ++k) {
      i16 n = colornumber(ucase(trim(fields(k + 1))));
      if (n < 0) continue;
      if (s.displaytype & 1) n &= ~8;
      s.colortable(k, i) = static_cast<u8>(n);
    }
  }
}

void putcolorarray(const bstr& listname) {
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  // Without the module there is nowhere to write: the positions of a failed
  // lookup would put the text at a random place in the file.
  if (!readmodule(listname, lines, comments, startpos, endpos)) {
    progerror("Colorlist module not found");
    return;
  }
  auto& table = screenstate().colortable;
  long sets = table.ubound(2);
  if (lines.ubound() != sets) progerror("Array bound error [putcolorarray]");
  for (long i = 1; i <= lines.ubound(); ++i) {
    StrArray fields;
    i16 count = 0;
    parse(lines(i), fields, count, ",");
    if (count < 2) {
      progerror("Bad line in " + listname + "[putcolorarray]");
      continue;
    }
    if (i > sets) continue;
    for (int k = 0; k < 2; ++k) {
      bstr name = colorname(table(k, i));
      if (!name.empty()) fields(k + 1) = name;
    }
    lines(i) = joinlist(fields, ",");
  }
  writemodule(lines, comments, startpos, endpos);
}

}  // namespace cdfkit
