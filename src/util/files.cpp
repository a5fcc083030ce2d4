#include "util/files.h"

#include "platform/dos.h"
#include "platform/pc.h"

namespace cdfkit {

bstr programpath() { return platform::program_path(); }

void splitpath(const bstr& path, bstr& dir, bstr& name) {
  std::size_t p = path.find_last_of("\\:");
  dir = p == bstr::npos ? bstr() : path.substr(0, p + 1);
  name = p == bstr::npos ? path : path.substr(p + 1);
}

bstr programdir() {
  bstr dir, name;
  splitpath(programpath(), dir, name);
  return dir;
}

i16 drivenumber(const bstr& letter) {
  int c = asc(ucase(left(letter, 1)));
  if (c >= 'A' && c <= 'Z') return static_cast<i16>(c - 'A');
  platform::print("Drv letter?\r");
  platform::Key key;
  while (!platform::read_key(key, platform::kNoDeadline)) {
  }
  return 0;
}

i16 baddrive(const bstr& letter) {
  int c = asc(ucase(left(letter, 1)));
  if (c < 'A' || c > 'Z') return TRUE;
  return platform::drive_ready(c - 'A') ? FALSE : TRUE;
}

bstr curdrive() {
  int d = platform::current_drive();
  return d == platform::kNoDrive ? bstr("C") : chr('A' + d);
}

bstr curdir(bstr& drive) {
  drive = curdrive();
  bstr dir = platform::current_dir(drive[0] - 'A');
  while (!dir.empty() && dir.back() == '\\') dir.pop_back();
  return drive + ":" + dir + "\\";
}

i16 changedir(const bstr& path) {
  if (path.empty()) return 0;
  return platform::change_dir(path) ? 0 : -1;
}

i16 gotodir(const bstr& path) {
  bstr p = path;
  long colon = instr(p, ":");
  if (colon > 0) {
    bstr drive = left(p, colon - 1);
    if (baddrive(drive)) return -1;
    if (!platform::set_current_drive(drivenumber(drive))) return -1;
    p = mid(p, colon + 1);
  }
  if (p.empty() || (p[0] != '\\' && p[0] != '/')) {
    bstr drive;
    p = curdir(drive) + p;
  }
  if (instr(p, ":") > 0) p = mid(p, instr(p, ":") + 1);
  if (p != "\\")
    while (p.size() > 1 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  return changedir(p);
}

i16 dirok(const bstr& path) {
  bstr drive;
  bstr here = curdir(drive);
  i16 result = gotodir(path);
  gotodir(here);
  return result;
}

void dirlist(StrArray& list, const bstr& pattern) {
  platform::FindData f;
  if (!platform::find_first(pattern, 0, f)) {
    list.redim(0, 0);
    return;
  }
  long n = static_cast<long>(f.names.size());
  list.redim(0, n + 1);
  long i = 1;
  do list(i++) = f.name;
  while (platform::find_next(f));
}

void readfile(const bstr& name, bstr& content) {
  if (name.empty()) return;
  content.clear();
  i16 f = platform::freefile();
  if (f == 0 || platform::file_open(f, name, platform::FileAccess::kReadOnly) != 0) return;
  platform::file_read_all(f, content);
  platform::file_close(f);
}

i16 filereplace(i16 f, const bstr& text, i32 start, i32 end) {
  // Another process's replace between our read and ours would be undone.
  if (!platform::file_lock(f)) return -1;
  struct Unlock {
    i16 f;
    ~Unlock() { platform::file_unlock(f); }
  } unlock{f};
  bstr old;
  if (!platform::file_read_all(f, old)) return -1;
  i32 len = static_cast<i32>(old.size());
  // A start behind the end of the file appends, instead of leaving a gap of
  // undefined bytes.
  start = std::min(std::max<i32>(1, start), len + 1);
  end = std::min(std::max(start - 1, end), len);
  bstr next;
  next.reserve(old.size() + text.size());
  next.append(old, 0, static_cast<std::size_t>(start - 1));
  next += text;
  next.append(old, static_cast<std::size_t>(end), bstr::npos);
  return platform::file_replace_all(f, next) ? 0 : -1;
}

void copylist(const StrArray& source, StrArray& target) {
  long lo = std::min(source.lbound(), target.lbound());
  long hi = std::max(source.ubound(), target.ubound());
  target.redim(lo, hi);
  for (long i = source.lbound(); i <= source.ubound(); ++i) target(i) = source(i);
}

}  // namespace cdfkit
