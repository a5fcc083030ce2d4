#include "platform/exitundo.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace cdfkit::platform {
namespace {

// Only the handlers read this while it changes: a slot's path and mode are
// written before it is marked in use, and it is unmarked before it is reused.
struct Slot {
  volatile sig_atomic_t used = 0;
  mode_t mode = 0;
  char path[PATH_MAX] = {};
};
constexpr int kSlots = 8;
Slot slots[kSlots];
Slot directories[kSlots];  // `mode` unused

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// The signals whose default disposition was replaced here (none while the
// list is empty, or while the terminal's handlers are in place).
volatile sig_atomic_t installed[sizeof kEndingSignals / sizeof kEndingSignals[0]] = {};
volatile sig_atomic_t command_group = 0;
// How long a command passed an ending signal is waited for, and how often
// it is looked at meanwhile.
constexpr long kCommandGraceMs = 1000;
constexpr long kCommandPollMs = 10;

void on_ending(int sig) {
  pass_on_to_command(sig);
  undo_at_exit();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

bool anything() {
  if (command_group > 0) return true;
  for (const Slot& s : slots)
    if (s.used) return true;
  for (const Slot& s : directories)
    if (s.used) return true;
  return false;
}

// A signal whose default would end the program without undoing gets the
// handler; one the program handles (or ignores) already is left alone.
void guard_signals() {
  for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
    if (installed[i]) continue;
    struct sigaction old {};
    if (::sigaction(kEndingSignals[i], nullptr, &old) != 0 || old.sa_handler != SIG_DFL ||
        (old.sa_flags & SA_SIGINFO))
      continue;
    struct sigaction sa {};
    sa.sa_handler = on_ending;
    sigemptyset(&sa.sa_mask);
    ::sigaction(kEndingSignals[i], &sa, nullptr);
    installed[i] = 1;
  }
}

void unguard_signals() {
  for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
    if (!installed[i]) continue;
    struct sigaction now {};
    // Only our own handler goes: one installed since then stays.
    if (::sigaction(kEndingSignals[i], nullptr, &now) == 0 && now.sa_handler == on_ending)
      ::signal(kEndingSignals[i], SIG_DFL);
    installed[i] = 0;
  }
}

void at_exit() { undo_at_exit(); }

void register_at_exit() {
  static const bool registered = std::atexit(at_exit) == 0;
  (void)registered;
}

// The files directly in `path`, then the directory itself: only calls a
// signal handler may make (the entries read with the system call itself,
// readdir being no such call).
void remove_directory(const char* path) {
#if defined(__linux__)
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    alignas(8) char buf[4096];
    for (;;) {
      const long n = ::syscall(SYS_getdents64, fd, buf, sizeof buf);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        // struct linux_dirent64: inode 8, offset 8, record length 2, type 1, name.
        unsigned short reclen = 0;
        std::memcpy(&reclen, buf + at + 16, sizeof reclen);
        const char* name = buf + at + 19;
        const bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
        if (!dots) ::unlinkat(fd, name, 0);
        if (reclen == 0) break;
        at += reclen;
      }
    }
    ::close(fd);
  }
#endif
  ::rmdir(path);
}

// A free slot of `table` filled with `host_path` (and `mode`), the signals
// guarded from then on; -1 when every slot is taken. The slot is marked used
// last, so that a signal never finds it half filled.
int take_slot(Slot (&table)[kSlots], const std::string& host_path, mode_t mode) {
  register_at_exit();
  for (int i = 0; i < kSlots; ++i) {
    Slot& s = table[i];
    if (s.used) continue;
    std::memcpy(s.path, host_path.c_str(), host_path.size() + 1);
    s.mode = mode;
    s.used = 1;
    guard_signals();
    return i;
  }
  return -1;
}

}  // namespace

int remember_mode(const std::string& host_path) {
  struct stat st {};
  if (host_path.empty() || host_path.size() >= PATH_MAX || ::stat(host_path.c_str(), &st) != 0) return -1;
  return take_slot(slots, host_path, st.st_mode & 07777);
}

void forget_mode(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  slots[slot].used = 0;
  if (!anything()) unguard_signals();
}

int remember_directory(const std::string& host_path) {
  if (host_path.empty() || host_path.size() >= PATH_MAX) return -1;
  return take_slot(directories, host_path, 0);
}

void forget_directory(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  directories[slot].used = 0;
  if (!anything()) unguard_signals();
}

void remember_command(int process_group) {
  if (process_group <= 0) return;
  command_group = process_group;
  guard_signals();
}

void forget_command() {
  command_group = 0;
  if (!anything()) unguard_signals();
}

void pass_on_to_command(int sig) {
  const pid_t group = command_group;
  if (group <= 0 || (sig != SIGTERM && sig != SIGHUP)) return;
  const int saved_errno = errno;
  if (::kill(-group, sig) == 0) {
    // The command's own clean-up comes first (a full-screen program gives
    // the terminal back as it had it), then the program's; one that does not
    // end on the signal holds the program up for a moment only. The group's
    // leader is the command itself, this program's child.
    for (long waited = 0; waited < kCommandGraceMs; waited += kCommandPollMs) {
      int status = 0;
      const pid_t r = ::waitpid(group, &status, WNOHANG);
      if (r == group || (r < 0 && errno != EINTR)) break;
      timespec pause{0, kCommandPollMs * 1'000'000L};
      ::nanosleep(&pause, nullptr);
    }
  }
  errno = saved_errno;
}

void undo_at_exit() {
  for (Slot& s : slots)
    if (s.used) ::chmod(s.path, s.mode);
  for (Slot& s : directories)
    if (s.used) {
      s.used = 0;
      remove_directory(s.path);
    }
}

}  // namespace cdfkit::platform
