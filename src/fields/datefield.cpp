#include "fields/datefield.h"

#include <cmath>

#include "fields/editfield.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "util/dates.h"

namespace cdfkit {
namespace {

constexpr double kDay = 86400.0;

i16 datelayout(i16 format) {
  const i16 layout = static_cast<i16>(format & 7);
  return layout <= 4 ? layout : 0;
}

i16 timelayout(i16 format) {
  const i16 layout = static_cast<i16>(format & 7);
  return layout <= 5 ? layout : 0;
}

bstr dateseparator(i16 layout, const bstr& separator) {
  if (separator == " " || separator == "/" || separator == "-") return separator;
  return layout >= 3 ? bstr(1, kDatePlaceholder) : "/";
}

// Blanks become NUL, the editor's empty positions; the mask's own separators
// stay (a blank separator is a blank the user cannot type over).
bstr tonul(bstr text, const bstr& mask) {
  IntArray codes;
  bstr m = mask;
  maskcodes(m, codes);
  for (std::size_t k = 0; k < text.size(); ++k) {
    const long pos = static_cast<long>(k) + 1;
    const bool literal = pos <= codes.ubound() && codes(pos) == kCodeLiteral;
    if (text[k] == ' ' && !literal) text[k] = '\0';
  }
  return text;
}

bstr fromnul(bstr text) {
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

// The mask without tildes, its digit and letter positions empty.
bstr emptytemplate(const bstr& mask) {
  bstr t;
  for (std::size_t k = 0; k < mask.size(); ++k) {
    const char c = mask[k];
    if (c == '~') {
      if (k + 1 < mask.size()) t += mask[++k];
    } else {
      t += (c == '#' || c == 'U' || c == 'L') ? '\0' : c;
    }
  }
  return t;
}

// The date in a layout with the separator. The calendar's zero filling of
// layouts 0 to 2 turns every blank into "0", a blank separator too, so the
// separator goes in afterwards.
bstr datefield(i32 value, i16 layout, const bstr& separator) {
  bstr t = datetext(value, layout, "\x01");
  std::replace(t.begin(), t.end(), '\x01', separator[0]);
  return t;
}

i32 today() {
  const platform::Date d = platform::today();
  return julianday(static_cast<i16>(d.month), static_cast<i16>(d.day), static_cast<i16>(d.year));
}

// A number of seconds as a 24-hour hh:mm:ss.ff text, every part two digits,
// the hundredths rounded.
bstr hhmmssff(double seconds) {
  long cs = std::lround(seconds * 100.0);
  const long day = static_cast<long>(kDay) * 100;
  cs = ((cs % day) + day) % day;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld.%02ld", cs / 360000, cs / 6000 % 60, cs / 100 % 60,
                cs % 100);
  return buf;
}

// The field text of a time in a layout; layout 0 edits hh:mm:ss.
bstr timefield(double seconds, i16 layout) {
  const i16 f = layout == 0 ? 2 : layout;
  return timetext(hhmmssff(seconds), f, flag(layout < 4), 0);
}

// A time of the day: -1 steps back over midnight, a full day comes round.
double timeofday(double seconds) { return std::fmod(std::fmod(seconds, kDay) + kDay, kDay); }

// Seconds of a typed time, or the negated error code of the reader.
double readtime(const bstr& text) {
  i16 err = 0;
  bstr out;
  if (timecheck(text, err, out)) return -err;
  return timeseconds(out);
}

// The mode after an edit: the cursor is kept for the next call, the clear on
// the first key is spent.
void afteredit(i16& mode, i16 used) {
  mode = static_cast<i16>(((used & ~kFieldSysclock) | (mode & kFieldSysclock) | kFieldKeepCursor) &
                          ~kFieldClear);
}

}  // namespace

bstr datemask(i16 format, const bstr& separator) {
  const i16 layout = datelayout(format);
  const bstr s = "~" + dateseparator(layout, separator);
  switch (layout) {
    case 1:
    case 2:
      return "##" + s + "##" + s + "##";
    case 3:
      return "##" + s + "UUU" + s + "##";
    case 4:
      return "##" + s + "UUU" + s + "####";
    default:
      return "##" + s + "##" + s + "####";
  }
}

bstr timemask(i16 format) {
  switch (timelayout(format)) {
    case 1:
      return "##:##:##.##";
    case 3:
      return "##:##";
    case 4:
      return "##:##:##l";
    case 5:
      return "##:##l";
    default:
      return "##:##:##";
  }
}

i16 editdate(WindowRec& win, bstr& text, i16 format, bstr separator, const bstr& exitkeys, i16& mode,
             i16 colour) {
  const i16 layout = datelayout(format);
  separator = dateseparator(layout, separator);
  // 1.
  win.high = 1;
  const bstr mask = datemask(layout, separator);
  win.wide = static_cast<u8>(datefieldwidth(layout));
  // 2-3.
  const i32 now = today();
  i32 value = 0;
  if ((format & kFormatText) && val(text) > 0)
    value = datevalue(ucase(text), layout);
  else
    value = static_cast<i32>(val(text));
  if (value == 0 && (mode & kFieldSysclock)) value = now;
  if (value < 0) value = 0;
  const i32 start = value;
  i16 key = 0;
  for (;;) {
    // 4.
    bstr field = value > 0 ? tonul(datefield(value, layout, separator), mask) : emptytemplate(mask);
    // 5.
    i16 used = static_cast<i16>(mode & ~kFieldSysclock);
    key = editfield(win, field, mask, exitkeys + "+-", used, colour);
    afteredit(mode, used);
    // 6.
    if (fieldabandoned(key)) {
      value = start;
      break;
    }
    // 7.
    if (!(mode & kFieldDisplay)) value = datevalue(ucase(fromnul(field)), layout);
    // 8.
    if (key == '+' || key == '-') {
      // Stepping from an empty or wrong date starts at today.
      if (value <= 0) value = now;
      value += key == '+' ? 1 : -1;
      continue;
    }
    if (value > 0 && !(mode & kFieldDisplay)) {
      bstr shown = tonul(datefield(value, layout, separator), mask);
      i16 display = static_cast<i16>(mode | kFieldDisplay);
      editfield(win, shown, mask, exitkeys, display, colour);
    }
    break;
  }
  // 9. The placeholder separator is the editor's own: callers get a blank.
  if (!(format & kFormatText) || value < 0) {
    text = ltrim(numstr(static_cast<double>(value), 16));
  } else {
    text = value > 0 ? datefield(value, layout, separator) : "";
    std::replace(text.begin(), text.end(), kDatePlaceholder, ' ');
  }
  return key;
}

i16 edittime(WindowRec& win, bstr& text, i16 format, const bstr& exitkeys, i16& mode, i16 colour) {
  const i16 layout = timelayout(format);
  win.high = 1;
  win.wide = static_cast<u8>(timefieldwidth(layout));
  const double now = platform::timer();
  double value = 0;
  if (!trim(text).empty())
    value = (format & kFormatText) ? readtime(text) : static_cast<double>(static_cast<float>(val(text)));
  else if (mode & kFieldSysclock)
    value = now;
  const double start = value;
  i16 key = 0;
  for (;;) {
    bstr field = timefield(value < 0 ? 0 : value, layout);
    // The 12-hour letter is a literal the editor must not overwrite with
    // the mask's stand-in.
    bstr mask = timemask(layout);
    if (layout >= 4) mask.back() = field.back();
    field = tonul(field, mask);
    i16 used = static_cast<i16>(mode & ~kFieldSysclock);
    key = editfield(win, field, mask, exitkeys + "+-", used, colour);
    afteredit(mode, used);
    if (fieldabandoned(key)) {
      value = start;
      break;
    }
    if (!(mode & kFieldDisplay)) value = readtime(fromnul(field));
    if (key == '+' || key == '-') {
      value = timeofday((value < 0 ? 0 : value) + (key == '+' ? 1 : -1));
      continue;
    }
    break;
  }
  if (!(format & kFormatText) || value < 0)
    text = ltrim(numstr(static_cast<double>(static_cast<float>(value))));
  else
    text = timefield(value, layout);
  return key;
}

}  // namespace cdfkit
