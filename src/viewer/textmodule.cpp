#include "viewer/textmodule.h"

#include <algorithm>
#include <cstring>

#include "cdf/cdfstore.h"
#include "platform/dos.h"
#include "platform/memsearch.h"
#include "util/globals.h"

namespace cdfkit {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::size_t kPiece = 65536;
// How far behind an end marker the lookup looks for a header of the same
// name: a block of 4,096 bytes and the name's own length, with room.
constexpr std::size_t kBehindEnd = 4096 + 8;

}  // namespace

void expandtabs(bstr& line) {
  const bstr blanks = space(toolkitstate().tabwidth);
  for (std::size_t at = line.find('\t'); at != bstr::npos; at = line.find('\t', at + blanks.size()))
    line.replace(at, 1, blanks);
}

bool TextModule::open(const bstr& name, long lines) {
  *this = TextModule();
  name_ = name;
  const CdfState& s = cdfstate();
  slot_ = s.CDFno;
  file_ = s.cdffile(s.CDFno);
  if (file_ <= 0 || name.empty()) return false;
  platform::file_follow(file_);
  const i32 length = platform::file_length(file_);
  if (length < 0) return false;
  size_ = static_cast<std::uint32_t>(length);
  i32 linestart = 0, body = 0;
  if (!findheader(name, linestart, body)) return false;
  body_ = static_cast<std::uint32_t>(body);
  // The rest of the header line: an end marker or another header of the
  // name standing right behind the name is the whole lookup's business.
  std::uint32_t q = body_;
  while (byte(q) == ' ') ++q;
  const bstr key = "\x1b\x1b" + name;
  auto stands = [&](std::uint32_t at, const bstr& what) {
    for (std::size_t k = 0; k < what.size(); ++k)
      if (byte(at + static_cast<std::uint32_t>(k)) != static_cast<u8>(what[k])) return false;
    const int after = byte(at + static_cast<std::uint32_t>(what.size()));
    return after < 0 || after == ' ' || after == '\r';
  };
  if (stands(q, "\x1b\x1b") || stands(q, key)) {
    read_whole();
    return true;
  }
  const std::uint32_t eol = find_crlf(body_);
  if (eol == kNone) {
    done_ = true;  // no line start behind the header: no end marker either
    return true;
  }
  scan_ = eol + 2;
  index_to(lines);
  return true;
}

int TextModule::byte(std::uint32_t at) {
  if (at >= size_) return -1;
  if (at < piece_at_ || at - piece_at_ >= piece_.size()) {
    const auto n = static_cast<i32>(std::min<std::size_t>(kPiece, size_ - at));
    if (!platform::file_read(file_, static_cast<i32>(at) + 1, n, piece_)) piece_.clear();
    piece_at_ = at;
    if (piece_.empty()) return -1;
  }
  return static_cast<u8>(piece_[at - piece_at_]);
}

std::uint32_t TextModule::find_crlf(std::uint32_t from) {
  for (;;) {
    if (byte(from) < 0) return kNone;
    const std::size_t off = from - piece_at_;
    const void* cr = std::memchr(piece_.data() + off, '\r', piece_.size() - off);
    if (!cr) {
      from = piece_at_ + static_cast<std::uint32_t>(piece_.size());
      continue;
    }
    const auto p = piece_at_ + static_cast<std::uint32_t>(static_cast<const char*>(cr) - piece_.data());
    if (byte(p + 1) == '\n') return p;
    from = p + 1;
  }
}

