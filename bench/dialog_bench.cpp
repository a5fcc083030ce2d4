// The dialog engine on the headless host: opening a 20-item dialog (read,
// compile, size, place, draw), one keystroke in it, the terminal bytes of
// moving between fields and down a list next to their lower bound, and a pick
// list of 10,000 entries.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "dialog/engine.h"
#include "dialog/picklist.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "platform/screen_encoder.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "startup/toolkit.h"

namespace {

using namespace cdfkit;

// Keeps the screen each time the program waits for input, while asked to.
class FrameHost : public platform::HeadlessHost {
 public:
  struct Frame {
    std::vector<std::uint8_t> cells;
    platform::CursorView cursor;
  };
  bool recording = false;
  std::vector<Frame> frames;
  void wait_input(double seconds) override {
    if (recording) {
      auto& v = platform::pc().video;
      frames.push_back({v.memory, {v.cursor_visible, v.cursor_row + 1, v.cursor_col + 1, false}});
    }
    HeadlessHost::wait_input(seconds);
  }
};

std::string line(const std::string& s) { return s + "\r\n"; }

std::string definitions() {
  std::string f;
  // 20 items: 6 edit fields, 6 check boxes, 4 texts, a menu, an inline pick
  // list, a result and the exit item.
  f += line(
           "\x1b\x1b"
           "BIG") +
       line("\"Settings\"");
  for (int i = 0; i < 6; ++i) {
    f += line(
             "\x1b"
             "CHECKBOX") +
         line("\"Option " + std::to_string(i + 1) + "\"");
    f += line(i == 0 ? "row 1 col 2 store 0" : "nextrow");
  }
  for (int i = 0; i < 6; ++i) {
    f += line(
             "\x1b"
             "EDIT") +
         line("\"Field " + std::to_string(i + 1) + " \"");
    f += line(std::string(i == 0 ? "row 1 col 20 " : "nextrow ") + "wide 30 store \"value " +
              std::to_string(i) + "\"");
  }
  for (int i = 0; i < 4; ++i)
    f += line(
             "\x1b"
             "TEXT") +
         line("\"A line of explanation, number " + std::to_string(i) + "\"") + line("nextrow");
  f += line(
           "\x1b"
           "MENU") +
       line("\"Save,Cancel,Help\"") + line("nextrow box wide 30");
  f += line(
           "\x1b"
           "PICKLIST") +
       line("\"\"") + line("nextrow high 4 wide 20");
  f += line(
           "\x1b"
           "RESULT") +
       line("nextrow wide 30");
  f += line(
           "\x1b"
           "EXIT") +
       line("\x1b\x1b");
  // Two edit fields side by side, and a list of 30-cell entries.
  f += line(
           "\x1b\x1b"
           "TWO") +
       line("row 5 col 10") +
       line(
           "\x1b"
           "EDIT") +
       line("\"Name \"") + line("row 1 col 2 wide 30 store \"Ann\"") +
       line(
           "\x1b"
           "EDIT") +
       line("\"Town \"") + line("row 2 col 2 wide 30 store \"Leeds\"") +
       line(
           "\x1b"
           "EXIT") +
       line("\x1b\x1b");
  f += line(
           "\x1b\x1b"
           "LIST30") +
       line("row 3 col 10") +
       line(
           "\x1b"
           "PICKLIST") +
       line("\"ENTRIES30\"") + line("row 1 col 2 high 10") + line("\x1b\x1b");
  f += line(
      "\x1b\x1b"
      "ENTRIES30");
  for (int i = 0; i < 40; ++i) {
    std::string e = "Entry number " + std::to_string(i + 100) + " of the list";
    e.resize(30, '.');
    f += line(e);
  }
  f += line("\x1b\x1b");
  // A list module of 10,000 lines, and a dialog showing it.
  f += line(
           "\x1b\x1b"
           "LIST10K") +
       line("row 2 col 10") +
       line(
           "\x1b"
           "PICKLIST") +
       line("\"TENTHOUSAND\"") + line("row 1 col 2 high 15 wide 20") + line("\x1b\x1b");
  f += line(
      "\x1b\x1b"
      "TENTHOUSAND");
  for (int i = 0; i < 10000; ++i) f += line("item " + std::to_string(100000 + i * 7 % 10000 * 10 + i % 10));
  f += line("\x1b\x1b");
  return f;
}

struct Fixture {
  FrameHost host;
  std::string path;
  Fixture() {
    path = (std::filesystem::temp_directory_path() / ("dialog_bench_" + std::to_string(::getpid()) + ".CDF"));
    std::ofstream(path, std::ios::binary) << definitions();
    platform::set_host(&host);
    platform::reset_pc();
    reset_toolkit();
    set_progerror_sink([](const bstr&) {});
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 40);
    for (int k = 0; k <= 40; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>(k / 16 % 8);
    cdfopen(path);
  }
  ~Fixture() {
    reset_toolkit();
    set_progerror_sink(nullptr);
    platform::set_host(nullptr);
    std::filesystem::remove(path);
  }
  i16 run(const bstr& name, i16 opts = 0) {
    DialogItems items;
    items(0).opts = static_cast<u16>(opts);
    return rundialog(items, name, 7);
  }
};

// Read, compile, size, place and draw; the dialog is display-only, so Enter
// ends it at once (closing it is in the figure too).
void BM_Open20ItemDialog(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.host.key(kKeyEnter);
    f.run("BIG", 1);
  }
}
BENCHMARK(BM_Open20ItemDialog)->Unit(benchmark::kMicrosecond);

