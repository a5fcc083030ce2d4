// The demonstration's "Designer": a tour dialog opened in the dialog
// designer. The designer works on a copy of the module in a file of its own,
// removed afterwards, so that the shipped file is never changed.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "cdf/cdfstore.h"
#include "cdf/dconst.h"
#include "demo/demo.h"
#include "screen/progerror.h"
#include "stddlg/designer.h"

namespace cdfkit {
namespace {

constexpr const char* kDesignedModule = "DLGDEMO2";  // frames and placement
constexpr i16 kDesignColour = 7;
constexpr i16 kDesignSlot = 1;  // the tours' lists and texts stay in slot 0

// A file of its own holding module `name` of the current slot's file as it
// stands there; its path in `path`. False when none could be made.
bool copymodule(const bstr& name, std::string& path) {
  StrArray lines(0, 0), comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(name, lines, comments, startpos, endpos)) return false;
  std::error_code ec;
  path = (std::filesystem::temp_directory_path(ec) / "cdfdesignXXXXXX").string();
  const int fd = ec ? -1 : ::mkstemp(path.data());
  if (fd < 0) return false;
  ::close(fd);
  const long n = lines.ubound();
  StrArray all(0, n + 2), allcomments(0, n + 2);
  all(1) = "\x1b\x1b" + name;
  for (long i = 1; i <= n; ++i) {
    all(i + 1) = lines(i);
    allcomments(i + 1) = comments.in_range(i) ? comments(i) : bstr();
  }
  all(n + 2) = "\x1b\x1b";
  auto& cdf = cdfstate();
  const i16 saved = cdf.CDFno;
  cdf.CDFno = kDesignSlot;
  cdfopen(path);
  i32 start = 0, end = 0;
  const bool written = cdf.cdffile(kDesignSlot) != 0 && writemodule(all, allcomments, start, end);
  if (!written && cdf.cdffile(kDesignSlot) != 0) cdfclose();
  cdf.CDFno = saved;
  if (!written) std::filesystem::remove(path, ec);
  return written;
}

}  // namespace

void designerdemo() {
  std::string path;
  if (!copymodule(kDesignedModule, path)) {
    progerror(bstr("The designer's copy of ") + kDesignedModule + " could not be made");
    return;
  }
  auto& cdf = cdfstate();
  const i16 saved = cdf.CDFno;
  cdf.CDFno = kDesignSlot;
  designdialog(kDesignedModule, kDesignColour);
  cdfclose();
  cdf.CDFno = saved;
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace cdfkit
