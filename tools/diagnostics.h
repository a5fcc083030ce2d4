// Reports of `cdf check` and `cdf compile` as editors and CI read them:
//   FILE:LINE:COLUMN: error: MESSAGE   (or warning: MESSAGE)
// (FILE: error: MESSAGE when the report is about no line of the file), or the
// same reports as a JSON array for tools. MESSAGE is the toolkit's own text,
// the module line number of the compiler's "Line No:" included.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "screen/progerror.h"
#include "util/basic.h"

namespace cdfkit::tools {

struct Diagnostic {
  std::string file;
  long line = 0;    // line of the file from 1; 0 = none
  long column = 0;  // column of that line from 1 (one a byte); 0 = none
  std::string module;
  long module_line = 0;  // the module's own line number, 0 when not about one
  std::string message;   // UTF-8
  bool warning = false;  // a warning: told, but no fault of the file
};

// Text from a definition file (code page 437 bytes) as a user is shown it:
// every byte as its PC glyph in UTF-8, the control bytes included (ESC as
// U+2190), so that nothing a file holds reaches a terminal as a sequence. The
// reports of every command show file text this way. Where the shell is not
// UTF-8 (shell_utf8), bytes outside printable ASCII are C escapes instead.
std::string shown(const bstr& text);
// A host text (a path or a name from the file system, UTF-8) with its control
// bytes shown as their glyphs and the rest as it is (not UTF-8: the control
// bytes, and 0x80-0x9F, as C escapes).
std::string shown_host(const std::string& text);
// A report on stderr, "cdf COMMAND: MESSAGE", MESSAGE shown.
void report(const char* command, const bstr& message);
// The toolkit's reports told as `report` tells them, for a command that
// holds a ProgerrorScope over its work:
//   const ProgerrorScope told(reports_on_stderr("view"));
ProgerrorSink reports_on_stderr(const char* command);
// The toolkit's reports of a run, each told once: the toolkit repeats one at
// every redraw of what it is about (a missing list module, a faulty menu line).
void report_all(const char* command, const std::vector<bstr>& reports);

// The toolkit's reports held while the screen runs: for as long as it lives
// every report goes into it, each kept once (a report repeated at every
// redraw, or at every run of a watched module, takes no more room), and
// report_all tells them once the terminal is given back.
class HeldReports {
 public:
  explicit HeldReports(const char* command);
  HeldReports(const HeldReports&) = delete;
  HeldReports& operator=(const HeldReports&) = delete;

  // A report of the command's own, told with the toolkit's.
  void add(const bstr& message);
  bool empty() const { return reports_.empty(); }
  // Tells the reports in the order they first came.
  void report_all() const;

 private:
  const char* command_;
  std::vector<bstr> reports_;
  ProgerrorScope scope_;  // last: given back before the reports go
};
// Whether file text written to standard output is shown: when standard output
// is a terminal, unless `raw` bytes are asked for; always with `glyphs`.
bool shown_on_stdout(bool raw, bool glyphs = false);

// The lines of a file's text without their line ends, line 1 at index 0.
std::vector<bstr> file_lines(const bstr& text);

// The file line (from 1) of the byte at `pos` (from 1) of `text`.
long line_at(const bstr& text, long pos);

// One report in the text form.
void print_diagnostic(FILE* out, const Diagnostic& d);
// All reports as a JSON array, one object a line.
void print_json(FILE* out, const std::vector<Diagnostic>& ds);
std::string json_string(const std::string& s);

}  // namespace cdfkit::tools
