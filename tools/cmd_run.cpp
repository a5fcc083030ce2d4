// cdf run FILE MODULE: runs a dialog module as a program would, in the
// terminal or headless, and prints the key that ended it and every item's
// result, for shell scripts and the end-to-end tests.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "cdf/dconst.h"
#include "cdf/itemkinds.h"
#include "cdf/itemwords.h"
#include "cdf/placement.h"
#include "dialog/engine.h"
#include "dialog/messages.h"
#include "dialog/multientry.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "tools/shelltext.h"
#include "tools/watch.h"
#include "util/files.h"
#include "util/globals.h"
#include "util/strings.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kUsage =
    "cdf run [--watch | --table] FILE MODULE [--value K=TEXT]... [--var TEXT]... [--print K]... [--json] "
    "[--status K] [--no-store] [--headless] [--keys KEYS] [--screen[=attr|svg|html]]";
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
      error = "'" + printed_text(text) + "': a backslash at the end";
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
          error = "'" + printed_text(text) + "': \\x needs two hex digits";
          return false;
        }
        out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
        i += 2;
        break;
      }
      default:
        error = "'" + printed_text(text) + "': unknown escape \\" + printed_text(bstr(1, text[i]));
        return false;
    }
  }
  return true;
}

struct RunOptions {
  std::vector<std::pair<long, bstr>> values;
  std::vector<bstr> variables;
  std::vector<std::string> operands;
  std::vector<long> prints;  // --print K, in order
  long status = 0;           // --status K
  bool json = false;
  bool nostore = false;
  bool table = false;
  bool watch = false;
};

// An item number K from 1 as the whole of `arg`, else 0.
long item_number(const std::string& arg) {
  char* end = nullptr;
  const long k = arg.empty() || arg[0] < '0' || arg[0] > '9' ? 0 : std::strtol(arg.c_str(), &end, 10);
  return k >= 1 && end && *end == '\0' ? k : 0;
}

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
    if (a == "--json") {
      o.json = true;
      continue;
    }
    if (a == "--no-store") {
      o.nostore = true;
      continue;
    }
    if (name != "--value" && name != "--var" && name != "--print" && name != "--status") {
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
    if (name == "--print" || name == "--status") {
      const long k = item_number(arg);
      if (k == 0) {
        error = name + " '" + shown_host(arg) + "': expected an item number from 1";
        return false;
      }
      if (name == "--print")
        o.prints.push_back(k);
      else
        o.status = k;
      continue;
    }
    // The text as the shell gave it, then its escapes.
    bstr text;
    if (!argument_text(arg, text, error)) {
      error = name + " " + error;
      return false;
    }
    if (name == "--var") {
      bstr v;
      if (!unescape(text, v, error)) return false;
      o.variables.push_back(v);
      continue;
    }
    const auto eq = text.find('=');
    char* end = nullptr;
    const long k = eq == std::string::npos ? 0 : std::strtol(text.c_str(), &end, 10);
    if (eq == std::string::npos || end != text.c_str() + eq || k < 1) {
      error = "--value '" + shown_host(arg) + "': expected K=TEXT with an item number K from 1";
      return false;
    }
    bstr v;
    if (!unescape(text.substr(eq + 1), v, error)) return false;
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
  // Finds the first command line; whatever stands before it is ignored.
  long i = 1;
  while (i <= lines.ubound() && (ltrim(lines(i)).empty() || ltrim(lines(i))[0] != 27)) ++i;
  if (i > lines.ubound() || ucase(trim(ltrim(lines(i)).substr(1))) != "MULTIENTRY") return false;
  rows.clear();
  for (++i; i <= lines.ubound(); ++i) {
    const bstr l = ltrim(lines(i));
    // The next command line ends the search, so a quoted text of a later item is not taken for the
    // name. The result is then still true, with rows empty.
    if (!l.empty() && l[0] == 27) break;
    if (l.empty() || l[0] != '"') continue;
    const std::size_t close = l.find('"', 1);
    // Takes what stands between the quotes: in "ROWS" the closing quote is at 5, so 4 characters
    // are copied. Without a closing quote the rest of the line is the name.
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
                 shown(name).c_str());
    return end_command(2);
  }
  i16 key = 0;
  const ScreenRun run = run_on_screen("run", options, file, kDesktop, [&] {
    WindowRec w;
    w.style = kStyle;
    i16 colour = kColour;
    key = runmultientry(w, name, colour);
  });
  if (run.code != 0) return end_command(run.code);
  std::printf("key=%d\n", key);
  StrArray values, comments;
  i32 startpos = 0, endpos = 0;
  if (!rows.empty() && readmodule(rows, values, comments, startpos, endpos)) {
    std::printf("rows=%s\n", (shown_on_stdout(false) ? shown(rows) : rows).c_str());
    for (long i = 1; i <= values.ubound(); ++i)
      std::printf("%ld %s\n", i, printed_literal(values(i)).c_str());
  }
  return end_command(run, 0);
}

