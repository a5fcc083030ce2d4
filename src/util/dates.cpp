#include "util/dates.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace cdfkit {
namespace {

using i64 = std::int64_t;

const char* const kAbbr[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                              "July",    "August",   "September", "October", "November", "December"};
constexpr std::string_view kLookup = "  JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";

// The number right-aligned in `places` positions with blanks in front; a
// longer text keeps its last `places` characters.
bstr placed(long v, long places) {
  bstr t = ltrim(numstr(v));
  if (static_cast<long>(t.size()) > places) return right(t, places);
  return space(places - static_cast<long>(t.size())) + t;
}

bstr twodigits(long v) {
  bstr t = ltrim(numstr(v));
  return t.size() < 2 ? "0" + t : t;
}

// Seconds as number text with two whole digits below 10 ("07.5", "00.5").
bstr secondstext(float s) {
  bstr t = ltrim(numstr(static_cast<double>(s)));
  if (!t.empty() && t[0] == '.') t = "0" + t;  // the number text omits the zero of ".5"
  return s >= 0 && s < 10 ? "0" + t : t;
}

bool isdigit_(char c) { return c >= '0' && c <= '9'; }

// The full year of a typed date: four digits at the end stand as written,
// otherwise the last two characters count in the window 1969-2068.
long typedyear(const bstr& text) {
  const std::size_t n = text.size();
  if (n >= 4 && isdigit_(text[n - 1]) && isdigit_(text[n - 2]) && isdigit_(text[n - 3]) &&
      isdigit_(text[n - 4]) && (n == 4 || !isdigit_(text[n - 5])))
    return static_cast<long>(val(right(text, 4)));
  long y = static_cast<long>(val(right(text, 2)));
  if (y < 0) y = -y;
  y %= 100;
  return y < 69 ? 2000 + y : 1900 + y;
}

// The month number of a text, 0 when it is none of 1-12 (also for numbers
// beyond 16 bits, which must not wrap into the range).
long monthnumber(const bstr& month) {
  const double v = val(month);
  return v > 0.5 && v <= 12.5 ? bround(v) : 0;
}

// A field of a date or time text as a whole number: a number beyond every
// integer ("2E20") is no valid field and reads as 0 instead of overflowing.
i16 fieldnumber(std::string_view text) {
  const double v = val(text);
  return std::isfinite(v) && std::fabs(v) <= 2e9 ? cint(v) : 0;
}

// Seconds as a single-precision number; one beyond the single range is
// infinite, which no check takes for a valid time.
float singleseconds(std::string_view text) {
  const double v = val(text);
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
    return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(v));
  return static_cast<float>(v);
}

}  // namespace

i32 julianday(i16 month, i16 day, i16 year) {
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  const i64 m = month, d = day, y = year;
  const i64 a = (m - 14) / 12;
  return static_cast<i32>(d - 32075 + 1461 * (y + 4800 + a) / 4 + 367 * (m - 2 - 12 * a) / 12 -
                          3 * ((y + 4900 + a) / 100) / 4);
}

void calendardate(i32 jd, i16& month, i16& day, i16& year) {
  i64 l = static_cast<i64>(jd) + 68569;
  const i64 n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  const i64 i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const i64 j = 80 * l / 2447;
  day = static_cast<i16>(l - 2447 * j / 80);
  l = j / 11;
  month = static_cast<i16>(j + 2 - 12 * l);
  year = wrap16(static_cast<long>(100 * (n - 49) + i + l));
}

i16 daysinmonth(i16 month, i16 year) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    default:
      return 0;
  }
}

bstr dateformat(const bstr& text, i16 format, const bstr& sep) {
  const bstr mm = mid(text, 1, 2), dd = mid(text, 4, 2), yyyy = mid(text, 7, 4), yy = right(yyyy, 2);
  switch (format) {
    case 1:
      return mm + sep + dd + sep + yy;
    case 2:
      return dd + sep + mm + sep + yy;
    case 3:
      return dd + sep + monthabbr(mm) + sep + yy;
    case 4:
      return dd + sep + monthabbr(mm) + sep + yyyy;
    case 5:
      return dd + sep + monthname(mm) + sep + yyyy;
    case 6:
      return monthname(mm) + sep + dd + "," + sep + yyyy;
    default:
      return mm + sep + dd + sep + yyyy;
  }
}

bstr datetext(i32 jd, i16 format, const bstr& sep) {
  i16 m = 0, d = 0, y = 0;
  if (jd > 0) calendardate(jd, m, d, y);
  bstr t = dateformat(placed(m, 2) + "/" + placed(d, 2) + "/" + placed(y, 4), format, sep);
  if (format < 3) std::replace(t.begin(), t.end(), ' ', '0');
  return t;
}

i32 datevalue(bstr text, i16 format) {
  if (format > 2) {
    // The month abbreviation becomes its number: 05-JAN-93 -> 05- 1-93.
    const bstr abbr = mid(text, 4, 3);
    long month = abbr.size() == 3 ? instr(kLookup, abbr) / 3 : 0;
    text = left(text, 3) + placed(month, 2) + mid(text, 7);
  }
  if (format > 1) text = mid(text, 4, 3) + left(text, 3) + mid(text, 7);
  i16 err = 0;
  bstr out;
  if (datecheck(ltrim(text), err, out)) return -err;
  i16 m = 0, d = 0, y = 0;
  datefields(out, m, d, y);
  return julianday(m, d, y);
}

