// The emulated PC the toolkit runs on: text-mode video memory and the BIOS
// video services, the keyboard buffer and shift-state byte, the mouse driver
// (interrupt 33h), the speaker and the clock. A Host (terminal or headless)
// shows the video memory and feeds the keyboard and the mouse.
//
// All state sits in one record, `PcState`, reachable through `pc()`, that tests
// reset with `reset_pc()`.
#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace cdfkit::platform {

// ---------------------------------------------------------------------------
// Video

// Adapter codes as the start-up code reads them.
enum AdapterCode : std::uint8_t {
  kAdapterMono = 1,
  kAdapterCga = 2,
  kAdapterEgaMono = 5,
  kAdapterEga = 26,
  kAdapterVga = 58,
  kAdapterHercules = 65,
};

struct VideoState {
  std::uint8_t mode = 3;  // BIOS mode byte (0040h:0049h): 3 colour, 7 monochrome
  int cols = 80;
  int rows = 25;
  // Two bytes a cell, character then attribute, row after row (page 0).
  std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(80 * 25 * 2, 0);
  int cursor_row = 0;  // 0-based, as the BIOS keeps it
  int cursor_col = 0;
  std::uint8_t cursor_start = 6;  // scan lines of the cursor shape
  std::uint8_t cursor_end = 7;
  bool cursor_visible = true;
  bool bright_background = false;  // attribute bit 7: bright background instead of blink
  std::uint8_t adapter = kAdapterVga;
  std::uint8_t text_attr = 7;  // attribute used by `print`
};

// Sets the text mode (3 colour or 7 monochrome, 80 columns by the current
// number of rows): clears the screen.
void set_video_mode(std::uint8_t mode);
// Switches the text screen to `rows` lines (25, or 43 and 50 as the EGA and
// VGA font switches give): the screen is cleared and the host shows all of
// it. False, with nothing changed, when the host cannot show that many rows
// (a terminal shorter than that); 25 always works.
bool set_text_rows(int rows);
// The adapter the user asked for: CDFKIT_ADAPTER (mono, hercules, cga, ega,
// vga) or, when NO_COLOR is set (and not empty), a monochrome adapter; VGA
// colour otherwise. An unknown CDFKIT_ADAPTER value is reported in `warning`
// (when given) and VGA is used.
std::uint8_t detect_adapter(std::string* warning = nullptr);
// The adapter code for a CDFKIT_ADAPTER name, or -1.
int adapter_from_name(const std::string& name);
// Installs an adapter: its code, and the BIOS mode it starts in (7 for the
// monochrome kinds, 3 otherwise).
void apply_adapter(std::uint8_t code);
// Byte offset of a cell (1-based row and column) in video memory.
inline std::size_t cell_offset(int row, int col, int cols) {
  return static_cast<std::size_t>(((row - 1) * cols + (col - 1)) * 2);
}
std::uint8_t read_char(int row, int col);  // 1-based; 0 outside the screen
std::uint8_t read_attr(int row, int col);
// Cursor position, 1-based.
void locate(int row, int col);
int cursor_row();
int cursor_col();
void set_cursor_shape(std::uint8_t start, std::uint8_t end);
void show_cursor(bool visible);
void set_text_attr(std::uint8_t attr);
// Console text output at the cursor in the current attribute, as the
// platform's PRINT does: the cursor advances, wraps at the right edge, CR and
// LF start the next line, BEL sounds a beep, the screen scrolls up from the
// bottom row. Every other byte is drawn as its glyph.
void print(const std::string& text);
// Writes bytes straight into video memory (used by row restores).
void poke_video(std::size_t offset, const std::string& bytes);
std::string peek_video(std::size_t offset, std::size_t length);

// ---------------------------------------------------------------------------
// Keyboard

// Shift-state bits of the BIOS byte at 0040h:0017h.
enum ShiftBits : std::uint8_t {
  kRightShift = 1,
  kLeftShift = 2,
  kCtrl = 4,
  kAlt = 8,
  kScrollLock = 16,
  kNumLock = 32,
  kCapsLock = 64,
  kInsert = 128,
};

// One key as the BIOS delivers it: a character (ch != 0), or NUL and an
// extended scan code. `shift` is the shift state held with it.
struct Key {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  std::uint8_t shift = 0;
  std::string raw;  // the bytes the terminal sent for it, if any
};

// Non-waiting read: the next key, or false when none is waiting. When the
// buffer is empty the host is given a short moment to deliver input, so that
// a loop that does other work between reads does not spin.
//
// The moment is kIdleWait: input ends it at once, so it costs no key
// latency. A program that only waits for input does not poll: it waits with
// kNoDeadline (below) and sleeps until something happens.
constexpr double kIdleWait = 0.02;
bool read_key(Key& key);
// A wait with no deadline: it ends when input comes (a key, a mouse report),
// however long that takes.
constexpr double kNoDeadline = std::numeric_limits<double>::infinity();
// Waiting read: the next key, waiting up to `seconds` (kNoDeadline: for as
// long as it takes) while the buffer is empty. False when the wait ended
// without a key: a mouse report came, or the time is up.
bool read_key(Key& key, double seconds);
bool key_waiting();
// Takes in the input that has reached the host already (keys typed ahead),
// without waiting, so that a flush of the keyboard buffer discards them too.
// Scripted keys of the headless host are not typed ahead: they stay.
void take_input();
void push_key(const Key& key);
// Input that comes while the host cannot show the screen (a terminal
// smaller than it shows a notice instead) would act on a screen nobody
// sees: hosts drop it, keys and mouse reports alike, and hand each key
// here first. Ctrl+C, the way out, interrupts the program (SIGINT) as it
// does any program in a terminal; every other key is lost.
void key_while_hidden(const Key& key);
// The shift-state byte: the state that came with the last key read or mouse
// report (a terminal reports no key releases), or the real one where the
// host knows it.
std::uint8_t shift_state();
std::uint8_t shift_state_ext();
void set_shift_state(std::uint8_t state);

