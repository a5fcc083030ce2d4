// The dialog designer on a 40-item dialog, and on dialogs of 20, 60 and 127
// items: one key (a move, a width change, an undo) with the new layout, the
// dialog measured, placed and drawn again with its marker and lines. The
// goal: at most 200 us of CPU a key.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "platform/screen_encoder.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "stddlg/designmodel.h"
#include "stddlg/designview.h"

namespace {

using namespace cdfkit;

std::string line(const std::string& s) { return s + "\r\n"; }

// 40 items: 12 check boxes and 12 edit fields in two columns, 12 texts, a
// menu bar, a result field, a message line and the exit item.
std::string definitions() {
  std::string f = line(
                      "\x1b\x1b"
                      "FORTY") +
                  line("\"Forty items\"");
  for (int i = 0; i < 12; ++i)
    f += line(
             "\x1b"
             "CHECKBOX") +
         line("\"Option " + std::to_string(i + 1) + "\"") + line(i == 0 ? "row 1 col 2 store 0" : "nextrow");
  for (int i = 0; i < 12; ++i)
    f += line(
             "\x1b"
             "EDIT") +
         line("\"Field " + std::to_string(i + 1) + " \"") +
         line(std::string(i == 0 ? "row 1 col 20 " : "nextrow samecol ") + "wide 24 store \"value\"");
  for (int i = 0; i < 12; ++i)
    f += line(
             "\x1b"
             "TEXT") +
         line("\"Note " + std::to_string(i) + "\"") + line(i == 0 ? "row 1 col 48" : "nextrow samecol");
  f += line(
           "\x1b"
           "MENU") +
       line("\" Save , Cancel , Help \"") + line("nextrow centercol box");
  f += line(
           "\x1b"
           "RESULT") +
       line("nextrow col 2 wide 30");
  f += line(
           "\x1b"
           "MESSAGE") +
       line("\"A message\"") + line("nextrow col 2 wide 40");
  f += line(
           "\x1b"
           "EXIT") +
       line("\x1b\x1b");
  return f;
}

struct Fixture {
  platform::HeadlessHost host;
  std::string path;
  Design d;
  DesignLayout layout;
  Fixture() {
    path =
        (std::filesystem::temp_directory_path() / ("designer_bench_" + std::to_string(::getpid()) + ".CDF"));
    std::ofstream(path, std::ios::binary) << definitions();
    // The program's own state as it starts; each fixture gives back what it
    // opened.
    platform::set_host(&host);
    platform::reset_pc();
    set_progerror_sink([](const bstr&) {});
    cdfopen(path);
    StrArray lines(0, 0), comments;
    i32 startpos = 0, endpos = 0;
    readmodule("FORTY", lines, comments, startpos, endpos);
    opendesign(d, "FORTY", lines, comments, true);
    d.selected = 13;  // the first edit field
    drawdesign(d, 7, layout);
  }
  ~Fixture() {
    winclosedownto(0);
    cdfclose();
    set_progerror_sink(nullptr);
    platform::set_host(nullptr);
    std::filesystem::remove(path);
  }
};

// Right and Left in turn: the field moves a cell and back.
void BM_DesignerMove40(benchmark::State& state) {
  Fixture f;
  int step = 1;
  for (auto _ : state) {
    moveitem(f.d, f.d.selected, 0, step, f.layout.placed(f.d.selected).win);
    drawdesign(f.d, 7, f.layout);
    step = -step;
  }
  if (f.d.items() != 40) state.SkipWithError("the dialog does not have 40 items");
  // What the terminal host sends for one move: the cells that changed.
  auto& v = platform::pc().video;
  platform::ScreenEncoder enc;
  enc.set_geometry(0, 0, 25, 80);
  std::string out;
  enc.encode(v.memory.data(), 25, 80, {}, {}, out);
  const std::vector<std::uint8_t> before = v.memory;
  moveitem(f.d, f.d.selected, 0, 1, f.layout.placed(f.d.selected).win);
  drawdesign(f.d, 7, f.layout);
  out.clear();
  enc.encode(v.memory.data(), 25, 80, {}, {}, out);
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); i += 2)
    changed += before[i] != v.memory[i] || before[i + 1] != v.memory[i + 1];
  state.counters["move_bytes"] = static_cast<double>(out.size());
  state.counters["move_cells"] = changed;
}
BENCHMARK(BM_DesignerMove40)->Unit(benchmark::kMicrosecond);

