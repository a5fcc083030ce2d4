// The window stack: opening and closing framed, shadowed windows (their cost
// grows with their area: one save and one restore of whole rows), and a full
// stack of sixteen closed in reverse order.
#include <benchmark/benchmark.h>

#include "platform/headless.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "startup/toolkit.h"

namespace {

using namespace cdfkit;

void setup(platform::HeadlessHost& host) {
  platform::set_host(&host);
  platform::reset_pc();
  reset_toolkit();
  screenstate().displaytype = 2;
}

void BM_OpenClose(benchmark::State& state) {
  platform::HeadlessHost host;
  setup(host);
  int wide = static_cast<int>(state.range(0)), high = static_cast<int>(state.range(1));
  for (auto _ : state) {
    WindowRec w;
    w.row = 3, w.col = 3, w.wide = static_cast<u8>(wide), w.high = static_cast<u8>(high);
    w.style = 6 + 128;
    w.title = "Title";
    winopen(w, 1);
    winclose(w.number);
  }
  benchmark::DoNotOptimize(platform::pc().video.memory.data());
  platform::set_host(nullptr);
}
BENCHMARK(BM_OpenClose)->Args({20, 5})->Args({40, 10})->Args({76, 21});

void BM_SixteenDeep(benchmark::State& state) {
  platform::HeadlessHost host;
  setup(host);
  for (auto _ : state) {
    WindowRec w[16];
    for (int i = 0; i < 16; ++i) {
      w[i].row = static_cast<u8>(2 + i), w[i].col = static_cast<u8>(2 + 2 * i);
      w[i].wide = 40, w[i].high = 6, w[i].style = 6 + 128;
      winopen(w[i], 1);
    }
    for (int i = 15; i >= 0; --i) winclose(w[i].number);
  }
  platform::set_host(nullptr);
}
BENCHMARK(BM_SixteenDeep);

void BM_MoveOneColumn(benchmark::State& state) {
  platform::HeadlessHost host;
  setup(host);
  WindowRec w;
  w.row = 5, w.col = 5, w.wide = 40, w.high = 10, w.style = 6 + 128;
  winopen(w, 1);
  int step = 1;
  for (auto _ : state) {
    if (w.col >= 30 || w.col <= 4) step = -step;
    w.col = static_cast<u8>(w.col + step);
    winmove(w, 1);
  }
  winclose(w.number);
  platform::set_host(nullptr);
}
BENCHMARK(BM_MoveOneColumn);

}  // namespace
