// hello: opens a definition file, runs one of its dialog modules and prints
// how it ended. Built outside the toolkit's tree, against the installed
// package; see CMakeLists.txt.
//
//   hello [FILE [MODULE]] [--headless] [--keys KEYS] [--screen[=attr|svg|html]]
//
// Without arguments it runs the demonstration's menu, CDFDEMOMENU of the
// installed DWXDEMO.CDF: `hello --keys "Right Enter"` picks its second entry.
#include <cstdio>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/dialogitem.h"
#include "dialog/engine.h"
#include "screen/screen.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "util/basic.h"

#ifndef HELLO_DATADIR
#error \
    "define HELLO_DATADIR as the installed share/cdfkit, quoted (CMakeLists.txt does; for pkg-config see the README)"
#endif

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
    std::printf(
        "usage: hello [FILE [MODULE]]\nRuns the dialog MODULE (CDFDEMOMENU) of FILE (%s/DWXDEMO.CDF).\n\n%s",
        HELLO_DATADIR, interactive_help().c_str());
    return 0;
  }
  if (args.size() > 2) {
    std::fprintf(stderr, "hello: too many arguments (see hello --help)\n");
    return 2;
  }
  bstr file = args.size() > 0 ? args[0] : std::string(HELLO_DATADIR) + "/DWXDEMO.CDF";
  bstr module = args.size() > 1 ? args[1] : "CDFDEMOMENU";
  if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
    std::fclose(f);
  } else {
    std::fprintf(stderr, "hello: cannot open %s\n", file.c_str());
    return 2;
  }

  DialogItems items;
  i16 key = 0;
  std::string failure;
  int rc = run_interactive(options, [&] {
    try {
      bstr listname;
      i16 mouse = 0, fore = 0, back = 0;
      toolkitinit(file, listname, mouse, fore, back);
      setcolorset(1);  // the desktop behind the dialog
      for (int r = 1; r <= 25; ++r) printat(r, 1, space(80));
      items.redim(0, 0);
      items(0).win.style = 0x060A;  // centred, in a raised frame
      key = rundialog(items, module, 7);
      cdfclose();
      return 0;
    } catch (const BasicError& e) {
      failure = e.what();
      return 1;
    }
  });
  if (!failure.empty()) std::fprintf(stderr, "hello: %s\n", failure.c_str());
  if (rc != 0) return rc;
  if (key == 0 && items.ubound() < 1) {
    std::fprintf(stderr, "hello: %s has no dialog module '%s'\n", file.c_str(), module.c_str());
    return 1;
  }
  std::printf("key=%d\n", key);
  for (long k = 1; k <= items.ubound(); ++k)
    std::printf("item %ld: type %d, value %d\n", k, items(k).type, items(k).value);
  return rc;
}
