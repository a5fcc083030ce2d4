#include "tools/cdffiles.h"

#include <cstdio>
#include <filesystem>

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
  reset_cdfstate();
  cdfopen(file);
  return cdfstate().cdffile(0) != 0;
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
  if (wasopen == 0) cdfopen(other);
  if (readmodule(listname, lines, comments, startpos, endpos)) loadcolorlist(lines);
  if (wasopen == 0) cdfclose();
  cdf.CDFno = saved;
}

void open_standard_file(const std::string& file) {
  std::string other;
  if (!beside_program("DWXDEMO.CDF", file, other)) return;
  auto& cdf = cdfstate();
  cdf.CDFno = MAXCDF;
  cdfopen(other);
  cdf.CDFno = 0;
  if (cdf.cdffile(MAXCDF) != 0) setstandardslot(MAXCDF);
}

void start_screen(const std::string& file, i16 desktop, std::vector<bstr>* reports) {
  reset_screenstate();
  // The reset takes the report sink with it.
  if (reports) set_progerror_sink([reports](const bstr& msg) { reports->push_back(msg); });
  initglobals();
  mousesetup();
  load_display_colours(file);
  setcolorset(desktop);
  auto& v = platform::pc().video;
  for (int r = 1; r <= v.rows; ++r) printat(r, 1, space(v.cols));
}

int end_command(int code) {
  reset_cdfstate();
  set_progerror_sink(nullptr);
  if (std::fflush(stdout) != 0) return 2;
  return code;
}

}  // namespace cdfkit::tools
