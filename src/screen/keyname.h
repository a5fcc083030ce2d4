// Keys in words: the name of what getevent returned for a key, as the key
// tester shows it ("Ctrl+Left", "Alt+Up", "Shift+F11", "'a'").
#pragma once

#include "util/basic.h"

namespace cdfkit {

// The name of the key getevent returned as `key` and `scan`, with `shift`
// the shift state it came with (which tells Alt+Up from Ctrl+D, both scan
// 152). Empty for an extended code no key gives.
bstr keyname(i16 key, i16 scan, u8 shift);

// The name of an extended code (key 0) without Alt held; empty for none.
bstr scanname(i16 scan);

}  // namespace cdfkit
