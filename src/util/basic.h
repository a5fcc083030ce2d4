// The toolkit's value conventions, in one place: byte strings, 16-bit integers,
// 8-bit fields that wrap, flags of -1 and 0, arrays with a lower and an upper
// bound that callees re-dimension, banker's rounding and the platform's number
// text (a leading blank in front of non-negative numbers).
//
// Every subsystem uses these instead of re-deriving them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cdfkit {

using i16 = std::int16_t;
using u16 = std::uint16_t;
using u8 = std::uint8_t;
using i32 = std::int32_t;
// Counts, entry numbers and scroll offsets of lists (pick lists, file lists,
// the lines of a menu definition): as many entries as memory holds, where a
// 16-bit number stops at 32,767. The subscripts of BArray are of this type.
using isize = long;

// A string of bytes in code page 437, one byte per character.
using bstr = std::string;

constexpr i16 TRUE = -1;
constexpr i16 FALSE = 0;
constexpr i16 flag(bool b) { return b ? TRUE : FALSE; }

// A programming error of the kind the runtime reports and stops on
// ("Subscript out of range", "Illegal function call"): never undefined
// behaviour. Programs catch it at the top and report it.
class BasicError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void subscript_error(long index, long lo, long hi);

// A value set for as long as the scope lives: `place` holds `value` and gets
// back what it held, however the scope is left.
template <class T>
class ScopedValue {
 public:
  ScopedValue(T& place, T value) : place_(place), previous_(std::exchange(place, std::move(value))) {}
  ~ScopedValue() { place_ = std::move(previous_); }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& place_;
  T previous_;
};

// ---------------------------------------------------------------------------
// Integers of fixed width that wrap, as the record fields do.

constexpr u8 wrap8(long v) { return static_cast<u8>(static_cast<unsigned long>(v) & 0xFFu); }
constexpr i16 wrap16(long v) {
  return static_cast<i16>(static_cast<u16>(static_cast<unsigned long>(v) & 0xFFFFu));
}

// Rounding of the platform: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
long bround(double v);
// Conversion to a 16-bit integer with that rounding (wrapping, never UB).
i16 cint(double v);
// The same for a number read from a definition file, where BASIC would stop
// with "Overflow": beyond the 16-bit range it stands at the nearer end of it
// (NaN as 0), so that a broken file cannot end the program.
i16 cintclamp(double v);

// ---------------------------------------------------------------------------
// Arrays with bounds, element access checked.

template <class T>
class BArray {
 public:
  BArray() : lo_(0), data_(1) {}  // bounds 0..0
  BArray(long lo, long hi) { redim(lo, hi); }

  long lbound() const { return lo_; }
  long ubound() const { return lo_ + static_cast<long>(data_.size()) - 1; }
  long size() const { return static_cast<long>(data_.size()); }
  bool empty_range() const { return data_.empty(); }

  // REDIM: new bounds, every element reset.
  void redim(long lo, long hi) {
    if (hi < lo) subscript_error(hi, lo, hi);
    lo_ = lo;
    data_.assign(static_cast<std::size_t>(hi - lo + 1), T{});
  }
  // REDIM PRESERVE: new bounds, elements with a subscript in both ranges keep
  // their value.
  void redim_preserve(long lo, long hi) {
    if (hi < lo) subscript_error(hi, lo, hi);
    std::vector<T> next(static_cast<std::size_t>(hi - lo + 1));
    for (long i = std::max(lo, lo_); i <= std::min(hi, ubound()); ++i)
      next[static_cast<std::size_t>(i - lo)] = std::move(data_[static_cast<std::size_t>(i - lo_)]);
    lo_ = lo;
    data_ = std::move(next);
  }
  // ERASE of a dynamic array / fresh array with the given bounds.
  void clear() { redim(lo_, ubound()); }

  bool in_range(long i) const { return i >= lo_ && i <= ubound(); }
  T& operator()(long i) { return data_[index(i)]; }
  const T& operator()(long i) const { return data_[index(i)]; }
  T& operator[](long i) { return data_[index(i)]; }
  const T& operator[](long i) const { return data_[index(i)]; }

  bool operator==(const BArray& o) const { return lo_ == o.lo_ && data_ == o.data_; }

 private:
  std::size_t index(long i) const {
    if (i < lo_ || i > ubound()) subscript_error(i, lo_, ubound());
    return static_cast<std::size_t>(i - lo_);
  }
  long lo_ = 0;
  std::vector<T> data_;
};

