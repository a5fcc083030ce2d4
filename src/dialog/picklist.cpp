#include "dialog/picklist.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <numeric>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/dialogengine.h"
#include "cdf/sizing.h"
#include "dialog/messages.h"
#include "fields/editfield.h"
#include "platform/cp437.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

// Alt+= changes the current entry, as Ins adds one.
constexpr i16 kChangeKey = kScanAltEqual;

constexpr u8 kNeverUsed = 64;
constexpr u8 kRecentlyUsed = 160;
constexpr u8 kHalveAbove = 80;

// A list is a StrArray (the navigator's callers) or an EntryList (a list
// module, held as its text); both are reached through these.
std::string_view entry(const StrArray& list, isize i) { return list(i); }
std::string_view entry(const EntryList& list, isize i) { return list(i); }
void setentry(StrArray& list, isize i, std::string_view text) { list(i).assign(text); }
void setentry(EntryList& list, isize i, std::string_view text) { list.set(i, text); }
// Entry `from` takes the place of `to`, `from` is left to be overwritten.
void moveentry(StrArray& list, isize to, isize from) { list(to) = std::move(list(from)); }
void moveentry(EntryList& list, isize to, isize from) { list.move(to, from); }
void ensure(StrArray& list, isize n) {
  if (list.ubound() < n) list.redim_preserve(0, n);
}
void ensure(EntryList& list, isize n) { list.grow(n); }
i16 widthof(const EntryList& list, isize n) {
  long widest = 0;
  for (isize i = 1; i <= std::min<isize>(n, list.ubound()); ++i) widest = std::max(widest, list.width(i));
  return static_cast<i16>(std::min<long>(widest, 32767));
}
// Entries 1..n in the order `order` gives.
void reorder(StrArray& list, const std::vector<isize>& order) {
  std::vector<bstr> entries(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) entries[k] = std::move(list(order[k]));
  for (std::size_t k = 0; k < order.size(); ++k) list(static_cast<long>(k) + 1) = std::move(entries[k]);
}
void reorder(EntryList& list, const std::vector<isize>& order) { list.reorder(order); }

// The index of the last non-empty entry.
template <class List>
isize lastentry(const List& list) {
  for (isize i = list.ubound(); i >= 1; --i)
    if (!entry(list, i).empty()) return i;
  return 0;
}

bool learning(u16 mode) { return (mode & kListLearn) != 0; }

// TRUE when mouse area `area` is another item's lying over the list window:
// it begins inside the window, but not at its first cell, where the list's
// own item begins.
bool overlies(u8 area, const WindowRec& win) {
  const auto& areas = screenstate().mouseareas;
  if (area == 0 || area == 255 || !areas.in_range(area)) return false;
  const WindowRec& a = areas(area);
  const bool inside =
      a.row >= win.row && a.row < win.row + win.high && a.col >= win.col && a.col < win.col + win.wide;
  return inside && (a.row != win.row || a.col != win.col);
}

// A usage line starts with "*". A learn list whose last entry is anything
// else has none yet: taking that entry for one would lose it from the
// module when the list is written back.
bool isusageline(std::string_view line) { return !line.empty() && line[0] == '*'; }

// Entries shown: the count less the usage line of a learn list.
template <class List>
isize shownentries(const List& list, u16 mode) {
  isize n = lastentry(list);
  if (learning(mode) && n > 0 && isusageline(entry(list, n))) --n;
  return n;
}

// The capital of every code (cp437::upper), looked up once a search.
using Capitals = std::array<u8, 256>;
const Capitals& capitals() {
  static const Capitals table = [] {
    Capitals t{};
    for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = cp437::upper(static_cast<u8>(c));
    return t;
  }();
  return table;
}

