#include "fields/calcfield.h"

#include <gtest/gtest.h>

namespace cdfkit {
namespace {

TEST(Calcfield, ValueOrTwoLineError) {
  struct Case {
    const char* text;
    i16 error;
    const char* want;
  } cases[] = {
      {"2*(3+4)", FALSE, "14"},
      {"7/2", FALSE, " 3.5"},
      {"12.5 + 1", FALSE, "13.5"},
      {"(1+2", TRUE, "(1+2\rUnmatched Braces"},
      {"1)+(2", TRUE, "1)+(2\rUnmatched Braces"},
      {"2**3", TRUE, "2**3\r ^^ "},  // fault at 3: "^^" from 2
      {"*2", TRUE, "*2\r^^"},        // at the start: from 1
      {"(2)3+1", TRUE, "(2)3+1\r  ^^  "},
      {"12+ab", TRUE, "12+ab\r ^^  "},  // letters are faults, reported one early
      {"()*-", TRUE, "()*-\r^^  "},     // empty brackets: at the ")"
      {"2+()*3", TRUE, "2+()*3\r  ^^  "},
      {"4/0", TRUE, "4/0\rDivision by Zero"},
      {"(4/0)+1", TRUE, "(4/0)+1\rDivision by Zero"},
      {"1 + 3/(2-2)", TRUE, "1 + 3/(2-2)\rDivision by Zero"},
  };
  for (const auto& c : cases) {
    bstr text = c.text;
    EXPECT_EQ(calcfield(text), c.error) << c.text;
    EXPECT_EQ(text, c.want) << c.text;
  }
}

// Whatever is typed, the calculator comes back with a value or a two-line
// fault, and a value is a number text the field can read again.
TEST(Calcfield, AnyTypedTextEnds) {
  const char alphabet[] = "0123456789..++--**//(()) e";
  unsigned seed = 2024;
  auto next = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 5000; ++round) {
    bstr text;
    for (unsigned n = next(24); n > 0; --n) text += alphabet[next(sizeof alphabet - 1)];
    const bstr typed = text;
    if (calcfield(text)) {
      EXPECT_EQ(text.rfind(typed + "\r", 0), 0u) << typed;
    } else {
      EXPECT_EQ(text.find_first_not_of(" +-.0123456789"), bstr::npos) << typed << " -> " << text;
      EXPECT_EQ(text.find_first_of("+-*/", 1), bstr::npos) << typed << " -> " << text;
    }
  }
}

}  // namespace
}  // namespace cdfkit
