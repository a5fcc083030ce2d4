#include "util/expr.h"

#include <gtest/gtest.h>

namespace cdfkit {
namespace {

bstr eval(bstr e) {
  bstr r;
  evalexpr(e, r);
  return r;
}

TEST(Exprcheck, ClassesAndForbiddenSequences) {
  struct Case {
    const char* text;
    i16 letters;
    i16 want;
  } cases[] = {
      {"12.5*(3+4)/2", 0, 0},
      {"-5+2", 0, 0},
      {"2*-3", 0, 0},
      {"2+", 0, 0},       // ending in an operator passes
      {" 1 + 2 ", 0, 0},  // blanks keep the previous class
      {"*2", 0, 1},       // 0 -> 2
      {")", 0, 1},        // 0 -> 5
      {"2(3)", 0, 2},     // 1 -> 4
      {"2**3", 0, 3},     // 2 -> 2
      {"2*)", 0, 3},      // 2 -> 5
      {"2--3", 0, 3},     // 3 -> 3
      {"2+*3", 0, 3},     // 3 -> 2
      {"(*2)", 0, 2},     // 4 -> 2
      {"()", 0, 2},       // 4 -> 5: empty brackets have no value
      {"2+()*3", 0, 4},
      {"( )*-", 0, 3},
      {"(2)3", 0, 4},      // 5 -> 1
      {"(2)(3)", 0, 4},    // 5 -> 4
      {"2 *  * 3", 0, 6},  // positions count the blanks
      {"(1+2", 0, -1},
      {"1+2)", 0, -1},
      {"1)+(2", 0, -1},  // counts agree but the ")" comes first
      {"ab+1", 0, 0},    // letters count as numbers when allowed
      {"12+ab", -1, 3},  // the position before the letter
      {"a+1", -1, 1},    // never 0 for a letter at the start
  };
  for (const auto& c : cases) EXPECT_EQ(exprcheck(c.text, c.letters), c.want) << c.text;
}

TEST(Evalexpr, RewritesToOneNumber) {
  struct Case {
    const char* expr;
    const char* want;
  } cases[] = {
      {"2*(3+4)", "14"},
      {"5-(2-4)", "7"},  // 5--2 becomes 5+2
      {"-5+2", "-3"},    // a sign at position 1 is no operator
      {"10-2+3", "11"},
      {"2-3+4", "3"},
      {"7/2", " 3.5"},  // "+ 3.5" loses its "+"
      {"7/2*2", "7"},   // "+ 3.5*2": the blank after the sign is skipped
      {"1/2", "0.5"},   // two integer places: the blank takes the sign
      {"2*-3", "-6"},
      {"12.5*(3+4)/2", " 43.75"},
      {"((2+3)*(4-1))", "15"},
      {" 1 + 2 ", "3"},
      {"2+", "2"},
      {"5-(1-4.5)", " 8.5"},  // a negative group value right behind "-"
      {"2*7/-2", "-7"},       // a negative result right behind "*"
      {"1/250", ".004"},      // a fraction that fills the picture keeps its value
      {"1-7/2", "-2.5"},
      {"12345678*87654321", "1082152022374638"},
      {"999999999*999999999", "999999998000000000"},  // beyond the picture: no exponent
      {"1/3000*3000", "1"},
      // No digits beyond the 16 a double carries: a calculator says .3. The
      // one integer place of its picture holds the 0, which the sign replaces.
      {"0.1+0.2", ".3"},
      {"1/10", ".1"},
      {"1/4", ".25"},
      {"0.05*2+1", "1.1"},
      {"1.2*2", "2.4"},
      {"10/3", " 3.333333333333333"},
  };
  for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.want) << c.expr;
}

TEST(Evalexpr, ErrorsEndTheWholeEvaluation) {
  EXPECT_EQ(eval("4/0"), "/0");
  EXPECT_EQ(eval("(4/0)+1"), "/0");
  EXPECT_EQ(eval("2*((1-1)/(2-2))"), "/0");
  EXPECT_EQ(eval("3/(2-2)"), "/0");
  EXPECT_EQ(eval("2/"), "/0");  // a missing divisor is 0
  bstr big = "1" + bstr(300, '0');
  EXPECT_EQ(eval(big + "*" + big), "Overflow");
}

// Text the check would refuse can leave an operator with no number before
// it; the step that rewrites it into itself must end the evaluation.
TEST(Evalexpr, AStepThatChangesNothingIsAFault) {
  for (const char* e : {"()*-", "*+0", "/-", "()*5-1"}) EXPECT_EQ(eval(e), "Syntax Error") << e;
}

TEST(Evalexpr, UnbalancedInputStillEnds) {
  // The caller checks brackets first; the evaluator must still come back.
  for (const char* e :
       {"(", ")", "((", "))((", "1)+(2", "(1+2", ")(", "()", "((((1))))", "-", "--", "+-*/"}) {
    bstr r = eval(e);
    (void)r;
  }
  bstr deep = bstr(200, '(') + "1" + bstr(200, ')');
  EXPECT_EQ(eval(deep), "1");
}

TEST(Evalexpr, ExpressionHoldsTheFinalText) {
  bstr e = "1 + (2 * 3)", r;
  evalexpr(e, r);
  EXPECT_EQ(r, "7");
  EXPECT_EQ(e, "7");
}

TEST(Numtext, WholeNumbersAndPictures) {
  EXPECT_EQ(numtext(7), " 7");
  EXPECT_EQ(numtext(-12), "-12");
  EXPECT_EQ(numtext(3.5), "  3.5");  // point at position 4 of the picture
  EXPECT_EQ(numtext(-3.5), " -3.5");
  EXPECT_EQ(numtext(0.5), " 0.5");
  EXPECT_EQ(numtext(37.5), "  37.5");
  EXPECT_EQ(numtext(1.0 / 3), " 0.3333333333333333");
  EXPECT_EQ(numtext(10.0 / 3), "  3.333333333333333");  // rounded in decimal, not ...334
  EXPECT_EQ(numtext(0.7 * 3), " 2.1");
  EXPECT_EQ(numtext(0.001), " .001");  // below the picture's range
  EXPECT_EQ(numtext(1e20), " 100000000000000000000");
}

}  // namespace
}  // namespace cdfkit
