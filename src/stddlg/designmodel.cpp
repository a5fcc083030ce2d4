#include "stddlg/designmodel.h"

#include <algorithm>
#include <set>

#include "cdf/compiler.h"
#include "cdf/itemwords.h"
#include "cdf/modulewriter.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

// The size a new module's dialog starts with.
constexpr u8 kNewDialogWide = 30;
constexpr u8 kNewDialogHigh = 6;

bool sameitem(const DialogItem& a, const DialogItem& b) {
  return a.type == b.type && a.win.row == b.win.row && a.win.col == b.win.col && a.win.wide == b.win.wide &&
         a.win.high == b.win.high && a.win.style == b.win.style && a.place == b.place && a.opts == b.opts &&
         a.value == b.value && a.state == b.state && a.msgitem == b.msgitem;
}

bstr entry(const StrArray& a, long k) { return a.in_range(k) ? a(k) : bstr(); }

// Item k of `a` and item j of `b` alike: record (all but the store line),
// label and values entry.
bool sameentry(const DesignSnapshot& a, long k, const DesignSnapshot& b, long j) {
  return sameitem(a.items(k), b.items(j)) && entry(a.labels, k) == entry(b.labels, j) &&
         entry(a.values, k) == entry(b.values, j);
}

void append(StrArray& to, const bstr& s) {
  to.redim_preserve(to.lbound(), to.ubound() + 1);
  to(to.ubound()) = s;
}

// Compiles module lines into a snapshot; the reports go to `report`.
void compileinto(const StrArray& lines, DesignSnapshot& s, const CompileReports& report) {
  s.items.redim(0, 0);
  s.labels.redim(0, 0);
  s.values.redim(0, 0);
  compilemodule(lines, s.items, s.labels, s.values, report);
  const long n = s.items.ubound();
  s.labels.redim_preserve(0, n);
  s.values.redim_preserve(0, n);
}

// The lines of module lines(1..n) cut at the items' command lines.
void splitsources(const StrArray& lines, const StrArray& comments, std::vector<DesignSource>& out) {
  out.assign(1, DesignSource{});
  for (long i = 1; i <= lines.ubound(); ++i) {
    if (makesitem(lines(i))) out.emplace_back();
    append(out.back().lines, lines(i));
    append(out.back().comments, entry(comments, i));
  }
}

// "usemessage" gives the n-th item that has it item n as its message, in
// module order: after items moved, came or went, the numbers are those the
// module's lines give.
void countmessages(DesignSnapshot& s) {
  u8 count = 0;
  for (long k = 0; k <= s.items.ubound(); ++k)
    if (s.items(k).msgitem != 0) s.items(k).msgitem = ++count;
}

template <class T>
void swapentries(BArray<T>& a, long i, long j) {
  std::swap(a(i), a(j));
}

// The kind of a module line: 0 a command line, 1 a text line, 2 a property
// line, 3 one that holds nothing but (perhaps) a comment.
int lineclass(const bstr& line) {
  const bstr l = ltrim(line);
  if (l.empty()) return 3;
  if (l[0] == '\x1b') return 0;
  return l[0] == '"' ? 1 : 2;
}

// The comments of an item's lines as read, put on the written lines of the
// same kind in order (the ones left over on the last of that kind); lines
// that held only a comment follow the item's lines.
void carrycomments(const DesignSource& src, const StrArray& written, StrArray& lines, StrArray& comments) {
  const long first = lines.ubound() + 1;
  for (long i = 1; i <= written.ubound(); ++i) {
    append(lines, written(i));
    append(comments, bstr());
  }
  long next[3] = {first, first, first};
  long last[3] = {0, 0, 0};
  for (long i = first; i <= lines.ubound(); ++i) last[lineclass(lines(i))] = i;
  StrArray alone(0, 0);
  for (long i = 1; i <= src.lines.ubound(); ++i) {
    if (src.comments(i).empty()) continue;
    const int c = lineclass(src.lines(i));
    if (c == 3) {
      append(alone, src.lines(i) + src.comments(i));
      continue;
    }
    while (next[c] <= lines.ubound() && lineclass(lines(next[c])) != c) ++next[c];
    long at = next[c] <= lines.ubound() ? next[c]++ : last[c];
    if (at == 0) at = lines.ubound();
    if (at < first) {
      append(alone, src.comments(i));
      continue;
    }
    comments(at) += src.comments(i);
  }
  for (long i = 1; i <= alone.ubound(); ++i) {
    append(lines, bstr());
    append(comments, alone(i));
  }
}

