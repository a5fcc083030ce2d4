// cdf run FILE MODULE: runs a dialog module as a program would, in the
// terminal or headless, and prints the key that ended it and every item's
// result, for shell scripts and the end-to-end tests.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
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
#include "tools/diagnostics.h"
#include "tools/literal.h"
#include "tools/watch.h"
#include "util/files.h"
#include "util/strings.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kUsage =
    "cdf run [--watch | --table] FILE MODULE [--value K=TEXT]... [--var TEXT]... [--headless] [--keys KEYS] "
    "[--screen[=attr|svg|html]]";
constexpr i16 kColour = 7;              // the dialog colour sets
constexpr i16 kDesktop = 1;             // the screen behind the dialog
constexpr i16 kStyle = kCentredDialog;  // as the demonstration runs its dialogs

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
  bool watch = false;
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
    if (a == "--watch") {
      o.watch = true;
      continue;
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

// The number of command lines of the module, and of the items they make
// (a rejected command word makes none).
long commandlines(const StrArray& lines, long* items = nullptr) {
  long m = 0;
  if (items) *items = 0;
  for (long i = 1; i <= lines.ubound(); ++i) {
    const bstr l = ltrim(lines(i));
    if (!l.empty() && l[0] == 27) ++m;
    if (items && makesitem(l)) ++*items;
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
  const i32 unwritten_before = cdfstate().unwritten;
  i16 key = 0;
  int rc = run_interactive(options, [&] {
    start_screen(file, kDesktop, &reports);
    WindowRec w;
    w.style = kStyle;
    i16 colour = kColour;
    key = runmultientry(w, name, colour);
    return 0;
  });
  setstandardslot(-1);
  report_all("run", reports);
  if (rc != 0) return end_command(rc);
  std::printf("key=%d\n", key);
  StrArray values, comments;
  i32 startpos = 0, endpos = 0;
  if (!rows.empty() && readmodule(rows, values, comments, startpos, endpos)) {
    std::printf("rows=%s\n", (shown_on_stdout(false) ? shown(rows) : rows).c_str());
    for (long i = 1; i <= values.ubound(); ++i) std::printf("%ld %s\n", i, cliteral(values(i)).c_str());
  }
  return end_command(cdfstate().unwritten != unwritten_before ? 2 : 0);
}

void print_results(i16 key, const DialogItems& items, const StrArray& values) {
  std::printf("key=%d\n", key);
  for (long k = 1; k <= items.ubound(); ++k) {
    const DialogItem& it = items(k);
    std::printf("%ld %d %u %s\n", k, it.type, static_cast<unsigned>(it.value),
                cliteral(values.in_range(k) ? values(k) : bstr()).c_str());
  }
}

// --watch: the module runs again on every save of FILE until the user quits.
int run_watching(const InteractiveOptions& options, const RunOptions& run) {
  const std::string& file = run.operands[0];
  std::string path;
  if (!existing_file("run", file, path)) return end_command(2);
  std::vector<bstr> reports;
  auto collect = [&reports](const bstr& msg) {
    if (std::find(reports.begin(), reports.end(), msg) == reports.end()) reports.push_back(msg);
  };
  WatchRun w;
  w.file = file;
  w.path = path;
  w.module = run.operands[1];
  w.open = [&] {
    setstandardslot(-1);
    cdfclose();
    reset_cdfstate();
    set_progerror_sink(collect);
    // Opening a file that is not there would make an empty one: an editor
    // that saves by renaming leaves it missing for a moment.
    for (int i = 0; i < 40 && file_stamp(path) == FileStamp{}; ++i) platform::sleep_for(0.05);
    if (file_stamp(path) == FileStamp{}) return;
    cdfopen(file);
    open_standard_file(file);
  };
  w.screen = [&] { start_screen(file, kDesktop); };
  w.run = [&](DialogItems& items, StrArray& values) -> i16 {
    set_progerror_sink(collect);
    StrArray lines, comments;
    i32 startpos = 0, endpos = 0;
    long m = 0;
    if (readmodule(w.module, lines, comments, startpos, endpos)) m = commandlines(lines);
    values.redim(0, m);
    // Initial values for the items this version has.
    for (auto& [k, v] : run.values)
      if (k <= m) values(k) = v;
    StrArray variables(0, static_cast<long>(run.variables.size()));
    for (std::size_t i = 0; i < run.variables.size(); ++i)
      variables(static_cast<long>(i) + 1) = run.variables[i];
    items.redim(0, 0);
    items(0).win.style = kStyle;
    return rundialogv(items, w.module, values, variables, kColour);
  };
  WatchOutcome outcome;
  int rc = run_interactive(options, [&] {
    watch(w, outcome);
    return 0;
  });
  setstandardslot(-1);
  report_all("run", reports);
  if (rc != 0) return end_command(rc);
  if (outcome.runs == 0) {
    std::fprintf(stderr, "cdf run: the dialog never ran to its end\n");
    return end_command(1);
  }
  print_results(outcome.key, outcome.items, outcome.values);
  return end_command(outcome.key == kKeyEsc ? 1 : 0);
}

int run_run(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Runs the dialog module MODULE of FILE as a program does: centred on the\n"
        "screen in the dialog colours (sets 7 to 13), the keyboard and the mouse\n"
        "moving from item to item, until Enter, Ctrl+Enter, Escape or an exit item\n"
        "ends it. Then it prints:\n"
        "  key=N                     the key that ended the dialog (27 Escape, 13 Enter,\n"
        "                            10 Ctrl+Enter, 0 an exit item, 2 or 3 hot keys)\n"
        "  K TYPE VALUE \"ENTRY\"      one line per item K from 1: its type number (1 text\n"
        "                            ... 10 exit), its value field and its values entry\n"
        "                            as a C-style string, as cdf compile prints them.\n"
        "Results of \"store\" items are written back into FILE. The message boxes and\n"
        "the calculator's \"SYNTAXERR\" come from FILE when it holds them, else from\n"
        "DWXDEMO.CDF beside cdf. Reports of the toolkit (a missing list module, ...)\n"
        "are printed on stderr after the run.\n"
        "\n"
        "options:\n"
        "  --value K=TEXT   item K's initial values entry (an edit item's text, a\n"
        "                   pick list's inline list, ...)\n"
        "  --var TEXT       the text for the next |V marker of the labels, in order\n"
        "                   (TEXT of both may hold the escapes \\r \\n \\e \\\\ and \\xHH)\n"
        "  --watch          the authoring loop: the module runs again whenever FILE is\n"
        "                   saved (rewritten, or a new file renamed over it), the new\n"
        "                   version on screen at once, typed-ahead keys dropped. A\n"
        "                   version with faults shows cdf check's reports (LINE:COLUMN:\n"
        "                   MESSAGE) in a box instead of the dialog. When a dialog ends,\n"
        "                   a box tells its key: Enter runs it again, Escape leaves,\n"
        "                   printing the results of the last run that ended (exit 1\n"
        "                   when none did). Its own \"store\" write-backs start nothing\n"
        "                   over.\n"
        "A headless run ends when the keys run out (with Escape; under --watch the\n"
        "next Escape leaves the box after the dialog).\n"
        "  --table          run a multi-entry module (its first item MULTIENTRY, naming\n"
        "                   the rows module) as a table instead. It prints key=N, then\n"
        "                   rows=NAME and a line \"I VALUE\" for each row I, VALUE as a\n"
        "                   C-style string, as the rows module holds them after the run\n"
        "                   (it is created when missing and written back however the\n"
        "                   table is left); exit 0 with any key, Escape included, 2 when\n"
        "                   the rows could not be written back.\n"
        "Exit 0 when the dialog ended with any key but Escape, 1 with Escape, 2 when\n"
        "it could not run (usage, file errors, no such module) or its results could\n"
        "not be written back (a read-only file, a full disk, a text holding a double\n"
        "quote, the module itself changed by another program while the dialog ran;\n"
        "the reason is told). Changes elsewhere in FILE meanwhile do not matter.\n\n"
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
  if (run.watch && run.table) return usage_error("--watch runs dialog modules, not --table", kUsage);
  if (run.watch) return run_watching(options, run);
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
  long made = 0;
  const long m = commandlines(lines, &made);
  if (m < 1) {
    std::fprintf(stderr, "cdf run: '%s' is no dialog module (it has no command line)\n", name.c_str());
    return end_command(2);
  }
  StrArray values(0, m);
  for (auto& [k, v] : run.values) {
    if (k > made) {
      std::fprintf(stderr, "cdf run: --value %ld: the module has %ld items\n", k, made);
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
  const i32 unwritten_before = cdfstate().unwritten;
  DialogItems items;
  i16 key = 0;
  int rc = run_interactive(options, [&] {
    start_screen(file, kDesktop, &reports);
    items.redim(0, 0);
    items(0).win.style = kStyle;
    key = rundialogv(items, name, values, variables, kColour);
    return 0;
  });
  setstandardslot(-1);
  report_all("run", reports);
  const bool unwritten = cdfstate().unwritten != unwritten_before;
  if (rc != 0) return end_command(rc);
  print_results(key, items, values);
  // Results that were to be stored and are not: no success.
  if (unwritten) return end_command(2);
  return end_command(key == kKeyEsc ? 1 : 0);
}

const RegisterCommand run_cmd({"run", "run a dialog module and print its results", run_run});

}  // namespace
}  // namespace cdfkit::tools
