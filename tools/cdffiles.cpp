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
#include "platform/dos.h"
#include "platform/pc.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "startup/toolkit.h"
#include "tools/diagnostics.h"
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
    std::fprintf(stderr, "cdf %s: %s: no such file\n", command, file.c_str());
    return false;
  }
  if (!std::filesystem::is_regular_file(host, ec)) {
    std::fprintf(stderr, "cdf %s: %s: not a file\n", command, file.c_str());
    return false;
  }
  return true;
}

bool open_existing(const char* command, const std::string& file) {
  std::string host;
  if (!existing_file(command, file, host)) return false;
  set_progerror_sink([command](const bstr& m) { report(command, m); });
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
    std::fprintf(stderr, "cdf %s: %s: cannot read\n", command, file.c_str());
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

namespace {

// The host path of definition file `name` beside the program, when it is
// there and is not `file` itself. Looked at on the host directly: the
// program's directory is a host path already, with nothing to search.
bool beside_program(const char* name, const std::string& file, std::string& path) {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return false;
  path = (exe.parent_path() / name).string();
  if (!std::filesystem::is_regular_file(path, ec)) return false;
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
  cdf.CDFno = 1;
  const i16 wasopen = cdf.cdffile(1);
  if (wasopen == 0) open_definition(other);
  if (readmodule(listname, lines, comments, startpos, endpos)) loadcolorlist(lines);
  if (wasopen == 0) cdfclose();
  cdf.CDFno = saved;
}

void open_standard_file(const std::string& file) {
  std::string other;
  if (!beside_program("DWXDEMO.CDF", file, other)) return;
  auto& cdf = cdfstate();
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
  set_progerror_sink(nullptr);
  if (std::fflush(stdout) != 0) return 2;
  return code;
}

}  // namespace cdfkit::tools
