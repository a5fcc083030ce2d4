#include "fields/calcfield.h"

#include "util/expr.h"

namespace cdfkit {

i16 calcfield(bstr& text) {
  const bstr expression = text;
  // Letters are faults in a calculator field, not numbers.
  const i16 p = exprcheck(expression, TRUE);
  if (p == -1) {
    text = expression + "\r" + "Unmatched Braces";
    return TRUE;
  }
  if (p > 0) {
    // "^^" under the character before the fault and the fault itself.
    const long at = std::max<long>(1, p - 1);
    bstr line = space(std::max<long>(static_cast<long>(expression.size()), at + 1));
    line.replace(static_cast<std::size_t>(at - 1), 2, "^^");
    text = expression + "\r" + line;
    return TRUE;
  }
  bstr e = expression, result;
  evalexpr(e, result);
  if (result == "/0") {
    text = expression + "\r" + "Division by Zero";
    return TRUE;
  }
  // The evaluator's other failures are faults as well, never a value.
  if (result == "Stack Error" || result == "Overflow" || result == "Syntax Error") {
    text = expression + "\r" + result;
    return TRUE;
  }
  text = result;
  return FALSE;
}

}  // namespace cdfkit
