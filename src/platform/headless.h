// The headless host: scripted keys and mouse events, a virtual clock that runs
// only while the program waits, recorded tones, and the screen as text.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace cdfkit::platform {

struct ScriptEvent {
  enum Kind { kKey, kMouse, kWait, kCall, kResize } kind = kKey;
  Key key;  // kKey; kMouse: key.shift only
  // kMouse: the pointer at a cell with these buttons down (-1: the buttons
  // stay as they are, a motion), and the shift keys held with it (key.shift).
  // kResize: the rows and columns the host shows from then on.
  int row = 1, col = 1, buttons = 0;
  double seconds = 0;  // kWait
  // kCall: run once the program has taken the keys before it, in its next
  // wait (what another program does while this one waits for a key).
  std::function<void()> call;
};

struct ToneRecord {
  int hz;
  double seconds;
};

// A program run through the command interpreter, as the headless host saw it.
struct ProgramRecord {
  std::string command;
  std::string dir;    // the host working directory it ran in
  bool cursor_shown;  // the cursor as the program found it
  int cursor_row, cursor_col;
  std::string output;  // what it wrote (standard output and error)
  int status;
};

class HeadlessHost : public Host {
 public:
  HeadlessHost();
  // Queue input. Keys are delivered one per wait of the program.
  void key(std::uint8_t ch, std::uint8_t scan = 0, std::uint8_t shift = 0);
  void text(const std::string& chars);  // characters typed one by one
  void key(const Key& k);
  // Mouse events, with the shift keys held (kLeftShift, kCtrl, kAlt).
  void click(int row, int col, std::uint8_t shift = 0);  // left press and release at a cell
  void press(int row, int col, int buttons = 1);
  void release(int row, int col);
  void move(int row, int col);  // motion, the buttons as they are
  void mouse(int row, int col, int buttons, std::uint8_t shift = 0);
  void wait(double seconds);                // the clock moves on before the next event
  void call(std::function<void()> action);  // see ScriptEvent::kCall
  void add(const ScriptEvent& e) { script_.push_back(e); }
  void add(const std::vector<ScriptEvent>& events);
  // Whether the machine has a mouse (it has by default, so that mouse paths
  // can be tested).
  void set_mouse(bool on) { mouse_ = on; }
  // The rows the host shows (25 by default, like a terminal of 80 x 25), so
  // that a switch to 43 or 50 lines works only when set higher.
  void set_text_rows(int rows) { rows_ = rows; }
  int text_rows_available() override { return rows_; }
  // In the script: from here on the host shows `rows` x `cols`, as a
  // terminal resized. While that is smaller than the screen, the screen is
  // hidden and input is lost as on a terminal too small for it (see
  // key_while_hidden).
  void resize(int rows, int cols);
  bool screen_hidden() const;
  // What happens when the script has run out: Escape keys (the default, so a
  // program always ends) or nothing at all.
  void set_escape_when_done(bool on) { escape_when_done_ = on; }
  bool script_done() const { return script_.empty(); }
  bool input_ended() override { return script_.empty() && escapes_given_ > 0; }
  std::size_t script_left() const { return script_.size(); }
  // The events not yet taken, out of the script: for a run that follows.
  std::vector<ScriptEvent> take_script() {
    std::vector<ScriptEvent> left(std::make_move_iterator(script_.begin()),
                                  std::make_move_iterator(script_.end()));
    script_.clear();
    return left;
  }
  // The screen as it stood when the last scripted event had been taken and
  // the program asked for more (empty until then). A key typed during a
  // pause counts as taken once the program has read it.
  const std::vector<std::string>& final_text() const { return final_text_; }
  const std::vector<std::string>& final_attr() const { return final_attr_; }
  // The video state at that moment (cells, mode, bit-7 setting), for pictures.
  const VideoState& final_video() const { return final_video_; }

  // The screen now: one UTF-8 line a row; attributes as two hex digits a cell.
  static std::vector<std::string> screen_text();
  static std::vector<std::string> screen_attr();
  static std::string row_text(int row);  // one row (1-based) as UTF-8

  const std::vector<ToneRecord>& tones() const { return tones_; }
  void clear_tones() { tones_.clear(); }
  void set_time(double seconds_since_midnight) { now_ = seconds_since_midnight; }
  void set_date(Date d) { date_ = d; }

  void present() override {}
  // Takes the next scripted event, or lets the virtual clock run `seconds`
  // (kIdleWait for a wait with no deadline).
  void wait_input(double seconds) override;
  double clock() override { return now_; }
  Date date() override { return date_; }
  void beep(int hz, double seconds) override;
  bool has_mouse() override { return mouse_; }
  // The program really runs, its input empty; what it writes comes out on
  // the emulated screen through the console output, as on the PC.
  int run_command(const std::string& command) override;
  const std::vector<ProgramRecord>& programs() const { return programs_; }

  // A program that goes on waiting without taking its input (or without
  // ending on the Escapes given after the script) is stopped with this, so a
  // scripted run never hangs.
  struct Stalled : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

 private:
  void take_snapshot();
  void keep_screen();
  std::deque<ScriptEvent> script_;
  bool escape_when_done_ = true;
  bool snapped_ = false;
  bool kept_ = false;  // the screen is kept for the key now in the buffer
  bool mouse_ = true;
  int rows_ = 25;
  int cols_ = 80;
  long idle_waits_ = 0;     // waits in a row that delivered nothing
  long escapes_given_ = 0;  // Escapes since the script ran out
  std::vector<std::string> final_text_, final_attr_;
  VideoState final_video_;
  std::vector<ToneRecord> tones_;
  std::vector<ProgramRecord> programs_;
  double now_ = 12 * 3600.0;
  Date date_{2026, 12, 22};
};

}  // namespace cdfkit::platform
