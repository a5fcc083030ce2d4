// cdf view FILE MODULE: a text module in the scrolling viewer.
#include <cstdio>

#include "cdf/cdfstore.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "viewer/textmodule.h"
#include "viewer/viewer.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kUsage = "cdf view FILE MODULE [--headless] [--keys KEYS] [--screen[=attr|svg|html]]";
constexpr i16 kColour = 25;  // the colour sets of module listings

int run_view(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Shows the text module MODULE of the definition file FILE in the scrolling viewer,\n"
        "in a framed window with a scroll bar. Up, Down, PgUp, PgDn, Ctrl+Home and\n"
        "Ctrl+End move, as do clicks on the scroll bar; Escape leaves. Markup codes\n"
        "(|C |R |L |B |b) are shown as the viewer renders them, a tab as two blanks.\n"
        "Colours come from the file's colour list, or else from the demonstration's\n"
        "files beside cdf (or in the installed share/cdfkit). Exit 1 when the module\n"
        "is missing, 2 for usage and file errors.\n\n"
        "%s",
        kUsage, interactive_help().c_str());
    return 0;
  }
  std::vector<std::string> rest = argv;
  InteractiveOptions options;
  options.program = "cdf view";
  std::string error;
  if (!take_interactive_options(rest, options, error)) return usage_error(error, kUsage);
  std::vector<std::string> args;
  int code = 0;
  if (!operands_only(rest, kUsage, args, code)) return code;
  if (args.size() != 2) return usage_error("expected a file and a module name", kUsage);
  const std::string& file = args[0];
  const ProgerrorScope told(reports_on_stderr("view"));
  if (!open_existing("view", file)) return end_command(2);
  const bstr name = module_argument(args[1]);

  // Reports wait until the viewer has given the terminal back.
  HeldReports reports("view");
  // Only the header is looked for before the screen starts: the lines come
  // from the file as they are shown.
  TextModule module;
  if (!module.open(name, 23)) {
    report_no_module("view", file, name);
    return end_command(1);
  }

  int rc = run_interactive(options, [&] {
    start_screen(file, kColour);
    WindowRec win;
    win.row = 2, win.col = 2, win.wide = 78, win.high = 23;
    win.style = kStyleBox | kStyleDouble | kStyleVarrow;  // double frame with the scroll bar
    win.title = name.substr(0, 38);
    viewmodule(win, module, 0, bstr(1, 27), kColour);
    return 0;
  });
  if (rc == 0 && module.missing()) {
    // No end marker behind the header, found once the text was indexed.
    report_no_module("view", file, name);
    return end_command(1);
  }
  end_command(0);
  reports.report_all();
  return rc;
}

const RegisterCommand view_cmd({"view", "show a text module in the scrolling viewer", run_view});

}  // namespace
}  // namespace cdfkit::tools
