// Arithmetic on typed expressions such as 12.5*(3+4)/2, by rewriting the text:
// each bracketed group is replaced by its value, innermost first, then one
// operation after the other by its result, until one number is left. Numbers
// travel between the steps as text with their sign attached, so subtraction
// and negative intermediate results need no special handling.
#pragma once

#include "util/basic.h"

namespace cdfkit {

// 0 when `expression` may be evaluated, -1 when its brackets do not balance,
// otherwise the position of the first character that may not follow the one
// before it. letters != 0 makes letters an error.
i16 exprcheck(const bstr& expression, i16 letters);

// Evaluates `expression` (rewritten in place) into `result`: the value as
// text, "/0" after a division by zero, "Stack Error" when the brackets nest
// too deeply, "Overflow" when a result is beyond the range of numbers,
// "Syntax Error" when an operator is left that has no number in front of it.
void evalexpr(bstr& expression, bstr& result);

// The text of an intermediate value: whole numbers as the platform writes
// them, fractions through a 19-position picture without trailing zeros.
bstr numtext(double x);

}  // namespace cdfkit
