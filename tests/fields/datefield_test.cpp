#include "fields/datefield.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/field_fixture.h"
#include "util/dates.h"

namespace cdfkit {
namespace {

class DateField : public FieldTest {
 protected:
  i16 date(bstr& text, i16 format, const bstr& sep, i16 mode, const std::string& script) {
    keys(script);
    field = rec(5, 10, 1, 1);
    lastmode = mode;
    return editdate(field, text, format, sep, "\r\x1b\t", lastmode, 7);
  }
  i16 time(bstr& text, i16 format, i16 mode, const std::string& script) {
    keys(script);
    field = rec(5, 10, 1, 1);
    lastmode = mode;
    return edittime(field, text, format, "\r\x1b\t", lastmode, 7);
  }
  static bstr day(i16 m, i16 d, i16 y) { return ltrim(numstr(static_cast<long>(julianday(m, d, y)))); }
};

TEST_F(DateField, LayoutsMasksAndWidths) {
  struct Case {
    i16 format;
    const char* sep;
    const char* mask;
    const char* shown;  // 5 January 1993; the placeholder separator is a no-break blank
  } cases[] = {
      {0, "", "##~/##~/####", "01/05/1993"},    {1, "", "##~/##~/##", "01/05/93"},
      {2, "-", "##~-##~-##", "05-01-93"},       {3, "", "##~\xFFUUU~\xFF##", " 5\u00a0JAN\u00a093"},
      {4, " ", "##~ UUU~ ####", " 5 JAN 1993"}, {4, "x", "##~\xFFUUU~\xFF####", " 5\u00a0JAN\u00a01993"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(datemask(c.format, c.sep), c.mask) << c.format;
    bstr text = day(1, 5, 1993);
    i16 mode = kFieldDisplay;
    field = rec(5, 10, 1, 1);
    EXPECT_EQ(editdate(field, text, c.format, c.sep, "\r", mode, 7), 0);
    EXPECT_EQ(field.wide, datefieldwidth(c.format)) << c.format;
    EXPECT_EQ(cells(field), std::string(c.shown) + "\n") << c.format;
    EXPECT_EQ(text, day(1, 5, 1993));
  }
  const char* times[] = {"##:##:##", "##:##:##.##", "##:##:##", "##:##", "##:##:##l", "##:##l"};
  for (i16 f = 0; f <= 5; ++f) {
    EXPECT_EQ(timemask(f), times[f]);
    bstr text = "3725";
    i16 mode = kFieldDisplay;
    field = rec(5, 10, 1, 1);
    edittime(field, text, f, "\r", mode, 7);
    EXPECT_EQ(field.wide, timefieldwidth(f)) << f;
    EXPECT_EQ(field.wide, static_cast<int>(std::strlen(times[f]))) << f;
  }
}

TEST_F(DateField, TypedDatesAndResultKinds) {
  bstr text;
  EXPECT_EQ(date(text, 0, "/", 0, "12252026{Enter}"), 13);
  EXPECT_EQ(text, day(12, 25, 2026));
  // The formatted text as the value, read back in the layout.
  text = "05-JAN-93";
  EXPECT_EQ(date(text, 3 | kFormatText, "-", 0, "07{Enter}"), 13);
  EXPECT_EQ(text, " 7-JAN-93");
  // A blank separator; the placeholder never reaches the caller.
  text = "";
  EXPECT_EQ(date(text, 1 | kFormatText, " ", 0, "010593{Enter}"), 13);
  EXPECT_EQ(text, "01 05 93");
  text = " 5 JAN 1993";
  EXPECT_EQ(date(text, 4 | kFormatText, "", 0, "{Enter}"), 13);
  EXPECT_EQ(text, " 5 JAN 1993");
  // A wrong date is a negative number whatever the result kind.
  text = "";
  EXPECT_EQ(date(text, 1 | kFormatText, "/", 0, "023093{Enter}"), 13);
  EXPECT_EQ(text, "-3");
  // Delete blanks a digit instead of pulling the rest left.
  text = day(1, 5, 1993);
  EXPECT_EQ(date(text, 0, "/", 0, "{Home}{Del}{Enter}"), 13);
  EXPECT_EQ(text, day(1, 5, 1993));  // " 1/05/1993" reads the same
}

TEST_F(DateField, StepsAcrossMonthAndYearEnds) {
  struct Case {
    i16 m, d, y;
    const char* keys;
    i16 wm, wd, wy;
  } cases[] = {
      {1, 31, 2026, "+", 2, 1, 2026},  {1, 1, 1993, "-", 12, 31, 1992}, {2, 28, 2024, "+", 2, 29, 2024},
      {2, 28, 1900, "+", 3, 1, 1900},  {2, 28, 2000, "++", 3, 1, 2000}, {3, 1, 2023, "-", 2, 28, 2023},
      {12, 31, 1999, "+", 1, 1, 2000},
  };
  for (const auto& c : cases) {
    bstr text = day(c.m, c.d, c.y);
    EXPECT_EQ(date(text, 0, "/", 0, std::string(c.keys) + "{Enter}"), 13) << c.keys;
    EXPECT_EQ(text, day(c.wm, c.wd, c.wy)) << c.m << "/" << c.d << "/" << c.y << " " << c.keys;
  }
  // The field shows the new date at once.
  bstr text = day(1, 31, 2026);
  EXPECT_EQ(date(text, 0, "/", 0, "+{Tab}"), 9);
  EXPECT_EQ(cells(field), "02/01/2026\n");
  EXPECT_TRUE(lastmode & kFieldKeepCursor);
}

TEST_F(DateField, SysclockAndEscape) {
  host().set_date({2026, 12, 22});
  bstr text;
  EXPECT_EQ(date(text, 1, "/", kFieldSysclock | kFieldClear, "{Enter}"), 13);
  EXPECT_EQ(text, day(12, 22, 2026));
  EXPECT_FALSE(lastmode & kFieldClear);
  EXPECT_TRUE(lastmode & kFieldSysclock);
  // Escape keeps the starting value: today for an empty sysclock field.
  text = "";
  EXPECT_EQ(date(text, 1, "/", kFieldSysclock, "0101{Esc}"), 27);
  EXPECT_EQ(text, day(12, 22, 2026));
  // Without sysclock an empty field shows the empty template and stays 0.
  text = "";
  EXPECT_EQ(date(text, 0, "/", 0, "{Esc}"), 27);
  EXPECT_EQ(text, "0");
  EXPECT_EQ(cells(field), "  /  /    \n");
  // "+" on an empty field starts from today.
  text = "";
  EXPECT_EQ(date(text, 0, "/", 0, "+{Enter}"), 13);
  EXPECT_EQ(text, day(12, 23, 2026));
}

TEST_F(DateField, TimesInEveryLayout) {
  host().set_time(12 * 3600 + 7.5);
  struct Case {
    const char* text;
    i16 format, mode;
    const char* keys;
    const char* want;
    const char* shown;
  } cases[] = {
      {"", 2, 0, "{Enter}", "0", "00:00:00"},  // empty: midnight
      {"", 1 | kFormatText, kFieldSysclock, "{Enter}", "12:00:07.50", "12:00:07.50"},
      {"00:00:00.05", 1 | kFormatText, 0, "{Enter}", "00:00:00.05", "00:00:00.05"},
      {"43207.5", 0, 0, "{Enter}", "43207", "12:00:07"},  // layout 0 edits whole seconds
      {"01:02:05", 3 | kFormatText, 0, "{Enter}", "01:02", "01:02"},
      {"13:05:07", 4 | kFormatText, 0, "{Enter}", "01:05:07p", "01:05:07p"},
      {"47107", 5, 0, "{Enter}", "47100", "01:05p"},
      // Typing over the hours of an afternoon time keeps it afternoon.
      {"47107", 4, 0, "02{Enter}", "50707", "02:05:07p"},
      {"86399", 2, 0, "+{Enter}", "0", "00:00:00"},  // past midnight
      {"0", 2, 0, "-{Enter}", "86399", "23:59:59"},
      {"3599", 2, 0, "++{Enter}", "3601", "01:00:01"},
      {"", 2, 0, "99{Enter}", "-1", "99:00:00"},  // wrong hours
  };
  for (const auto& c : cases) {
    bstr text = c.text;
    EXPECT_EQ(time(text, c.format, c.mode, c.keys), 13) << c.text << " " << c.keys;
    EXPECT_EQ(text, c.want) << c.text << " " << c.keys;
    EXPECT_EQ(cells(field), std::string(c.shown) + "\n") << c.text << " " << c.keys;
  }
  // Escape keeps the start: the current time of an empty sysclock field.
  host().set_time(12 * 3600 + 7.5);
  bstr text;
  EXPECT_EQ(time(text, 2, kFieldSysclock, "1111{Esc}"), 27);
  EXPECT_EQ(text, "43207.5");
}

}  // namespace
}  // namespace cdfkit