// Shift+Right and Shift+Left in turn.
void BM_DesignerResize40(benchmark::State& state) {
  Fixture f;
  int step = 1;
  for (auto _ : state) {
    sizeitem(f.d, f.d.selected, step, 0, f.layout.placed(f.d.selected).win);
    drawdesign(f.d, 7, f.layout);
    step = -step;
  }
}
BENCHMARK(BM_DesignerResize40)->Unit(benchmark::kMicrosecond);

// Ctrl+Z then Ctrl+Y of a move, each with its layout.
void BM_DesignerUndo40(benchmark::State& state) {
  Fixture f;
  moveitem(f.d, f.d.selected, 1, 0, f.layout.placed(f.d.selected).win);
  bool undo = true;
  for (auto _ : state) {
    if (undo)
      undodesign(f.d);
    else
      redodesign(f.d);
    drawdesign(f.d, 7, f.layout);
    undo = !undo;
  }
}
BENCHMARK(BM_DesignerUndo40)->Unit(benchmark::kMicrosecond);

// The same keys in dialogs of 20, 60 and 127 items (the most a dialog
// holds): edit fields and texts in columns of 21 rows, the exit item last.
// A key lays out and draws the whole dialog, so the cost should grow
// linearly with the items.
std::string sized_definitions(int items) {
  std::string f = line(
                      "\x1b\x1b"
                      "SIZED") +
                  line("\"Sized\"") + line("row 1 col 1 wide 78 high 23");
  for (int i = 0; i < items - 1; ++i) {
    const int row = i % 21 + 1, col = i / 21 * 11 + 2;
    f += i % 3 == 2 ? line("\x1bTEXT") + line("\"Text " + std::to_string(i + 1) + "\"")
                    : line(
                          "\x1b"
                          "EDIT") +
                          line("\"F" + std::to_string(i + 1) + "\"");
    f += line("row " + std::to_string(row) + " col " + std::to_string(col) + " wide 9");
  }
  return f +
         line(
             "\x1b"
             "EXIT") +
         line("\x1b\x1b");
}

struct SizedFixture {
  platform::HeadlessHost host;
  std::string path;
  Design d;
  DesignLayout layout;
  explicit SizedFixture(int items) {
    path = (std::filesystem::temp_directory_path() /
            ("designer_bench_" + std::to_string(::getpid()) + "_" + std::to_string(items) + ".CDF"));
    std::ofstream(path, std::ios::binary) << sized_definitions(items);
    platform::set_host(&host);
    platform::reset_pc();
    set_progerror_sink([](const bstr&) {});
    cdfopen(path);
    StrArray lines(0, 0), comments;
    i32 startpos = 0, endpos = 0;
    readmodule("SIZED", lines, comments, startpos, endpos);
    opendesign(d, "SIZED", lines, comments, true);
    d.selected = 1;  // the first edit field
    drawdesign(d, 7, layout);
  }
  ~SizedFixture() {
    winclosedownto(0);
    cdfclose();
    set_progerror_sink(nullptr);
    platform::set_host(nullptr);
    std::filesystem::remove(path);
  }
};

// Argument: the items; key: 0 a move, 1 a width change, 2 an undo or redo.
void sized_key(benchmark::State& state, int key) {
  const int items = static_cast<int>(state.range(0));
  SizedFixture f(items);
  if (f.d.items() != items) state.SkipWithError("the dialog is not compiled whole");
  if (key == 2) moveitem(f.d, f.d.selected, 1, 0, f.layout.placed(f.d.selected).win);
  int step = 1;
  bool undo = true;
  for (auto _ : state) {
    if (key == 0)
      moveitem(f.d, f.d.selected, 0, step, f.layout.placed(f.d.selected).win);
    else if (key == 1)
      sizeitem(f.d, f.d.selected, step, 0, f.layout.placed(f.d.selected).win);
    else if (undo)
      undodesign(f.d);
    else
      redodesign(f.d);
    drawdesign(f.d, 7, f.layout);
    step = -step;
    undo = !undo;
  }
  state.SetComplexityN(items);
}
void BM_DesignerMove(benchmark::State& state) { sized_key(state, 0); }
void BM_DesignerResize(benchmark::State& state) { sized_key(state, 1); }
void BM_DesignerUndo(benchmark::State& state) { sized_key(state, 2); }
BENCHMARK(BM_DesignerMove)->Arg(20)->Arg(60)->Arg(127)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_DesignerResize)->Arg(20)->Arg(60)->Arg(127)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_DesignerUndo)->Arg(20)->Arg(60)->Arg(127)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
