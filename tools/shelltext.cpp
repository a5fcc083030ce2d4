#include "tools/shelltext.h"

#include "platform/cp437.h"
#include "platform/terminal_caps.h"
#include "tools/diagnostics.h"
#include "tools/literal.h"

namespace cdfkit::tools {

bool shell_utf8() {
  // The terminal host's own decision, so that what a script reads is what
  // the terminal is sent.
  static const bool utf8 = platform::detect_utf8();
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

std::string printed_text(const bstr& s) { return escaped_text(s, false, shell_utf8()); }

std::string printed_literal(const bstr& s) { return "\"" + escaped_text(s, true, shell_utf8()) + "\""; }

}  // namespace cdfkit::tools
