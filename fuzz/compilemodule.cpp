// Dialog modules of arbitrary lines (one a line feed; a CR stays in its line,
// as a CR without LF does in a file), compiled with and without initial
// values. Every report goes to progerror; nothing may stop the compiler.
#include <cstdint>
#include <string>

#include "cdf/compiler.h"
#include "fuzz/fuzz.h"
#include "util/basic.h"

using namespace cdfkit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet_reports();
  if (size == 0) return 0;
  // The first byte says whether values come in: each line's first word.
  const bool with_values = data[0] & 1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  long n = 1;
  for (char c : text) n += c == '\n';
  if (n > 4000) return 0;
  StrArray lines(0, n), labels, values;
  long i = 1;
  for (std::size_t from = 0;; ++i) {
    std::size_t to = text.find('\n', from);
    lines(i) = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    if (to == std::string::npos) break;
    from = to + 1;
  }
  if (with_values) {
    values.redim(0, n);
    for (long j = 1; j <= n; ++j) values(j) = lines(j).substr(0, lines(j).find(' '));
  }
  DialogItems items;
  i16 made = compilemodule(lines, items, labels, values);
  FUZZ_EXPECT(made >= 0 && made <= items.ubound(), std::to_string(made));
  FUZZ_EXPECT(labels.ubound() >= made && values.ubound() >= made, std::to_string(made));
  return 0;
}
