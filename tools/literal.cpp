#include "tools/literal.h"

#include <cstdio>

#include "platform/cp437.h"

namespace cdfkit::tools {

std::string escaped_text(const bstr& s, bool quotes, bool glyphs) {
  std::string r;
  for (char ch : s) {
    const u8 c = static_cast<u8>(ch);
    switch (c) {
      case '\r':
        r += "\\r";
        continue;
      case '\n':
        r += "\\n";
        continue;
      case 27:
        r += "\\e";
        continue;
      case 0:
        r += "\\0";
        continue;
      default:
        break;
    }
    if (quotes && (c == '\\' || c == '"')) {
      r += '\\';
      r += ch;
    } else if (c < 32 || c == 127 || (c > 127 && !glyphs)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      r += buf;
    } else if (c > 127) {
      r += cp437::glyph(c);
    } else {
      r += ch;
    }
  }
  return r;
}

std::string cliteral(const bstr& s) { return "\"" + escaped_text(s, true, false) + "\""; }

}  // namespace cdfkit::tools
