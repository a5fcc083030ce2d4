// What the terminal host writes for typical screen changes, next to the lower
// bound (the bytes of the changed cells' glyphs alone), the CPU a frame costs,
// and the CPU an idle program uses while it polls for input.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pty.h"
#include "platform/screen_encoder.h"
#include "platform/terminal.h"

using namespace cdfkit;
using namespace cdfkit::platform;

namespace {

struct Screen {
  std::vector<std::uint8_t> mem = std::vector<std::uint8_t>(80 * 25 * 2);
  Screen() { fill(1, 1, 25, 80, 0xB1, 0x17); }
  void put(int row, int col, std::uint8_t ch, std::uint8_t attr) {
    std::size_t i = static_cast<std::size_t>(((row - 1) * 80 + col - 1) * 2);
    mem[i] = ch;
    mem[i + 1] = attr;
  }
  void text(int row, int col, const std::string& s, std::uint8_t attr) {
    for (std::size_t i = 0; i < s.size(); ++i)
      put(row, col + static_cast<int>(i), static_cast<std::uint8_t>(s[i]), attr);
  }
  void fill(int r1, int c1, int r2, int c2, std::uint8_t ch, std::uint8_t attr) {
    for (int r = r1; r <= r2; ++r)
      for (int c = c1; c <= c2; ++c) put(r, c, ch, attr);
  }
  void attr(int row, int c1, int c2, std::uint8_t a) {
    for (int c = c1; c <= c2; ++c) mem[static_cast<std::size_t>(((row - 1) * 80 + c - 1) * 2 + 1)] = a;
  }
  // A framed window with a shadow, as the window stack draws it.
  void window(int row, int col, int high, int wide, std::uint8_t a) {
    fill(row, col, row + high + 1, col + wide + 1, ' ', a);
    for (int c = col + 1; c <= col + wide; ++c) put(row, c, 0xCD, a), put(row + high + 1, c, 0xCD, a);
    for (int r = row + 1; r <= row + high; ++r) put(r, col, 0xBA, a), put(r, col + wide + 1, 0xBA, a);
    put(row, col, 0xC9, a), put(row, col + wide + 1, 0xBB, a);
    put(row + high + 1, col, 0xC8, a), put(row + high + 1, col + wide + 1, 0xBC, a);
    for (int r = row + 1; r <= row + high + 2; ++r) attr(r, col + wide + 2, col + wide + 3, 0x08);
    attr(row + high + 2, col + 2, col + wide + 3, 0x08);
  }
};

std::size_t lower_bound(const Screen& before, const Screen& after) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < after.mem.size(); i += 2)
    if (before.mem[i] != after.mem[i] || before.mem[i + 1] != after.mem[i + 1])
      n += cp437::glyph(after.mem[i]).size();
  return n;
}

// A list of file names in a window, the highlight on row `sel`.
void list(Screen& s, int sel) {
  const char* names[] = {"AUTOEXEC.BAT", "COMMAND.COM ", "CONFIG.SYS  ",
                         "DWXDEMO.CDF ", "FEATURES.CDF", "MONOCOL.CDF "};
  for (int i = 0; i < 6; ++i) s.text(8 + i, 32, std::string(" ") + names[i] + " ", i == sel ? 0x1F : 0x70);
}

// A text viewer showing lines first..first+17 of a help text.
void viewer(Screen& s, int first) {
  static const char* words[] = {"the", "dialog", "module", "is",  "compiled", "at",   "run",  "time", "and",
                                "its", "store",  "values", "are", "written",  "back", "into", "file"};
  for (int r = 0; r < 18; ++r) {
    std::string line;
    for (int w = 0; line.size() < 70; ++w) line += std::string(words[(first + r + w * 3) % 17]) + " ";
    line.resize(74, ' ');
    s.text(4 + r, 4, line, 0x1E);
  }
}

struct Step {
  const char* name;
  void (*change)(Screen&);
  CursorView cursor;
};

