#include "tools/menucheck.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "menu/menukeys.h"
#include "menu/menuline.h"
#include "menu/menustate.h"
#include "screen/progerror.h"
#include "util/strings.h"

namespace cdfkit::tools {

namespace {

bstr withoutstops(const bstr& line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == '.') ++n;
  return line.substr(n);
}

bool endswith(const bstr& s, const bstr& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The 1-based column of the HK field of a file line, 1 when it has none.
long hkcolumn(const bstr& line) {
  for (std::size_t at = line.find('\x1b'); at != bstr::npos; at = line.find('\x1b', at + 1))
    if (at + 2 < line.size() && ucase(line.substr(at + 1, 2)) == "HK") return static_cast<long>(at) + 2;
  return 1;
}

// Hot keys that never choose their item: a name that gives no key code, a
// code that no key gives getevent, or that only another key gives (the
// name is then not the key that works), and a key that a later item takes
// over (the last item with a code is the one it chooses).
void hotkeywarnings(MenuModule& m, const std::vector<bstr>& raw, long first, const std::string& file,
                    const bstr& name) {
  struct Held {
    long index;
    bstr hkname;
  };
  std::map<u8, std::vector<Held>> bycode;
  auto warn = [&](long i, const std::string& message) {
    Diagnostic d;
    d.file = file;
    d.module = shown(name);
    d.line = first + i - 1;
    d.module_line = i;
    d.column = d.line <= static_cast<long>(raw.size()) ? hkcolumn(raw[d.line - 1]) : 1;
    d.message = message;
    d.warning = true;
    m.diagnostics.push_back(d);
  };
  for (long i = 1; i <= m.definition.ubound(); ++i) {
    const bstr& line = m.definition(i);
    if (i > 1 && !line.empty() && line[0] == '\x1b') break;
    bstr text, names, hkname, hktext, extra;
    i16 kind = 0, option = 0;
    const i16 r = menuparse(withoutstops(line), text, names, kind, option, hkname, hktext, extra);
    if (r == -1 || hkname.empty()) continue;
    const std::string key = "Hot key \"" + shown(hkname) + "\"";
    bstr other;
    switch (hotkeyfate(hkname, other)) {
      case HotKeyFate::kNoKey:
        warn(i, key + " names no key: it never fires");
        continue;
      case HotKeyFate::kNever:
        warn(i, key + " never fires: no key gives its code");
        continue;
      case HotKeyFate::kOtherKey:
        warn(i, key + " fires on " + shown(other) + ", not on the key it names");
        break;
      case HotKeyFate::kFires:
        break;
    }
    if (r != 2) bycode[keynamecode(hkname)].push_back({i, hkname});
  }
  for (const auto& [code, held] : bycode)
    for (std::size_t k = 0; k + 1 < held.size(); ++k)
      warn(held[k].index, "Hot key \"" + shown(held[k].hkname) + "\" never fires: line " +
                              std::to_string(first + held.back().index - 1) + " has the same key");
}

}  // namespace

MenuModule build_menu_module(const std::string& file, const bstr& text, const bstr& name, FILE* out) {
  MenuModule m;
  StrArray comments;
  i32 startpos = 0, endpos = 0;
  m.definition = StrArray(0, 0);
  m.found = readmodule(name, m.definition, comments, startpos, endpos) == TRUE;
  // The file line of the module's first line.
  const std::size_t upto =
      std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max<i32>(startpos, 1) - 1));
  const long first =
      1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<long>(upto), '\n'));
  auto report = [&](Diagnostic d) {
    d.file = file;
    d.module = shown(name);
    ++m.reports;
    m.diagnostics.push_back(d);
  };
  // In the order of the places they are about (those of the tree come in
  // order, the commas are found first).
  auto print = [&m, out] {
    std::stable_sort(m.diagnostics.begin(), m.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                       return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    if (out)
      for (const Diagnostic& d : m.diagnostics) print_diagnostic(out, d);
  };
  if (!m.found) {
    Diagnostic d;
    d.message = "Invalid Listname: " + shown(name);
    report(d);
    print();
    return m;
  }
  const std::vector<bstr> raw = file_lines(text);

  // A report names the line it is about at its end; the longest line that
  // ends it is the one. A line that holds a comma reaches the report only in
  // pieces, the menu strings being cut at commas: then the line that holds
  // the piece named is the one.
  std::vector<bstr> seen;
  const ProgerrorScope sink([&](const bstr& message) {
    if (std::find(seen.begin(), seen.end(), message) != seen.end()) return;  // the second pass of a list
    seen.push_back(message);
    Diagnostic d;
    d.message = shown(message);
    d.line = std::max(1L, first - 1);
    long longest = -1, index = 0;
    for (long i = 1; i <= m.definition.ubound(); ++i) {
      const bstr item = withoutstops(m.definition(i));
      if (!item.empty() && static_cast<long>(item.size()) > longest && endswith(message, item)) {
        d.line = first + i - 1;
        longest = static_cast<long>(item.size());
        index = i;
      }
    }
    const std::size_t in = message.rfind(" in ");
    const bstr piece = in == bstr::npos ? bstr() : message.substr(in + 4);
    for (long i = 1; longest < 0 && !piece.empty() && i <= m.definition.ubound(); ++i) {
      const bstr item = withoutstops(m.definition(i));
      const std::size_t at = item.find(piece);
      const bool whole = at != bstr::npos && (at == 0 || item[at - 1] == ',') &&
                         (at + piece.size() == item.size() || item[at + piece.size()] == ',');
      if (whole) d.line = first + i - 1, longest = 0, index = i;
    }
    d.module_line = index;
    d.column = 1;
    if (d.line <= static_cast<long>(raw.size())) {
      const bstr& line = raw[d.line - 1];
      std::size_t at = line.find_first_not_of(' ');
      if (at == bstr::npos) at = 0;
      if (index > 0) {
        // The field the parser stopped at: error 1 gives its number as
        // -option, errors 2 and 3 the number after it.
        bstr text2, names, hkname, hktext, extra;
        i16 kind = 0, option = 0;
        if (menuparse(withoutstops(m.definition(index)), text2, names, kind, option, hkname, hktext, extra) ==
            -1) {
          const long field = kind == 1 ? -option : -option - 1;
          while (at < line.size() && line[at] == '.') ++at;
          for (long f = 1; f < field && at < line.size(); ++f) {
            const std::size_t esc = line.find('\x1b', at);
            if (esc == bstr::npos) break;
            at = esc + 1;
          }
        }
      }
      d.column = static_cast<long>(at) + 1;
    }
    report(d);
  });
  // Menu strings are joined with commas: a comma in a line splits its item
  // in two, whatever attribute it stands in. The definition ends before the
  // first line after the first that begins with ESC.
  for (long i = 1; i <= m.definition.ubound(); ++i) {
    const bstr& line = m.definition(i);
    if (i > 1 && !line.empty() && line[0] == '\x1b') break;
    const std::size_t comma = line.find(',');
    if (comma == bstr::npos) continue;
    Diagnostic d;
    d.line = first + i - 1;
    d.module_line = i;
    d.column = static_cast<long>(comma) + 1;
    d.message = "Comma in menu line: " + shown(withoutstops(line));
    report(d);
  }
  hotkeywarnings(m, raw, first, file, name);
  forgetmenus();
  buildmenutree(m.definition, m.menustrings, m.itemkeys, m.itemmodes, m.menucount, m.itemcount, m.topcount);
  if (m.menucount >= 1) menutopcodes(m.menustrings(1), m.itemkeys, m.topcount);
  m.displaylists.redim(0, m.menucount);
  for (i16 k = 1; k <= m.menucount; ++k) {
    const bstr& s = m.menustrings(k);
    const std::size_t comma = s.find(',');
    const bstr key = comma == bstr::npos ? s : s.substr(0, comma);
    const bstr items = comma == bstr::npos ? bstr() : s.substr(comma + 1);
    StrArray sublists;
    IntArray kinds;
    seen.clear();
    menulist(items, m.displaylists(k), sublists, kinds, key);
  }
  print();
  return m;
}

}  // namespace cdfkit::tools
