// cdf check / compile / calc: the dialog module compiler as a syntax checker
// for the shell and editors, its compiled records, and the field calculator.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "cdf/placement.h"
#include "cdf/sizing.h"
#include "dialog/engine.h"
#include "fields/calcfield.h"
#include "screen/progerror.h"
#include "screen/window.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "tools/literal.h"
#include "tools/menucheck.h"
#include "tools/modulecheck.h"
#include "viewer/markup.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kCheckUsage = "cdf check [--menu] [--json] FILE [MODULE...]";
constexpr const char* kCompileUsage = "cdf compile [--placed] FILE MODULE";
constexpr const char* kCalcUsage = "cdf calc EXPRESSION";

// Sizes and places compiled items as the dialog engine does, the reports on
// the way told as errors.
void place_compiled(Compiled& c, const std::string& file) {
  const ProgerrorScope sink([&](const bstr& m) {
    ++c.reports;
    std::fprintf(stderr, "%s: error: %s\n", file.c_str(), tools::shown(m).c_str());
  });
  place_compiled_items(c.items, c.labels, c.values);
}

// A module is checked when one of its lines is a command line, and when it
// cannot be read at all (no end line): a file with a broken module is not
// clean. A line that begins with ESC NUL is a text module's colour markup.
bool wants_check(const FoundModule& m) {
  if (!m.found) return true;
  for (long i = 1; i <= m.lines.ubound(); ++i) {
    const bstr l = ltrim(m.lines(i));
    if (!l.empty() && l[0] == 27 && (l.size() == 1 || l[1] != 0)) return true;
  }
  return false;
}

// Finds the first header of each of `names` (given in file order, each once)
// in `text`, going on from the last one, and reads the module from there:
// one pass over a file however many modules it holds, where a lookup of each
// from the file's start would take time that grows with the square of its
// size. Each module goes to `use` as it is read.
template <typename Use>
void find_in_order(const bstr& text, const std::vector<bstr>& names, Use use) {
  const std::string_view all(text);
  std::size_t from = 0;
  for (const bstr& name : names) {
    FoundModule m;
    const bstr key = "\x1b\x1b" + name;
    for (std::size_t p = all.find(key, from); p != std::string_view::npos; p = all.find(key, p + 1)) {
      std::size_t q = p;
      while (q > 0 && all[q - 1] == ' ') --q;
      if (q != 0 && !(q >= 2 && all[q - 2] == '\r' && all[q - 1] == '\n')) continue;
      const std::size_t after = p + key.size();
      if (after != all.size() && all[after] != ' ' && all[after] != '\r') continue;
      m.header = q;
      m.found = findmodule(all.substr(q), name, m.lines, m.comments, m.startpos, m.endpos) == TRUE;
      m.startpos += static_cast<i32>(q);
      m.endpos += static_cast<i32>(q);
      from = q;
      break;
    }
    use(name, m);
  }
}

[[gnu::cold]] int run_check(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Checks the modules of a definition file as the toolkit compiles them when a\n"
        "program runs them, and reports every fault. Without MODULEs every module\n"
        "that holds a command line (a dialog module) is checked, and every module\n"
        "that has no end line; a MODULE that is not in FILE is a fault too, and\n"
        "so is a pick list that names a list module FILE does not hold (reported\n"
        "at the name, \"Invalid Listname: NAME\").\n"
        "\n"
        "Each report is one line, in the form editors and CI annotate:\n"
        "  FILE:LINE:COLUMN: error: MESSAGE\n"
        "LINE and COLUMN are those of FILE (from 1, a column a byte), pointing at the\n"
        "word or menu field at fault; MESSAGE is the toolkit's own text, such as\n"
        "  Line No: 5. foo is not a valid property word\n"
        "whose number is the line of the module (its header line is line 0). A\n"
        "report about no line (a module that is not there) reads FILE: error: MESSAGE.\n"
        "\n"
        "options:\n"
        "  --menu   build the named MODULEs as menus instead: every menu line parsed,\n"
        "           the menu tree and the display lists built, with the same reports\n"
        "           (\"Menuline Error [ 2] in LINE\" for a bad attribute), and warnings\n"
        "           for hot keys that never choose their item (\"Hot key \\\"Alt-X\\\" names\n"
        "           no key: it never fires\")\n"
        "  --json   print the reports as a JSON array instead, one object a report:\n"
        "           {\"file\", \"line\", \"column\", \"severity\": \"error\" or \"warning\",\n"
        "            \"module\", \"moduleLine\", \"message\"}, line and column null when the\n"
        "           report is about no line; [] when nothing was reported\n"
        "\n"
        "A file whose lines end in LF alone holds no module the toolkit finds,\n"
        "which is reported too.\n"
        "\n"
        "Exit 0 when no error was reported (warnings alone leave it 0), 1 when one\n"
        "was, 2 for usage and file errors. The file is only read.\n",
        kCheckUsage);
    return 0;
  }
  Arguments parsed;
  std::string error;
  if (!parse_arguments(argv, {"--menu", "--json"}, parsed, error)) return usage_error(error, kCheckUsage);
  const std::vector<std::string>& args = parsed.operands;
  if (args.empty()) return usage_error("expected a CDF file", kCheckUsage);
  if (parsed.has("--menu") && args.size() < 2)
    return usage_error("expected the menu modules to check", kCheckUsage);
  bstr text;
  const ProgerrorScope told(reports_on_stderr("check"));
  if (!read_existing("check", args[0], text)) return end_command(2);
  const bool json = parsed.has("--json");
  FILE* out = json ? nullptr : stdout;
  std::vector<Diagnostic> all;
  if (parsed.has("--menu")) {
    for (std::size_t i = 1; i < args.size(); ++i) {
      MenuModule m = build_menu_module(args[0], text, module_argument(args[i]), out);
      all.insert(all.end(), m.diagnostics.begin(), m.diagnostics.end());
    }
  } else {
    const FileLines lines(text);
    if (args.size() > 1) {
      for (std::size_t i = 1; i < args.size(); ++i) {
        Compiled c = compile_module(args[0], lines, module_argument(args[i]), out);
        all.insert(all.end(), c.diagnostics.begin(), c.diagnostics.end());
      }
    } else {
      StrArray found;
      i32 n = 0;
      modulenames(text, found, n);
      // A file whose lines end in LF alone holds no module the toolkit
      // finds: that is the fault, not a file without faults.
      if (n == 0 && text.find("\x1b\x1b") != bstr::npos && !lineend_hint().empty()) {
        Diagnostic d;
        d.file = args[0];
        d.message = "No module found" + lineend_hint();
        if (out) print_diagnostic(out, d);
        all.push_back(d);
      }
      std::vector<bstr> names;
      std::set<bstr> seen;  // a name held twice is one module: the later one
      for (i32 i = 1; i <= n; ++i)
        if (seen.insert(found(i)).second) names.push_back(found(i));
      find_in_order(text, names, [&](const bstr& name, FoundModule& m) {
        if (!wants_check(m)) return;
        Compiled c = compile_module(args[0], lines, name, out, &m);
        all.insert(all.end(), c.diagnostics.begin(), c.diagnostics.end());
      });
    }
  }
  if (json) print_json(stdout, all);
  const bool faults = std::any_of(all.begin(), all.end(), [](const Diagnostic& d) { return !d.warning; });
  return end_command(faults ? 1 : 0);
}

