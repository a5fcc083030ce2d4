#include "platform/terminal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>

#include "platform/exitundo.h"
#include "platform/pty.h"

namespace cdfkit::platform {
namespace {

class Terminal : public ::testing::Test {
 protected:
  void open(int rows, int cols, const TerminalCaps& caps = {}) {
    ASSERT_TRUE(pty.open(rows, cols));
    std::string err;
    ASSERT_TRUE(host.open_on(pty.slave_fd(), caps, err)) << err;
    set_host(&host);
    reset_pc();
  }
  void TearDown() override {
    host.close();
    set_host(nullptr);
    reset_pc();
  }
  Key next_key() {
    Key k;
    for (int i = 0; i < 200 && !read_key(k); ++i) {
    }
    return k;
  }
  // The terminal answers the questions of the start; a key behind the
  // answers tells when the host has read them.
  void answer(const std::string& answers) {
    pty.send(answers + "z");
    EXPECT_EQ(next_key().ch, 'z');
  }

  PseudoTerminal pty;
  TerminalHost host;
};

bool has(const std::string& s, const std::string& what) { return s.find(what) != std::string::npos; }

TEST_F(Terminal, TakesOverTheTerminalAndGivesItBack) {
  open(30, 100);
  std::string setup = pty.drain();
  for (const char* seq : {"\x1b[?1049h", "\x1b[?7l", "\x1b[?25l", "\x1b[?u\x1b[>q\x1b[c", "\x1b[?2004h",
                          "\x1b[?1003h", "\x1b[?1006h"})
    EXPECT_TRUE(has(setup, seq)) << seq;
  for (const char* seq : {"\x1b[>4;2m", "\x1b[>1u", "1036"}) EXPECT_FALSE(has(setup, seq)) << seq;  // not yet
  locate(1, 1);
  set_text_attr(0x1E);
  print("Hi");
  host.present();
  std::string frame = pty.drain();
  EXPECT_TRUE(has(frame, "\x1b[3;11H")) << "80 x 25 centred in 100 x 30";
  EXPECT_TRUE(has(frame, "\x1b[0;93;44mHi"));
  host.present();
  EXPECT_EQ(pty.drain(), "");  // nothing changed
  host.close();
  std::string restore = pty.drain();
  for (const char* seq : {"\x1b[?1006l", "\x1b[?2004l", "\x1b[?7h", "\x1b[?25h", "\x1b[?1049l"})
    EXPECT_TRUE(has(restore, seq)) << seq;
  for (const char* seq : {"\x1b[<u", "\x1b[>4", "1036"}) EXPECT_FALSE(has(restore, seq)) << seq;
}

TEST_F(Terminal, ExitAndFatalSignalsGiveTheTerminalBack) {
  open(25, 80);
  answer("\x1b[?0u\x1b[?62;22c");  // kitty
  pty.drain();
  EXPECT_EXIT(std::exit(3), testing::ExitedWithCode(3), "");  // the window-table overflow ends so
  EXPECT_TRUE(has(pty.drain(), "\x1b[?1049l"));
  for (int sig : {SIGTERM, SIGINT, SIGSEGV, SIGABRT}) {
    EXPECT_EXIT(std::raise(sig), testing::KilledBySignal(sig), "") << sig;
    std::string out = pty.drain();
    EXPECT_TRUE(has(out, "\x1b[<u")) << sig;
    EXPECT_TRUE(has(out, "\x1b[?1049l")) << sig;
  }
}

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

TEST_F(Terminal, SuspendGivesTheTerminalBackAndContinueSetsItUpOnce) {
  open(25, 80);
  answer("\x1b[?0u\x1b[?62;22c");  // kitty
  pty.drain();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setpgid(0, 0);  // a stop signal to an orphaned process group would be dropped
    ::raise(SIGTSTP);
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  std::string stopped = pty.drain();
  EXPECT_TRUE(has(stopped, "\x1b[?1049l"));
  EXPECT_TRUE(has(stopped, "\x1b[<u"));
  ::kill(child, SIGCONT);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  std::string resumed = pty.drain();
  EXPECT_EQ(count(resumed, "\x1b[?1049h"), 1u) << testing::PrintToString(resumed);
  EXPECT_FALSE(has(resumed, "\x1b[>1u"));  // kitty's stack does not grow
  EXPECT_TRUE(has(resumed, "\x1b[=1;1u"));
  EXPECT_FALSE(has(resumed, "\x1b[?1036s"));
}

TEST_F(Terminal, KeysAndMouseArriveAsThePcDeliversThem) {
  open(30, 100);
  pty.send("\x1b[27;5;109~\r\x1b[3;2~");
  Key k = next_key();
  EXPECT_EQ(k.ch, 13);
  EXPECT_EQ(k.shift, kCtrl);
  EXPECT_EQ(k.raw, "\x1b[27;5;109~");
  k = next_key();
  EXPECT_EQ(k.ch, 13);
  EXPECT_EQ(k.shift, 0);
  k = next_key();
  EXPECT_EQ(k.scan, 83);
  EXPECT_EQ(k.shift, kLeftShift);

  Regs r;
  int33(r);
  EXPECT_EQ(r.ax, 0xFFFF);
  pty.send("\x1b[<0;21;8M");  // terminal cell 8,21 is screen cell 6,11
  host.wait_input(0.5);
  EXPECT_EQ(pc().mouse.buttons, 1);
  EXPECT_EQ(pc().mouse.x, 80);
  EXPECT_EQ(pc().mouse.y, 40);
  pty.send("\x1b[<32;30;9M\x1b[<0;22;8m");  // a drag, then the release
  host.wait_input(0.5);
  host.wait_input(0.5);
  EXPECT_EQ(pc().mouse.buttons, 0);
  EXPECT_EQ(pc().mouse.x, 88);
  EXPECT_EQ(pc().mouse.raw, "\x1b[<0;21;8M\x1b[<0;22;8m");  // the click's reports, not the motion
}

TEST_F(Terminal, ClickReadInOneGoShowsThePressBeforeTheRelease) {
  open(25, 80);
  Regs r;
  int33(r);
  pty.send("\x1b[<0;21;8M\x1b[<0;21;8m");
  pollfd pfd{pty.slave_fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&pfd, 1, 2000), 1);  // both reports have crossed the pty
  take_input();
  EXPECT_EQ(pc().mouse.buttons, 1);  // a program polling the buttons sees the press
  take_input();
  EXPECT_EQ(pc().mouse.buttons, 0);
  EXPECT_EQ(pc().mouse.press_count[0], 1);
  EXPECT_EQ(pc().mouse.release_count[0], 1);
}

TEST_F(Terminal, KeysTypedAheadAreTakenInWithoutWaiting) {
  open(25, 80);
  pty.send("ab");
  pollfd pfd{pty.slave_fd(), POLLIN, 0};
  ASSERT_EQ(::poll(&pfd, 1, 2000), 1);  // the bytes have crossed the pty
  EXPECT_FALSE(key_waiting());
  take_input();
  ASSERT_EQ(pc().keys.size(), 2u);
  EXPECT_EQ(pc().keys[1].ch, 'b');
}

TEST_F(Terminal, MouseCursorIsDrawnOnceThePointerIsKnown) {
  open(25, 80);
  Regs r;
  int33(r);
  r = Regs{};
  r.ax = 10, r.bx = 0, r.cx = 0, r.dx = 0x0F04;
  int33(r);
  r = Regs{};
  r.ax = 1;
  int33(r);
  host.present();
  const std::string diamond = "\xE2\x99\xA6";
  EXPECT_FALSE(has(pty.drain(), diamond));
  pty.send("\x1b[<35;5;3M");  // the pointer moves to cell 3,5
  host.wait_input(0.5);
  host.present();
  std::string out = pty.drain();
  EXPECT_TRUE(has(out, "\x1b[3;5H\x1b[97m" + diamond)) << testing::PrintToString(out);
  r.ax = 2;
  int33(r);
  host.present();
  out = pty.drain();
  EXPECT_TRUE(has(out, "\x1b[3;5H\x1b[37m")) << testing::PrintToString(out);  // hidden: the cell as it is
  EXPECT_FALSE(has(out, diamond));
}

TEST_F(Terminal, LoneEscapeComesWithoutALongWait) {
  open(25, 80);
  pty.send("\x1b");
  auto t0 = std::chrono::steady_clock::now();
  double cpu0 = process_cpu_seconds();
  Key k = next_key();
  double cpu = process_cpu_seconds() - cpu0;
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(k.ch, 27);
  EXPECT_LT(took, 0.5);  // decided after a short quiet time, not curses' second
  EXPECT_LT(cpu, 0.01);  // and waited for, not polled for
}

// The host gives a begun paste end the decoder's longer patience, and then
// the lone Escape of a paste that never ended gets through, waited for.
TEST_F(Terminal, EscapeEndsAPasteThatNeverEnded) {
  open(25, 80);
  pty.send("\x1b[200~ab\x1b");
  EXPECT_EQ(next_key().ch, 'a');
  EXPECT_EQ(next_key().ch, 'b');
  double cpu0 = process_cpu_seconds();
  Key k = next_key();
  EXPECT_EQ(k.ch, 27);
  EXPECT_LT(process_cpu_seconds() - cpu0, 0.02);
  pty.send("x\x1b");
  EXPECT_EQ(next_key().ch, 'x');
  EXPECT_EQ(next_key().ch, 27);  // the paste is over: Escape is the key again
}

TEST_F(Terminal, SmallTerminalGetsANotice) {
  open(20, 60);
  host.present();
  std::string out = pty.drain();
  EXPECT_TRUE(has(out, "needs a terminal of 80 x 25; this one is 60 x 20"));
  pty.resize(30, 100);
  std::raise(SIGWINCH);
  host.present();
  out = pty.drain();
  EXPECT_TRUE(has(out, "\x1b[2J"));
  EXPECT_TRUE(has(out, "\x1b[3;11H"));  // drawn whole, centred
}

TEST_F(Terminal, MoreTextRowsWhereTheTerminalIsTallEnough) {
  open(45, 80);
  host.present();
  pty.drain();
  EXPECT_FALSE(set_text_rows(50));  // 45 rows cannot show 50
  EXPECT_EQ(pc().video.rows, 25);
  ASSERT_TRUE(set_text_rows(43));
  EXPECT_EQ(pc().video.rows, 43);
  EXPECT_EQ(pc().video.memory.size(), 80u * 43 * 2);
  locate(43, 1);
  print("bottom");
  host.present();
  std::string out = pty.drain();
  EXPECT_TRUE(has(out, "\x1b[2J"));  // drawn whole
  // Row 43 is on the screen: the terminal's row 44, below the one row
  // above the centred screen and 42 row steps.
  const std::size_t at = out.find("bottom");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.begin() + static_cast<long>(at), '\n'), 43);
  EXPECT_TRUE(set_text_rows(25));
  EXPECT_EQ(pc().video.rows, 25);
}

