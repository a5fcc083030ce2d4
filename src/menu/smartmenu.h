// The menu bar run loop: a whole menu tree shown as a bar, pull-downs,
// sub-menus and option lists, each level run by the menu box. A call returns
// when an item is chosen, Escape is pressed on the bar or an application hot
// key is pressed; the menus stay open and the state string lets the next call
// go on where this one stopped.
#pragma once

#include "screen/input.h"
#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// `smartmenu` flags.
constexpr i16 kMenuPassiveBar = 512;  // the bar is shown without waiting on it

// Results of `smartmenu`: kMenuChosen, or the key that ended it, kKeyGlobalHot
// (an application hot key) or kKeyEsc (Escape on the bar).
constexpr i16 kMenuChosen = 0;

// Runs the menu of `definition` (lines 1.., rewritten with the options the
// user chose) in the windows `levels` (0 the bar, d the box of level d).
// `state` is "" to start afresh, else what the last call left in it. `item`
// receives the number of the leaf item chosen (0 for results 3 and 27).
i16 smartmenu(BArray<WindowRec>& levels, StrArray& definition, bstr& state, i16& item, i16 flags, i16 set);

// The leaf item whose key is `key` (0 if none), its RM value in `rm`.
i16 menufindkey(const bstr& key, const StrArray& itemkeys, i16 n, const StrArray& itemmodes, i16& rm);

// Left (75) or Right (77) moves the open key's top item to its neighbour,
// wrapping within 1..T: the path becomes that item and its first entry, and
// the result is -1. Any other key: 0, nothing changes.
i16 menuleftright(const bstr& barline, const bstr& openkey, bstr& path, i16 key, i16 topcount);

// Mode, open key and path of a state string.
void menustateparse(const bstr& state, i16& mode, bstr& openkey, bstr& path);

}  // namespace cdfkit
