#include "cdf/compiler.h"

#include <array>
#include <utility>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/dialogengine.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

// Words end at a blank, a comma, a period, a digit or a double quote; so the
// number behind a word is passed over when the next word is searched.
const bstr worddelims = " ,.01234567890\"";

// The first double-quoted text that begins at or after `from` (1-based);
// empty when it is not closed.
bstr quotedfrom(std::string_view line, long from) {
  const std::size_t open = line.find('"', static_cast<std::size_t>(std::max(1L, from)) - 1);
  if (open == std::string_view::npos) return bstr();
  const std::size_t close = line.find('"', open + 1);
  return close == std::string_view::npos ? bstr() : bstr(line.substr(open + 1, close - open - 1));
}

// A word is compared with the capital-letter form of a table entry.
bool capitals_equal(std::string_view entry, std::string_view word) {
  if (entry.size() != word.size()) return false;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    const char c = entry[i] >= 'a' && entry[i] <= 'z' ? static_cast<char>(entry[i] - 32) : entry[i];
    if (c != word[i]) return false;
  }
  return true;
}

bool is_delim(char c) {
  static const auto table = [] {
    std::array<bool, 256> t{};
    for (char d : worddelims) t[static_cast<u8>(d)] = true;
    return t;
  }();
  return table[static_cast<u8>(c)];
}

void setvalue(StrArray& values, long k, const bstr& v) {
  // A values array that is too small was reported; nothing beyond it is
  // written.
  if (values.in_range(k)) values(k) = v;
}

// Property word `w`, which ended just before `pos` on module line `i`
// (`line`), applied to item k.
void applyword(const ItemWord& w, std::string_view line, long i, i16 pos, long k, DialogItem& item,
               StrArray& values, i16& usemessages) {
  // The number behind the word, read only when the item has no data type
  // yet: only the first data-type word of an item reads its format number.
  auto untypednumber = [&] { return item.value == 0 ? wordnumber(line, pos) : i16{0}; };
  switch (w.sets) {
    case WordSets::kNothing:
    case WordSets::kKind:
      break;
    case WordSets::kStyle:
      item.win.style = static_cast<i16>(w.bits);
      break;
    case WordSets::kStyleBits:
      item.win.style = static_cast<i16>(item.win.style | w.bits);
      break;
    case WordSets::kValue:
      item.value = w.bits;
      break;
    case WordSets::kValueType:
      item.value = static_cast<u16>(w.bits + untypednumber());
      break;
    case WordSets::kOpts:
      item.opts |= w.bits;
      break;
    case WordSets::kState:
      item.state |= w.bits;
      break;
    case WordSets::kDelay:
      if (kindin(w.kinds, item.type)) {
        setvalue(values, k, numstr(wordnumber(line, pos)));
        item.state |= w.bits;
      }
      break;
    case WordSets::kStore: {
      // The value is written back where it is read: behind the last "store"
      // of an edit item (its text is set each time), behind the "store" that
      // read the number of other items (the number is read while the item
      // has none), or behind their first one when none did.
      const bool counts = item.type == kItemEdit || item.value == 0 || !(item.state & w.bits);
      item.state |= w.bits;
      if (counts) {
        item.line = static_cast<u16>(i);
        item.storeat = static_cast<u16>(pos - 1);
      }
      if (item.type == kItemEdit)
        setvalue(values, k, quotedfrom(line, pos - 1));
      else
        item.value = static_cast<u16>(item.value + untypednumber());
      break;
    }
    case WordSets::kMessageItem:
      item.msgitem = wrap8(++usemessages);
      break;
    case WordSets::kWindow:
      item.win.*w.field = wrap8(wordnumber(line, pos));
      break;
    case WordSets::kPlace:
      item.place = static_cast<u8>(item.place | w.bits);
      break;
  }
}

}  // namespace

i16 keywordlist(StrArray& table) {
  if (table.ubound() < KEYWORDS) table.redim(0, KEYWORDS);
  for (i16 n = 1; n <= KEYWORDS; ++n) table(n) = bstr(itemword(n).word);
  return KEYWORDS;
}

