// cdf shell add / list / run: the programs of a launcher menu, kept in the
// module "SHELL" of a definition file, added and run as an application's
// launcher menu does.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cdf/cdfstore.h"
#include "menu/menubox.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "stddlg/launcher.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "tools/literal.h"
#include "tools/shelltext.h"
#include "util/files.h"
#include "util/strings.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kAddUsage = "cdf shell add FILE MENU ANCHOR TEXT DIR COMMAND";
constexpr const char* kListUsage = "cdf shell list FILE";
constexpr const char* kRunUsage =
    "cdf shell run FILE [N] [--protect FILE] [--headless] [--keys KEYS] [--screen[=attr|svg|html]]";
constexpr const char* kUsage =
    "cdf shell add FILE MENU ANCHOR TEXT DIR COMMAND | list FILE | run FILE [N] [--protect FILE] ...";
constexpr i16 kColour = 25;

bool number(const std::string& s, i16& n) {
  if (s.empty() || s.size() > 5) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end || v < -32768 || v > 32767) return false;
  n = static_cast<i16>(v);
  return true;
}

// The lines of "SHELL", 0 when the file has none (lines untouched then).
long shelllines(StrArray& lines) {
  StrArray comments;
  i32 startpos = 0, endpos = 0;
  lines.redim(0, 0);
  if (!readmodule("SHELL", lines, comments, startpos, endpos)) return -1;
  return lines.ubound();
}

int add(const std::vector<std::string>& args) {
  if (args.size() != 6) return usage_error("expected FILE MENU ANCHOR TEXT DIR COMMAND", kAddUsage);
  i16 anchor = 0;
  if (!number(args[2], anchor)) return usage_error("ANCHOR is a line number of the menu module", kAddUsage);
  // TEXT is shown in the menu, in code page 437; DIR and COMMAND go to the
  // host as given.
  bstr protect, menu, text, dir = args[4], command = args[5];
  std::string error;
  if (!argument_text(args[3], text, error)) return usage_error(error, kAddUsage);
  if (!programfits(text, dir, command)) {
    std::fprintf(
        stderr,
        "cdf shell: nothing added: TEXT and COMMAND must not be empty, no text may hold a line break,\n"
        "DIR and COMMAND no double quote, TEXT no comma, apostrophe or leading full stop\n");
    return 1;
  }
  const ProgerrorScope told(reports_on_stderr("shell"));
  if (!open_existing("shell", args[0])) return end_command(2);
  menu = module_argument(args[1]);
  bool reported = false;
  const ProgerrorScope sink([&](const bstr& m) {
    report("shell", m);
    reported = true;
  });
  StrArray lines;
  const long before = shelllines(lines);
  i16 first = 0, second = 0;
  menushell(protect, menu, anchor, text, dir, command, first, second);
  const long after = shelllines(lines);
  if (reported) return end_command(1);
  if (after <= before) {
    std::fprintf(stderr, "cdf shell: %s: could not be written\n", shown_host(args[0]).c_str());
    return end_command(2);
  }
  std::printf("%ld\n", after);
  return end_command(0);
}

int list(const std::vector<std::string>& args) {
  if (args.size() != 1) return usage_error("expected one CDF file", kListUsage);
  const ProgerrorScope told(reports_on_stderr("shell"));
  if (!open_existing("shell", args[0])) return end_command(2);
  StrArray lines;
  const long n = shelllines(lines);
  if (n < 0) {
    std::fprintf(stderr, "cdf shell: %s has no module 'SHELL'\n", shown_host(args[0]).c_str());
    return end_command(1);
  }
  for (long i = 1; i <= n; ++i)
    std::printf("%ld %s %s\n", i, cliteral(quoted(lines(i), 1, "\"")).c_str(),
                cliteral(quoted(lines(i), 2, "\"")).c_str());
  return end_command(0);
}

constexpr char kCutMark = static_cast<char>(0xAF);  // where a command too long for its box is cut

// The menu box's item for a command, at most `room` cells: its commas and
// ESCs would end or mark items, so they show as a middle dot. A longer
// command keeps its beginning and its end, joined by the cut mark, so that
// whatever is appended to it shows.
bstr boxitem(const bstr& command, long room) {
  bstr item = " " + command;
  if (static_cast<long>(item.size()) > room && room >= 8) {
    const long head = room / 3, tail = room - head - 1;
    item = item.substr(0, static_cast<std::size_t>(head)) + kCutMark +
           item.substr(item.size() - static_cast<std::size_t>(tail));
  }
  for (char& c : item)
    if (c == ',' || c == 27) c = static_cast<char>(0xFA);
  return item;
}