bool TextModule::scan_line() {
  const std::uint32_t s = scan_;
  std::uint32_t q = s;
  while (byte(q) == ' ') ++q;
  if (byte(q) == 0x1b && byte(q + 1) == 0x1b) {
    const int after = byte(q + 2);
    if (after < 0 || after == ' ' || after == '\r') {
      // The end marker. A header of the same name just behind it could
      // still take over: then the lookup's own rules decide.
      bstr behind;
      if (!platform::file_read(file_, static_cast<i32>(q) + 1, static_cast<i32>(kBehindEnd + name_.size()),
                               behind))
        behind.clear();
      if (platform::find_bytes(behind, "\x1b\x1b" + name_) != bstr::npos) {
        read_whole();
        return false;
      }
      if (q > s) {
        // The blanks in front of an indented end marker form a line.
        starts_.push_back(s);
        stop_ = q + 2;
      } else {
        // Empty lines before the end marker are none of the module's.
        stop_ = s;
        while (!starts_.empty() && starts_.back() + 2 == stop_) {
          stop_ = starts_.back();
          starts_.pop_back();
        }
      }
      done_ = ended_ = true;
      return false;
    }
    const bstr key = "\x1b\x1b" + name_;
    bool same = true;
    for (std::size_t k = 2; same && k < key.size(); ++k)
      same = byte(q + static_cast<std::uint32_t>(k)) == static_cast<u8>(key[k]);
    const int behind = byte(q + static_cast<std::uint32_t>(key.size()));
    if (same && (behind < 0 || behind == ' ' || behind == '\r')) {
      read_whole();  // a later header of the name inside the module
      return false;
    }
  }
  const std::uint32_t e = find_crlf(s);
  if (e == kNone) {
    done_ = true;  // the file ends before an end marker came
    return false;
  }
  starts_.push_back(s);
  scan_ = e + 2;
  return true;
}

void TextModule::read_whole() {
  StrArray comments;
  i32 startpos = 0, endpos = 0;
  lines_.redim(0, 0);
  starts_.clear();
  starts_.shrink_to_fit();
  whole_ = done_ = true;
  // In the slot the module was opened in, whichever is current now.
  CdfState& s = cdfstate();
  const i16 current = s.CDFno;
  s.CDFno = slot_;
  ended_ = s.cdffile(slot_) == file_ && readmodule(name_, lines_, comments, startpos, endpos) == TRUE;
  s.CDFno = current;
  for (long i = 1; i <= lines_.ubound(); ++i) expandtabs(lines_(i));
}

void TextModule::index_to(long n) {
  while (!done_ && (n < 0 || static_cast<long>(starts_.size()) < n) && scan_line()) {
  }
}

long TextModule::known() const {
  if (whole_) return ended_ ? lines_.ubound() : 0;
  if (missing()) return 0;
  return static_cast<long>(starts_.size());
}

long TextModule::estimate() const {
  const long n = known();
  if (done_ || n == 0) return n;
  const double indexed = scan_ - body_, rest = size_ - scan_;
  return n + static_cast<long>(n * rest / std::max(1.0, indexed));
}

std::vector<bstr> TextModule::read(long first, long count) {
  std::vector<bstr> out;
  first = std::max(1L, first);
  index_to(first + count - 1);
  const long last = std::min(known(), first + count - 1);
  if (first > last) return out;
  if (whole_) {
    for (long i = first; i <= last; ++i) out.push_back(lines_(i));
    return out;
  }
  auto next_start = [&](long i) {  // where line i + 1 starts (i from 1)
    return i < static_cast<long>(starts_.size()) ? starts_[static_cast<std::size_t>(i)]
           : done_                               ? stop_
                                                 : scan_;
  };
  const std::uint32_t from = starts_[static_cast<std::size_t>(first - 1)];
  bstr bytes;
  if (!platform::file_read(file_, static_cast<i32>(from) + 1, static_cast<i32>(next_start(last) - 2 - from),
                           bytes))
    bytes.clear();
  for (long i = first; i <= last; ++i) {
    const std::size_t a = starts_[static_cast<std::size_t>(i - 1)] - from, b = next_start(i) - 2 - from;
    bstr line = withoutcomment(a < bytes.size() ? bytes.substr(a, std::min(b, bytes.size()) - a) : bstr());
    expandtabs(line);
    out.push_back(std::move(line));
  }
  return out;
}

}  // namespace cdfkit
