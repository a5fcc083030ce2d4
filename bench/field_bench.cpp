// The field editor's cost per keystroke in a 40-cell field on the headless
// host (from the key event to the redrawn video memory), and the terminal
// bytes that a typed character and a Backspace make the terminal host write,
// next to the lower bound (the bytes of the changed cells' glyphs alone).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "fields/editfield.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "platform/screen_encoder.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "startup/toolkit.h"

using namespace cdfkit;
using namespace cdfkit::platform;

namespace {

constexpr int kWide = 40;

// A headless host that, every time the program waits for input, encodes the
// screen as the terminal host would and keeps the bytes of that frame.
class EncodingHost : public HeadlessHost {
 public:
  void wait_input(double seconds) override {
    auto& v = pc().video;
    CursorView cur;
    cur.visible = v.cursor_visible && !(v.cursor_start & 0x20);
    cur.row = v.cursor_row + 1;
    cur.col = v.cursor_col + 1;
    cur.block = (v.cursor_end - v.cursor_start + 1) * 2 >= 8;
    std::string out;
    encoder.encode(v.memory.data(), v.rows, v.cols, cur, options, out);
    std::size_t bound = 0;
    if (!last.empty())
      for (std::size_t i = 0; i < v.memory.size(); i += 2)
        if (last[i] != v.memory[i] || last[i + 1] != v.memory[i + 1])
          bound += cp437::glyph(v.memory[i]).size();
    frames.push_back({out.size(), bound});
    last = v.memory;
    HeadlessHost::wait_input(seconds);
  }
  struct Frame {
    std::size_t bytes, bound;
  };
  ScreenEncoder encoder;
  EncoderOptions options;
  std::vector<Frame> frames;
  std::vector<std::uint8_t> last;
};

void setup() {
  reset_pc();
  reset_toolkit();
  auto& t = screenstate().colortable;
  t.redim(0, 1, 0, 3);
  t(0, 1) = 7, t(1, 1) = 1;
  t(0, 2) = 0, t(1, 2) = 7;
  t(0, 3) = 15, t(1, 3) = 7;
  setcolorset(1);
  for (int r = 1; r <= 25; ++r) printat(r, 1, space(80));
}

WindowRec fieldwindow() {
  WindowRec w;
  w.row = 12, w.col = 20, w.wide = kWide, w.high = 1;
  w.style = kStyleBox;
  return w;
}

// CPU of one keystroke: pairs of a typed character and a Backspace at the
// end of a 40-cell field holding 20 characters, then Enter.
void BM_Keystroke(benchmark::State& state) {
  HeadlessHost host;
  set_host(&host);
  setup();
  constexpr int kPairs = 100;
  const bstr start(20, 'a');
  for (auto _ : state) {
    for (int i = 0; i < kPairs; ++i) host.key('x'), host.key(kKeyBackspace);
    host.key(kKeyEnter);
    bstr text = start;
    WindowRec w = fieldwindow();
    i16 mode = 0;
    benchmark::DoNotOptimize(editfield(w, text, "", "\r", mode, 2));
  }
  set_host(nullptr);
  state.counters["per_key"] = benchmark::Counter(
      2.0 * kPairs + 1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

// The same with a mask of separators (a date-like "##/##/####" pattern
// repeated): alignment runs on every pass.
void BM_KeystrokeMasked(benchmark::State& state) {
  HeadlessHost host;
  set_host(&host);
  setup();
  constexpr int kKeys = 30;
  const bstr mask = "##~/##~/####~ ##~/##~/####~ ##~/##~/####~ #";
  for (auto _ : state) {
    for (int i = 0; i < kKeys; ++i) host.key(static_cast<std::uint8_t>('0' + i % 10));
    host.key(kKeyEnter);
    bstr text;
    WindowRec w = fieldwindow();
    i16 mode = 0;
    benchmark::DoNotOptimize(editfield(w, text, mask, "\r", mode, 2));
  }
  set_host(nullptr);
  state.counters["per_key"] = benchmark::Counter(
      kKeys + 1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KeystrokeMasked)->Unit(benchmark::kMicrosecond);

// Terminal bytes of the frames after a character typed at the end of the
// text, a Backspace there, and a character typed at the start (the text
// behind it moves right).
// Argument 1: the colours as the VGA palette's 24-bit values.
void BM_KeystrokeBytes(benchmark::State& state) {
  EncodingHost::Frame typed{}, backspace{}, middle{};
  for (auto _ : state) {
    EncodingHost host;
    if (state.range(0)) host.options.colours = ColourMode::kDirect;
    set_host(&host);
    setup();
    host.encoder.set_geometry(0, 0, 25, 80);
    host.key('x');
    host.key(kKeyBackspace);
    host.key(0, kScanHome);
    host.key('y');
    host.key(kKeyEnter);
    bstr text = "hello world";
    WindowRec w = fieldwindow();
    i16 mode = 0;
    editfield(w, text, "", "\r", mode, 2);
    set_host(nullptr);
    // Frame 0 shows the field; frame k the screen after key k.
    typed = host.frames.at(1), backspace = host.frames.at(2), middle = host.frames.at(4);
  }
  state.counters["typed_bytes"] = static_cast<double>(typed.bytes);
  state.counters["typed_bound"] = static_cast<double>(typed.bound);
  state.counters["backspace_bytes"] = static_cast<double>(backspace.bytes);
  state.counters["backspace_bound"] = static_cast<double>(backspace.bound);
  state.counters["insert_start_bytes"] = static_cast<double>(middle.bytes);
  state.counters["insert_start_bound"] = static_cast<double>(middle.bound);
}
BENCHMARK(BM_KeystrokeBytes)->Arg(0)->Arg(1)->Iterations(1);

// The same pairs typed at the start of fields of 20, 40 and 76 cells (76 the
// widest a boxed field at column 2 has room for), each filled but for room
// for the typed character: every key moves the text behind the cursor, so
// the cost may grow with the width, no faster.
void BM_KeystrokeAtStart(benchmark::State& state) {
  HeadlessHost host;
  set_host(&host);
  setup();
  constexpr int kPairs = 100;
  const bstr start(static_cast<std::size_t>(state.range(0) - 2), 'a');
  for (auto _ : state) {
    host.key(0, kScanHome);
    for (int i = 0; i < kPairs; ++i) host.key('x'), host.key(kKeyBackspace);
    host.key(kKeyEnter);
    bstr text = start;
    WindowRec w = fieldwindow();
    w.col = 2, w.wide = static_cast<u8>(state.range(0));
    i16 mode = 0;
    editfield(w, text, "", "\r", mode, 2);
    if (text != start) state.SkipWithError("the text did not come back as it was");
  }
  set_host(nullptr);
  state.counters["per_key"] = benchmark::Counter(
      2.0 * kPairs + 2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_KeystrokeAtStart)->Arg(20)->Arg(40)->Arg(76)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
