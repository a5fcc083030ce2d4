// dwxdemo: the demonstration program of the toolkit.
#include <cstdio>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "platform/keyscript.h"
#include "startup/interactive.h"
#include "util/basic.h"

int main(int argc, char** argv) {
  using namespace cdfkit;
  std::vector<std::string> args(argv + 1, argv + argc);
  for (auto& a : args)
    if (a == "--help" || a == "-h") {
      std::printf(
          "usage: dwxdemo [--headless] [--keys KEYS] [--screen[=attr|svg|html]]\n"
          "The toolkit's demonstration: its frame and logo, for three seconds or until a\n"
          "key is pressed, then the menu of demonstrations: the menu tour, the dialog-box\n"
          "tour and the feature browser (Ctrl+N next step, Ctrl+P back, Ctrl+M back to\n"
          "the menu). Escape or the menu's fourth entry ends the program.\n"
          "It reads DWXDEMO.CDF (and MONOCOL.CDF on monochrome displays) from the working\n"
          "directory or, failing that, from its own directory or the installed data\n"
          "directory (share/cdfkit beside its bin directory), FEATURES.CDF from the same\n"
          "place, and writes changed settings back into DWXDEMO.CDF.\n"
          "CDFKIT_ADAPTER=mono|hercules|cga|ega|vga or NO_COLOR choose the display.\n\n"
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
  std::string failure;
  int rc = run_interactive(options, [&failure] {
    try {
      return dwxdemo();
    } catch (const BasicError& e) {
      failure = e.what();
      return 1;
    }
  });
  if (!failure.empty()) std::fprintf(stderr, "dwxdemo: %s\n", failure.c_str());
  return rc;
}
