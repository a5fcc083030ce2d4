// cdf design FILE MODULE: the dialog designer on a dialog module of FILE,
// in the terminal or headless, the module written back when the user saves.
#include <cstdio>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "dialog/messages.h"
#include "platform/dos.h"
#include "screen/progerror.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "stddlg/designer.h"
#include "stddlg/designview.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "util/cdftext.h"
#include "util/strings.h"

namespace cdfkit::tools {
namespace {

// Opens one dialog module in the designer and tells by the exit code whether changes were left
// unsaved. The request passes the argument checks, then designable, and only then does
// designdialog run on the screen with two arrays for the module's lines and comments. With --print
// those arrays go to print_module afterwards, which joins them to the line found by headerline and
// converts the whole to text. headerline and designable work on the file the store has open, so
// open_existing must come before both.
constexpr const char* kUsage =
    "cdf design FILE MODULE [--print] [--headless] [--keys KEYS] [--screen[=attr|svg|html]]";
constexpr i16 kColour = 7;  // the dialog colour sets, as cdf run shows dialogs

// The header line of module `name` as the file holds it, its description
// included; just the name for a module the file does not hold.
bstr headerline(const bstr& name) {
  // linestart is the byte offset of the header line in the file; body is filled by findheader too
  // but not needed here.
  i32 linestart = 0, body = 0;
  std::string bytes;
  const i16 f = cdfstate().cdffile(cdfstate().CDFno);
  // The order of the tests matters: the handle is checked before it is read, and findheader sets
  // linestart before it is compared. The last test keeps substr from throwing on an offset beyond
  // the bytes read. Each failure falls back to two ESC bytes and the name.
  if (f <= 0 || !findheader(name, linestart, body) || !platform::file_read_all(f, bytes) ||
      static_cast<std::size_t>(linestart) >= bytes.size())
    return "\x1b\x1b" + name;
  // With the header at offset 40 and its CR at 52, 12 bytes are returned. Without a line end, end
  // is npos and the length exceeds what is left, so substr stops at the end of the file.
  const std::size_t end = bytes.find_first_of("\r\n", static_cast<std::size_t>(linestart));
  return bytes.substr(static_cast<std::size_t>(linestart), end - static_cast<std::size_t>(linestart));
}

// Rebuilds the module as it stands in a file, with CR LF line ends, because cdf_to_text is given
// the whole module from header to end line.
void print_module(const bstr& name, const StrArray& lines, const StrArray& comments) {
  bstr bytes = headerline(name) + "\r\n";
  // Lines count from 1. comments may be shorter than lines, so a line without an entry there is
  // printed with nothing behind it.
  for (long i = 1; i <= lines.ubound(); ++i)
    bytes += lines(i) + (comments.in_range(i) ? comments(i) : bstr()) + "\r\n";
  // The end line is two ESC bytes with no name behind them, which tells it from a header.
  bytes += "\x1b\x1b\r\n";
  const std::string text = cdf_to_text(bytes);
  // The length is passed along, so a NUL byte in the text would not cut the output short.
  std::fwrite(text.data(), 1, text.size(), stdout);
}

// A module the designer can take: none yet, or a dialog module that
// compiles clean (words the compiler drops would be lost with the item's
// lines once it changes). Else reported.
bool designable(const std::string& file, const bstr& name) {
  StrArray lines(0, 0), comments;
  i32 startpos = 0, endpos = 0;
  // A failed read means a new module and is accepted, unless lineend_hint has something to say
  // about the file's line ends.
  if (!readmodule(name, lines, comments, startpos, endpos)) {
    // A file whose lines end in LF alone hides the module it holds: a new
    // one would be added in front of it, in other line ends.
    if (lineend_hint().empty()) return true;
    report_no_module("design", file, name);
    return false;
  }
  long commands = 0;
  for (long i = 1; i <= lines.ubound(); ++i)
    if (makesitem(lines(i))) ++commands;
  // A module of 12 lines without a command line is refused here, while one with no lines at all
  // passes this test and goes on to the compiler.
  if (commands == 0 && lines.ubound() > 0) {
    std::fprintf(stderr, "cdf design: '%s' is no dialog module (it has no command line)\n",
                 shown(name).c_str());
    return false;
  }
  DialogItems items;
  StrArray labels, values;
  std::vector<bstr> faults;
  // Compiled for the reports alone: items, labels and values are dropped on return. Collecting the
  // reports lets the user see all the faults in one go instead of just the first.
  compilemodule(lines, items, labels, values, [&](const CompileReport& r) { faults.push_back(r.text()); });
  for (const bstr& f : faults)
    std::fprintf(stderr, "cdf design: %s: %s\n", shown(name).c_str(), shown(f).c_str());
  if (!faults.empty())
    std::fprintf(stderr, "cdf design: '%s' has faults: mend them first (cdf check tells them)\n",
                 shown(name).c_str());
  return faults.empty();
}

// Bad arguments return through usage_error before the file is opened; from open_existing on, each
// way out goes through end_command.
[[gnu::cold]] int run_design(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "The dialog designer: shows dialog module MODULE of FILE as cdf run draws it,\n"
        "the selected item in reverse, a status line above (item number, kind, row,\n"
        "column, width, height, placement words, the first line of its label) and\n"
        "the keys below. A module that FILE does not hold yet starts as an empty\n"
        "framed dialog and is added to FILE when saved; a module that is no dialog\n"
        "module, or one the compiler reports faults in, is refused, and so is a\n"
        "FILE whose lines end in LF alone (its modules are not found).\n"
        "\n"
        "keys:\n"
        "  Tab, Shift+Tab     select the next or previous item; Home the dialog itself\n"
        "  arrows             move the selected item a cell (its row and column become\n"
        "                     explicit; the placement words of the others keep working)\n"
        "  Shift+arrows       change its width and height\n"
        "  Ctrl+Up, Ctrl+Down move it earlier or later in the focus order\n"
        "  Enter              its property panel: the label lines and the property\n"
        "                     words (mask and field mode, data type, date or time\n"
        "                     layout, list module, stored value, frame, options ...)\n"
        "  Ins                add an item behind it, its kind chosen from a palette\n"
        "  Del                delete it (after a question; Enter = Yes)\n"
        "  Ctrl+Z, Ctrl+Y     undo and redo, without limit\n"
        "  F5                 try the dialog for real; nothing is stored\n"
        "  F2                 save the module into FILE\n"
        "  Escape             leave, asking first when there are unsaved changes\n"
        "                     (Enter = save; Escape in the question goes back, and\n"
        "                     Escape again then leaves without saving)\n"
        "mouse: a click selects an item, a drag moves it, a drag of its lower right\n"
        "corner sizes it (the dialog's own corner sizes the dialog).\n"
        "\n"
        "Saving changes only the module's lines: items that did not change keep\n"
        "their lines byte for byte, comments included; changed items are written in\n"
        "the canonical form of cdf export; the rest of FILE is untouched. The write\n"
        "is refused when the module changed in FILE since it was read.\n"
        "\n"
        "options:\n"
        "  --print   print the module's text form (as cdf export writes it) when the\n"
        "            designer is left\n"
        "Exit 0 when the designer was left with every change saved (or none made),\n"
        "1 when changes were left unsaved, 2 when it could not run (usage, file\n"
        "errors) or a save did not land (the reason is told).\n\n"
        "%s",
        kUsage, interactive_help().c_str());
    return 0;
  }
  std::vector<std::string> rest = argv;
  InteractiveOptions options;
  options.program = "cdf design";
  std::string error;
  if (!take_interactive_options(rest, options, error)) return usage_error(error, kUsage);
  Arguments args;
  // Runs on what take_interactive_options left in rest, so --print is the one option still to be
  // known here.
  if (!parse_arguments(rest, {"--print"}, args, error)) return usage_error(error, kUsage);
  if (args.operands.size() != 2) return usage_error("expected a file and a module name", kUsage);
  const std::string& file = args.operands[0];
  const std::string& given = args.operands[1];
  // The name may become a new header line, where a blank ends it: "MY DLG" would read as module MY
  // with a description. A line break or ESC would break up the header itself.
  if (given.empty() || given.find_first_of(" \r\n\x1b") != bstr::npos)
    return usage_error("'" + shown_host(given) + "' is no module name", kUsage);
  const ProgerrorScope told(reports_on_stderr("design"));
  if (!open_existing("design", file)) return end_command(2);
  const bstr name = module_argument(given);
  // Done before the screen run, so that the faults are told on stderr and the designer never
  // starts on a module it could not keep whole.
  if (!designable(file, name)) return end_command(2);

  StrArray lines, comments;
  // Holds the result when the callback does not get to set it; the exit code then rests on run
  // alone.
  i16 end = kDesignNoChange;
  const ScreenRun run = run_on_screen("design", options, file, kDesignDesktop,
                                      [&] { end = designdialog(name, kColour, lines, comments); });
  if (run.code != 0) return end_command(run.code);
  // Waits until the screen run is over, and does not look at end: the module is printed after
  // unsaved changes too.
  if (args.has("--print")) print_module(name, lines, comments);
  // Only kDesignUnsaved asks for exit 1, every other result for 0; run is handed over as well, so
  // the outcome of the screen run can still count.
  return end_command(run, end == kDesignUnsaved ? 1 : 0);
}

// Ties the command word to run_design, which has internal linkage and so cannot be named from
// another source file.
const RegisterCommand design_cmd({"design", "lay out and edit a dialog module in the dialog designer",
                                  run_design});

}  // namespace
}  // namespace cdfkit::tools
