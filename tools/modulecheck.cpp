#include "tools/modulecheck.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "cdf/dialogengine.h"
#include "screen/progerror.h"
#include "util/strings.h"

namespace cdfkit::tools {
namespace {

// The word a "Line No:" report is about, and whether it stood on a command
// line (where the word is all that follows the ESC).
bool reported_word(const bstr& message, bstr& word, bool& command) {
  static const char* const kEndings[] = {
      " is not a valid command word", " is a property word on a command line",
      " is not a valid property word", " is a command word on a property line"};
  const std::size_t dot = message.find(". ");
  if (dot == bstr::npos) return false;
  for (int i = 0; i < 4; ++i) {
    const bstr ending = kEndings[i];
    if (message.size() >= dot + 2 + ending.size() &&
        message.compare(message.size() - ending.size(), ending.size(), ending) == 0) {
      word = message.substr(dot + 2, message.size() - ending.size() - dot - 2);
      command = i < 2;
      return true;
    }
  }
  return false;
}

// The words the compiler reads on property line `line` of a module, each
// with its column (from 1), in the order it reads them: the quoted texts
// blanked as it blanks them, one after another, so that the words of a
// quoted text it reads (one right behind the first) are there and the
// others are not.
std::vector<std::pair<bstr, long>> read_words(const bstr& line) {
  std::vector<std::pair<bstr, long>> words;
  const std::size_t indent = line.find_first_not_of(' ');
  if (indent == bstr::npos || line[indent] == 27) return words;
  StrArray table;
  const i16 size = keywordlist(table);
  const bstr quote = "\"";
  bstr rest = line.substr(indent), word;
  i16 pos = 1;
  for (;;) {
    const bstr t = quoted(rest, 1, quote);
    if (!t.empty()) {
      const bstr whole = quote + t + quote;
      for (std::size_t p = rest.find(whole); p != bstr::npos; p = rest.find(whole, p + whole.size()))
        rest.replace(p, whole.size(), bstr(whole.size(), ' '));
    }
    if (nexttoken(rest, table, size, pos, word) == 256 || pos == 1) break;
    words.emplace_back(word, static_cast<long>(indent) + pos - 1 - static_cast<long>(word.size()));
  }
  return words;
}

// The module line (from 1) of the first text line of each item the compiler
// makes from `lines`: its label's first part, 0 when it has none. The lines
// above the first command line are item 0's.
std::vector<long> label_lines(const StrArray& lines) {
  const bstr quote = "\"";
  std::vector<long> first(1, 0);
  for (long i = 1; i <= lines.ubound(); ++i) {
    const bstr rest = ltrim(lines(i));
    if (!rest.empty() && rest[0] == 27) {
      if (makesitem(rest)) first.push_back(0);
    } else if (!rest.empty() && rest[0] == '"' && first.back() == 0 && !quoted(rest, 1, quote).empty()) {
      first.back() = i;
    }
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
    if (c.items(k).type != 4 || !c.labels.in_range(k)) continue;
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

}  // namespace

Compiled compile_module(const std::string& file, const FileLines& f, const bstr& name, FILE* out,
                        const FoundModule* module) {
  Compiled c;
  StrArray lines, comments;
  DialogState state;
  if (module) state.startpos = module->startpos;
  const std::vector<bstr>& raw = f.raw;
  std::map<std::pair<long, bstr>, int> seen;  // reports of a word on a line so far
  set_progerror_sink([&](const bstr& m) {
    ++c.reports;
    Diagnostic d;
    d.file = file;
    d.module = shown(name);
    d.message = shown(m);
    const long first = f.line_at(state.startpos);  // the module's first line
    if (m.rfind("Line No:", 0) == 0) {
      // Only the digits up to the period: the word behind them may look
      // like the rest of a number ("Line No: 2. E5 is ...").
      d.module_line = std::strtol(m.c_str() + 8, nullptr, 10);
      d.line = first + d.module_line - 1;
      bstr word;
      bool command = false;
      const bstr line = d.line >= 1 && d.line <= static_cast<long>(raw.size()) ? raw[d.line - 1] : bstr();
      if (reported_word(m, word, command) && command) {
        const std::size_t esc = line.find('\x1b');
        d.column = esc == bstr::npos ? 1 : static_cast<long>(esc) + 2;
      } else {
        // The n-th report of a word on a line is about the n-th time the
        // compiler read it there.
        const int nth = ++seen[{d.line, word}];
        int found = 0;
        const StrArray& read = module && module->found ? module->lines : lines;
        if (read.in_range(d.module_line))
          for (const auto& [w, column] : read_words(read(d.module_line)))
            if (w == word && ++found == nth) d.column = column;
        if (d.column == 0) d.column = word_column(line, word, nth);
      }
    } else if (m.rfind("Invalid Listname: ", 0) == 0) {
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
    } else {
      // About the module as a whole: its header line.
      d.line = std::max(1L, first - 1);
      const bstr& header = d.line <= static_cast<long>(raw.size()) ? raw[d.line - 1] : bstr();
      d.column = header.find_first_not_of(' ') == bstr::npos
                     ? 1
                     : static_cast<long>(header.find_first_not_of(' ')) + 1;
    }
    if (out) print_diagnostic(out, d);
    c.diagnostics.push_back(d);
  });
  if (module && module->found) {
    // loaddialog's steps behind its lookup.
    const i16 count = compilemodule(module->lines, c.items, c.labels, c.values);
    cleardialogengine();
    if (count == 0) progerror("Invalid dialog box module name: " + name);
    c.found = true;
  } else if (module) {
    progerror("Invalid Listname: " + name);
  } else {
    c.found = loaddialog(c.items, name, lines, comments, c.labels, c.values, state, kCompileColour) == TRUE;
  }
  set_progerror_sink(nullptr);
  if (c.found)
    check_list_modules(file, f, name, module && module->found ? module->lines : lines,
                       f.line_at(state.startpos), c, out);
  return c;
}

}  // namespace cdfkit::tools
