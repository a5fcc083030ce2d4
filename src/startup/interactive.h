// The options every interactive `cdf` subcommand takes, and the run around
// its body: on the terminal, or headless fed by a KEYS script, with the
// screen printed when the keys have run out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "util/basic.h"

namespace cdfkit {

// What --screen prints when a headless run ends.
enum ScreenOutput { kScreenNone, kScreenText, kScreenAttr, kScreenSvg, kScreenHtml };

struct InteractiveOptions {
  bool headless = false;
  std::string keys;
  int screen = 0;               // a ScreenOutput
  std::string program = "cdf";  // names the program in messages ("cdf: ...")
  // Where set, a headless run is fed these events instead of `keys`, and
  // what it leaves of them is left here for a run that follows.
  std::vector<platform::ScriptEvent>* script = nullptr;
};

// Takes --headless, --keys KEYS (--keys=KEYS), --screen and --screen=attr,
// =svg or =html out of args. --keys and --screen imply --headless. False with a message in
// `error` for a missing or bad value (a bad KEYS entry included).
bool take_interactive_options(std::vector<std::string>& args, InteractiveOptions& o, std::string& error);

// Runs body on the host the options ask for and returns its exit code:
// headless, the keys fed in and Escape after them, or the terminal (exit code
// 2 with a message when there is none). The terminal is restored however the
// body ends. With --screen the screen as it stood when the keys ran out is
// printed on stdout: one UTF-8 line a row, and for =attr a second block of the
// same rows, each cell's attribute as two hex digits, cells separated by
// single blanks; for =svg and =html a picture of it (platform/screen_picture.h).
int run_interactive(const InteractiveOptions& o, const std::function<int()>& body);

// The toolkit's reports of a run on stderr, for after the terminal is
// restored: "PREFIX: MESSAGE", the message's bytes as their PC glyphs, each
// report told once (the toolkit repeats one at every redraw of what it is
// about: a missing list module, a faulty menu line).
void print_reports(const std::string& prefix, const std::vector<bstr>& reports);

// What `PROGRAM --version` prints: "PROGRAM (cdfkit) VERSION", one line, the
// version being the project's as the build gives it.
std::string version_line(const std::string& program);

// The lines for a command's --help that describe these options and the KEYS
// syntax.
std::string interactive_help();

}  // namespace cdfkit
