#include "platform/headless.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "platform/bios_keys.h"
#include "platform/cp437.h"
#include "platform/dos.h"

namespace cdfkit::platform {

HeadlessHost::HeadlessHost() = default;

void HeadlessHost::key(std::uint8_t ch, std::uint8_t scan, std::uint8_t shift) {
  ScriptEvent e;
  e.kind = ScriptEvent::kKey;
  e.key.ch = ch;
  e.key.scan = scan;
  e.key.shift = shift;
  script_.push_back(e);
}

void HeadlessHost::text(const std::string& chars) {
  for (char c : chars) key(static_cast<std::uint8_t>(c));
}

void HeadlessHost::key(const Key& k) {
  ScriptEvent e;
  e.key = k;
  script_.push_back(e);
}

void HeadlessHost::mouse(int row, int col, int buttons, std::uint8_t shift) {
  ScriptEvent e;
  e.kind = ScriptEvent::kMouse;
  e.row = row;
  e.col = col;
  e.buttons = buttons;
  e.key.shift = shift;
  script_.push_back(e);
}

void HeadlessHost::click(int row, int col, std::uint8_t shift) {
  mouse(row, col, 1, shift);
  mouse(row, col, 0, shift);
}

void HeadlessHost::press(int row, int col, int buttons) { mouse(row, col, buttons); }
void HeadlessHost::release(int row, int col) { mouse(row, col, 0); }
void HeadlessHost::move(int row, int col) { mouse(row, col, -1); }

void HeadlessHost::add(const std::vector<ScriptEvent>& events) {
  for (auto& e : events) script_.push_back(e);
}

void HeadlessHost::resize(int rows, int cols) {
  ScriptEvent e;
  e.kind = ScriptEvent::kResize;
  e.row = rows;
  e.col = cols;
  script_.push_back(e);
}

bool HeadlessHost::screen_hidden() const { return rows_ < pc().video.rows || cols_ < pc().video.cols; }

void HeadlessHost::wait(double seconds) {
  ScriptEvent e;
  e.kind = ScriptEvent::kWait;
  e.seconds = seconds;
  script_.push_back(e);
}

void HeadlessHost::call(std::function<void()> action) {
  ScriptEvent e;
  e.kind = ScriptEvent::kCall;
  e.call = std::move(action);
  script_.push_back(std::move(e));
}

void HeadlessHost::take_snapshot() {
  if (snapped_) return;
  snapped_ = true;
  keep_screen();
}

void HeadlessHost::keep_screen() {
  final_text_ = screen_text();
  final_attr_ = screen_attr();
  final_video_ = pc().video;
}

void HeadlessHost::wait_input(double seconds) {
  if (seconds < 0) seconds = 0;
  // A wait with no deadline passes the moment a poll loop's wait does: the
  // script's pauses take as many turns as ever, and a program that waits on
  // without taking its keys is still found out.
  if (seconds == kNoDeadline) seconds = kIdleWait;
  // Keys come one per wait, only once the program has taken the last one (so
  // that a flush of the keyboard buffer never eats scripted keys); mouse
  // events do not go through the buffer and come whenever the program waits.
  bool key_pending = !pc().keys.empty();
  while (!key_pending && !script_.empty() && script_.front().kind == ScriptEvent::kCall) {
    const std::function<void()> action = std::move(script_.front().call);
    script_.pop_front();
    if (action) action();
  }
  while (!script_.empty() &&
         (script_.front().kind == ScriptEvent::kWait || script_.front().kind == ScriptEvent::kResize)) {
    if (script_.front().kind == ScriptEvent::kResize) {
      rows_ = script_.front().row;
      cols_ = script_.front().col;
      script_.pop_front();
      continue;
    }
    double w = script_.front().seconds;
    if (w > seconds) {
      script_.front().seconds -= seconds;
      now_ += seconds;
      seconds = 0;
      break;
    }
    now_ += w;
    seconds -= w;
    script_.pop_front();
  }
  bool delivered = false;
  if (!script_.empty() && script_.front().kind != ScriptEvent::kWait) {
    ScriptEvent& e = script_.front();
    if (e.kind == ScriptEvent::kCall) {
      // Run in the next wait, once the keys in front of it are taken.
    } else if (screen_hidden()) {
      // Nobody sees the screen: the event is lost (Ctrl+C ends the program).
      if (e.kind == ScriptEvent::kKey) key_while_hidden(e.key);
      delivered = true;
    } else if (e.kind == ScriptEvent::kMouse) {
      mouse_report(e.row, e.col, e.buttons < 0 ? pc().mouse.buttons : e.buttons, e.key.shift);
      delivered = true;
    } else if (!key_pending) {
      push_key(e.key);
      kept_ = false;
      delivered = true;
    }
    if (delivered) {
      script_.pop_front();
      now_ += 0.001;
    }
  } else if (script_.empty()) {
    if (pc().mouse.buttons != 0) {
      // A button left down by the script is let go first.
      mouse_report(pc().mouse.y / 8 + 1, pc().mouse.x / 8 + 1, 0);
      delivered = true;
    } else if (!key_pending) {
      // The program has taken every key and asks for more.
      take_snapshot();
      if (escape_when_done_) {
        if (++escapes_given_ > 1000)
          throw Stalled("the program did not end on Escape after the keys ran out");
        Key k;
        k.ch = kKeyEsc;
        push_key(k);
        delivered = true;
      }
    }
  }
  if (delivered) {
    idle_waits_ = 0;
    return;
  }
  // The last key is still in the buffer: the program waits without reading
  // it (a pause). The screen now stands in for the final one until the
  // program has acted on the key and asks for more, for a program that ends
  // on that key.
  if (script_.empty() && key_pending && !snapped_ && !kept_) {
    keep_screen();
    kept_ = true;  // once: a program that never reads the key waits on and on
  }
  now_ += seconds;
  // Ten virtual hours of waits that give the program nothing while it does
  // not take what it has: it is stuck.
  if (key_pending && ++idle_waits_ > 3'600'000) throw Stalled("the program stopped reading its keys");
  if (now_ >= 86400) now_ -= 86400;
}

void HeadlessHost::beep(int hz, double seconds) {
  tones_.push_back({hz, seconds});
  now_ += seconds;
}

int HeadlessHost::run_command(const std::string& command) {
  ProgramRecord run;
  run.command = command;
  char cwd[PATH_MAX];
  run.dir = ::getcwd(cwd, sizeof cwd) ? cwd : "";
  auto& v = pc().video;
  run.cursor_shown = v.cursor_visible;
  run.cursor_row = v.cursor_row + 1;
  run.cursor_col = v.cursor_col + 1;
  // A file rather than a pipe: a program that leaves a child behind holding
  // its output open cannot keep the host waiting.
  std::FILE* out = std::tmpfile();
  int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  run.status = out ? spawn_shell(command, none, ::fileno(out), ::fileno(out)) : -1;
  if (none >= 0) ::close(none);
  if (out) {
    std::rewind(out);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) run.output.append(buf, n);
    std::fclose(out);
  }
  std::string shown;
  for (std::size_t i = 0; i < run.output.size();) {
    if (run.output[i] == '\r') {  // a line break is LF alone on this host
      ++i;
      continue;
    }
    int code = cp437::from_unicode(cp437::decode_utf8(run.output, i));
    shown += static_cast<char>(code < 0 ? '?' : code);
  }
  print(shown);
  programs_.push_back(std::move(run));
  return programs_.back().status;
}

std::string HeadlessHost::row_text(int row) {
  std::string line;
  auto& v = pc().video;
  for (int c = 1; c <= v.cols; ++c) line += cp437::glyph(read_char(row, c));
  return line;
}

std::vector<std::string> HeadlessHost::screen_text() {
  std::vector<std::string> rows;
  for (int r = 1; r <= pc().video.rows; ++r) rows.push_back(row_text(r));
  return rows;
}

std::vector<std::string> HeadlessHost::screen_attr() {
  std::vector<std::string> rows;
  auto& v = pc().video;
  for (int r = 1; r <= v.rows; ++r) {
    std::string line;
    for (int c = 1; c <= v.cols; ++c) {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%02X", read_attr(r, c));
      if (c > 1) line += ' ';
      line += buf;
    }
    rows.push_back(line);
  }
  return rows;
}

}  // namespace cdfkit::platform
