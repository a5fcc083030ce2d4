// Typed dates and times in every format. A text the readers accept comes back
// normalised, and the normalised text is accepted as itself; the display
// texts of an accepted value never fail. (The seconds are read from five
// characters and written as the number text, 3E-18 for a tiny value, so of a
// time only the hours and minutes must come back as they were.)
#include "util/dates.h"

#include <cstdint>
#include <string>

#include "fuzz/fuzz.h"
#include "util/basic.h"

using namespace cdfkit;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet_reports();
  if (size == 0 || size > 200) return 0;
  const i16 format = static_cast<i16>(data[0] % 9);
  const bstr text(reinterpret_cast<const char*>(data) + 1, size - 1);

  i16 err = 0;
  bstr out;
  datecheck(text, err, out);
  FUZZ_EXPECT(err >= 0 && err <= 3, std::to_string(err));
  if (err == 0) {
    FUZZ_EXPECT(out.size() == 10 && out[2] == '/' && out[5] == '/', out);
    bstr again;
    datecheck(out, err, again);
    FUZZ_EXPECT(err == 0 && again == out, out + " -> " + again);
    i16 month = 0, day = 0, year = 0;
    datefields(out, month, day, year);
    i32 jd = julianday(month, day, year);
    datetext(jd, format, "/");
    dateformat(out, format, "-");
  }
  datevalue(text, format);

  out.clear();
  timecheck(text, err, out);
  FUZZ_EXPECT(err >= 0 && err <= 3, std::to_string(err));
  if (err == 0) {
    FUZZ_EXPECT(out.size() >= 8 && out[2] == ':' && out[5] == ':', out);
    bstr again;
    timecheck(out, err, again);
    FUZZ_EXPECT(err == 0 && again.substr(0, 6) == out.substr(0, 6), out + " -> " + again);
    timetext(out, static_cast<i16>(format % 6), data[0] & 0x10 ? TRUE : FALSE, data[0] & 0x20 ? TRUE : FALSE);
    float s = timeseconds(out);
    FUZZ_EXPECT(s >= 0 && s < 86400, out);
    elapsedtext(s);
  }
  return 0;
}
