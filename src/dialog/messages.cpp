#include "dialog/messages.h"

#include "cdf/cdfstore.h"
#include "cdf/dialogitem.h"
#include "dialog/engine.h"
#include "util/staterecords.h"

namespace cdfkit {
namespace {

// The slot of the standard definitions, -1 when there is none.
struct StandardSlot {
  i16 slot = -1;
};
i16& standardfallback() { return staterecord<StandardSlot>().slot; }

// Runs box `name` on items 0..last with the window's place and frame, the
// alternative `number` in item 1 and, when given, `message` for "|V". The
// module comes from the toolkit's own file whatever file is current.
i16 runbox(const bstr& name, long last, WindowRec& window, i16 number, const bstr* message, i16* answer,
           i16 colour) {
  DialogItems items(0, last);
  StrArray values(0, last);
  StrArray variables(0, message ? 1 : 0);
  items(0).win.row = window.row;
  items(0).win.col = window.col;
  items(0).win.style = window.style;
  items(1).value = static_cast<u16>(number);
  if (message) variables(1) = *message;
  const i16 key = instandardslot(name, [&] { return rundialogv(items, name, values, variables, colour); });
  if (answer && items.in_range(2)) *answer = static_cast<i16>(items(2).value);
  return key;
}

}  // namespace

i16 standardslot(const bstr& name) {
  auto& cdf = cdfstate();
  if (standardfallback() < 0 || standardfallback() > MAXCDF) return 0;
  const i16 saved = cdf.CDFno;
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  cdf.CDFno = 0;
  const bool inzero = readmodule(name, lines, comments, startpos, endpos) != FALSE;
  cdf.CDFno = saved;
  return inzero ? 0 : standardfallback();
}

void setstandardslot(i16 slot) { standardfallback() = slot; }

StandardSlotScope::StandardSlotScope(const bstr& name) : ScopedValue(cdfstate().CDFno, standardslot(name)) {}

i16 okmess(WindowRec& window, bstr& message, i16& colour) {
  return runbox("OKMESS", 3, window, 1, &message, nullptr, colour);
}

i16 okmessno(WindowRec& window, i16& number, i16& colour) {
  return runbox("OKMESS", 3, window, number, nullptr, nullptr, colour);
}

i16 delaymess(WindowRec& window, bstr& message, i16& colour) {
  return runbox("DELAYMESS", 2, window, 1, &message, nullptr, colour);
}

i16 delaymessno(WindowRec& window, i16& number, i16& colour) {
  return runbox("DELAYMESS", 2, window, number, nullptr, nullptr, colour);
}

i16 yesno(WindowRec& window, i16& number, i16& answer, i16& colour) {
  return runbox("YESNO", 3, window, number, nullptr, &answer, colour);
}

i16 errmess(WindowRec& window, i16& number, i16& answer, i16& colour) {
  return runbox("ERRMESS", 3, window, number, nullptr, &answer, colour);
}

}  // namespace cdfkit
