#include "screen/progerror.h"

#include <utility>

#include "platform/pc.h"
#include "screen/screen.h"

namespace cdfkit {

namespace {

// The sink is the program's, like the host: no reset of the toolkit's state
// takes it away.
ProgerrorSink& sink() {
  static ProgerrorSink s;
  return s;
}

}  // namespace

void set_progerror_sink(ProgerrorSink s) { sink() = std::move(s); }

ProgerrorScope::ProgerrorScope(ProgerrorSink s) : ScopedValue(sink(), std::move(s)) {}

void progerror(const bstr& message) {
  if (sink()) {
    sink()(message);
    return;
  }
  progerror_on_screen(message);
}

void progerror_on_screen(const bstr& message) {
  // Black on light grey, set directly: the report must not disturb the
  // colour state of whatever was drawing when the error struck.
  platform::set_text_attr(0x70);
  platform::print("\r" + message + "\rPress Ctrl-Break to Debug\r");
  // The key is left in the buffer for the next input call.
  while (!platform::key_waiting()) platform::host().wait_input(platform::kNoDeadline);
  // A terminal has no Break key and raw mode delivers Ctrl+C as a byte: it
  // stands in for Ctrl-Break and stops the program, as the prompt offers.
  if (platform::pc().keys.front().ch == 3) {
    platform::Key k;
    platform::read_key(k);
    endprogram(130);
  }
}

}  // namespace cdfkit