// What a dialog left for the printing: its key, items, labels and values.
struct RunResult {
  i16 key = 27;
  DialogItems items;
  StrArray labels, values;
};

// Runs dialog module `name` as rundialogv does, with `run`'s --value entries
// taking the place of what the module's "store" items hold (a script that
// passes a text means it); the compiled labels are kept for the printing.
i16 run_dialog(RunResult& r, const bstr& name, StrArray& variables, const RunOptions& run) {
  StrArray lines, comments;
  DialogState state;
  if (!loaddialog(r.items, name, lines, comments, r.labels, r.values, state, kColour)) return 0;
  for (auto& [k, v] : run.values)
    if (r.items.in_range(k) && (r.items(k).state & kStateStore) && r.values.in_range(k)) r.values(k) = v;
  bstr exitkeys = bstr{kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab, kKeyEnter};
  do dialogloop(r.items, r.labels, r.values, variables, exitkeys, state, kColour);
  while (state.current != 0 && r.items(0).state != 0);
  storeresults(r.items, lines, comments, r.values, state);
  return state.key;
}

// Item k's answer as text: an entry's text (without the CR and the mask or
// list behind it), the choice of a menu, "yes" or "no" for a check box;
// nothing for the items that take no input.
bstr answer_text(const RunResult& r, long k) {
  if (k < 1 || !r.items.in_range(k)) return {};
  const DialogItem& it = r.items(k);
  const bstr entry = r.values.in_range(k) ? r.values(k) : bstr();
  switch (it.type) {
    case kItemText:
    case kItemMessage:
    case kItemExit:
      return {};
    case kItemMenu: {
      const long choice = it.value & 0xFF;
      const bstr label = r.labels.in_range(k) ? r.labels(k) : bstr();
      bstr text = choice >= 1 && choice <= 32767 ? fieldof(label, static_cast<i16>(choice), ",") : bstr();
      const bstr& lock = toolkitstate().lockmark;
      if (!lock.empty() && !text.empty() && text[0] == lock[0]) text.erase(0, 1);
      return text;
    }
    case kItemCheckbox:
      return (it.value & 0xFF) != 0 ? "yes" : "no";
    default:
      return fieldof(entry, 1, "\r");
  }
}

// Item k's values entry as printed: a text or message item has none (what
// the engine holds there is its own, the part of the label it shows).
bstr printed_entry(const RunResult& r, long k) {
  const u8 type = r.items(k).type;
  if (type == kItemText || type == kItemMessage || !r.values.in_range(k)) return {};
  return r.values(k);
}

// Whether item type `type` gives an answer --status can tell.
bool answers(u8 type) { return type != kItemText && type != kItemMessage && type != kItemExit; }

// Item k's answer as an exit code: 0 for a menu's or pick list's first choice,
// 1 for the second, ... (253 at most; 254 for no choice), 0 for a set check
// box and 1 for a clear one, 0 for an entry that holds text and 1 for an
// empty one.
int answer_status(const RunResult& r, long k) {
  if (k < 1 || !r.items.in_range(k)) return 255;  // the dialog did not run
  const DialogItem& it = r.items(k);
  switch (it.type) {
    case kItemMenu:
    case kItemPicklist: {
      const long choice = it.type == kItemMenu ? (it.value & 0xFF) : it.value;
      return choice < 1 ? 254 : static_cast<int>(std::min(choice - 1, 253L));
    }
    case kItemCheckbox:
      return (it.value & 0xFF) != 0 ? 0 : 1;
    default:
      return trim(answer_text(r, k)).empty() ? 1 : 0;
  }
}

// The item type's name, as the module spells its command word.
std::string type_name(u8 type) {
  const bstr word = commandword(type);
  return word.empty() ? std::to_string(type) : lcase(word);
}

