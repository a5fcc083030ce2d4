#include "cdf/placement.h"

namespace cdfkit {

i16 inheritframe(DialogItems&, long, i16&) { return 0; }
void placeitems(DialogItems&, i16) {}

}  // namespace cdfkit