// The lines of item k: its own as read, or the module writer's with the
// comments of its own lines.
void appenditem(const Design& d, long k, bool own, StrArray& lines, StrArray& comments) {
  const DesignSnapshot& s = d.current;
  const long origin = s.origin[static_cast<std::size_t>(k)];
  const DesignSource* src = origin >= 0 ? &d.sources[static_cast<std::size_t>(origin)] : nullptr;
  if (own) {
    for (long i = 1; i <= src->lines.ubound(); ++i) {
      append(lines, src->lines(i));
      append(comments, src->comments(i));
    }
    return;
  }
  StrArray written(0, 0);
  writeitemlines(s.items, k, s.labels, s.values, written);
  carrycomments(src ? *src : DesignSource{}, written, lines, comments);
}

void writedesign(const Design& d, const std::set<long>& rewrite, StrArray& lines, StrArray& comments) {
  const DesignSnapshot& s = d.current;
  lines.redim(0, 0);
  comments.redim(0, 0);
  for (long k = 0; k <= s.items.ubound(); ++k) {
    const long origin = s.origin[static_cast<std::size_t>(k)];
    const bool own = origin >= 0 && !rewrite.count(k) && sameentry(s, k, d.loaded, origin);
    appenditem(d, k, own, lines, comments);
  }
}

}  // namespace

bool DesignSnapshot::operator==(const DesignSnapshot& o) const {
  if (items.ubound() != o.items.ubound() || origin != o.origin) return false;
  for (long k = 0; k <= items.ubound(); ++k)
    if (!sameentry(*this, k, o, k)) return false;
  return true;
}

void opendesign(Design& d, const bstr& name, const StrArray& lines, const StrArray& comments, bool exists) {
  d = Design{};
  d.name = name;
  d.exists = exists;
  d.filelines = lines;
  d.filecomments = comments;
  splitsources(lines, comments, d.sources);
  compileinto(lines, d.loaded, [](const CompileReport&) {});
  d.loaded.origin.resize(static_cast<std::size_t>(d.loaded.items.ubound() + 1));
  for (long k = 0; k <= d.loaded.items.ubound(); ++k) d.loaded.origin[static_cast<std::size_t>(k)] = k;
  d.current = d.loaded;
  if (!exists) {
    d.current.items(0).win.wide = kNewDialogWide;
    d.current.items(0).win.high = kNewDialogHigh;
    d.current.origin[0] = -1;
  }
  d.saved = d.current;
  d.selected = d.items() >= 1 ? 1 : 0;
}

void keepforundo(Design& d) {
  d.undo.push_back(d.current);
  d.redo.clear();
}

bool undodesign(Design& d) {
  if (d.undo.empty()) return false;
  d.redo.push_back(std::move(d.current));
  d.current = std::move(d.undo.back());
  d.undo.pop_back();
  d.selected = std::min(d.selected, d.items());
  return true;
}

bool redodesign(Design& d) {
  if (d.redo.empty()) return false;
  d.undo.push_back(std::move(d.current));
  d.current = std::move(d.redo.back());
  d.redo.pop_back();
  d.selected = std::min(d.selected, d.items());
  return true;
}

void moveitem(Design& d, long k, int rows, int cols, const WindowRec& placed) {
  keepforundo(d);
  DialogItem& it = d.current.items(k);
  it.win.row = static_cast<u8>(std::clamp(placed.row + rows, 1, 255));
  it.win.col = static_cast<u8>(std::clamp(placed.col + cols, 1, 255));
  it.place = static_cast<u8>(it.place & ~(kPlaceRowBits | kPlaceColBits));
}

void sizeitem(Design& d, long k, int wide, int high, const WindowRec& placed) {
  keepforundo(d);
  DialogItem& it = d.current.items(k);
  if (wide != 0) it.win.wide = static_cast<u8>(std::clamp(placed.wide + wide, 1, 255));
  if (high != 0) it.win.high = static_cast<u8>(std::clamp(placed.high + high, 1, 255));
}

bool reorderitem(Design& d, long k, int step) {
  const long j = k + step;
  if (k < 1 || j < 1 || j > d.items()) return false;
  keepforundo(d);
  DesignSnapshot& s = d.current;
  swapentries(s.items, k, j);
  swapentries(s.labels, k, j);
  swapentries(s.values, k, j);
  std::swap(s.origin[static_cast<std::size_t>(k)], s.origin[static_cast<std::size_t>(j)]);
  countmessages(s);
  d.selected = j;
  return true;
}

void deleteitem(Design& d, long k) {
  if (k < 1 || k > d.items()) return;
  keepforundo(d);
  DesignSnapshot& s = d.current;
  const long n = s.items.ubound();
  for (long i = k; i < n; ++i) {
    s.items(i) = s.items(i + 1);
    s.labels(i) = s.labels(i + 1);
    s.values(i) = s.values(i + 1);
  }
  s.origin.erase(s.origin.begin() + k);
  s.items.redim_preserve(0, n - 1);
  s.labels.redim_preserve(0, n - 1);
  s.values.redim_preserve(0, n - 1);
  countmessages(s);
  d.selected = std::min(k, n - 1);
}