void print_results(const RunOptions& run, const RunResult& r) {
  const DialogItems& items = r.items;
  if (run.json) {
    std::printf("{\"key\": %d, \"items\": [", r.key);
    for (long k = 1; k <= items.ubound(); ++k) {
      const DialogItem& it = items(k);
      const bstr entry = printed_entry(r, k);
      std::printf("%s\n  {\"number\": %ld, \"type\": %s, \"value\": %u, \"text\": %s, \"entry\": %s}",
                  k > 1 ? "," : "", k, json_string(type_name(it.type)).c_str(),
                  static_cast<unsigned>(it.value),
                  json_string(cp437::text_to_utf8(answer_text(r, k))).c_str(),
                  json_string(cp437::text_to_utf8(entry)).c_str());
    }
    std::printf("%s]}\n", items.ubound() >= 1 ? "\n" : "");
    return;
  }
  if (!run.prints.empty()) {
    for (long k : run.prints) std::printf("%s\n", printed_text(answer_text(r, k)).c_str());
    return;
  }
  // The answer is the exit code: nothing to print unless asked for.
  if (run.status) return;
  std::printf("key=%d\n", r.key);
  for (long k = 1; k <= items.ubound(); ++k) {
    const DialogItem& it = items(k);
    std::printf("%ld %d %u %s\n", k, it.type, static_cast<unsigned>(it.value),
                printed_literal(printed_entry(r, k)).c_str());
  }
}

// The exit code of a dialog that ran to its end: with --status item K's
// answer (255 for Escape), else 0 or 1 for Escape.
int run_status(const RunOptions& run, const RunResult& r) {
  if (r.key == kKeyEsc) return run.status ? 255 : 1;
  return run.status ? answer_status(r, run.status) : 0;
}

// --watch: the module runs again on every save of FILE until the user quits.
int run_watching(const InteractiveOptions& options, const RunOptions& run) {
  const std::string& file = run.operands[0];
  std::string path;
  if (!existing_file("run", file, path)) return end_command(2);
  HeldReports reports("run");
  WatchRun w;
  w.file = file;
  w.path = path;
  w.module = run.operands[1];
  // Write-backs that did not land, over every run: each run's reset of the
  // toolkit starts its count afresh.
  i32 unwritten = 0;
  w.open = [&] {
    unwritten += cdfstate().unwritten;
    // Every run starts from a toolkit as at program start.
    reset_toolkit();
    // Opening a file that is not there would make an empty one: an editor
    // that saves by renaming leaves it missing for a moment.
    for (int i = 0; i < 40 && file_stamp(path) == FileStamp{}; ++i) platform::sleep_for(0.05);
    if (file_stamp(path) == FileStamp{}) return;
    open_definition(file);
    w.module = module_argument(run.operands[1]);
    cdfstate().nostore = run.nostore;
    open_standard_file(file);
  };
  w.screen = [&] { start_screen(file, kDesktop); };
  RunResult last;
  w.run = [&](DialogItems& items, StrArray& values) -> i16 {
    StrArray lines, comments;
    i32 startpos = 0, endpos = 0;
    long m = 0;
    if (readmodule(w.module, lines, comments, startpos, endpos)) m = commandlines(lines);
    RunResult r;
    r.values.redim(0, m);
    // Initial values for the items this version has.
    for (auto& [k, v] : run.values)
      if (k <= m) r.values(k) = v;
    StrArray variables(0, static_cast<long>(run.variables.size()));
    for (std::size_t i = 0; i < run.variables.size(); ++i)
      variables(static_cast<long>(i) + 1) = run.variables[i];
    r.items.redim(0, 0);
    r.items(0).win.style = kStyle;
    r.key = run_dialog(r, w.module, variables, run);
    items = r.items;
    values = r.values;
    last = r;
    return r.key;
  };
  WatchOutcome outcome;
  const int rc = run_interactive(options, [&] {
    watch(w, outcome);
    return 0;
  });
  setstandardslot(-1);
  reports.report_all();
  unwritten += cdfstate().unwritten;
  if (rc != 0) return end_command(run.status ? 255 : rc);
  if (outcome.runs == 0) {
    std::fprintf(stderr, "cdf run: the dialog never ran to its end\n");
    return end_command(run.status ? 255 : 1);
  }
  RunResult r;
  r.key = outcome.key;
  r.items = outcome.items;
  r.values = outcome.values;
  r.labels = last.labels;
  if (run.status && !(r.items.in_range(run.status) && run.status >= 1)) {
    std::fprintf(stderr, "cdf run: --status %ld: the last version has %ld items\n", run.status,
                 r.items.ubound());
    return end_command(255);
  }
  for (long k : run.prints)
    if (k > r.items.ubound()) {
      std::fprintf(stderr, "cdf run: --print %ld: the last version has %ld items\n", k, r.items.ubound());
      return end_command(run.status ? 255 : 2);
    }
  print_results(run, r);
  // Results that were to be stored and are not, in any run: no success.
  if (unwritten) return end_command(run.status ? 255 : 2);
  return end_command(run_status(run, r));
}

