// What the dialog engine keeps from one call to the next: the message shown
// and the items painted. Loading a dialog clears it; a dialog run inside
// another one's turn (a question) gives the outer one its record back.
#pragma once

#include "util/basic.h"

namespace cdfkit {

struct DialogEngineState {
  u16 shownmessage = 0;  // the item whose message is shown, 0 = none
  bstr painted;          // one character per painted item number
};

DialogEngineState& dialogengine();
// A new dialog: no message shown, nothing painted.
void cleardialogengine();

}  // namespace cdfkit
