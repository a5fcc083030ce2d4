#include "platform/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/cp437.h"
#include "platform/exitundo.h"
#include "platform/pc.h"

extern char** environ;

namespace cdfkit::platform {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool same_name(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

bool is_sep(char c) { return c == '\\' || c == '/'; }

std::string working_dir() {
  std::string buf(PATH_MAX, '\0');
  if (!getcwd(buf.data(), buf.size())) return "/";
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

std::string join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string parent(const std::string& dir) {
  auto p = dir.rfind('/');
  if (p == std::string::npos || p == 0) return "/";
  return dir.substr(0, p);
}

bool exists(const std::string& host) {
  struct stat st;
  return lstat(host.c_str(), &st) == 0;
}

bool is_dir(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// `path` lies in the tree of `root` (both absolute, without trailing "/").
bool under(const std::string& path, const std::string& root) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path == root ||
         (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

std::string normalize_root(std::string dir) {
  if (dir.empty()) return dir;
  if (dir[0] != '/') dir = join(working_dir(), dir);
  if (char* real = realpath(dir.c_str(), nullptr)) {
    dir = real;
    std::free(real);
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

void map_drives(DosState& s) {
  s.roots.fill("");
  s.dirs.fill("");
  s.roots[2] = "/";
  const char* env = std::getenv("CDFKIT_DRIVES");
  std::string spec = env ? env : "";
  std::size_t from = 0;
  while (from <= spec.size()) {
    std::size_t end = spec.find(';', from);
    if (end == std::string::npos) end = spec.size();
    std::string entry = spec.substr(from, end - from);
    from = end + 1;
    if (entry.size() < 3 || entry[1] != '=') continue;
    char letter = upper(entry[0]);
    if (letter < 'A' || letter > 'Z') continue;
    s.roots[static_cast<std::size_t>(letter - 'A')] = normalize_root(entry.substr(2));
  }
}

// Drive (and the root of it) holding the host path most closely.
int drive_of(const std::string& host) {
  int best = kNoDrive;
  std::size_t best_len = 0;
  for (int d = 0; d < 26; ++d) {
    const std::string& r = dos().roots[static_cast<std::size_t>(d)];
    if (r.empty() || !under(host, r)) continue;
    if (best == kNoDrive || r.size() > best_len) best = d, best_len = r.size();
  }
  return best;
}

// "\HOME\ANN" for host /home/ann below root "/".
std::string dos_tail(const std::string& host, const std::string& root) {
  std::string rest = root == "/" ? host.substr(1) : host.substr(std::min(host.size(), root.size() + 1));
  std::string out = "\\";
  for (char c : rest) out += c == '/' ? '\\' : upper(c);
  return out;
}

// The host name in `dir` that stands for the DOS name `name`: the exact
// name when it exists, else the first (in byte order) that equals it without
// regard to case, else `name` itself (then `missing` is set).
std::string resolve_component(const std::string& dir, const std::string& name, bool& missing) {
  if (missing || exists(join(dir, name))) return name;
  std::string found;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (same_name(n, name) && (found.empty() || n < found)) found = n;
    }
    closedir(d);
  }
  if (found.empty()) {
    missing = true;
    return name;
  }
  return found;
}

std::string resolve(std::string cur, const std::string& floor, const std::string& rest) {
  bool missing = false;
  std::size_t i = 0;
  while (i <= rest.size()) {
    std::size_t j = i;
    while (j < rest.size() && !is_sep(rest[j])) ++j;
    std::string seg = rest.substr(i, j - i);
    i = j + 1;
    if (seg.empty() || seg == ".") continue;
    if (seg == "..") {
      if (cur != floor) cur = parent(cur);
      continue;
    }
    cur = join(cur, resolve_component(cur, seg, missing));
  }
  return cur;
}

// A file size limit (ulimit -f) would end the program with SIGXFSZ in the
// middle of a write, without a word and with its temporary file left behind.
// Ignored from the program's start on, the signal turns into a write that
// fails with EFBIG, which is cleaned up after and reported like a full disk.
// Commands the program runs get the signal back as the program found it.
struct FileSizeSignal {
  bool ignored_here = false;
  FileSizeSignal() {
    struct sigaction old {};
    if (sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) {
      ::signal(SIGXFSZ, SIG_IGN);
      ignored_here = true;
    }
  }
};
const FileSizeSignal file_size_signal;

DosFile* file(std::int16_t number) {
  auto it = dos().files.find(number);
  return it == dos().files.end() ? nullptr : &it->second;
}

// Splits "DIR\NAME" into the directory (with its separator) and the name.
void split_last(const std::string& path, std::string& dir, std::string& name) {
  std::size_t p = path.find_last_of("\\/:");
  dir = p == std::string::npos ? "" : path.substr(0, p + 1);
  name = p == std::string::npos ? path : path.substr(p + 1);
}

// A replace writes "." NAME "." PID ".XXXXXX" beside the file. A writer
// killed before its rename leaves that temporary behind; the next replace of
// the same file removes every one whose writer is no longer running.
std::string temp_prefix(const std::string& name) { return "." + name.substr(0, 200) + "."; }

void remove_orphans(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  const std::string prefix = temp_prefix(name);
  while (dirent* e = readdir(d)) {
    const std::string n = e->d_name;
    if (n.size() <= prefix.size() || n.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = n.substr(prefix.size());
    const std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string::npos || dot > 9 || rest.size() != dot + 7) continue;
    if (!std::all_of(rest.begin(), rest.begin() + static_cast<long>(dot),
                     [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, dot)));
    if (pid <= 0 || pid == getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    unlinkat(dirfd(d), n.c_str(), 0);
  }
  closedir(d);
}

bool lock_fd(int fd) {
  while (flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return false;
  return true;
}

bool part_match(const char* p, const char* s) {
  if (!*p) return !*s;
  // As in DOS, "*" fills the rest of the part: what follows it there is
  // never compared ("A*Z" is "A*").
  if (*p == '*') return true;
  if (*p == '?') return *s ? part_match(p + 1, s + 1) : part_match(p + 1, s);
  if (!*s || upper(*p) != upper(*s)) return false;
  return part_match(p + 1, s + 1);
}

void split_ext(const std::string& n, std::string& base, std::string& ext) {
  std::size_t dot = n.rfind('.');
  base = dot == std::string::npos ? n : n.substr(0, dot);
  ext = dot == std::string::npos ? "" : n.substr(dot + 1);
}

}  // namespace

DosState& dos() {
  static DosState s = [] {
    DosState init;
    map_drives(init);
    return init;
  }();
  return s;
}

void reset_dos() {
  for (auto& [n, f] : dos().files)
    if (f.fd >= 0) ::close(f.fd);
  dos().files.clear();
  dos().saved_modes.clear();
  map_drives(dos());
}

// ---------------------------------------------------------------------------
// Drives and paths

const std::string& drive_root(int drive) {
  static const std::string none;
  if (drive < 0 || drive > 25) return none;
  return dos().roots[static_cast<std::size_t>(drive)];
}

bool drive_ready(int drive) {
  const std::string& r = drive_root(drive);
  return !r.empty() && is_dir(r);
}

int current_drive() { return drive_of(working_dir()); }

std::string current_dir(int drive) {
  if (drive_root(drive).empty()) return "\\";
  if (drive == current_drive()) return dos_tail(working_dir(), drive_root(drive));
  const std::string& d = dos().dirs[static_cast<std::size_t>(drive)];
  return d.empty() ? "\\" : d;
}

bool set_current_drive(int drive) {
  if (!drive_ready(drive)) return false;
  int cur = current_drive();
  if (cur == drive) return true;
  if (cur != kNoDrive) dos().dirs[static_cast<std::size_t>(cur)] = current_dir(cur);
  std::string host;
  std::string remembered = std::string(1, static_cast<char>('A' + drive)) + ":" + current_dir(drive);
  if (host_path(remembered, host) && chdir(host.c_str()) == 0) return true;
  return chdir(drive_root(drive).c_str()) == 0;
}

bool host_path(const std::string& path, std::string& host) {
  if (!path.empty() && path[0] == '/') {
    host = resolve("/", "/", path);
    return true;
  }
  int cur = current_drive();
  int drive = cur;
  std::string rest = path;
  if (path.size() >= 2 && path[1] == ':') {
    char letter = upper(path[0]);
    if (letter < 'A' || letter > 'Z') return false;
    drive = letter - 'A';
    rest = path.substr(2);
  }
  if (drive == kNoDrive) {  // working directory outside every drive
    host = resolve(working_dir(), "/", rest);
    return true;
  }
  const std::string& root = drive_root(drive);
  if (root.empty()) return false;
  if (!rest.empty() && is_sep(rest[0]))
    host = resolve(root, root, rest);
  else if (drive == cur)
    host = resolve(working_dir(), root, rest);
  else
    host = resolve(root, root, current_dir(drive) + "\\" + rest);
  return true;
}

std::string dos_path(const std::string& host) {
  int d = drive_of(host);
  if (d == kNoDrive) return host;
  return std::string(1, static_cast<char>('A' + d)) + ":" + dos_tail(host, drive_root(d));
}

bool change_dir(const std::string& path) {
  std::string host;
  if (!host_path(path, host) || !is_dir(host)) return false;
  bool names_drive = path.size() >= 2 && path[1] == ':';
  int drive = names_drive ? upper(path[0]) - 'A' : current_drive();
  if (names_drive && drive != current_drive()) {
    // DOS keeps the directory for when that drive becomes current.
    if (!under(host, drive_root(drive))) return false;
    dos().dirs[static_cast<std::size_t>(drive)] = dos_tail(host, drive_root(drive));
    return true;
  }
  return chdir(host.c_str()) == 0;
}

std::string program_path() {
  std::string buf(PATH_MAX, '\0');
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0) return "";
  buf.resize(static_cast<std::size_t>(n));
  return dos_path(buf);
}

// ---------------------------------------------------------------------------
// Directory search

bool wildcard_match(const std::string& pattern, const std::string& name) {
  std::string pb, pe, nb, ne;
  split_ext(pattern, pb, pe);
  split_ext(name, nb, ne);
  return part_match(pb.c_str(), nb.c_str()) && part_match(pe.c_str(), ne.c_str());
}

bool find_first(const std::string& pattern, int attr, FindData& f) {
  f = FindData{};
  std::string dir, mask, host;
  split_last(pattern, dir, mask);
  if (mask.empty() || !host_path(dir, host)) return false;
  DIR* d = opendir(host.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.empty() || n[0] == '.' || !wildcard_match(mask, n)) continue;
    // The directory entry tells regular files and directories apart; only
    // links and file systems that do not say need a stat (a directory of
    // 10,000 files lists in about a third of the time).
    bool reg = e->d_type == DT_REG, dir = e->d_type == DT_DIR;
    if (e->d_type != DT_REG && e->d_type != DT_DIR) {
      struct stat st;
      if (stat(join(host, n).c_str(), &st) != 0) continue;
      reg = S_ISREG(st.st_mode), dir = S_ISDIR(st.st_mode);
    }
    if (reg || (dir && (attr & kAttrDirectory))) f.names.push_back(n);
  }
  closedir(d);
  return find_next(f);
}

bool find_next(FindData& f) {
  if (f.next >= f.names.size()) return false;
  f.name = f.names[f.next++];
  return true;
}

int get_attr(const std::string& path) {
  std::string host;
  struct stat st;
  if (!host_path(path, host) || stat(host.c_str(), &st) != 0) return -1;
  int attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= kAttrDirectory;
  if ((st.st_mode & 0222) == 0) attr |= kAttrReadOnly;
  std::string dir, name;
  split_last(host, dir, name);
  if (!name.empty() && name[0] == '.') attr |= kAttrHidden;
  return attr;
}

int set_attr(const std::string& path, int attr) {
  std::string host;
  struct stat st;
  if (!host_path(path, host) || stat(host.c_str(), &st) != 0) return -1;
  mode_t mode = st.st_mode & 07777;
  mode_t next = mode;
  if (attr & kAttrReadOnly) {
    if (mode & 0222) dos().saved_modes[host] = mode;
    next = mode & ~static_cast<mode_t>(0222);
  } else if ((mode & 0222) == 0) {
    auto it = dos().saved_modes.find(host);
    if (it != dos().saved_modes.end()) {
      next = static_cast<mode_t>(it->second);
      dos().saved_modes.erase(it);
    } else {
      next = mode | S_IRUSR | S_IWUSR;
    }
  }
  if (next != mode && chmod(host.c_str(), next) != 0) return -1;
  return 0;
}

// ---------------------------------------------------------------------------
// Files by number

std::int16_t freefile() {
  for (std::int16_t n = 1; n <= 255; ++n)
    if (!file(n)) return n;
  return 0;
}

int file_open(std::int16_t number, const std::string& path, FileAccess access) {
  if (number < 1 || number > 255 || file(number)) return -1;
  std::string host;
  if (!host_path(path, host) || is_dir(host)) return -1;
  DosFile f;
  f.host = host;
  struct stat st;
  // Read-only is the absence of every write permission (see get_attr); it
  // holds for a privileged user too, as the attribute did under DOS.
  const bool readonly = stat(host.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
  if (access == FileAccess::kBinary && !readonly) {
    f.fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    f.writable = f.fd >= 0;
    if (f.fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
      f.fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  } else {
    f.fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (f.fd < 0) return -1;
  dos().files[number] = f;
  return 0;
}

int file_create_new(const std::string& path) {
  std::string host;
  if (!host_path(path, host)) return -1;
  const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? 1 : -1;
  ::close(fd);
  return 0;
}

void file_close(std::int16_t number) {
  if (DosFile* f = file(number)) {
    ::close(f->fd);
    dos().files.erase(number);
  }
}

bool file_is_open(std::int16_t number) { return file(number) != nullptr; }
bool file_writable(std::int16_t number) { return file(number) && file(number)->writable; }

const std::string& file_host_path(std::int16_t number) {
  static const std::string none;
  DosFile* f = file(number);
  return f ? f->host : none;
}

namespace {

// Up to `n` bytes from offset `at` of `fd` into `to`, read on until they are
// there or the file ends (a signal or a short read does not stop it); the
// bytes read, -1 after an error.
std::int64_t pread_all(int fd, char* to, std::size_t n, off_t at) {
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = pread(fd, to + got, n - got, at + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<std::int64_t>(got);
}

// The content as stored, read whole.
bool read_stored(const DosFile& f, std::string& out) {
  struct stat st;
  if (fstat(f.fd, &st) != 0 || st.st_size > INT32_MAX) return false;
  out.resize(static_cast<std::size_t>(st.st_size));
  const std::int64_t got = pread_all(f.fd, out.data(), out.size(), 0);
  if (got < 0) return false;
  out.resize(static_cast<std::size_t>(got));
  return true;
}

// The bytes of a file kept in another form, decoded from its content now
// (decoded again only when that changed). Null when it cannot be read.
const std::string* decoded(DosFile& f) {
  std::string now;
  if (!read_stored(f, now)) return nullptr;
  if (now != f.stored || (f.stored.empty() && f.bytes.empty())) {
    std::string bytes;
    if (!f.form->decode(now, bytes)) return nullptr;
    f.stored = std::move(now);
    f.bytes = std::move(bytes);
  }
  if (f.bytes.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
  return &f.bytes;
}

}  // namespace

bool file_set_form(std::int16_t number, std::shared_ptr<const FileForm> form) {
  DosFile* f = file(number);
  if (!f) return false;
  f->form = std::move(form);
  f->stored.clear();
  f->bytes.clear();
  return true;
}

std::int32_t file_length(std::int16_t number) {
  DosFile* f = file(number);
  if (f && f->form) {
    const std::string* bytes = decoded(*f);
    return bytes ? static_cast<std::int32_t>(bytes->size()) : -1;
  }
  struct stat st;
  if (!f || fstat(f->fd, &st) != 0) return -1;
  // Positions are 32-bit: a longer file cannot be addressed, and reading a
  // cut-off part of it would let a write-back lose the rest.
  if (st.st_size > INT32_MAX) return -1;
  return static_cast<std::int32_t>(st.st_size);
}

std::int32_t file_read_to(std::int16_t number, std::int32_t pos, char* to, std::int32_t length) {
  DosFile* f = file(number);
  if (!f || pos < 1 || length < 0) return -1;
  if (f->form) {
    const std::string* bytes = decoded(*f);
    if (!bytes) return -1;
    const auto at = static_cast<std::size_t>(pos - 1);
    if (at >= bytes->size()) return 0;
    const std::size_t n = std::min(bytes->size() - at, static_cast<std::size_t>(length));
    std::copy_n(bytes->data() + at, n, to);
    return static_cast<std::int32_t>(n);
  }
  return static_cast<std::int32_t>(
      pread_all(f->fd, to, static_cast<std::size_t>(length), static_cast<off_t>(pos - 1)));
}

bool file_read(std::int16_t number, std::int32_t pos, std::int32_t length, std::string& out) {
  out.clear();
  if (!file(number) || pos < 1 || length < 0) return false;
  out.resize(static_cast<std::size_t>(length));
  const std::int32_t got = file_read_to(number, pos, out.data(), length);
  out.resize(static_cast<std::size_t>(std::max(got, 0)));
  return got >= 0;
}

bool file_read_all(std::int16_t number, std::string& out) {
  std::int32_t n = file_length(number);
  if (n < 0) return false;
  return file_read(number, 1, n, out);
}

namespace {

// When another program replaced the file (an editor or a writer that renames
// a new file over it), the number is opened again on the file now at its
// path, so that what is read next is current. A file deleted meanwhile stays
// readable as it was.
void follow_replaced(DosFile& f) {
  struct stat held, now;
  if (fstat(f.fd, &held) != 0 || stat(f.host.c_str(), &now) != 0) return;
  if (now.st_dev == held.st_dev && now.st_ino == held.st_ino) return;
  // Read-only as file_open sees it: no write permission for anyone.
  if ((now.st_mode & 0222) == 0) f.writable = false;
  int nfd = f.writable ? ::open(f.host.c_str(), O_RDWR | O_CLOEXEC) : -1;
  if (nfd < 0) {
    // The new file may refuse writing that the old one allowed.
    nfd = ::open(f.host.c_str(), O_RDONLY | O_CLOEXEC);
    if (nfd < 0) return;
    f.writable = false;
  }
  ::close(f.fd);
  f.fd = nfd;
}

}  // namespace

void file_follow(std::int16_t number) {
  DosFile* f = file(number);
  // Under a lock the file is the one locked, and already current.
  if (f && f->locks == 0) follow_replaced(*f);
}

std::int32_t file_read_into(std::int16_t number, std::string& buffer) {
  file_follow(number);
  const std::int32_t n = file_length(number);
  if (n < 0) return -1;
  if (buffer.size() < static_cast<std::size_t>(n)) buffer.resize(static_cast<std::size_t>(n));
  return file_read_to(number, 1, buffer.data(), n);
}

bool file_write(std::int16_t number, std::int32_t pos, const std::string& bytes) {
  DosFile* f = file(number);
  if (!f || !f->writable || pos < 1) return false;
  if (f->form) {
    // Another form is written whole.
    const std::string* now = decoded(*f);
    if (!now) return false;
    std::string next = *now;
    const auto at = static_cast<std::size_t>(pos - 1);
    if (next.size() < at + bytes.size()) next.resize(std::max(next.size(), at + bytes.size()), '\0');
    next.replace(at, bytes.size(), bytes);
    return file_replace_all(number, next);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t w = pwrite(f->fd, bytes.data() + done, bytes.size() - done,
                       static_cast<off_t>(pos - 1) + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

bool file_replace_all(std::int16_t number, const std::string& bytes) {
  DosFile* f = file(number);
  if (!f || !f->writable) return false;
  const std::string encoded = f->form ? f->form->encode(bytes) : std::string();
  const std::string& content = f->form ? encoded : bytes;
  struct stat st;
  if (fstat(f->fd, &st) != 0) return false;
  // A file reached through a symbolic link is replaced where it lives, so
  // the link stays a link.
  std::string target = f->host;
  if (char* real = realpath(f->host.c_str(), nullptr)) {
    target = real;
    std::free(real);
  }
  std::string dir, name;
  split_last(target, dir, name);
  if (dir.empty()) dir = "./";
  std::string tmpl = dir + temp_prefix(name) + std::to_string(getpid()) + ".XXXXXX";
  int fd = mkstemp(tmpl.data());
  if (fd < 0) return false;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  bool ok = write_all(fd, content.data(), content.size()) && fchmod(fd, st.st_mode & 07777) == 0;
  if (ok && fchown(fd, st.st_uid, st.st_gid) != 0) {
    // Not the owner: the file becomes ours, which a non-root writer cannot avoid.
  }
  // The lock goes to the new file before it takes the name, so that a writer
  // waiting on the old one finds the new one locked until we are done.
  if (ok && f->locks > 0) ok = lock_fd(fd);
  ok = ok && fsync(fd) == 0 && rename(tmpl.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int err = errno;  // the reason, for the caller's report
    ::close(fd);
    unlink(tmpl.c_str());
    errno = err;
    return false;
  }
  remove_orphans(dir, name);
  // The rename is made durable too, so that after a crash the directory
  // names the new file.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    ::close(dfd);
  }
  // Other numbers open on the same file follow it to the new content, as
  // they would share the one file under DOS; left on the old one they would
  // read stale text and a write-back through them would undo this one.
  for (auto& [n, other] : dos().files) {
    struct stat ost;
    if (&other == f || fstat(other.fd, &ost) != 0 || ost.st_dev != st.st_dev || ost.st_ino != st.st_ino)
      continue;
    int nfd = ::open(target.c_str(), (other.writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (nfd < 0) continue;
    ::close(other.fd);
    other.fd = nfd;
  }
  // The temporary's descriptor now stands for the file: the number stays valid.
  ::close(f->fd);
  f->fd = fd;
  if (f->form) {
    f->stored = encoded;
    f->bytes = bytes;
  }
  return true;
}

bool file_lock(std::int16_t number) {
  DosFile* f = file(number);
  if (!f) return false;
  if (f->locks > 0) {
    ++f->locks;
    return true;
  }
  for (;;) {
    if (!lock_fd(f->fd)) return false;
    // The file we waited on may have been replaced by then: the lock must be
    // on the file that the path names now, or our write would undo that one.
    struct stat held, now;
    if (fstat(f->fd, &held) != 0) {
      flock(f->fd, LOCK_UN);
      return false;
    }
    if (stat(f->host.c_str(), &now) != 0 || (now.st_dev == held.st_dev && now.st_ino == held.st_ino)) break;
    int nfd = ::open(f->host.c_str(), (f->writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (nfd < 0) break;  // keep the file we have
    ::close(f->fd);      // and its lock
    f->fd = nfd;
  }
  f->locks = 1;
  return true;
}

void file_unlock(std::int16_t number) {
  DosFile* f = file(number);
  if (!f || f->locks == 0) return;
  if (--f->locks == 0) flock(f->fd, LOCK_UN);
}

bool write_file_atomic(const std::string& path, const std::string& content, std::string& why) {
  std::string host;
  if (!host_path(path, host)) {
    why = "no such drive";
    return false;
  }
  struct stat st;
  const bool existed = stat(host.c_str(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode)) {
    why = "not a regular file";
    return false;
  }
  if (!existed && lstat(host.c_str(), &st) == 0) {
    why = "a symbolic link that points nowhere";
    return false;
  }
  std::int16_t n = freefile();
  if (n == 0 || file_open(n, host, FileAccess::kBinary) != 0) {
    why = std::strerror(errno);
    return false;
  }
  bool ok = file_writable(n);
  if (!ok) why = "read-only";
  if (ok && !file_lock(n)) ok = false, why = "cannot lock";
  if (ok && !file_replace_all(n, content)) ok = false, why = std::strerror(errno);
  file_unlock(n);
  file_close(n);
  // The empty file that opening created is not left behind a failure.
  if (!ok && !existed) unlink(host.c_str());
  return ok;
}

// ---------------------------------------------------------------------------
// Running a command

int spawn_shell(const std::string& command, int in, int out, int err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const int fds[3] = {in, out, err};
  for (int i = 0; i < 3; ++i)
    if (fds[i] >= 0 && fds[i] != i) posix_spawn_file_actions_adddup2(&actions, fds[i], i);

  // As the C library's system(): while the command runs, the keys that
  // interrupt or quit go to it alone, not to the program waiting for it.
  struct sigaction ignore {
  }, old_int{}, old_quit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults, mask;
  sigemptyset(&defaults);
  // A signal this program was started with ignored (nohup) stays so.
  if (old_int.sa_handler != SIG_IGN) sigaddset(&defaults, SIGINT);
  if (old_quit.sa_handler != SIG_IGN) sigaddset(&defaults, SIGQUIT);
  if (file_size_signal.ignored_here) sigaddset(&defaults, SIGXFSZ);
  sigemptyset(&mask);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setsigmask(&attr, &mask);
  // The command runs in a process group of its own, so that a signal that
  // ends this program can be passed on to all of it (and to nothing else of
  // the caller's). When it is handed a terminal this program has in the
  // foreground, it gets the foreground, as a shell gives a job: the
  // terminal's keys and its hang-up go to it.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  const int tty = in >= 0 ? in : STDIN_FILENO;
  const bool foreground = ::isatty(tty) && ::tcgetpgrp(tty) == ::getpgrp();

  std::string sh = "sh", dash_c = "-c", text = command;
  char* argv[] = {sh.data(), dash_c.data(), text.data(), nullptr};
  pid_t pid = 0;
  int result = -1;
  // Taking the terminal back from the background would stop this program;
  // an ending signal waits until the command is known, to be passed on.
  sigset_t block, old_mask, ending;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGHUP);
  sigprocmask(SIG_BLOCK, &block, &old_mask);
  sigprocmask(SIG_BLOCK, &ending, nullptr);
  const bool spawned = posix_spawn(&pid, "/bin/sh", &actions, &attr, argv, environ) == 0;
  if (spawned) remember_command(pid);
  sigprocmask(SIG_UNBLOCK, &ending, nullptr);
  if (spawned) {
    // The command may have read the terminal before it was handed over, and
    // been stopped for it: it goes on once it has the terminal.
    auto hand_over = [&] {
      if (!foreground) return;
      ::tcsetpgrp(tty, pid);
      ::kill(-pid, SIGCONT);
    };
    hand_over();
    int status = 0;
    pid_t r;
    for (;;) {
      r = waitpid(pid, &status, foreground ? WUNTRACED : 0);
      if (r < 0 && errno == EINTR) continue;
      if (r != pid || !WIFSTOPPED(status)) break;
      // Stopped from the terminal (Ctrl+Z): this program stops with it, as
      // one job, and hands the terminal over again when continued.
      ::tcsetpgrp(tty, ::getpgrp());
      ::kill(0, SIGTSTP);
      hand_over();
    }
    if (foreground) ::tcsetpgrp(tty, ::getpgrp());
    forget_command();
    if (r == pid && WIFEXITED(status))
      result = WEXITSTATUS(status);
    else if (r == pid && WIFSIGNALED(status))
      result = 128 + WTERMSIG(status);
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  return result;
}

int run_command(const std::string& command) {
  // The definition files hold code page 437; the host's shell reads UTF-8.
  // Control codes (a tab) stay as they are.
  std::string text;
  for (char c : command) {
    auto b = static_cast<std::uint8_t>(c);
    text += b < 128 ? std::string(1, c) : cp437::encode_utf8(cp437::to_unicode(b));
  }
  return host().run_command(text);
}

bool write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        pollfd ready{fd, POLLOUT, 0};
        ::poll(&ready, 1, 100);
        continue;
      }
      return false;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

}  // namespace cdfkit::platform
