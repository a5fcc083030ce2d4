// A pick list of 10,000 entries (a list module of 10,000 lines, about
// 120 KB): opening it in a dialog's draw phase (read, size, draw), a letter
// typed ahead that only the last entry begins with, and End. Each should
// stay under 5 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cdf/cdfstore.h"
#include "dialog/picklist.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "startup/toolkit.h"

namespace {

using namespace cdfkit;

constexpr int kEntries = 10000;
const bstr kExit = "\x1b\n\t\x0f\r";

std::string make_file(bool learn) {
  std::string text =
      "\x1b\x1b"
      "Big\r\n";
  char buf[32];
  for (int i = 1; i < kEntries; ++i) {
    std::snprintf(buf, sizeof buf, "entry %05d\r\n", i);
    text += buf;
  }
  text += "zulu, the last\r\n";
  if (learn) {
    text += "*";
    for (int i = 1; i <= kEntries; ++i) text += static_cast<char>(64 + i % 16);
    text += "\r\n";
  }
  return text + "\x1b\x1b\r\n";
}

struct Fixture {
  platform::HeadlessHost host;
  std::string path;
  explicit Fixture(bool learn = false) {
    platform::set_host(&host);
    platform::reset_pc();
    reset_toolkit();
    set_progerror_sink([](const bstr&) {});
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 20);
    for (int k = 0; k <= 20; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>(k / 16);
    char tmpl[] = "/tmp/picklist-bench-XXXXXX";
    int fd = mkstemp(tmpl);
    path = tmpl;
    std::string text = make_file(learn);
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    close(fd);
    cdfopen(path);
  }
  ~Fixture() {
    reset_toolkit();
    set_progerror_sink(nullptr);
    platform::set_host(nullptr);
    unlink(path.c_str());
  }
  static WindowRec window() {
    WindowRec w;
    w.row = 3, w.col = 5, w.wide = 0, w.high = 15, w.style = 2;
    return w;
  }
};

// The lower bound of opening: the module's lines read from the file.
void BM_ReadModule10000(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    StrArray lines, comments;
    i32 startpos = 0, endpos = 0;
    readmodule("Big", lines, comments, startpos, endpos);
    if (lines.ubound() != kEntries) state.SkipWithError("not read");
  }
}
BENCHMARK(BM_ReadModule10000)->Unit(benchmark::kMillisecond);

// What a dialog's draw phase does with the item: the module read, the window
// sized to the widest entry, the visible rows drawn.
void open(benchmark::State& state, bool learn) {
  Fixture f(learn);
  u16 mode = kListDisplay | kListInDialog | (learn ? kListLearn : 0);
  for (auto _ : state) {
    WindowRec w = Fixture::window();
    u16 value = 0;
    bstr text = "entry 05000";
    picklistitem(w, "Big", value, text, kExit, mode, 11);
    if (value != 5000 && !learn) state.SkipWithError("not found");
  }
}
void BM_Open10000(benchmark::State& state) { open(state, false); }
void BM_Open10000Learn(benchmark::State& state) { open(state, true); }
BENCHMARK(BM_Open10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open10000Learn)->Unit(benchmark::kMillisecond);

// One key in a navigator that is already showing the list: the key itself
// and the Escape behind it, so each iteration is one navigator run of two
// keys.
void keyed(benchmark::State& state, u8 ch, u8 scan, i16 expect) {
  Fixture f;
  StrArray list(0, kEntries);
  char buf[32];
  for (int i = 1; i < kEntries; ++i) {
    std::snprintf(buf, sizeof buf, "entry %05d", i);
    list(i) = buf;
  }
  list(kEntries) = "zulu, the last";
  WindowRec w = Fixture::window();
  w.wide = 20;
  for (auto _ : state) {
    isize current = 1, scroll = 0;
    f.host.key(ch, scan);
    if (ch != 27) f.host.key(kKeyEsc);
    listnavigator(w, list, current, scroll, kExit, 0, 11);
    if (current != expect) state.SkipWithError("wrong entry");
  }
}
// The lower bound of a key: the navigator started and left with Escape.
void BM_Escape10000(benchmark::State& state) { keyed(state, 27, 0, 1); }
void BM_TypeAhead10000(benchmark::State& state) { keyed(state, 'z', 0, kEntries); }
void BM_End10000(benchmark::State& state) { keyed(state, 0, 79, kEntries); }
BENCHMARK(BM_Escape10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAhead10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_End10000)->Unit(benchmark::kMillisecond);

}  // namespace
