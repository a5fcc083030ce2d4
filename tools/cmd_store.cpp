// cdf list / show / getparm / setparm: module lookup and the "Setparms"
// settings of a CDF file, from the shell.
#include <cstdio>

#include "cdf/cdfstore.h"
#include "platform/dos.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "tools/shelltext.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kListUsage = "cdf list FILE [--utf8 | --raw]";
constexpr const char* kShowUsage = "cdf show FILE MODULE [--utf8 | --raw]";
constexpr const char* kGetUsage = "cdf getparm FILE KEY [--utf8 | --raw]";
constexpr const char* kSetUsage = "cdf setparm FILE KEY VALUE [--raw]";

bool write_out(const bstr& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

// How the commands that print a file's text write it: shown (as glyphs) on a
// terminal or with --utf8, as stored to a pipe or with --raw.
constexpr const char* kOutputHelp =
    "To a terminal every byte is written as its PC glyph in UTF-8 (ESC as\n"
    "\xE2\x86\x90), so that no control byte of the file reaches the terminal; to a\n"
    "pipe or a file bytes are written as stored (code page 437). --utf8 writes\n"
    "glyphs, --raw stored bytes, wherever the output goes.\n";

// The options --utf8 and --raw; false (a usage error reported) for both.
bool output_form(const Arguments& a, const char* usage, bool& glyphs, int& code) {
  if (a.has("--utf8") && a.has("--raw")) {
    code = usage_error("--utf8 and --raw exclude each other", usage);
    return false;
  }
  glyphs = shown_on_stdout(a.has("--raw"), a.has("--utf8"));
  return true;
}

bool write_text(const bstr& text, bool glyphs) { return write_out((glyphs ? shown(text) : text) + "\n"); }

[[gnu::cold]] int run_list(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Prints the names of the modules of FILE, one per line, in file order.\n"
        "%s"
        "Exit 2 for usage and file errors (a file whose lines end in LF alone,\n"
        "which hides every module, included).\n",
        kListUsage, kOutputHelp);
    return 0;
  }
  Arguments a;
  std::string error;
  if (!parse_arguments(argv, {"--utf8", "--raw"}, a, error)) return usage_error(error, kListUsage);
  bool glyphs = false;
  int code = 0;
  if (!output_form(a, kListUsage, glyphs, code)) return code;
  const auto& args = a.operands;
  if (args.size() != 1) return usage_error("expected one CDF file", kListUsage);
  bstr text;
  const ProgerrorScope told(reports_on_stderr("list"));
  if (!read_existing("list", args[0], text)) return end_command(2);
  StrArray names;
  i32 n = 0;
  modulenames(text, names, n);
  // Lines that end in LF alone hide every header: told, not listed as none.
  if (n == 0 && text.find("\x1b\x1b") != bstr::npos && !lineend_hint().empty()) {
    std::fprintf(stderr, "cdf list: %s holds no module%s\n", shown_host(args[0]).c_str(),
                 lineend_hint().c_str());
    return end_command(2);
  }
  for (i32 i = 1; i <= n; ++i) write_text(names(i), glyphs);
  return end_command(0);
}

[[gnu::cold]] int run_show(const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::printf(
        "usage: %s\n"
        "Prints the lines of MODULE as the toolkit reads them, one per line, each\n"
        "followed by the comment cut off it exactly as stored.\n"
        "%s"
        "Exit 1 when the file has no such module, 2 for usage and file errors.\n",
        kShowUsage, kOutputHelp);
    return 0;
  }
  Arguments a;
  std::string error;
  if (!parse_arguments(args, {"--utf8", "--raw"}, a, error)) return usage_error(error, kShowUsage);
  bool utf8 = false;
  int code = 0;
  if (!output_form(a, kShowUsage, utf8, code)) return code;
  const auto& plain = a.operands;
  if (plain.size() != 2) return usage_error("expected a CDF file and a module name", kShowUsage);
  const ProgerrorScope told(reports_on_stderr("show"));
  if (!open_existing("show", plain[0])) return end_command(2);
  const bstr name = module_argument(plain[1]);
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(name, lines, comments, startpos, endpos)) {
    report_no_module("show", plain[0], name);
    return end_command(1);
  }
  for (long i = 1; i <= lines.ubound(); ++i) {
    bstr line = lines(i) + (comments.in_range(i) ? comments(i) : bstr());
    write_text(line, utf8);
  }
  return end_command(0);
}

