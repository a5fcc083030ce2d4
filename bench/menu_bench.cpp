// The menu code: building the tree of a large menu definition, the display
// lists of all its menus, the terminal bytes that one Down in an open
// vertical menu box costs, the bytes of opening a pull-down from the bar and
// of Right between two pull-downs, and a smartmenu call resumed from its
// state string. Trees of 1,000, 10,000 and 30,000 items: built, written
// back, and printed by `cdf menu --tree`.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "menu/menubox.h"
#include "menu/menuline.h"
#include "menu/menustate.h"
#include "menu/smartmenu.h"
#include "platform/cp437.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "platform/screen_encoder.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "startup/toolkit.h"

namespace {

using namespace cdfkit;

std::string num(int n) { return std::to_string(n); }

// 8 top items, 20 items under each, 20 under each of those: 3,368 lines, with
// hot keys, option lists, RM values and locks spread over them.
StrArray bigmenu() {
  std::vector<bstr> lines;
  for (int t = 1; t <= 8; ++t) {
    lines.push_back("Top" + num(t));
    for (int i = 1; i <= 20; ++i) {
      lines.push_back(".Item " + num(t) + "." + num(i) +
                      (i % 5 == 0 ? "\x1bHK\"Ctrl-F" + num(i / 5) + "\"" : ""));
      for (int j = 1; j <= 20; ++j) {
        bstr l = "..Leaf " + num(i) + "." + num(j);
        if (j % 4 == 0) l += "\x1bSUB 2\"One:Two:Three\"";
        if (j % 6 == 0) l += "\x1bHK\"Alt-" + num(j % 10) + "\"";
        if (j % 7 == 0) l += "\x1bLOCK";
        if (j % 3 == 0) l += "\x1bRM" + num(j) + "\x1bID\"L" + num(t) + "_" + num(i) + "_" + num(j) + "\"";
        lines.push_back(l);
      }
    }
  }
  StrArray d(0, static_cast<long>(lines.size()));
  for (std::size_t k = 0; k < lines.size(); ++k) d(static_cast<long>(k) + 1) = lines[k];
  return d;
}

void BM_MenuTree(benchmark::State& state) {
  platform::HeadlessHost host;
  platform::set_host(&host);
  reset_toolkit();
  const StrArray d = bigmenu();
  StrArray strings, keys, modes;
  i16 m = 0, n = 0, t = 0;
  for (auto _ : state) {
    buildmenutree(d, strings, keys, modes, m, n, t);
    benchmark::DoNotOptimize(strings(1).data());
  }
  state.counters["lines"] = static_cast<double>(d.ubound());
  state.counters["menus"] = m;
  state.counters["leaves"] = n;
  state.SetItemsProcessed(state.iterations() * d.ubound());
  platform::set_host(nullptr);
}
BENCHMARK(BM_MenuTree)->Unit(benchmark::kMicrosecond);

void BM_MenuListAll(benchmark::State& state) {
  platform::HeadlessHost host;
  platform::set_host(&host);
  reset_toolkit();
  const StrArray d = bigmenu();
  StrArray strings, keys, modes;
  i16 m = 0, n = 0, t = 0;
  buildmenutree(d, strings, keys, modes, m, n, t);
  for (auto _ : state) {
    for (i16 k = 1; k <= m; ++k) {
      const bstr& s = strings(k);
      const std::size_t comma = s.find(',');
      bstr display;
      StrArray sublists;
      IntArray kinds;
      menulist(s.substr(comma + 1), display, sublists, kinds, s.substr(0, comma));
      benchmark::DoNotOptimize(display.data());
    }
  }
  state.counters["menus"] = m;
  state.SetItemsProcessed(state.iterations() * m);
  platform::set_host(nullptr);
}
BENCHMARK(BM_MenuListAll)->Unit(benchmark::kMicrosecond);

// A headless machine whose every wait for input first sends the screen to a
// terminal encoder, as the terminal host does, and keeps the frame's size.
class RecordingHost : public platform::HeadlessHost {
 public:
  void wait_input(double seconds) override {
    out.clear();
    const auto& now = platform::pc().video.memory;
    encoder.encode(now.data(), 25, 80, {}, options, out);
    if (!out.empty()) {
      frames.push_back(out.size());
      std::size_t bound = 0;
      for (std::size_t i = 0; i + 1 < now.size(); i += 2)
        if (last.size() != now.size() || last[i] != now[i] || last[i + 1] != now[i + 1])
          bound += cp437::glyph(now[i]).size();
      least.push_back(bound);
    }
    last = now;
    platform::HeadlessHost::wait_input(seconds);
  }
  platform::ScreenEncoder encoder;
  platform::EncoderOptions options;
  std::string out;
  std::vector<std::size_t> frames;
  // Per frame: the least bytes that can show its changes, the UTF-8 glyphs
  // of the cells that changed.
  std::vector<std::size_t> least;
  std::vector<std::uint8_t> last;
};

// Menu colours: black on white, frame blue on white, current bright white on
// black, hot letters red on white, locked grey on white.
void menucolours() {
  auto& ct = screenstate().colortable;
  ct.redim(0, 1, 0, 24);
  const int pairs[][2] = {{0, 7}, {1, 7}, {15, 0}, {4, 7}, {8, 7}};
  for (int k = 0; k < 5; ++k)
    ct(0, 16 + k) = static_cast<u8>(pairs[k][0]), ct(1, 16 + k) = static_cast<u8>(pairs[k][1]);
}

// The byte figures take an argument: 1 sends the colours as the VGA
// palette's 24-bit values.
platform::EncoderOptions colours(const benchmark::State& state) {
  platform::EncoderOptions o;
  if (state.range(0)) o.colours = platform::ColourMode::kDirect;
  return o;
}

void BM_MenuBoxDownBytes(benchmark::State& state) {
  std::size_t down = 0, again = 0, down_least = 0, again_least = 0;
  for (auto _ : state) {
    RecordingHost host;
    host.options = colours(state);
    platform::set_host(&host);
    platform::reset_pc();
    reset_toolkit();
    menucolours();
    host.encoder.set_geometry(0, 0, 25, 80);
    std::string first;
    host.encoder.encode(platform::pc().video.memory.data(), 25, 80, {}, host.options, first);
    host.key(0, kScanDown);  // Down twice, then the Escape the script ends with
    host.key(0, kScanDown);
    WindowRec w;
    w.row = 3, w.col = 10;
    w.style = kStyleSelfOpen | kStyleKeepOpen | 6;
    bstr list = "Open file     ,Save file     ,Print         ,Exit program  ";
    bstr current;
    i16 mode = kBoxVertical, set = 16;
    u8 position = 0;
    menubox(w, list, current, mode, position, set);
    // The frames: the box opened, the first Down, the second.
    down = host.frames.size() >= 3 ? host.frames[host.frames.size() - 2] : 0;
    again = host.frames.size() >= 3 ? host.frames.back() : 0;
    down_least = host.least.size() >= 3 ? host.least[host.least.size() - 2] : 0;
    again_least = host.least.size() >= 3 ? host.least.back() : 0;
    platform::set_host(nullptr);
  }
  state.counters["down_bytes"] = static_cast<double>(down);
  state.counters["second_down_bytes"] = static_cast<double>(again);
  // The glyphs of the changed cells alone. Above them: the colour changes
  // (two on the row left, whose hot letter has a colour of its own, one on
  // the row reached) and the moves; the trailing blanks go out erased. The
  // first Down costs more than the next: its entries have 4 letters more
  // and 4 blanks fewer, and the cursor comes from where the opening left it
  // (a 7-byte address, 2 more than the next Down's relative move).
  state.counters["down_lower_bound"] = static_cast<double>(down_least);
  state.counters["second_down_lower_bound"] = static_cast<double>(again_least);
  state.counters["target"] = 2 * 14 + 20;
}
BENCHMARK(BM_MenuBoxDownBytes)->Arg(0)->Arg(1)->Iterations(1);

// Four top items with framed, shadowed pull-downs of six items.
StrArray barmenu() {
  std::vector<bstr> lines;
  for (int t = 1; t <= 4; ++t) {
    lines.push_back("Menu" + num(t));
    for (int i = 1; i <= 6; ++i)
      lines.push_back(".Entry " + num(t) + "." + num(i) + "\x1bHK\"F" + num(i) + "\"");
  }
  StrArray d(0, static_cast<long>(lines.size()));
  for (std::size_t k = 0; k < lines.size(); ++k) d(static_cast<long>(k) + 1) = lines[k];
  return d;
}

// The frames of a smartmenu run on the bar menu: keys, then Escapes.
void barframes(const std::vector<platform::Key>& keys, const platform::EncoderOptions& options,
               std::size_t& bytes, std::size_t& least) {
  RecordingHost host;
  host.options = options;
  platform::set_host(&host);
  platform::reset_pc();
  reset_toolkit();
  menucolours();
  host.encoder.set_geometry(0, 0, 25, 80);
  std::string first;
  host.encoder.encode(platform::pc().video.memory.data(), 25, 80, {}, options, first);
  host.last = platform::pc().video.memory;
  for (const auto& k : keys) host.key(k);
  host.set_escape_when_done(false);
  host.key(3, 0);  // an end: Ctrl+C, an application hot key
  screenstate().hotkeys.redim(0, 1);
  screenstate().hotkeys(1) = 3 + 148;
  BArray<WindowRec> levels(0, 2);
  levels(0).row = 1;
  levels(0).style = 6;
  StrArray def = barmenu();
  bstr st;
  i16 item = 0;
  smartmenu(levels, def, st, item, 0, 16);
  // The frame of the last key: the one before the wait on the hot key.
  const std::size_t n = host.frames.size();
  bytes = n >= 1 ? host.frames[n - 1] : 0;
  least = n >= 1 ? host.least[n - 1] : 0;
  platform::set_host(nullptr);
}

platform::Key keyof(std::uint8_t ch, std::uint8_t scan) {
  platform::Key k;
  k.ch = ch, k.scan = scan;
  return k;
}

void BM_MenuOpenPullDownBytes(benchmark::State& state) {
  std::size_t bytes = 0, least = 0;
  for (auto _ : state) barframes({keyof(13, 28)}, colours(state), bytes, least);
  state.counters["open_bytes"] = static_cast<double>(bytes);
  state.counters["lower_bound"] = static_cast<double>(least);
}
BENCHMARK(BM_MenuOpenPullDownBytes)->Arg(0)->Arg(1)->Iterations(1);

void BM_MenuRightBetweenPullDownsBytes(benchmark::State& state) {
  std::size_t bytes = 0, least = 0;
  for (auto _ : state) barframes({keyof(13, 28), keyof(0, 77)}, colours(state), bytes, least);
  state.counters["right_bytes"] = static_cast<double>(bytes);
  state.counters["lower_bound"] = static_cast<double>(least);
}
BENCHMARK(BM_MenuRightBetweenPullDownsBytes)->Arg(0)->Arg(1)->Iterations(1);

// 8 top items with 20 items each (range 0), or with 20 under each of those
// as well (range 1): a call resumed in the deepest menu, ended at once by an
// application hot key.
StrArray resumemenu(bool deep) {
  if (deep) return bigmenu();
  std::vector<bstr> lines;
  for (int t = 1; t <= 8; ++t) {
    lines.push_back("Top" + num(t));
    for (int i = 1; i <= 20; ++i) lines.push_back(".Item " + num(t) + "." + num(i));
  }
  StrArray d(0, static_cast<long>(lines.size()));
  for (std::size_t k = 0; k < lines.size(); ++k) d(static_cast<long>(k) + 1) = lines[k];
  return d;
}

void BM_SmartMenuResume(benchmark::State& state) {
  const bool deep = state.range(0) != 0;
  platform::HeadlessHost host;
  platform::set_host(&host);
  platform::reset_pc();
  reset_toolkit();
  menucolours();
  host.set_escape_when_done(false);
  screenstate().hotkeys.redim(0, 1);
  screenstate().hotkeys(1) = 3 + 148;  // Ctrl+C
  BArray<WindowRec> levels(0, 3);
  levels(0).row = 1;
  levels(0).style = 6;
  StrArray def = resumemenu(deep);
  // Resumed on item 5 of the pull-down of Top3, or of the sub-menu under it.
  bstr st = deep ? chr(0) + chr(3) + chr(2) + chr(255) + chr(3) + chr(2) + chr(5)
                 : chr(0) + chr(3) + chr(255) + chr(3) + chr(5);
  i16 item = 0;
  host.key(3, 0);
  smartmenu(levels, def, st, item, 0, 16);  // opens the menus once
  for (auto _ : state) {
    host.key(3, 0);
    benchmark::DoNotOptimize(smartmenu(levels, def, st, item, 0, 16));
  }
  state.counters["lines"] = static_cast<double>(def.ubound());
  state.counters["target_us"] = 100;
  platform::set_host(nullptr);
}
BENCHMARK(BM_SmartMenuResume)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Menu trees of 1,000, 10,000 and 30,000 items, 31 to a menu and three
// levels deep (a menu holds at most 43 items and a tree at most 32,767), the
// leaves with option lists, hot keys, locks and RM values spread over them
// as above; the last line has an option list.
StrArray sizedmenu(int count) {
  std::vector<bstr> lines;
  for (int t = 1; static_cast<int>(lines.size()) < count; ++t) {
    lines.push_back("Top" + num(t));
    for (int i = 1; i <= 31 && static_cast<int>(lines.size()) < count; ++i) {
      lines.push_back(".Item " + num(t) + "." + num(i));
      for (int j = 1; j <= 31 && static_cast<int>(lines.size()) < count; ++j) {
        bstr l = "..Leaf " + num(t) + "." + num(i) + "." + num(j);
        if (j % 4 == 0 || static_cast<int>(lines.size()) == count - 1) l += "\x1bSUB 2\"One:Two:Three\"";
        if (j % 6 == 0) l += "\x1bHK\"Alt-" + num(j % 10) + "\"";
        if (j % 7 == 0) l += "\x1bLOCK";
        if (j % 3 == 0) l += "\x1bRM" + num(j);
        lines.push_back(l);
      }
    }
  }
  StrArray d(0, static_cast<long>(lines.size()));
  for (std::size_t k = 0; k < lines.size(); ++k) d(static_cast<long>(k) + 1) = lines[k];
  return d;
}

void BM_MenuTreeSized(benchmark::State& state) {
  platform::HeadlessHost host;
  platform::set_host(&host);
  reset_toolkit();
  const StrArray d = sizedmenu(static_cast<int>(state.range(0)));
  StrArray strings, keys, modes;
  i16 m = 0, n = 0, t = 0;
  for (auto _ : state) {
    buildmenutree(d, strings, keys, modes, m, n, t);
    benchmark::DoNotOptimize(strings(1).data());
  }
  // Every line is an item: the leaves, and the items that open a menu.
  if (n + m - 1 != d.ubound()) state.SkipWithError("not every line is in the tree");
  state.SetComplexityN(state.range(0));
  platform::set_host(nullptr);
}

// The option of the last item changed and the tree written back into the
// definition: every line is walked, the one changed replaced.
void BM_MenuWriteBack(benchmark::State& state) {
  platform::HeadlessHost host;
  platform::set_host(&host);
  reset_toolkit();
  StrArray d = sizedmenu(static_cast<int>(state.range(0)));
  StrArray strings, keys, modes;
  i16 m = 0, n = 0, t = 0;
  buildmenutree(d, strings, keys, modes, m, n, t);
  const bstr last = d(d.ubound());
  i16 option = 2;
  for (auto _ : state) {
    option = option == 2 ? 3 : 2;
    menusetoption(strings, option, keys(n));
    menuwriteback(strings, d);
  }
  if (d(d.ubound()) == last && option == 3) state.SkipWithError("the last item was not written back");
  state.SetComplexityN(state.range(0));
  platform::set_host(nullptr);
}

// `cdf menu --tree` on a definition file holding the menu: the whole
// command, its start included (no fit: the start is most of the smallest
// case), the tree printed to /dev/null.
void BM_MenuTreePrint(benchmark::State& state) {
  const StrArray d = sizedmenu(static_cast<int>(state.range(0)));
  char tmpl[] = "/tmp/menu-bench-XXXXXX";
  const int fd = mkstemp(tmpl);
  std::string text = "\x1b\x1bMENU\r\n";
  for (long k = 1; k <= d.ubound(); ++k) text += d(k) + "\r\n";
  text += "\x1b\x1b\r\n";
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  close(fd);
  const std::string command =
      std::string("'") + CDFKIT_BUILD_DIR + "/cdf' menu --tree '" + tmpl + "' MENU >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("cdf menu --tree failed");
  unlink(tmpl);
}

BENCHMARK(BM_MenuTreeSized)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_MenuWriteBack)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_MenuTreePrint)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
