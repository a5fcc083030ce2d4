#include "tools/cdffiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>

#include "cdf/cdfstore.h"
#include "cdf/dconst.h"
#include "dialog/colorlist.h"
#include "dialog/messages.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "startup/toolkit.h"
#include "tools/diagnostics.h"
#include "tools/shelltext.h"
#include "util/files.h"

namespace cdfkit::tools {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool decode_text(std::string_view stored, bstr& bytes, CdfTextError& error) {
  if (stored.substr(0, kByteOrderMark.size()) == kByteOrderMark) stored.remove_prefix(kByteOrderMark.size());
  return text_to_cdf(stored, bytes, error);
}

// The text form as the file at hand writes it.
std::shared_ptr<const platform::FileForm> text_form(const std::string& stored) {
  auto form = std::make_shared<platform::FileForm>();
  form->decode = [](const std::string& now, std::string& bytes) {
    CdfTextError error;
    return decode_text(now, bytes, error);
  };
  const bool bom = stored.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0;
  const std::size_t lf = stored.find('\n');
  const bool crlf = lf != std::string::npos && lf > 0 && stored[lf - 1] == '\r';
  form->encode = [bom, crlf](const std::string& bytes) {
    std::string text = cdf_to_text(bytes);
    if (crlf) {
      std::string with;
      with.reserve(text.size() + text.size() / 16);
      for (char c : text) {
        if (c == '\n') with += '\r';
        with += c;
      }
      text = std::move(with);
    }
    return bom ? std::string(kByteOrderMark) + text : text;
  };
  return form;
}

std::string where(const std::string& file, const CdfTextError& e) {
  return file + ":" + std::to_string(e.line) + ":" + std::to_string(e.column) + ": " + e.message;
}

}  // namespace

bool open_definition(const std::string& file, CdfTextError* error) {
  cdfopen(file);
  auto& cdf = cdfstate();
  const i16 f = cdf.cdffile(cdf.CDFno);
  if (f == 0) return false;
  // A file in the toolkit's own form holds an ESC (the module headers), and
  // the text form never does: most files tell which they are within their
  // first piece, and only the text form is read whole.
  bstr stored;
  const i32 size = platform::file_length(f);
  if (size < 0 || !platform::file_read(f, 1, std::min<i32>(size, 65536), stored)) return true;
  if (stored.find('\x1b') != bstr::npos) return true;
  if (!platform::file_read_all(f, stored) || !is_cdf_text(stored)) return true;
  bstr bytes;
  CdfTextError e;
  if (!decode_text(stored, bytes, e)) {
    if (error) *error = e;
    cdfclose();
    return false;
  }
  platform::file_set_form(f, text_form(stored));
  return true;
}

bool definition_bytes(const std::string& host, bstr& bytes, CdfTextError& error) {
  bstr stored;
  if (!read_host_file(host, stored)) {
    error = {0, 0, "cannot read"};
    return false;
  }
  if (!is_cdf_text(stored)) {
    bytes = std::move(stored);
    return true;
  }
  return decode_text(stored, bytes, error);
}

bool existing_file(const char* command, const std::string& file, std::string& host) {
  std::error_code ec;
  if (!platform::host_path(file, host) || !std::filesystem::exists(host, ec)) {
    std::fprintf(stderr, "cdf %s: %s: no such file\n", command, shown_host(file).c_str());
    return false;
  }
  if (!std::filesystem::is_regular_file(host, ec)) {
    std::fprintf(stderr, "cdf %s: %s: not a file\n", command, shown_host(file).c_str());
    return false;
  }
  return true;
}

bool open_existing(const char* command, const std::string& file) {
  std::string host;
  if (!existing_file(command, file, host)) return false;
  reset_toolkit();
  CdfTextError error;
  if (!open_definition(file, &error)) {
    if (!error.message.empty())
      std::fprintf(stderr, "cdf %s: %s\n", command, where(shown_host(file), error).c_str());
    return false;
  }
  return true;
}

bool read_existing(const char* command, const std::string& file, bstr& text) {
  if (!open_existing(command, file)) return false;
  if (!platform::file_read_all(cdfstate().cdffile(0), text)) {
    std::fprintf(stderr, "cdf %s: %s: cannot read\n", command, shown_host(file).c_str());
    return false;
  }
  return true;
}

bool read_stream(std::FILE* f, std::string& out) {
  out.clear();
  char buf[65536];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  return !std::ferror(f);
}

bool read_line(std::FILE* f, std::string& line) {
  line.clear();
  int c;
  while ((c = std::getc(f)) != EOF && c != '\n') line += static_cast<char>(c);
  return c == '\n' || !line.empty();
}

bool read_host_file(const std::string& path, std::string& out) {
  out.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const bool ok = read_stream(f, out);
  std::fclose(f);
  return ok;
}