bstr commandword(u8 kind) {
  if (kind < 1 || kind > kCommandWords) return bstr();
  bstr w(itemword(kind).word);
  for (char& c : w)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return w;
}

i16 wordnumber(std::string_view line, i16 pos) {
  // A whole decimal number, read from the separator that ended the word:
  // blanks skipped, a sign, then digits up to the first character that is
  // none (a second number, an exponent, a "&H" or a Tab is not read on). A
  // number beyond 16 bits keeps its low 16 bits, as the 8-bit fields keep
  // their low 8.
  std::size_t i = static_cast<std::size_t>(std::max<i16>(pos, 2)) - 2;
  while (i < line.size() && line[i] == ' ') ++i;
  const bool negative = i < line.size() && line[i] == '-';
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
  unsigned v = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    v = (v * 10 + static_cast<unsigned>(line[i] - '0')) & 0xFFFFu;
  return wrap16(negative ? -static_cast<long>(v) : static_cast<long>(v));
}

namespace {

// The word of a line (`rest`, from `pos`) as nexttoken reads it, found in
// the table through `command` (a command line's word) or `property`; each
// gives the word's number, or tablesize + 1 when it is not in the table.
template <class Command, class Property>
i16 scanword(std::string_view rest, i16 tablesize, i16& pos, std::string_view& word, Command command,
             Property property) {
  // The rest without trailing blanks; on a property line one blank stands
  // behind it, so that the last word has a separator too.
  const std::string_view r = rest.substr(0, rest.find_last_not_of(' ') + 1);
  if (!r.empty() && r[0] == kEscChar) {
    pos = 1;
    word = r.substr(1);
    return command(word);
  }
  for (;;) {
    const std::size_t from = static_cast<std::size_t>(std::max<i16>(pos, 1)) - 1;
    std::size_t at = bstr::npos;
    if (from < r.size()) {
      at = from;
      while (at < r.size() && !is_delim(r[at])) ++at;  // r.size(): the appended blank
    } else if (from == r.size()) {
      at = from;
    }
    // Positions are 16-bit: words beyond them are not read.
    if (at == bstr::npos || at + 2 > 32767) {
      pos = 1;
      return kPropertyCode;
    }
    pos = wrap16(static_cast<long>(at) + 2);
    if (at == from) continue;  // two separators in a row
    word = r.substr(from, at - from);
    const i16 n = property(word);
    return static_cast<i16>(kPropertyCode + (n > tablesize ? tablesize + 1 : n));
  }
}

// The word table's words by their first character, each list in the
// table's order and ended by 0: a property word is looked up without going
// through the whole table.
struct WordIndex {
  static constexpr std::size_t kPerLetter = 16;
  std::array<std::array<u8, kPerLetter>, 256> byfirst{};

  WordIndex() {
    std::array<std::size_t, 256> used{};
    for (i16 n = 1; n <= KEYWORDS; ++n) {
      const std::string_view w = itemword(n).word;
      const u8 c = static_cast<u8>(w[0]);
      if (used[c] + 1 < kPerLetter) byfirst[c][used[c]++] = static_cast<u8>(n);
    }
  }

  // The number of property word `w`, or KEYWORDS + 1.
  i16 property(std::string_view w) const {
    if (w.empty()) return KEYWORDS + 1;
    for (u8 n : byfirst[static_cast<u8>(w[0])]) {
      if (n == 0) break;
      if (itemword(n).word == w) return n;
    }
    return KEYWORDS + 1;
  }
};

const WordIndex& wordindex() {
  static const WordIndex index;
  return index;
}

// The number of command word `w` (its capital-letter form), or KEYWORDS + 1.
i16 commandnumber(std::string_view w) {
  for (i16 n = 1; n <= KEYWORDS; ++n)
    if (capitals_equal(itemword(n).word, w)) return n;
  return static_cast<i16>(KEYWORDS + 1);
}

// Whether `line` (its leading blanks not yet removed) makes an item.
bool makesitem_view(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos || line[first] != kEscChar) return false;
  ScannedWord w;
  WordScanner scan(line.substr(first));
  return scan.next(w) && w.code <= kCommandWords;
}

}  // namespace

