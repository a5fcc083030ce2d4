// Message boxes: the dialog modules "OKMESS", "DELAYMESS", "YESNO" and
// "ERRMESS" of the toolkit's own definition file (slot 0). Their texts,
// buttons and timing live in those modules; these calls place the box,
// choose the text (a message for "|V", or the number of an alternative)
// and read back the answer (item 2's value). Each returns the key that
// ended the box, 0 when the module cannot be run.
#pragma once

#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// The texts of DELAYMESS the toolkit shows, by their numbers.
constexpr i16 kMessageBadDate = 2;
constexpr i16 kMessageBadTime = 3;
constexpr i16 kMessageNoDirectory = 4;
constexpr i16 kMessageNoFreeName = 5;
// The question of YESNO the toolkit asks.
constexpr i16 kQuestionDeleteEntry = 1;

i16 okmess(WindowRec& window, bstr& message, i16& colour);
i16 okmessno(WindowRec& window, i16& number, i16& colour);
i16 delaymess(WindowRec& window, bstr& message, i16& colour);
i16 delaymessno(WindowRec& window, i16& number, i16& colour);
i16 yesno(WindowRec& window, i16& number, i16& answer, i16& colour);
i16 errmess(WindowRec& window, i16& number, i16& answer, i16& colour);

// The slot that holds the toolkit's own module `name`: slot 0, or the slot
// of the standard definitions (see `setstandardslot`) when slot 0 lacks it.
i16 standardslot(const bstr& name);
// A slot whose file holds the toolkit's standard modules, for programs whose
// own file in slot 0 does not (`cdf run` on any file); -1 for none.
void setstandardslot(i16 slot);

// Makes the slot that holds the toolkit's module `name` current for as long
// as it lives, and then gives the caller's slot back, however it is left.
class StandardSlotScope : ScopedValue<i16> {
 public:
  explicit StandardSlotScope(const bstr& name);
};

// Runs `work` with the slot of the toolkit's module `name` current.
template <class F>
auto instandardslot(const bstr& name, F&& work) {
  const StandardSlotScope slot(name);
  return work();
}

}  // namespace cdfkit
