// cdf run FILE MODULE: runs a dialog module as a program would, in the
// terminal or headless, and prints the key that ended it and every item's
// result, for shell scripts and the end-to-end tests.
#include <cstdio>
#include <cstdlib>

#include "cdf/cdfstore.h"
#include "cdf/dconst.h"
#include "dialog/engine.h"
#include "dialog/messages.h"
#include "dialog/multientry.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/literal.h"
#include "util/files.h"
#include "util/strings.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kUsage =
    "cdf run FILE MODULE [--value K=TEXT]... [--var TEXT]... [--table] [--headless] [--keys KEYS] "
    "[--screen[=attr|svg|html]]";
constexpr i16 kColour = 7;      // the dialog colour sets
constexpr i16 kDesktop = 1;     // the screen behind the dialog
constexpr i16 kStyle = 0x060A;  // centred, raised frame: as the demonstration runs its dialogs

// TEXT with its escapes \r \n \e \xHH \\ turned into bytes; false for an
// escape that is none of these.
bool unescape(const std::string& text, bstr& out, std::string& error) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) {
      error = "'" + text + "': a backslash at the end";
      return false;
    }
    switch (text[i]) {
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 'e':
        out += '\x1b';
        break;
      case '\\':
        out += '\\';
        break;
      case 'x': {
        auto hex = [](char c) {
          return c >= '0' && c <= '9'   ? c - '0'
                 : c >= 'a' && c <= 'f' ? c - 'a' + 10
                 : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                        : -1;
        };
        if (i + 2 >= text.size() + 0 || hex(text[i + 1]) < 0 || hex(text[i + 2]) < 0) {
          error = "'" + text + "': \\x needs two hex digits";
          return false;
        }
        out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
        i += 2;
        break;
      }
      default:
        error = "'" + text + "': unknown escape \\" + text[i];
        return false;
    }
  }
  return true;
}

struct RunOptions {
  std::vector<std::pair<long, bstr>> values;
  std::vector<bstr> variables;
  std::vector<std::string> operands;
  bool table = false;
};

bool take_run_options(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!options || a == "-" || a.size() < 2 || a[0] != '-' || (a[1] >= '0' && a[1] <= '9')) {
      o.operands.push_back(a);
      continue;
    }
    if (a == "--") {
      options = false;
      continue;
    }
    std::string name = a, arg;
    bool inline_arg = false;
    if (auto eq = a.find('='); eq != std::string::npos && a.rfind("--", 0) == 0) {
      name = a.substr(0, eq);
      arg = a.substr(eq + 1);
      inline_arg = true;
    }
    if (a == "--table") {
      o.table = true;
      continue;
    }
    if (name != "--value" && name != "--var") {
      error = "unknown option '" + a + "'";
      return false;
    }
    if (!inline_arg) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      arg = args[++i];
    }
    if (name == "--var") {
      bstr v;
      if (!unescape(arg, v, error)) return false;
      o.variables.push_back(v);
      continue;
    }
    const auto eq = arg.find('=');
    char* end = nullptr;
    const long k = eq == std::string::npos ? 0 : std::strtol(arg.c_str(), &end, 10);
    if (eq == std::string::npos || end != arg.c_str() + eq || k < 1) {
      error = "--value '" + arg + "': expected K=TEXT with an item number K from 1";
      return false;
    }
    bstr v;
    if (!unescape(arg.substr(eq + 1), v, error)) return false;
    o.values.emplace_back(k, v);
  }
  return true;
}

// The number of items of the module: its command lines.
long commandlines(const StrArray& lines) {
  long m = 0;
  for (long i = 1; i <= lines.ubound(); ++i) {
    const bstr l = ltrim(lines(i));
    if (!l.empty() && l[0] == 27) ++m;
  }
  return m;
}

// The rows module of a multi-entry module: the first quoted text behind its
// first command line, which must be MULTIENTRY. Empty when it is none.
bool rowsmodule(const StrArray& lines, bstr& rows) {
  long i = 1;
  while (i <= lines.ubound() && (ltrim(lines(i)).empty() || ltrim(lines(i))[0] != 27)) ++i;
  if (i > lines.ubound() || ucase(trim(ltrim(lines(i)).substr(1))) != "MULTIENTRY") return false;
  rows.clear();
  for (++i; i <= lines.ubound(); ++i) {
    const bstr l = ltrim(lines(i));
    if (!l.empty() && l[0] == 27) break;
    if (l.empty() || l[0] != '"') continue;
    const std::size_t close = l.find('"', 1);
    rows = l.substr(1, close == bstr::npos ? bstr::npos : close - 1);
    break;
  }
  return true;
}

// cdf run --table: the module through the multi-entry runner, then the
// rows as the rows module holds them.
int run_table(const InteractiveOptions& options, const std::string& file, const bstr& name,
              const StrArray& lines) {
  bstr rows;
  if (!rowsmodule(lines, rows)) {
    std::fprintf(stderr, "cdf run: '%s' is no multi-entry module (its first item is no MULTIENTRY)\n",
                 name.c_str());
    return end_command(2);
  }
  std::vector<bstr> reports;
  set_progerror_sink([&reports](const bstr& msg) { reports.push_back(msg); });
  open_standard_file(file);
  i16 key = 0;
  int rc = run_interactive(options, [&] {
    reset_screenstate();
    // The reset takes the report sink with it.
    set_progerror_sink([&reports](const bstr& msg) { reports.push_back(msg); });
    initglobals();
    mousesetup();
    load_display_colours(file);
    setcolorset(kDesktop);
    auto& v = platform::pc().video;
    for (int r = 1; r <= v.rows; ++r) printat(r, 1, space(v.cols));
    WindowRec w;
    w.style = kStyle;
    i16 colour = kColour;
    key = runmultientry(w, name, colour);
    return 0;
  });
  setstandardslot(-1);
  for (auto& msg : reports) std::fprintf(stderr, "cdf run: %s\n", msg.c_str());
  if (rc != 0) return end_command(rc);
  std::printf("key=%d\n", key);
  StrArray values, comments;
  i32 startpos = 0, endpos = 0;
  if (!rows.empty() && readmodule(rows, values, comments, startpos, endpos)) {
    std::printf("rows=%s\n", rows.c_str());
    for (long i = 1; i <= values.ubound(); ++i) std::printf("%ld %s\n", i, cliteral(values(i)).c_str());
  }
  return end_command(0);
}

