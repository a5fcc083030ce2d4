// cdf select: the file selection on its own, for scripts that let the user
// pick a file, and to try description mode on a directory.
#include <cstdio>

#include "cdf/cdfstore.h"
#include "cdf/dconst.h"
#include "cdf/itemkinds.h"
#include "dialog/messages.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "stddlg/fileselect.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "util/files.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kUsage =
    "cdf select [SPEC] [--ext EXT] [--cdf FILE] [--headless] [--keys KEYS] [--screen[=attr|svg|html]]";
constexpr i16 kColour = 7;   // the dialog colour sets
constexpr i16 kDesktop = 1;  // the screen behind the dialog
constexpr i16 kStyle = kCentredDialog;

[[gnu::cold]] int run_select(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Runs the file selection and prints the chosen file as a host path. SPEC is\n"
        "a DOS pattern or path such as C:\\WORK\\*.TXT or ..\\OTHER\\ (default *.* in\n"
        "the current directory); drives are those of CDFKIT_DRIVES, C: the host root.\n"
        "Type a pattern, a directory or a drive in the name field to change the list,\n"
        "Tab or Enter to go to the list, Enter there to choose.\n"
        "  --ext EXT   the extension (TXT) whose files can be shown by description:\n"
        "              Space in the list switches between names and descriptions; a\n"
        "              chosen description is printed on a second line\n"
        "  --cdf FILE  the definition file that keeps the descriptions (default\n"
        "              DWXDEMO.CDF beside cdf or in the installed share/cdfkit,\n"
        "              which also holds the dialog)\n"
        "Exit 0 when a file was chosen, 1 when the selection was left with Escape or\n"
        "without a file, 2 for usage and file errors.\n\n"
        "%s",
        kUsage, interactive_help().c_str());
    return 0;
  }
  std::vector<std::string> rest = argv;
  InteractiveOptions options;
  options.program = "cdf select";
  std::string error;
  if (!take_interactive_options(rest, options, error)) return usage_error(error, kUsage);
  std::string spec, ext, cdffile;
  bool hasspec = false;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::string& a = rest[i];
    if (a == "--ext" || a == "--cdf" || a.rfind("--ext=", 0) == 0 || a.rfind("--cdf=", 0) == 0) {
      const bool inline_value = a.find('=') != std::string::npos;
      const std::string name = a.substr(0, 5);
      if (!inline_value && i + 1 >= rest.size()) return usage_error(name + " needs a value", kUsage);
      const std::string value = inline_value ? a.substr(6) : rest[++i];
      (name == "--ext" ? ext : cdffile) = value;
    } else if (a.size() > 1 && a[0] == '-') {
      return usage_error("unknown option '" + a + "'", kUsage);
    } else if (hasspec) {
      return usage_error("unexpected argument '" + a + "'", kUsage);
    } else {
      spec = a, hasspec = true;
    }
  }
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  if (ext.size() > 3 || ext.find_first_of(".\\/:*? ") != std::string::npos)
    return usage_error("--ext takes an extension of up to three characters, such as TXT", kUsage);
  bstr extension = ext.empty() ? bstr() : "." + ucase(ext);

  const std::string found = toolkit_file("DWXDEMO.CDF");
  const bstr standard = found.empty() ? programdir() + "DWXDEMO.CDF" : bstr(found);
  const std::string file = cdffile.empty() ? std::string(standard) : cdffile;
  const ProgerrorScope told(reports_on_stderr("select"));
  if (!open_existing("select", file)) return end_command(2);
  bstr chosen;
  i16 key = 0;
  const ScreenRun run = run_on_screen("select", options, file, kDesktop, [&] {
    WindowRec at;
    at.row = 2;
    at.col = 7;
    at.style = kStyle;
    bstr pattern = spec;
    i16 colour = kColour;
    key = fileselect(at, pattern, chosen, extension, colour);
  });
  if (run.code != 0) return end_command(run.code);
  if (key == kKeyEsc || chosen.empty()) {
    if (key == 0 && run.reported) return end_command(2);  // the dialog could not run
    return end_command(1);
  }
  const std::size_t cr = chosen.find('\r');
  std::string host;
  if (!platform::host_path(chosen.substr(0, cr), host)) host = chosen.substr(0, cr);
  // A name from the directory and a description from the file: as they are
  // for a script, shown on a terminal.
  const bool glyphs = shown_on_stdout(false);
  std::printf("%s\n", (glyphs ? shown_host(host) : host).c_str());
  if (cr != bstr::npos) {
    const bstr description = chosen.substr(cr + 1);
    std::printf("%s\n", (glyphs ? shown(description) : description).c_str());
  }
  return end_command(0);
}

const RegisterCommand select_cmd({"select", "choose a file in the file selection", run_select});

}  // namespace
}  // namespace cdfkit::tools
