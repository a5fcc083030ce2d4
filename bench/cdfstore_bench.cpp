// Module lookup reads the definition file on every call; this measures what
// that costs next to reading the file into memory once.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cdf/cdfstore.h"
#include "platform/dos.h"
#include "startup/toolkit.h"

namespace {

using namespace cdfkit;

// 200 modules in exactly 32,767 bytes.
std::string make_file() {
  const std::string e = "\x1b\x1b";
  std::string text;
  for (int m = 1; m <= 200; ++m) {
    std::string mod = e + "MODULE" + std::to_string(m) + " remark\r\n";
    mod += "Title \"Module " + std::to_string(m) + "\" 'a comment\r\n";
    std::size_t target = static_cast<std::size_t>(32767 * m / 200);
    std::size_t room = target - text.size() - mod.size() - 4;  // 4: the end line
    mod += std::string(room - 2, 'x') + "\r\n" + e + "\r\n";
    text += mod;
  }
  return text;
}

struct Fixture {
  std::string path;
  Fixture() {
    char tmpl[] = "/tmp/cdfstore-bench-XXXXXX";
    int fd = mkstemp(tmpl);
    path = tmpl;
    std::string text = make_file();
    if (text.size() != 32767 || write(fd, text.data(), text.size()) != 32767) std::abort();
    close(fd);
    reset_toolkit();
    cdfopen(path);
  }
  ~Fixture() {
    reset_toolkit();
    unlink(path.c_str());
  }
};

void BM_ReadFileIntoMemory(benchmark::State& state) {
  Fixture f;
  std::string data;
  for (auto _ : state) {
    platform::file_read_all(cdfstate().cdffile(0), data);
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 32767);
}

void lookup(benchmark::State& state, const char* name, bool expect) {
  Fixture f;
  for (auto _ : state) {
    StrArray lines, comments;
    i32 s = 0, e = 0;
    if ((readmodule(name, lines, comments, s, e) != 0) != expect) state.SkipWithError("wrong lookup result");
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 32767);
}

void BM_ReadmoduleLast(benchmark::State& state) { lookup(state, "MODULE200", true); }
void BM_ReadmoduleMissing(benchmark::State& state) { lookup(state, "NOSUCHMODULE", false); }

BENCHMARK(BM_ReadFileIntoMemory);
BENCHMARK(BM_ReadmoduleLast);
BENCHMARK(BM_ReadmoduleMissing);

}  // namespace
