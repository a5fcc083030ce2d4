// Definition files of arbitrary bytes: every module the file names is looked
// up, and a "Setparms" module is written to. A module found must end where
// its end marker stands; a setting reported as stored must be read back, with
// every byte outside the module left as it was.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "cdf/cdfstore.h"
#include "fuzz/fuzz.h"
#include "util/basic.h"

using namespace cdfkit;

namespace {

// The file lives in memory where there is /dev/shm: the writer's fsync costs
// nothing there.
const std::string& file_path() {
  static std::string path = [] {
    std::string dir =
        access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
    std::string tmpl = dir + "/cdfkit-fuzz-XXXXXX";
    if (!mkdtemp(tmpl.data())) fuzz::fail("mkdtemp", tmpl);
    return tmpl + "/F.CDF";
  }();
  // libFuzzer ends a run with exit(): the directory goes with it.
  static bool cleanup = [] {
    return std::atexit([] {
             unlink(path.c_str());
             rmdir(path.substr(0, path.rfind('/')).c_str());
           }) == 0;
  }();
  (void)cleanup;
  return path;
}

void write_file(const std::string& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    fuzz::fail("write", path);
  close(fd);
}

std::string read_file(const std::string& path) {
  std::string out;
  int fd = open(path.c_str(), O_RDONLY);
  char buf[65536];
  for (ssize_t n; fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  if (fd >= 0) close(fd);
  return out;
}

void check_module(const std::string& text, const bstr& name) {
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(name, lines, comments, startpos, endpos)) return;
  FUZZ_EXPECT(endpos >= 1 && static_cast<std::size_t>(endpos) + 1 <= text.size(), name);
  FUZZ_EXPECT(text.compare(static_cast<std::size_t>(endpos) - 1, 2, "\x1b\x1b") == 0, name);
  for (long i = 1; i <= lines.ubound(); ++i) FUZZ_EXPECT(lines(i).find("\r\n") == bstr::npos, name);
}

void check_setparm(const std::string& text, const std::string& path) {
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule("Setparms", lines, comments, startpos, endpos)) return;
  if (!setparm("FUZZ", "v1")) return;
  std::string after = read_file(path);
  std::string before_module = text.substr(0, static_cast<std::size_t>(startpos) - 1);
  std::string behind_module = text.substr(static_cast<std::size_t>(endpos) - 1);
  FUZZ_EXPECT(after.compare(0, before_module.size(), before_module) == 0,
              "bytes in front of Setparms changed");
  FUZZ_EXPECT(
      after.size() >= before_module.size() + behind_module.size() &&
          after.compare(after.size() - behind_module.size(), behind_module.size(), behind_module) == 0,
      "bytes behind Setparms changed");
  FUZZ_EXPECT(getparm("FUZZ") == "v1", "setparm reported success, getparm reads \"" + getparm("FUZZ") + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quiet_reports();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string& path = file_path();
  write_file(path, text);
  cdfopen(path);
  StrArray names;
  i16 count = 0;
  modulenames(text, names, count);
  for (i16 i = 1; i <= count && i <= 16; ++i) check_module(text, names(i));
  getparm("COLOR");
  check_setparm(text, path);
  cdfclose();
  return 0;
}