i16 nexttoken(const bstr& rest, const StrArray& table, i16 tablesize, i16& pos, bstr& word) {
  std::string_view w;
  auto command = [&](std::string_view x) {
    for (i16 n = 1; n <= tablesize; ++n)
      if (capitals_equal(table(n), x)) return n;
    return static_cast<i16>(tablesize + 1);
  };
  auto property = [&](std::string_view x) {
    for (i16 n = 1; n <= tablesize; ++n) {
      const bstr& t = table(n);
      if (t.size() == x.size() && t[0] == x[0] && t == x) return n;
    }
    return static_cast<i16>(tablesize + 1);
  };
  const i16 code = scanword(rest, tablesize, pos, w, command, property);
  if (code != kPropertyCode) word.assign(w);
  return code;
}

bool makesitem(const bstr& line) { return makesitem_view(line); }

// ---------------------------------------------------------------------------
// The word scanner.

WordScanner::WordScanner(std::string_view line) : line_(line), rest_(line) {}

bstr WordScanner::takelabel() { return bstr(takelabelpart()); }

std::string_view WordScanner::takelabelpart() { return std::exchange(label_, std::string_view()); }

// Step b of a line's reading: the first quoted text of the rest, blanked out
// of it wherever it stands (quotes included), so that positions in the rest
// stay those of the line. The rest is copied the first time it changes.
// Returns the position of the text's opening quote, or npos when there was
// none (a text that is not closed, or an empty one, leaves the rest as it is,
// and so every reading after it).
std::size_t WordScanner::blankquoted() {
  if (quotefrom_ == std::string_view::npos) return quotefrom_;
  const std::size_t open = rest_.find('"', quotefrom_);
  const std::size_t close = open == std::string_view::npos ? open : rest_.find('"', open + 1);
  if (close == std::string_view::npos || close == open + 1) return quotefrom_ = std::string_view::npos;
  if (copy_.empty()) {
    copy_.assign(rest_);
    rest_ = copy_;
  }
  const std::size_t size = close - open + 1;  // the text with its quotes
  const std::string_view whole = rest_.substr(open, size);
  // Each later place first, while the first still holds the text compared.
  for (std::size_t p = rest_.find(whole, open + size); p != std::string_view::npos;
       p = rest_.find(whole, p + size))
    copy_.replace(p, size, size, ' ');
  copy_.replace(open, size, size, ' ');
  quotefrom_ = open + size;
  return open;
}

bool WordScanner::next(ScannedWord& w) {
  if (done_) return false;
  // b. The first quoted text still in the rest: a label part when the line
  // begins with it; blanked out of the rest either way, keeping the positions
  // of the line.
  const bool opensquoted = !rest_.empty() && rest_[0] == '"';
  const std::size_t open = blankquoted();
  // Only a first reading can find a text at the very beginning, so the line
  // still holds it as written.
  if (open == 0 && opensquoted) label_ = line_.substr(1, quotefrom_ - 2);
  // c.
  std::string_view word;
  const WordIndex& index = wordindex();
  w.code = scanword(rest_, KEYWORDS, pos_, word, commandnumber,
                    [&](std::string_view x) { return index.property(x); });
  w.pos = pos_;
  if (w.code < kPropertyCode) {
    w.word.assign(word);
    w.column = 2;  // behind the ESC
    done_ = true;
    return true;
  }
  if (w.code == kPropertyCode) {
    done_ = true;
    return false;
  }
  w.word.assign(word);
  w.column = static_cast<i16>(pos_ - 1 - static_cast<i16>(w.word.size()));
  return true;
}

// ---------------------------------------------------------------------------
// Reports.