TEST_F(Terminal, LinuxConsoleGetsOnlyWhatItUnderstands) {
  TerminalFacts console;
  console.term_set = true;
  console.term = "linux";
  console.codeset = "UTF-8";
  open(25, 80, decide_terminal_caps(console));
  std::string setup = pty.drain();
  EXPECT_TRUE(has(setup, "\x1b%G"));  // UTF-8 mode
  EXPECT_FALSE(has(setup, "\x1b[>"));
  EXPECT_FALSE(has(setup, "\x1b[c"));  // no questions either
  EXPECT_FALSE(has(setup, "\x1b[?1006h"));
  EXPECT_FALSE(host.has_mouse());
  show_cursor(true);
  set_cursor_shape(0, 7);
  host.present();
  EXPECT_TRUE(has(pty.drain(), "\x1b[?6c"));  // the console's block cursor
}

TEST_F(Terminal, TonesRingTheBellAtMostEveryTenthOfASecond) {
  open(25, 80);
  pty.drain();
  tone(800, 2);
  tone(600, 4);
  EXPECT_EQ(pty.drain(), "\a");
}

TEST_F(Terminal, ProgramGetsTheTerminalAsTheUserHasItAndGivesItBack) {
  open(25, 80);
  locate(3, 5);
  print("Menu");
  host.present();
  pty.drain();
  // The program reads the line discipline of its own input: the terminal.
  EXPECT_EQ(host.run_command("stty -a | grep -o -- ' -*icanon'; echo ran; exit 5"), 5);
  std::string out = pty.drain();
  const auto leave = out.find("\x1b[?1049l"), icanon = out.find(" icanon"), ran = out.find("ran"),
             back = out.rfind("\x1b[?1049h");
  ASSERT_NE(icanon, std::string::npos) << "line mode while it runs: " << testing::PrintToString(out);
  ASSERT_NE(leave, std::string::npos);
  ASSERT_NE(back, std::string::npos);
  EXPECT_LT(leave, icanon);
  EXPECT_LT(out.find("\x1b[?25h"), icanon) << "cursor shown";
  EXPECT_LT(out.find("\x1b[?1000l"), icanon) << "no mouse reports for it";
  EXPECT_LT(ran, back);
  EXPECT_TRUE(has(out.substr(back), "\x1b[?1006h"));
  termios t{};
  ASSERT_EQ(::tcgetattr(pty.slave_fd(), &t), 0);
  EXPECT_FALSE(t.c_lflag & ICANON) << "raw again";
  // Nothing changed in video memory, yet the alternate screen is drawn anew.
  host.present();
  out = pty.drain();
  EXPECT_TRUE(has(out, "\x1b[2J")) << testing::PrintToString(out);
  EXPECT_TRUE(has(out, "Menu"));
}

