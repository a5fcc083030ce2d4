// The file selection on a directory of 10,000 files, and on directories of
// 1,000, 10,000 and 100,000 files, on the headless host: the first screen
// (the directory listed, sorted and drawn; the dialog closed again), and
// type-ahead and paging in the list, per key.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cdf/cdfstore.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "startup/toolkit.h"
#include "stddlg/fileselect.h"

namespace {

using namespace cdfkit;
namespace fs = std::filesystem;

// The dialog as the toolkit's definition file holds it.
const char* const kModules =
    "\x1b\x1b"
    "FILESELECT\r\n"
    "\"Select a file\"\r\n"
    "wide 66 high 19\r\n"
    "\x1bTEXT\r\n\"|V\"\r\nrow 1 col 2 wide 62\r\n"
    "\x1b"
    "EDIT\r\n\"Name or pattern: \"\r\nrow 3 col 2 wide 40 clear\r\n"
    "\x1b"
    "EXTERNAL\r\n"
    "\x1bPICKLIST\r\nrow 6 col 3 wide 60 high 12 box\r\n"
    "\x1b"
    "EXIT\r\n"
    "\x1b\x1b\r\n";

struct Fixture {
  platform::HeadlessHost host;
  std::string dir, cdf, oldcwd;
  Fixture() {
    dir = (fs::temp_directory_path() / ("fileselect_bench_" + std::to_string(::getpid()))).string();
    fs::create_directories(dir);
    for (int i = 0; i < 10000; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%07d.TXT", (i * 7919) % 10000);  // not in name order
      std::ofstream(dir + "/" + name);
    }
    cdf = dir + ".CDF";
    std::ofstream(cdf, std::ios::binary) << kModules;
    oldcwd = fs::current_path().string();
    fs::current_path(dir);
    platform::reset_dos();
    platform::set_host(&host);
    platform::reset_pc();
    reset_toolkit();
    set_progerror_sink([](const bstr&) {});
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 40);
    for (int k = 0; k <= 40; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>(k / 16 % 8);
    cdfopen(cdf);
  }
  ~Fixture() {
    reset_toolkit();
    set_progerror_sink(nullptr);
    platform::set_host(nullptr);
    fs::current_path(oldcwd);
    platform::reset_dos();
    fs::remove_all(dir);
    fs::remove(cdf);
  }
  void run() {
    WindowRec at{2, 7, 0, 0, 0, 0x060A, ""};
    bstr spec, file, extension;
    i16 colour = 7;
    fileselect(at, spec, file, extension, colour);
  }
};

// Listed, sorted and drawn, then left with Escape in the name field.
void BM_FirstScreen10kFiles(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.host.key(0, kScanHome);  // Home: taken away with the keys typed ahead
    f.host.key(kKeyEsc);
    f.run();
  }
}
BENCHMARK(BM_FirstScreen10kFiles)->Unit(benchmark::kMillisecond);

