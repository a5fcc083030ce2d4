// KEYS scripts of arbitrary text, and single key names. A script that is
// refused leaves the events as they were and names the wrong entry; one that
// is taken gives only events a headless run can deliver.
#include "platform/keyscript.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz.h"

using namespace cdfkit;
using namespace cdfkit::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string keys(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptEvent> events(1);
  events[0].kind = ScriptEvent::kWait;
  events[0].seconds = 7;
  std::string error;
  if (!parse_keys(keys, events, error)) {
    FUZZ_EXPECT(events.size() == 1 && events[0].kind == ScriptEvent::kWait && events[0].seconds == 7,
                "a refused script changed the events");
    FUZZ_EXPECT(!error.empty(), "refused without a reason");
  } else {
    for (std::size_t i = 1; i < events.size(); ++i) {
      const ScriptEvent& e = events[i];
      if (e.kind == ScriptEvent::kWait) FUZZ_EXPECT(std::isfinite(e.seconds) && e.seconds >= 0, error);
      if (e.kind == ScriptEvent::kMouse) FUZZ_EXPECT(e.row >= 1 && e.col >= 1, keys);
    }
  }
  Key key;
  error.clear();
  if (!parse_key_name(keys, key, error)) FUZZ_EXPECT(!error.empty(), "key name refused without a reason");
  return 0;
}