bstr CompileReport::text() const {
  const bstr at = "Line No:" + numstr(line) + ". ";
  switch (fault) {
    case CompileFault::kNotCommandWord:
      return at + word + " is not a valid command word";
    case CompileFault::kPropertyOnCommandLine:
      return at + word + " is a property word on a command line";
    case CompileFault::kNotPropertyWord:
      return at + word + " is not a valid property word";
    case CompileFault::kCommandOnPropertyLine:
      return at + word + " is a command word on a property line";
    case CompileFault::kTooManyItems:
      return at + "Too many items: a dialog holds at most" + numstr(kMaxDialogItems);
    case CompileFault::kValuesTooSmall:
      return "a$() upper bound should be:" + numstr(count);
    case CompileFault::kModuleNotFound:
      return "Invalid Listname: " + word;
    case CompileFault::kNoItems:
      return "Invalid dialog box module name: " + word;
  }
  return bstr();
}

void showreport(const CompileReport& r) { progerror(r.text()); }

// ---------------------------------------------------------------------------
// The compiler.

namespace {

// One compilation: the caller's arrays, the lines as read, and where the
// reading stands.
struct CompileRun {
  const StrArray& modulelines;  // as read, with their indentation
  DialogItems& items;
  StrArray& labels;
  StrArray& values;
  const CompileReports& report;
  std::vector<std::string_view> lines;  // without leading blanks, from 1
  long n = 0;                           // the lines compiled
  long m = 0;                           // the items they make
  long k = 0;                           // the current item
  i16 usemessages = 0;

  void fault(CompileFault f, long line, const ScannedWord* w = nullptr) {
    CompileReport r;
    r.fault = f;
    r.line = line;
    if (w) {
      r.word = w->word;
      r.column = static_cast<long>(modulelines(line).size() - lines[line].size()) + w->column;
    } else if (line > 0) {
      r.column = static_cast<long>(modulelines(line).size() - lines[line].size()) + 1;
    }
    report(r);
  }
};

// 2. Leading blanks do not count; the caller's lines stay as read, with
// their indentation, since they are written back into the file for "store".
// m counts the command lines that make an item: a command line whose word
// is rejected makes none, so the arrays hold only the items that are made.
void countitems(CompileRun& run) {
  run.n = run.modulelines.ubound();
  run.lines.assign(static_cast<std::size_t>(std::max(run.n, 0L)) + 1, std::string_view());
  for (long i = 1; i <= run.n; ++i) {
    const std::string_view line = run.modulelines(i);
    const std::size_t indent = line.find_first_not_of(' ');
    run.lines[i] = indent == std::string_view::npos ? std::string_view() : line.substr(indent);
    if (!makesitem_view(run.lines[i])) continue;
    // The run loop keeps the item to go on at in 7 bits (the eighth marks a
    // first run): an item beyond them would send the dialog round its
    // measure phase for ever. The items behind are not compiled.
    if (run.m == kMaxDialogItems) {
      run.fault(CompileFault::kTooManyItems, i);
      run.n = i - 1;
      return;
    }
    ++run.m;
  }
}

// 3. The values array: the caller's initial values, sized when it is empty.
void sizevalues(CompileRun& run) {
  if (run.values.ubound() < 1) {
    run.values.redim(0, run.m);
  } else if (run.values.ubound() < run.m) {
    CompileReport r;
    r.fault = CompileFault::kValuesTooSmall;
    r.count = run.m;
    run.report(r);
  }
}

// 4. - 5. Labels afresh; the items re-dimensioned when their number
// changed, keeping what callers preset in element 0.
void sizeitemarrays(CompileRun& run) {
  run.labels.redim(0, run.m);
  DialogItems& items = run.items;
  if (items.ubound() == run.m) return;
  const DialogItem head = items(items.lbound());
  items.redim(0, run.m);
  items(0).win.row = head.win.row;
  items(0).win.col = head.win.col;
  items(0).win.style = head.win.style;
  items(0).opts = head.opts;
  items(0).state = head.state;
}

// d. A command line: a new item, or a report.
void commandline(CompileRun& run, long i, const ScannedWord& w) {
  if (w.code > KEYWORDS) return run.fault(CompileFault::kNotCommandWord, i, &w);
  if (w.code > kCommandWords) return run.fault(CompileFault::kPropertyOnCommandLine, i, &w);
  const long k = ++run.k;
  DialogItem& item = run.items(k);
  item.type = static_cast<u8>(itemword(w.code).bits);
  item.opts = 0;
  item.place = 0;
  // Text and message items show the parts their value selects; two NULs
  // stand for "none chosen".
  StrArray& values = run.values;
  if ((item.type == kItemText || item.type == kItemMessage) && values.in_range(k) && values(k).size() < 2)
    values(k).append(2 - values(k).size(), '\0');
}

// e. A word on a property or text line: applied to the current item, or a
// report. Numbers and quoted values come from the line itself, whose quoted
// texts are still there.
void propertyword(CompileRun& run, long i, const ScannedWord& w) {
  const i16 x = static_cast<i16>(w.code - kPropertyCode);
  if (x > KEYWORDS) return run.fault(CompileFault::kNotPropertyWord, i, &w);
  if (x <= kCommandWords) return run.fault(CompileFault::kCommandOnPropertyLine, i, &w);
  applyword(itemword(x), run.lines[i], i, w.pos, run.k, run.items(run.k), run.values, run.usemessages);
}

// 8. Line i, one word at a time (a - g); its first quoted text is a label
// part of the current item when the line begins with it.
void compileline(CompileRun& run, long i) {
  WordScanner scan(run.lines[i]);
  ScannedWord w;
  auto takelabel = [&] {
    const std::string_view t = scan.takelabelpart();
    if (!t.empty()) run.labels(run.k).append(t).push_back(kCrChar);
  };
  while (scan.next(w)) {
    takelabel();
    if (w.code < kPropertyCode)
      commandline(run, i, w);
    else
      propertyword(run, i, w);
  }
  takelabel();
}

}  // namespace