// One keystroke in the running 20-item dialog: Space on a check box, or Tab
// from one item to the next (the field editor ends and the next item starts).
// Each run of the dialog takes `keys` keys; the opening is measured above and
// taken off.
void keystrokes(benchmark::State& state, std::uint8_t ch) {
  Fixture f;
  const int keys = 2000;
  double open = 0;
  {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 50; ++i) {
      f.host.key(kKeyEsc);
      f.run("BIG");
    }
    open = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 50;
  }
  double total = 0;
  for (auto _ : state) {
    for (int i = 0; i < keys; ++i) f.host.key(ch);
    f.host.key(kKeyEsc);
    auto t0 = std::chrono::steady_clock::now();
    f.run("BIG");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["us_per_key"] = (total / static_cast<double>(state.iterations()) - open) / keys * 1e6;
}
void BM_KeySpaceOnCheckBox(benchmark::State& state) { keystrokes(state, ' '); }
void BM_KeyTabBetweenItems(benchmark::State& state) { keystrokes(state, 9); }
BENCHMARK(BM_KeySpaceOnCheckBox)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyTabBetweenItems)->Unit(benchmark::kMillisecond);

// Terminal bytes of one key: the frames before and after it as the terminal
// host would encode them, against the UTF-8 bytes of the changed cells.
void terminalbytes(benchmark::State& state, const bstr& name, std::uint8_t ch, std::uint8_t scan) {
  Fixture f;
  f.host.recording = true;
  f.host.key(ch, scan);
  f.host.key(kKeyEsc);
  f.run(name);
  f.host.recording = false;
  // The first frame is the dialog waiting for its first key, the second the
  // one after it.
  const auto& a = f.host.frames.at(0);
  const auto& b = f.host.frames.at(1);
  std::size_t bound = 0, changed = 0;
  for (std::size_t i = 0; i < a.cells.size(); i += 2)
    if (a.cells[i] != b.cells[i] || a.cells[i + 1] != b.cells[i + 1]) {
      bound += cp437::glyph(b.cells[i]).size();
      ++changed;
    }
  std::size_t bytes = 0;
  // Argument 1: the colours as the VGA palette's 24-bit values.
  platform::EncoderOptions o;
  if (state.range(0)) o.colours = platform::ColourMode::kDirect;
  for (auto _ : state) {
    platform::ScreenEncoder enc;
    std::string out;
    enc.encode(a.cells.data(), 25, 80, a.cursor, o, out);
    out.clear();
    enc.encode(b.cells.data(), 25, 80, b.cursor, o, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["lower_bound"] = static_cast<double>(bound);
  state.counters["cells"] = static_cast<double>(changed);
}
void BM_BytesTabBetweenFields(benchmark::State& state) { terminalbytes(state, "TWO", 9, 0); }
void BM_BytesDownInList30(benchmark::State& state) { terminalbytes(state, "LIST30", 0, 80); }
// The first item of BIG is a check box: Space toggles it.
void BM_BytesSpaceOnCheckBox(benchmark::State& state) { terminalbytes(state, "BIG", ' ', 0); }
BENCHMARK(BM_BytesSpaceOnCheckBox)->Arg(0)->Arg(1);
BENCHMARK(BM_BytesTabBetweenFields)->Arg(0)->Arg(1);
BENCHMARK(BM_BytesDownInList30)->Arg(0)->Arg(1);

// A pick list of 10,000 entries: opening it (the dialog with the list, shown
// and closed again), then type-ahead and End in it, each with the opening
// taken off.
void BM_List10kOpen(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.host.key(kKeyEsc);
    f.run("LIST10K");
  }
}
BENCHMARK(BM_List10kOpen)->Unit(benchmark::kMillisecond);

// The pick list alone: its list module read, the window sized, the list
// drawn once.
void BM_List10kPickListOnly(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    WindowRec w;
    w.row = 3, w.col = 10, w.wide = 20, w.high = 15;
    u16 value = 0;
    bstr text;
    picklistitem(w, "TENTHOUSAND", value, text, bstr(1, 27), kListDisplay, 12);
  }
}
BENCHMARK(BM_List10kPickListOnly)->Unit(benchmark::kMillisecond);

void list10k(benchmark::State& state, const std::vector<std::pair<std::uint8_t, std::uint8_t>>& keys) {
  Fixture f;
  double open = 0;
  {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
      f.host.key(kKeyEsc);
      f.run("LIST10K");
    }
    open = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 5;
  }
  double total = 0;
  for (auto _ : state) {
    for (auto [ch, scan] : keys) f.host.key(ch, scan);
    f.host.key(kKeyEsc);
    auto t0 = std::chrono::steady_clock::now();
    f.run("LIST10K");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.counters["ms_per_key"] =
      (total / static_cast<double>(state.iterations()) - open) / static_cast<double>(keys.size()) * 1e3;
}
void BM_List10kTypeAhead(benchmark::State& state) {
  // "item 1999": every key searches on from the last match.
  list10k(state, {{'i', 0}, {'t', 0}, {'e', 0}, {'m', 0}, {' ', 0}, {'1', 0}, {'9', 0}, {'9', 0}, {'9', 0}});
}
void BM_List10kEnd(benchmark::State& state) { list10k(state, {{0, 79}, {0, 71}, {0, 79}, {0, 71}}); }
BENCHMARK(BM_List10kTypeAhead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_List10kEnd)->Unit(benchmark::kMillisecond);

}  // namespace
