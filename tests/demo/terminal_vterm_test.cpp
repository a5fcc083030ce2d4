// The terminal host's output replayed into libvterm, a terminal emulator of
// its own: the demonstration runs on scripted keys and a virtual clock, every
// frame goes through the terminal host into a pseudo-terminal, and after each
// one every cell libvterm shows — character, colours, attributes — and its
// cursor must be the emulated screen's. Once for the demonstration walked
// through, once for a seeded storm of keys and terminal resizes, each under
// every terminal setting of the table below.
//
// A setting is a TERM, a locale and a COLORTERM, put into the environment
// before the host takes the terminal; what the cells are compared with
// follows from it (the characters and the colour form the host promises for
// it). Built only where libvterm is installed (Debian: libvterm-dev).
#include <gtest/gtest.h>
#include <poll.h>
#include <vterm.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>

#include "cdf/cdfstore.h"
#include "cdf/dialogitem.h"
#include "demo/demo.h"
#include "dialog/colorlist.h"
#include "fields/editfield.h"
#include "menu/menustate.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/keyscript.h"
#include "platform/pty.h"
#include "platform/terminal.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "startup/toolkit.h"
#include "support/tempdir.h"
#include "util/globals.h"
#include "viewer/viewer.h"

namespace cdfkit {
namespace {

struct Setting {
  const char* name;
  const char* term;
  const char* lang;       // LANG and LC_ALL
  const char* colorterm;  // nullptr: not set
  // Its terminfo entry has eight colours: bright foregrounds come as bold,
  // bright backgrounds as their plain colours.
  bool eight_colours = false;
  // A locale whose character set is UTF-8: every code-page-437 character as
  // its own glyph. Otherwise the terminal gets no byte above 127, text
  // characters as themselves and stand-ins for the rest.
  bool utf8() const {
    std::string l = lang;
    for (char& ch : l) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return l.find("utf-8") != std::string::npos || l.find("utf8") != std::string::npos;
  }
};

// What the host is checked under. The host draws UTF-8 in these locales and
// the 16 colours as palette entries (SGR 30-37, 90-97, 40-47, 100-107), blink
// as SGR 5; the Linux console without bright backgrounds (bit 7 as blink).
// Where terminfo gives eight colours (the console, ANSI terminals) a bright
// foreground is the colour in bold.
// Colours given as 24-bit values are taken as the VGA palette's. Without
// UTF-8 (the C locale) the frames go through the line-drawing set and no
// byte above 127 is sent; COLORTERM=truecolor asks for the VGA palette's
// exact values.
const Setting kSettings[] = {
    {"xterm_256color", "xterm-256color", "C.UTF-8", nullptr},
    {"linux", "linux", "C.UTF-8", nullptr, true},
    {"ansi", "ansi", "C.UTF-8", nullptr, true},
    {"c_locale", "xterm-256color", "C", nullptr},
    {"truecolor", "xterm-256color", "C.UTF-8", "truecolor"},
};

void PrintTo(const Setting& s, std::ostream* os) { *os << s.name; }

// The environment a setting asks for, given back as it was at the end.
class Environment {
 public:
  explicit Environment(const Setting& s) {
    set("TERM", s.term);
    set("LANG", s.lang);
    set("LC_ALL", s.lang);
    set("COLORTERM", s.colorterm);
    for (const char* v : {"NO_COLOR", "CDFKIT_ADAPTER", "CDFKIT_UTF8", "CDFKIT_PALETTE"}) set(v, nullptr);
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The VGA colour number (0-15) a libvterm colour stands for: a palette entry
// of the 16, or the VGA palette's own value given as 24-bit colour; -1 for
// anything else (the terminal's default colours, other palette entries).
int vga_colour(const VTermColor& c) {
  static constexpr int kFromAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  static constexpr std::uint32_t kVga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  std::uint32_t rgb = static_cast<std::uint32_t>(c.rgb.red) << 16 | c.rgb.green << 8 | c.rgb.blue;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    const int i = c.indexed.idx;
    if (i < 16) return i < 8 ? kFromAnsi[i] : 8 + kFromAnsi[i - 8];
    // The 256-colour cube's entries have fixed values every terminal shares
    // (white among them); the grey ramp stands for no VGA colour.
    if (i >= 232) return -1;
    auto level = [](int l) { return static_cast<std::uint32_t>(l == 0 ? 0 : 55 + 40 * l); };
    rgb = level((i - 16) / 36) << 16 | level((i - 16) / 6 % 6) << 8 | level((i - 16) % 6);
  }
  for (int i = 0; i < 16; ++i)
    if (kVga[i] == rgb) return i;
  return -1;
}

// libvterm at the size of the pseudo-terminal, with the alternate screen, and
// the cursor's visibility as the terminal last set it.
class Emulator {
 public:
  // What libvterm answers (device attributes and the like) goes back to the
  // host through `reply`.
  Emulator(int rows, int cols, bool utf8, std::function<void(const char*, std::size_t)> reply)
      : vt_(vterm_new(rows, cols)), reply_(std::move(reply)) {
    vterm_set_utf8(vt_, utf8 ? 1 : 0);
    vterm_output_set_callback(
        vt_, [](const char* s, std::size_t n, void* user) { static_cast<Emulator*>(user)->reply_(s, n); },
        this);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = [](VTermProp prop, VTermValue* val, void* user) {
      if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Emulator*>(user)->cursor_visible_ = val->boolean;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  // A key pressed on the emulated keyboard: its bytes go out through `reply`.
  void press(VTermKey key) { vterm_keyboard_key(vt_, key, VTERM_MOD_NONE); }
  void resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }
  VTermScreenCell cell(int row, int col) const {  // 0-based
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    return c;
  }
  std::string row_text(int row, int cols) const {
    std::string s;
    for (int c = 0; c < cols; ++c) {
      const std::uint32_t ch = cell(row, c).chars[0];
      s += cp437::encode_utf8(ch ? ch : ' ');
    }
    return s;
  }
  VTermPos cursor() const {
    VTermPos p{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p;
  }
  bool cursor_visible() const { return cursor_visible_; }

 private:
  VTerm* vt_;
  std::function<void(const char*, std::size_t)> reply_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
};

// The headless host for keys, clock and tones; every time the program waits
// for input, the terminal host presents the screen on the pseudo-terminal,
// libvterm takes the bytes and the frame is compared. Between frames the
// terminal may be resized (`resize_every`: on average every so many frames).
class MirrorHost : public platform::HeadlessHost {
 public:
  MirrorHost(platform::TerminalHost& terminal, platform::PseudoTerminal& pty, Emulator& vt, int rows,
             int cols)
      : terminal_(terminal), pty_(pty), vt_(vt), rows_(rows), cols_(cols) {}

  void wait_input(double seconds) override {
    if (resize_every > 0 && std::uniform_int_distribution<>(1, resize_every)(rng_) == 1) {
      rows_ = std::uniform_int_distribution<>(10, 60)(rng_);
      cols_ = std::uniform_int_distribution<>(40, 160)(rng_);
      pty_.resize(rows_, cols_);
      vt_.resize(rows_, cols_);
      std::raise(SIGWINCH);
      ++resizes;
    }
    present();
    HeadlessHost::wait_input(seconds);
  }
  void present() override {
    terminal_.present();
    // The whole frame, as the host counts what it wrote: the pseudo-terminal
    // hands the bytes on a moment after they were written.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      const std::string bytes = pty_.drain();
      vt_.feed(bytes);
      fed_ += bytes.size();
      if (!utf8 && std::any_of(bytes.begin(), bytes.end(), [](char b) { return b & 0x80; }))
        high_bytes = true;
      if (fed_ < terminal_.bytes_written()) ::poll(nullptr, 0, 1);
    } while (fed_ < terminal_.bytes_written() && std::chrono::steady_clock::now() < until);
    ASSERT_EQ(fed_, terminal_.bytes_written()) << "frame " << frames + 1 << " did not arrive whole";
    compare();
  }
  bool has_mouse() override { return terminal_.has_mouse(); }
  int text_rows_available() override { return terminal_.text_rows_available(); }
  void screen_resized() override { terminal_.screen_resized(); }

  int resize_every = 0;
  long frames = 0, resizes = 0, mismatched_frames = 0;
  bool linux_console = false, utf8 = true, eight_colours = false;
  bool high_bytes = false;  // a byte above 127 sent where the locale is not UTF-8

 private:
  // Every cell of the emulated screen against libvterm's, where the host
  // puts the screen (in the middle of the terminal); the first differences
  // of a frame are reported with the frame's number.
  void compare() {
    ++frames;
    const auto& v = platform::pc().video;
    if (rows_ < v.rows || cols_ < v.cols) {
      // Too small: a notice in the top row, nothing else.
      const std::string want = "The screen needs a terminal";
      const std::string top = vt_.row_text(0, cols_);
      EXPECT_EQ(top.substr(0, std::min<std::size_t>(want.size(), static_cast<std::size_t>(cols_))),
                want.substr(0, static_cast<std::size_t>(cols_)))
          << "frame " << frames << " on " << cols_ << " x " << rows_;
      return;
    }
    const int top = (rows_ - v.rows) / 2, left = (cols_ - v.cols) / 2;
    std::ostringstream diffs;
    int shown = 0;
    auto differ = [&](int r, int c, const std::string& what) {
      if (shown++ < 8) diffs << "  row " << r + 1 << " col " << c + 1 << ": " << what << "\n";
    };
    for (int r = 0; r < v.rows; ++r) {
      for (int c = 0; c < v.cols; ++c) {
        const std::size_t at = static_cast<std::size_t>(r * v.cols + c) * 2;
        const std::uint8_t ch = v.memory[at], attr = v.memory[at + 1];
        const VTermScreenCell got = vt_.cell(top + r, left + c);
        const char32_t want_ch = ch == 0 ? U' ' : cp437::to_unicode(ch);
        const char32_t got_ch = got.chars[0] ? got.chars[0] : U' ';
        // Without UTF-8 only the text characters are the same everywhere.
        if (got_ch != want_ch && (utf8 || want_ch < 127))
          differ(r, c,
                 "character " + cp437::encode_utf8(got_ch) + " instead of " + cp437::encode_utf8(want_ch));
        // Frames come through the terminal's line-drawing set there: a
        // line of some kind (double ones drawn single), not a stand-in.
        auto is_line = [](char32_t u) { return u >= 0x2500 && u <= 0x257F; };
        if (!utf8 && is_line(want_ch) && !is_line(got_ch))
          differ(r, c,
                 "character " + cp437::encode_utf8(got_ch) + " instead of a line for " +
                     cp437::encode_utf8(want_ch));
        // Bit 7 is a bright background only where the host can show one.
        const bool bright = v.bright_background && !linux_console;
        const bool blink = (attr & 0x80) && !bright;
        const auto& a = got.attrs;
        // With eight colours: the brightness is bold's, which a blank does
        // not show (nor keep where it is erased).
        const bool blank = want_ch == U' ';
        const bool bold = eight_colours && (attr & 8) && !blank;
        const int fg = eight_colours && blank ? attr & 7 : attr & 15;
        const int bg = bright && !eight_colours ? attr >> 4 : attr >> 4 & 7;
        int got_fg = vga_colour(got.fg);
        if (eight_colours && a.bold && got_fg >= 0 && got_fg < 8) got_fg |= 8;
        if (eight_colours && blank && got_fg >= 0) got_fg &= 7;
        if (got_fg != fg || vga_colour(got.bg) != bg)
          differ(r, c,
                 "colours " + std::to_string(got_fg) + " on " + std::to_string(vga_colour(got.bg)) +
                     " instead of " + std::to_string(fg) + " on " + std::to_string(bg));
        if (a.blink != blink || (a.bold != bold && !blank) || a.underline || a.italic || a.reverse ||
            a.strike)
          differ(r, c,
                 "attributes (blink " + std::to_string(a.blink) + ", bold " + std::to_string(a.bold) +
                     ", underline " + std::to_string(a.underline) + ", reverse " + std::to_string(a.reverse) +
                     ") where blink is " + std::to_string(blink) + ", bold " + std::to_string(bold));
      }
    }
    // Around the screen the terminal stays blank.
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) {
        if (r >= top && r < top + v.rows && c >= left && c < left + v.cols) continue;
        const std::uint32_t got = vt_.cell(r, c).chars[0];
        if (got != 0 && got != ' ')
          differ(r - top, c - left, "outside the screen: " + cp437::encode_utf8(got));
      }
    const bool cursor = v.cursor_visible && !(v.cursor_start & 0x20);
    if (vt_.cursor_visible() != cursor) differ(v.cursor_row, v.cursor_col, "cursor visibility");
    if (cursor && (vt_.cursor().row != top + v.cursor_row || vt_.cursor().col != left + v.cursor_col))
      differ(v.cursor_row, v.cursor_col,
             "cursor at row " + std::to_string(vt_.cursor().row - top + 1) + " col " +
                 std::to_string(vt_.cursor().col - left + 1));
    if (shown > 0) {
      // The first frames that differ tell; the count says the rest.
      if (++mismatched_frames <= 5)
        ADD_FAILURE() << "frame " << frames << " on " << cols_ << " x " << rows_ << ": " << shown
                      << " differences\n"
                      << diffs.str();
    }
  }

