#include "dialog/picklist.h"

namespace cdfkit {

i16 listcount(const StrArray& list) {
  for (long i = list.ubound(); i >= 1; --i)
    if (!list(i).empty()) return static_cast<i16>(i);
  return 0;
}

i16 picklistitem(WindowRec&, const bstr&, u16&, bstr&, const bstr&, u16, i16) { return 0; }

i16 listnavigator(WindowRec&, StrArray&, i16&, i16&, const bstr&, u16, i16) { return 0; }

void drawlist(WindowRec&, const StrArray&, i16&, i16&, u16, i16, i16) {}

i16 picklistcopy(DialogItems&, const StrArray&, i16, const bstr&, i16, i16& target, StrArray&) {
  target = 0;
  return 0;
}

}  // namespace cdfkit
