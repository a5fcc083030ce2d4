// The state of the menu code that outlives one call: the menu tree of the
// menu being run (its menu strings, the keys and RM texts of its leaf items
// and the counters) and the hot letters of the last menu box. The hot codes of
// the leaf items (`menuhotcodes`) are read by `getevent` and so live with the
// input globals; `menuhotcodes()` reaches them from here.
#pragma once

#include <utility>
#include <vector>

#include "util/basic.h"

namespace cdfkit {

struct MenuState {
  StrArray menustrings;  // 1..M
  StrArray itemkeys;     // -T..N
  StrArray itemmodes;    // 0..N
  i16 menucount = 0;     // M
  i16 itemcount = 0;     // N
  i16 topcount = 0;      // T
  // Per item of the last menu box: hot letter (255 for a locked item) and
  // its 1-based position in the display text.
  BArray<u8> boxhotletters;
  BArray<u8> boxhotpos;
  // Where the lists that scroll stood when their boxes ended, by display
  // list, the latest last: a box shown again (a menu resumed) starts there.
  std::vector<std::pair<bstr, i16>> boxtops;
  // The definition as `smartmenu` handed it back last, which the tables
  // above were built from: a call given the same lines need not build them
  // again. `lastlines` is the screen-lines option applied last (0: none).
  StrArray builtfrom;
  bool built = false;
  i16 lastlines = 0;
};

MenuState& menustate();
// Forgets every menu built or run so far, as at program start: the tables
// above and the hot codes of the input layer.
void forgetmenus();

// The hot-key codes of the menu being run, indexed -T..N.
BArray<u8>& menuhotcodes();

}  // namespace cdfkit