int run(std::vector<std::string> rest) {
  InteractiveOptions options;
  options.program = "cdf shell";
  std::string error;
  if (!take_interactive_options(rest, options, error)) return usage_error(error, kRunUsage);
  bstr protect;
  std::vector<std::string> args;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == "--protect" || rest[i].rfind("--protect=", 0) == 0) {
      if (rest[i] == "--protect" && i + 1 == rest.size())
        return usage_error("--protect needs a file", kRunUsage);
      protect = rest[i] == "--protect" ? rest[++i] : rest[i].substr(10);
    } else {
      args.push_back(rest[i]);
    }
  }
  int code = 0;
  std::vector<std::string> operands;
  if (!operands_only(args, kRunUsage, operands, code)) return code;
  if (operands.empty() || operands.size() > 2)
    return usage_error("expected a CDF file and a line number", kRunUsage);
  i16 only = 0;
  if (operands.size() == 2 && (!number(operands[1], only) || only < 1))
    return usage_error("N is a line of the SHELL module, from 1", kRunUsage);
  const std::string& file = operands[0];
  const ProgerrorScope told(reports_on_stderr("shell"));
  if (!open_existing("shell", file)) return end_command(2);
  StrArray lines;
  const long n = shelllines(lines);
  if (n < 0) {
    std::fprintf(stderr, "cdf shell: %s has no module 'SHELL'\n", shown_host(file).c_str());
    return end_command(1);
  }
  if (only == 0 && n < 1) {
    std::fprintf(stderr, "cdf shell: %s has no programs in 'SHELL'\n", shown_host(file).c_str());
    return end_command(1);
  }
  if (only > n) {
    std::fprintf(stderr, "cdf shell: %s has no program %d in 'SHELL'\n", shown_host(file).c_str(), only);
    return end_command(1);
  }
  // Reports wait until the terminal is back.
  HeldReports reports("shell");
  int ran = 0;
  std::vector<std::string> missing;
  // The programs as they were read: what runs is what the box shows, even
  // when a program run meanwhile changes the file.
  auto launch = [&](long line) {
    const bstr dir = quoted(lines(line), 1, "\""), command = quoted(lines(line), 2, "\"");
    if (command.empty()) {
      reports.add("No program in SHELL line" + numstr(static_cast<i16>(line)));
      return;
    }
    if (dirok(dir) != 0) {
      missing.push_back(dir);
      return;
    }
    shellprogram(protect, dir, command);
    ++ran;
  };

  int rc = run_interactive(options, [&] {
    start_screen(file, kColour);
    if (only > 0) {
      launch(only);
      return 0;
    }
    printat(platform::pc().video.rows, 2, "Enter runs the program " + chr(0xFA) + " Escape leaves");
    // The box shows twenty lines: the programs, a separator and "Leave".
    const long shown = std::min<long>(n, 18);
    bstr items;
    // Inside the frame and the shadow, with a column to spare either side.
    const long room = std::max<long>(8, platform::pc().video.cols - 6);
    for (long i = 1; i <= shown; ++i) items += boxitem(quoted(lines(i), 2, "\""), room) + ",";
    items += "-, Leave";
    bstr current = chr(1);
    for (;;) {
      WindowRec win;
      win.style = kStyleBox | kStyleShadow | kStyleSelfOpen | kStyleHCenter | kStyleVCenter;
      win.title = "Programs";
      bstr list = items;
      i16 mode = kBoxVertical, set = kColour;
      u8 position = 0;
      if (menubox(win, list, current, mode, position, set) != kKeyEnter || asc(current) > shown) break;
      launch(static_cast<i16>(asc(current)));
    }
    return 0;
  });
  end_command(0);
  reports.report_all();
  for (auto& d : missing) report("shell", "cannot enter the directory '" + d + "'; not run");
  if (rc != 0) return rc;
  return ran > 0 ? 0 : 1;
}

[[gnu::cold]] int run_shell(const std::vector<std::string>& argv) {
  if (argv.empty() || ((argv[0] == "--help" || argv[0] == "-h"))) {
    if (argv.empty()) return usage_error("expected add, list or run", kUsage);
    std::printf(
        "usage: %s\n"
        "       %s\n"
        "       %s\n"
        "The programs of a launcher menu: the module \"SHELL\" of FILE holds one line per\n"
        "program, its directory and its command line in quotes.\n\n"
        "add puts the item TEXT into menu module MENU behind line ANCHOR and its\n"
        "siblings (a separator \"-\" first when ANCHOR has none after it), and DIR and\n"
        "COMMAND at the end of \"SHELL\" (made when missing); it prints the program's\n"
        "number, its line of \"SHELL\". Where the locale is UTF-8, MENU and TEXT are\n"
        "read as UTF-8 and stored in code page 437, as cdf setparm reads its arguments;\n"
        "DIR and COMMAND are stored as given. list prints the programs as\n"
        "N \"DIR\" \"COMMAND\".\n\n"
        "run shows the programs (the first 18) in a menu box; Enter runs the one\n"
        "chosen, Escape or \"Leave\" leaves. A command too long for the box shows its\n"
        "beginning and its end joined by \"\xC2\xBB\"; what runs is the command the box\n"
        "shows, as read when it was built. With N it runs program N and ends. A\n"
        "program runs through /bin/sh -c in its directory (a DOS path, through the\n"
        "drive map), the terminal handed to it; afterwards the screen is drawn again\n"
        "as it was. The file of --protect is read-only while a program runs and gets\n"
        "its permissions back afterwards, also when cdf is ended meanwhile (SIGTERM,\n"
        "SIGHUP, the terminal closed). A program's own exit status is not looked at.\n\n"
        "Exit 0 when a program was added or run, 1 when none was (nothing chosen, a\n"
        "directory that cannot be entered, a missing module or line), 2 for usage\n"
        "and file errors.\n\n"
        "%s",
        kAddUsage, kListUsage, kRunUsage, interactive_help().c_str());
    return 0;
  }
  std::vector<std::string> rest(argv.begin() + 1, argv.end());
  if (wants_help(rest)) return run_shell({"--help"});
  if (argv[0] == "add") {
    std::vector<std::string> args;
    int code = 0;
    if (!operands_only(rest, kAddUsage, args, code)) return code;
    return add(args);
  }
  if (argv[0] == "list") {
    std::vector<std::string> args;
    int code = 0;
    if (!operands_only(rest, kListUsage, args, code)) return code;
    return list(args);
  }
  if (argv[0] == "run") return run(rest);
  return usage_error("expected add, list or run, not '" + argv[0] + "'", kUsage);
}

const RegisterCommand shell_cmd({"shell", "add and run the programs of a launcher menu", run_shell});

}  // namespace
}  // namespace cdfkit::tools