// The steps of a short session: a dialog opens, a list is walked, a field
// is typed into, a message box comes and goes.
const std::vector<Step>& session() {
  static const std::vector<Step> steps = {
      {"open a dialog", [](Screen& s) { s.window(6, 30, 8, 16, 0x70), list(s, 0); }, {}},
      {"highlight one row down", [](Screen& s) { list(s, 1); }, {}},
      {"highlight one row down", [](Screen& s) { list(s, 2); }, {}},
      {"open a field",
       [](Screen& s) { s.window(17, 20, 1, 40, 0x30), s.text(18, 21, std::string(40, ' '), 0x1F); },
       {true, 18, 21, false}},
      {"type a character", [](Screen& s) { s.put(18, 21, 'h', 0x1F); }, {true, 18, 22, false}},
      {"type a character", [](Screen& s) { s.put(18, 22, 'e', 0x1F); }, {true, 18, 23, false}},
      {"type a character", [](Screen& s) { s.put(18, 23, 'l', 0x1F); }, {true, 18, 24, false}},
      {"show a text page", [](Screen& s) { s.window(3, 3, 18, 74, 0x1B), viewer(s, 0); }, {}},
      {"scroll one line", [](Screen& s) { viewer(s, 1); }, {}},
      {"message box",
       [](Screen& s) { s.window(10, 20, 3, 38, 0x4F), s.text(12, 25, "The file has been saved.", 0x4F); },
       {}},
  };
  return steps;
}

// Argument 1: the colours as the VGA palette's 24-bit values; 2: the 16
// colours on a terminal with a scroll region.
void BM_SessionBytes(benchmark::State& state) {
  std::size_t written = 0, bound = 0, highlight = 0, typed = 0, scrolled = 0;
  EncoderOptions o;
  if (state.range(0) == 1) o.colours = ColourMode::kDirect;
  o.scroll_region = state.range(0) == 2;
  for (auto _ : state) {
    ScreenEncoder enc;
    enc.set_geometry(0, 0, 25, 80);
    Screen s;
    std::string out;
    enc.encode(s.mem.data(), 25, 80, {}, o, out);
    written = bound = 0;
    for (const Step& step : session()) {
      Screen before = s;
      step.change(s);
      out.clear();
      enc.encode(s.mem.data(), 25, 80, step.cursor, o, out);
      written += out.size();
      bound += lower_bound(before, s);
      if (std::string(step.name) == "highlight one row down") highlight = out.size();
      if (std::string(step.name) == "type a character") typed = out.size();
      if (std::string(step.name) == "scroll one line") scrolled = out.size();
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.counters["bytes"] = static_cast<double>(written);
  state.counters["lower_bound"] = static_cast<double>(bound);
  state.counters["ratio"] = static_cast<double>(written) / static_cast<double>(bound);
  state.counters["highlight_bytes"] = static_cast<double>(highlight);
  state.counters["typed_char_bytes"] = static_cast<double>(typed);
  state.counters["scroll_bytes"] = static_cast<double>(scrolled);
}
BENCHMARK(BM_SessionBytes)->Arg(0)->Arg(1)->Arg(2);

// CPU of one frame in which a dialog window opens (diff and encode);
// argument 1: on a terminal with a scroll region, which the encoder then
// looks for moved rows for.
void BM_EncodeFrame(benchmark::State& state) {
  EncoderOptions o;
  o.scroll_region = state.range(0) == 1;
  ScreenEncoder enc;
  enc.set_geometry(0, 0, 25, 80);
  Screen a, b;
  b.window(5, 10, 12, 56, 0x70);
  std::string out;
  bool flip = false;
  for (auto _ : state) {
    out.clear();
    enc.encode((flip ? a : b).mem.data(), 25, 80, {}, o, out);
    flip = !flip;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_EncodeFrame)->Arg(0)->Arg(1);

// CPU of presenting an unchanged screen: what every poll of an idle program costs.
void BM_EncodeUnchanged(benchmark::State& state) {
  ScreenEncoder enc;
  enc.set_geometry(0, 0, 25, 80);
  Screen a;
  std::string out;
  enc.encode(a.mem.data(), 25, 80, {}, {}, out);
  for (auto _ : state) {
    out.clear();
    enc.encode(a.mem.data(), 25, 80, {}, {}, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_EncodeUnchanged);

// An idle program polling for keys for a second on a (pseudo-)terminal: the
// share of one core it uses.
void BM_IdleProgram(benchmark::State& state) {
  PseudoTerminal pty;
  TerminalHost host;
  std::string err;
  if (!pty.open(25, 80) || !host.open_on(pty.slave_fd(), TerminalCaps{}, err)) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  set_host(&host);
  reset_pc();
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    double c0 = process_cpu_seconds();
    auto t0 = std::chrono::steady_clock::now();
    Key k;
    while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(1)) {
      read_key(k);
      pty.drain();
    }
    cpu += process_cpu_seconds() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  host.close();
  set_host(nullptr);
  state.counters["cpu_percent"] = 100 * cpu / wall;
}
BENCHMARK(BM_IdleProgram)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
