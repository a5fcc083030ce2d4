#include "cdf/dialogengine.h"

#include "util/staterecords.h"

namespace cdfkit {

DialogEngineState& dialogengine() { return staterecord<DialogEngineState>(); }

void cleardialogengine() { dialogengine() = DialogEngineState{}; }

}  // namespace cdfkit
