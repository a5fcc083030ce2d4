#include "platform/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/dos.h"
#include "platform/exitundo.h"
#include "platform/key_decoder.h"
#include "platform/key_modes.h"
#include "platform/screen_encoder.h"

namespace cdfkit::platform {
namespace {

// What the signal handlers need, in plain fixed storage: they may only
// write() the prepared sequences and call tcsetattr().
struct SignalState {
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t redraw = 0;
  int fd = -1;
  termios saved{};
  termios raw{};
  char restore[320] = {};
  std::size_t restore_len = 0;
  char setup[320] = {};
  std::size_t setup_len = 0;
  char resume[320] = {};
  std::size_t resume_len = 0;
  int wake[2] = {-1, -1};
};
SignalState g;

void wake_up() {
  if (g.wake[1] >= 0) {
    char c = 1;
    ssize_t r = ::write(g.wake[1], &c, 1);
    (void)r;
  }
}

// Back to the terminal as the user had it. Async-signal-safe.
void restore_now() {
  if (!g.active) return;
  write_all(g.fd, g.restore, g.restore_len);
  ::tcsetattr(g.fd, TCSANOW, &g.saved);
}

// Raw mode and our modes again, after the program was stopped and continued.
void resume_now() {
  if (!g.active) return;
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);  // setting the terminal from the background would stop us again
  sigprocmask(SIG_BLOCK, &block, &old);
  ::tcsetattr(g.fd, TCSANOW, &g.raw);
  write_all(g.fd, g.resume, g.resume_len);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  g.resized = 1;
  g.redraw = 1;
  wake_up();
}

void on_fatal(int sig) {
  pass_on_to_command(sig);  // a command running in the terminal ends with the program
  restore_now();
  undo_at_exit();  // files protected while a program runs, say
  g.active = 0;
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void install(int sig, void (*handler)(int));

void on_stop(int) {
  int saved_errno = errno;
  restore_now();
  ::signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);
  // Continued: on_cont has set the terminal up again.
  install(SIGTSTP, on_stop);
  errno = saved_errno;
}

void on_cont(int) {
  int saved_errno = errno;
  resume_now();
  errno = saved_errno;
}

void on_winch(int) {
  int saved_errno = errno;
  g.resized = 1;
  wake_up();
  errno = saved_errno;
}

void install(int sig, void (*handler)(int)) {
  // A signal the program was started with ignored (nohup) stays ignored.
  struct sigaction old {};
  if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN && sig != SIGWINCH && sig != SIGCONT)
    return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = sig == SIGWINCH || sig == SIGCONT ? SA_RESTART : 0;
  ::sigaction(sig, &sa, nullptr);
}

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void at_exit() { restore_now(); }

// A poll timeout in milliseconds, rounded up; -1 (no timeout) for an
// infinite wait or one too long to count in an int.
int poll_ms(double seconds) {
  if (!(seconds * 1000 < 2e9)) return -1;
  return static_cast<int>(std::ceil(seconds * 1000));
}