// ---------------------------------------------------------------------------
// Mouse driver (interrupt 33h)

struct Regs {
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, es = 0;
};
// Calls the driver function in ax. Without a driver, reset answers ax = 0.
void int33(Regs& regs);

struct MouseState {
  bool installed = false;  // a pointing device is there (the host has mouse reports)
  bool shown = false;
  int x = 0, y = 0;  // driver units
  int buttons = 0;   // bit 0 left, 1 right, 2 middle
  // Text cursor (function 10): 0 software cursor drawn with the masks, 1 the
  // hardware cursor.
  int cursor_type = 0;
  std::uint16_t screen_mask = 0x77FF, cursor_mask = 0x7700;
  // The software cursor is drawn by the host over the picture it shows; video
  // memory keeps the true cells, so saving and restoring screen areas never
  // picks it up. These name the cell it covers while shown (0 = none).
  int shown_row = 0, shown_col = 0;
  std::uint16_t saved_cell = 0;
  // Press and release counters and positions, by button (functions 5 and 6).
  int press_count[3] = {0, 0, 0}, release_count[3] = {0, 0, 0};
  int press_x[3] = {0, 0, 0}, press_y[3] = {0, 0, 0};
  int release_x[3] = {0, 0, 0}, release_y[3] = {0, 0, 0};
  int min_x = 0, max_x = 639, min_y = 0, max_y = 199;  // functions 7 and 8
  int mickey_x = 0, mickey_y = 0;                      // motion since function 11 was last called
  int ratio_x = 8, ratio_y = 16;                       // function 15
  int sens_x = 50, sens_y = 50, threshold = 50;        // functions 26 and 27
  int page = 0;                                        // functions 29 and 30
  // The bytes the terminal sent for the last button change: a press and
  // what followed it up to the release (motion alone is not kept).
  std::string raw;
};

// Driver units of one text cell by video mode (the driver's virtual screen is
// 640 x 200 in every text mode).
void mouse_cell_units(int mode, int& width, int& height);

// Host side: the pointer moved or a button changed, at a text cell (1-based),
// with the shift keys `shift` held (kLeftShift, kCtrl, kAlt), which become the
// shift state; `raw` is what the terminal sent for it.
void mouse_report(int row, int col, int buttons, std::uint8_t shift = 0, const std::string& raw = {});
// The cell (1-based) the software cursor covers when shown, and what the host
// draws there; false while no cursor is to be drawn.
bool mouse_cursor_cell(int& row, int& col, std::uint16_t& cell);

// ---------------------------------------------------------------------------
// Speaker and clock

// A tone of `hz` for `ticks` clock ticks (18.2 a second).
void tone(int hz, double ticks);
// Seconds since midnight, as the platform's TIMER.
double timer();
// Clock ticks since midnight (18.2 a second), as the BIOS counts them.
long clock_ticks();
// Lets `seconds` pass (a pause), without spinning.
void sleep_for(double seconds);
struct Date {
  int year, month, day;
};
Date today();

// ---------------------------------------------------------------------------
// Hosts

class Host {
 public:
  virtual ~Host() = default;
  // Shows what changed in video memory since the last call.
  virtual void present() = 0;
  // Waits up to `seconds` for input and delivers what arrived with
  // push_key/mouse_report. Shows the screen first. `seconds` may be
  // kNoDeadline: the wait then ends only with input.
  virtual void wait_input(double seconds) = 0;
  // Delivers what has arrived already, without waiting or showing the screen.
  virtual void take_input() {}
  // Lets data on descriptor `fd` end a wait as input does (-1: no
  // descriptor any more); the host reads nothing from it. False when the
  // host cannot: its waits then end with input and deadlines only.
  virtual bool wake_on(int /*fd*/) { return false; }
  virtual double clock() = 0;  // seconds since midnight
  virtual Date date() = 0;
  virtual void beep(int hz, double seconds) = 0;
  // The real shift state if the host can read it (-1 otherwise).
  virtual int live_shift_state() { return -1; }
  // Whether a pointing device is there: the mouse driver's reset answers so.
  virtual bool has_mouse() { return false; }
  // Runs `command` through the command interpreter in the working directory
  // (spawn_shell, platform/dos.h) and waits for it, the screen handed to it
  // for the time. Its exit status; -1 when it could not be started. Without
  // a screen of its own the program gets this process's descriptors.
  virtual int run_command(const std::string& command);
  // How many text rows the host can show at once.
  virtual int text_rows_available() { return 25; }
  // The emulated screen changed its number of rows.
  virtual void screen_resized() {}
  // Whether the input has run out for good, as a headless script taken to
  // its end: the Escapes that come then ask the program to end, also where
  // Escape alone would not leave a screen.
  virtual bool input_ended() { return false; }
  // The display adapter of the machine; reset_pc() installs it.
  std::uint8_t adapter() const { return adapter_; }
  void set_adapter(std::uint8_t code) { adapter_ = code; }

 private:
  std::uint8_t adapter_ = kAdapterVga;
};

struct PcState {
  VideoState video;
  std::deque<Key> keys;
  std::uint8_t shift = 0;
  std::uint8_t shift_ext = 0;
  MouseState mouse;
  MouseState savedmouse;  // the driver's state as function 22 saved it
  Host* host = nullptr;
};

PcState& pc();
// Back to a machine just switched on; the host stays.
void reset_pc();
void set_host(Host* host);
Host& host();

}  // namespace cdfkit::platform
