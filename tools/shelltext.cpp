#include "tools/shelltext.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace cdfkit::tools {
namespace {

bool names_utf8(std::string name) {
  for (auto& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

bool decide_utf8() {
  const char* setting = std::getenv("CDFKIT_UTF8");
  if (setting && std::strcmp(setting, "1") == 0) return true;
  if (setting && std::strcmp(setting, "0") == 0) return false;
  // The locale's character set, the program's own locale left as it was.
  const char* now = std::setlocale(LC_CTYPE, nullptr);
  const std::string before = now ? now : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "")) {
    const char* cs = nl_langinfo(CODESET);
    utf8 = cs && names_utf8(cs);
  } else {
    // A locale the system does not have: its name still tells.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* v = std::getenv(name);
      if (v && *v) {
        utf8 = names_utf8(v);
        break;
      }
    }
  }
  std::setlocale(LC_CTYPE, before.c_str());
  return utf8;
}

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
      case '\t':
        r += "\\t";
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
  static const bool utf8 = decide_utf8();
  return utf8;
}

bool argument_text(const std::string& arg, bstr& out, std::string& error) {
  if (!shell_utf8()) {
    out = arg;
    return true;
  }
  cp437::TextError bad;
  if (cp437::text_from_utf8(arg, out, &bad)) return true;
  error = "'" + arg + "': " + bad.message;
  if (bad.message.rfind("character", 0) == 0) error += " (character " + std::to_string(bad.column) + ")";
  return false;
}

std::string printed_text(const bstr& s) { return escaped(s, false); }

std::string printed_literal(const bstr& s) { return "\"" + escaped(s, true) + "\""; }

}  // namespace cdfkit::tools
