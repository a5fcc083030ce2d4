#include "fields/editfield.h"

namespace cdfkit {

FieldState& fieldstate() {
  static FieldState state;
  return state;
}
void reset_fieldstate() { fieldstate() = FieldState{}; }
i16 editfield(WindowRec&, bstr&, bstr, const bstr&, i16&, i16) { return 27; }
void maskcodes(bstr&, IntArray&) {}
void charclasses(StrArray&, const bstr&) {}
i16 acceptchar(bstr&, i16&, i16, const IntArray&, const bstr&, const StrArray&) { return 0; }
i16 alignliterals(bstr&, const IntArray&, const bstr&, i16&, i16&) { return FALSE; }
void aligndecimal(bstr&, IntArray&, const bstr&, i16, i16&, i16, const bstr&) {}

}  // namespace cdfkit
