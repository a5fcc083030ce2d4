// Subcommands of `cdf`. Each tools/cmd_*.cpp defines its commands and
// registers them with a static `RegisterCommand`. The entry points of the
// commands that work on files or run the designer, rather than show a box,
// are [[gnu::cold]]: the optimiser then lays them, and what only they call,
// apart from the code a box runs, so that starting a box maps fewer pages.
#pragma once

#include <string>
#include <vector>

namespace cdfkit::tools {

struct Command {
  const char* name;
  const char* summary;  // one line for `cdf --help`
  // args excludes the program and command names. Returns the exit code:
  // 0 success, 1 "not found" (or reports), 2 usage or file errors.
  int (*run)(const std::vector<std::string>& args);
};

struct RegisterCommand {
  explicit RegisterCommand(const Command& c);
};

const std::vector<Command>& commands();

// True when args hold --help or -h (before a "--").
bool wants_help(const std::vector<std::string>& args);
// Prints "cdf COMMAND: MESSAGE" and the usage line on stderr, COMMAND being
// the word after "cdf" in `usage`; returns 2.
int usage_error(const std::string& message, const char* usage);

// A command's arguments split into operands and the options it knows. An
// argument that starts with "-" and a letter or a second "-" is an option;
// "-" alone (standard input or output) and "-5" are operands, and so is every
// argument after "--".
struct Arguments {
  std::vector<std::string> operands;
  std::vector<std::string> options;
  bool has(const std::string& option) const;
};
// False, with "unknown option 'X'" in `error`, for an option not in `known`.
bool parse_arguments(const std::vector<std::string>& args, const std::vector<std::string>& known,
                     Arguments& out, std::string& error);
// The operands of a command without options of its own; false for an option,
// reported as a usage error, with its exit code in `code`.
bool operands_only(const std::vector<std::string>& args, const char* usage,
                   std::vector<std::string>& operands, int& code);

}  // namespace cdfkit::tools
