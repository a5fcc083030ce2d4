// hello: opens a definition file, shows one of its modules in a framed window
// and prints how it was left. Built outside the toolkit's tree, against the
// installed package; see CMakeLists.txt.
//
//   hello [FILE [MODULE]] [--headless] [--keys KEYS] [--screen[=attr|svg|html]]
//
// TODO(lead): switch to the dialog engine once src/dialog/engine.h is merged:
// run a dialog module with rundialog() and print its result, instead of the
// text module shown here with viewmodule().
#include <cstdio>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "screen/window.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "util/basic.h"
#include "viewer/viewer.h"

int main(int argc, char** argv) {
  using namespace cdfkit;
  std::vector<std::string> args(argv + 1, argv + argc);
  InteractiveOptions options;
  options.program = "hello";
  std::string error;
  if (!take_interactive_options(args, options, error)) {
    std::fprintf(stderr, "hello: %s\n", error.c_str());
    return 2;
  }
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("usage: hello [FILE [MODULE]]\nShows MODULE (CDFLOGO) of FILE (%s/DWXDEMO.CDF).\n\n%s",
                HELLO_DATADIR, interactive_help().c_str());
    return 0;
  }
  if (args.size() > 2) {
    std::fprintf(stderr, "hello: too many arguments (see hello --help)\n");
    return 2;
  }
  bstr file = args.size() > 0 ? args[0] : std::string(HELLO_DATADIR) + "/DWXDEMO.CDF";
  bstr module = args.size() > 1 ? args[1] : "CDFLOGO";

  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    std::fclose(f);
  } else {
    std::fprintf(stderr, "hello: cannot open %s\n", file.c_str());
    return 2;
  }

  i16 key = 0;
  std::string failure;
  int rc = run_interactive(options, [&] {
    try {
      bstr listname;
      i16 mouse = 0, fore = 0, back = 0;
      toolkitinit(file, listname, mouse, fore, back);
      WindowRec win;
      win.row = 2, win.col = 2, win.wide = 78, win.high = 23;
      win.style = 0x0122;  // double frame with a scroll bar
      win.title = module;
      key = viewmodule(win, module, 0, bstr(1, 27), 1);
      cdfclose();
      return 0;
    } catch (const BasicError& e) {
      failure = e.what();
      return 1;
    }
  });
  if (!failure.empty()) {
    std::fprintf(stderr, "hello: %s\n", failure.c_str());
    return rc;
  }
  std::printf("hello: %s of %s left with key %d\n", module.c_str(), file.c_str(), key);
  return rc;
}
