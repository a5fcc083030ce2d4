// Typed expressions: the syntax check, and the evaluation of every text the
// check lets through. The evaluation must end with a number or one of its
// fault texts.
#include "util/expr.h"

#include <cstdint>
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
  if (result == "/0" || result == "Stack Error" || result == "Overflow" || result == "Syntax Error") return 0;
  // Otherwise, for an expression of digits, points, operators and brackets,
  // every operation has been carried out: what is left is a number with its
  // sign, or digits and points as typed ("(+1..56)" gives "1..56", as a text
  // no operation applies to stands as written). Other characters pass the
  // check and stand in the result as they were.
  if (written.find_first_not_of("0123456789.+-*/() ") != bstr::npos) return 0;
  // (Fractions keep the blanks of their picture: 7/2 gives " 3.5".)
  bool left = result.empty() && written.find_first_not_of("+ ") != bstr::npos;
  const std::size_t first = result.find_first_not_of(' ');
  for (std::size_t i = first == bstr::npos ? result.size() : first; i < result.size(); ++i) {
    const char c = result[i];
    if (c == '+' || c == '-')
      left = left || (i > first && result[i - 1] != 'E' && result[i - 1] != 'D');
    else
      left = left || !((c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'D' || c == ' ');
  }
  FUZZ_EXPECT(!left, "\"" + written + "\" gives \"" + result + "\"");
  return 0;
}
