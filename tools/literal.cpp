#include "tools/literal.h"

#include <cstdio>

namespace cdfkit::tools {

std::string cliteral(const bstr& s) {
  std::string r = "\"";
  for (char ch : s) {
    const u8 c = static_cast<u8>(ch);
    switch (c) {
      case '\r':
        r += "\\r";
        break;
      case '\n':
        r += "\\n";
        break;
      case 27:
        r += "\\e";
        break;
      case 0:
        r += "\\0";
        break;
      case '\\':
        r += "\\\\";
        break;
      case '"':
        r += "\\\"";
        break;
      default:
        if (c < 32 || c > 126) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          r += buf;
        } else {
          r += ch;
        }
    }
  }
  return r + "\"";
}

}  // namespace cdfkit::tools
