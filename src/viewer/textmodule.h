// A text module of the current definition file as the viewer reads it: an
// index of where its lines stand in the file, built as far as it is needed,
// and the lines themselves read from the file when they are shown. Opening
// reads what the first screen needs; the rest of the index follows on
// demand (`index_to`, `finish`). The lines are readmodule's (comments cut
// off) with their tabs expanded.
//
// The index holds four bytes a line. Where the file's layout asks for the
// lookup rules that look behind the end marker (a second header of the same
// name near the module, an end marker in the header line), the module is
// read whole, as readmodule reads it.
#pragma once

#include <cstdint>
#include <vector>

#include "util/basic.h"

namespace cdfkit {

class TextModule {
 public:
  // Finds module `name` in the file of slot CDFno and indexes its first
  // `lines` lines. False when the file has no header of that name. A module
  // without an end marker behind it is found to be missing only once the
  // index is complete (`missing`).
  bool open(const bstr& name, long lines);
  const bstr& name() const { return name_; }
  // All lines are known.
  bool complete() const { return done_; }
  // Complete, and no end marker stood behind the header: no module.
  bool missing() const { return done_ && !ended_; }
  // Indexes until line `n` is known or the module's end is found.
  void index_to(long n);
  void finish() { index_to(-1); }
  // The lines known so far; the module's count once complete.
  long known() const;
  // The count as far as the index tells: known() once complete, otherwise
  // reckoned from the bytes indexed and those that remain in the file.
  long estimate() const;
  // Lines first .. first + count - 1 (fewer at the end), tabs expanded.
  std::vector<bstr> read(long first, long count);

 private:
  // Examines the line at scan_; false once the module's end (or the file's)
  // is reached.
  bool scan_line();
  int byte(std::uint32_t at);
  std::uint32_t find_crlf(std::uint32_t from);
  void read_whole();

  bstr name_;
  i16 slot_ = 0, file_ = 0;
  std::uint32_t size_ = 0;
  std::uint32_t body_ = 0;  // first byte behind the name
  std::uint32_t scan_ = 0;  // start of the next line to examine
  std::uint32_t stop_ = 0;  // complete: end of the last line + 2
  std::vector<std::uint32_t> starts_;
  bool done_ = false, ended_ = false;
  bool whole_ = false;  // read whole: the lines are held in lines_
  StrArray lines_;
  bstr piece_;  // bytes from piece_at_ on
  std::uint32_t piece_at_ = 0;
};

// The module line `raw` as the viewer shows it: tabs as blanks.
void expandtabs(bstr& line);

}  // namespace cdfkit
