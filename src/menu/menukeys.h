// Hot-key names of menu items: the HK attribute names a key in words
// ("Ctrl-X", "Alt-F2", "Shift-Del", "F10"), which becomes the key code that
// `getevent` reports for it.
#pragma once

#include "util/basic.h"

namespace cdfkit {

// The key code of a menu line's hot key (without leading full stops); 0 when
// it has none or the item is locked.
u8 menukeycode(const bstr& line);

// The key code of a key name alone.
u8 keynamecode(const bstr& name);

}  // namespace cdfkit
