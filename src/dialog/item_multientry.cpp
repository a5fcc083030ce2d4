// Multiple-entry items: in the measure phase the first item gathers the
// rows-module name and the row captions for the multi-entry runner.
#include "dialog/items.h"

namespace cdfkit {

i16 multientryitem(ItemCall& call) {
  if (call.phase != PHASE_SIZE || call.k != 1) return 0;
  const long n = call.items.ubound();
  // Each label with its CR, so that the runner can cut the text apart again.
  bstr v = call.labels(call.k);
  for (long i = 1; i <= n - 1; ++i)
    if (call.items(i).type == ITEM_EXTERNAL && call.labels.in_range(i + 1)) v += call.labels(i + 1);
  call.value() = v;
  return 0;
}

}  // namespace cdfkit
