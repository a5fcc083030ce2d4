#include "util/globals.h"

namespace cdfkit {

ToolkitState& toolkitstate() {
  static ToolkitState s;
  return s;
}

void reset_toolkitstate() { toolkitstate() = ToolkitState{}; }

}  // namespace cdfkit
