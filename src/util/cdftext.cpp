#include "util/cdftext.h"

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

bool text_to_cdf(std::string_view text, bstr& bytes, CdfTextError& error) {
  bytes.clear();
  bytes.reserve(text.size());
  long line = 1, column = 1;
  std::size_t i = 0;
  for (; i < text.size(); ++column) {
    const std::size_t at = i;
    const char c = text[i];
    if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      bytes += "\r\n";
      i += c == '\n' ? 1 : 2;
      ++line;
      column = 0;
      continue;
    }
    if (c == '\t') {
      bytes += '\t';
      ++i;
      continue;
    }
    const char32_t cp = cp437::decode_utf8(text, i);
    if (cp == 0xFFFD && text.substr(at, i - at) != "\xEF\xBF\xBD") {
      error = {line, column, "bytes that are not valid UTF-8"};
      return false;
    }
    const int code = cp437::from_unicode(cp);
    if (code < 0) {
      error = {line, column, "character " + cp437::describe(cp) + " has no code page 437 glyph"};
      return false;
    }
    bytes += static_cast<char>(code);
  }
  return true;
}

bool text_to_cdf(std::string_view text, bstr& bytes, std::string& error) {
  CdfTextError e;
  if (text_to_cdf(text, bytes, e)) return true;
  error = "line " + std::to_string(e.line) + ", column " + std::to_string(e.column) + ": " + e.message;
  return false;
}

bool is_cdf_text(std::string_view content) {
  if (content.find('\x1b') != std::string_view::npos) return false;
  static constexpr std::string_view kHeader = "\xE2\x86\x90\xE2\x86\x90";  // two U+2190
  if (content.substr(0, 3) == "\xEF\xBB\xBF") content.remove_prefix(3);
  for (std::size_t p = content.find(kHeader); p != std::string_view::npos; p = content.find(kHeader, p + 1)) {
    std::size_t q = p;
    while (q > 0 && (content[q - 1] == ' ' || content[q - 1] == '\t')) --q;
    if (q == 0 || content[q - 1] == '\n') return true;
  }
  return false;
}

}  // namespace cdfkit