// An environment variable set or unset for the life of the guard.
class EnvGuard {
 public:
  EnvGuard(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

// The keyboard modes go on as the terminal's answers claim them, and only
// those go off again at the end.
TEST_F(Terminal, KeyboardModesOnlyWhereTheTerminalClaimsThem) {
  struct Case {
    const char* name;
    const char* answers;
    const char* term;
    const char* xterm_version;
    const char* on;   // what the answers bring, exactly
    const char* off;  // the start of the restore
  } cases[] = {
      {"kitty", "\x1b[?0u\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c", "xterm-kitty", nullptr, "\x1b[>1u",
       "\x1b[<u\x1b[?1006l"},
      {"xterm", "\x1bP>|XTerm(379)\x1b\\\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "xterm", "XTerm(379)",
       "\x1b[?1036s\x1b[?1036h\x1b[>4;2m", "\x1b[>4;0m\x1b[?1036r\x1b[?1006l"},
      {"xterm before XTVERSION", "\x1b[?63;1;2;6;9;15;16;22c", "xterm", "XTerm(330)",
       "\x1b[?1036s\x1b[?1036h\x1b[>4;2m", "\x1b[>4;0m\x1b[?1036r\x1b[?1006l"},
      {"tmux", "\x1bP>|tmux 3.3a\x1b\\\x1b[?1;2c", "tmux-256color", "XTerm(379)", "\x1b[>4;2m",
       "\x1b[>4;0m\x1b[?1006l"},
      {"VTE", "\x1b[?65;1;9c", "xterm-256color", nullptr, "", "\x1b[?1006l"},
      {"an unknown terminal calling itself xterm", "\x1bP>|Something 1.0\x1b\\\x1b[?62c", "xterm",
       "XTerm(379)", "", "\x1b[?1006l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PseudoTerminal term_pty;
    TerminalHost term_host;
    ASSERT_TRUE(term_pty.open(25, 80));
    {
      EnvGuard term("TERM", c.term), version("XTERM_VERSION", c.xterm_version);
      std::string err;
      ASSERT_TRUE(term_host.open_on(term_pty.slave_fd(), err)) << err;
    }
    set_host(&term_host);
    reset_pc();
    term_host.present();  // the first frame
    term_pty.drain();
    term_pty.send(std::string(c.answers) + "z");
    EXPECT_EQ(next_key().ch, 'z');
    std::string on = term_pty.drain();
    EXPECT_EQ(on, c.on);
    term_host.close();
    std::string off = term_pty.drain();
    EXPECT_EQ(off.rfind(c.off, 0), 0u) << testing::PrintToString(off);
    set_host(nullptr);
  }
}

// Answers that never finish: the modes the terminal did claim go on once
// the wait for the rest is over.
TEST_F(Terminal, KeyboardModesAfterTheWaitWithoutTheLastAnswer) {
  open(25, 80);
  pty.drain();
  answer("\x1b[?1u");
  std::string out;
  for (int i = 0; i < 300 && !has(out, "\x1b[>1u"); ++i) {
    host.wait_input(0.01);
    out += pty.drain();
  }
  EXPECT_TRUE(has(out, "\x1b[>1u"));
}

// A click reports the shift keys of its own report: after Alt+1 a plain
// click has none, a click with Ctrl has Ctrl.
TEST_F(Terminal, AClickCarriesItsOwnShiftKeys) {
  open(25, 80);
  Regs r;
  int33(r);
  pty.send(
      "\x1b"
      "1");
  EXPECT_EQ(next_key().scan, 120);
  EXPECT_EQ(shift_state(), kAlt);
  pty.send("\x1b[<0;21;8M");
  host.wait_input(0.5);
  EXPECT_EQ(pc().mouse.buttons, 1);
  EXPECT_EQ(shift_state(), 0);
  pty.send("\x1b[<16;21;8m");  // released with Ctrl held
  host.wait_input(0.5);
  EXPECT_EQ(pc().mouse.buttons, 0);
  EXPECT_EQ(shift_state(), kCtrl);
}

TEST_F(Terminal, FatalSignalsGiveProtectedFilesTheirModeBack) {
  // The terminal's own handlers in place, a file read-only for a while (as
  // the launcher's protect file while a program runs).
  char name[] = "/tmp/cdfkit-protect-XXXXXX";
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  const std::string path = name;
  open(25, 80);
  pty.drain();
  for (int sig : {SIGTERM, SIGHUP}) {
    ::chmod(path.c_str(), 0640);
    EXPECT_EXIT(
        {
          remember_mode(path);
          ::chmod(path.c_str(), 0440);
          std::raise(sig);
        },
        testing::KilledBySignal(sig), "")
        << sig;
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << sig;
    EXPECT_TRUE(has(pty.drain(), "\x1b[?1049l")) << sig;
  }
  ::unlink(path.c_str());
}

}  // namespace
}  // namespace cdfkit::platform

namespace cdfkit::platform {
namespace {

TEST(TerminalRefusal, ATerminalWithoutCursorAddressingIsLeftAlone) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.open(25, 80));
  termios before{}, after{};
  ASSERT_EQ(::tcgetattr(pty.slave_fd(), &before), 0);
  TerminalFacts dumb;
  dumb.term_set = true;
  dumb.term = "dumb";
  TerminalHost host;
  std::string err;
  EXPECT_FALSE(host.open_on(pty.slave_fd(), decide_terminal_caps(dumb), err));
  EXPECT_NE(err.find("TERM=dumb"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
  EXPECT_FALSE(host.is_open());
  EXPECT_EQ(pty.drain(), "");
  ASSERT_EQ(::tcgetattr(pty.slave_fd(), &after), 0);
  EXPECT_EQ(before.c_lflag, after.c_lflag);  // still in line mode
}

TEST_F(Terminal, Vt100InAnAsciiLocaleGetsWhatItHas) {
  TerminalFacts vt100;
  vt100.term_set = true;
  vt100.term = "vt100";
  vt100.terminfo = TerminalFacts::kFound;
  vt100.cup = true;
  vt100.acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  vt100.smacs = "\x0e$<2>";
  vt100.rmacs = "\x0f";
  vt100.enacs = "\x1b(B\x1b)0";
  vt100.codeset = "ANSI_X3.4-1968";
  open(25, 80, decide_terminal_caps(vt100));
  std::string all = pty.drain();
  EXPECT_FALSE(has(all, "\x1b[?1049h"));  // no alternate screen
  EXPECT_FALSE(has(all, "\x1b[?1000h"));  // no mouse
  EXPECT_TRUE(has(all, "\x1b)0"));        // the line-drawing set made the second one
  EXPECT_FALSE(host.has_mouse());
  locate(1, 1);
  set_text_attr(0x1E);
  print("\xC9\xCD\xBB caf\x82 \xB0\xDB");
  host.present();
  std::string frame = pty.drain();
  EXPECT_TRUE(has(frame,
                  "\x0elqk\x0f cafe \x0e"
                  "a"))
      << testing::PrintToString(frame);
  EXPECT_FALSE(has(frame, "\x1b[0;93")) << "monochrome: no colours";
  all += frame;
  // The notice of a terminal too small comes out of the line-drawing set
  // the last frame left on.
  print("\xC4");
  host.present();
  all += pty.drain();
  pty.resize(20, 60);
  host.screen_resized();
  host.present();
  std::string notice = pty.drain();
  EXPECT_LT(notice.find('\x0f'), notice.find("needs a terminal")) << testing::PrintToString(notice);
  all += notice;
  host.close();
  std::string restore = pty.drain();
  EXPECT_EQ(restore.find('\x0f'), 0u) << "the line-drawing set left first";
  EXPECT_TRUE(has(restore, "\x1b[H\x1b[2J"));  // the screen cleared, as there is no alternate one
  EXPECT_FALSE(has(restore, "\x1b[?1049l"));
  all += restore;
  EXPECT_TRUE(
      std::all_of(all.begin(), all.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

}  // namespace
}  // namespace cdfkit::platform

namespace cdfkit::platform {
namespace {

// While the notice stands in for the screen, keys and clicks do not reach the
// program; once the terminal is large enough they do again.
TEST_F(Terminal, InputWhileTooSmallIsLost) {
  open(20, 60);
  Regs r;
  int33(r);
  host.present();
  std::string out = pty.drain();
  EXPECT_TRUE(has(out, "this one is 60 x 20.")) << testing::PrintToString(out);
  EXPECT_TRUE(has(out, "\x1b[2;1HPlease enlarge it, or press Ctrl+C to quit."))
      << "the notice wrapped to the terminal's width: " << testing::PrintToString(out);
  pty.send("\r\x1b[<0;21;8M\x1b[<0;21;8ma");
  for (int i = 0; i < 20; ++i) host.wait_input(0.01);
  EXPECT_FALSE(key_waiting());
  EXPECT_EQ(pc().mouse.press_count[0], 0);
  pty.resize(25, 80);
  std::raise(SIGWINCH);
  pty.send("b");
  EXPECT_EQ(next_key().ch, 'b');
}

TEST_F(Terminal, CtrlCWhileTooSmallEndsTheProgramAndGivesTheTerminalBack) {
  open(20, 60);
  host.present();
  pty.drain();
  EXPECT_EXIT(
      {
        pty.send("\x03");
        for (int i = 0; i < 100; ++i) host.wait_input(0.02);
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGINT), "");
  EXPECT_TRUE(has(pty.drain(), "\x1b[?1049l"));
}

// A wait with no deadline ends with input of every kind, a sequence begun
// but not finished included (decided once the input has been quiet).
TEST_F(Terminal, AWaitWithNoDeadlineEndsWithInput) {
  open(25, 80);
  answer("\x1b[?62;c");
  const struct {
    const char* name;
    std::string bytes;
    std::uint8_t ch;  // the key it gives, or 0 for a mouse report
  } cases[] = {
      {"key", "q", 'q'},
      {"lone Escape", "\x1b", 27},
      {"mouse report", "\x1b[<35;21;8M", 0},
  };
  for (const auto& c : cases) {
    pty.send(c.bytes);
    const int col = pc().mouse.x;
    host.wait_input(kNoDeadline);
    Key k;
    if (c.ch != 0) {
      ASSERT_TRUE(read_key(k, 0)) << c.name;
      EXPECT_EQ(k.ch, c.ch) << c.name;
    } else {
      EXPECT_NE(pc().mouse.x, col) << c.name;
    }
  }
}

// A terminal that goes away while the program waits gives it its hang-up
// rather than a wait that never ends.
TEST(TerminalHangUp, AWaitOnATerminalThatClosedEndsTheProgram) {
  EXPECT_EXIT(
      {
        PseudoTerminal pty;
        TerminalHost host;
        std::string err;
        if (!pty.open(25, 80) || !host.open_on(pty.slave_fd(), TerminalCaps{}, err)) std::_Exit(3);
        set_host(&host);
        host.present();
        pty.hang_up();
        host.wait_input(kNoDeadline);
        std::_Exit(0);
      },
      testing::KilledBySignal(SIGHUP), "");
}

}  // namespace
}  // namespace cdfkit::platform

namespace cdfkit::platform {
namespace {

// The keypad's application mode the entry gives goes on with the screen and
// off on every way out: closing, exit(), a fatal signal, a stop, and while a
// command runs; set up again after each of the last two.
TEST_F(Terminal, KeypadModeOnWhileTheProgramRunsAndOffOnEveryWayOut) {
  TerminalCaps caps;
  caps.keypad_on = "\x1b[?1h\x1b=";
  caps.keypad_off = "\x1b[?1l\x1b>";
  open(25, 80, caps);
  EXPECT_TRUE(has(pty.drain(), "\x1b[?1h\x1b="));
  EXPECT_EXIT(std::exit(3), testing::ExitedWithCode(3), "");
  EXPECT_TRUE(has(pty.drain(), "\x1b[?1l\x1b>")) << "exit()";
  EXPECT_EXIT(std::raise(SIGTERM), testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(has(pty.drain(), "\x1b[?1l\x1b>")) << "SIGTERM";
  host.run_command("echo ran");
  std::string out = pty.drain();
  const auto off = out.find("\x1b[?1l\x1b>"), ran = out.find("ran"), on = out.rfind("\x1b[?1h\x1b=");
  ASSERT_NE(off, std::string::npos) << testing::PrintToString(out);
  ASSERT_NE(on, std::string::npos) << testing::PrintToString(out);
  EXPECT_LT(off, ran);
  EXPECT_LT(ran, on);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setpgid(0, 0);
    ::raise(SIGTSTP);
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  EXPECT_TRUE(has(pty.drain(), "\x1b[?1l\x1b>")) << "stopped";
  ::kill(child, SIGCONT);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(has(pty.drain(), "\x1b[?1h\x1b=")) << "continued";
  host.close();
  EXPECT_TRUE(has(pty.drain(), "\x1b[?1l\x1b>")) << "closed";
}

// Without the mode in the entry nothing of it is sent.
TEST_F(Terminal, NoKeypadModeWhereTheEntryHasNone) {
  open(25, 80);
  std::string all = pty.drain();
  host.close();
  all += pty.drain();
  EXPECT_FALSE(has(all, "\x1b=")) << testing::PrintToString(all);
  EXPECT_FALSE(has(all, "\x1b>")) << testing::PrintToString(all);
}

}  // namespace
}  // namespace cdfkit::platform
