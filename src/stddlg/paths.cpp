#include "stddlg/paths.h"

#include <unordered_set>
#include <vector>

#include "platform/dos.h"
#include "util/files.h"

namespace cdfkit {
namespace {

const bstr kParent(1, kParentMark);

void replaceall(bstr& s, const bstr& what, const bstr& with) {
  for (std::size_t p = s.find(what); p != bstr::npos; p = s.find(what, p + with.size()))
    s.replace(p, what.size(), with);
}

}  // namespace

void splitpath(const bstr& spec, bstr& drive, bstr& dir, bstr& name, bstr& ext) {
  bstr s = ucase(spec);
  replaceall(s, "/", "\\");  // DOS took either separator
  replaceall(s, "..", kParent);
  const std::size_t colon = s.rfind(':');
  drive = colon == bstr::npos ? bstr() : s.substr(0, colon + 1);
  const bstr rest = colon == bstr::npos ? s : s.substr(colon + 1);
  const std::size_t slash = rest.rfind('\\');
  dir = slash == bstr::npos ? bstr() : rest.substr(0, slash + 1);
  bstr last = slash == bstr::npos ? rest : rest.substr(slash + 1);
  if (last == kParent || last == ".") {
    dir += last + "\\";
    last.clear();
  }
  // The extension is looked for in the name only: a dot in a directory name
  // is no extension.
  const std::size_t dot = last.find('.');
  name = dot == bstr::npos ? last : last.substr(0, dot);
  ext = dot == bstr::npos ? bstr() : last.substr(dot);
}

void mergepath(const bstr& drive2, const bstr& dir2, const bstr& name2, const bstr& ext2, bstr& drive1,
               bstr& dir1, bstr& name1, bstr& ext1) {
  if (!drive2.empty()) drive1 = drive2;
  if (!dir2.empty()) dir1 = dir2[0] == '\\' ? dir2 : dir1 + dir2;
  if (!name2.empty()) name1 = name2;
  if (!ext2.empty()) ext1 = ext2;
}

void parentpath(bstr& path) {
  if (path.find(kParentMark) == bstr::npos && path.find('.') == bstr::npos) return;
  const std::size_t colon = path.find(':');
  const bstr drive = colon == bstr::npos ? bstr() : path.substr(0, colon + 1);
  const bstr rest = colon == bstr::npos ? path : path.substr(colon + 1);
  const bool absolute = !rest.empty() && rest[0] == '\\';
  const bool trailing = !rest.empty() && rest.back() == '\\';
  std::vector<bstr> kept;
  std::size_t from = 0;
  while (from <= rest.size()) {
    std::size_t to = rest.find('\\', from);
    if (to == bstr::npos) to = rest.size();
    const bstr part = rest.substr(from, to - from);
    from = to + 1;
    if (part.empty() || part == ".") continue;
    if (part == kParent) {
      if (!kept.empty() && kept.back() != "..")
        kept.pop_back();
      else if (!absolute)
        kept.push_back("..");  // above a relative start: left to the directory change
      continue;
    }
    kept.push_back(part);
  }
  bstr out = drive + (absolute ? "\\" : "");
  for (std::size_t i = 0; i < kept.size(); ++i)
    out += kept[i] + (i + 1 < kept.size() || trailing ? "\\" : "");
  path = out;
}

i16 crsplit(const bstr& text, bstr& first, bstr& last) {
  const std::size_t cr = text.find('\r');
  first = text.substr(0, cr);
  if (cr != bstr::npos) {
    last = text.substr(text.rfind('\r') + 1);
    return 2;
  }
  if (!first.empty()) {
    last.clear();
    return 1;
  }
  return 0;
}

bool haswildcard(const bstr& name) { return name.find_first_of("?*") != bstr::npos; }

bool dosname(const bstr& host, bstr& name) {
  static const bstr kRefused = " \"*+,/:;<=>?[\\]|";
  const std::size_t dot = host.find('.');
  const std::size_t base = dot == bstr::npos ? host.size() : dot;
  const std::size_t ext = dot == bstr::npos ? 0 : host.size() - dot - 1;
  if (base < 1 || base > 8 || ext > 3 || (dot != bstr::npos && host.find('.', dot + 1) != bstr::npos))
    return false;
  for (std::size_t i = 0; i < host.size(); ++i) {
    const u8 c = static_cast<u8>(host[i]);
    if (i == dot) continue;
    if (c < 33 || c == 127 || kRefused.find(static_cast<char>(c)) != bstr::npos) return false;
  }
  name = ucase(host);
  return true;
}

void doslist(StrArray& list, const bstr& pattern) {
  StrArray found;
  dirlist(found, pattern);
  std::vector<bstr> names;
  names.reserve(static_cast<std::size_t>(found.size()));
  std::unordered_set<bstr> seen;
  for (long i = 1; i < found.ubound(); ++i) {
    bstr name;
    if (dosname(found(i), name) && seen.insert(name).second) names.push_back(std::move(name));
  }
  if (names.empty()) {
    list.redim(0, 0);
    return;
  }
  const long n = static_cast<long>(names.size());
  list.redim(0, n + 1);
  for (long i = 1; i <= n; ++i) list(i) = std::move(names[static_cast<std::size_t>(i - 1)]);
}

bool drivedir(const bstr& drive, bstr& dir) {
  if (drive.empty() || baddrive(drive)) return false;
  const int d = asc(ucase(left(drive, 1))) - 'A';
  bstr tail = platform::current_dir(d);
  while (!tail.empty() && tail.back() == '\\') tail.pop_back();
  dir = chr('A' + d) + ":" + tail + "\\";
  return true;
}

}  // namespace cdfkit
