#include "tools/modulecheck.h"

#include <algorithm>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "cdf/dialogengine.h"
#include "cdf/placement.h"
#include "cdf/sizing.h"
#include "dialog/engine.h"
#include "screen/progerror.h"
#include "screen/window.h"
#include "util/strings.h"
#include "viewer/markup.h"

namespace cdfkit::tools {
namespace {

// The module line (from 1) of the first text line of each item the compiler
// makes from `lines`: its label's first part, 0 when it has none. The lines
// above the first command line are item 0's.
std::vector<long> label_lines(const StrArray& lines) {
  std::vector<long> first(1, 0);
  for (long i = 1; i <= lines.ubound(); ++i) {
    const bstr rest = ltrim(lines(i));
    if (makesitem(rest)) {
      first.push_back(0);
      continue;
    }
    WordScanner scan(rest);
    ScannedWord w;
    scan.next(w);
    if (first.back() == 0 && !scan.takelabel().empty()) first.back() = i;
  }
  return first;
}

}  // namespace

FileLines::FileLines(const bstr& t) : text(t), raw(file_lines(t)) {
  start.reserve(raw.size());
  std::size_t at = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    start.push_back(at);
    const std::size_t lf = text.find('\n', at);
    at = lf == bstr::npos ? text.size() : lf + 1;
  }
}

long FileLines::line_at(long pos) const {
  const std::size_t off = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(pos, 1L) - 1));
  // The lines that begin at or before the byte; a byte past the last line
  // break belongs to the last line.
  const auto it = std::upper_bound(start.begin(), start.end(), off);
  return std::max(1L, static_cast<long>(it - start.begin()));
}

Compiled compile_module(const std::string& file, const bstr& text, const bstr& name, FILE* out) {
  const FileLines f(text);
  return compile_module(file, f, name, out);
}

namespace {

// A pick list that names a list module the file does not hold shows an
// empty list when it runs: reported at the name in its label.
void check_list_modules(const std::string& file, const FileLines& f, const bstr& name, const StrArray& lines,
                        long first, Compiled& c, FILE* out) {
  const std::vector<long> at = label_lines(lines);
  for (long k = 1; k <= c.items.ubound(); ++k) {
    if (c.items(k).type != kItemPicklist || !c.labels.in_range(k)) continue;
    bstr list = c.labels(k);
    while (!list.empty() && list.back() == '\r') list.pop_back();
    if (list.empty()) continue;
    StrArray entries, comments;
    i32 startpos = 0, endpos = 0;
    if (findmodule(f.text, list, entries, comments, startpos, endpos) == TRUE) continue;
    ++c.reports;
    Diagnostic d;
    d.file = file;
    d.module = shown(name);
    d.message = "Invalid Listname: " + shown(list);
    if (k < static_cast<long>(at.size()) && at[k] != 0) {
      d.module_line = at[k];
      d.line = first + at[k] - 1;
      const bstr& raw = d.line <= static_cast<long>(f.raw.size()) ? f.raw[d.line - 1] : bstr();
      const std::size_t open = raw.find('"');
      d.column = open == bstr::npos ? 1 : static_cast<long>(open) + 2;
    }
    if (out) print_diagnostic(out, d);
    c.diagnostics.push_back(d);
  }
}

// A dialog whose items, placed as the engine places them, lie past the
// screen's edge is not run: reported at the command line of the first item
// that runs past it.
void check_fit(const std::string& file, const FileLines& f, const bstr& name, const StrArray& lines,
               long first, Compiled& c, FILE* out) {
  if (c.items.ubound() < 1) return;
  DialogItems placed = c.items;
  StrArray values = c.values;
  {
    // Faults met on the way are the run's to tell.
    const ProgerrorScope quiet([](const bstr&) {});
    place_compiled_items(placed, c.labels, values);
  }
  const i16 k = overflowitem(placed, static_cast<i16>(placed.ubound()));
  if (k == 0) return;
  ++c.reports;
  Diagnostic d;
  d.file = file;
  d.module = shown(name);
  d.message = "dialog does not fit on the screen";
  long seen = 0;
  for (long i = 1; i <= lines.ubound() && d.module_line == 0; ++i)
    if (makesitem(ltrim(lines(i))) && ++seen == k) d.module_line = i;
  if (d.module_line != 0) {
    d.line = first + d.module_line - 1;
    const bstr& raw = d.line <= static_cast<long>(f.raw.size()) ? f.raw[d.line - 1] : bstr();
    const std::size_t at = raw.find_first_not_of(' ');
    d.column = at == bstr::npos ? 1 : static_cast<long>(at) + 1;
  }
  if (out) print_diagnostic(out, d);
  c.diagnostics.push_back(d);
}

}  // namespace