double monotonic() {
  timespec ts;
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void copy_seq(char* dst, std::size_t cap, std::size_t& len, const std::string& s) {
  len = std::min(cap, s.size());
  std::memcpy(dst, s.data(), len);
}

// How long the answers to the questions of the start are waited for; input
// goes on meanwhile. Long enough for a slow remote link.
constexpr double kAnswerWait = 1.0;

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

struct TerminalHost::Impl {
  int fd = -1;
  int wake_fd = -1;  // another descriptor whose data ends a wait (wake_on)
  bool owns_fd = false;
  bool open = false;
  bool linux_console = false;
  bool quiet = false;
  TerminalCaps caps;
  ScreenEncoder encoder;
  KeyDecoder decoder;
  std::string input;
  double last_byte = 0;
  int term_rows = 0, term_cols = 0;
  bool too_small = false;
  bool hung_up = false;
  bool pointer_seen = false;  // a mouse report has come
  int buttons = 0;            // driver bits of the buttons held, from the SGR reports
  double last_bell = -1;
  // The terminal's answers to the questions of the start, and the keyboard
  // modes switched on from them once they are in (or their wait is over).
  TerminalAnswers answers;
  bool answers_awaited = false;
  double answers_deadline = 0;
  KeyModes key_modes;
  std::string base_setup, base_restore;  // without the keyboard modes
  std::string term, xterm_version;       // TERM and XTERM_VERSION at the start
  std::size_t written = 0;
  std::string out;
  std::vector<std::uint8_t> shown_cells;  // the screen as last presented
  CursorView shown_cursor;
  EncoderOptions shown_options;

  void query_size() {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      term_rows = ws.ws_row;
      term_cols = ws.ws_col;
    } else {
      term_rows = 25;
      term_cols = 80;
    }
    auto& v = pc().video;
    too_small = term_rows < v.rows || term_cols < v.cols;
    encoder.set_geometry(std::max(0, (term_rows - v.rows) / 2), std::max(0, (term_cols - v.cols) / 2),
                         term_rows, term_cols);
  }

  void flush() {
    if (out.empty()) return;
    write_all(fd, out.data(), out.size());
    written += out.size();
    out.clear();
  }

  // A resize signalled since the last look: the new size, and a full redraw.
  void note_resize() {
    if (!g.resized) return;
    g.resized = 0;
    query_size();
    g.redraw = 1;
  }

  // In place of a screen that does not fit: what is wrong and the ways on,
  // its words wrapped to the terminal's width.
  void draw_notice() {
    auto& v = pc().video;
    const std::string text = "The screen needs a terminal of " + std::to_string(v.cols) + " x " +
                             std::to_string(v.rows) + "; this one is " + std::to_string(term_cols) + " x " +
                             std::to_string(term_rows) + ". Please enlarge it, or press Ctrl+C to quit.";
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      std::string word = text.substr(at, end - at);
      at = end + 1;
      std::string& line = lines.back();
      if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > term_cols)
        lines.emplace_back(std::move(word));
      else
        line += (line.empty() ? "" : " ") + word;
    }
    // (Out of the line-drawing set first, which the last frame may have left on.)
    if (!caps.utf8) out += caps.narrow.leave;
    out += "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < term_rows; ++i) {
      std::string line = lines[i];
      if (static_cast<int>(line.size()) > term_cols) line.resize(static_cast<std::size_t>(term_cols));
      out += "\x1b[" + std::to_string(i + 1) + ";1H" + line;
    }
  }

  void present() {
    auto& v = pc().video;
    note_resize();
    if (g.redraw) {
      g.redraw = 0;
      encoder.invalidate();
      shown_cells.clear();
      if (too_small) draw_notice();
    }
    if (too_small) {
      flush();
      return;
    }
    std::vector<std::uint8_t> cells(v.memory);
    int mrow, mcol;
    std::uint16_t mcell;
    // Where the pointer is, the terminal tells only once it moves: until then
    // no cursor is drawn (it would stand where the user's pointer is not).
    if (pointer_seen && mouse_cursor_cell(mrow, mcol, mcell)) {
      std::size_t off = cell_offset(mrow, mcol, v.cols);
      cells[off] = static_cast<std::uint8_t>(mcell);
      cells[off + 1] = static_cast<std::uint8_t>(mcell >> 8);
    }
    CursorView cur;
    // Scan-line start with bit 5 set switches the cursor off, as on the
    // adapter.
    cur.visible = v.cursor_visible && !(v.cursor_start & 0x20);
    cur.row = v.cursor_row + 1;
    cur.col = v.cursor_col + 1;
    int height = v.mode == 7 || v.cursor_end > 7 ? 14 : 8;
    cur.block = (v.cursor_end - v.cursor_start + 1) * 2 >= height;
    EncoderOptions o;
    o.linux_console = linux_console;
    o.mono = v.mode == 7 || caps.monochrome;
    o.colours = caps.colour_mode;
    // What terminfo says: SGR 90-97 and 100-107 only where it has sixteen.
    o.eight_colours = caps.colours < 16;
    o.narrow = caps.utf8 ? nullptr : &caps.narrow;
    o.scroll_region = caps.scroll_region;
    o.reverse_index = caps.reverse_index;
    o.bright_background = v.bright_background;
    // A poll loop presents the same screen on every read: nothing to send.
    if (cells == shown_cells && cur.visible == shown_cursor.visible && cur.row == shown_cursor.row &&
        cur.col == shown_cursor.col && cur.block == shown_cursor.block && o.mono == shown_options.mono &&
        o.bright_background == shown_options.bright_background && out.empty())
      return;
    encoder.encode(cells.data(), v.rows, v.cols, cur, o, out);
    shown_cells = std::move(cells);
    shown_cursor = cur;
    shown_options = o;
    flush();
  }

  // Decodes what has arrived; true when a key or a mouse change came of it.
  bool drain() {
    bool got = false;
    note_resize();
    for (;;) {
      InputEvent e;
      std::size_t used = 0;
      auto r = decoder.decode(input, monotonic() - last_byte, e, used);
      if (r != KeyDecoder::kEvent) break;
      input.erase(0, used);
      if (too_small && (e.kind == InputEvent::kKey || e.kind == InputEvent::kMouse)) {
        // The notice stands where the screen would be: nothing may act on
        // what nobody sees.
        if (e.kind == InputEvent::kKey) key_while_hidden(e.key);
        continue;
      }
      if (e.kind == InputEvent::kKey) {
        live_shift(e.key);
        push_key(e.key);
        got = true;
      } else if (e.kind == InputEvent::kMouse) {
        int before = buttons;
        got |= mouse(e);
        // A quick click can come as press and release in one read. Programs
        // poll the button state, so the press must be seen on its own first:
        // the rest waits for the next poll.
        if (buttons != before) break;
      } else if (answers_awaited && e.kind == InputEvent::kKittyReply) {
        answers.kitty_flags = e.value;
      } else if (answers_awaited && e.kind == InputEvent::kVersionReply) {
        answers.version = e.text;
      } else if (answers_awaited && e.kind == InputEvent::kDeviceReply) {
        answers.device_reply = true;
        enable_key_modes();
      }
    }
    // A terminal that answers nothing gets nothing; one whose last answer is
    // lost gets what its others claimed.
    if (answers_awaited && monotonic() >= answers_deadline) enable_key_modes();
    return got;
  }

  // The set-up, resume and restore sequences with the keyboard modes chosen,
  // ready for the signal handlers.
  void prepare_sequences() {
    std::string setup = base_setup + key_modes_on(key_modes);
    // kitty's key mode belongs to the alternate screen: ended before leaving it.
    std::string restore = key_modes_off(key_modes) + base_restore;
    std::string resume = base_setup + key_modes_resume(key_modes);
    copy_seq(g.setup, sizeof g.setup, g.setup_len, setup);
    copy_seq(g.restore, sizeof g.restore, g.restore_len, restore);
    copy_seq(g.resume, sizeof g.resume, g.resume_len, resume);
  }

  // The answers are in: the modes the terminal claimed go on. The restore
  // sequence knows them before they are sent, so that no signal between the
  // two leaves them on.
  void enable_key_modes() {
    answers_awaited = false;
    key_modes = choose_key_modes(answers, term, xterm_version);
    std::string on = key_modes_on(key_modes);
    if (on.empty()) return;
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    prepare_sequences();
    write_all(fd, on.data(), on.size());
    written += on.size();
    sigprocmask(SIG_SETMASK, &old, nullptr);
  }

  // The Linux console tells the real shift state; the sequences do not carry it.
  void live_shift(Key& k) {
    if (!linux_console) return;
#ifdef TIOCLINUX
    char arg = 6;
    if (::ioctl(fd, TIOCLINUX, &arg) == 0) {
      auto s = static_cast<unsigned char>(arg);
      k.shift =
          static_cast<std::uint8_t>((k.shift & ~(kLeftShift | kCtrl | kAlt)) | (s & 1 ? kLeftShift : 0) |
                                    (s & 4 ? kCtrl : 0) | (s & 8 ? kAlt : 0));
    }
#endif
  }

  bool mouse(const InputEvent& e) {
    pointer_seen = true;
    static constexpr int kDriverBit[3] = {1, 4, 2};  // SGR left, middle, right
    int before = buttons;
    if (e.button < 3) {
      int bit = kDriverBit[e.button];
      if (e.press || (e.motion && !e.release)) buttons |= bit;
      if (e.release) buttons &= ~bit;
    } else if (e.motion || e.release) {
      buttons = 0;  // motion with no button down; the X10 form's release of all
    }
    auto& v = pc().video;
    int top = std::max(0, (term_rows - v.rows) / 2), left = std::max(0, (term_cols - v.cols) / 2);
    int row = std::clamp(e.row - top, 1, v.rows), col = std::clamp(e.col - left, 1, v.cols);
    auto& m = pc().mouse;
    int cw, ch;
    mouse_cell_units(v.mode, cw, ch);
    bool moved = m.x / cw + 1 != col || m.y / ch + 1 != row;
    mouse_report(row, col, buttons, e.key.shift, e.key.raw);
    return moved || before != buttons;
  }

  void read_input() {
    char buf[4096];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) {
        input.append(buf, static_cast<std::size_t>(n));
        last_byte = monotonic();
        if (n < static_cast<ssize_t>(sizeof buf)) return;
        // The descriptor blocks: read on only if more is there already.
        pollfd more{fd, POLLIN, 0};
        if (::poll(&more, 1, 0) <= 0 || !(more.revents & POLLIN)) return;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // End of input (or a terminal that answers reads with an error): it is
      // gone.
      if (n == 0 || (n < 0 && errno == EIO)) hang_up();
      return;
    }
  }

  // The terminal is gone (a hangup without SIGHUP, or before it): the
  // program gets its hang-up once, which ends it unless it ignores it.
  void hang_up() {
    if (hung_up) return;
    hung_up = true;
    ::raise(SIGHUP);
  }

  void take() {
    if (hung_up) return;
    pollfd pfd{fd, POLLIN, 0};
    if (::poll(&pfd, 1, 0) > 0 && (pfd.revents & POLLIN)) read_input();
    drain();
  }

  void wait(double seconds) {
    present();
    // kNoDeadline stays infinite: the wait ends with input only.
    double deadline = monotonic() + std::max(0.0, seconds);
    if (hung_up) {
      // Nothing will come any more; wait without spinning (a signal ends it).
      ::poll(nullptr, 0, poll_ms(std::max(0.0, seconds)));
      return;
    }
    for (;;) {
      if (drain()) return;
      double now = monotonic();
      double timeout = deadline - now;
      if (!input.empty()) {
        // A sequence begun but not finished: decide it once the input has
        // been quiet long enough, sleeping until then even past the deadline.
        double decide = std::max(0.001, last_byte + decoder.patience(input) - now + 0.001);
        timeout = timeout > 0 ? std::min(timeout, decide) : decide;
      }
      // The terminal's answers to the questions of the start have a deadline
      // of their own: past it the keyboard modes go on without them.
      if (answers_awaited) timeout = std::min(timeout, std::max(0.001, answers_deadline - now + 0.001));
      if (timeout <= 0) return;
      pollfd pfd[3] = {{fd, POLLIN, 0}, {g.wake[0], POLLIN, 0}, {wake_fd, POLLIN, 0}};
      int r = ::poll(pfd, wake_fd >= 0 ? 3 : 2, poll_ms(timeout));
      if (r > 0 && (pfd[1].revents & POLLIN)) {
        char junk[64];
        while (::read(g.wake[0], junk, sizeof junk) > 0) {
        }
      }
      if (r > 0 && (pfd[0].revents & POLLIN)) read_input();
      if (r > 0 && (pfd[2].revents & POLLIN)) {
        drain();
        return;
      }
      if (r > 0 && (pfd[0].revents & (POLLHUP | POLLERR)) && !(pfd[0].revents & POLLIN)) {
        // The terminal went away: nothing more will come; do not spin.
        hang_up();
        ::poll(nullptr, 0, poll_ms(std::max(0.0, deadline - monotonic())));
        return;
      }
      if (g.resized || g.redraw) present();
      if (monotonic() >= deadline && input.empty()) {
        drain();
        return;
      }
      if (monotonic() >= deadline && !input.empty() && monotonic() - last_byte >= decoder.patience(input)) {
        drain();
        return;
      }
    }
  }
};