  platform::TerminalHost& terminal_;
  platform::PseudoTerminal& pty_;
  Emulator& vt_;
  int rows_, cols_;
  std::mt19937 rng_{7};
  std::size_t fed_ = 0;
};

class TerminalVterm : public ::testing::TestWithParam<Setting> {
 protected:
  void SetUp() override {
    for (const char* f : {"DWXDEMO.CDF", "MONOCOL.CDF", "FEATURES.CDF"})
      std::filesystem::copy_file(std::string(CDFKIT_BUILD_DIR) + "/" + f, work.file(f));
    oldcwd_ = std::filesystem::current_path();
    std::filesystem::current_path(work.path());
    platform::reset_dos();
    set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
  }
  void TearDown() override {
    set_progerror_sink(nullptr);
    platform::set_host(nullptr);
    reset_toolkit();
    std::filesystem::current_path(oldcwd_);
    platform::reset_dos();
  }

  // Runs the demonstration on `keys` (as for --keys), started again while
  // keys are left, on an 80 x 25 terminal under `setting`, resized every
  // `resize_every` frames on average (0: never). Returns the host's figures.
  struct Figures {
    long frames, resizes, mismatched_frames;
    int runs;
  };
  // `program` (default: the demonstration) is what each start runs.
  Figures run(const Setting& setting, const std::vector<platform::ScriptEvent>& events, int resize_every,
              const std::function<int()>& program = dwxdemo) {
    Environment env(setting);
    platform::PseudoTerminal pty;
    EXPECT_TRUE(pty.open(25, 80));
    platform::TerminalHost terminal;
    std::string error;
    EXPECT_TRUE(terminal.open_on(pty.slave_fd(), error)) << error;
    // Answers to what the host asks at its start; bounded, as nobody reads
    // them here once the program runs.
    std::size_t replied = 0;
    Emulator vt(25, 80, setting.utf8(), [&](const char* s, std::size_t n) {
      if ((replied += n) <= 1024) pty.send({s, n});
    });
    MirrorHost host(terminal, pty, vt, 25, 80);
    host.linux_console = std::string(setting.term) == "linux";
    host.eight_colours = setting.eight_colours;
    host.utf8 = setting.utf8();
    host.resize_every = resize_every;
    host.add(events);
    platform::set_host(&host);
    int runs = 0;
    while (!host.script_done() && host.mismatched_frames == 0) {
      // A fresh start of the program, as its process would have it.
      platform::reset_pc();
      reset_toolkit();
      ++runs;
      try {
        EXPECT_EQ(program(), 0) << "run " << runs;
      } catch (const platform::HeadlessHost::Stalled& e) {
        ADD_FAILURE() << "run " << runs << ": " << e.what();
        break;
      }
    }
    platform::set_host(nullptr);
    terminal.close();
    EXPECT_FALSE(host.high_bytes) << "a byte above 127 reached a terminal whose locale is " << setting.lang;
    std::printf("%s: %d runs, %ld frames compared, %ld resizes\n", setting.name, runs, host.frames,
                host.resizes);
    return {host.frames, host.resizes, host.mismatched_frames, runs};
  }

