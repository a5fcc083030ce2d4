#include "fields/datefield.h"

namespace cdfkit {

i16 editdate(WindowRec&, bstr&, i16, bstr, const bstr&, i16&, i16) { return 27; }
i16 edittime(WindowRec&, bstr&, i16, const bstr&, i16&, i16) { return 27; }
bstr datemask(i16, const bstr&) { return ""; }
bstr timemask(i16) { return ""; }

}  // namespace cdfkit
