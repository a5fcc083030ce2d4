// The demonstration tours on the headless host: the terminal bytes of one step
// change (Ctrl+N) in the dialog tour, against the bytes of the two panels and
// the instruction line that a step may rewrite, and in the menu tour; and the
// time of a whole walk through the dialog tour.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "demo/demo.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/keyscript.h"
#include "platform/pc.h"
#include "platform/screen_encoder.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "startup/toolkit.h"
#include "util/globals.h"

namespace {

using namespace cdfkit;

// The screen each time the program asks for the next key.
class FrameHost : public platform::HeadlessHost {
 public:
  struct Frame {
    std::vector<std::uint8_t> cells;
    platform::CursorView cursor;
  };
  std::vector<Frame> frames;
  void wait_input(double seconds) override {
    const bool pending = !platform::pc().keys.empty();
    Frame now;
    if (!pending) {
      auto& v = platform::pc().video;
      now = {v.memory, {v.cursor_visible, v.cursor_row + 1, v.cursor_col + 1, false}};
    }
    HeadlessHost::wait_input(seconds);
    if (!pending && !platform::pc().keys.empty()) frames.push_back(std::move(now));
  }
};

// dwxdemo on copies of the built definition files in a scratch directory.
struct Fixture {
  FrameHost host;
  std::filesystem::path dir, old;
  Fixture() {
    dir = std::filesystem::temp_directory_path() / ("demo_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* f : {"DWXDEMO.CDF", "MONOCOL.CDF", "FEATURES.CDF"})
      std::filesystem::copy_file(std::filesystem::path(CDFKIT_BUILD_DIR) / f, dir / f,
                                 std::filesystem::copy_options::overwrite_existing);
    old = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    platform::set_host(&host);
  }
  ~Fixture() {
    std::filesystem::current_path(old);
    platform::set_host(nullptr);
    std::filesystem::remove_all(dir);
  }
  void run(const std::string& keys) {
    platform::reset_pc();
    platform::reset_dos();
    reset_toolkit();
    set_progerror_sink([](const bstr&) {});
    std::vector<platform::ScriptEvent> events;
    std::string error;
    platform::parse_keys(keys, events, error);
    host.add(events);
    host.frames.clear();
    dwxdemo();
    set_progerror_sink(nullptr);
  }
};

std::string tourkeys() {
  // Step 11 holds its dialog for a second: the keys wait it out.
  std::string keys = "x Right Enter";
  for (int i = 0; i < 11; ++i) keys += i == 10 ? " wait:2 C-n" : " C-n";
  return keys + " C-m Esc";
}

std::size_t encoded(const FrameHost::Frame& from, const FrameHost::Frame& to) {
  platform::ScreenEncoder enc;
  std::string out;
  enc.encode(from.cells.data(), 25, 80, from.cursor, {}, out);
  out.clear();
  enc.encode(to.cells.data(), 25, 80, to.cursor, {}, out);
  return out.size();
}

// Bytes of each Ctrl+N of the tour (steps 1 to 12): the largest and the mean,
// and what rewriting rows 1 to 24 (both panels and the instruction line)
// costs from a blank screen, the bound a step change stays under.
void BM_DialogTourBytesPerStep(benchmark::State& state) {
  Fixture f;
  f.run(tourkeys());
  const auto frames = f.host.frames;  // frame 3 is step 1
  std::size_t most = 0, sum = 0;
  for (auto _ : state) {
    most = sum = 0;
    for (std::size_t s = 3; s + 1 < 3 + 12 && s + 1 < frames.size(); ++s) {
      const std::size_t b = encoded(frames[s], frames[s + 1]);
      most = std::max(most, b);
      sum += b;
    }
  }
  FrameHost::Frame blank = frames.at(3);
  for (std::size_t i = 0; i + 1 < blank.cells.size(); i += 2) blank.cells[i] = 0;
  FrameHost::Frame panels = frames.at(3);
  // Only rows 1 to 24 count: row 25 (the main frame's bottom) stays.
  for (std::size_t i = 24 * 80 * 2; i < blank.cells.size(); ++i) blank.cells[i] = panels.cells[i];
  state.counters["max_bytes"] = static_cast<double>(most);
  state.counters["mean_bytes"] = static_cast<double>(sum) / 11;
  state.counters["panels_bytes"] = static_cast<double>(encoded(blank, panels));
}
BENCHMARK(BM_DialogTourBytesPerStep);

// The same for the menu tour's five Ctrl+N (steps 1 to 6); a step change
// there also closes and draws the menu bar again.
void BM_MenuTourBytesPerStep(benchmark::State& state) {
  Fixture f;
  f.run("x Enter C-n C-n C-n C-n C-n C-m Esc");
  const auto frames = f.host.frames;  // frame 2 is step 1
  std::size_t most = 0, sum = 0;
  for (auto _ : state) {
    most = sum = 0;
    for (std::size_t s = 2; s + 1 < 2 + 6 && s + 1 < frames.size(); ++s) {
      const std::size_t b = encoded(frames[s], frames[s + 1]);
      most = std::max(most, b);
      sum += b;
    }
  }
  state.counters["max_bytes"] = static_cast<double>(most);
  state.counters["mean_bytes"] = static_cast<double>(sum) / 5;
}
BENCHMARK(BM_MenuTourBytesPerStep);

// The whole walk: start-up, the menu, twelve steps, back to the menu, the end.
void BM_DialogTourWalk(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.run(tourkeys());
}
BENCHMARK(BM_DialogTourWalk)->Unit(benchmark::kMillisecond);

}  // namespace
