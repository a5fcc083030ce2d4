// Date and time fields: wrappers of the field editor that build the mask of a
// layout, turn the stored value into text, step it with "+" and "-" (a day, a
// second), read it back and store the result as a number (day number,
// seconds since midnight) or as the formatted text.
//
// The format word: bits 0..2 the layout, bit 8 the kind of result (clear: the
// value is a number written as decimal text; set: the formatted text).
// Date layouts: 0 mm/dd/yyyy, 1 mm/dd/yy, 2 dd/mm/yy, 3 dd MON yy,
// 4 dd MON yyyy. Time layouts: 0 and 2 hh:mm:ss, 1 hh:mm:ss.ff, 3 hh:mm,
// 4 hh:mm:ss + a/p, 5 hh:mm + a/p.
#pragma once

#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// Result-kind bit of the format word.
constexpr i16 kFormatText = 0x0008;

// The separator shown in place of a blank in date layouts 3 and 4.
constexpr char kDatePlaceholder = '\xFF';

// `text` holds the value on entry and receives the result. `separator` is
// "/", "-" or a blank; anything else is replaced by the layout's own.
i16 editdate(WindowRec& win, bstr& text, i16 format, bstr separator, const bstr& exitkeys, i16& mode,
             i16 colour);
i16 edittime(WindowRec& win, bstr& text, i16 format, const bstr& exitkeys, i16& mode, i16 colour);

// The edit mask of a layout ("~" before each separator) and its field text.
bstr datemask(i16 format, const bstr& separator);
bstr timemask(i16 format);

}  // namespace cdfkit
