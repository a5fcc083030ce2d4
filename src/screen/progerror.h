// The programming-error report: a message for the developer of a program or
// of a definition file, shown at the cursor, after which processing goes on.
#pragma once

#include <functional>

#include "util/basic.h"

namespace cdfkit {

void progerror(const bstr& message);

// The report on the screen, as progerror shows it without a sink: for a sink
// that keeps the reports and still shows them where they strike.
void progerror_on_screen(const bstr& message);

// Command-line tools and tests take the reports as text instead of on the
// screen; an empty sink means the screen. The sink stays set until it is set
// again, whatever state of the toolkit is reset meanwhile.
using ProgerrorSink = std::function<void(const bstr& message)>;
void set_progerror_sink(ProgerrorSink sink);

// Takes the reports into `sink` for as long as it lives and then gives the
// caller's sink back, however the scope is left.
class ProgerrorScope : ScopedValue<ProgerrorSink> {
 public:
  explicit ProgerrorScope(ProgerrorSink sink);
};

}  // namespace cdfkit
