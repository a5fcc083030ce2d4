// The menu code: building the tree of a large menu definition, the display
// lists of all its menus, and the terminal bytes that one Down in an open
// vertical menu box costs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "menu/menubox.h"
#include "menu/menuline.h"
#include "menu/menustate.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "platform/screen_encoder.h"
#include "screen/screen.h"
#include "screen/window.h"

namespace {

using namespace cdfkit;

std::string num(int n) { return std::to_string(n); }

// 8 top items, 20 items under each, 20 under each of those: 3,368 lines, with
// hot keys, option lists, RM values and locks spread over them.
StrArray bigmenu() {
  std::vector<bstr> lines;
  for (int t = 1; t <= 8; ++t) {
    lines.push_back("Top" + num(t));
    for (int i = 1; i <= 20; ++i) {
      lines.push_back(".Item " + num(t) + "." + num(i) +
                      (i % 5 == 0 ? "\x1bHK\"Ctrl-F" + num(i / 5) + "\"" : ""));
      for (int j = 1; j <= 20; ++j) {
        bstr l = "..Leaf " + num(i) + "." + num(j);
        if (j % 4 == 0) l += "\x1bSUB 2\"One:Two:Three\"";
        if (j % 6 == 0) l += "\x1bHK\"Alt-" + num(j % 10) + "\"";
        if (j % 7 == 0) l += "\x1bLOCK";
        if (j % 3 == 0) l += "\x1bRM" + num(j) + "\x1bID\"L" + num(t) + "_" + num(i) + "_" + num(j) + "\"";
        lines.push_back(l);
      }
    }
  }
  StrArray d(0, static_cast<long>(lines.size()));
  for (std::size_t k = 0; k < lines.size(); ++k) d(static_cast<long>(k) + 1) = lines[k];
  return d;
}

void BM_MenuTree(benchmark::State& state) {
  platform::HeadlessHost host;
  platform::set_host(&host);
  reset_screenstate();
  reset_menustate();
  const StrArray d = bigmenu();
  StrArray strings, keys, modes;
  i16 m = 0, n = 0, t = 0;
  for (auto _ : state) {
    buildmenutree(d, strings, keys, modes, m, n, t);
    benchmark::DoNotOptimize(strings(1).data());
  }
  state.counters["lines"] = static_cast<double>(d.ubound());
  state.counters["menus"] = m;
  state.counters["leaves"] = n;
  state.SetItemsProcessed(state.iterations() * d.ubound());
  platform::set_host(nullptr);
}
BENCHMARK(BM_MenuTree)->Unit(benchmark::kMicrosecond);

void BM_MenuListAll(benchmark::State& state) {
  platform::HeadlessHost host;
  platform::set_host(&host);
  reset_screenstate();
  reset_menustate();
  const StrArray d = bigmenu();
  StrArray strings, keys, modes;
  i16 m = 0, n = 0, t = 0;
  buildmenutree(d, strings, keys, modes, m, n, t);
  for (auto _ : state) {
    for (i16 k = 1; k <= m; ++k) {
      const bstr& s = strings(k);
      const std::size_t comma = s.find(',');
      bstr display;
      StrArray sublists;
      IntArray kinds;
      menulist(s.substr(comma + 1), display, sublists, kinds, s.substr(0, comma));
      benchmark::DoNotOptimize(display.data());
    }
  }
  state.counters["menus"] = m;
  state.SetItemsProcessed(state.iterations() * m);
  platform::set_host(nullptr);
}
BENCHMARK(BM_MenuListAll)->Unit(benchmark::kMicrosecond);

// A headless machine whose every wait for input first sends the screen to a
// terminal encoder, as the terminal host does, and keeps the frame's size.
class RecordingHost : public platform::HeadlessHost {
 public:
  void wait_input(double seconds) override {
    out.clear();
    encoder.encode(platform::pc().video.memory.data(), 25, 80, {}, {}, out);
    if (!out.empty()) frames.push_back(out.size());
    platform::HeadlessHost::wait_input(seconds);
  }
  platform::ScreenEncoder encoder;
  std::string out;
  std::vector<std::size_t> frames;
};

void BM_MenuBoxDownBytes(benchmark::State& state) {
  std::size_t down = 0;
  for (auto _ : state) {
    RecordingHost host;
    platform::set_host(&host);
    platform::reset_pc();
    reset_screenstate();
    reset_menustate();
    auto& ct = screenstate().colortable;
    ct.redim(0, 1, 0, 24);
    // Menu colours: black on white, frame blue on white, current bright
    // white on black, hot letters red on white, locked grey on white.
    const int pairs[][2] = {{0, 7}, {1, 7}, {15, 0}, {4, 7}, {8, 7}};
    for (int k = 0; k < 5; ++k)
      ct(0, 16 + k) = static_cast<u8>(pairs[k][0]), ct(1, 16 + k) = static_cast<u8>(pairs[k][1]);
    host.encoder.set_geometry(0, 0, 25, 80);
    std::string first;
    host.encoder.encode(platform::pc().video.memory.data(), 25, 80, {}, {}, first);
    host.key(0, 80);  // Down, then the Escape the script ends with
    WindowRec w;
    w.row = 3, w.col = 10;
    w.style = kStyleSelfOpen | kStyleKeepOpen | 6;
    bstr list = "Open file     ,Save file     ,Print         ,Exit program  ";
    bstr current;
    i16 mode = kBoxVertical, set = 16;
    u8 position = 0;
    menubox(w, list, current, mode, position, set);
    down = host.frames.empty() ? 0 : host.frames.back();
    platform::set_host(nullptr);
  }
  state.counters["down_bytes"] = static_cast<double>(down);
  state.counters["target"] = 2 * 14 + 20;
}
BENCHMARK(BM_MenuBoxDownBytes)->Iterations(1);

}  // namespace
