#include "cdf/sizing.h"

namespace cdfkit {

bstr labelpart(const bstr& label, u16 value) {
  if (value == 0) return label;
  std::size_t from = 0;
  for (u16 part = 1; part < value; ++part) {
    const std::size_t cr = label.find('\r', from);
    if (cr == bstr::npos) return bstr();
    from = cr + 1;
  }
  if (from >= label.size()) return bstr();
  const std::size_t cr = label.find('\r', from);
  return label.substr(from, cr == bstr::npos ? bstr::npos : cr - from);
}

void sizeitems(DialogItems&, i16, StrArray&, StrArray&) {}
i16 listsplit(const bstr&, StrArray& entries) {
  entries.redim(0, 0);
  return FALSE;
}
void picklistsize(const StrArray&, u8&, u8&, u16) {}

}  // namespace cdfkit
