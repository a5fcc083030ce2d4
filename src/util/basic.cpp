#include "util/basic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace cdfkit {

void subscript_error(long index, long lo, long hi) {
  throw BasicError("Subscript out of range (" + std::to_string(index) + " not in " + std::to_string(lo) +
                   " to " + std::to_string(hi) + ")");
}

long bround(double v) {
  double r = std::nearbyint(v);  // FE_TONEAREST: ties to even
  // Beyond the range of a long the conversion would be undefined.
  if (!(r >= -9.2e18 && r <= 9.2e18)) throw BasicError("Overflow");
  return static_cast<long>(r);
}

i16 cint(double v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9) throw BasicError("Overflow");
  return wrap16(bround(v));
}

i16 cintclamp(double v) {
  if (std::isnan(v)) return 0;
  return cint(std::clamp(v, -32768.0, 32767.0));
}

bstr left(std::string_view s, long n) {
  if (n <= 0) return {};
  return bstr(s.substr(0, static_cast<std::size_t>(n)));
}

bstr right(std::string_view s, long n) {
  if (n <= 0) return {};
  if (static_cast<std::size_t>(n) >= s.size()) return bstr(s);
  return bstr(s.substr(s.size() - static_cast<std::size_t>(n)));
}

bstr mid(std::string_view s, long start, long n) {
  if (start < 1) start = 1;
  if (static_cast<std::size_t>(start) > s.size()) return {};
  auto from = s.substr(static_cast<std::size_t>(start - 1));
  if (n < 0) return bstr(from);
  return bstr(from.substr(0, static_cast<std::size_t>(n)));
}

long instr(long start, std::string_view s, std::string_view what) {
  if (start < 1) start = 1;
  if (static_cast<std::size_t>(start) > s.size() + 1) return 0;
  auto p = s.find(what, static_cast<std::size_t>(start - 1));
  return p == std::string_view::npos ? 0 : static_cast<long>(p) + 1;
}

bstr ucase(std::string_view s) {
  bstr r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

bstr lcase(std::string_view s) {
  bstr r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

bstr ltrim(std::string_view s) {
  auto p = s.find_first_not_of(' ');
  return p == std::string_view::npos ? bstr() : bstr(s.substr(p));
}

bstr rtrim(std::string_view s) {
  auto p = s.find_last_not_of(' ');
  return p == std::string_view::npos ? bstr() : bstr(s.substr(0, p + 1));
}

bstr trim(std::string_view s) { return ltrim(rtrim(s)); }

bstr space(long n) { return repeat_char(n, ' '); }

bstr repeat_char(long n, char c) { return n > 0 ? bstr(static_cast<std::size_t>(n), c) : bstr(); }

bstr numstr(double v, int digits) {
  if (v == 0) return " 0";
  const bstr sign = v < 0 ? "-" : " ";
  char buf[64];
  if (!std::isfinite(v)) {
    std::snprintf(buf, sizeof buf, "%G", std::fabs(v));
    return sign + buf;
  }
  digits = std::clamp(digits, 1, 17);
  // The significant digits (trailing zeros dropped) and the exponent.
  std::snprintf(buf, sizeof buf, "%.*E", digits - 1, std::fabs(v));
  bstr t(buf);
  std::size_t e = t.find('E');
  bstr sig = t.substr(0, 1) + (e > 1 ? t.substr(2, e - 2) : bstr());
  long x = std::strtol(t.c_str() + e + 1, nullptr, 10);
  while (sig.size() > 1 && sig.back() == '0') sig.pop_back();
  const long k = static_cast<long>(sig.size());
  // Fixed point when it takes no more digits than the precision holds,
  // counting the zeros behind the point: .0000011 but 1.1E-07, 1234567 but
  // 1.234568E+07, and .3333333 but 3.333333E-02.
  if (x >= 0 && x < digits) {
    bstr whole = sig.substr(0, static_cast<std::size_t>(std::min(k, x + 1)));
    whole += bstr(static_cast<std::size_t>(x + 1 - static_cast<long>(whole.size())), '0');
    return sign + whole + (k > x + 1 ? "." + sig.substr(static_cast<std::size_t>(x + 1)) : bstr());
  }
  if (x < 0 && -x - 1 + k <= digits) return sign + "." + bstr(static_cast<std::size_t>(-x - 1), '0') + sig;
  // Exponent form: "E" for single precision, "D" for double, at least two
  // exponent digits.
  std::snprintf(buf, sizeof buf, "%c%c%02ld", digits > 7 ? 'D' : 'E', x < 0 ? '-' : '+', x < 0 ? -x : x);
  return sign + sig.substr(0, 1) + (k > 1 ? "." + sig.substr(1) : bstr()) + buf;
}

double val(std::string_view s) {
  bstr t;
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\n') t += c;
  std::size_t i = 0;
  if (t.size() >= 2 && t[0] == '&') {
    int base = 0;
    char k = static_cast<char>(t[1] & ~0x20);
    if (k == 'H')
      base = 16, i = 2;
    else if (k == 'O')
      base = 8, i = 2;
    else if (t[1] >= '0' && t[1] <= '7')
      base = 8, i = 1;
    if (base) {
      long r = 0;
      for (; i < t.size(); ++i) {
        int d = (t[i] >= '0' && t[i] <= '9')                     ? t[i] - '0'
                : ((t[i] | 0x20) >= 'a' && (t[i] | 0x20) <= 'f') ? (t[i] | 0x20) - 'a' + 10
                                                                 : 99;
        if (d >= base) break;
        r = r * base + d;
        if (r > 0xFFFFFFFFL) break;
      }
      // Like the literals: 16 bits when they fit (&HFFFF is -1), else 32.
      if (r <= 0xFFFF) return static_cast<double>(wrap16(r));
      return static_cast<double>(static_cast<i32>(static_cast<std::uint32_t>(r)));
    }
    return 0;
  }
  bstr num;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) num += t[i++];
  bool digits = false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') num += t[i++], digits = true;
  if (i < t.size() && t[i] == '.') {
    num += t[i++];
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') num += t[i++], digits = true;
  }
  if (!digits) return 0;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
    bstr ex = "E";
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ex += t[j++];
    bool exdigits = false;
    while (j < t.size() && t[j] >= '0' && t[j] <= '9') ex += t[j++], exdigits = true;
    if (exdigits) num += ex;
  }
  return std::strtod(num.c_str(), nullptr);
}