std::string lineend_hint() {
  bstr text;
  const i16 f = cdfstate().cdffile(0);
  if (f <= 0 || !platform::file_read_all(f, text)) return {};
  if (text.find('\n') == bstr::npos || text.find("\r\n") != bstr::npos) return {};
  return " (its lines end in LF alone; a CDF file needs CR LF)";
}

bstr module_argument(const std::string& arg) {
  bstr bytes;
  if (!shell_utf8() || !cp437::text_from_utf8(arg, bytes) || bytes == arg) return arg;
  i32 linestart = 0, body = 0;
  if (!findheader(bytes, linestart, body) && findheader(arg, linestart, body)) return arg;
  return bytes;
}

void report_no_module(const char* command, const std::string& file, const bstr& name) {
  // A name typed in a UTF-8 shell with a character the code page lacks was
  // looked up as its bytes (module_argument): it is told as it was typed,
  // not as the glyphs of those bytes.
  bstr bytes;
  cp437::TextError bad;
  const bool typed =
      shell_utf8() && !cp437::text_from_utf8(name, bytes, &bad) && bad.message.starts_with("character ");
  std::fprintf(stderr, "cdf %s: %s has no module '%s'%s\n", command, shown_host(file).c_str(),
               (typed ? shown_host(name) : shown(name)).c_str(), lineend_hint().c_str());
}

std::string toolkit_file(const char* name) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  std::string path = (exe.parent_path() / name).string();
  if (std::filesystem::is_regular_file(path, ec)) return path;
  if (platform::host_path(datadir() + name, path) && std::filesystem::is_regular_file(path, ec)) return path;
  return {};
}

namespace {

// toolkit_file's `name` in `path`, when it is there and is not `file`
// itself.
bool beside_program(const char* name, const std::string& file, std::string& path) {
  path = toolkit_file(name);
  if (path.empty()) return false;
  std::error_code ec;
  std::string host;
  return !platform::host_path(file, host) || !std::filesystem::equivalent(path, host, ec);
}

}  // namespace

void load_display_colours(const std::string& file) {
  auto& s = screenstate();
  bstr listname;
  displaysetup(listname);
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (readmodule(listname, lines, comments, startpos, endpos)) {
    loadcolorlist(lines);
    return;
  }
  std::string other;
  if (!beside_program(s.displaytype == 0 ? "MONOCOL.CDF" : "DWXDEMO.CDF", file, other)) return;
  auto& cdf = cdfstate();
  const i16 saved = cdf.CDFno;
  // The standard file is open already (run_on_screen opens it first): its
  // slot serves, rather than the same file opened and read once more.
  const i16 standard = cdf.cdffile(MAXCDF);
  std::error_code ec;
  if (standard != 0 && std::filesystem::equivalent(platform::file_host_path(standard), other, ec)) {
    cdf.CDFno = MAXCDF;
    if (readmodule(listname, lines, comments, startpos, endpos)) loadcolorlist(lines);
    cdf.CDFno = saved;
    return;
  }
  cdf.CDFno = 1;
  const i16 wasopen = cdf.cdffile(1);
  if (wasopen == 0) open_definition(other);
  if (readmodule(listname, lines, comments, startpos, endpos)) loadcolorlist(lines);
  if (wasopen == 0) cdfclose();
  cdf.CDFno = saved;
}

void open_standard_file(const std::string& file) {
  auto& cdf = cdfstate();
  if (cdf.cdffile(MAXCDF) != 0) {
    setstandardslot(MAXCDF);
    return;
  }
  std::string other;
  if (!beside_program("DWXDEMO.CDF", file, other)) return;
  cdf.CDFno = MAXCDF;
  open_definition(other);
  cdf.CDFno = 0;
  if (cdf.cdffile(MAXCDF) != 0) setstandardslot(MAXCDF);
}

void start_screen(const std::string& file, i16 desktop) {
  initglobals();
  mousesetup();
  load_display_colours(file);
  setcolorset(desktop);
  clearscreen();
}

int end_command(int code) {
  reset_toolkit();
  if (std::fflush(stdout) != 0) return 2;
  return code;
}

ScreenRun run_on_screen(const char* command, const InteractiveOptions& options, const std::string& file,
                        i16 desktop, const std::function<void()>& body) {
  // Reports wait until the screen has given the terminal back.
  HeldReports reports(command);
  open_standard_file(file);
  const i32 unwritten_before = cdfstate().unwritten;
  ScreenRun run;
  run.code = run_interactive(options, [&] {
    start_screen(file, desktop);
    body();
    return 0;
  });
  setstandardslot(-1);
  reports.report_all();
  run.reported = !reports.empty();
  run.unwritten = cdfstate().unwritten != unwritten_before;
  return run;
}

int end_command(const ScreenRun& run, int code) { return end_command(run.unwritten ? 2 : code); }

}  // namespace cdfkit::tools