[[gnu::cold]] int run_getparm(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Prints the value that the module \"Setparms\" of FILE gives to KEY: the rest\n"
        "of the first line that starts with KEY and \"=\" (KEY without regard to case).\n"
        "%s"
        "Exit 1 when no line matches, 2 for usage and file errors.\n",
        kGetUsage, kOutputHelp);
    return 0;
  }
  Arguments a;
  std::string error;
  if (!parse_arguments(argv, {"--utf8", "--raw"}, a, error)) return usage_error(error, kGetUsage);
  bool glyphs = false;
  int code = 0;
  if (!output_form(a, kGetUsage, glyphs, code)) return code;
  const auto& args = a.operands;
  if (args.size() != 2) return usage_error("expected a CDF file and a key", kGetUsage);
  bstr key;
  if (!argument_text(args[1], key, error)) return usage_error(error, kGetUsage);
  const ProgerrorScope told(reports_on_stderr("getparm"));
  if (!open_existing("getparm", args[0])) return end_command(2);
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule("Setparms", lines, comments, startpos, endpos)) {
    std::fprintf(stderr, "cdf getparm: %s has no module 'Setparms'%s\n", shown_host(args[0]).c_str(),
                 lineend_hint().c_str());
    return end_command(1);
  }
  if (parmline(lines, static_cast<i32>(lines.ubound()), key) == 0) {
    std::fprintf(stderr, "cdf getparm: %s has no key '%s' in Setparms\n", shown_host(args[0]).c_str(),
                 shown(key).c_str());
    return end_command(1);
  }
  write_text(getparm(key), glyphs);
  return end_command(0);
}

[[gnu::cold]] int run_setparm(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Stores KEY=VALUE in the module \"Setparms\" of FILE: the first line that\n"
        "starts with KEY (without regard to case) is replaced, else the line is added\n"
        "at the end. Exit 1 when FILE has no \"Setparms\" module (nothing is written),\n"
        "2 for usage and file errors, and when the value was not stored because the\n"
        "file cannot be written or the line would not read back as VALUE (an\n"
        "apostrophe starts a comment). Put '--' before a VALUE that starts with \"-\"\n"
        "and a letter.\n"
        "Where the locale is UTF-8 (or CDFKIT_UTF8=1) KEY and VALUE are read as\n"
        "UTF-8 and stored in code page 437, as cdf run reads --value; a character\n"
        "the code page lacks is a usage error. --raw stores the bytes as given (the\n"
        "form 'cdf getparm --raw' prints).\n",
        kSetUsage);
    return 0;
  }
  Arguments a;
  std::string error;
  if (!parse_arguments(argv, {"--raw"}, a, error)) return usage_error(error, kSetUsage);
  const auto& args = a.operands;
  if (args.size() != 3) return usage_error("expected a CDF file, a key and a value", kSetUsage);
  bstr key = args[1], value = args[2];
  if (!a.has("--raw") && (!argument_text(args[1], key, error) || !argument_text(args[2], value, error)))
    return usage_error(error, kSetUsage);
  if (key.empty() || key.find('=') != std::string::npos)
    return usage_error("a key is a non-empty word without \"=\"", kSetUsage);
  // A line break or ESC would end the line, or the module, early.
  if ((key + value).find_first_of("\r\n\x1b") != std::string::npos)
    return usage_error("key and value must not hold CR, LF or ESC", kSetUsage);
  const ProgerrorScope told(reports_on_stderr("setparm"));
  if (!open_existing("setparm", args[0])) return end_command(2);
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule("Setparms", lines, comments, startpos, endpos)) {
    std::fprintf(stderr, "cdf setparm: %s has no module 'Setparms'%s\n", shown_host(args[0]).c_str(),
                 lineend_hint().c_str());
    return end_command(1);
  }
  if (!setparm(key, value)) {
    // The toolkit's report above says why the line would not have read back
    // as the value; a file that cannot be written is said here, where the
    // user can do something about it.
    const bool writable = platform::file_writable(cdfstate().cdffile(0));
    std::fprintf(stderr, "cdf setparm: %s: %s not stored%s\n", shown_host(args[0]).c_str(),
                 shown(key).c_str(), writable ? "" : " (the file cannot be written)");
    return end_command(2);
  }
  return end_command(0);
}

const RegisterCommand list_cmd({"list", "the module names of a CDF file", run_list});
const RegisterCommand show_cmd({"show", "the lines of a module", run_show});
const RegisterCommand getparm_cmd({"getparm", "a value of the Setparms module", run_getparm});
const RegisterCommand setparm_cmd({"setparm", "store a value in the Setparms module", run_setparm});

}  // namespace
}  // namespace cdfkit::tools
