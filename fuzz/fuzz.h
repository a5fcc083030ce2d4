// What the fuzz targets share: reports of the toolkit kept off the screen, and
// a failed expectation that libFuzzer records as a crash with its input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "screen/progerror.h"

namespace cdfkit::fuzz {

// A definition file's faults are reported through progerror; for the fuzzer
// they are ordinary results, not output.
inline void quiet_reports() {
  static bool done = [] {
    set_progerror_sink([](const bstr&) {});
    return true;
  }();
  (void)done;
}

[[noreturn]] inline void fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "fuzz expectation failed: %s %s\n", what, detail.c_str());
  std::abort();
}

#define FUZZ_EXPECT(cond, detail)                     \
  do {                                                \
    if (!(cond)) ::cdfkit::fuzz::fail(#cond, detail); \
  } while (0)

}  // namespace cdfkit::fuzz
