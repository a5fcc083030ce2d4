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

// How module lookup and write-back grow with the file: files of 64 KB, 1 MB
// and 8 MB of 512-byte modules, the module sought first, in the middle, last
// or not there, and a store written back into the last module. Lookup reads
// from the file's start to the module, so the middle, last and missing
// lookups grow with the file and the first stays flat.
constexpr int kModuleBytes = 512;

std::string sized_file(std::size_t bytes) {
  const std::string e = "\x1b\x1b";
  const std::size_t count = bytes / kModuleBytes;
  std::string text;
  text.reserve(bytes);
  for (std::size_t m = 1; m <= count; ++m) {
    std::string mod = e + "MODULE" + std::to_string(m) + " remark\r\n";
    mod += "Value \"0000\" 'the stored value\r\n";
    while (mod.size() + 64 + 4 <= kModuleBytes) mod += std::string(62, 'x') + "\r\n";
    mod += std::string(kModuleBytes - mod.size() - 6, 'y') + "\r\n" + e + "\r\n";
    text += mod;
  }
  return text;
}

struct SizedFile {
  std::string path;
  std::size_t modules = 0;
  explicit SizedFile(std::size_t bytes) {
    char tmpl[] = "/tmp/cdfstore-bench-XXXXXX";
    int fd = mkstemp(tmpl);
    path = tmpl;
    std::string text = sized_file(bytes);
    modules = text.size() / kModuleBytes;
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    close(fd);
    reset_toolkit();
    cdfopen(path);
  }
  ~SizedFile() {
    reset_toolkit();
    unlink(path.c_str());
  }
};

// Argument: the file's size; which module: 0 first, 1 middle, 2 last, 3 none.
void sized_lookup(benchmark::State& state, int which) {
  SizedFile f(static_cast<std::size_t>(state.range(0)));
  const std::size_t at[] = {1, f.modules / 2, f.modules, 0};
  const std::string name = which == 3 ? "NOSUCHMODULE" : "MODULE" + std::to_string(at[which]);
  for (auto _ : state) {
    StrArray lines, comments;
    i32 s = 0, e = 0;
    if ((readmodule(name, lines, comments, s, e) != 0) != (which != 3))
      state.SkipWithError("wrong lookup result");
    benchmark::DoNotOptimize(lines);
  }
  state.SetComplexityN(state.range(0));
}
void BM_LookupFirst(benchmark::State& state) { sized_lookup(state, 0); }
void BM_LookupMiddle(benchmark::State& state) { sized_lookup(state, 1); }
void BM_LookupLast(benchmark::State& state) { sized_lookup(state, 2); }
void BM_LookupMissing(benchmark::State& state) { sized_lookup(state, 3); }

// The store of the last module written back, the value changed each time
// (same length, so the file keeps its size); the file is a scratch copy.
void BM_StoreLast(benchmark::State& state) {
  SizedFile f(static_cast<std::size_t>(state.range(0)));
  const std::string name = "MODULE" + std::to_string(f.modules);
  StrArray read(0, 0), comments;
  i32 s = 0, e = 0;
  if (!readmodule(name, read, comments, s, e)) state.SkipWithError("no last module");
  int value = 0;
  for (auto _ : state) {
    StrArray lines = read;
    char v[8];
    std::snprintf(v, sizeof v, "%04d", ++value % 10000);
    lines(1) = bstr("Value \"") + v + "\"";
    if (!storemodule(name, read, comments, lines, comments, s, e)) state.SkipWithError("store failed");
    read = lines;
  }
  state.SetComplexityN(state.range(0));
}

#define FILE_SIZES Arg(64 << 10)->Arg(1 << 20)->Arg(8 << 20)->Unit(benchmark::kMicrosecond)->Complexity()
BENCHMARK(BM_LookupFirst)->FILE_SIZES;
BENCHMARK(BM_LookupMiddle)->FILE_SIZES;
BENCHMARK(BM_LookupLast)->FILE_SIZES;
BENCHMARK(BM_LookupMissing)->FILE_SIZES;
BENCHMARK(BM_StoreLast)->FILE_SIZES;
#undef FILE_SIZES

}  // namespace