i16 compilemodule(const StrArray& modulelines, DialogItems& items, StrArray& labels, StrArray& values,
                  const CompileReports& report) {
  CompileRun run{modulelines, items, labels, values, report, {}};
  countitems(run);
  sizevalues(run);
  sizeitemarrays(run);
  for (long i = 1; i <= run.n; ++i) compileline(run, i);
  return static_cast<i16>(run.k);
}

i16 compilemodule(const StrArray& modulelines, DialogItems& items, StrArray& labels, StrArray& values) {
  return compilemodule(modulelines, items, labels, values, showreport);
}

i16 loaddialog(DialogItems& items, const bstr& name, StrArray& lines, StrArray& comments, StrArray& labels,
               StrArray& values, DialogState& state, i16 colour, const CompileReports& report) {
  (void)colour;
  lines.redim(0, 0);
  comments.redim(0, 0);
  labels.redim(0, 0);
  screenstate().hitarea = 0;  // no requested item
  items(items.lbound()).state = kPhaseMeasure;
  state.current = kFirstRun;
  state.module = name;
  if (!readmodule(name, lines, comments, state.startpos, state.endpos)) {
    CompileReport r;
    r.fault = CompileFault::kModuleNotFound;
    r.word = name;
    report(r);
    return FALSE;
  }
  const i16 count = compilemodule(lines, items, labels, values, report);
  cleardialogengine();
  if (count == 0) {
    CompileReport r;
    r.fault = CompileFault::kNoItems;
    r.word = name;
    report(r);
  }
  return TRUE;
}

i16 loaddialog(DialogItems& items, const bstr& name, StrArray& lines, StrArray& comments, StrArray& labels,
               StrArray& values, DialogState& state, i16 colour) {
  return loaddialog(items, name, lines, comments, labels, values, state, colour, showreport);
}

}  // namespace cdfkit
