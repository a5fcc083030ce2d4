// Typed expressions: the syntax check, and the evaluation of every text the
// check lets through. The evaluation must end with a number or one of its
// fault texts.
#include "util/expr.h"

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz.h"
#include "util/basic.h"

using namespace cdfkit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet_reports();
  if (size == 0 || size > 1000) return 0;
  const i16 letters = data[0] & 1 ? TRUE : FALSE;
  bstr expression(reinterpret_cast<const char*>(data) + 1, size - 1);
  i16 at = exprcheck(expression, letters);
  FUZZ_EXPECT(at >= -1 && at <= static_cast<long>(expression.size()) + 1, std::to_string(at));
  if (at != 0) return 0;
  const bstr written = expression;
  bstr result;
  evalexpr(expression, result);
  if (result == "/0" || result == "Stack Error" || result == "Overflow") return 0;
  // Otherwise, for an expression of digits, points, operators and brackets,
  // a number, all of it. Other characters pass the check and stand in the
  // result as they were; so does a text no operation applies to ("-", ".",
  // blanks), without a leading "+".
  if (written.find_first_not_of("0123456789.+-*/() ") != bstr::npos) return 0;
  bstr bare;
  for (char c : written)
    if (c != ' ') bare += c;
  if (!bare.empty() && bare[0] == '+') bare.erase(0, 1);
  if (result == bare && bare.find_first_of("+-*/", 1) == bstr::npos) return 0;
  if (!result.empty() && result.find_first_not_of("+-.") == bstr::npos) return 0;  // "(.)" gives "."
  char* end = nullptr;
  std::strtod(result.c_str(), &end);
  FUZZ_EXPECT(!result.empty() && *end == '\0', "\"" + result + "\"");
  return 0;
}
