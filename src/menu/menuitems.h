// Menu items changed by program, found by their ID, and settings items: option
// items whose current option is a setting of the program (the mouse, the
// number of screen lines).
#pragma once

#include "util/basic.h"

namespace cdfkit {

// Rewrites the line of `definition` carrying ID"id": `option`, the hot-key
// name and `state` (2 locked, 1 unlocked); 0 and "" keep the line's own,
// which are written back into the arguments. While a menu runs, its hot-key
// codes follow at once.
void menusetitem(StrArray& definition, const bstr& id, i16& option, bstr& hotkeyname, bstr& hotkeytext,
                 i16& state);

// The current option of the item with that ID in menu module `module` of
// the current definition file (0 when it has none); -1 when the module
// yields no lines.
i16 menuoption(const bstr& id, const bstr& module);

// Option 1 turns the mouse on, 2 off. Returns 0.
i16 mouseitemstate(const bstr& id, const bstr& module);

// Option 1 gives 25 screen lines, 2 gives 43 and 3 gives 50 where the
// adapter and the terminal can show them. -1 when the screen was switched
// (and cleared), 0 when nothing was: the option is the one applied last, or
// the mode is not there.
i16 screenlinesitemstate(const bstr& id, const bstr& module);

}  // namespace cdfkit