// The options of the printing checked against the module's items (`made`
// of them, their kinds in `items`); false with the reason told.
bool check_item_options(const RunOptions& run, long made, const DialogItems& items) {
  for (auto& [k, v] : run.values)
    if (k > made) {
      std::fprintf(stderr, "cdf run: --value %ld: the module has %ld items\n", k, made);
      return false;
    }
  for (long k : run.prints)
    if (k > made) {
      std::fprintf(stderr, "cdf run: --print %ld: the module has %ld items\n", k, made);
      return false;
    }
  if (run.status > made) {
    std::fprintf(stderr, "cdf run: --status %ld: the module has %ld items\n", run.status, made);
    return false;
  }
  if (run.status && items.in_range(run.status) && !answers(items(run.status).type)) {
    std::fprintf(stderr, "cdf run: --status %ld: item %ld is a %s item, which gives no answer\n", run.status,
                 run.status, type_name(items(run.status).type).c_str());
    return false;
  }
  return true;
}

int run_run(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Runs the dialog module MODULE of FILE as a program does: centred on the\n"
        "screen in the dialog colours (sets 7 to 13), the keyboard and the mouse\n"
        "moving from item to item, until Enter, Ctrl+Enter, Escape or an exit item\n"
        "ends it. FILE is a CDF file or its readable UTF-8 text form (what cdf\n"
        "export writes, \xE2\x86\x90 for ESC), told apart by content; write-backs into\n"
        "the text form keep it text. Then it prints:\n"
        "  key=N                     the key that ended the dialog (27 Escape, 13 Enter,\n"
        "                            10 Ctrl+Enter, 0 an exit item, 2 or 3 hot keys)\n"
        "  K TYPE VALUE \"ENTRY\"      one line per item K from 1: its type number (1 text\n"
        "                            ... 10 exit), its value field and its values entry\n"
        "                            as a C-style string, as cdf compile prints them\n"
        "                            (\"\" for a text or message item, which has none).\n"
        "Results of \"store\" items are written back into FILE. The message boxes and\n"
        "the calculator's \"SYNTAXERR\" come from FILE when it holds them, else from\n"
        "DWXDEMO.CDF beside cdf or in the installed share/cdfkit. Reports of the\n"
        "toolkit (a missing list module, ...) are printed on stderr after the run.\n"
        "\n"
        "Texts: where the locale is UTF-8 (or CDFKIT_UTF8=1; CDFKIT_UTF8=0 says it is\n"
        "not), TEXT of --value and --var is read as UTF-8 and every text printed is\n"
        "UTF-8; a character code page 437 lacks is a usage error naming it. Elsewhere\n"
        "texts are bytes as given and printed with \\xHH for 128-255. Control bytes\n"
        "are always printed as C escapes (\\r \\n \\e \\0 \\xHH).\n"
        "\n"
        "options:\n"
        "  --value K=TEXT   item K's initial values entry (an edit item's text, a\n"
        "                   pick list's inline list, ...). On an item with \"store\"\n"
        "                   it takes the place of the stored text for this run (and\n"
        "                   the answer is stored as usual).\n"
        "  --var TEXT       the text for the next |V marker of the labels, in order\n"
        "                   (TEXT of both may hold the escapes \\r \\n \\e \\\\ and \\xHH)\n"
        "  --print K        print item K's answer alone instead of the lines above:\n"
        "                   an entry's text (no CR, no mask or list behind it), a\n"
        "                   menu's choice, \"yes\" or \"no\" for a check box, nothing\n"
        "                   for a text, message or exit item. Repeated, one line each\n"
        "                   in the order given.\n"
        "  --json           print one JSON object instead, always UTF-8:\n"
        "                   {\"key\": N, \"items\": [{\"number\": K, \"type\": \"edit\",\n"
        "                   \"value\": N, \"text\": ANSWER, \"entry\": ENTRY}, ...]},\n"
        "                   ANSWER as --print gives it, ENTRY the whole values entry.\n"
        "  --status K       the exit code is item K's answer: 0 for the first choice\n"
        "                   of a menu or pick list, 1 for the second, ... (253 at most,\n"
        "                   254 for none), 0 for a set check box and 1 for a clear one,\n"
        "                   0 for an entry holding text and 1 for an empty one; 255\n"
        "                   for Escape and for every failure (told on stderr), so\n"
        "                   'if cdf run F M --status 2; then' needs no parsing.\n"
        "                   Nothing is printed then, unless --print or --json asks.\n"
        "  --no-store       write nothing back: the results are printed and FILE is\n"
        "                   left as it is (a read-only FILE runs without a report).\n"
        "  --watch          the authoring loop: the module runs again whenever FILE is\n"
        "                   saved (rewritten, or a new file renamed over it), the new\n"
        "                   version on screen at once, typed-ahead keys dropped. A\n"
        "                   version with faults shows cdf check's reports (LINE:COLUMN:\n"
        "                   MESSAGE) in a box instead of the dialog. When a dialog ends,\n"
        "                   a box tells its key: Enter runs it again, Escape leaves,\n"
        "                   printing the results of the last run that ended (exit 1\n"
        "                   when none did). Its own \"store\" write-backs start nothing\n"
        "                   over. Exit 2 as below when a write-back of any of its runs\n"
        "                   did not land.\n"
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
        "the reason is told). Changes elsewhere in FILE meanwhile do not matter.\n"
        "With --status the answer as above instead.\n\n"
        "%s",
        kUsage, interactive_help().c_str());
    return 0;
  }
  // With --status every failure is 255, which no answer is.
  const bool status =
      std::any_of(argv.begin(), argv.end(), [](const std::string& a) { return a.rfind("--status", 0) == 0; });
  auto failed = [status](int code) { return status && code == 2 ? 255 : code; };
  std::vector<std::string> rest = argv;
  InteractiveOptions options;
  options.program = "cdf run";
  std::string error;
  if (!take_interactive_options(rest, options, error)) return failed(usage_error(error, kUsage));
  RunOptions run;
  if (!take_run_options(rest, run, error)) return failed(usage_error(error, kUsage));
  if (run.operands.size() != 2) return failed(usage_error("expected a file and a module name", kUsage));
  if (run.watch && run.table) return failed(usage_error("--watch runs dialog modules, not --table", kUsage));
  if (run.json && !run.prints.empty())
    return failed(usage_error("--json and --print print differently", kUsage));
  if (run.table && (run.json || !run.prints.empty() || run.status))
    return failed(usage_error("--table takes no --print, --json or --status", kUsage));
  if (run.watch) return run_watching(options, run);
  const std::string& file = run.operands[0];
  const ProgerrorScope told(reports_on_stderr("run"));
  if (!open_existing("run", file)) return end_command(failed(2));
  const bstr name = module_argument(run.operands[1]);
  cdfstate().nostore = run.nostore;

  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(name, lines, comments, startpos, endpos)) {
    report_no_module("run", file, name);
    return end_command(failed(2));
  }
  if (run.table) {
    if (!run.values.empty() || !run.variables.empty())
      return usage_error("--table takes no --value or --var", kUsage);
    return run_table(options, file, name, lines);
  }
  long made = 0;
  const long m = commandlines(lines, &made);
  if (m < 1) {
    std::fprintf(stderr, "cdf run: '%s' is no dialog module (it has no command line)\n", shown(name).c_str());
    return end_command(failed(2));
  }
  {
    // The kinds of the items, for the options that name one; the run
    // itself tells the compiler's reports.
    const ProgerrorScope quiet([](const bstr&) {});
    DialogItems kinds;
    StrArray labels, initial;
    compilemodule(lines, kinds, labels, initial);
    if (!check_item_options(run, made, kinds)) return end_command(failed(2));
  }
  RunResult result;
  result.values.redim(0, m);
  for (auto& [k, v] : run.values) result.values(k) = v;
  StrArray variables(0, static_cast<long>(run.variables.size()));
  for (std::size_t i = 0; i < run.variables.size(); ++i)
    variables(static_cast<long>(i) + 1) = run.variables[i];

  const ScreenRun screen = run_on_screen("run", options, file, kDesktop, [&] {
    result.items.redim(0, 0);
    result.items(0).win.style = kStyle;
    result.key = run_dialog(result, name, variables, run);
  });
  if (screen.code != 0) return end_command(failed(screen.code));
  // Not run: the report above names the module.
  if (result.key == 0 && result.items.ubound() >= 1 &&
      overflowitem(result.items, static_cast<i16>(result.items.ubound())) != 0)
    return end_command(failed(2));
  print_results(run, result);
  // Results that were to be stored and are not: no success.
  if (screen.unwritten) {
    const i16 f = cdfstate().cdffile(0);
    if (f > 0 && !platform::file_writable(f))
      std::fprintf(stderr, "cdf run: the answers were not stored; --no-store runs without writing back\n");
    return end_command(failed(2));
  }
  return end_command(run_status(run, result));
}

// Ties the word run to run_run, which nothing else here calls.
const RegisterCommand run_cmd({"run", "run a dialog module and print its results", run_run});

}  // namespace
}  // namespace cdfkit::tools
