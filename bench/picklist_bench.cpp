// Pick lists of 1,000, 100,000 and 1,000,000 entries (list modules of as
// many lines, 12 bytes each): opening one in a dialog's draw phase (read,
// size, draw), choosing from a learn list (written back every time), a
// letter typed ahead that only the last entry begins with, and End. Every
// cost should grow no faster than the list.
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

const bstr kExit = "\x1b\n\t\x0f\r";

std::string make_file(int entries, bool learn) {
  std::string text =
      "\x1b\x1b"
      "Big\r\n";
  char buf[32];
  for (int i = 1; i < entries; ++i) {
    std::snprintf(buf, sizeof buf, "entry %06d\r\n", i);
    text += buf;
  }
  text += "zulu, the last\r\n";
  if (learn) {
    text += "*";
    for (int i = 1; i <= entries; ++i) text += static_cast<char>(64 + i % 16);
    text += "\r\n";
  }
  return text + "\x1b\x1b\r\n";
}

struct Fixture {
  platform::HeadlessHost host;
  std::string path;
  explicit Fixture(int entries, bool learn = false) {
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
    std::string text = make_file(entries, learn);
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
void BM_ReadModule(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  Fixture f(entries);
  for (auto _ : state) {
    StrArray lines, comments;
    i32 startpos = 0, endpos = 0;
    readmodule("Big", lines, comments, startpos, endpos);
    if (lines.ubound() != entries) state.SkipWithError("not read");
  }
  state.SetComplexityN(entries);
}
BENCHMARK(BM_ReadModule)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(100000)->Arg(1000000)->Complexity();

// What a dialog's draw phase does with the item: the module read, the window
// sized to the widest entry, the visible rows drawn. A learn list is sorted
// by its counters; the fixture is put in their order before the rounds, so
// that each round is an opening with nothing to write (BM_ChooseLearn
// writes every time).
void open(benchmark::State& state, bool learn) {
  const int entries = static_cast<int>(state.range(0));
  Fixture f(entries, learn);
  u16 mode = kListDisplay | kListInDialog | (learn ? kListLearn : 0);
  if (learn) {  // the one round that sorts the fixture and writes it back
    WindowRec w = Fixture::window();
    u16 value = 0;
    bstr text;
    picklistitem(w, "Big", value, text, kExit, mode, 11);
  }
  for (auto _ : state) {
    WindowRec w = Fixture::window();
    u16 value = 0;
    bstr text = "entry 000500";
    picklistitem(w, "Big", value, text, kExit, mode, 11);
    if (value != 500 && !learn) state.SkipWithError("not found");
  }
  state.SetComplexityN(entries);
}
void BM_Open(benchmark::State& state) { open(state, false); }
void BM_OpenLearn(benchmark::State& state) { open(state, true); }
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(100000)->Arg(1000000)->Complexity();
BENCHMARK(BM_OpenLearn)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(100000)->Arg(1000000)->Complexity();

// A learn list used: Enter on an entry counts its use, the list is sorted
// again and written back, every time. The fixture's list is in the order of
// its counters after the first round.
void BM_ChooseLearn(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  Fixture f(entries, true);
  for (auto _ : state) {
    WindowRec w = Fixture::window();
    u16 value = 0;
    bstr text = "entry 000500";
    f.host.key(kKeyEnter);
    picklistitem(w, "Big", value, text, kExit, kListLearn | kListInDialog, 11);
    if (text != "entry 000500") state.SkipWithError("not chosen");
  }
  state.SetComplexityN(entries);
}
BENCHMARK(BM_ChooseLearn)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(100000)->Arg(1000000)->Complexity();

// One key in a navigator that is already showing the list: the key itself
// and the Escape behind it, so each iteration is one navigator run of two
// keys.
void keyed(benchmark::State& state, u8 ch, u8 scan, bool last) {
  const int entries = static_cast<int>(state.range(0));
  Fixture f(1);
  StrArray list(0, entries);
  char buf[32];
  for (int i = 1; i < entries; ++i) {
    std::snprintf(buf, sizeof buf, "entry %06d", i);
    list(i) = buf;
  }
  list(entries) = "zulu, the last";
  const isize expect = last ? entries : 1;
  WindowRec w = Fixture::window();
  w.wide = 20;
  for (auto _ : state) {
    isize current = 1, scroll = 0;
    f.host.key(ch, scan);
    if (ch != 27) f.host.key(kKeyEsc);
    listnavigator(w, list, current, scroll, kExit, 0, 11);
    if (current != expect) state.SkipWithError("wrong entry");
  }
  state.SetComplexityN(entries);
}
// The lower bound of a key: the navigator started and left with Escape.
void BM_Escape(benchmark::State& state) { keyed(state, 27, 0, false); }
void BM_TypeAhead(benchmark::State& state) { keyed(state, 'z', 0, true); }
void BM_End(benchmark::State& state) { keyed(state, 0, 79, true); }
BENCHMARK(BM_Escape)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(100000)->Arg(1000000)->Complexity();
BENCHMARK(BM_TypeAhead)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(100000)->Arg(1000000)->Complexity();
BENCHMARK(BM_End)->Unit(benchmark::kMillisecond)->Arg(1000)->Arg(100000)->Arg(1000000)->Complexity();

}  // namespace