TerminalHost::TerminalHost() : impl_(std::make_unique<Impl>()) {}

TerminalHost::~TerminalHost() { close(); }

bool TerminalHost::is_open() const { return impl_->open; }

bool TerminalHost::open(std::string& error) {
  if (impl_->open) return true;
  return open(detect_terminal_caps(), error);
}

bool TerminalHost::open(const TerminalCaps& caps, std::string& error) {
  if (impl_->open) return true;
  if (g.active) {
    error = "the terminal is already in use by another screen";
    return false;
  }
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "needs a terminal (or --headless)";
    return false;
  }
  if (!open_on(fd, caps, error)) {
    ::close(fd);
    return false;
  }
  impl_->owns_fd = true;
  return true;
}

bool TerminalHost::open_on(int fd, std::string& error) {
  if (impl_->open) return true;
  return open_on(fd, detect_terminal_caps(), error);
}

const TerminalCaps& TerminalHost::caps() const { return impl_->caps; }

bool TerminalHost::open_on(int fd, const TerminalCaps& caps, std::string& error) {
  if (impl_->open) return true;
  if (g.active) {
    error = "the terminal is already in use by another screen";
    return false;
  }
  termios saved{};
  if (::tcgetattr(fd, &saved) != 0) {
    error = "needs a terminal (or --headless)";
    return false;
  }
  if (!caps.refusal.empty()) {
    error = caps.refusal;
    return false;
  }
  Impl& d = *impl_;
  d.fd = fd;
  d.owns_fd = false;
  d.caps = caps;
  d.linux_console = caps.linux_console;
  d.decoder = KeyDecoder(d.linux_console ? TermFamily::kLinuxConsole
                         : caps.rxvt     ? TermFamily::kRxvt
                                         : TermFamily::kGeneric);
  d.quiet = env_set("CDFKIT_QUIET");

  std::string setup, restore;
  if (d.linux_console) {
    // The console knows none of the keyboard or mouse reporting modes (and
    // may take some of them for other sequences): only the screen modes, in
    // its UTF-8 mode where the locale has UTF-8.
    setup = std::string(caps.utf8 ? "\x1b%G" : "") + "\x1b[?1049h\x1b[H\x1b[2J\x1b[?7l\x1b[?25l";
    restore = "\x1b[0m\x1b[?0c\x1b[H\x1b[2J\x1b[?7h\x1b[?25h\x1b[?1049l";
  } else {
    setup =
        "\x1b[?1049h"                                    // alternate screen
        "\x1b[H\x1b[2J"                                  // cleared
        "\x1b[?7l"                                       // no autowrap: the last cell never scrolls
        "\x1b[?25l"                                      // cursor shown only where the program shows one
        "\x1b[?2004h"                                    // bracketed paste
        "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";  // mouse: buttons, all motion, SGR reports
    // The keyboard modes come once the terminal has said which it has
    // (key_modes.h); its answers are decoded as they come.
    restore =
        "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l\x1b[?2004l\x1b[0m\x1b[0 q"
        "\x1b[?7h\x1b[?25h\x1b[?1049l";
    // Sequences the terminal's entry does not claim are left out: no mouse
    // reporting where it knows no mouse; without an alternate screen the
    // screen is cleared on the way out instead.
    auto replace = [](std::string& in, const std::string& from, const std::string& to) {
      if (auto at = in.find(from); at != std::string::npos) in.replace(at, from.size(), to);
    };
    if (!caps.mouse) {
      replace(setup, "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h", "");
      replace(restore, "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l", "");
    }
    if (!caps.alternate_screen) {
      replace(setup, "\x1b[?1049h", "");
      replace(restore, "\x1b[?1049l", "\x1b[H\x1b[2J");
    }
  }
  // The keypad in application mode where the entry has it; the restore
  // sequence, which every way out sends, switches it back last.
  setup += caps.keypad_on;
  restore += caps.keypad_off;
  if (!caps.utf8) {
    // The line-drawing set made available, and left on the way out.
    setup += caps.narrow.setup;
    restore = caps.narrow.leave + restore;
  }

  g.fd = fd;
  g.saved = saved;
  g.raw = saved;
  ::cfmakeraw(&g.raw);
  g.raw.c_cc[VMIN] = 1;
  g.raw.c_cc[VTIME] = 0;
  d.base_setup = setup;
  d.base_restore = restore;
  const char* xterm_version = std::getenv("XTERM_VERSION");
  d.term = caps.term;
  d.xterm_version = xterm_version ? xterm_version : "";
  d.answers = TerminalAnswers{};
  d.key_modes = KeyModes{};
  d.prepare_sequences();
  if (g.wake[0] < 0) {
    if (::pipe2(g.wake, O_CLOEXEC | O_NONBLOCK) != 0) g.wake[0] = g.wake[1] = -1;
  }
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    std::atexit(at_exit);  // the window-table overflow ends the program with exit()
  }
  ::tcsetattr(fd, TCSANOW, &g.raw);
  g.active = 1;
  for (int sig : kFatalSignals) install(sig, on_fatal);
  install(SIGTSTP, on_stop);
  install(SIGCONT, on_cont);
  install(SIGWINCH, on_winch);
  write_all(fd, g.setup, g.setup_len);
  d.written += g.setup_len;
  if (!d.linux_console) {
    // The console has none of the keyboard modes: it is not asked.
    write_all(fd, kKeyModeQueries.data(), kKeyModeQueries.size());
    d.written += kKeyModeQueries.size();
    d.answers_awaited = true;
    d.answers_deadline = monotonic() + kAnswerWait;
  }
  d.open = true;
  d.query_size();
  g.redraw = 1;
  return true;
}