// Case is ignored, as users type without regard to it, for every letter
// code page 437 has in both forms.
bool beginswith(std::string_view entry, std::string_view prefix, const Capitals& upper) {
  if (entry.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (upper[static_cast<u8>(entry[i])] != upper[static_cast<u8>(prefix[i])]) return false;
  return true;
}

// First entry from `from` to n that begins with `text`, 0 when none.
template <class List>
isize findprefix(const List& list, isize n, isize from, const bstr& text) {
  const Capitals& upper = capitals();
  for (isize i = std::max<isize>(from, 1); i <= n; ++i)
    if (beginswith(entry(list, i), text, upper)) return i;
  return 0;
}

// The entry equal to `text`, 0 when none. Entries are compared exactly, so a
// change of capitals alone makes a different entry.
template <class List>
isize findentry(const List& list, isize n, std::string_view text) {
  for (isize i = 1; i <= n; ++i)
    if (entry(list, i) == text) return i;
  return 0;
}

// TRUE when `a` comes before `b` in the order of their capitals (ucase),
// without a copy of either.
bool casebefore(std::string_view a, std::string_view b) {
  auto upper = [](char c) {
    auto u = static_cast<u8>(c);
    return u >= 'a' && u <= 'z' ? static_cast<u8>(u - 32) : u;
  };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const u8 x = upper(a[i]), y = upper(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

// Sorts entries 1..n as the option word says; the counters move with their
// entries and `current` follows its entry. Entries of equal keys keep their
// order; a list already in order is left untouched.
template <class List>
void sortlist(List& list, bstr& counters, isize n, u16 mode, isize& current) {
  u16 kind = mode & kListSortMask;
  bool bycounter = learning(mode);
  if (!bycounter && kind != kListSortUp && kind != kListSortDown) return;
  // A list in order already stays as it is (the sorts keep equal keys in
  // their order), without the order worked out.
  bool inorder = true;
  for (isize i = 2; i <= n && inorder; ++i) {
    if (bycounter)
      inorder = static_cast<u8>(counters[static_cast<std::size_t>(i - 2)]) >=
                static_cast<u8>(counters[static_cast<std::size_t>(i - 1)]);
    else
      inorder = kind == kListSortUp ? !casebefore(entry(list, i), entry(list, i - 1))
                                    : !casebefore(entry(list, i - 1), entry(list, i));
  }
  if (inorder) return;
  std::vector<isize> order(static_cast<std::size_t>(n));
  if (bycounter) {
    // The most used first: a counting sort on the one-byte counters.
    std::vector<std::size_t> at(257, 0);
    for (isize i = 0; i < n; ++i) ++at[255 - static_cast<u8>(counters[static_cast<std::size_t>(i)]) + 1];
    for (std::size_t v = 1; v < at.size(); ++v) at[v] += at[v - 1];
    for (isize i = 0; i < n; ++i)
      order[at[255 - static_cast<u8>(counters[static_cast<std::size_t>(i)])]++] = i + 1;
  } else {
    std::iota(order.begin(), order.end(), isize{1});
    std::stable_sort(order.begin(), order.end(), [&](isize a, isize b) {
      return kind == kListSortUp ? casebefore(entry(list, a), entry(list, b))
                                 : casebefore(entry(list, b), entry(list, a));
    });
  }
  bool same = true;
  for (isize i = 1; i <= n && same; ++i) same = order[static_cast<std::size_t>(i - 1)] == i;
  if (same) return;
  reorder(list, order);
  isize found = current;
  bstr moved = bycounter ? bstr(counters.size(), static_cast<char>(kNeverUsed)) : bstr();
  for (isize i = 1; i <= n; ++i) {
    const isize from = order[static_cast<std::size_t>(i - 1)];
    if (bycounter) moved[static_cast<std::size_t>(i - 1)] = counters[static_cast<std::size_t>(from - 1)];
    if (from == current) found = i;
  }
  if (bycounter) counters = std::move(moved);
  current = found;
}

// Takes the usage line out of a learn list: `counters` gets one counter per
// remaining entry (code 64 for those the line does not reach).
// A list module's usage line is lifted out and, when it comes back as it
// was, put back in its place: the list has not changed.
struct TakenUsage {
  isize at = 0;
  EntryList::Span span;
};
void liftentry(StrArray& list, isize i, TakenUsage&) { list(i).clear(); }
void liftentry(EntryList& list, isize i, TakenUsage& taken) {
  taken.at = i;
  taken.span = list.lift(i);
}
bool putback(StrArray&, isize, const bstr&, const TakenUsage&) { return false; }
bool putback(EntryList& list, isize i, const bstr& counters, const TakenUsage& taken) {
  if (taken.at != i) return false;
  const std::string_view old = list.text(taken.span);
  if (old.size() != counters.size() + 1 || old.substr(1) != counters) return false;
  list.putback(i, taken.span);
  return true;
}

template <class List>
void takeusage(List& list, isize& n, bstr& counters, TakenUsage& taken) {
  counters.clear();
  taken = TakenUsage{};
  if (n > 0 && isusageline(entry(list, n))) {
    counters.assign(entry(list, n).substr(1));
    liftentry(list, n, taken);
    n = lastentry(list);
  }
  if (counters.size() < static_cast<std::size_t>(n))
    counters.append(static_cast<std::size_t>(n) - counters.size(), static_cast<char>(kNeverUsed));
  counters.resize(static_cast<std::size_t>(n));
}

// Puts the usage line back behind entry n.
template <class List>
void putusage(List& list, isize n, const bstr& counters, const TakenUsage& taken) {
  ensure(list, n + 1);
  if (!putback(list, n + 1, counters, taken)) setentry(list, n + 1, "*" + counters);
}

// One entry cut or padded to `width` cells.
bstr fitted(std::string_view entry, long width) {
  if (width <= 0) return bstr();
  bstr s(entry.substr(0, static_cast<std::size_t>(std::min<long>(width, static_cast<long>(entry.size())))));
  if (static_cast<long>(s.size()) < width)
    s.append(static_cast<std::size_t>(width - static_cast<long>(s.size())), ' ');
  return s;
}

// The window made wide enough for the entries (the pick-list size rule).
// TRUE when it changed.
template <class List>
i16 widenfor(WindowRec& win, const List& list, isize n, i16 colour, bool& moved) {
  moved = false;
  i16 need = widthof(list, n);
  if (need <= win.wide) return FALSE;
  WindowRec next = win;
  next.wide = wrap8(need);
  winfit(next);
  if (next.col == win.col && next.wide <= win.wide) return FALSE;
  moved = next.col != win.col;
  if (win.number != 0) {
    if (moved) {
      winclose(win.number);
      win.row = next.row, win.col = next.col, win.wide = next.wide;
      winopen(win, colour);
    } else {
      win.wide = next.wide;
      winresize(win, colour);
    }
  } else {
    win.row = next.row, win.col = next.col, win.wide = next.wide;
  }
  return TRUE;
}

// Removes entry i (later entries move up), with its usage counter.
template <class List>
void deleteentry(List& list, isize i, u16 mode) {
  isize n = lastentry(list);
  if (i < 1 || i > n) return;
  bool usage = learning(mode) && isusageline(entry(list, n));
  if (usage && static_cast<std::size_t>(i) < entry(list, n).size()) {
    bstr line(entry(list, n));
    line.erase(static_cast<std::size_t>(i), 1);
    setentry(list, n, line);
  }
  for (isize k = i; k < n; ++k) moveentry(list, k, k + 1);
  setentry(list, n, {});
}

// Adds `text` behind the last entry (in front of a usage line). The index of
// the new entry, or of the equal one already there; 0 for an empty text.
template <class List>
isize addentry(List& list, const bstr& text, u16 mode, bool& added) {
  added = false;
  if (text.empty()) return 0;
  isize shown = shownentries(list, mode);
  if (isize same = findentry(list, shown, text)) return same;
  isize n = lastentry(list);
  ensure(list, n + 1);
  if (shown < n) moveentry(list, n + 1, n);
  setentry(list, shown + 1, text);
  added = true;
  return shown + 1;
}

// Comments of a module that was read, handed to the lines they were on after
// the lines moved about: by the text of the line, the usage line keeping its
// own.
StrArray movedcomments(const StrArray& oldlines, const StrArray& oldcomments, const StrArray& lines,
                       u16 mode) {
  StrArray out(0, std::max<long>(0, lines.ubound()));
  std::map<bstr, std::vector<bstr>> bytext;
  bstr usagecomment;
  isize oldn = lastentry(oldlines);
  for (long i = oldlines.ubound(); i >= 1; --i) {
    if (!oldcomments.in_range(i) || oldcomments(i).empty()) continue;
    if (i == oldn && learning(mode) && isusageline(oldlines(i)))
      usagecomment = oldcomments(i);
    else
      bytext[oldlines(i)].push_back(oldcomments(i));
  }
  isize n = lastentry(lines);
  for (isize i = 1; i <= lines.ubound(); ++i) {
    if (i == n && learning(mode) && isusageline(lines(i))) {
      out(i) = usagecomment;
      continue;
    }
    auto it = bytext.find(lines(i));
    if (it == bytext.end() || it->second.empty()) continue;
    out(i) = std::move(it->second.back());
    it->second.pop_back();
  }
  return out;
}

// The entries 1..n of `list` are the lines of module body `body`, as
// samelines compares them, without cutting the body into an array.
bool sameentries(const EntryList& list, std::string_view body) {
  if (!list.changed()) return true;
  const isize n = lastentry(list);
  isize last = 0;
  bool same = true;
  eachmoduleline(body, [&](i32 k, std::string_view line, std::string_view) {
    if (k <= n && list(k) != line) same = false;
    if (!line.empty()) last = k;
  });
  return same && last == n;
}

template <class List>
bool samelines(const List& a, const StrArray& b) {
  isize n = lastentry(a);
  if (n != lastentry(b)) return false;
  for (isize i = 1; i <= n; ++i)
    if (entry(a, i) != b(i)) return false;
  return true;
}

// Writes a list back in place of its module's lines when it differs from
// what was read, where the module stands now.
template <class List>
void writelist(const bstr& name, const List& list, const StrArray& oldlines, const StrArray& oldcomments,
               i32& startpos, i32& endpos, u16 mode) {
  if (samelines(list, oldlines)) return;
  StrArray lines(0, lastentry(list));
  for (isize i = 1; i <= lines.ubound(); ++i) lines(i).assign(entry(list, i));
  storemodule(name, oldlines, oldcomments, lines, movedcomments(oldlines, oldcomments, lines, mode), startpos,
              endpos);
}

// writelist for a list module held as its text, which it writes back without
// cutting the body into arrays: the comments go with the lines as
// movedcomments hands them out.
void writeentries(const bstr& name, const EntryList& list, u16 mode) {
  // The comments read, in file order; the usage line's stays its own.
  struct Noted {
    std::string_view line, comment;
  };
  std::vector<Noted> noted;
  std::string_view lastline;
  std::size_t lastnoted = 0;  // 1 + the last line's place in `noted`, 0 without a comment
  eachmoduleline(list.body(), [&](i32, std::string_view line, std::string_view comment) {
    if (!comment.empty()) noted.push_back({line, comment});
    if (!line.empty()) lastline = line, lastnoted = comment.empty() ? 0 : noted.size();
  });
  std::string_view usagecomment;
  if (learning(mode) && isusageline(lastline) && lastnoted > 0) {
    usagecomment = noted[lastnoted - 1].comment;
    noted.erase(noted.begin() + static_cast<std::ptrdiff_t>(lastnoted - 1));
  }
  std::map<std::string_view, std::vector<std::string_view>> bytext;
  for (const Noted& c : noted) bytext[c.line].push_back(c.comment);
  std::map<std::string_view, std::size_t> taken;

  const isize n = lastentry(list);
  bstr text;
  std::size_t size = 0;
  for (isize i = 1; i <= n; ++i) size += list(i).size() + 2;
  text.reserve(size + 2);
  for (isize i = 1; i <= n; ++i) {
    const std::string_view line = list(i);
    text.append(line);
    if (i == n && learning(mode) && isusageline(line)) {
      text.append(usagecomment);
    } else if (auto it = bytext.find(line); it != bytext.end()) {
      std::size_t& next = taken[line];
      if (next < it->second.size()) text.append(it->second[next++]);
    }
    text.append("\r\n");
  }
  while (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
  text.append("\r\n");
  storemoduletext(name, list.body(), text);
}

bstr withouttrailingcr(bstr s) {
  while (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

template <class List>
void drawentries(WindowRec& win, const List& list, isize& current, isize& scrolloffset, u16 mode,
                 i16 highlight, i16 colour) {
  isize n = lastentry(list);
  isize cols = mode & kListFourColumns ? 4 : 1;
  isize colwidth = std::max<isize>(1, win.wide / cols);
  isize high = std::max<isize>(1, win.high);
  isize rows = (n + cols - 1) / cols;

  // 1. The current entry's row stays visible.
  isize first = std::max<isize>(0, scrolloffset) / cols;
  if (current > 0) {
    isize row = (current - 1) / cols;
    if (row < first) first = row;
    if (row >= first + high) first = row - high + 1;
  }
  scrolloffset = first * cols;
  // 2. An empty list has no current entry.
  if (n == 0) {
    scrolloffset = -1;
    current = 0;
  }

  // 3. The rows; in four columns each entry leaves one blank before the next.
  bool marked = (mode & kListDisplay) == 0;
  long entrywidth = cols > 1 ? colwidth - 1 : win.wide;
  for (long r = 0; r < high; ++r) {
    int row = win.row + static_cast<int>(r);
    long e = (first + r) * cols + 1;
    if (e > n) {
      setcolorset(colour);
      printat(row, win.col, space(win.wide));
      continue;
    }
    int col = win.col;
    for (long c = 0; c < cols; ++c, ++e) {
      long cellwidth = c + 1 < cols ? colwidth : win.wide - c * colwidth;
      std::string_view text = e <= n ? entry(list, e) : std::string_view();
      bool hot = marked && e == current;
      setcolorset(hot ? wrap16(colour + highlight) : colour);
      printat(row, col, fitted(text, std::min(entrywidth, cellwidth)));
      if (cellwidth > entrywidth) {
        setcolorset(colour);
        printat(row, col + static_cast<int>(entrywidth), space(cellwidth - entrywidth));
      }
      col += static_cast<int>(cellwidth);
    }
  }

  // 4. Where the visible rows stand among all rows. The indicator counts in
  // 16 bits: a longer list is shown to it in proportion, the arrows still
  // telling whether rows lie above and below.
  i16 attr = 0;
  i32 hchars = 0, vchars = 0;
  scrollstyle(win, wrap16(colour + 1), attr, hchars, vchars);
  isize last = std::max<isize>(1, rows), top = first + 1;
  constexpr isize kMostRows = 32767;
  if (last > kMostRows) {
    const isize over = last - high, scaledover = kMostRows - high;
    top = 1 + static_cast<isize>(static_cast<double>(first) * static_cast<double>(scaledover) /
                                 static_cast<double>(over));
    if (first > 0) top = std::max<isize>(top, 2);
    if (first < over) top = std::min(top, scaledover);
    last = kMostRows;
  }
  vscrollbar(win, 1, static_cast<i16>(last), static_cast<i16>(top), attr, vchars);
  setcolorset(colour);
}

// One run of the list navigator: the caller's list and window, and where
// the user stands in it.
template <class List>
struct NavigatorRun {
  NavigatorRun(WindowRec& w, List& l, isize& c, isize& s, const bstr& k, u16 m, i16 col)
      : win(w), list(l), current(c), scrolloffset(s), exitkeys(k), mode(m), colour(col) {}
  WindowRec& win;
  List& list;
  isize& current;
  isize& scrolloffset;
  const bstr& exitkeys;
  u16 mode;
  i16 colour;
  isize n = 0;     // entries shown
  isize cols = 1;  // 4 in four columns
  bool learn = false;
  bstr counters;  // a learn list's usage counters, one per entry
  TakenUsage taken;
  isize started = 0, page = 0;
  bstr search;  // the type-ahead text
  isize lastmatch = 0;
  i16 result = 0;
  bool clicked = false;    // the last event was a click on an entry
  bool leftbykey = false;  // the list was left by an exit key
};

// 1-2. Entries and columns; the usage counters leave the list while it is
// shown.
template <class List>
void beginnavigator(NavigatorRun<List>& r) {
  r.n = lastentry(r.list);
  r.cols = r.mode & kListFourColumns ? 4 : 1;
  r.learn = learning(r.mode);
  if (r.learn) takeusage(r.list, r.n, r.counters, r.taken);
}

// 3. The window. False in measure mode, which stops here.
template <class List>
bool opennavigator(NavigatorRun<List>& r) {
  winfit(r.win);
  if (r.mode & kListMeasure) {
    if (r.learn) putusage(r.list, r.n, r.counters, r.taken);
    return false;
  }
  winprepare(r.win, r.colour);
  return true;
}

// 4. The current entry, the order.
template <class List>
void ordernavigator(NavigatorRun<List>& r) {
  r.current = std::min(r.current, r.n);
  if (r.n > 0) {
    sortlist(r.list, r.counters, r.n, r.mode, r.current);
    r.current = std::max<isize>(r.current, 1);
  } else {
    winclear(r.win, r.colour);
  }
}

// The loop's starting point.
template <class List>
void startnavigating(NavigatorRun<List>& r) {
  platform::show_cursor(false);
  r.started = r.current;
  r.page = std::max(1, r.win.high - 1) * r.cols;
  r.lastmatch = r.current;
}

// The mouse: an entry, the scroll column, another item. The click becomes
// the key it stands for.
template <class List>
void takeclick(NavigatorRun<List>& r, i16& key, i16& scan, i16 event) {
  const WindowRec& win = r.win;
  i16 row = key, col = scan;
  key = scan = 0;
  WindowRec rect = win;
  rect.style = static_cast<i16>(rect.style | kStyleVarrow);
  // An item lying over the list (the pick list of a table's row) takes
  // the click: it is a click on another item, kept for the dialog.
  const bool onanother = event == kEventArea && overlies(screenstate().hitarea, win);
  i16 hit = onanother ? 0 : mouseinrect(rect, row, col, event);
  if (hit == TRUE) {
    const isize cols = r.cols;
    isize c = cols > 1 ? std::min<isize>(cols - 1, (col - win.col) / std::max<isize>(1, win.wide / cols)) : 0;
    isize e = std::max<isize>(0, r.scrolloffset) + static_cast<isize>(row - win.row) * cols + c + 1;
    if (e <= r.n) {
      r.current = e;
      key = kKeyEnter;
      r.clicked = true;
    }
  } else if (hit == 1) {
    if (row == win.row)
      scan = kScanPgUp;
    else if (row == win.row + win.high - 1)
      scan = kScanPgDn;
  } else if (event == kEventArea) {
    key = kKeyClicked;  // another item: the click stays kept for the dialog
  }
}

// 4. Exit keys; Enter does not leave a list in view mode.
template <class List>
bool isexitkey(const NavigatorRun<List>& r, i16 code) {
  const bool view = (r.mode & kListView) != 0;
  return code != 0 && ((code >= kKeyClicked && code <= kKeyGlobalHot) || instr(r.exitkeys, chr(code)) > 0) &&
         !(code == kKeyEnter && view);
}

// 5. Type-ahead: the next entry beginning with what was typed, else with
// the last character alone.
template <class List>
void typeahead(NavigatorRun<List>& r, i16 key) {
  r.search += static_cast<char>(key);
  isize found = findprefix(r.list, r.n, r.lastmatch + 1, r.search);
  if (found == 0) found = findprefix(r.list, r.n, 1, r.search);
  if (found == 0 && r.search.size() > 1) {
    r.search = bstr(1, static_cast<char>(key));
    found = findprefix(r.list, r.n, r.lastmatch + 1, r.search);
    if (found == 0) found = findprefix(r.list, r.n, 1, r.search);
  }
  if (found != 0) r.current = r.lastmatch = found;
}

// 6. Editing keys, when the list allows them, leave it.
template <class List>
bool iseditkey(const NavigatorRun<List>& r, i16 scan) {
  if ((scan == kScanIns || scan == kChangeKey) && (r.mode & kListInsert)) return true;
  return scan == kScanDel && (r.mode & kListDelete);
}

// 7. Moves.
template <class List>
void movecurrent(NavigatorRun<List>& r, i16 scan) {
  isize& current = r.current;
  const isize cols = r.cols, page = r.page, n = r.n;
  bool moved = true;
  switch (scan) {
    case kScanUp:
      current -= cols;
      break;
    case kScanDown:
      current += cols;
      break;
    case kScanLeft:
      if (cols > 1) current -= 1;
      break;
    case kScanRight:
      if (cols > 1) current += 1;
      break;
    case kScanPgUp:
      r.scrolloffset = std::max<isize>(0, r.scrolloffset - page);
      current -= page;
      break;
    case kScanPgDn: {
      isize rows = (n + cols - 1) / cols;
      isize first = std::max<isize>(0, r.scrolloffset) / cols;
      if (rows - first > r.win.high) {
        r.scrolloffset += page;
        current += page;
      }
      break;
    }
    case kScanHome:
      current = 1;
      break;
    case kScanEnd:
      current = n;
      break;
    default:
      moved = false;
      break;
  }
  if (moved) r.search.clear();
  current = std::clamp<isize>(current, std::min<isize>(1, n), n);
  if (moved) r.lastmatch = current;
}

// One event of the loop. True when the list is left.
template <class List>
bool navigateonce(NavigatorRun<List>& r) {
  drawentries(r.win, r.list, r.current, r.scrolloffset, r.mode, 2, r.colour);
  i16 key = 0, scan = 0, event = 0;
  getevent(key, scan, event);
  r.clicked = false;
  if (event != kEventKey) takeclick(r, key, scan, event);
  const i16 code = key != 0 ? key : scan;
  if (isexitkey(r, code)) {
    r.result = code;
    r.leftbykey = true;
    return true;
  }
  if (r.clicked) {
    // A click in view mode only selects.
  } else if ((key >= 32 && key <= 126) || (key >= 128 && key <= 255)) {
    typeahead(r, key);
  } else if (key == 0) {
    if (iseditkey(r, scan)) {
      r.result = scan;
      return true;
    }
    movecurrent(r, scan);
  }
  // 8. Within the list; leave on a change when asked to.
  r.current = std::clamp<isize>(r.current, std::min<isize>(1, r.n), r.n);
  if ((r.mode & kListReturnOnChange) && r.current != r.started) {
    r.result = code;
    return true;
  }
  return false;
}

// 6. The usage counters of the chosen entry, halved once one grows large.
template <class List>
void countusage(NavigatorRun<List>& r) {
  bstr& counters = r.counters;
  if (r.leftbykey && r.result != kKeyEsc && r.current >= 1 && r.current <= r.n) {
    auto& c = counters[static_cast<std::size_t>(r.current - 1)];
    c = static_cast<char>((r.mode & kListSortMask) == kListRecent ? kRecentlyUsed
                                                                  : wrap8(static_cast<u8>(c) + 1));
  }
  bool halve =
      std::any_of(counters.begin(), counters.end(), [](char c) { return static_cast<u8>(c) > kHalveAbove; });
  if (halve)
    for (auto& c : counters) c = static_cast<char>((static_cast<u8>(c) - kNeverUsed) / 2 + kNeverUsed);
}

template <class List>
i16 navigate(WindowRec& win, List& list, isize& current, isize& scrolloffset, const bstr& exitkeys, u16 mode,
             i16 colour) {
  NavigatorRun<List> r(win, list, current, scrolloffset, exitkeys, mode, colour);
  beginnavigator(r);
  if (!opennavigator(r)) return 0;
  ordernavigator(r);
  // 5. Display only, or the loop.
  if (mode & kListDisplay) {
    drawentries(win, list, current, scrolloffset, mode, 2, colour);
    if (r.learn) putusage(list, r.n, r.counters, r.taken);
    return 0;
  }
  startnavigating(r);
  while (!navigateonce(r)) {
  }
  if (r.learn) countusage(r);
  // Drawn as left, before the usage line is back in the list: it is no entry.
  drawentries(win, list, current, scrolloffset, mode, 3, colour);
  if (r.learn) putusage(list, r.n, r.counters, r.taken);
  if (r.clicked && r.result == kKeyEnter) return -kKeyEnter;
  return r.result;
}

}  // namespace

isize listcount(const StrArray& list) { return lastentry(list); }

void drawlist(WindowRec& win, const StrArray& list, isize& current, isize& scrolloffset, u16 mode,
              i16 highlight, i16 colour) {
  drawentries(win, list, current, scrolloffset, mode, highlight, colour);
}

i16 listnavigator(WindowRec& win, StrArray& list, isize& current, isize& scrolloffset, const bstr& exitkeys,
                  u16 mode, i16 colour) {
  return navigate(win, list, current, scrolloffset, exitkeys, mode, colour);
}

i16 listnavigator(WindowRec& win, EntryList& list, isize& current, isize& scrolloffset, const bstr& exitkeys,
                  u16 mode, i16 colour) {
  return navigate(win, list, current, scrolloffset, exitkeys, mode, colour);
}

i16 picklistitem(WindowRec& win, const bstr& label, u16& value, bstr& valuetext, const bstr& exitkeys,
                 u16 mode, i16 colour) {
  isize index = value;
  const i16 key = picklistitem(win, label, index, valuetext, exitkeys, mode, colour);
  value = itemindex(index);
  return key;
}

i16 picklistitem(WindowRec& win, const bstr& label, isize& value, bstr& valuetext, const bstr& exitkeys,
                 u16 mode, i16 colour) {
  // 1. The list: inline, or a list module of the current slot. Of a module
  // the list is the module's text as it was read (also for the write-back)
  // and the place of each entry in it, not its lines a second time.
  EntryList list;
  i32 bodystart = 0, endpos = 0;
  bool inlinelist = label.empty();
  bool found = false;
  bstr currenttext;
  if (inlinelist) {
    StrArray entries;
    if (!listsplit(valuetext, entries)) return 0;
    list = EntryList::fromarray(entries);
    long crlf = instr(valuetext, "\r\n");
    currenttext = crlf > 0 ? left(valuetext, crlf - 1) : valuetext;
  } else {
    bstr text;
    std::size_t at = 0;
    found = readmodulebody(label, text, at, bodystart, endpos) != 0;
    if (found) {
      list = EntryList::frombody(std::move(text), at);
      long crlf = instr(valuetext, "\r\n");
      currenttext = crlf > 0 ? left(valuetext, crlf - 1) : valuetext;
    } else {
      progerror("Invalid Keyword");
      currenttext = valuetext;
    }
  }

  // 2. The window's size.
  isize shown = shownentries(list, mode);
  if (win.high == 0) win.high = wrap8(std::min<isize>(shown, 255));
  if (win.high <= 1)
    win.high = 10;
  else
    win.wide = wrap8(std::max<int>(win.wide, widthof(list, shown)));
  if (win.wide == 0) win.wide = 10;
  winfit(win);

  // 3. Measure mode ends here; the current text picks the current entry.
  if (mode & kListMeasure) return 0;
  isize current = value;
  if (!currenttext.empty())
    if (isize same = findentry(list, shown, currenttext)) current = same;

  isize scroll = 0;
  i16 key = 0;
  for (;;) {
    // 4. The navigator.
    key = static_cast<i16>(std::abs(listnavigator(win, list, current, scroll, exitkeys, mode, colour)));
    shown = shownentries(list, mode);

    // 5. A new entry, or a changed one, in a field below the list.
    if (key == kScanIns || key == kChangeKey) {
      if (key == kChangeKey && (current < 1 || current > shown)) continue;
      WindowRec edit;
      bool framed = (win.style & kStyleBox) != 0;
      edit.row = wrap8(win.row + win.high + (framed ? 2 : 0));
      edit.col = win.col;
      edit.wide = win.wide;
      edit.high = 1;
      edit.style = static_cast<i16>((win.style & kStyleFrameLook) | kStyleClear);
      winopen(edit, colour);
      bstr text = key == kChangeKey ? bstr(list(current)) : bstr();
      i16 editmode = kFieldScroll;
      i16 editkey = editfield(edit, text, "", exitkeys, editmode, colour);
      winclose(edit.number);
      bool resized = false, moved = false;
      if (editkey != kKeyEsc) {
        if (key == kScanIns) {
          bool added = false;
          if (isize at = addentry(list, text, mode, added)) current = at;
          if (added) resized = widenfor(win, list, shownentries(list, mode), colour, moved) != 0;
        } else if (!text.empty() && text != list(current)) {
          list.set(current, text);
          resized = widenfor(win, list, shown, colour, moved) != 0;
        }
      }
      if (resized && (mode & kListInDialog)) {
        key = kKeyRestart;
        break;
      }
      // A click elsewhere or a hot key that ended the edit belongs to the
      // dialog: the navigator would take the kept click for its own.
      if (editkey >= kKeyClicked && editkey <= kKeyGlobalHot) {
        key = editkey;
        break;
      }
      continue;
    }

    // 6. Deleting the current entry.
    if (key == kScanDel) {
      if (current >= 1 && current <= shown) {
        i16 answer = 1;
        if (mode & kListDelVerify) {
          softbeep();
          WindowRec ask;
          ask.wide = 12;
          ask.high = 6;
          ask.style = kStyleBox | kStyleShadow;
          winavoid(win, ask);
          i16 number = kQuestionDeleteEntry;
          i16 askcolour = wrap16(colour - 5);
          answer = 0;
          // The question is a dialog of its own, which gives the list's
          // dialog its mouse areas back; its engine state comes back here.
          DialogEngineState engine = dialogengine();
          if (yesno(ask, number, answer, askcolour) == kKeyEsc) answer = 0;
          dialogengine() = std::move(engine);
        }
        if (answer == 1) deleteentry(list, current, mode);
      }
      continue;
    }
    break;
  }

  // 7. The result, and the list written back.
  shown = shownentries(list, mode);
  if (current >= 1 && current <= shown) {
    value = current;
    valuetext.assign(list(current));
  } else if (shown == 0 && found) {
    value = 0;
    valuetext.clear();
  }
  if (inlinelist) {
    valuetext = (current >= 1 && current <= shown ? bstr(list(current)) : bstr()) + "\r\n" +
                joinlist(list.toarray(list.ubound()), "\r\n");
  } else if (found && !sameentries(list, list.body())) {
    writeentries(label, list, mode);
  }

  // 8. A window the list opened for itself closes, unless the dialog keeps it.
  if (!(win.style & kStyleKeepOpen) && (win.style & kStyleSelfOpen) && win.number != 0) winclose(win.number);
  return key;
}

i16 picklistcopy(DialogItems& items, const StrArray& labels, i16 k, const bstr& entry, isize index,
                 i16& target, StrArray& targetlist) {
  target = 0;
  targetlist.redim(0, 0);
  // 2. The target: the first other pick list with "paste" (an edit item's
  // "password" uses the same bit).
  for (long i = 1; i <= items.ubound(); ++i) {
    if (i == k || items(i).type != kItemPicklist || !(items(i).opts & kListPaste)) continue;
    target = static_cast<i16>(i);
    break;
  }
  if (target == 0) return 0;
  bstr targetname = withouttrailingcr(labels.in_range(target) ? labels(target) : bstr());
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  // Nothing is cut while there is nowhere to put it.
  if (!readmodule(targetname, lines, comments, startpos, endpos)) return 0;

  // 1. A cut takes the entry out of its own module.
  u16 sourcemode = items(k).opts;
  if ((sourcemode & kListCut) == kListCut) {
    StrArray source, sourcecomments;
    i32 s0 = 0, s1 = 0;
    bstr sourcename = withouttrailingcr(labels.in_range(k) ? labels(k) : bstr());
    if (readmodule(sourcename, source, sourcecomments, s0, s1)) {
      StrArray old = source;
      isize shown = shownentries(source, sourcemode);
      isize at =
          index >= 1 && index <= shown && source(index) == entry ? index : findentry(source, shown, entry);
      if (at > 0) {
        deleteentry(source, at, sourcemode);
        writelist(sourcename, source, old, sourcecomments, s0, s1, sourcemode);
      }
    }
  }

  // 3. The entry joins the target's list; the cut may have moved it in the
  // file, so it is read again.
  lines.redim(0, 0);
  if (!readmodule(targetname, lines, comments, startpos, endpos)) return 0;
  u16 targetmode = items(target).opts;
  StrArray old = lines;
  bool added = false;
  addentry(lines, entry, targetmode, added);
  targetlist = lines;
  if (!added) return 0;
  writelist(targetname, lines, old, comments, startpos, endpos, targetmode);

  i16 result = kCopyAdded;
  WindowRec screen = items(target).win;
  const WindowRec& dialog = items(0).win;
  screen.row = wrap8(screen.row + dialog.row - 1);
  screen.col = wrap8(screen.col + dialog.col - 1);
  i16 need = listwidth(lines, shownentries(lines, targetmode));
  if (need > screen.wide) {
    WindowRec next = screen;
    next.wide = wrap8(need);
    winfit(next);
    if (next.col != screen.col)
      result |= kCopyMoved;
    else if (next.wide > screen.wide)
      result |= kCopyWidened;
    items(target).win.wide = next.wide;
  }
  return result;
}

}  // namespace cdfkit