long additem(Design& d, long k, u8 kind) {
  keepforundo(d);
  DesignSnapshot& s = d.current;
  const long n = s.items.ubound();
  const long at = std::clamp(k, 0L, n) + 1;
  s.items.redim_preserve(0, n + 1);
  s.labels.redim_preserve(0, n + 1);
  s.values.redim_preserve(0, n + 1);
  for (long i = n + 1; i > at; --i) {
    s.items(i) = s.items(i - 1);
    s.labels(i) = s.labels(i - 1);
    s.values(i) = s.values(i - 1);
  }
  s.origin.insert(s.origin.begin() + at, -1);
  DialogItem it;
  it.type = kind;
  bstr label;
  if (at == 1) {
    it.win.row = 1;
    it.win.col = 2;
  } else {
    it.place = kPlaceNextRow | kPlaceSameCol;
  }
  switch (kind) {
    case kItemText:
      label = "Text\r";
      break;
    case kItemMenu:
      label = " OK , Cancel \r";
      it.win.style = kStyleBox;
      break;
    case kItemEdit:
      label = "Field  \r";
      it.win.wide = 20;
      break;
    case kItemPicklist:
      it.win.wide = 16;
      it.win.high = 5;
      it.win.style = kStyleBox;
      break;
    case kItemCheckbox:
      label = "Check box\r";
      break;
    case kItemMessage:
      label = "Message\r";
      break;
    case kItemResult:
      it.win.wide = 10;
      break;
    default:
      break;
  }
  s.items(at) = it;
  s.labels(at) = label;
  // As the compiler gives text and message items: no part chosen.
  s.values(at) = kind == kItemText || kind == kItemMessage ? bstr(2, '\0') : bstr();
  countmessages(s);
  d.selected = at;
  return at;
}

bool setitemlines(Design& d, long k, const StrArray& text, const bstr& words, bstr& fault) {
  const DesignSnapshot& s = d.current;
  if (k < 0 || k > s.items.ubound()) return false;
  // The item alone, compiled as a module of its own.
  StrArray lines(0, 0);
  if (k > 0) append(lines, bstr(1, '\x1b') + kindname(s.items(k).type));
  for (long i = text.lbound(); i <= text.ubound(); ++i) {
    if (i < 1) continue;
    if (text(i).find('"') != bstr::npos) {
      fault = "A label line holds a double quote";
      return false;
    }
    append(lines, "\"" + text(i) + "\"");
  }
  append(lines, words);
  DesignSnapshot one;
  fault.clear();
  compileinto(lines, one, [&fault](const CompileReport& r) {
    if (fault.empty()) fault = r.text();
  });
  const long j = k > 0 ? 1 : 0;
  if (!fault.empty() || one.items.ubound() < j) return false;
  DesignSnapshot next = d.current;
  next.items(k) = one.items(j);
  next.labels(k) = one.labels(j);
  next.values(k) = one.values(j);
  countmessages(next);
  if (next == d.current) return true;  // the lines say what the item is already
  keepforundo(d);
  d.current = std::move(next);
  return true;
}

void designlines(const Design& d, StrArray& lines, StrArray& comments) {
  std::set<long> rewrite;
  for (int pass = 0; pass < 4; ++pass) {
    writedesign(d, rewrite, lines, comments);
    DesignSnapshot check;
    compileinto(lines, check, [](const CompileReport&) {});
    bool same = check.items.ubound() == d.current.items.ubound();
    for (long k = 0; same && k <= check.items.ubound(); ++k)
      if (!sameentry(check, k, d.current, k) && !rewrite.count(k)) {
        rewrite.insert(k);
        same = false;
      }
    if (same) return;
  }
}

bstr itemwordline(const Design& d, long k) {
  StrArray written(0, 0);
  writeitemlines(d.current.items, k, d.current.labels, d.current.values, written);
  const long first = k > 0 ? 2 : 1;  // behind the command line
  for (long i = first; i <= written.ubound(); ++i)
    if (written(i).empty() || written(i)[0] != '"') return written(i);
  return {};
}

void itemlabelparts(const Design& d, long k, StrArray& parts) {
  parts.redim(0, 0);
  bstr label = entry(d.current.labels, k);
  std::size_t from = 0;
  while (from < label.size()) {
    std::size_t cr = label.find('\r', from);
    if (cr == bstr::npos) cr = label.size();
    append(parts, label.substr(from, cr - from));
    from = cr + 1;
  }
}

bstr kindname(u8 kind) {
  if (kind == kItemDialog || kind > kLastItemKind) return "DIALOG";
  return ucase(bstr(itemword(kind).word));
}

bstr placementwords(const DialogItem& item) {
  bstr out;
  for (i16 n = kCommandWords + 1; n <= KEYWORDS; ++n) {
    const ItemWord& w = itemword(n);
    if (w.sets == WordSets::kPlace && (item.place & w.bits)) out += (out.empty() ? "" : " ") + bstr(w.word);
  }
  return out;
}

}  // namespace cdfkit