[[gnu::cold]] int run_compile(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Compiles dialog module MODULE of FILE and prints its items, one line per\n"
        "element k from 0 (the dialog itself) on:\n"
        "  k type row col wide high style place opts value state line msgitem \"label\" \"value\"\n"
        "the texts as C-style strings (\\r \\n \\e \\0 \\\\ \\\" and \\xHH). With --placed\n"
        "the items are first sized and placed as the dialog runs them: the rows,\n"
        "columns and sizes of the windows it opens (items relative to the dialog,\n"
        "the dialog on an 80 x 25 screen), pick lists sized from their list modules\n"
        "in FILE. Reports go to stderr as cdf check prints them,\n"
        "FILE:LINE:COLUMN: error: MESSAGE (FILE: error: MESSAGE for the reports of\n"
        "sizing). Exit 1 when something was reported or the module is missing,\n"
        "2 for usage and file errors.\n",
        kCompileUsage);
    return 0;
  }
  Arguments a;
  std::string error;
  if (!parse_arguments(argv, {"--placed"}, a, error)) return usage_error(error, kCompileUsage);
  const std::vector<std::string>& args = a.operands;
  if (args.size() != 2) return usage_error("expected a CDF file and a module name", kCompileUsage);
  bstr text;
  const ProgerrorScope told(reports_on_stderr("compile"));
  if (!read_existing("compile", args[0], text)) return end_command(2);
  Compiled c = compile_module(args[0], text, module_argument(args[1]), stderr);
  if (!c.found) return end_command(1);
  if (a.has("--placed")) place_compiled(c, args[0]);
  for (long k = 0; k <= c.items.ubound(); ++k) {
    const DialogItem& it = c.items(k);
    std::printf("%ld %d %d %d %d %d %d %d %d %d %d %d %d %s %s\n", k, it.type, it.win.row, it.win.col,
                it.win.wide, it.win.high, it.win.style, it.place, it.opts, it.value, it.state, it.line,
                it.msgitem, cliteral(c.labels.in_range(k) ? c.labels(k) : bstr()).c_str(),
                cliteral(c.values.in_range(k) ? c.values(k) : bstr()).c_str());
  }
  return end_command(c.reports ? 1 : 0);
}

[[gnu::cold]] int run_calc(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Evaluates an arithmetic expression as a calculator field does: numbers,\n"
        "+ - * / and brackets; several arguments are joined with blanks. Prints the\n"
        "result, or the expression and a line telling the fault (\"Unmatched Braces\",\n"
        "\"^^\" under the fault, \"Division by Zero\") and exits 1.\n"
        "Exit 2 for usage errors.\n",
        kCalcUsage);
    return 0;
  }
  std::vector<std::string> args;
  int code = 0;
  if (!operands_only(argv, kCalcUsage, args, code)) return code;
  if (args.empty()) return usage_error("expected an expression", kCalcUsage);
  bstr text;
  for (const auto& a : args) text += (text.empty() ? "" : " ") + a;
  // Nothing to evaluate would print an empty result as a success.
  if (text.find_first_not_of(' ') == bstr::npos) return usage_error("expected an expression", kCalcUsage);
  // Positions in the fault line are 16-bit.
  if (text.size() > 32767) return usage_error("the expression is longer than 32767 characters", kCalcUsage);
  const i16 fault = calcfield(text);
  for (char& ch : text)
    if (ch == '\r') ch = '\n';
  std::printf("%s\n", text.c_str());
  return end_command(fault ? 1 : 0);
}

const RegisterCommand check_cmd({"check", "report the faults of dialog modules", run_check});
const RegisterCommand compile_cmd({"compile", "the compiled items of a dialog module", run_compile});
const RegisterCommand calc_cmd({"calc", "evaluate an expression as a calculator field", run_calc});

}  // namespace
}  // namespace cdfkit::tools
