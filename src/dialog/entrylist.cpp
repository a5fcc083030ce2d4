#include "dialog/entrylist.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "cdf/cdfstore.h"
#include "screen/progerror.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

constexpr std::size_t kMostText = std::numeric_limits<std::uint32_t>::max();

// The line feeds in `text`, eight bytes at a time, and whether it holds an
// ESC code: one pass over a long list's text for both.
std::size_t linefeeds(std::string_view text, bool& plain) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL, kEach = 0x0101010101010101ULL;
  // The top bit of each byte of x that is zero, and of no other.
  auto zeros = [](std::uint64_t x) { return ~(((x & kLow7) + kLow7) | x | kLow7); };
  std::size_t n = 0, i = 0;
  std::uint64_t escapes = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t w = 0;
    std::memcpy(&w, text.data() + i, 8);
    n += static_cast<std::size_t>(((zeros(w ^ (kEach * '\n')) >> 7) * kEach) >>
                                  56);  // the multiply adds them up
    escapes |= zeros(w ^ (kEach * 0x1b));
  }
  for (; i < text.size(); ++i) {
    n += text[i] == '\n';
    escapes |= text[i] == '\x1b';
  }
  plain = escapes == 0;
  return n;
}

}  // namespace

EntryList EntryList::frombody(bstr text, std::size_t at) {
  EntryList list;
  list.text_ = std::move(text);
  // A module's positions are 32-bit: so are the places.
  list.bodyat_ = std::min(at, list.text_.size());
  list.bodysize_ = list.text_.size() - list.bodyat_;
  const std::string_view all(list.text_), body = list.body();
  // One line a line feed at most: the entries are sized once.
  list.spans_.reserve(linefeeds(body, list.plain_) + 2);
  BodyLines lines(body);
  std::string_view line, comment;
  while (lines.next(line, comment))
    list.spans_.push_back(
        Span{static_cast<std::uint32_t>(line.data() - all.data()), static_cast<std::uint32_t>(line.size())});
  return list;
}

EntryList EntryList::fromarray(const StrArray& array) {
  EntryList list;
  list.grow(array.ubound());
  for (long i = 1; i <= array.ubound(); ++i) list.set(i, array(i));
  list.bodysize_ = 0;
  list.changed_ = false;
  return list;
}

void EntryList::set(long i, std::string_view text) {
  const std::size_t k = index(i);
  if (text_.size() + text.size() > kMostText) {
    progerror("List too long");
    return;
  }
  spans_[k] = Span{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(text.size())};
  text_.append(text);
  changed_ = true;
  if (text.find('\x1b') != std::string_view::npos) plain_ = false;
}

long EntryList::width(long i) const {
  return plain_ ? static_cast<long>(spans_[index(i)].size) : entrywidth((*this)(i));
}

void EntryList::reorder(const std::vector<isize>& order) {
  std::vector<Span> next(spans_.size());
  next[0] = spans_[0];
  for (std::size_t k = 0; k < order.size(); ++k) next[k + 1] = spans_[index(static_cast<long>(order[k]))];
  for (std::size_t k = order.size() + 1; k < spans_.size(); ++k) next[k] = spans_[k];
  spans_ = std::move(next);
  changed_ = true;
}

StrArray EntryList::toarray(long n) const {
  StrArray out(0, std::max(0L, n));
  for (long i = 1; i <= std::min(n, ubound()); ++i) out(i).assign((*this)(i));
  return out;
}

}  // namespace cdfkit
