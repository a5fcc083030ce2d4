#include "util/cdftext.h"

#include <cstdio>

#include "platform/cp437.h"

namespace cdfkit {

std::string cdf_to_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto c = static_cast<u8>(bytes[i]);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out += '\n';
      ++i;
    } else if (c == '\t') {
      out += '\t';
    } else if (c == 0) {
      out += "\xE2\x90\x80";  // U+2400
    } else {
      out += cp437::glyph(c);
    }
  }
  return out;
}

namespace {

std::string describe(char32_t cp) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

}  // namespace

bool text_to_cdf(std::string_view text, bstr& bytes, std::string& error) {
  bytes.clear();
  bytes.reserve(text.size());
  long line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t at = i;
    char c = text[i];
    if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      bytes += "\r\n";
      i += c == '\n' ? 1 : 2;
      ++line;
      continue;
    }
    if (c == '\t') {
      bytes += '\t';
      ++i;
      continue;
    }
    char32_t cp = cp437::decode_utf8(text, i);
    if (cp == 0xFFFD && !(i - at == 3 && text.substr(at, 3) == "\xEF\xBF\xBD")) {
      error = "line " + std::to_string(line) + ": bytes that are not valid UTF-8";
      return false;
    }
    int code = cp437::from_unicode(cp);
    if (code < 0) {
      // The character itself only when it is no control character (C0, DEL
      // or C1), which a terminal would act on.
      const bool printable = (cp >= 0x20 && cp < 0x7F) || cp >= 0xA0;
      std::string shown = printable ? " \"" + std::string(text.substr(at, i - at)) + "\"" : "";
      error = "line " + std::to_string(line) + ": character " + describe(cp) + shown +
              " has no code page 437 glyph";
      return false;
    }
    bytes += static_cast<char>(code);
  }
  return true;
}

}  // namespace cdfkit
