// cdf export / cdf import: the readable UTF-8 form of a CDF file and back.
#include <cstdio>
#include <filesystem>

#include "platform/dos.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "util/cdftext.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kExportUsage = "cdf export FILE [TEXTFILE]";
constexpr const char* kImportUsage = "cdf import TEXTFILE CDFFILE";

// Reads an existing file, or standard input for "-"; reports what fails.
bool read_all(const char* command, const std::string& name, std::string& out) {
  if (name == "-") {
    if (read_stream(stdin, out)) return true;
  } else {
    std::string host;
    if (!existing_file(command, name, host)) return false;
    if (read_host_file(host, out)) return true;
  }
  std::fprintf(stderr, "cdf %s: %s: cannot read\n", command, shown_host(name).c_str());
  return false;
}

// Written as the store writes a definition file back (platform/dos.h): a
// unique temporary file beside the target, renamed over it, so that a failed
// write never leaves half a file and no other file is touched.
// A target that is the source itself (a link to it included) is refused:
// the conversion would replace the only copy of the file by its other form.
bool write_all(const char* command, const std::string& source, const std::string& name,
               const std::string& data) {
  std::error_code ec;
  if (std::filesystem::equivalent(source, name, ec)) {
    std::fprintf(stderr, "cdf %s: %s: is the file being read; give another name\n", command,
                 shown_host(name).c_str());
    return false;
  }
  std::string why;
  if (platform::write_file_atomic(name, data, why)) return true;
  std::fprintf(stderr, "cdf %s: %s: cannot write: %s\n", command, shown_host(name).c_str(), why.c_str());
  return false;
}

[[gnu::cold]] int run_export(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Writes a CDF file as UTF-8 text (to TEXTFILE, or to standard output):\n"
        "every byte as its code page 437 glyph, ESC as \xE2\x86\x90, NUL as \xE2\x90\x80, a tab as a tab "
        "and\n"
        "CR LF as a line break. A lone CR or LF appears as its glyph (\xE2\x99\xAA, \xE2\x97\x99).\n"
        "TEXTFILE '-' is standard output. 'cdf import' turns the text back into the\n"
        "same bytes. FILE in the text form already is written as export writes it.\n"
        "Exit 2 for usage and file errors.\n",
        kExportUsage);
    return 0;
  }
  std::vector<std::string> args;
  int code = 0;
  if (!operands_only(argv, kExportUsage, args, code)) return code;
  if (args.empty() || args.size() > 2)
    return usage_error("expected a CDF file and at most a text file", kExportUsage);
  std::string bytes;
  if (!read_all("export", args[0], bytes)) return 2;
  if (is_cdf_text(bytes)) {
    // The text form already: written again as export writes it, not
    // exported a second time.
    std::string_view stored = bytes;
    if (stored.substr(0, 3) == "\xEF\xBB\xBF") stored.remove_prefix(3);
    bstr decoded;
    std::string error;
    if (!text_to_cdf(stored, decoded, error)) {
      std::fprintf(stderr, "cdf export: %s: %s\n", shown_host(args[0]).c_str(), error.c_str());
      return 2;
    }
    bytes = decoded;
  }
  std::string text = cdf_to_text(bytes);
  if (args.size() == 2 && args[1] != "-") {
    return write_all("export", args[0], args[1], text) ? 0 : 2;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 2;
}

[[gnu::cold]] int run_import(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Turns the UTF-8 text written by 'cdf export' back into a CDF file: each glyph\n"
        "becomes its code page 437 byte, \xE2\x90\x80 NUL, a tab a tab, a line break CR LF.\n"
        "TEXTFILE '-' reads standard input. A character outside the 256 glyphs is an\n"
        "error naming its line and column; CDFFILE is then left as it was. It is replaced\n"
        "whole (a symbolic link keeps pointing to it, its mode is kept); a read-only\n"
        "one is refused. Exit 2 for such errors, usage and file errors.\n",
        kImportUsage);
    return 0;
  }
  std::vector<std::string> args;
  int code = 0;
  if (!operands_only(argv, kImportUsage, args, code)) return code;
  if (args.size() != 2) return usage_error("expected a text file and a CDF file", kImportUsage);
  std::string text;
  if (!read_all("import", args[0], text)) return 2;
  bstr bytes;
  std::string error;
  if (!text_to_cdf(text, bytes, error)) {
    std::fprintf(stderr, "cdf import: %s: %s\n", shown_host(args[0]).c_str(), error.c_str());
    return 2;
  }
  if (bytes.size() > 32767)
    std::fprintf(stderr, "cdf import: warning: %s is %zu bytes; definition files hold at most 32767\n",
                 args[1].c_str(), bytes.size());
  return write_all("import", args[0], args[1], bytes) ? 0 : 2;
}

const RegisterCommand export_cmd({"export", "write a CDF file as readable UTF-8 text", run_export});
const RegisterCommand import_cmd({"import", "turn exported UTF-8 text back into a CDF file", run_import});

}  // namespace
}  // namespace cdfkit::tools
