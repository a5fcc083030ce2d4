// How the costs of dialogs grow with their size: a dialog of 20, 60 and 127
// items opened on the headless host (read, compile, size, place, draw,
// close), and a dialog module of 200 and 2,000 lines compiled, from its lines
// in memory and through the module lookup in a definition file. Each should
// grow no faster than the dialog.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "dialog/engine.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "startup/toolkit.h"

namespace {

using namespace cdfkit;

// A dialog of `items` items: edit fields and texts in columns of 21 rows,
// the exit item last.
std::string dialog_module(int items) {
  std::string f =
      "\x1b\x1b"
      "DLG\r\n\"Settings\"\r\nrow 1 col 1 wide 78 high 23\r\n";
  for (int i = 0; i < items - 1; ++i) {
    const int row = i % 21 + 1, col = i / 21 * 11 + 2;
    f += i % 3 == 2 ? "\x1bTEXT\r\n\"Text "
                    : "\x1b"
                      "EDIT\r\n\"F";
    f += std::to_string(i + 1) + "\"\r\nrow " + std::to_string(row) + " col " + std::to_string(col) +
         " wide 9\r\n";
  }
  return f +
         "\x1b"
         "EXIT\r\n\x1b\x1b\r\n";
}

// A dialog module of `count` lines: the dialog's own three lines, then
// items of a command line, a label line and property lines, the last few
// lines property lines of the last item. 200 lines make 49 items of four
// lines; a longer module makes at most 120 items (a dialog holds 127), each
// with more label and property lines, so that every line is compiled.
struct ModuleLines {
  std::vector<bstr> lines;
  long items = 0;
};

ModuleLines module_lines(std::size_t count) {
  ModuleLines m;
  std::vector<bstr>& v = m.lines;
  v = {"row 2 col 5 wide 70 high 21 raise", "\"Settings of the program\"", "  ' items follow"};
  const std::size_t per = std::max<std::size_t>(4, (count - 3) / 120);
  const char* kinds[] = {"EDIT", "CHECKBOX", "PICKLIST", "TEXT", "MENU", "RESULT", "MESSAGE"};
  for (int k = 0; v.size() + per - 1 < count; ++k, ++m.items) {
    const bstr kind = kinds[k % 7];
    v.push_back("\x1b" + kind);
    v.push_back("  \"Label of item " + std::to_string(k + 1) + "\" nextrow");
    if (kind == "EDIT")
      v.push_back("  row " + std::to_string(k % 20 + 1) + ", col 3, wide 24 integer store \"" +
                  std::to_string(k) + "\"");
    else
      v.push_back("  row " + std::to_string(k % 20 + 1) + " col 40 wide 20 high 3 store 1");
    v.push_back("  box varrow usemessage beep");
    for (std::size_t extra = 4; extra < per; ++extra)
      v.push_back(extra % 2 ? "  \"More of the label, line " + std::to_string(extra) + "\""
                            : "  wide 20 high 3 nextrow beep");
  }
  while (v.size() < count) v.push_back("  samecol");
  return m;
}

struct File {
  std::string path;
  explicit File(const std::string& text) {
    char tmpl[] = "/tmp/growth-bench-XXXXXX";
    int fd = mkstemp(tmpl);
    path = tmpl;
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
    close(fd);
    reset_toolkit();
    cdfopen(path);
  }
  ~File() {
    reset_toolkit();
    unlink(path.c_str());
  }
};

void BM_OpenDialog(benchmark::State& state) {
  platform::HeadlessHost host;
  platform::set_host(&host);
  platform::reset_pc();
  const int items = static_cast<int>(state.range(0));
  File f(dialog_module(items));  // the toolkit reset, the file open
  set_progerror_sink([](const bstr&) {});
  auto& t = screenstate().colortable;
  t.redim(0, 1, 0, 20);
  for (int k = 0; k <= 20; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>(k / 16);
  for (auto _ : state) {
    host.key(13);
    DialogItems d;
    d(0).opts = 1;  // display only: Enter ends it at once
    rundialog(d, "DLG", 7);
    if (d.ubound() != items) state.SkipWithError("not compiled whole");
  }
  state.SetComplexityN(items);
  set_progerror_sink(nullptr);
  platform::set_host(nullptr);
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMicrosecond)->Arg(20)->Arg(60)->Arg(127)->Complexity();

void BM_CompileLines(benchmark::State& state) {
  set_progerror_sink([](const bstr&) {});
  const auto m = module_lines(static_cast<std::size_t>(state.range(0)));
  const auto& body = m.lines;
  StrArray lines(0, static_cast<long>(body.size()));
  for (std::size_t i = 0; i < body.size(); ++i) lines(static_cast<long>(i) + 1) = body[i];
  for (auto _ : state) {
    DialogItems items;
    StrArray labels, values;
    if (compilemodule(lines, items, labels, values) != m.items) state.SkipWithError("not compiled whole");
  }
  state.counters["items"] = static_cast<double>(m.items);
  state.SetComplexityN(state.range(0));
  set_progerror_sink(nullptr);
}
BENCHMARK(BM_CompileLines)->Unit(benchmark::kMicrosecond)->Arg(200)->Arg(2000)->Complexity();

void BM_LoadDialogLines(benchmark::State& state) {
  set_progerror_sink([](const bstr&) {});
  std::string text =
      "\x1b\x1bOTHER\r\nsome text\r\n\x1b\x1b\r\n\x1b\x1b"
      "DLG\r\n";
  const auto m = module_lines(static_cast<std::size_t>(state.range(0)));
  for (const auto& l : m.lines) text += l + "\r\n";
  File f(text + "\x1b\x1b\r\n");
  for (auto _ : state) {
    DialogItems items;
    StrArray lines, comments, labels, values;
    DialogState ds;
    loaddialog(items, "DLG", lines, comments, labels, values, ds, 7);
    if (items.ubound() != m.items) state.SkipWithError("not compiled whole");
  }
  state.counters["items"] = static_cast<double>(m.items);
  state.SetComplexityN(state.range(0));
  set_progerror_sink(nullptr);
}
BENCHMARK(BM_LoadDialogLines)->Unit(benchmark::kMicrosecond)->Arg(200)->Arg(2000)->Complexity();

}  // namespace
