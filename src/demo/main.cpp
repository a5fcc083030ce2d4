// dwxdemo: the demonstration program of the toolkit.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "platform/keyscript.h"
#include "screen/progerror.h"
#include "startup/interactive.h"
#include "util/basic.h"

namespace {

// The toolkit's reports of the run: on the screen where they strike, as in
// any program, and told again on stderr once the terminal is restored, also
// when a report's Ctrl+C ends the program through exit().
std::vector<cdfkit::bstr>& reports() {
  static std::vector<cdfkit::bstr> r;
  return r;
}

void tell_reports() {
  static bool told = false;
  if (told) return;
  told = true;
  cdfkit::print_reports("dwxdemo", reports());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cdfkit;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (auto& a : args)
    if (a == "--version") {
      std::printf("%s\n", version_line("dwxdemo").c_str());
      return 0;
    }
  for (auto& a : args)
    if (a == "--help" || a == "-h") {
      std::printf(
          "usage: dwxdemo [--headless] [--keys KEYS] [--screen[=attr|svg|html]]\n"
          "       dwxdemo --version\n"
          "The toolkit's demonstration: its frame and logo, for three seconds or until a\n"
          "key is pressed, then the menu of demonstrations (arrows and Enter, the\n"
          "highlighted letter or a click):\n"
          "  Menus      a tour of six menu modules run as menu bars: each step shows\n"
          "             the module's text, a commentary and the running menu; every\n"
          "             choice is announced, options picked are kept in the file\n"
          "  Dialogs    a tour of twelve dialog modules beside their commentary;\n"
          "             Escape switches between the running dialog and its CDF text\n"
          "  Features   a list of the topics of FEATURES.CDF; Enter shows one in the\n"
          "             scrolling viewer (Up, Down, PgUp, PgDn, Ctrl+Home, Ctrl+End),\n"
          "             Escape goes back to the list\n"
          "  Designer   a copy of the tour's dialog DLGDEMO2 in the dialog designer\n"
          "             (cdf design): move, size, add and edit its items, try it with\n"
          "             F5; the copy is thrown away afterwards\n"
          "  Exit       ends the program, as Escape on the menu does\n"
          "In the tours Ctrl+N goes to the next step, Ctrl+P back one (not before the\n"
          "first) and Ctrl+M back to the menu; after the last step a box asks whether\n"
          "to leave the tour.\n"
          "\n"
          "It reads DWXDEMO.CDF (and MONOCOL.CDF on monochrome displays) from the working\n"
          "directory or, failing that, from its own directory or the installed data\n"
          "directory (share/cdfkit beside its bin directory), FEATURES.CDF from the same\n"
          "place, and writes changed settings back into DWXDEMO.CDF (copy it first to\n"
          "keep the shipped one). The terminal must be at least 80 x 25 (a smaller one\n"
          "shows a notice and takes no keys but Ctrl+C, which quits); a mouse is used\n"
          "where the terminal reports one. CDFKIT_ADAPTER=mono|hercules|cga|ega|vga or\n"
          "NO_COLOR choose the display. Exit 0 when it ends, 1 after a fault of the\n"
          "toolkit (reported on stderr), 2 for usage errors or without a terminal.\n\n"
          "options for scripted runs:\n%s",
          interactive_help().c_str());
      return 0;
    }
  InteractiveOptions options;
  std::string error;
  if (!take_interactive_options(args, options, error)) {
    std::fprintf(stderr, "dwxdemo: %s\n", error.c_str());
    return 2;
  }
  if (!args.empty()) {
    std::fprintf(stderr, "dwxdemo: unexpected argument '%s' (see dwxdemo --help)\n", args[0].c_str());
    return 2;
  }
  options.program = "dwxdemo";
  reports();  // built before the hook is set, so still there when it runs
  std::atexit(tell_reports);
  set_progerror_sink([](const bstr& message) {
    reports().push_back(message);
    progerror_on_screen(message);
  });
  std::string failure;
  int rc = run_interactive(options, [&failure] {
    try {
      return dwxdemo();
    } catch (const BasicError& e) {
      failure = e.what();
      return 1;
    }
  });
  tell_reports();
  if (!failure.empty()) std::fprintf(stderr, "dwxdemo: %s\n", failure.c_str());
  return rc == 0 && !reports().empty() ? 1 : rc;
}
