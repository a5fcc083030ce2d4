#include "tools/diagnostics.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"
#include "startup/interactive.h"
#include "tools/literal.h"
#include "tools/shelltext.h"

namespace cdfkit::tools {

// A terminal that does not speak UTF-8 would read the glyphs' bytes as its
// own characters, 0x80-0x9F as controls among them: there text is shown
// with C escapes for every byte outside printable ASCII.
std::string shown(const bstr& text) {
  return shell_utf8() ? cp437::to_utf8(text) : escaped_text(text, false, false);
}

std::string shown_host(const std::string& text) {
  const bool utf8 = shell_utf8();
  std::string out;
  for (char c : text) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b < 0x20 || b == 0x7F || (!utf8 && b >= 0x80 && b < 0xA0))
      out += utf8 ? cp437::to_utf8(std::string(1, c)) : escaped_text(std::string(1, c), false, false);
    else
      out += c;
  }
  return out;
}

void report(const char* command, const bstr& message) {
  std::fprintf(stderr, "cdf %s: %s\n", command, shown(message).c_str());
}

ProgerrorSink reports_on_stderr(const char* command) {
  return [command](const bstr& message) { report(command, message); };
}

void report_all(const char* command, const std::vector<bstr>& reports) {
  print_reports(std::string("cdf ") + command, reports);
}

HeldReports::HeldReports(const char* command)
    : command_(command), scope_([this](const bstr& message) { add(message); }) {}

void HeldReports::add(const bstr& message) {
  if (std::find(reports_.begin(), reports_.end(), message) == reports_.end()) reports_.push_back(message);
}

void HeldReports::report_all() const { tools::report_all(command_, reports_); }

bool shown_on_stdout(bool raw, bool glyphs) {
  if (glyphs) return true;
  return !raw && isatty(STDOUT_FILENO);
}

std::vector<bstr> file_lines(const bstr& text) {
  std::vector<bstr> lines;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t lf = text.find('\n', from);
    bstr line = text.substr(from, lf == bstr::npos ? bstr::npos : lf - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (lf == bstr::npos) break;
    from = lf + 1;
  }
  return lines;
}

long line_at(const bstr& text, long pos) {
  const auto upto =
      static_cast<long>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(pos, 1L) - 1)));
  return 1 + static_cast<long>(std::count(text.begin(), text.begin() + upto, '\n'));
}

void print_diagnostic(FILE* out, const Diagnostic& d) {
  const char* severity = d.warning ? "warning" : "error";
  if (d.line > 0)
    std::fprintf(out, "%s:%ld:%ld: %s: %s\n", d.file.c_str(), d.line, std::max(d.column, 1L), severity,
                 d.message.c_str());
  else
    std::fprintf(out, "%s: %s: %s\n", d.file.c_str(), severity, d.message.c_str());
}

std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

void print_json(FILE* out, const std::vector<Diagnostic>& ds) {
  std::fprintf(out, "[");
  for (std::size_t i = 0; i < ds.size(); ++i) {
    const Diagnostic& d = ds[i];
    auto number = [](long n) { return n > 0 ? std::to_string(n) : std::string("null"); };
    std::fprintf(out,
                 "%s\n  {\"file\": %s, \"line\": %s, \"column\": %s, \"severity\": \"%s\", \"module\": %s, "
                 "\"moduleLine\": %s, \"message\": %s}",
                 i ? "," : "", json_string(d.file).c_str(), number(d.line).c_str(), number(d.column).c_str(),
                 d.warning ? "warning" : "error", d.module.empty() ? "null" : json_string(d.module).c_str(),
                 number(d.module_line).c_str(), json_string(d.message).c_str());
  }
  std::fprintf(out, "%s]\n", ds.empty() ? "" : "\n");
}

}  // namespace cdfkit::tools
