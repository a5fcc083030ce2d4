// Multiple-entry items: in the measure phase the first item gathers the
// rows-module name and the row captions for the multi-entry runner.
#include "dialog/items.h"

namespace cdfkit {

i16 multientryitem(ItemCall& call) {
  if (call.phase != kMeasureOnly || call.k != 1) return 0;
  const long n = call.items.ubound();
  // One CR-ended entry for each label, so that the runner can cut the text
  // apart again: an empty label (no rows module named, a row without a
  // caption) is an empty entry, not a shift of every name behind it.
  auto entry = [&call](long i) {
    const bstr& label = call.labels.in_range(i) ? call.labels(i) : bstr();
    return label.substr(0, label.find('\r')) + '\r';
  };
  bstr v = entry(call.k);
  for (long i = 1; i <= n - 1; ++i)
    if (call.items(i).type == kItemExternal) v += entry(i + 1);
  call.value() = v;
  return 0;
}

}  // namespace cdfkit
