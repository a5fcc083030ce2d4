#include "platform/pc.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/dos.h"
#include "platform/headless.h"

namespace cdfkit::platform {
namespace {

PcState& state() {
  static PcState s;
  return s;
}

HeadlessHost& default_host() {
  static HeadlessHost h;
  return h;
}

void scroll_up() {
  auto& v = pc().video;
  std::size_t rowbytes = static_cast<std::size_t>(v.cols) * 2;
  v.memory.erase(v.memory.begin(), v.memory.begin() + static_cast<long>(rowbytes));
  for (int c = 0; c < v.cols; ++c) {
    v.memory.push_back(' ');
    v.memory.push_back(v.text_attr);
  }
}

}  // namespace

PcState& pc() { return state(); }

void reset_pc() {
  Host* h = state().host;
  state() = PcState{};
  state().host = h;
  apply_adapter(host().adapter());
}

int adapter_from_name(const std::string& name) {
  static const struct {
    const char* name;
    std::uint8_t code;
  } kNames[] = {{"mono", kAdapterMono},
                {"hercules", kAdapterHercules},
                {"cga", kAdapterCga},
                {"ega", kAdapterEga},
                {"vga", kAdapterVga}};
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  for (auto& n : kNames)
    if (lower == n.name) return n.code;
  return -1;
}

std::uint8_t detect_adapter(std::string* warning) {
  const char* a = std::getenv("CDFKIT_ADAPTER");
  if (a && *a) {
    int code = adapter_from_name(a);
    if (code >= 0) return static_cast<std::uint8_t>(code);
    if (warning)
      *warning =
          std::string("CDFKIT_ADAPTER=") + a + " is not one of mono, hercules, cga, ega, vga; using vga";
    return kAdapterVga;
  }
  const char* nc = std::getenv("NO_COLOR");
  if (nc && *nc) return kAdapterMono;
  return kAdapterVga;
}

void apply_adapter(std::uint8_t code) {
  pc().video.adapter = code;
  bool mono = code == kAdapterMono || code == kAdapterHercules || code == kAdapterEgaMono;
  set_video_mode(mono ? 7 : 3);
}

void set_host(Host* h) { state().host = h; }

Host& host() { return state().host ? *state().host : default_host(); }

int Host::run_command(const std::string& command) { return spawn_shell(command); }

void set_video_mode(std::uint8_t mode) {
  auto& v = pc().video;
  v.mode = mode;
  v.memory.assign(static_cast<std::size_t>(v.cols * v.rows * 2), 0);
  for (std::size_t i = 0; i < v.memory.size(); i += 2) v.memory[i] = ' ', v.memory[i + 1] = 7;
  v.cursor_row = v.cursor_col = 0;
}

bool set_text_rows(int rows) {
  if (rows < 1 || (rows > 25 && rows > host().text_rows_available())) return false;
  auto& v = pc().video;
  v.rows = rows;
  set_video_mode(v.mode);
  // The driver's virtual screen follows the number of rows, as after a reset
  // in that mode.
  auto& m = pc().mouse;
  int cw, ch;
  mouse_cell_units(v.mode, cw, ch);
  m.min_y = 0;
  m.max_y = rows * ch - 1;
  m.y = std::clamp(m.y, m.min_y, m.max_y);
  host().screen_resized();
  return true;
}

std::uint8_t read_char(int row, int col) {
  auto& v = pc().video;
  if (row < 1 || row > v.rows || col < 1 || col > v.cols) return 0;
  return v.memory[cell_offset(row, col, v.cols)];
}

std::uint8_t read_attr(int row, int col) {
  auto& v = pc().video;
  if (row < 1 || row > v.rows || col < 1 || col > v.cols) return 0;
  return v.memory[cell_offset(row, col, v.cols) + 1];
}

void locate(int row, int col) {
  auto& v = pc().video;
  if (row < 1 || row > v.rows || col < 1 || col > v.cols) throw std::out_of_range("Illegal function call");
  v.cursor_row = row - 1;
  v.cursor_col = col - 1;
}

int cursor_row() { return pc().video.cursor_row + 1; }
int cursor_col() { return pc().video.cursor_col + 1; }

void set_cursor_shape(std::uint8_t start, std::uint8_t end) {
  pc().video.cursor_start = start;
  pc().video.cursor_end = end;
}

void show_cursor(bool visible) { pc().video.cursor_visible = visible; }

void set_text_attr(std::uint8_t attr) { pc().video.text_attr = attr; }

void print(const std::string& text) {
  auto& v = pc().video;
  for (char ch : text) {
    auto c = static_cast<std::uint8_t>(ch);
    if (c == 13 || c == 10) {
      v.cursor_col = 0;
      if (++v.cursor_row >= v.rows) {
        scroll_up();
        v.cursor_row = v.rows - 1;
      }
      continue;
    }
    if (c == 7) {
      tone(800, 4);
      continue;
    }
    std::size_t off = cell_offset(v.cursor_row + 1, v.cursor_col + 1, v.cols);
    v.memory[off] = c;
    v.memory[off + 1] = v.text_attr;
    if (++v.cursor_col >= v.cols) {
      v.cursor_col = 0;
      if (++v.cursor_row >= v.rows) {
        scroll_up();
        v.cursor_row = v.rows - 1;
      }
    }
  }
}

void poke_video(std::size_t offset, const std::string& bytes) {
  auto& m = pc().video.memory;
  for (std::size_t i = 0; i < bytes.size() && offset + i < m.size(); ++i)
    m[offset + i] = static_cast<std::uint8_t>(bytes[i]);
}

std::string peek_video(std::size_t offset, std::size_t length) {
  auto& m = pc().video.memory;
  std::string r;
  for (std::size_t i = 0; i < length && offset + i < m.size(); ++i) r += static_cast<char>(m[offset + i]);
  return r;
}

bool key_waiting() { return !pc().keys.empty(); }

bool read_key(Key& key) { return read_key(key, kIdleWait); }

bool read_key(Key& key, double seconds) {
  if (pc().keys.empty()) host().wait_input(seconds);
  if (pc().keys.empty()) return false;
  key = pc().keys.front();
  pc().keys.pop_front();
  int live = host().live_shift_state();
  pc().shift = live >= 0 ? static_cast<std::uint8_t>(live)
                         : static_cast<std::uint8_t>(key.shift | (pc().shift & 0xF0));
  return true;
}

void push_key(const Key& key) { pc().keys.push_back(key); }

void key_while_hidden(const Key& key) {
  if (key.ch == 3) std::raise(SIGINT);
}

void take_input() { host().take_input(); }

std::uint8_t shift_state() { return pc().shift; }
std::uint8_t shift_state_ext() { return pc().shift_ext; }
void set_shift_state(std::uint8_t s) { pc().shift = s; }

void mouse_cell_units(int mode, int& width, int& height) {
  switch (mode) {
    case 0:
    case 1:
    case 13:
      width = 16, height = 8;
      break;
    case 4:
    case 5:
      width = 2, height = 1;
      break;
    case 6:
    case 14:
    case 15:
      width = 1, height = 1;
      break;
    default:
      width = 8, height = 8;
      break;  // 2, 3, 7
  }
}

namespace {

void driver_defaults(MouseState& m) {
  bool installed = m.installed;
  int buttons = m.buttons;
  m = MouseState{};
  m.installed = installed;
  m.buttons = buttons;
  m.x = 320;  // the driver starts at the middle of its virtual screen
  m.y = 96;
}

std::uint16_t u16(int v) { return static_cast<std::uint16_t>(v); }
int s16(std::uint16_t v) { return static_cast<std::int16_t>(v); }

MouseState& saved_mouse() { return pc().savedmouse; }

void button_data(Regs& r, int counts[3], int xs[3], int ys[3]) {
  auto& m = pc().mouse;
  int b = r.bx < 3 ? r.bx : 0;
  r.ax = u16(m.buttons);
  r.bx = u16(counts[b]);
  r.cx = u16(xs[b]);
  r.dx = u16(ys[b]);
  counts[b] = 0;
}

}  // namespace

void int33(Regs& r) {
  auto& m = pc().mouse;
  if (!host().has_mouse()) {
    // No driver: nothing answers the interrupt; only a reset reports it.
    if (r.ax == 0) r.ax = 0, r.bx = 0;
    m.installed = false;
    return;
  }
  switch (r.ax) {
    case 0:
    case 33:
      m.installed = true;
      driver_defaults(m);
      r.ax = 0xFFFF;
      r.bx = 3;
      break;
    case 1:
      m.shown = true;
      break;
    case 2:
      m.shown = false;
      break;
    case 3:
      r.bx = u16(m.buttons);
      r.cx = u16(m.x);
      r.dx = u16(m.y);
      // Programs poll this until the buttons are released: let the host
      // deliver the release instead of spinning. After the answer, so that
      // the press itself is seen first.
      if (m.buttons != 0) host().wait_input(kIdleWait);
      break;
    case 4:
      m.x = std::clamp(s16(r.cx), m.min_x, m.max_x);
      m.y = std::clamp(s16(r.dx), m.min_y, m.max_y);
      break;
    case 5:
      button_data(r, m.press_count, m.press_x, m.press_y);
      break;
    case 6:
      button_data(r, m.release_count, m.release_x, m.release_y);
      break;
    case 7:
      m.min_x = std::min(s16(r.cx), s16(r.dx));
      m.max_x = std::max(s16(r.cx), s16(r.dx));
      m.x = std::clamp(m.x, m.min_x, m.max_x);
      break;
    case 8:
      m.min_y = std::min(s16(r.cx), s16(r.dx));
      m.max_y = std::max(s16(r.cx), s16(r.dx));
      m.y = std::clamp(m.y, m.min_y, m.max_y);
      break;
    case 10:
      if (r.bx == 0)
        m.cursor_type = 0, m.screen_mask = r.cx, m.cursor_mask = r.dx;
      else if (r.bx == 1)
        m.cursor_type = 1;
      break;
    case 11:
      r.cx = u16(m.mickey_x);
      r.dx = u16(m.mickey_y);
      m.mickey_x = m.mickey_y = 0;
      break;
    case 15:
      if (r.cx > 0) m.ratio_x = r.cx;
      if (r.dx > 0) m.ratio_y = r.dx;
      break;
    case 21:
      r.bx = u16(sizeof(MouseState));
      break;
    case 22:
      saved_mouse() = m;
      break;
    case 23: {
      int x = m.x, y = m.y, buttons = m.buttons;
      m = saved_mouse();
      m.installed = true;
      m.x = x, m.y = y, m.buttons = buttons;  // the pointer itself stays where it is
      break;
    }
    case 26:
      m.sens_x = r.bx, m.sens_y = r.cx, m.threshold = r.dx;
      break;
    case 27:
      r.bx = u16(m.sens_x), r.cx = u16(m.sens_y), r.dx = u16(m.threshold);
      break;
    case 29:
      m.page = r.bx;
      break;
    case 30:
      r.bx = u16(m.page);
      break;
    case 36:
      r.bx = 0x0800;  // version 8.00
      r.cx = 0x0400;  // PS/2 pointing device, no IRQ line
      break;
    default:
      break;
  }
}

void mouse_report(int row, int col, int buttons, std::uint8_t shift, const std::string& raw) {
  auto& m = pc().mouse;
  // The shift keys held now are those of this report, not of the last key.
  int live = host().live_shift_state();
  pc().shift =
      live >= 0 ? static_cast<std::uint8_t>(live) : static_cast<std::uint8_t>(shift | (pc().shift & 0xF0));
  if (buttons != m.buttons) m.raw = m.buttons == 0 ? raw : m.raw + raw;
  int cw, ch;
  mouse_cell_units(pc().video.mode, cw, ch);
  int x = std::clamp((col - 1) * cw, m.min_x, m.max_x);
  int y = std::clamp((row - 1) * ch, m.min_y, m.max_y);
  m.mickey_x += (x - m.x) * m.ratio_x / 8;
  m.mickey_y += (y - m.y) * m.ratio_y / 8;
  m.x = x;
  m.y = y;
  for (int b = 0; b < 3; ++b) {
    bool was = m.buttons & (1 << b), now = buttons & (1 << b);
    if (now && !was) m.press_count[b]++, m.press_x[b] = x, m.press_y[b] = y;
    if (was && !now) m.release_count[b]++, m.release_x[b] = x, m.release_y[b] = y;
  }
  m.buttons = buttons;
}

bool mouse_cursor_cell(int& row, int& col, std::uint16_t& cell) {
  auto& m = pc().mouse;
  auto& v = pc().video;
  if (!m.installed || !m.shown || !host().has_mouse()) return false;
  int cw, ch;
  mouse_cell_units(v.mode, cw, ch);
  row = m.y / ch + 1;
  col = m.x / cw + 1;
  if (row < 1 || row > v.rows || col < 1 || col > v.cols) return false;
  std::size_t off = cell_offset(row, col, v.cols);
  std::uint16_t under = static_cast<std::uint16_t>(v.memory[off] | v.memory[off + 1] << 8);
  if (m.cursor_type == 0) {
    // Character in the low byte, attribute in the high byte, as the driver
    // applies its masks to a video-memory word.
    cell = static_cast<std::uint16_t>((under & m.screen_mask) ^ m.cursor_mask);
  } else {
    std::uint8_t a = static_cast<std::uint8_t>(under >> 8);
    cell = static_cast<std::uint16_t>((under & 0xFF) | ((a & 0x88) | (a >> 4 & 7) | (a << 4 & 0x70)) << 8);
  }
  return true;
}

void tone(int hz, double ticks) { host().beep(hz, ticks / 18.2); }

double timer() { return host().clock(); }

long clock_ticks() { return static_cast<long>(timer() * 1193180.0 / 65536.0); }

void sleep_for(double seconds) {
  // The clock starts again at midnight: count what has passed, not the time.
  double last = timer(), passed = 0;
  while (passed < seconds && pc().keys.empty()) {
    host().wait_input(seconds - passed);
    double now = timer();
    passed += now >= last ? now - last : now + 86400 - last;
    last = now;
  }
}

Date today() { return host().date(); }

}  // namespace cdfkit::platform
