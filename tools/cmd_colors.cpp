// cdf colors FILE [LIST]: the colour dialog on a colour list of a definition
// file, in the terminal or headless; the changed list is written back.
#include <cstdio>

#include "cdf/cdfstore.h"
#include "cdf/itemkinds.h"
#include "dialog/messages.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "stddlg/colordlg.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kUsage = "cdf colors FILE [LIST] [--headless] [--keys KEYS] [--screen[=attr|svg|html]]";
constexpr i16 kColour = 7;   // the dialog colour sets
constexpr i16 kDesktop = 1;  // the screen behind the dialog
constexpr i16 kStyle = kCentredDialog;
constexpr i16 kCellChar = 254;  // a small square in every grid cell

[[gnu::cold]] int run_colors(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Runs the colour dialog on the colour list LIST of FILE (default the list the\n"
        "display uses: \"Colorlist\", or \"Monocolorlist\" on a monochrome display).\n"
        "The list on the left holds the colour sets (lines whose third field says\n"
        "INTERNAL are not offered), the grid the colours: arrows move, Enter or a\n"
        "click takes a colour, Tab moves on, Escape leaves. The changes are kept\n"
        "whichever way the dialog is left and written back into FILE when any\n"
        "colour changed; on a CGA display (CDFKIT_ADAPTER=cga), whose colours fold\n"
        "light into dark, Escape leaves FILE as it was and sets left unchanged keep\n"
        "their names. The dialog, \"COLORDLG\", comes from FILE when it holds one,\n"
        "else from DWXDEMO.CDF beside cdf or in the installed share/cdfkit. Prints\n"
        "key=N, the key that ended it.\n"
        "Exit 0 when the dialog ran, 2 when it could not (usage, file errors, no\n"
        "such list, no dialog module) or the changed list could not be written back\n"
        "(a read-only file, a full disk; the reason is told).\n\n"
        "%s",
        kUsage, interactive_help().c_str());
    return 0;
  }
  std::vector<std::string> rest = argv;
  InteractiveOptions options;
  options.program = "cdf colors";
  std::string error;
  if (!take_interactive_options(rest, options, error)) return usage_error(error, kUsage);
  std::vector<std::string> operands;
  int code = 0;
  if (!operands_only(rest, kUsage, operands, code)) return code;
  if (operands.empty() || operands.size() > 2)
    return usage_error("expected a file and an optional list", kUsage);
  const std::string& file = operands[0];
  const ProgerrorScope told(reports_on_stderr("colors"));
  if (!open_existing("colors", file)) return end_command(2);

  bstr list;
  if (operands.size() == 2) {
    list = module_argument(operands[1]);
  } else {
    // The display's own list, as the toolkit picks it at start-up.
    platform::apply_adapter(platform::detect_adapter());
    displaysetup(list);
  }
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(list, lines, comments, startpos, endpos)) {
    report_no_module("colors", file, list);
    return end_command(2);
  }

  open_standard_file(file);
  const bool dialog = instandardslot(
      "COLORDLG", [&] { return readmodule("COLORDLG", lines, comments, startpos, endpos) != FALSE; });
  if (!dialog) {
    setstandardslot(-1);
    std::fprintf(stderr,
                 "cdf colors: no module 'COLORDLG' in %s or in DWXDEMO.CDF beside cdf or in "
                 "share/cdfkit\n",
                 shown_host(file).c_str());
    return end_command(2);
  }

  i16 key = 0;
  const ScreenRun run = run_on_screen("colors", options, file, kDesktop, [&] {
    WindowRec w;
    w.style = kStyle;
    i16 colour = kColour;
    key = colordlg(w, list, kCellChar, colour);
  });
  if (run.code != 0) return end_command(run.code);
  if (key == 0 && run.reported) return end_command(2);  // the dialog could not run
  std::printf("key=%d\n", key);
  // Colours chosen and not kept: no success.
  return end_command(run, 0);
}

const RegisterCommand colors_cmd({"colors", "change the colours of a colour list with the colour dialog",
                                  run_colors});

}  // namespace
}  // namespace cdfkit::tools
