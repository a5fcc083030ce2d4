#include "tools/shelltext.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/terminal_caps.h"
#include "tools/diagnostics.h"

namespace cdfkit::tools {
namespace {

std::string escaped(const bstr& s, bool quotes) {
  const bool utf8 = shell_utf8();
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
    } else if (c < 32 || c == 127 || (c > 127 && !utf8)) {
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

}  // namespace

bool shell_utf8() {
  // The terminal host's own decision, so that what a script reads is what
  // the terminal is sent.
  static const bool utf8 = platform::detect_terminal_caps().utf8;
  return utf8;
}

bool argument_text(const std::string& arg, bstr& out, std::string& error) {
  if (!shell_utf8()) {
    out = arg;
    return true;
  }
  cp437::TextError bad;
  if (cp437::text_from_utf8(arg, out, &bad)) return true;
  error = "'" + shown_host(arg) + "': " + bad.message;
  return false;
}

std::string printed_text(const bstr& s) { return escaped(s, false); }

std::string printed_literal(const bstr& s) { return "\"" + escaped(s, true) + "\""; }

}  // namespace cdfkit::tools