// Keys in the list (reached with Tab), the run without them taken off.
void listkeys(benchmark::State& state, const std::vector<std::pair<std::uint8_t, std::uint8_t>>& keys) {
  Fixture f;
  auto once = [&](bool withkeys) {
    f.host.key(0, kScanHome);
    f.host.key(kKeyTab);
    if (withkeys)
      for (auto [ch, scan] : keys) f.host.key(ch, scan);
    f.host.key(kKeyEsc);
    auto t0 = std::chrono::steady_clock::now();
    f.run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  double open = 0;
  for (int i = 0; i < 5; ++i) open += once(false) / 5;
  double total = 0;
  for (auto _ : state) total += once(true);
  state.counters["ms_per_key"] =
      (total / static_cast<double>(state.iterations()) - open) / static_cast<double>(keys.size()) * 1e3;
}
void BM_TypeAhead10kFiles(benchmark::State& state) {
  // "F0009" and back to "F0001": every key searches the 10,000 names.
  listkeys(state, {{'F', 0}, {'0', 0}, {'0', 0}, {'0', 0}, {'9', 0}, {'F', 0}, {'0', 0}, {'0', 0}, {'1', 0}});
}
void BM_PageDown10kFiles(benchmark::State& state) {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> keys(20, {0, 81});
  keys.insert(keys.end(), 20, {0, 73});
  listkeys(state, keys);
}
BENCHMARK(BM_TypeAhead10kFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDown10kFiles)->Unit(benchmark::kMillisecond);

// The same at 1,000, 10,000 and 100,000 files. Each directory is made once
// per run (on /dev/shm where there is one) and shared by the benchmarks of
// its size; a directory of 1,000,000 files takes longer to make and remove
// than the whole run should.
struct SizedDirs {
  std::string root;
  std::vector<int> made;
  SizedDirs() {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    root = (base / ("fileselect_bench_sized_" + std::to_string(::getpid()))).string();
  }
  ~SizedDirs() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string dir(int files) {
    const std::string d = root + "/" + std::to_string(files);
    if (std::find(made.begin(), made.end(), files) == made.end()) {
      fs::create_directories(d);
      for (int i = 0; i < files; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%07d.TXT", static_cast<int>((i * 7919LL) % files));
        std::ofstream(d + "/" + name);
      }
      made.push_back(files);
    }
    return d;
  }
};
SizedDirs& sized_dirs() {
  static SizedDirs dirs;
  return dirs;
}

// A headless host that notes the time of every wait for input.
class TimingHost : public platform::HeadlessHost {
 public:
  void wait_input(double seconds) override {
    waits.push_back(std::chrono::steady_clock::now());
    platform::HeadlessHost::wait_input(seconds);
  }
  std::vector<std::chrono::steady_clock::time_point> waits;
};

struct SizedFixture {
  TimingHost host;
  std::string dir, cdf, oldcwd;
  explicit SizedFixture(int files) {
    dir = sized_dirs().dir(files);
    cdf = dir + ".CDF";
    std::ofstream(cdf, std::ios::binary) << kModules;
    oldcwd = fs::current_path().string();
    fs::current_path(dir);
    platform::reset_dos();
    platform::set_host(&host);
    platform::reset_pc();
    reset_toolkit();
    set_progerror_sink([](const bstr&) {});
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 40);
    for (int k = 0; k <= 40; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>(k / 16 % 8);
    cdfopen(cdf);
  }
  ~SizedFixture() {
    reset_toolkit();
    set_progerror_sink(nullptr);
    platform::set_host(nullptr);
    fs::current_path(oldcwd);
    platform::reset_dos();
    fs::remove(cdf);
  }
  void run() {
    WindowRec at{2, 7, 0, 0, 0, 0x060A, ""};
    bstr spec, file, extension;
    i16 colour = 7;
    fileselect(at, spec, file, extension, colour);
  }
};

void BM_FirstScreen(benchmark::State& state) {
  SizedFixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    f.host.key(0, kScanHome);
    f.host.key(kKeyEsc);
    f.run();
  }
  state.SetComplexityN(state.range(0));
}

// Keys in the list as listkeys gives them, timed on the host: from the wait
// that hands over the first of them to the wait that hands over the Escape
// after the last, so that the first screen's time is not in the figure.
void sized_listkeys(benchmark::State& state, const std::vector<std::pair<std::uint8_t, std::uint8_t>>& keys) {
  SizedFixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    f.host.waits.clear();
    f.host.key(0, kScanHome);
    f.host.key(kKeyTab);
    for (auto [ch, scan] : keys) f.host.key(ch, scan);
    f.host.key(kKeyEsc);
    f.run();
    const auto& w = f.host.waits;
    // Wait k hands over scripted key k: Home, Tab, the keys, Escape.
    if (w.size() < keys.size() + 3) {
      state.SkipWithError("the keys were not all taken");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(w[keys.size() + 2] - w[2]).count() /
                           static_cast<double>(keys.size()));
  }
  state.SetComplexityN(state.range(0));
}
void BM_TypeAhead(benchmark::State& state) {
  sized_listkeys(state,
                 {{'F', 0}, {'0', 0}, {'0', 0}, {'0', 0}, {'9', 0}, {'F', 0}, {'0', 0}, {'0', 0}, {'1', 0}});
}
void BM_PageDown(benchmark::State& state) {
  std::vector<std::pair<std::uint8_t, std::uint8_t>> keys(20, {0, 81});
  keys.insert(keys.end(), 20, {0, 73});
  sized_listkeys(state, keys);
}
#define DIR_SIZES Arg(1000)->Arg(10000)->Arg(100000)->Complexity()
BENCHMARK(BM_FirstScreen)->DIR_SIZES->Unit(benchmark::kMillisecond);
// A run takes the first screen's time whatever the keys': a few runs each.
BENCHMARK(BM_TypeAhead)->DIR_SIZES->UseManualTime()->Iterations(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->DIR_SIZES->UseManualTime()->Iterations(8)->Unit(benchmark::kMicrosecond);
#undef DIR_SIZES

}  // namespace