i16 datecheck(const bstr& text, i16& err, bstr& out) {
  out.clear();
  err = 0;
  const long month = static_cast<long>(val(left(text, 2)));
  // The day follows the first separator; a blank separates too, when the
  // text has none of the others (a leading blank of the month does not).
  std::size_t sep = text.find_first_of(bstr("/-") + '\xFF');
  if (sep == bstr::npos) sep = text.find(' ', text.find_first_not_of(' '));
  const long day = sep == bstr::npos ? 0 : static_cast<long>(val(mid(text, static_cast<long>(sep) + 2, 2)));
  const long year = typedyear(text);
  if (month < 1 || month > 12)
    err = 1;
  else if (day < 1 || day > 31)
    err = 2;
  else if (day > daysinmonth(static_cast<i16>(month), static_cast<i16>(year)))
    err = 3;
  if (err == 0) {
    bstr y = ltrim(numstr(year));
    out =
        twodigits(month) + "/" + twodigits(day) + "/" + repeat_char(4 - static_cast<long>(y.size()), '0') + y;
  }
  return err;
}

void datefields(const bstr& text, i16& month, i16& day, i16& year) {
  month = fieldnumber(mid(text, 1, 2));
  day = fieldnumber(mid(text, 4, 2));
  year = fieldnumber(right(text, 4));
}

bstr monthabbr(const bstr& month) {
  const long m = monthnumber(month);
  return m ? kAbbr[m - 1] : "";
}

bstr monthname(const bstr& month) {
  const long m = monthnumber(month);
  return m ? kNames[m - 1] : "";
}

i16 datewidth(i16 format) { return static_cast<i16>(datetext(1, static_cast<i16>(format & ~8), " ").size()); }

bstr timetext(const bstr& t, i16 format, i16 clock24, i16 nozero) {
  if (format < 1 || format > 5) format = 1;
  bstr hh = left(t, 2);
  bool afternoon = false;
  if (hh == "00") {
    if (clock24 == 0) hh = "12";
  } else {
    afternoon = val(hh) >= 12;
  }
  if (clock24 == 0 && afternoon && val(hh) > 12) hh = twodigits(static_cast<long>(val(hh)) - 12);
  if (nozero) {
    hh.erase(0, hh.find_first_not_of('0') == bstr::npos ? hh.size() : hh.find_first_not_of('0'));
    if (hh.empty()) hh = "00";
  }
  const bstr mm = mid(t, 4, 2);
  bstr ss = mid(t, 7);
  const std::size_t point = ss.find('.');
  if (point == bstr::npos)
    ss += ".00";
  else
    ss = left(ss + "00", static_cast<long>(point) + 3);
  const bstr whole = ss.substr(0, ss.find('.'));
  bstr r;
  switch (format) {
    case 1:
      r = hh + ":" + mm + ":" + ss;
      break;
    case 2:
    case 4:
      r = hh + ":" + mm + ":" + whole;
      break;
    default:
      r = hh + ":" + mm;
      break;
  }
  if (clock24 == 0) r += afternoon ? "p" : "a";
  return r;
}

i16 timecheck(const bstr& text, i16& err, bstr& out) {
  out.clear();
  err = 0;
  long h = static_cast<long>(val(left(text, 2)));
  const char last = text.empty() ? '\0' : text.back();
  if ((last == 'P' || last == 'p') && h < 12) h += 12;
  if ((last == 'A' || last == 'a') && h == 12) h = 0;
  const std::size_t c1 = text.find(':');
  const std::size_t c2 = c1 == bstr::npos ? bstr::npos : text.find(':', c1 + 1);
  const long m = c1 == bstr::npos ? 0 : static_cast<long>(val(text.substr(c1 + 1, 2)));
  // Without a second ":" the time has no seconds.
  const float s = c2 == bstr::npos ? 0.0f : singleseconds(text.substr(c2 + 1, 5));
  if (h < 0 || h > 23)
    err = 1;
  else if (m < 0 || m > 59)
    err = 2;
  else if (!(s >= 0 && s < 60))
    err = 3;
  if (err == 0) out = twodigits(h) + ":" + twodigits(m) + ":" + secondstext(s);
  return err;
}

void timefields(const bstr& text, i16& hours, i16& minutes, float& seconds) {
  hours = fieldnumber(mid(text, 1, 2));
  minutes = fieldnumber(mid(text, 4, 2));
  seconds = singleseconds(mid(text, 7));
}

float timeseconds(const bstr& text) {
  i16 h = 0, m = 0;
  float s = 0;
  timefields(text, h, m, s);
  return static_cast<float>(h) * 3600.0f + static_cast<float>(m) * 60.0f + s;
}

bstr hmstext(i16 hours, i16 minutes, float seconds) {
  return twodigits(hours) + ":" + twodigits(minutes) + ":" + secondstext(seconds);
}

bstr elapsedtext(float seconds) {
  // A count whose hours do not fit 16 bits (or no number at all, as an
  // overflowing seconds field gives) is no time: no text.
  if (!(std::fabs(seconds) < 32767.0f * 3600.0f)) return {};
  // Integer division and MOD round their operands to whole numbers first.
  const long s = bround(static_cast<double>(seconds));
  return hmstext(wrap16(s / 3600), static_cast<i16>((s % 3600) / 60), static_cast<float>(s % 60));
}

i16 timewidth(i16 format) {
  const i16 f = static_cast<i16>(format & ~8);
  return static_cast<i16>(timetext("00:00:00.00", f, flag(f < 4), flag(f < 4)).size());
}

i16 datefieldwidth(i16 format) {
  static constexpr i16 kWidths[] = {10, 8, 8, 9, 11};
  const i16 layout = static_cast<i16>(format & 7);
  return layout < 5 ? kWidths[layout] : kWidths[0];
}

i16 timefieldwidth(i16 format) {
  static constexpr i16 kWidths[] = {8, 11, 8, 5, 9, 6};
  const i16 layout = static_cast<i16>(format & 7);
  return layout < 6 ? kWidths[layout] : kWidths[0];
}

}  // namespace cdfkit
