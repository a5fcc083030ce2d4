#include "util/expr.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace cdfkit {
namespace {

// The operator set; the position of a character in it classifies it.
constexpr const char* kOperators = "/*+-";

// Bracket groups are evaluated by a nested call; the nesting is bounded by a
// fixed depth instead of by measuring the free stack.
constexpr int kMaxNesting = 64;
int nesting = 0;

struct NestingGuard {
  NestingGuard() { ++nesting; }
  ~NestingGuard() { --nesting; }
};

bool is_error_text(const bstr& r) {
  return r == "/0" || r == "Stack Error" || r == "Overflow" || r == "Syntax Error";
}

void replace_all(bstr& s, const bstr& what, const bstr& with) {
  for (std::size_t p = s.find(what); p != bstr::npos; p = s.find(what, p + with.size()))
    s.replace(p, what.size(), with);
}

// A number written out in full, for values the 19-position picture cannot
// hold: no exponent, whose sign the evaluator would take for an operator.
bstr plaintext(double x) {
  double a = std::fabs(x);
  int e = static_cast<int>(std::floor(std::log10(a)));
  int prec = std::clamp(15 - e, 0, 400);
  char buf[720];  // 309 integer digits and 400 decimals at most
  std::snprintf(buf, sizeof buf, "%.*f", prec, a);
  bstr t(buf);
  if (t.find('.') != bstr::npos) {
    while (!t.empty() && t.back() == '0') t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
  }
  if (t.rfind("0.", 0) == 0) t.erase(0, 1);
  return (x < 0 ? "-" : " ") + t;
}

}  // namespace

i16 exprcheck(const bstr& expression, i16 letters) {
  int prev = 0, depth = 0;
  for (std::size_t i = 0; i < expression.size(); ++i) {
    const u8 c = static_cast<u8>(expression[i]);
    const i16 pos = wrap16(static_cast<long>(i) + 1);
    int cls = 0;
    if (c == ' ') continue;
    if (c == '.' || (c >= '0' && c <= '9'))
      cls = 1;
    else if (c == '*' || c == '/')
      cls = 2;
    else if (c == '+' || c == '-')
      cls = 3;
    else if (c == '(')
      cls = 4, ++depth;
    else if (c == ')')
      cls = 5, --depth;
    else if (c >= 65 && c <= 122) {
      // Reported one position early, where the caller's "^^" points at the
      // character before the letter; never 0, which would mean "passed".
      if (letters) return std::max<i16>(1, static_cast<i16>(pos - 1));
      cls = 1;
    }
    bool bad = false;
    switch (prev) {
      case 0:
        bad = cls == 2 || cls == 5;
        break;
      case 1:
        bad = cls == 4;
        break;
      case 2:
        bad = cls == 2 || cls == 5;
        break;
      case 3:
        bad = cls != 1 && cls != 4;
        break;
      case 4:
        // "()" has no value; the evaluator would be left with a bare operator.
        bad = cls == 2 || cls == 5;
        break;
      case 5:
        bad = cls == 1 || cls == 4;
        break;
    }
    if (bad) return pos;
    // A ")" before its "(" cannot be paired even if the counts agree later.
    if (depth < 0) return -1;
    prev = cls;
  }
  return depth != 0 ? -1 : 0;
}

bstr numtext(double x) {
  if (!std::isfinite(x)) return numstr(x, 16);
  if (x == std::floor(x)) return std::fabs(x) < 1e16 ? numstr(x, 16) : plaintext(x);
  long p = bround(3 + std::log10(std::fabs(x)));
  if (p >= 1 && p <= 19) {
    bstr t = picture(repeat_char(p - 1, '#') + "." + repeat_char(19 - p, '#'), x);
    if (t[0] != '%') {
      while (!t.empty() && t.back() == '0') t.pop_back();
      return t;
    }
  }
  return plaintext(x);
}

void evalexpr(bstr& expression, bstr& result) {
  bstr& e = expression;
  NestingGuard guard;

  // 1. Blanks carry no meaning.
  std::erase(e, ' ');

  // 2. Bracket groups, innermost first: the latest "(" before the first ")".
  std::size_t open = 0, i = 0;
  while (e.find('(') != bstr::npos && i < e.size()) {
    if (e[i] == '(') {
      open = i;
    } else if (e[i] == ')') {
      if (nesting >= kMaxNesting) {
        result = "Stack Error";
        return;
      }
      bstr inner = open < i ? e.substr(open + 1, i - open - 1) : bstr();
      bstr v;
      evalexpr(inner, v);
      // An error inside a group ends the whole evaluation.
      if (is_error_text(v)) {
        result = v;
        return;
      }
      // A negative value must stand right behind the operator before it, or
      // "5- -3.5" would read its right operand as the blank.
      if (!ltrim(v).empty() && ltrim(v)[0] == '-') v = ltrim(v);
      e = e.substr(0, open) + v + e.substr(i + 1);
      replace_all(e, "--", "+");
      open = 0, i = 0;
      continue;
    }
    ++i;
  }

  // 3. Operations: divisions before multiplications, subtractions before
  // additions; an operator at position 1 is the sign of the first number.
  for (;;) {
    std::size_t at = bstr::npos;
    char op = 0;
    for (char c : {'/', '*', '-', '+'}) {
      at = e.find(c, 1);
      if (at != bstr::npos) {
        op = c;
        break;
      }
    }
    if (at == bstr::npos) break;

    // a. The left operand, with a sign directly in front of it.
    std::size_t k = at;  // 1-based position of the character before the operator
    while (k > 0) {
      char c = e[k - 1];
      if (c == '+' || c == '-') {
        --k;
        break;
      }
      if (c == '/' || c == '*') break;
      --k;
    }
    const bstr before = e.substr(0, k);
    const bstr lefttext = e.substr(k, at - k);
    // b. The right operand: the character after the operator, whatever it
    // is, then everything up to the next operator.
    bstr righttext, rest;
    if (at + 1 < e.size()) {
      std::size_t next = e.find_first_of(kOperators, at + 2);
      righttext = e.substr(at + 1, next == bstr::npos ? bstr::npos : next - at - 1);
      if (next != bstr::npos) rest = e.substr(next);
    }
    // d. The operation.
    const double l = val(lefttext), r = val(righttext);
    double v = 0;
    switch (op) {
      case '/':
        if (r == 0) {
          result = "/0";
          return;
        }
        v = l / r;
        break;
      case '*':
        v = l * r;
        break;
      case '-':
        v = l - r;
        break;
      default:
        v = l + r;
        break;
    }
    if (!std::isfinite(v)) {
      result = "Overflow";
      return;
    }
    // e. The result carries its sign: "+" in place of the first character,
    // the leading blank or, in the one-place picture of 0.0316 to 0.316, the
    // integer digit 0 (0.3 becomes +.3).
    bstr t = numtext(v);
    if (v >= 0) {
      if (t[0] == ' ' || t[0] == '0')
        t[0] = '+';
      else
        t = "+" + t;  // ".004": the point must stay
    } else {
      t = ltrim(t);
    }
    // f. A step that gives back the text it was given would repeat for
    // ever: an operator with nothing left of it (as "*+0") is not a sum.
    bstr next = before + t + rest;
    if (next == e) {
      result = "Syntax Error";
      return;
    }
    e = std::move(next);
  }

  // 4.
  if (!e.empty() && e[0] == '+') e.erase(0, 1);
  result = e;
}

}  // namespace cdfkit
