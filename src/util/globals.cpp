#include "util/globals.h"

#include "util/staterecords.h"

namespace cdfkit {

ToolkitState& toolkitstate() { return staterecord<ToolkitState>(); }

}  // namespace cdfkit