// Two-dimensional array (for example the colour-set table, 0..1 x 0..N).
template <class T>
class BArray2 {
 public:
  BArray2() { redim(0, 0, 0, 0); }
  BArray2(long lo1, long hi1, long lo2, long hi2) { redim(lo1, hi1, lo2, hi2); }
  void redim(long lo1, long hi1, long lo2, long hi2) {
    if (hi1 < lo1) subscript_error(hi1, lo1, hi1);
    if (hi2 < lo2) subscript_error(hi2, lo2, hi2);
    lo1_ = lo1, hi1_ = hi1, lo2_ = lo2, hi2_ = hi2;
    data_.assign(static_cast<std::size_t>((hi1 - lo1 + 1) * (hi2 - lo2 + 1)), T{});
  }
  // Keeps the elements whose subscripts lie in both the old and new ranges.
  void redim_preserve(long lo1, long hi1, long lo2, long hi2) {
    BArray2 next(lo1, hi1, lo2, hi2);
    for (long i = std::max(lo1, lo1_); i <= std::min(hi1, hi1_); ++i)
      for (long j = std::max(lo2, lo2_); j <= std::min(hi2, hi2_); ++j) next(i, j) = (*this)(i, j);
    *this = std::move(next);
  }
  long lbound(int dim) const { return dim == 1 ? lo1_ : lo2_; }
  long ubound(int dim) const { return dim == 1 ? hi1_ : hi2_; }
  T& operator()(long i, long j) { return data_[index(i, j)]; }
  const T& operator()(long i, long j) const { return data_[index(i, j)]; }

 private:
  std::size_t index(long i, long j) const {
    if (i < lo1_ || i > hi1_) subscript_error(i, lo1_, hi1_);
    if (j < lo2_ || j > hi2_) subscript_error(j, lo2_, hi2_);
    return static_cast<std::size_t>((i - lo1_) * (hi2_ - lo2_ + 1) + (j - lo2_));
  }
  long lo1_ = 0, hi1_ = 0, lo2_ = 0, hi2_ = 0;
  std::vector<T> data_;
};

using StrArray = BArray<bstr>;
using IntArray = BArray<i16>;
using ByteArray = BArray<u8>;

// ---------------------------------------------------------------------------
// String functions with the platform's rules (1-based positions, lengths that
// run past the end are cut, never an error).

bstr left(std::string_view s, long n);
bstr right(std::string_view s, long n);
bstr mid(std::string_view s, long start, long n = -1);  // n < 0: to the end
// Position (1-based) of `what` in `s` from `start`, 0 if absent. An empty
// `what` is found at `start` when start <= length + 1.
long instr(long start, std::string_view s, std::string_view what);
inline long instr(std::string_view s, std::string_view what) { return instr(1, s, what); }
bstr ucase(std::string_view s);  // only a-z change, as on the platform
bstr lcase(std::string_view s);
bstr ltrim(std::string_view s);  // blanks only
bstr rtrim(std::string_view s);
bstr trim(std::string_view s);
bstr space(long n);
bstr repeat_char(long n, char c);  // STRING$
inline bstr chr(int code) { return bstr(1, static_cast<char>(static_cast<u8>(code))); }
// Code of the first character, 0 for an empty text.
inline int asc(std::string_view s) { return s.empty() ? 0 : static_cast<u8>(s[0]); }

// ---------------------------------------------------------------------------
// Numbers and their text.

// STR$: a leading blank for non-negative numbers, "-" otherwise; integers
// without a point; fractions without a leading zero (" .5"); at most
// `digits` significant digits (7 as single precision, 16 as double). The
// exponent form (" 1E+08", " 3.333333E-02"; "D" for double precision) is
// used when the fixed form would need more digits than that, zeros behind
// the point included.
bstr numstr(double v, int digits = 7);
inline bstr numstr(long v) { return numstr(static_cast<double>(v), 16); }
inline bstr numstr(int v) { return numstr(static_cast<double>(v), 16); }
inline bstr numstr(i16 v) { return numstr(static_cast<double>(v), 16); }

// VAL: reads as much of the text as forms a number. Blanks, tabs and line
// feeds are skipped anywhere ("- 3" is -3, "1 2" is 12); "&H" and "&O" give
// hexadecimal and octal; a lone sign or an empty text is 0.
double val(std::string_view s);

// PRINT USING with a numeric picture: "#" digit positions, an optional ".",
// the sign taking a position. A number that does not fit is shown whole
// with "%" in front.
bstr picture(std::string_view format, double v);

}  // namespace cdfkit
