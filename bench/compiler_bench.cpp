// Compiling a dialog module of 200 lines, and dialogs of 20, 60 and 127
// items: from module lines in memory, and from a definition file through
// the module lookup.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "platform/dos.h"
#include "screen/progerror.h"
#include "startup/toolkit.h"

namespace {

using namespace cdfkit;

// 200 lines: the dialog window, then 49 items of four lines each (command,
// label, properties, one more property line) and the last three lines.
std::vector<bstr> module_lines() {
  std::vector<bstr> v = {"row 2 col 5 wide 70 high 21 raise", "\"Settings of the program\"",
                         "  ' items follow"};
  const char* kinds[] = {"EDIT", "CHECKBOX", "PICKLIST", "TEXT", "MENU", "RESULT", "MESSAGE"};
  for (int k = 0; v.size() < 197; ++k) {
    const bstr kind = kinds[k % 7];
    v.push_back("\x1b" + kind);
    v.push_back("  \"Label of item " + std::to_string(k + 1) + "\" nextrow");
    if (kind == "EDIT")
      v.push_back("  row " + std::to_string(k % 20 + 1) + ", col 3, wide 24 integer store \"" +
                  std::to_string(k) + "\"");
    else
      v.push_back("  row " + std::to_string(k % 20 + 1) + " col 40 wide 20 high 3 store 1");
    v.push_back("  box varrow usemessage beep");
  }
  while (v.size() < 200) v.push_back("  samecol");
  return v;
}

void BM_CompileModule(benchmark::State& st) {
  set_progerror_sink([](const bstr&) {});
  const auto body = module_lines();
  StrArray lines(0, static_cast<long>(body.size()));
  for (std::size_t i = 0; i < body.size(); ++i) lines(static_cast<long>(i) + 1) = body[i];
  for (auto _ : st) {
    DialogItems items;
    StrArray labels, values;
    benchmark::DoNotOptimize(compilemodule(lines, items, labels, values));
  }
  st.counters["lines"] = static_cast<double>(body.size());
  set_progerror_sink(nullptr);
}
BENCHMARK(BM_CompileModule)->Unit(benchmark::kMicrosecond);

void BM_LoadDialog(benchmark::State& st) {
  set_progerror_sink([](const bstr&) {});
  const std::string path = (std::filesystem::temp_directory_path() / "compiler_bench.CDF").string();
  {
    std::ofstream f(path, std::ios::binary);
    f << "\x1b\x1bOTHER\r\nsome text\r\n\x1b\x1b\r\n\x1b\x1b"
         "DLG\r\n";
    for (const auto& l : module_lines()) f << l << "\r\n";
    f << "\x1b\x1b\r\n";
  }
  reset_toolkit();
  cdfopen(path);
  for (auto _ : st) {
    DialogItems items;
    StrArray lines, comments, labels, values;
    DialogState state;
    benchmark::DoNotOptimize(loaddialog(items, "DLG", lines, comments, labels, values, state, 7));
  }
  reset_toolkit();
  std::filesystem::remove(path);
  set_progerror_sink(nullptr);
}
BENCHMARK(BM_LoadDialog)->Unit(benchmark::kMicrosecond);

// Dialogs of 20, 60 and 127 items (the most a dialog holds), four lines an
// item as above: compiled from lines in memory, and loaded through the
// module lookup. Both should grow linearly with the items.
std::vector<bstr> dialog_lines(int items) {
  std::vector<bstr> v = {"row 2 col 5 wide 70 high 21 raise", "\"Settings of the program\"",
                         "  ' items follow"};
  const char* kinds[] = {"EDIT", "CHECKBOX", "PICKLIST", "TEXT", "MENU", "RESULT", "MESSAGE"};
  for (int k = 0; k < items; ++k) {
    const bstr kind = kinds[k % 7];
    v.push_back("\x1b" + kind);
    v.push_back("  \"Label of item " + std::to_string(k + 1) + "\" nextrow");
    if (kind == "EDIT")
      v.push_back("  row " + std::to_string(k % 20 + 1) + ", col 3, wide 24 integer store \"" +
                  std::to_string(k) + "\"");
    else
      v.push_back("  row " + std::to_string(k % 20 + 1) + " col 40 wide 20 high 3 store 1");
    v.push_back("  box varrow usemessage beep");
  }
  return v;
}

void BM_CompileDialog(benchmark::State& st) {
  set_progerror_sink([](const bstr&) {});
  const int n = static_cast<int>(st.range(0));
  const auto body = dialog_lines(n);
  StrArray lines(0, static_cast<long>(body.size()));
  for (std::size_t i = 0; i < body.size(); ++i) lines(static_cast<long>(i) + 1) = body[i];
  for (auto _ : st) {
    DialogItems items;
    StrArray labels, values;
    if (compilemodule(lines, items, labels, values) != n) st.SkipWithError("not compiled whole");
  }
  st.SetComplexityN(n);
  set_progerror_sink(nullptr);
}
BENCHMARK(BM_CompileDialog)->Arg(20)->Arg(60)->Arg(127)->Unit(benchmark::kMicrosecond)->Complexity();

void BM_LoadDialogItems(benchmark::State& st) {
  set_progerror_sink([](const bstr&) {});
  const int n = static_cast<int>(st.range(0));
  const std::string path =
      (std::filesystem::temp_directory_path() / ("compiler_bench_" + std::to_string(n) + ".CDF")).string();
  {
    std::ofstream f(path, std::ios::binary);
    f << "\x1b\x1bOTHER\r\nsome text\r\n\x1b\x1b\r\n\x1b\x1b"
         "DLG\r\n";
    for (const auto& l : dialog_lines(n)) f << l << "\r\n";
    f << "\x1b\x1b\r\n";
  }
  reset_toolkit();
  cdfopen(path);
  for (auto _ : st) {
    DialogItems items;
    StrArray lines, comments, labels, values;
    DialogState state;
    loaddialog(items, "DLG", lines, comments, labels, values, state, 7);
    if (items.ubound() != n) st.SkipWithError("not compiled whole");
  }
  st.SetComplexityN(n);
  reset_toolkit();
  std::filesystem::remove(path);
  set_progerror_sink(nullptr);
}
BENCHMARK(BM_LoadDialogItems)->Arg(20)->Arg(60)->Arg(127)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
