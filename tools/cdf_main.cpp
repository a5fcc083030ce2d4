#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>

#include "startup/interactive.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "util/basic.h"

namespace cdfkit::tools {

std::vector<Command>& registry() {
  static std::vector<Command> r;
  return r;
}

RegisterCommand::RegisterCommand(const Command& c) { registry().push_back(c); }

const std::vector<Command>& commands() { return registry(); }

bool wants_help(const std::vector<std::string>& args) {
  for (auto& a : args) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

int usage_error(const std::string& message, const char* usage) {
  const std::string u = usage;
  const std::size_t end = u.find(' ', u.find(' ') + 1);  // "cdf NAME"
  // The message quotes arguments, which may hold a file's bytes.
  std::fprintf(stderr, "%s: %s\nusage: %s\n", u.substr(0, end).c_str(), shown_host(message).c_str(), usage);
  return 2;
}

bool Arguments::has(const std::string& option) const {
  return std::find(options.begin(), options.end(), option) != options.end();
}

bool parse_arguments(const std::vector<std::string>& args, const std::vector<std::string>& known,
                     Arguments& out, std::string& error) {
  out = Arguments();
  bool options_end = false;
  for (const auto& a : args) {
    const bool option = !options_end && a.size() > 1 && a[0] == '-' &&
                        (a[1] == '-' || std::isalpha(static_cast<unsigned char>(a[1])));
    if (!option) {
      out.operands.push_back(a);
    } else if (a == "--") {
      options_end = true;
    } else if (std::find(known.begin(), known.end(), a) != known.end()) {
      out.options.push_back(a);
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  return true;
}

bool operands_only(const std::vector<std::string>& args, const char* usage,
                   std::vector<std::string>& operands, int& code) {
  Arguments a;
  std::string error;
  if (!parse_arguments(args, {}, a, error)) {
    code = usage_error(error, usage);
    return false;
  }
  operands = a.operands;
  return true;
}

}  // namespace cdfkit::tools

namespace {

// The commands by what they are for; a command in no group is listed at the
// end, so none is ever left out.
struct Group {
  const char* title;
  std::vector<std::string> names;
};
const std::vector<Group>& groups() {
  static const std::vector<Group> g = {
      {"files and modules", {"list", "show", "export", "import", "getparm", "setparm"}},
      {"checking", {"check", "compile", "calc"}},
      {"running modules", {"run", "box", "view", "menu", "field", "select", "colors", "shell", "keys"}},
  };
  return g;
}

void print_help(FILE* out) {
  std::fprintf(out,
               "usage: cdf COMMAND [ARGS...]\n"
               "       cdf --version\n"
               "Works with CDF definition files from the shell: lists, shows, checks and\n"
               "changes their modules, and runs dialogs, menus, text modules and the standard\n"
               "dialogs as a program does, in the terminal or headless.\n");
  const auto& all = cdfkit::tools::commands();
  std::vector<std::string> listed;
  for (const auto& g : groups()) {
    std::fprintf(out, "\n%s:\n", g.title);
    for (const auto& name : g.names)
      for (auto& c : all)
        if (name == c.name) {
          std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
          listed.push_back(name);
        }
  }
  bool other = false;
  for (auto& c : all)
    if (std::find(listed.begin(), listed.end(), c.name) == listed.end()) {
      if (!other) std::fprintf(out, "\nother:\n");
      other = true;
      std::fprintf(out, "  %-10s %s\n", c.name, c.summary);
    }
  std::fprintf(out,
               "\n"
               "'cdf COMMAND --help' describes one command. A CDF file is code page 437 text\n"
               "with CR LF line ends; 'cdf export' and 'cdf import' turn it into readable\n"
               "UTF-8 (ESC as \u2190) and back. Every command that opens FILE takes that text\n"
               "form as well (told apart by content) and keeps it text when it writes into\n"
               "it. Commands that write (setparm, import, run with \"store\" items, menu,\n"
               "colors, shell add) change the file itself: work on a copy. A missing FILE is\n"
               "reported, never created.\n"
               "\n"
               "Interactive commands take the terminal on /dev/tty, or run headless with\n"
               "--headless and --keys KEYS, printing the final screen with --screen (as\n"
               "text, attributes, SVG or HTML). CDFKIT_ADAPTER=mono|hercules|cga|ega|vga or\n"
               "NO_COLOR choose the display; CDFKIT_DRIVES maps DOS drives to directories.\n"
               "\n"
               "examples:\n"
               "  cdf check FORMS.CDF                  report faults as FILE:LINE:COLUMN: error: ...\n"
               "  cdf run --watch FORMS.CDF ORDER      run a dialog again on every save\n"
               "  cdf run FORMS.CDF ORDER --keys \"str:Ann Enter\" --screen\n"
               "\n"
               "Exit 0 on success, 1 for a negative answer (something asked for is not\n"
               "there, faults reported, a dialog or selection left with Escape), 2 for usage\n"
               "and file errors and when a module cannot be run at all (cdf run, menu and\n"
               "colors on a missing module); 'cdf COMMAND --help' gives each command's\n"
               "codes. An argument after '--' is never taken as an option. The manuals:\n"
               "docs/cdf-language.md and docs/api.md.\n");
}

// The exit code of command `name` (empty: cdf itself) that ended with
// `code`: what it wrote to standard output and did not land (a full disk, a
// closed descriptor) is told, and is no success. cdf box tells it itself,
// with its own code for errors.
int finished(const std::string& name, int code) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
  if (name == "box") return code;
  std::fprintf(stderr, "cdf%s%s: standard output could not be written\n", name.empty() ? "" : " ",
               name.c_str());
  return code == 0 ? 2 : code;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace cdfkit::tools;
  if (argc < 2) {
    print_help(stderr);
    return 2;
  }
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    print_help(stdout);
    return finished("", 0);
  }
  if (name == "--version") {
    std::printf("%s\n", cdfkit::version_line("cdf").c_str());
    return finished("", 0);
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  for (auto& c : commands()) {
    if (name == c.name) {
      try {
        return finished(c.name, c.run(args));
      } catch (const cdfkit::BasicError& e) {
        std::fprintf(stderr, "cdf %s: %s\n", c.name, e.what());
        return 2;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "cdf %s: %s\n", c.name, e.what());
        return 2;
      }
    }
  }
  std::fprintf(stderr, "cdf: unknown command '%s' (see 'cdf --help')\n", shown_host(name).c_str());
  return 2;
}
