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

}  // namespace

EntryList EntryList::frombody(bstr body) {
  EntryList list;
  list.text_ = std::move(body);
  list.bodysize_ = list.text_.size();  // a module's positions are 32-bit: so are the places
  // One line a line feed at most: the entries are sized once.
  const std::string_view text(list.text_);
  list.spans_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  eachmoduleline(text, [&](i32, std::string_view line, std::string_view) {
    list.spans_.push_back(
        Span{static_cast<std::uint32_t>(line.data() - text.data()), static_cast<std::uint32_t>(line.size())});
  });
  // The entries' text: behind the header line, up to the end of the last.
  if (list.spans_.size() > 1) {
    const Span first = list.spans_[1], last = list.spans_.back();
    list.plain_ = std::memchr(text.data() + first.at, '\x1b', last.at + last.size - first.at) == nullptr;
  }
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
