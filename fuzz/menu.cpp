// Menu modules of arbitrary lines (one a line feed): each line parsed as a
// menu line, the whole built into a menu tree as smartmenu builds it, and the
// display list of every menu made. Faults of menu lines go to progerror;
// nothing may stop the parser or overrun the tree's arrays.
#include <cstdint>
#include <string>

#include "fuzz/fuzz.h"
#include "menu/menukeys.h"
#include "menu/menuline.h"
#include "menu/menustate.h"
#include "startup/toolkit.h"
#include "util/basic.h"

using namespace cdfkit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet_reports();
  const std::string text(reinterpret_cast<const char*>(data), size);
  long n = 1;
  for (char c : text) n += c == '\n';
  if (n > 2000) return 0;
  StrArray definition(0, n);
  long i = 1;
  for (std::size_t from = 0;; ++i) {
    std::size_t to = text.find('\n', from);
    definition(i) = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (to == std::string::npos) break;
    from = to + 1;
  }
  for (long k = 1; k <= n; ++k) {
    const bstr& line = definition(k);
    std::size_t dots = 0;
    while (dots < line.size() && line[dots] == '.') ++dots;
    bstr item, options, hotname, hottext, extra;
    i16 kind = 0, option = 0;
    const i16 r = menuparse(line.substr(dots), item, options, kind, option, hotname, hottext, extra);
    FUZZ_EXPECT(r == 1 || r == 2 || r == -1, std::to_string(r));
  }
  reset_toolkit();
  StrArray menustrings, itemkeys, itemmodes;
  i16 menus = 0, items = 0, tops = 0;
  buildmenutree(definition, menustrings, itemkeys, itemmodes, menus, items, tops);
  FUZZ_EXPECT(menus >= 0 && items >= 0 && tops >= 0, std::to_string(menus));
  FUZZ_EXPECT(menustrings.ubound() >= menus, std::to_string(menus));
  if (menus >= 1) menutopcodes(menustrings(1), itemkeys, tops);
  for (i16 k = 1; k <= menus; ++k) {
    const bstr& s = menustrings(k);
    const std::size_t comma = s.find(',');
    StrArray sublists;
    IntArray kinds;
    bstr display;
    menulist(comma == bstr::npos ? bstr() : s.substr(comma + 1), display, sublists, kinds,
             comma == bstr::npos ? s : s.substr(0, comma));
  }
  return 0;
}
