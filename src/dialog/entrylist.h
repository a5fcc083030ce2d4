// A list held as one text and the place of each entry in it: a list
// module's body as it was read, every entry pointing at its line there, and
// text appended behind the body for the entries that were added or changed.
// A long list costs eight bytes an entry beside its text, and cutting the
// body into entries copies nothing.
//
// Subscripts run from 0 as those of a StrArray do; entries are 1..ubound,
// element 0 stays empty. Reading or writing outside 0..ubound is a reported
// programming error.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "util/basic.h"

namespace cdfkit {

class EntryList {
 public:
  // Where an entry's text stands in the list's text.
  struct Span {
    std::uint32_t at = 0, size = 0;
    bool operator==(const Span&) const = default;
  };

  EntryList() : spans_(1) {}
  // The lines of module body `body` (header line and end marker included)
  // as splitmodule cuts them, their comments left out.
  static EntryList frombody(bstr body) { return frombody(std::move(body), 0); }
  // The same on the body that is `text` from `at` on.
  static EntryList frombody(bstr text, std::size_t at);
  // The entries 1..ubound of `list`.
  static EntryList fromarray(const StrArray& list);

  long ubound() const { return static_cast<long>(spans_.size()) - 1; }
  std::string_view operator()(long i) const {
    const Span s = spans_[index(i)];
    return std::string_view(text_).substr(s.at, s.size);
  }
  // The subscripts reach at least to n.
  void grow(long n) {
    if (n > ubound()) spans_.resize(static_cast<std::size_t>(n) + 1);
  }
  void set(long i, std::string_view text);
  // Entry `from` takes the place of entry `to`; `from` keeps its text.
  void move(long to, long from) {
    spans_[index(to)] = spans_[index(from)];
    changed_ = true;
  }
  // Entries 1..n in the order `order` gives (order[k - 1] is the entry that
  // comes k-th).
  void reorder(const std::vector<isize>& order);
  // An entry taken out for a while (a learn list's usage line while it is
  // shown) and put back unchanged: the list counts as unchanged.
  Span lift(long i) {
    const Span s = spans_[index(i)];
    spans_[index(i)] = Span{};
    return s;
  }
  void putback(long i, Span s) { spans_[index(i)] = s; }
  std::string_view text(Span s) const { return std::string_view(text_).substr(s.at, s.size); }
  // The screen width of entry i (entrywidth), read off its place while the
  // text holds no ESC code.
  long width(long i) const;

  // FALSE while the entries are still the body's lines as they were read.
  bool changed() const { return changed_; }
  // The module body the list was made from.
  std::string_view body() const { return std::string_view(text_).substr(bodyat_, bodysize_); }
  // Entries 1..n (0..n with element 0 empty) as a string array.
  StrArray toarray(long n) const;

 private:
  std::size_t index(long i) const {
    if (i < 0 || i > ubound()) subscript_error(i, 0, ubound());
    return static_cast<std::size_t>(i);
  }
  bstr text_;
  std::size_t bodyat_ = 0, bodysize_ = 0;
  std::vector<Span> spans_;
  bool changed_ = false;
  bool plain_ = true;  // no ESC code in the text
};

}  // namespace cdfkit
