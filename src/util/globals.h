// Characters with a fixed role, and two small settings, shared by the
// definition-file parser, the menus and the viewer. Set at start-up.
#pragma once

#include "platform/bios_keys.h"
#include "util/basic.h"

namespace cdfkit {

struct ToolkitState {
  bstr cr = "\r";
  bstr fieldsep = "\x1b";  // separates the fields of menu lines; also marks modules
  bstr lf = "\n";
  bstr ff = "\f";
  bstr tab = "\t";
  bstr lockmark = bstr(1, '\0');            // in front of the text of a locked menu item
  bstr colorcode = bstr("\x1b\0", 2);       // starts an in-line markup sequence
  i16 acceptkey = platform::kKeyCtrlEnter;  // Ctrl+Enter accepts a menu box
  i16 tabwidth = 2;                         // blanks for a tab in text modules
};

ToolkitState& toolkitstate();

}  // namespace cdfkit