  static std::vector<platform::ScriptEvent> keys(const std::string& script) {
    std::vector<platform::ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(platform::parse_keys(script, events, error)) << error;
    return events;
  }

  testing::TempDir work;
  std::vector<bstr> reports;

 private:
  std::filesystem::path oldcwd_;
};

std::string repeat(const std::string& keys, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += " " + keys;
  return all;
}

TEST_P(TerminalVterm, TheDemonstrationWalkedThroughShowsTheSameCells) {
  // Each demonstration from the program's start: the menu tour with a
  // choice and an option written back, the dialog-box tour's twelve steps
  // and its end page, the feature browser with one feature shown.
  const std::string script = "x Enter Enter Down Enter wait:3" + repeat("C-n", 5) + " C-m Esc" +  //
                             " x Right Enter" + repeat("C-n", 11) + " C-n Enter Esc" +            //
                             " x Right Right Enter Down Down Enter Esc Esc Esc";
  const Figures f = run(GetParam(), keys(script), 0);
  EXPECT_EQ(f.mismatched_frames, 0);
  EXPECT_GE(f.runs, 3);
  EXPECT_GT(f.frames, 30);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_P(TerminalVterm, AStormOfKeysAndResizesShowsTheSameCells) {
  static const char* const kNamed[] = {
      "Tab",  "S-Tab",   "Enter", "Up",     "Down",  "Left", "Right",  "Home",    "End", "PgUp",
      "PgDn", "Ins",     "Del",   "BSpace", "Space", "F1",   "F2",     "F5",      "F10", "C-n",
      "C-p",  "C-Enter", "M-f",   "M-e",    "M-o",   "M-x",  "C-Left", "C-Right", "Esc",
  };
  std::mt19937 rng(11);
  std::vector<platform::ScriptEvent> events;
  for (int i = 0; i < 800; ++i) {
    platform::ScriptEvent e;
    const int r = std::uniform_int_distribution<>(0, 99)(rng);
    if (r < 40) {
      e.key.ch = static_cast<std::uint8_t>(std::uniform_int_distribution<>(32, 126)(rng));
    } else if (r < 95) {
      std::string error;
      platform::parse_key_name(kNamed[std::uniform_int_distribution<>(0, std::size(kNamed) - 1)(rng)], e.key,
                               error);
    } else {
      e.kind = platform::ScriptEvent::kWait;
      e.seconds = 0.5 * std::uniform_int_distribution<>(1, 8)(rng);
    }
    events.push_back(e);
  }
  // The way out from anywhere (see the soak).
  for (const auto& e : keys(repeat("x C-m Esc", 5))) events.push_back(e);
  const Figures f = run(GetParam(), events, 6);
  EXPECT_EQ(f.mismatched_frames, 0);
  EXPECT_GT(f.resizes, 50);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_P(TerminalVterm, TheViewerScrollingShowsTheSameCells) {
  // Prose with highlights and centred lines in a framed window with a
  // scroll bar, scrolled a line and a page at a time both ways: where the
  // terminal has a scroll region the frames go out as scrolls.
  bstr text = "\x1b\x1bText\r\n";
  for (int i = 1; i <= 400; ++i)
    text += i % 7 == 0   ? "|Ccentred line " + std::to_string(i) + "\r\n"
            : i % 5 == 0 ? "line " + std::to_string(i) + " with |Bhighlighted|b words\tand a tab\r\n"
                         : "line " + std::to_string(i) + bstr(static_cast<std::size_t>(i % 60), '.') + "\r\n";
  text += "\x1b\x1b\r\n";
  std::ofstream(work.file("TEXT.CDF"), std::ios::binary) << text;
  auto program = [] {
    initglobals();
    mousesetup();
    bstr listname;
    displaysetup(listname);
    cdfopen("DWXDEMO.CDF");
    loadcolorlist(listname);
    cdfopen("TEXT.CDF");
    WindowRec win;
    win.row = 2, win.col = 2, win.wide = 78, win.high = 23;
    win.style = 0x0122;
    win.title = "Text";
    viewmodule(win, "Text", 0, bstr(1, 27), 25);
    return 0;
  };
  const std::string script = repeat("Down", 30) + repeat("Up", 12) + " PgDn PgDn" + repeat("Down", 5) +
                             " PgUp" + repeat("Up", 3) + " C-End" + repeat("Up", 4) + " C-Home Down Esc";
  const Figures f = run(GetParam(), keys(script), 0, program);
  EXPECT_EQ(f.mismatched_frames, 0);
  EXPECT_GT(f.frames, 55);
  EXPECT_TRUE(reports.empty()) << reports.front();
  // And with resizes between the keys.
  const Figures g = run(GetParam(), keys(script + " " + script), 4, program);
  EXPECT_EQ(g.mismatched_frames, 0);
  EXPECT_GT(g.resizes, 10);
}

// The keypad and the cursor keys as a terminal sends them in the modes the
// host asks for: with the entry's application modes on (the cursor keys as
// SS3 A-D, the keypad as SS3 p-y and M), each key still arrives as the PC's
// keyboard gives it; once the host has given the terminal back, its keys are
// in their normal form again.
TEST(TerminalVtermKeys, KeypadAndCursorKeysInTheModesTheHostSets) {
  Environment env(kSettings[0]);
  const platform::TerminalCaps caps = platform::detect_terminal_caps();
  if (caps.keypad_on.empty()) GTEST_SKIP() << "no keypad mode in this system's xterm-256color entry";
  platform::PseudoTerminal pty;
  ASSERT_TRUE(pty.open(25, 80));
  platform::TerminalHost terminal;
  std::string error;
  ASSERT_TRUE(terminal.open_on(pty.slave_fd(), caps, error)) << error;
  std::string sent;
  Emulator vt(25, 80, true, [&](const char* s, std::size_t n) { sent.append(s, n); });
  vt.feed(pty.drain());
  sent.clear();  // the answers to the host's questions
  platform::set_host(&terminal);
  platform::reset_pc();
  struct Row {
    VTermKey key;
    const char* application;  // what the terminal sends while the host runs
    const char* normal;       // ... and after it
    std::uint8_t ch, scan;    // what the program reads
  } rows[] = {
      {VTERM_KEY_UP, "\x1bOA", "\x1b[A", 0, 72},
      {VTERM_KEY_LEFT, "\x1bOD", "\x1b[D", 0, 75},
      {VTERM_KEY_HOME, "\x1bOH", "\x1b[H", 0, 71},
      {VTERM_KEY_KP_7, "\x1bOw", "7", '7', 0},
      {VTERM_KEY_KP_0, "\x1bOp", "0", '0', 0},
      {VTERM_KEY_KP_PLUS, "\x1bOk", "+", '+', 0},
      {VTERM_KEY_KP_PERIOD, "\x1bOn", ".", '.', 0},
      // libvterm's numeric keypad sends Enter as a line feed, which would
      // read as Ctrl+Enter.
      {VTERM_KEY_KP_ENTER, "\x1bOM", "\n", 13, 0},
  };
  for (const Row& r : rows) {
    vt.press(r.key);
    EXPECT_EQ(sent, r.application);
    pty.send(sent);
    sent.clear();
    platform::Key k;
    for (int i = 0; i < 200 && !platform::read_key(k); ++i) terminal.wait_input(0.01);
    EXPECT_EQ(k.ch, r.ch) << ::testing::PrintToString(r.application);
    EXPECT_EQ(k.scan, r.scan) << ::testing::PrintToString(r.application);
  }
  platform::set_host(nullptr);
  terminal.close();
  vt.feed(pty.drain());
  for (const Row& r : rows) {
    vt.press(r.key);
    EXPECT_EQ(sent, r.normal);
    sent.clear();
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, TerminalVterm, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace cdfkit
