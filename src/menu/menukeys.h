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

// How a hot-key name fares at the keyboard: kFires when the key it names,
// with the modifier it names, gives getevent its code; kNoKey when the name
// gives no code at all; kOtherKey when its code comes from another key only
// (`other` then names that key, as the key tester does); kNever when no key
// gives its code.
enum class HotKeyFate { kFires, kNoKey, kOtherKey, kNever };
HotKeyFate hotkeyfate(const bstr& name, bstr& other);

}  // namespace cdfkit

namespace cdfkit {

// The scan code of the hot letter of a top menu line: its first capital
// A-Z, attributes included, else its first character upper-cased; 0 when
// that is no letter. Alt and that key open the top item.
u8 menuhotletter(const bstr& line);

// Fills the top items' entries -1..-T of `itemkeys` (the character of code
// t) and of `menuhotcodes` (the scan code of the item's hot letter) from the
// top menu string.
void menutopcodes(const bstr& topmenu, StrArray& itemkeys, i16 topcount);

}  // namespace cdfkit
