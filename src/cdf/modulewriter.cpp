#include "cdf/modulewriter.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

#include "cdf/itemwords.h"

namespace cdfkit {
namespace {

// Word number n of the table as written, followed by its number when there
// is one.
struct Written {
  i16 n;
  bstr arg;  // written behind the word after a blank; empty = nothing
};

// The words of one item's property line, gathered field by field and then
// put in table order.
struct LineWords {
  std::vector<Written> words;
  bool complete = true;

  void add(i16 n, bstr arg = bstr()) { words.push_back({n, std::move(arg)}); }
  void addrow(WordSets sets, u16 bits, bstr arg = bstr()) {
    for (i16 n = kCommandWords + 1; n <= KEYWORDS; ++n)
      if (itemword(n).sets == sets && itemword(n).bits == bits) return add(n, std::move(arg));
    complete = false;
  }
  bstr line() {
    std::stable_sort(words.begin(), words.end(),
                     [](const Written& a, const Written& b) { return a.n < b.n; });
    bstr out;
    for (const Written& w : words) {
      if (!out.empty()) out += ' ';
      out += bstr(itemword(w.n).word);
      if (!w.arg.empty()) out += ' ' + w.arg;
    }
    return out;
  }
};

bstr digits(long v) { return ltrim(numstr(v)); }

void writestyle(const DialogItem& item, LineWords& lw) {
  const i16 style = item.win.style;
  const u16 frame = static_cast<u16>(style & kStyleFrameBits);
  if (frame != 0) lw.addrow(WordSets::kStyle, frame);
  if (style & kStyleVarrow) lw.addrow(WordSets::kStyleBits, static_cast<u16>(kStyleVarrow));
  if (style & ~(kStyleFrameBits | kStyleVarrow)) lw.complete = false;
}

// A data type with its format number: the type whose bits stand above the
// format bits, or else the highest type below the value with the rest as
// its number.
void writevaluetype(u16 value, LineWords& lw) {
  i16 best = 0;
  for (i16 n = kCommandWords + 1; n <= KEYWORDS; ++n) {
    const ItemWord& w = itemword(n);
    if (w.sets == WordSets::kValue && w.bits == value) return lw.add(n);
    if (w.sets != WordSets::kValueType || w.bits > value) continue;
    if ((value & ~kValueFormat) == w.bits) {
      best = n;
      break;
    }
    if (best == 0 || itemword(best).bits < w.bits) best = n;
  }
  if (best == 0) {
    lw.complete = false;
    return;
  }
  const u16 format = static_cast<u16>(value - itemword(best).bits);
  lw.add(best, format == 0 ? bstr() : digits(format));
}

// Option bits as option words: first the words of the item's own kind,
// those that set more bits first, then the other kinds' words for what is
// left.
void writeopts(const DialogItem& item, LineWords& lw) {
  const u16 opts = item.opts;
  u16 covered = 0;
  for (int own = 1; own >= 0; --own) {
    std::vector<i16> candidates;
    for (i16 n = kCommandWords + 1; n <= KEYWORDS; ++n)
      if (itemword(n).sets == WordSets::kOpts && kindin(itemword(n).kinds, item.type) == (own == 1))
        candidates.push_back(n);
    std::stable_sort(candidates.begin(), candidates.end(), [](i16 a, i16 b) {
      return std::popcount(itemword(a).bits) > std::popcount(itemword(b).bits);
    });
    for (i16 n : candidates) {
      const u16 bits = itemword(n).bits;
      if ((bits & ~opts) == 0 && (bits & ~covered) != 0) {
        covered |= bits;
        lw.add(n);
      }
    }
  }
  if (covered != opts) lw.complete = false;
}

// The number a values entry holds as the compiler writes it for "delay".
bool readsnumber(const bstr& text, long& v) {
  const bstr t = ltrim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtol(t.c_str(), &end, 10);
  return *end == '\0';
}

bool quotable(const bstr& text) { return text.find_first_of("\"\r\n") == bstr::npos; }

i16 wordnumber_of(WordSets sets, u16 bits) {
  for (i16 n = kCommandWords + 1; n <= KEYWORDS; ++n)
    if (itemword(n).sets == sets && (sets != WordSets::kState || itemword(n).bits == bits)) return n;
  return 0;
}

void writestate(const DialogItems& items, long k, const StrArray& values, LineWords& lw) {
  const DialogItem& item = items(k);
  const bstr entry = values.in_range(k) ? values(k) : bstr();
  u16 written = 0;
  if (item.state & kStateDelay) {
    long seconds = 0;
    // A negative number cannot be written: its sign would be read as a word.
    if (kindin(itemword(wordnumber_of(WordSets::kDelay, 0)).kinds, item.type) &&
        readsnumber(entry, seconds) && seconds >= 0) {
      lw.add(wordnumber_of(WordSets::kDelay, 0), digits(seconds));
      written |= kStateDelay;
    }
  }
  if (item.state & kStateStore) {
    if (item.type == kItemEdit) {
      // The text of an edit item's values entry, without its mask.
      const bstr text = entry.substr(0, entry.find(kCrChar));
      if (quotable(text)) {
        lw.add(wordnumber_of(WordSets::kStore, 0), "\"" + text + "\"");
        written |= kStateStore;
      }
    } else {
      lw.add(wordnumber_of(WordSets::kStore, 0), digits(item.value));
      written |= kStateStore;
    }
  }
  for (i16 n = kCommandWords + 1; n <= KEYWORDS; ++n)
    if (itemword(n).sets == WordSets::kState && (item.state & itemword(n).bits) == itemword(n).bits) {
      lw.add(n);
      written |= itemword(n).bits;
    }
  if (written != item.state) lw.complete = false;
}

void writevalue(const DialogItem& item, LineWords& lw) {
  // "store" gives the value of other items; an edit item's value is its
  // data type.
  if (item.value == 0 || (item.type != kItemEdit && (item.state & kStateStore))) return;
  writevaluetype(item.value, lw);
}

// "usemessage" numbers the items that carry it in module order: item k's
// link is the count of the word up to its own, so it is written as often as
// the count has to grow.
void writemessageitem(const DialogItems& items, long k, LineWords& lw) {
  const u8 link = items(k).msgitem;
  if (link == 0) return;
  u8 before = 0;
  for (long j = 0; j < k; ++j) before = std::max(before, items(j).msgitem);
  if (link <= before) {
    lw.complete = false;
    return;
  }
  for (int c = before; c < link; ++c) lw.add(wordnumber_of(WordSets::kMessageItem, 0));
}

void writeplace(const DialogItem& item, LineWords& lw) {
  for (i16 n = kCommandWords + 1; n <= KEYWORDS; ++n) {
    const ItemWord& w = itemword(n);
    if (w.sets == WordSets::kWindow && item.win.*w.field != 0) lw.add(n, digits(item.win.*w.field));
  }
  u8 written = 0;
  for (i16 n = kCommandWords + 1; n <= KEYWORDS; ++n)
    if (itemword(n).sets == WordSets::kPlace && (item.place & itemword(n).bits)) {
      lw.add(n);
      written = static_cast<u8>(written | itemword(n).bits);
    }
  if (written != item.place) lw.complete = false;
}

void append(StrArray& lines, const bstr& line) {
  const long n = std::max(0L, lines.ubound());
  lines.redim_preserve(0, n + 1);
  lines(n + 1) = line;
}

}  // namespace

i16 writeitemlines(const DialogItems& items, long k, const StrArray& labels, const StrArray& values,
                   StrArray& lines) {
  const DialogItem& item = items(k);
  bool complete = true;
  if (k > 0) {
    const bstr command = commandword(item.type);
    if (command.empty()) return FALSE;  // a kind no command word makes: the item cannot be written
    append(lines, kEscChar + command);
  }
  const bstr label = labels.in_range(k) ? labels(k) : bstr();
  for (std::size_t from = 0; from < label.size();) {
    std::size_t cr = label.find(kCrChar, from);
    if (cr == bstr::npos) {
      cr = label.size();
      complete = false;  // a last part without its CR
    }
    const bstr part = label.substr(from, cr - from);
    if (!part.empty() && quotable(part))
      append(lines, "\"" + part + "\"");
    else
      complete = false;
    from = cr + 1;
  }
  LineWords lw;
  writestyle(item, lw);
  writevalue(item, lw);
  writeopts(item, lw);
  writestate(items, k, values, lw);
  writemessageitem(items, k, lw);
  writeplace(item, lw);
  const bstr words = lw.line();
  if (!words.empty()) append(lines, words);
  return complete && lw.complete ? TRUE : FALSE;
}

i16 writemodulelines(const DialogItems& items, const StrArray& labels, const StrArray& values,
                     StrArray& lines) {
  lines.redim(0, 0);
  i16 complete = TRUE;
  for (long k = 0; k <= items.ubound(); ++k)
    if (!writeitemlines(items, k, labels, values, lines)) complete = FALSE;
  return complete;
}

}  // namespace cdfkit
