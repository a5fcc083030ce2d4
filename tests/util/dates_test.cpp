#include "util/dates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace cdfkit {
namespace {

TEST(Calendar, DayNumbersRoundTrip) {
  EXPECT_EQ(julianday(1, 1, 1993), 2448989);
  EXPECT_EQ(julianday(13, 1, 1993), 0);
  EXPECT_EQ(julianday(1, 0, 1993), 0);
  EXPECT_EQ(julianday(1, 32, 1993), 0);
  struct Date {
    i16 m, d, y;
  } dates[] = {{1, 1, 1993}, {2, 29, 2000}, {12, 31, 1899}, {3, 1, 2100}, {7, 4, 1776}, {1, 1, 2068}};
  for (auto [m, d, y] : dates) {
    i16 m2 = 0, d2 = 0, y2 = 0;
    calendardate(julianday(m, d, y), m2, d2, y2);
    EXPECT_EQ(m2 * 10000 + d2 * 100, m * 10000 + d * 100) << m << "/" << d << "/" << y;
    EXPECT_EQ(y2, y);
  }
  // Consecutive days across a month and a year end.
  EXPECT_EQ(julianday(3, 1, 2000) - julianday(2, 28, 2000), 2);
  EXPECT_EQ(julianday(1, 1, 1994) - julianday(12, 31, 1993), 1);
}

TEST(Calendar, MonthLengthsUseTheGregorianRule) {
  EXPECT_EQ(daysinmonth(1, 1993), 31);
  EXPECT_EQ(daysinmonth(4, 1993), 30);
  EXPECT_EQ(daysinmonth(2, 1996), 29);
  EXPECT_EQ(daysinmonth(2, 1993), 28);
  EXPECT_EQ(daysinmonth(2, 2000), 29);
  EXPECT_EQ(daysinmonth(2, 1900), 28);
  EXPECT_EQ(daysinmonth(2, 2100), 28);
  EXPECT_EQ(daysinmonth(0, 1993), 0);
  EXPECT_EQ(daysinmonth(13, 1993), 0);
}

TEST(Calendar, DateTextsInEveryFormat) {
  const i32 jd = 2448989;  // 1 January 1993
  struct Case {
    i16 format;
    const char* sep;
    const char* want;
  } cases[] = {
      {1, "/", "01/01/93"},        {2, "/", "01/01/93"},
      {4, "-", " 1-JAN-1993"},     {3, "-", " 1-JAN-93"},
      {5, " ", " 1 January 1993"}, {6, " ", "January  1, 1993"},
      {0, "/", "01/01/1993"},      {7, "/", " 1/ 1/1993"},
      {1, " ", "01001093"},  // blanks of the separator too
  };
  for (const auto& c : cases) EXPECT_EQ(datetext(jd, c.format, c.sep), c.want) << c.format;
  EXPECT_EQ(datetext(julianday(11, 25, 2026), 2, "."), "25.11.26");
  EXPECT_EQ(datetext(0, 1, "/"), "00/00/00");
  EXPECT_EQ(datewidth(0), 10);
  EXPECT_EQ(datewidth(1), 8);
  EXPECT_EQ(datewidth(9), 8);  // the flag 8 is masked off
  EXPECT_EQ(datewidth(3), 9);
  EXPECT_EQ(datewidth(4), 11);
  EXPECT_EQ(monthabbr("12"), "DEC");
  EXPECT_EQ(monthname(" 9"), "September");
  EXPECT_EQ(monthabbr("13"), "");
  EXPECT_EQ(monthname("0"), "");
  EXPECT_EQ(monthabbr("65537"), "");  // not month 1 in 16 bits
  EXPECT_EQ(monthname("1e30"), "");
}

TEST(Calendar, DatecheckErrorsAndYears) {
  struct Case {
    const char* text;
    i16 err;
    const char* out;
  } cases[] = {
      {"02/29/96", 0, "02/29/1996"},
      {"02/30/96", 3, ""},
      {"13/01/96", 1, ""},
      {"00/01/96", 1, ""},
      {"01/32/96", 2, ""},
      {"04/31/93", 3, ""},
      {"5-7-93", 0, "05/07/1993"},
      {"05\xFF"
       "07\xFF"
       "93",
       0, "05/07/1993"},
      // Years after 1999: four digits stand as written, two digits are
      // 1969-1999 for 69-99 and 2000-2068 for 00-68.
      {"05/07/2001", 0, "05/07/2001"},
      {"05/07/01", 0, "05/07/2001"},
      {"05/07/68", 0, "05/07/2068"},
      {"05/07/69", 0, "05/07/1969"},
      {"12/25/1899", 0, "12/25/1899"},
      {"02/29/2000", 0, "02/29/2000"},
      {"02/29/00", 0, "02/29/2000"},
      {"02/29/1900", 3, ""},
      {"02/29/2100", 3, ""},
  };
  for (const auto& c : cases) {
    i16 err = 99;
    bstr out = "junk";
    EXPECT_EQ(datecheck(c.text, err, out), c.err) << c.text;
    EXPECT_EQ(err, c.err) << c.text;
    EXPECT_EQ(out, c.out) << c.text;
  }
}

TEST(Calendar, DatevalueReadsEveryEditableLayout) {
  const i32 jan5 = julianday(1, 5, 1993);
  EXPECT_EQ(datevalue("05-JAN-93", 3), jan5);
  EXPECT_EQ(datevalue("05\xFFJAN\xFF"
                      "93",
                      3),
            jan5);
  EXPECT_EQ(datevalue("05-JAN-1993", 4), jan5);
  EXPECT_EQ(datevalue("05/01/93", 2), jan5);  // day first
  EXPECT_EQ(datevalue("01/05/93", 1), jan5);
  EXPECT_EQ(datevalue("01/05/1993", 0), jan5);
  // A blank separates as the other separators do, in every layout.
  EXPECT_EQ(datevalue("01 05 1993", 0), jan5);
  EXPECT_EQ(datevalue("01 05 93", 1), jan5);
  EXPECT_EQ(datevalue("05 01 93", 2), jan5);
  EXPECT_EQ(datevalue(" 5 JAN 93", 3), jan5);
  EXPECT_EQ(datevalue(" 5 JAN 1993", 4), jan5);
  EXPECT_EQ(datevalue("12 31 1993", 0), julianday(12, 31, 1993));
  EXPECT_EQ(datevalue("05-XXX-93", 3), -1);
  EXPECT_EQ(datevalue("32/01/93", 2), -2);
  EXPECT_EQ(datevalue("02/30/93", 1), -3);
  // Today typed in any layout reads back in this century.
  const i32 today = julianday(12, 22, 2026);
  for (i16 f : {0, 1, 2, 3, 4}) EXPECT_EQ(datevalue(datetext(today, f, f > 2 ? "-" : "/"), f), today) << f;
  i16 m = 0, d = 0, y = 0;
  datefields("12/22/2026", m, d, y);
  EXPECT_EQ(m * 10000 + d * 100, 122200);
  EXPECT_EQ(y, 2026);
}

TEST(Clock, TimeTextsInEveryFormat) {
  struct Case {
    const char* t;
    i16 format, clock24, nozero;
    const char* want;
  } cases[] = {
      {"13:05:07.5", 4, 0, 0, "01:05:07p"},    {"13:05:07.5", 4, 0, -1, "1:05:07p"},
      {"00:30:00", 5, 0, 0, "12:30a"},         {"12:00:00", 5, 0, 0, "12:00p"},
      {"13:05:07.5", 1, -1, 0, "13:05:07.50"}, {"13:05:07.567", 1, -1, 0, "13:05:07.56"},
      {"13:05:07", 1, -1, 0, "13:05:07.00"},   {"13:05:07.5", 2, -1, 0, "13:05:07"},
      {"13:05:07", 3, -1, 0, "13:05"},         {"00:05:07", 3, -1, -1, "00:05"},
      {"09:05:07", 9, -1, 0, "09:05:07.00"},  // outside 1-5 counts as 1
  };
  for (const auto& c : cases) EXPECT_EQ(timetext(c.t, c.format, c.clock24, c.nozero), c.want) << c.t;
  const i16 widths[] = {11, 11, 8, 5, 9, 6};
  for (i16 f = 0; f <= 5; ++f) EXPECT_EQ(timewidth(f), widths[f]) << f;
  EXPECT_EQ(timewidth(3 | 8), 5);
}

TEST(Clock, EditFieldWidthsOfEveryLayout) {
  // The result-kind bit 8 does not change a width; time layout 0 edits
  // hh:mm:ss although its display text carries hundredths.
  const i16 dates[] = {10, 8, 8, 9, 11, 10, 10, 10};
  const i16 times[] = {8, 11, 8, 5, 9, 6, 8, 8};
  for (i16 f = 0; f < 8; ++f) {
    EXPECT_EQ(datefieldwidth(f), dates[f]) << f;
    EXPECT_EQ(datefieldwidth(static_cast<i16>(f | 8)), dates[f]) << f;
    EXPECT_EQ(timefieldwidth(f), times[f]) << f;
    EXPECT_EQ(timefieldwidth(static_cast<i16>(f | 8)), times[f]) << f;
  }
}

TEST(Clock, TimecheckNormalisesOrReports) {
  struct Case {
    const char* text;
    i16 err;
    const char* out;
  } cases[] = {
      {"12:30:00p", 0, "12:30:00"},
      {"12:15:00a", 0, "00:15:00"},
      {"01:15:00p", 0, "13:15:00"},
      {"9:5:7", 0, "09:05:07"},
      {"13:05:07.5", 0, "13:05:07.5"},
      {"23:59:59", 0, "23:59:59"},
      {"12:00:00.5", 0, "12:00:00.5"},
      {"12:30", 0, "12:30:00"},  // no seconds
      {"24:00:00", 1, ""},
      {"10:60:00", 2, ""},
      {"10:00:60", 3, ""},
      // Numbers that overflow are invalid fields, not errors of the reader.
      {"00:00:2E20", 3, ""},
      {"12:30:9E99", 3, ""},
      {"1:2:3E39", 3, ""},
      {"2E:2E:2E20", 3, ""},
  };
  for (const auto& c : cases) {
    i16 err = 99;
    bstr out = "junk";
    EXPECT_EQ(timecheck(c.text, err, out), c.err) << c.text;
    EXPECT_EQ(out, c.out) << c.text;
  }
}

TEST(Clock, SecondsAndElapsedTimes) {
  EXPECT_EQ(elapsedtext(3725), "01:02:05");
  EXPECT_EQ(elapsedtext(45296), "12:34:56");
  EXPECT_EQ(elapsedtext(0), "00:00:00");
  EXPECT_FLOAT_EQ(timeseconds("01:02:05.5"), 3725.5f);
  i16 h = 0, m = 0;
  float s = 0;
  timefields("13:05:07.5", h, m, s);
  EXPECT_EQ(h * 100 + m, 1305);
  EXPECT_FLOAT_EQ(s, 7.5f);
  EXPECT_EQ(hmstext(5, 3, 7.5f), "05:03:07.5");
  EXPECT_EQ(hmstext(123, 3, 17), "123:03:17");
  EXPECT_EQ(hmstext(0, 0, 0.25f), "00:00:00.25");
  // A normalised time formats back as typed.
  bstr out;
  i16 err = 0;
  timecheck("01:05:07p", err, out);
  EXPECT_EQ(timetext(out, 4, 0, 0), "01:05:07p");
}

// The fields of a time or date text with a number beyond every range are
// read without an "Overflow" error; such seconds format as no time.
TEST(Clock, OverflowingNumbersAreNoError) {
  struct Case {
    const char* text;
    i16 hours, minutes;
    bool finite;  // the seconds
  } cases[] = {
      {"00:00:2E20", 0, 0, true},
      {"2E:3E:1E39", 2, 3, false},
      {"1E:5E:9E99", 1, 5, false},
  };
  for (const auto& c : cases) {
    i16 h = -1, m = -1;
    float s = 0;
    EXPECT_NO_THROW(timefields(c.text, h, m, s)) << c.text;
    EXPECT_EQ(h * 100 + m, c.hours * 100 + c.minutes) << c.text;
    EXPECT_EQ(std::isfinite(s), c.finite) << c.text;
    EXPECT_EQ(elapsedtext(timeseconds(c.text)), "") << c.text;
  }
  EXPECT_EQ(elapsedtext(32766.0f * 3600.0f), "32766:00:00");
  i16 mo = -1, d = -1, y = -1;
  EXPECT_NO_THROW(datefields("12/22/9E20", mo, d, y));
  EXPECT_EQ(mo * 10000 + d * 100 + y, 122200);
}

}  // namespace
}  // namespace cdfkit