bstr picture(std::string_view format, double v) {
  long before = 0, after = 0;
  bool point = false;
  for (char c : format) {
    if (c == '.')
      point = true;
    else if (c == '#')
      (point ? after : before)++;
  }
  long width = before + after + (point ? 1 : 0);
  if (!std::isfinite(v)) return "%" + numstr(v, 16);
  // The number is first turned into its 16 significant decimal digits, as
  // the platform holds a double, and rounded there, halves away from zero:
  // 0.1 + 0.2 shows as 0.30 and 1.005 to two places as 1.01, where the binary
  // value alone would give 0.30000000000000004 and 1.00.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15e", std::fabs(v));
  bstr digits = bstr(1, buf[0]) + bstr(buf + 2, 15);
  long exp10 = std::strtol(buf + 18, nullptr, 10);
  if (v == 0) exp10 = 0;
  // `scaled` holds the number times 10^after, as decimal digits.
  long keep = exp10 + 1 + after;
  bstr scaled;
  if (keep >= static_cast<long>(digits.size())) {
    scaled = digits + bstr(static_cast<std::size_t>(keep) - digits.size(), '0');
  } else if (keep >= 0) {
    scaled = digits.substr(0, static_cast<std::size_t>(keep));
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
      long k = keep - 1;
      for (; k >= 0 && scaled[static_cast<std::size_t>(k)] == '9'; --k)
        scaled[static_cast<std::size_t>(k)] = '0';
      if (k >= 0)
        ++scaled[static_cast<std::size_t>(k)];
      else
        scaled.insert(0, 1, '1');
    }
  }
  if (scaled.size() < static_cast<std::size_t>(after) + 1)
    scaled.insert(0, static_cast<std::size_t>(after) + 1 - scaled.size(), '0');
  std::size_t whole = scaled.size() - static_cast<std::size_t>(after);
  bstr t = scaled.substr(0, whole);
  if (point) t += "." + scaled.substr(whole);
  bool neg = v < 0 && scaled.find_first_not_of('0') != bstr::npos;
  // The zero in front of the point only where a position is left for it.
  if (t.rfind("0.", 0) == 0 && (before == 0 || (neg && before < 2))) t.erase(0, 1);
  if (neg) t = "-" + t;
  if (static_cast<long>(t.size()) > width) return "%" + t;
  return space(width - static_cast<long>(t.size())) + t;
}

}  // namespace cdfkit