void place_compiled_items(DialogItems& items, const StrArray& labels, StrArray& values) {
  StrArray shown = labels;
  for (long k = shown.lbound(); k <= shown.ubound(); ++k) convertmarkup(shown(k), kCompileColour);
  const i16 n = static_cast<i16>(items.ubound());
  sizeitems(items, n, shown, values);
  if (shown.in_range(0) && !shown(0).empty()) items(0).win.title = dialogtitle(shown(0));
  winfit(items(0).win);
  placeitems(items, n);
  winfit(items(0).win);
}

Compiled compile_module(const std::string& file, const FileLines& f, const bstr& name, FILE* out,
                        const FoundModule* module) {
  Compiled c;
  StrArray lines, comments;
  DialogState state;
  if (module) state.startpos = module->startpos;
  const std::vector<bstr>& raw = f.raw;
  auto add = [&](Diagnostic d) {
    ++c.reports;
    d.file = file;
    d.module = shown(name);
    if (out) print_diagnostic(out, d);
    c.diagnostics.push_back(d);
  };
  // About the module as a whole: its header line.
  auto atheader = [&](Diagnostic& d) {
    d.line = std::max(1L, f.line_at(state.startpos) - 1);
    const bstr& header = d.line <= static_cast<long>(raw.size()) ? raw[d.line - 1] : bstr();
    const std::size_t at = header.find_first_not_of(' ');
    d.column = at == bstr::npos ? 1 : static_cast<long>(at) + 1;
  };
  const CompileReports report = [&](const CompileReport& r) {
    Diagnostic d;
    d.message = shown(r.text());
    if (r.fault == CompileFault::kModuleNotFound) {
      // Not found; a module whose header is there but no end line is
      // reported at its header.
      const bstr header = bstr("\x1b\x1b") + name;
      if (module && module->header != std::string::npos) {
        d.line = f.line_at(static_cast<long>(module->header) + 1);
        d.column = static_cast<long>(raw[d.line - 1].find_first_not_of(' ')) + 1;
      }
      for (std::size_t i = 0; i < raw.size() && d.line == 0; ++i) {
        const std::size_t at = raw[i].find_first_not_of(' ');
        if (at != bstr::npos && raw[i].compare(at, header.size(), header) == 0 &&
            (raw[i].size() == at + header.size() || raw[i][at + header.size()] == ' ')) {
          d.line = static_cast<long>(i) + 1;
          d.column = static_cast<long>(at) + 1;
        }
      }
    } else if (r.line > 0) {
      d.module_line = r.line;
      d.line = f.line_at(state.startpos) + r.line - 1;
      d.column = r.column;
    } else {
      atheader(d);
    }
    add(d);
  };
  {
    // Whatever else is reported while the module is read.
    const ProgerrorScope sink([&](const bstr& m) {
      Diagnostic d;
      d.message = shown(m);
      atheader(d);
      add(d);
    });
    if (module && module->found) {
      // loaddialog's steps behind its lookup.
      const i16 count = compilemodule(module->lines, c.items, c.labels, c.values, report);
      cleardialogengine();
      if (count == 0) report({CompileFault::kNoItems, 0, 0, name});
      c.found = true;
    } else if (module) {
      report({CompileFault::kModuleNotFound, 0, 0, name});
    } else {
      c.found = loaddialog(c.items, name, lines, comments, c.labels, c.values, state, kCompileColour,
                           report) == TRUE;
    }
  }
  if (c.found) {
    const StrArray& read = module && module->found ? module->lines : lines;
    check_list_modules(file, f, name, read, f.line_at(state.startpos), c, out);
    check_fit(file, f, name, read, f.line_at(state.startpos), c, out);
  }
  return c;
}

}  // namespace cdfkit::tools
