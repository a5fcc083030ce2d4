#include "cdf/sizing.h"

#include <algorithm>

#include "cdf/cdfstore.h"
#include "cdf/itemwords.h"
#include "cdf/placement.h"
#include "screen/progerror.h"
#include "util/dates.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

const bstr kCrLf = "\r\n";

u8 clamp8(long v) { return static_cast<u8>(std::clamp(v, 0L, 255L)); }

// Screen width of a label line: the in-line markup sequences (ESC NUL and a
// code) take no room, nor one cut short at the end of the line.
long linewidth(std::string_view line) {
  long w = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == kEscChar && i + 1 < line.size() && line[i + 1] == '\0')
      i += 2;
    else
      ++w;
  }
  return w;
}

// Rows and columns a CR-separated text needs.
void measuretext(const bstr& text, long& rows, long& cols) {
  rows = 0, cols = 0;
  if (text.empty()) return;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t cr = text.find(kCrChar, from);
    if (cr == bstr::npos) cr = text.size();
    cols = std::max(cols, linewidth(std::string_view(text).substr(from, cr - from)));
    ++rows;
    from = cr + 1;
  }
}

// The number of entries, without the empty ones at the end.
long entrycount(const StrArray& entries) {
  long k = entries.ubound();
  while (k >= 1 && entries(k).empty()) --k;
  return std::max(k, 0L);
}

const bstr& entry(const StrArray& a, long i) {
  static const bstr none;
  return a.in_range(i) ? a(i) : none;
}

// The entries a pick list shows: its list module from the current slot, or
// the lines of its own values entry.
void listentries(const bstr& name, const bstr& value, StrArray& entries) {
  if (name.empty()) {
    listsplit(value, entries);
    return;
  }
  entries.redim(0, 0);
  StrArray comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(name, entries, comments, startpos, endpos)) {
    progerror("Invalid Listname");
    entries.redim(0, 0);
  }
}

// picklistsize for the list module `name`, measured on the module's text:
// a long list is not cut into an array for it.
void listmodulesize(const bstr& name, u8& high, u8& wide, u16 opts) {
  bstr body;
  i32 start = 0, end = 0;
  if (!readmodulebody(name, body, start, end)) {
    progerror("Invalid Listname");
    StrArray none;
    picklistsize(none, high, wide, opts);
    return;
  }
  long k = 0, longest = 0;
  eachmoduleline(body, [&](i32 i, std::string_view e, std::string_view) {
    if (e.empty()) return;
    longest = std::max(longest, static_cast<long>(e.size()) - 2 * std::count(e.begin(), e.end(), kEscChar));
    k = i;
  });
  if (high == 0) high = clamp8((opts & kListLearn) ? k - 1 : k);
  if (high <= 1)
    high = 10;
  else
    wide = clamp8(std::max<long>(wide, longest));
  if (wide == 0) wide = 10;
}

}  // namespace

bstr labelpart(const bstr& label, u16 value) {
  if (value == 0) return label;
  std::size_t from = 0;
  for (u16 part = 1; part < value; ++part) {
    const std::size_t cr = label.find(kCrChar, from);
    if (cr == bstr::npos) return bstr();
    from = cr + 1;
  }
  if (from >= label.size()) return bstr();
  const std::size_t cr = label.find(kCrChar, from);
  return label.substr(from, cr == bstr::npos ? bstr::npos : cr - from);
}

i16 listsplit(const bstr& text, StrArray& entries) {
  entries.redim(0, 0);
  i16 count = 0;
  const long at = instr(text, kCrLf);
  if (at == 0) {
    parse(bstr("Picklist") + '\0' + "not Specified", entries, count, " ");
    return FALSE;
  }
  bstr rest = mid(text, at + 2);
  while (rest.size() >= 2 && rest.compare(rest.size() - 2, 2, kCrLf) == 0) rest.resize(rest.size() - 2);
  parse(rest, entries, count, kCrLf);
  return TRUE;
}

void picklistsize(const StrArray& entries, u8& high, u8& wide, u16 opts) {
  const long k = entrycount(entries);
  if (high == 0) high = clamp8((opts & kListLearn) ? k - 1 : k);
  if (high <= 1) {
    high = 10;
  } else {
    long longest = 0;
    for (long i = 1; i <= k; ++i) {
      const bstr& e = entries(i);
      longest = std::max(longest, static_cast<long>(e.size()) - 2 * std::count(e.begin(), e.end(), kEscChar));
    }
    wide = clamp8(std::max<long>(wide, longest));
  }
  if (wide == 0) wide = 10;
}

void sizeitems(DialogItems& items, i16 n, StrArray& labels, StrArray& values) {
  i16 laststyle = 0;
  for (long i = 1; i <= n; ++i) {
    DialogItem& it = items(i);
    WindowRec& w = it.win;
    // 1.
    const i16 f = inheritframe(items, i, laststyle);
    // 2.
    bstr t = entry(labels, i);
    while (!t.empty() && t.back() == kCrChar) t.pop_back();
    const long L = static_cast<long>(t.size());
    // 3.
    switch (it.type) {
      case kItemText:
      case kItemMessage: {
        long rows = 0, cols = 0;
        measuretext(labelpart(t, it.value), rows, cols);
        w.wide = clamp8(std::max<long>(w.wide, cols));
        w.high = clamp8(std::max<long>(w.high, rows));
        break;
      }
      case kItemMenu: {
        // The choices are the label's comma-separated parts; one column for
        // every comma lets the bar keep a blank between two choices. The bar
        // is never narrower than its choices themselves, which a single
        // choice (no comma) would be by the count of commas alone.
        const long commas = std::count(t.begin(), t.end(), ',');
        w.wide = clamp8(std::max<long>({static_cast<long>(w.wide), commas + L - 1, L}));
        w.high = 1;
        break;
      }
      case kItemEdit:
      case kItemResult: {
        // The field's width comes from the editor's layout, which is the
        // width the field is edited in.
        long fw = 1;
        const u16 kind = static_cast<u16>(it.value & ~kValueFormat);
        const i16 format = static_cast<i16>(it.value & kValueFormat);
        if (kind == kValueDate)
          fw = datefieldwidth(format);
        else if (kind == kValueTime)
          fw = timefieldwidth(format);
        if (L != 0) fw += f;
        w.wide = clamp8(std::max<long>(w.wide, L + fw));
        w.high = 1;
        break;
      }
      case kItemPicklist: {
        if (t.empty()) {
          StrArray list;
          listentries(t, entry(values, i), list);
          picklistsize(list, w.high, w.wide, it.opts);
        } else {
          listmodulesize(t, w.high, w.wide, it.opts);
        }
        break;
      }
      case kItemCheckbox:
        w.wide = clamp8(4 + L);
        w.high = 3;
        break;
      default:  // multiple entry, external, exit
        break;
    }
  }
}

}  // namespace cdfkit