int run_run(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Runs the dialog module MODULE of FILE, centred on the screen in the dialog\n"
        "colours (set 7), and prints on exit:\n"
        "  key=N                     the key that ended the dialog (27 Escape, 13 Enter,\n"
        "                            10 Ctrl+Enter, 0 an exit item, 2 or 3 hot keys)\n"
        "  K TYPE VALUE \"ENTRY\"      one line per item K from 1: its type number (1 text\n"
        "                            ... 10 exit), its value field and its values entry\n"
        "                            as a C-style string, as cdf compile prints them.\n"
        "--value K=TEXT gives item K's initial values entry, --var TEXT the texts for\n"
        "the |V markers in order; TEXT may hold the escapes \\r \\n \\e \\\\ and \\xHH.\n"
        "Results of \"store\" items are written back into FILE. The message boxes come\n"
        "from FILE when it holds them, else from DWXDEMO.CDF beside cdf. A headless\n"
        "run ends when the keys run out (with Escape).\n"
        "Exit 0 when the dialog ended with any key but Escape, 1 with Escape, 2 when\n"
        "it could not run (usage, file errors, no such module) or its results could\n"
        "not be written back (a read-only file; the reason is told).\n"
        "--table runs a multi-entry module (its first item MULTIENTRY, naming the rows\n"
        "module) as a table. It prints key=N, then rows=NAME and a line \"I VALUE\" for\n"
        "each row I, VALUE as a C-style string, as the rows module holds them after\n"
        "the run (it is created when missing and written back however the table is\n"
        "left). Exit 0 with any key, Escape included.\n\n"
        "%s",
        kUsage, interactive_help().c_str());
    return 0;
  }
  std::vector<std::string> rest = argv;
  InteractiveOptions options;
  options.program = "cdf run";
  std::string error;
  if (!take_interactive_options(rest, options, error)) return usage_error(error, kUsage);
  RunOptions run;
  if (!take_run_options(rest, run, error)) return usage_error(error, kUsage);
  if (run.operands.size() != 2) return usage_error("expected a file and a module name", kUsage);
  const std::string& file = run.operands[0];
  const bstr& name = run.operands[1];
  if (!open_existing("run", file)) return end_command(2);

  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(name, lines, comments, startpos, endpos)) {
    std::fprintf(stderr, "cdf run: %s has no module '%s'\n", file.c_str(), name.c_str());
    return end_command(2);
  }
  if (run.table) {
    if (!run.values.empty() || !run.variables.empty())
      return usage_error("--table takes no --value or --var", kUsage);
    return run_table(options, file, name, lines);
  }
  const long m = commandlines(lines);
  if (m < 1) {
    std::fprintf(stderr, "cdf run: '%s' is no dialog module (it has no command line)\n", name.c_str());
    return end_command(2);
  }
  StrArray values(0, m);
  for (auto& [k, v] : run.values) {
    if (k > m) {
      std::fprintf(stderr, "cdf run: --value %ld: the module has %ld items\n", k, m);
      return end_command(2);
    }
    values(k) = v;
  }
  StrArray variables(0, static_cast<long>(run.variables.size()));
  for (std::size_t i = 0; i < run.variables.size(); ++i)
    variables(static_cast<long>(i) + 1) = run.variables[i];

  // Reports wait until the dialog has given the terminal back.
  std::vector<bstr> reports;
  set_progerror_sink([&reports](const bstr& msg) { reports.push_back(msg); });
  open_standard_file(file);
  DialogItems items;
  i16 key = 0;
  int rc = run_interactive(options, [&] {
    reset_screenstate();
    // The reset takes the report sink with it.
    set_progerror_sink([&reports](const bstr& msg) { reports.push_back(msg); });
    initglobals();
    mousesetup();
    load_display_colours(file);
    setcolorset(kDesktop);
    auto& v = platform::pc().video;
    for (int r = 1; r <= v.rows; ++r) printat(r, 1, space(v.cols));
    items.redim(0, 0);
    items(0).win.style = kStyle;
    key = rundialogv(items, name, values, variables, kColour);
    return 0;
  });
  setstandardslot(-1);
  bool unwritten = false;
  for (auto& msg : reports) {
    std::fprintf(stderr, "cdf run: %s\n", msg.c_str());
    unwritten = unwritten || msg.rfind("Cannot write ", 0) == 0;
  }
  if (rc != 0) return end_command(rc);
  std::printf("key=%d\n", key);
  for (long k = 1; k <= items.ubound(); ++k) {
    const DialogItem& it = items(k);
    std::printf("%ld %d %d %s\n", k, it.type, static_cast<i16>(it.value),
                cliteral(values.in_range(k) ? values(k) : bstr()).c_str());
  }
  // Results that were to be stored and are not: no success.
  if (unwritten) return end_command(2);
  return end_command(key == 27 ? 1 : 0);
}

const RegisterCommand run_cmd({"run", "run a dialog module and print its results", run_run});

}  // namespace
}  // namespace cdfkit::tools