void TerminalHost::close() {
  Impl& d = *impl_;
  if (!d.open) return;
  d.flush();
  d.answers_awaited = false;
  restore_now();
  g.active = 0;
  for (int sig : kFatalSignals) ::signal(sig, SIG_DFL);
  ::signal(SIGTSTP, SIG_DFL);
  ::signal(SIGCONT, SIG_DFL);
  ::signal(SIGWINCH, SIG_DFL);
  if (d.owns_fd) ::close(d.fd);
  d.fd = -1;
  g.fd = -1;
  d.open = false;
}

void TerminalHost::present() {
  if (impl_->open) impl_->present();
}

void TerminalHost::wait_input(double seconds) {
  if (impl_->open) impl_->wait(seconds);
}

bool TerminalHost::wake_on(int fd) {
  impl_->wake_fd = fd;
  return true;
}

void TerminalHost::take_input() {
  if (impl_->open) impl_->take();
}

double TerminalHost::clock() {
  timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(ts.tv_nsec) / 1e9;
}

Date TerminalHost::date() {
  time_t now = ::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void TerminalHost::beep(int, double) {
  Impl& d = *impl_;
  if (!d.open || d.quiet) return;
  // A tone is a bell; a run of tones (an error beep is two) rings once.
  double now = monotonic();
  if (d.last_bell >= 0 && now - d.last_bell < 0.1) return;
  d.last_bell = now;
  d.out += "\a";
  d.flush();
}

bool TerminalHost::has_mouse() { return impl_->open && impl_->caps.mouse; }

int TerminalHost::run_command(const std::string& command) {
  Impl& d = *impl_;
  if (!d.open) return spawn_shell(command);
  d.flush();
  restore_now();
  d.written += g.restore_len;
  // Inactive while the program runs: a stop or a fatal signal finds the
  // terminal as the user has it and must not set raw mode under the program.
  g.active = 0;
  int status = spawn_shell(command, d.fd, d.fd, d.fd);
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  ::tcsetattr(d.fd, TCSANOW, &g.raw);
  write_all(d.fd, g.setup, g.setup_len);
  sigprocmask(SIG_SETMASK, &old, nullptr);
  d.written += g.setup_len;
  g.active = 1;
  // The terminal may have been resized meanwhile, and its alternate screen
  // was cleared by the set-up: everything is drawn again.
  g.resized = 1;
  g.redraw = 1;
  return status;
}

int TerminalHost::text_rows_available() {
  if (!impl_->open) return 25;
  impl_->query_size();
  return impl_->term_rows;
}

// The screen goes to the middle of the terminal again, drawn whole.
void TerminalHost::screen_resized() {
  if (!impl_->open) return;
  impl_->query_size();
  g.redraw = 1;
}

std::size_t TerminalHost::bytes_written() const { return impl_->written; }

bool start_terminal(TerminalHost& terminal, std::string& error, std::string* warning) {
  std::string caps_warning;
  TerminalCaps caps = detect_terminal_caps(&caps_warning);
  if (!start_terminal(terminal, caps, error, warning)) return false;
  if (warning && !caps_warning.empty()) *warning += (warning->empty() ? "" : "; ") + caps_warning;
  return true;
}

bool start_terminal(TerminalHost& terminal, const TerminalCaps& caps, std::string& error,
                    std::string* warning) {
  std::uint8_t adapter = detect_adapter(warning);
  if (!terminal.open(caps, error)) return false;
  // A terminal without colours shows the monochrome display, as NO_COLOR
  // asks for, unless an adapter is chosen by name.
  if (caps.monochrome && !env_set("CDFKIT_ADAPTER")) adapter = kAdapterMono;
  terminal.set_adapter(adapter);
  set_host(&terminal);
  reset_pc();
  return true;
}

void stop_terminal(TerminalHost& terminal) {
  terminal.close();
  if (pc().host == &terminal) set_host(nullptr);
}

}  // namespace cdfkit::platform
