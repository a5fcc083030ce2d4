// `cdf view` on text modules of 64 KB, 1 MB and 8 MB on a pseudo-terminal:
// the time from starting the program to its first complete frame (the end
// of the first synchronized update), the program's peak memory, and the
// bytes one line down and one page down cost once the first frame stands.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "cdf/cdfstore.h"
#include "platform/dos.h"
#include "startup/toolkit.h"
#include "viewer/textmodule.h"
#include "viewer/viewer.h"

namespace {

using namespace cdfkit;

namespace fs = std::filesystem;

fs::path builddir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// A definition file whose one text module "Text" holds prose of about
// `bytes` bytes in lines of 20 to 75 characters.
struct Scratch {
  fs::path dir;
  explicit Scratch(long bytes) {
    char tmpl[] = "/tmp/cdfkit-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    static const char* const kWords[] = {"the",   "quick", "brown", "fox",    "jumps", "over",   "a",
                                         "lazy",  "dog",   "while", "viewer", "lines", "scroll", "past",
                                         "every", "page",  "of",    "text",   "module"};
    std::mt19937 rng(1);
    std::string text = "\x1b\x1bText\r\n";
    while (static_cast<long>(text.size()) < bytes) {
      const std::size_t want = std::uniform_int_distribution<std::size_t>(20, 75)(rng);
      std::string line;
      while (line.size() < want) {
        if (!line.empty()) line += ' ';
        line += kWords[std::uniform_int_distribution<std::size_t>(0, std::size(kWords) - 1)(rng)];
      }
      text += line + "\r\n";
    }
    text += "\x1b\x1b\r\n";
    std::ofstream(dir / "TEXT.CDF", std::ios::binary) << text;
  }
  ~Scratch() { fs::remove_all(dir); }
};

struct Run {
  double first_frame_ms = -1;
  long peak_kb = 0;
  std::size_t line_down = 0, page_down = 0;  // bytes written for each key
};

// Reads what the program writes until `done` says so or it falls quiet.
template <class Done>
void read_until(int master, std::string& seen, Done done, int quiet_ms = 2000) {
  while (!done()) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, quiet_ms) <= 0) return;
    char buf[65536];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) return;
    seen.append(buf, static_cast<std::size_t>(n));
  }
}

// The bytes a key costs: sent, and what comes back until 50 ms of quiet.
std::size_t key_cost(int master, const char* key) {
  if (write(master, key, std::char_traits<char>::length(key)) < 0) return 0;
  std::string seen;
  read_until(
      master, seen, [] { return false; }, 50);
  return seen.size();
}

Run run_once(const Scratch& s, bool keys) {
  Run r;
  struct winsize ws = {25, 80, 0, 0};
  int master = -1;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return r;
  if (pid == 0) {
    if (chdir(s.dir.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    std::string exe = (builddir() / "cdf").string();
    execl(exe.c_str(), exe.c_str(), "view", "TEXT.CDF", "Text", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  read_until(master, seen, [&] { return seen.find("\x1b[?2026l") != std::string::npos; });
  if (seen.find("\x1b[?2026l") != std::string::npos)
    r.first_frame_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (keys && r.first_frame_ms >= 0) {
    key_cost(master, "");  // whatever follows the first frame
    r.line_down = key_cost(master, "\x1b[B");
    r.page_down = key_cost(master, "\x1b[6~");
  }
  if (write(master, "\x1b", 1) < 0) r.first_frame_ms = -1;
  read_until(master, seen, [] { return false; });
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  close(master);
  r.peak_kb = ru.ru_maxrss;
  return r;
}

void BM_ViewFirstFrame(benchmark::State& state) {
  if (!fs::exists(builddir() / "cdf")) {
    state.SkipWithError("cdf is not built");
    return;
  }
  Scratch s(state.range(0) << 10);
  double worst_peak = 0, total = 0, frames = 0;
  for (auto _ : state) {
    Run r = run_once(s, false);
    if (r.first_frame_ms < 0) {
      state.SkipWithError("no first frame");
      return;
    }
    state.SetIterationTime(r.first_frame_ms / 1000);
    total += r.first_frame_ms;
    frames += 1;
    worst_peak = std::max(worst_peak, static_cast<double>(r.peak_kb));
  }
  state.counters["first_frame_ms"] = total / frames;
  state.counters["peak_MB"] = worst_peak / 1024;
}
BENCHMARK(BM_ViewFirstFrame)
    ->Arg(64)
    ->Arg(1024)
    ->Arg(8192)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The bytes of one line down and one page down in the middle of prose.
void BM_ViewKeyBytes(benchmark::State& state) {
  if (!fs::exists(builddir() / "cdf")) {
    state.SkipWithError("cdf is not built");
    return;
  }
  Scratch s(state.range(0) << 10);
  Run r;
  for (auto _ : state) r = run_once(s, true);
  state.counters["line_down_B"] = static_cast<double>(r.line_down);
  state.counters["page_down_B"] = static_cast<double>(r.page_down);
}
BENCHMARK(BM_ViewKeyBytes)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

// In process: opening the module for its first screen, indexing all of it
// (what Ctrl+End needs), and reading it whole as the lookup does.
struct Opened {
  Scratch s;
  explicit Opened(long bytes) : s(bytes) {
    platform::reset_dos();
    reset_toolkit();
    cdfopen((s.dir / "TEXT.CDF").string());
  }
  ~Opened() { reset_toolkit(); }
};

void BM_ModuleFirstScreen(benchmark::State& state) {
  Opened o(state.range(0) << 10);
  for (auto _ : state) {
    TextModule m;
    m.open("Text", 23);
    benchmark::DoNotOptimize(m.read(1, 23));
  }
}
BENCHMARK(BM_ModuleFirstScreen)->Arg(64)->Arg(1024)->Arg(8192)->Unit(benchmark::kMicrosecond);

void BM_ModuleIndexedWhole(benchmark::State& state) {
  Opened o(state.range(0) << 10);
  long lines = 0;
  for (auto _ : state) {
    TextModule m;
    m.open("Text", 23);
    m.finish();
    lines = m.known();
    benchmark::DoNotOptimize(m.read(lines - 22, 23));
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ModuleIndexedWhole)->Arg(64)->Arg(1024)->Arg(8192)->Unit(benchmark::kMicrosecond);

void BM_ModuleReadWhole(benchmark::State& state) {
  Opened o(state.range(0) << 10);
  for (auto _ : state) {
    StrArray lines;
    readtextmodule("Text", lines);
    benchmark::DoNotOptimize(lines.ubound());
  }
}
BENCHMARK(BM_ModuleReadWhole)->Arg(64)->Arg(1024)->Arg(8192)->Unit(benchmark::kMicrosecond);

}  // namespace
