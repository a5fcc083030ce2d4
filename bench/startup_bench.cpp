// Start-up of dwxdemo, and of cdf run on a message box, on a pseudo-terminal:
// the time from starting the program to its first complete frame (the end of
// the first synchronized update the terminal receives), and the program's
// peak memory.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path builddir() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// A scratch directory holding copies of the definition files.
struct Scratch {
  fs::path dir;
  Scratch() {
    char tmpl[] = "/tmp/cdfkit-bench-XXXXXX";
    dir = mkdtemp(tmpl);
    for (const char* f : {"DWXDEMO.CDF", "MONOCOL.CDF"}) fs::copy_file(builddir() / f, dir / f);
    FILE* f = std::fopen((dir / "MSG.CDF").c_str(), "wb");
    if (!f) return;
    std::fputs(
        "\x1b\x1bMSG\r\n\x1bTEXT\r\n\"Hello, world\"\r\nrow 1 col 2\r\n\x1bMENU\r\n\"OK\"\r\n"
        "nextrow centercol box\r\n\x1b"
        "EXIT\r\n\x1b\x1b\r\n",
        f);
    std::fclose(f);
  }
  ~Scratch() { fs::remove_all(dir); }
};

struct Run {
  double first_frame_ms = -1;
  long peak_kb = 0;
};

// `marker`: what the first frame shows.
Run run_once(const Scratch& s, const std::vector<std::string>& argv, const char* marker) {
  Run r;
  struct winsize ws = {25, 80, 0, 0};
  int master = -1;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid < 0) return r;
  if (pid == 0) {
    if (chdir(s.dir.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // The frame is complete when a synchronized update that drew the logo
  // ends; answer the terminal queries a real terminal would answer.
  std::string seen;
  bool keysent = false;
  for (;;) {
    struct pollfd p = {master, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    char buf[65536];
    ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<std::size_t>(n));
    if (r.first_frame_ms < 0 && seen.find("\x1b[?2026l") != std::string::npos &&
        seen.find(marker) != std::string::npos) {
      r.first_frame_ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    if (r.first_frame_ms >= 0 && !keysent) {
      // Ended as a window manager ends it: a key would only lead dwxdemo on
      // to its next screen.
      keysent = kill(pid, SIGTERM) == 0;
    }
  }
  int status = 0;
  struct rusage ru {};
  wait4(pid, &status, 0, &ru);
  close(master);
  r.peak_kb = ru.ru_maxrss;
  return r;
}

void startup(benchmark::State& state, const std::vector<std::string>& argv, const char* marker) {
  if (!fs::exists(argv[0])) {
    state.SkipWithError("not built");
    return;
  }
  Scratch s;
  double worst_peak = 0, frames = 0, total = 0;
  for (auto _ : state) {
    Run r = run_once(s, argv, marker);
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
// The logo of the first screen.
void BM_DwxdemoStartup(benchmark::State& state) {
  startup(state, {(builddir() / "dwxdemo").string()}, "\xe2\x96\x88");
}
void BM_CdfRunMessageBox(benchmark::State& state) {
  startup(state, {(builddir() / "cdf").string(), "run", "MSG.CDF", "MSG"}, "Hello, world");
}
BENCHMARK(BM_CdfRunMessageBox)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DwxdemoStartup)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
