#include "util/strings.h"

namespace cdfkit {

namespace {

bool is_word_delimiter(int c) { return c == ' ' || c == 0 || c == 13 || c == 10 || c == 9; }

bstr without_trailing(bstr text, const bstr& sep) {
  if (sep.empty()) return text;
  while (text.size() >= sep.size() && text.compare(text.size() - sep.size(), sep.size(), sep) == 0)
    text.resize(text.size() - sep.size());
  return text;
}

}  // namespace

void parse(const bstr& text, StrArray& list, i32& count, const bstr& sep) {
  if (text.empty()) {
    count = 0;
    return;
  }
  if (sep.empty()) {  // nothing to split at: one field
    if (list.ubound() < 1) list.redim(0, 1);
    list(1) = text;
    count = 1;
    return;
  }
  bstr t = without_trailing(text, sep) + sep;
  long n = 0;
  for (std::size_t p = t.find(sep); p != bstr::npos; p = t.find(sep, p + sep.size())) ++n;
  count = static_cast<i32>(n);
  if (list.ubound() < n) list.redim(0, n);
  std::size_t from = 0;
  for (long k = 1; k <= n; ++k) {
    std::size_t i = t.find(sep, from);
    list(k) = t.substr(from, i - from);
    from = i + sep.size();
  }
}

void parse(const bstr& text, StrArray& list, i16& count, const bstr& sep) {
  i32 n = 0;
  parse(text, list, n, sep);
  count = wrap16(n);
}

bstr fieldof(const bstr& text, i16 n, const bstr& sep) {
  if (n <= 0) return text;
  StrArray list;
  i16 count = 0;
  parse(text, list, count, sep);
  return n <= count ? list(n) : bstr();
}

bstr joinlist(const StrArray& list, const bstr& sep) {
  bstr out;
  for (long i = 1; i <= list.ubound(); ++i) out += list(i) + sep;
  return without_trailing(std::move(out), sep);
}

bstr quoted(const bstr& text, i16 n, const bstr& delim) {
  if (n <= 0 || delim.empty()) return {};
  std::size_t p = 0;
  for (i16 k = 1;; ++k) {
    std::size_t open = text.find(delim, p);
    if (open == bstr::npos) return {};
    std::size_t close = text.find(delim, open + delim.size());
    if (close == bstr::npos) return {};
    if (k == n) return text.substr(open + delim.size(), close - open - delim.size());
    p = close + delim.size();
  }
}

bstr between(i16& start, const bstr& text, i16& p1, i16& p2, const bstr& delim) {
  start = std::max<i16>(1, start);
  p1 = static_cast<i16>(instr(start, text, delim));
  p2 = p1 > 0 ? static_cast<i16>(instr(p1 + 1, text, delim)) : 0;
  if (p2 > 0) return mid(text, p1 + 1, p2 - p1 - 1);
  return {};
}

bstr afterlast(const bstr& text, const bstr& sep) {
  if (sep.empty()) return text;
  std::size_t p = text.rfind(sep);
  if (p == bstr::npos) return text;
  return text.substr(p + 1);
}

bstr dropright(const bstr& text, i16 n) {
  if (n > 0 && static_cast<std::size_t>(n) <= text.size()) return text.substr(0, text.size() - n);
  return {};
}

void putstring(bstr& text, i16 pos, const bstr& newtext, i16 over) {
  text = left(text, pos - 1) + newtext + mid(text, over == 0 ? pos : pos + 1);
}

i16 unquotedpos(const bstr& text, const bstr& what) {
  if (what.empty()) return 0;
  for (std::size_t p = text.find(what); p != bstr::npos; p = text.find(what, p + 1)) {
    long quotes = std::count(text.begin(), text.begin() + static_cast<long>(p), '"');
    if (quotes % 2 == 0) return static_cast<i16>(p + 1);
  }
  return 0;
}

void nextword(i16& pos, const bstr& text) {
  long p = std::max<long>(1, pos);
  long len = static_cast<long>(text.size());
  while (p <= len && !is_word_delimiter(charat(text, static_cast<i16>(p)))) ++p;
  while (p <= len && is_word_delimiter(charat(text, static_cast<i16>(p)))) ++p;
  pos = static_cast<i16>(p);
}

void prevword(i16& pos, const bstr& text) {
  pos = std::max<i16>(1, pos);
  bool passed = false;
  while (pos > 1) {
    --pos;
    if (!is_word_delimiter(charat(text, pos))) passed = true;
    if (passed && (pos == 1 || is_word_delimiter(charat(text, static_cast<i16>(pos - 1))))) break;
  }
}

i16 listwidth(const StrArray& list, isize n) {
  long widest = 0;
  for (long i = std::max(0L, list.lbound()); i <= std::min<isize>(n, list.ubound()); ++i) {
    widest = std::max(widest, entrywidth(list(i)));
  }
  return static_cast<i16>(std::min<long>(widest, 32767));
}

long entrywidth(std::string_view entry) {
  return static_cast<long>(entry.size()) -
         2 * static_cast<long>(std::count(entry.begin(), entry.end(), '\x1b'));
}

bstr padzero(const bstr& text, i16 n) { return right("000" + text, n); }

i16 charat(const bstr& text, i16 pos) {
  if (pos >= 1 && static_cast<std::size_t>(pos) <= text.size()) return static_cast<u8>(text[pos - 1]);
  return 0;
}

bstr soundex(const bstr& word) {
  static const char codes[] = "01230120022455012623010202";
  bstr coded;
  for (char ch : ucase(word)) {
    if (ch < 'A' || ch > 'Z') continue;
    coded += coded.empty() ? ch : codes[ch - 'A'];
  }
  bstr out = coded.substr(0, 1);
  std::size_t p = 1;  // 0-based index of the character at position 2
  while (p < coded.size()) {
    if (coded[p] != coded[p - 1]) {
      out += coded[p];
      p += 1;
    } else {
      // A repeat is skipped; the character after it is taken unseen.
      if (p + 1 < coded.size()) out += coded[p + 1];
      p += 2;
    }
  }
  std::erase(out, '0');
  return (out + "000").substr(0, 4);
}

}  // namespace cdfkit
