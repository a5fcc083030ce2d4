// The calendar of the date and time fields: day numbers (the astronomers'
// Julian Day Number, 0 = no date), typed dates and times checked and
// normalised (mm/dd/yyyy, hh:mm:ss), and the texts of the display formats.
//
// Date formats: 1 MM/DD/YY, 2 DD/MM/YY, 3 DD-MON-YY, 4 DD-MON-YYYY,
// 5 DD-Month-YYYY, 6 Month DD, YYYY, 0 MM/DD/YYYY zero-filled, 7 and above
// MM/DD/YYYY blank-filled ("/" and "-" stand for the separator passed).
// Time formats: 1 hh:mm:ss.ff, 2 hh:mm:ss, 3 hh:mm, 4 hh:mm:ss + a/p,
// 5 hh:mm + a/p.
#pragma once

#include "util/basic.h"

namespace cdfkit {

// Day number of a Gregorian date; 0 when month is outside 1-12 or day
// outside 1-31.
i32 julianday(i16 month, i16 day, i16 year);
void calendardate(i32 jd, i16& month, i16& day, i16& year);
// Length of the month in the given (full) year; 0 for a month outside 1-12.
i16 daysinmonth(i16 month, i16 year);

bstr datetext(i32 jd, i16 format, const bstr& sep);
// Arranges an mm/dd/yyyy text in a format (without the zero filling).
bstr dateformat(const bstr& text, i16 format, const bstr& sep);
// Day number of a text typed in a format; -1 bad month, -2 bad day, -3 day
// beyond the month's length.
i32 datevalue(bstr text, i16 format);
// Checks a typed date: err 0 with `out` = mm/dd/yyyy, or 1 (month), 2 (day),
// 3 (day beyond the month) with `out` empty. Returns err.
// A four-digit year is taken as written; a two-digit one means 1969-1999
// for 69-99 and 2000-2068 for 00-68.
i16 datecheck(const bstr& text, i16& err, bstr& out);
// The numbers of an mm/dd/yyyy text; a field whose number overflows is 0.
void datefields(const bstr& text, i16& month, i16& day, i16& year);
bstr monthabbr(const bstr& month);
bstr monthname(const bstr& month);
i16 datewidth(i16 format);

// A 24-hour hh:mm:ss[.f] text in a time format. clock24 = 0 gives the
// 12-hour clock with "a" or "p"; nozero != 0 drops leading zeros of the hour.
bstr timetext(const bstr& t, i16 format, i16 clock24, i16 nozero);
// Checks a typed time (a trailing "a"/"p" selects the 12-hour clock): err 0
// with `out` = hh:mm:ss, or 1 (hours), 2 (minutes), 3 (seconds). Returns err.
i16 timecheck(const bstr& text, i16& err, bstr& out);
// The numbers of an hh:mm:ss text. A field whose number overflows
// ("2E20") is 0, or infinite seconds, never an error.
void timefields(const bstr& text, i16& hours, i16& minutes, float& seconds);
float timeseconds(const bstr& text);
bstr hmstext(i16 hours, i16 minutes, float seconds);
// hh:mm:ss of a count of seconds; empty when the hours would not fit 16 bits
// or the count is no number.
bstr elapsedtext(float seconds);
i16 timewidth(i16 format);

// Columns of the date and time edit fields of a layout (format AND 7; bit 8,
// the kind of result, does not count). These are the editor's masks, which
// differ from the display texts: time layouts 0 and 2 both edit hh:mm:ss.
// Date layouts: 0 mm/dd/yyyy 10, 1 and 2 8, 3 dd MON yy 9, 4 dd MON yyyy 11;
// time layouts: 1 hh:mm:ss.ff 11, 0 and 2 8, 3 5, 4 9, 5 6. Layouts beyond
// the tables are edited as layout 0.
i16 datefieldwidth(i16 format);
i16 timefieldwidth(i16 format);

}  // namespace cdfkit
