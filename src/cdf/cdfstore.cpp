#include "cdf/cdfstore.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/dos.h"
#include "platform/memsearch.h"
#include "screen/progerror.h"
#include "util/files.h"
#include "util/staterecords.h"
#include "util/strings.h"

namespace cdfkit {

namespace {

const bstr kMarker = "\x1b\x1b";  // module header prefix and end line
const bstr kCrLf = "\r\n";

// 0-based position of `marker` at a line start in `block` with a blank, a CR
// or the block's end behind it; npos when there is none.
std::size_t find_marker(std::string_view block, std::string_view marker) {
  for (std::size_t p = platform::find_bytes(block, marker, 0); p != std::string_view::npos;
       p = platform::find_bytes(block, marker, p + 1)) {
    std::size_t q = p;
    while (q > 0 && block[q - 1] == ' ') --q;
    bool line_start = q == 0 || (q >= 2 && block[q - 2] == '\r' && block[q - 1] == '\n');
    if (!line_start) continue;
    std::size_t after = p + marker.size();
    if (after == block.size() || block[after] == ' ' || block[after] == '\r') return p;
  }
  return std::string_view::npos;
}

constexpr std::size_t kBlock = 4096;

// The length of the first block of the series len, len + 4096, ... that holds
// the `size` bytes from the block's start.
std::size_t covering(std::size_t len, std::size_t size) {
  return size <= len ? len : len + (size - len + kBlock - 1) / kBlock * kBlock;
}

// Position of the first apostrophe outside double quotes, npos when none.
std::size_t comment_start(std::string_view line) {
  bool in_quotes = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') in_quotes = !in_quotes;
    if (line[i] == '\'' && !in_quotes) return i;
  }
  return bstr::npos;
}

// Where the module of header `key` stands in `text`: the offset behind the
// name of the header that counts (`body`) and that of its end marker.
bool locate_module(std::string_view text, const bstr& key, std::size_t& body_at, std::size_t& end_marker_at) {
  std::size_t at = find_marker(text, key);
  if (at == std::string_view::npos) return false;
  std::size_t body = at + key.size();  // offset of the byte behind the name
  std::size_t block = kBlock;
  constexpr std::size_t npos = std::string_view::npos;
  auto end_marker = [&text](std::size_t from) {
    std::size_t e = find_marker(text.substr(from), kMarker);
    return e == npos ? npos : from + e;
  };
  // Each search goes on from where the last one stopped, so that a file full
  // of headers of the same name is still searched in one pass.
  std::size_t end_at = end_marker(body);  // in the file, npos when none
  for (;;) {
    // Without an end marker behind this header there is none behind a later
    // one either.
    if (end_at == npos) return false;
    // Only a header whose name ends within the blocks that reach the end
    // marker takes over: the search goes no further (the byte behind that
    // reach included, which decides whether a name ends there), so that a
    // lookup in a large file does not scan all of it.
    const std::size_t reach = covering(block, end_at - body + kMarker.size());
    std::size_t next = find_marker(text.substr(body, reach + 1), key);
    if (next == npos) break;
    std::size_t next_in = covering(block, next + key.size());
    if (reach < next_in) break;
    body += next + key.size();
    block = next_in;
    if (end_at < body) {
      end_at = end_marker(body);
    } else {
      // Behind the new name only an end marker after nothing but blanks
      // stands at a line start that it did not stand at before.
      std::size_t q = body;
      while (q < text.size() && text[q] == ' ') ++q;
      std::size_t after = q + kMarker.size();
      if (text.substr(q, kMarker.size()) == kMarker &&
          (after == text.size() || text[after] == ' ' || text[after] == '\r'))
        end_at = q;
    }
  }
  if (end_at == npos) return false;
  body_at = body;
  end_marker_at = end_at;
  return true;
}

i16 current_file() {
  CdfState& s = cdfstate();
  return s.cdffile(s.CDFno);
}

}  // namespace

namespace {

// Every slot's file is closed, slot 0 made current.
void closeslots(CdfState& s) {
  for (long i = 0; i <= MAXCDF; ++i)
    if (s.cdffile(i) > 0) platform::file_close(s.cdffile(i));
  s = CdfState{};
}

}  // namespace

CdfState& cdfstate() { return staterecord<CdfState, closeslots>(); }

void cdfopen(const bstr& filename) {
  CdfState& s = cdfstate();
  if (s.CDFno > MAXCDF) {
    progerror("CDFno greater than %MAXCDF (defined in dconst)");
    return;
  }
  if (s.cdffile(s.CDFno) > 0) cdfclose();
  i16 f = platform::freefile();
  if (f == 0 || platform::file_open(f, filename, platform::FileAccess::kBinary) != 0) {
    progerror("Cannot open " + filename);
    return;
  }
  s.cdffile(s.CDFno) = f;
}

void cdfclose() {
  CdfState& s = cdfstate();
  if (s.cdffile(s.CDFno) > 0) platform::file_close(s.cdffile(s.CDFno));
  s.cdffile(s.CDFno) = 0;
}

i16 findmarker(const bstr& block, const bstr& marker, i32& at) {
  std::size_t p = find_marker(block, marker);
  if (p == std::string_view::npos) {
    at = static_cast<i32>(block.size()) + 1;
    return FALSE;
  }
  at = static_cast<i32>(p) + 1;
  return TRUE;
}

namespace {

constexpr std::size_t kPiece = 65536;

// Bytes `pos` (0-based) to `pos + n` of file `f` (fewer at its end) in the
// front of `buffer`, which keeps its memory from one read to the next; the
// bytes read.
std::string_view read_piece(i16 f, std::size_t pos, std::size_t n, bstr& buffer) {
  if (buffer.size() < n) buffer.resize(n);
  const i32 got = platform::file_read_to(f, static_cast<i32>(pos + 1), buffer.data(), static_cast<i32>(n));
  return std::string_view(buffer.data(), static_cast<std::size_t>(std::max<i32>(0, got)));
}

// The pieces a lookup reads; the last one stays, for the lookup to go on
// from where the header stands.
struct Pieces {
  bstr buffer;
  std::string_view piece;
  std::size_t at = 0;  // file offset of piece
  bstr more;           // the module's region, where the piece does not hold it
  // The memory of a small file's pieces is kept for the next lookup; that
  // of a large one goes back once its module is copied out, so that a long
  // list is not held as the file's text besides its entries.
  static constexpr std::size_t kKept = 256 * 1024;
  void letgo() {
    if (buffer.capacity() > kKept) bstr().swap(buffer), piece = {};
    if (more.capacity() > kKept) bstr().swap(more);
  }
};

Pieces& pieces() {
  static Pieces p;
  return p;
}

// findheader on file `f` of `size` bytes; the piece the header was found in
// stays in `p`.
bool find_header(i16 f, std::size_t size, const bstr& key, Pieces& p, std::size_t& linestart,
                 std::size_t& body) {
  bstr one;
  for (std::size_t off = 0; off < size; off += kPiece) {
    // The piece, the rest of a name that starts in it and the byte behind.
    p.piece = read_piece(f, off, std::min(size - off, kPiece + key.size()), p.buffer);
    p.at = off;
    const std::string_view piece = p.piece;
    if (piece.empty()) return false;
    for (std::size_t q0 = platform::find_bytes(piece, key, 0); q0 != std::string_view::npos && q0 < kPiece;
         q0 = platform::find_bytes(piece, key, q0 + 1)) {
      const std::size_t after = q0 + key.size();
      if (off + after != size && (after >= piece.size() || (piece[after] != ' ' && piece[after] != '\r')))
        continue;
      // Blanks may stand between the line start and the marker, before
      // this piece too.
      std::size_t q = off + q0;
      auto byte = [&](std::size_t at) {
        return at >= off ? piece[at - off] : read_piece(f, at, 1, one).substr(0, 1).data()[0];
      };
      while (q > 0 && byte(q - 1) == ' ') --q;
      if (q != 0 && !(q >= 2 && byte(q - 2) == '\r' && byte(q - 1) == '\n')) continue;
      linestart = q;
      body = off + after;
      return true;
    }
  }
  return false;
}

}  // namespace

// The file is read in pieces up to the first header of the name, then from
// that header's line on as far as the module and the blocks the search
// behind its end marker looks at reach; only that much is held at once (a
// small file is read once). Searched as if in blocks of 4,096 bytes: behind
// a header, a later header of the same name takes over when it lies in the
// block that is being searched for the end marker (that block starts behind
// the name and grows by 4,096 bytes until the end marker is in it). Marker
// rules look at the bytes beyond a block, so a block's edge never cuts a
// name short.
namespace {

// The body of module `name` in the current file (behind the name up to its
// end marker) and its 0-based offset there; the view holds until the next
// lookup.
bool lookupbody(const bstr& name, std::string_view& found, std::size_t& offset) {
  if (name.empty()) return false;
  i16 f = current_file();
  if (f <= 0) return false;
  // The file is read afresh on every lookup.
  platform::file_follow(f);
  const i32 length = platform::file_length(f);
  if (length < 0) return false;
  const std::size_t size = static_cast<std::size_t>(length);
  const bstr key = kMarker + name;
  Pieces& p = pieces();
  std::size_t from = 0, body = 0;
  if (!find_header(f, size, key, p, from, body)) return false;
  // Enough when the file's end was read, or the end marker found behind the
  // first header and the block searched behind it lie within what was read
  // (where a later header took over, the blocks grow: read on to the end).
  const std::size_t margin = kBlock + key.size() + 4;
  const std::size_t first_body = body - from;
  std::size_t have = 0;  // bytes of the region read so far: each round reads only what it adds
  for (std::size_t want = 4 * kBlock;; want *= 2) {
    std::string_view region;
    if (p.at <= from && p.at + p.piece.size() >= size) {
      region = p.piece.substr(from - p.at);  // the piece reaches the file's end
    } else {
      const std::size_t n = std::min(size - from, want);
      // Room for a few rounds more at once (only memory read into is
      // taken), so that what was read is seldom copied.
      if (p.more.capacity() < n) p.more.reserve(std::min(size - from, 4 * n));
      if (p.more.size() < n) p.more.resize(n);
      if (n > have) {
        const i32 got = platform::file_read_to(f, static_cast<i32>(from + have + 1), p.more.data() + have,
                                               static_cast<i32>(n - have));
        have += static_cast<std::size_t>(std::max<i32>(0, got));
      }
      region = std::string_view(p.more.data(), have);
    }
    std::size_t at = 0, end = 0;
    const bool located = locate_module(region, key, at, end);
    const bool whole = from + region.size() >= size || region.size() < want;
    if (whole || (located && at == first_body && end + margin <= region.size())) {
      if (!located) return false;
      found = region.substr(at, end - at);
      offset = from + at;
      return true;
    }
  }
}

}  // namespace

i16 readmodule(const bstr& name, StrArray& lines, StrArray& comments, i32& startpos, i32& endpos) {
  std::string_view body;
  std::size_t offset = 0;
  if (!lookupbody(name, body, offset)) return FALSE;
  splitmodule(body, lines, &comments, startpos, endpos);
  pieces().letgo();
  startpos += static_cast<i32>(offset);
  endpos += static_cast<i32>(offset);
  return TRUE;
}

i16 findheader(const bstr& name, i32& linestart, i32& body) {
  if (name.empty()) return FALSE;
  i16 f = current_file();
  i32 length = f > 0 ? platform::file_length(f) : -1;
  if (length < 0) return FALSE;
  std::size_t q = 0, b = 0;
  if (!find_header(f, static_cast<std::size_t>(length), kMarker + name, pieces(), q, b)) return FALSE;
  linestart = static_cast<i32>(q);
  body = static_cast<i32>(b);
  return TRUE;
}

// The module's body as the lookup reads it, for a caller that keeps a
// module's text instead of its lines (a long pick list).
i16 readmodulebody(const bstr& name, bstr& text, std::size_t& at, i32& bodystart, i32& endpos) {
  text.clear();
  at = 0;
  std::string_view found;
  std::size_t offset = 0;
  if (!lookupbody(name, found, offset)) return FALSE;
  Pieces& p = pieces();
  const char* const more = p.more.data();
  if (p.more.capacity() > Pieces::kKept && found.data() >= more &&
      found.data() + found.size() <= more + p.more.size()) {
    // A large module's region is handed over, not copied: it would go anyway.
    at = static_cast<std::size_t>(found.data() - more);
    text = std::move(p.more);
    bstr().swap(p.more);
    text.resize(at + found.size());
  } else {
    text.assign(found);
  }
  p.letgo();
  bodystart = static_cast<i32>(offset) + 1;
  endpos = bodystart + static_cast<i32>(text.size() - at);
  return TRUE;
}

i16 readmodulebody(const bstr& name, bstr& body, i32& bodystart, i32& endpos) {
  std::size_t at = 0;
  if (!readmodulebody(name, body, at, bodystart, endpos)) return FALSE;
  body.erase(0, at);
  return TRUE;
}

i16 findmodule(std::string_view text, const bstr& name, StrArray& lines, StrArray& comments, i32& startpos,
               i32& endpos) {
  if (name.empty()) return FALSE;
  std::size_t body = 0, end_at = 0;
  if (!locate_module(text, kMarker + name, body, end_at)) return FALSE;
  splitmodule(text.substr(body, end_at - body), lines, &comments, startpos, endpos);
  startpos += static_cast<i32>(body);
  endpos += static_cast<i32>(body);
  return TRUE;
}

bstr withoutcomment(const bstr& line) {
  std::size_t p = comment_start(line);
  return p == bstr::npos ? line : rtrim(line.substr(0, p));
}

namespace {

// The lines of a module body: behind its header line, without the line
// breaks at its end.
std::string_view bodylines(std::string_view body) {
  const std::size_t crlf = body.find(kCrLf);
  std::string_view text = body.substr(std::min(body.size(), crlf == std::string_view::npos ? 1 : crlf + 2));
  while (text.size() >= 2 && text.substr(text.size() - 2) == kCrLf) text.remove_suffix(2);
  return text;
}

}  // namespace

void splitmodule(const bstr& body, StrArray& lines, StrArray& comments, i32& startpos, i32& endpos) {
  splitmodule(std::string_view(body), lines, &comments, startpos, endpos);
}

BodyLines::BodyLines(std::string_view body) : text_(bodylines(body)), done_(text_.empty()) {}

bool BodyLines::next(std::string_view& line, std::string_view& comment) {
  if (done_) return false;
  constexpr std::size_t npos = std::string_view::npos;
  const char* const p = text_.data();
  const std::size_t size = text_.size();
  // One pass over the line: where its comment begins (the first ' outside
  // double quotes, as comment_start finds it) and where it ends (CR LF).
  std::size_t i = from_, at = npos;
  bool quoted = false;
  for (; i < size; ++i) {
    const char c = p[i];
    if (c == '\r' && i + 1 < size && p[i + 1] == '\n') break;
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '\'' && !quoted) {
      at = i;
      break;
    }
  }
  const std::size_t crlf = at == npos ? (i < size ? i : npos) : platform::find_bytes(text_, kCrLf, i);
  const std::string_view whole = text_.substr(from_, crlf == npos ? npos : crlf - from_);
  if (at == npos) {
    line = whole;
    comment = {};
  } else {
    line = whole.substr(0, at - from_);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    comment = whole.substr(line.size());
  }
  if (crlf == npos)
    done_ = true;
  else
    from_ = crlf + 2;
  return true;
}

i32 eachmoduleline(std::string_view body,
                   const std::function<void(i32, std::string_view, std::string_view)>& each) {
  BodyLines lines(body);
  std::string_view line, comment;
  i32 k = 0;
  while (lines.next(line, comment)) each(++k, line, comment);
  return k;
}

void splitmodule(std::string_view body, StrArray& lines, StrArray* comments, i32& startpos, i32& endpos) {
  const std::size_t crlf = body.find(kCrLf);
  startpos = static_cast<i32>(crlf == std::string_view::npos ? 0 : crlf + 1) + 2;
  endpos = static_cast<i32>(body.size()) + 1;
  // Counted first, so that the array is sized once.
  const std::string_view text = bodylines(body);
  long n = 0;
  if (!text.empty()) {
    ++n;
    for (std::size_t p = platform::find_bytes(text, kCrLf, 0); p != std::string_view::npos;
         p = platform::find_bytes(text, kCrLf, p + 2))
      ++n;
  }
  if (lines.ubound() < n) lines.redim(0, n);
  if (comments) comments->redim(0, n);
  eachmoduleline(body, [&](i32 k, std::string_view line, std::string_view comment) {
    lines(k).assign(line);
    if (comments && !comment.empty()) (*comments)(k).assign(comment);
  });
}

i32 parmline(const StrArray& lines, i32 n, const bstr& key) {
  const bstr wanted = ucase(key + "=");
  for (i32 i = 1; i <= n; ++i)
    if (ucase(left(lines(i), static_cast<long>(wanted.size()))) == wanted) return i;
  return 0;
}

bstr getparm(const bstr& key) {
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule("Setparms", lines, comments, startpos, endpos)) return {};
  i32 i = parmline(lines, static_cast<i32>(lines.ubound()), key);
  return i > 0 ? mid(lines(i), static_cast<long>(key.size()) + 2) : bstr();
}

i16 setparm(const bstr& key, const bstr& value) {
  // Locked from the read through the write: a writer in another process
  // that came in between would have its value undone by ours.
  const i16 f = current_file();
  if (f > 0 && !platform::file_lock(f)) return FALSE;
  struct Unlock {
    i16 f;
    ~Unlock() {
      if (f > 0) platform::file_unlock(f);
    }
  } unlock{f};
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule("Setparms", lines, comments, startpos, endpos)) {
    progerror("Invalid Listname: Setparms");
    return FALSE;
  }
  long n = lines.ubound();
  // The same line getparm reads: KEY followed by "=". A line for a longer key
  // that only begins with this one (KEY10= for KEY1) is another setting and
  // stays as it is.
  long chosen = parmline(lines, static_cast<i32>(n), key);
  if (chosen == 0) {
    lines.redim(0, n + 1);
    comments.redim(0, n + 1);
    readmodule("Setparms", lines, comments, startpos, endpos);
    chosen = n + 1;
  }
  lines(chosen) = ucase(key) + "=" + value;
  // The line must read back as the value: a line break would end it early,
  // an apostrophe outside quotes would start a comment, and a quote would
  // pull the comment kept behind the value into it.
  StrArray check, notes;
  i32 unused = 0, ignored = 0;
  splitmodule("\r\n" + lines(chosen) + (comments.in_range(chosen) ? comments(chosen) : bstr()), check, notes,
              unused, ignored);
  if (check.ubound() != 1 || check(1) != lines(chosen)) {
    progerror("Setparms: " + ucase(key) + "=" + value + " would not read back as written; nothing stored");
    return FALSE;
  }
  if (!writemodule(lines, comments, startpos, endpos)) return FALSE;
  // Whatever else went wrong: never report a value stored that a lookup
  // does not find.
  if (getparm(key) != value) {
    progerror("Setparms: " + ucase(key) + " does not read back as written");
    return FALSE;
  }
  return TRUE;
}

namespace {

// The module's new text in place of bytes startpos..endpos - 1; FALSE when
// nothing was written.
i16 replacetext(const bstr& text, i32& startpos, i32& endpos) {
  if (startpos < 1 && endpos > 0) return FALSE;
  const bool adding = startpos < 1 && endpos < 1;
  startpos = std::max<i32>(1, startpos);
  endpos = std::max<i32>(1, endpos);
  i16 f = current_file();
  // Locked from the checks through the replace, on the file now at its path
  // (the lock follows a file that another program replaced).
  if (f <= 0 || !platform::file_lock(f)) return FALSE;
  struct Unlock {
    i16 f;
    ~Unlock() { platform::file_unlock(f); }
  } unlock{f};
  i32 before = platform::file_length(f);
  if (before < 0) return FALSE;
  // The module must still end where it was read: when another program has
  // changed the file since (an editor saving it while a dialog is open), the
  // lines would land in the middle of something else.
  if (!adding && endpos <= before) {
    bstr marker;
    if (!platform::file_read(f, endpos, 2, marker) || marker != kMarker) {
      progerror(platform::file_host_path(f) + " changed since the module was read: nothing written");
      return FALSE;
    }
  }
  // A module's lines begin behind a line break. Without one between its
  // header and its end marker (ESC ESC in the header's remark), the lines
  // would land in the header line, where no lookup reads them.
  if (startpos > 1) {
    bstr lead;
    if (startpos < 3 || !platform::file_read(f, startpos - 2, 2, lead) || lead != kCrLf) {
      progerror("No line break in front of the module's end marker: nothing written");
      return FALSE;
    }
  }
  if (filereplace(f, text, startpos, endpos - 1) != 0) {
    // The values the user chose are not kept: say so, and why.
    const char* why = platform::file_writable(f) ? std::strerror(errno) : "the file is read-only";
    progerror("Cannot write " + platform::file_host_path(f) + ": " + why);
    return FALSE;
  }
  endpos += platform::file_length(f) - before;
  return TRUE;
}

// writemodule's work; FALSE when nothing was written.
i16 replacemodule(const StrArray& lines, const StrArray& comments, i32& startpos, i32& endpos) {
  if (startpos < 1 && endpos > 0) return FALSE;
  StrArray full(0, std::max(0L, lines.ubound()));
  for (long i = 1; i <= lines.ubound(); ++i)
    full(i) = lines(i) + (comments.in_range(i) ? comments(i) : bstr());
  return replacetext(joinlist(full, kCrLf) + kCrLf, startpos, endpos);
}

// Lines 1..n of two module reads alike; `lines` may be grown past n with
// empty elements (a caller's array is only ever grown).
bool samelines(const StrArray& a, const StrArray& b) {
  const long n = std::max(a.ubound(), b.ubound());
  for (long i = 1; i <= n; ++i)
    if ((a.in_range(i) ? a(i) : bstr()) != (b.in_range(i) ? b(i) : bstr())) return false;
  return true;
}

}  // namespace

i16 writemodule(const StrArray& lines, const StrArray& comments, i32& startpos, i32& endpos) {
  if (cdfstate().nostore) return FALSE;
  if (replacemodule(lines, comments, startpos, endpos)) return TRUE;
  ++cdfstate().unwritten;
  return FALSE;
}

namespace {

// The current definition file held locked while a store looks at what it
// holds now and writes: no other program's write comes between. A store
// that cannot lock it, or is refused, is counted as not written.
class StoreLock {
 public:
  StoreLock() : f_(current_file()) {
    if (f_ <= 0 || !platform::file_lock(f_)) {
      f_ = 0;
      ++cdfstate().unwritten;
    }
  }
  ~StoreLock() {
    if (f_ > 0) platform::file_unlock(f_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  bool held() const { return f_ > 0; }
  bstr where(const bstr& name) const { return platform::file_host_path(f_) + ": module " + name; }
  // Refuses the store with the reason told.
  i16 refuse(const bstr& name, const char* why) const {
    progerror(where(name) + why);
    ++cdfstate().unwritten;
    return FALSE;
  }

 private:
  i16 f_;
};

}  // namespace

i16 storemodule(const bstr& name, const StrArray& readlines, const StrArray& readcomments,
                const StrArray& lines, const StrArray& comments, i32& startpos, i32& endpos) {
  if (cdfstate().nostore) return FALSE;
  const StoreLock lock;
  if (!lock.held()) return FALSE;
  StrArray now(0, 0), nowcomments;
  i32 start = 0, end = 0;
  if (!readmodule(name, now, nowcomments, start, end))
    return lock.refuse(name, " is no longer there: nothing written");
  if (!samelines(now, readlines) || !samelines(nowcomments, readcomments))
    return lock.refuse(name, " changed since it was read: nothing written");
  startpos = start;
  endpos = end;
  return writemodule(lines, comments, startpos, endpos);
}

i16 storemoduletext(const bstr& name, std::string_view readbody, const bstr& text) {
  if (cdfstate().nostore) return FALSE;
  const StoreLock lock;
  if (!lock.held()) return FALSE;
  std::string_view now;
  std::size_t offset = 0;
  if (!lookupbody(name, now, offset)) return lock.refuse(name, " is no longer there: nothing written");
  // The lines with their comments are the body behind its header line, as
  // splitmodule cuts it: the same lines and comments are the same text.
  const bool same = bodylines(now) == bodylines(readbody);
  const std::size_t crlf = now.find(kCrLf);
  i32 startpos = static_cast<i32>((crlf == std::string_view::npos ? 0 : crlf + 1) + 2 + offset);
  i32 endpos = static_cast<i32>(now.size() + 1 + offset);
  pieces().letgo();
  if (!same) return lock.refuse(name, " changed since it was read: nothing written");
  if (replacetext(text, startpos, endpos)) return TRUE;
  ++cdfstate().unwritten;
  return FALSE;
}

void modulenames(const bstr& text, StrArray& names, i16& count) {
  i32 n = 0;
  modulenames(text, names, n);
  count = static_cast<i16>(std::min<i32>(n, 32767));
  if (n > 32767) progerror("Too many modules:" + numstr(n));
}

void modulenames(const bstr& text, StrArray& names, i32& count) {
  std::vector<bstr> found;
  std::string_view t = text;
  for (std::size_t p = t.find(kMarker); p != std::string_view::npos; p = t.find(kMarker, p + 1)) {
    std::size_t q = p;
    while (q > 0 && t[q - 1] == ' ') --q;
    if (q != 0 && !(q >= 2 && t[q - 2] == '\r' && t[q - 1] == '\n')) continue;
    std::size_t from = p + kMarker.size();
    std::size_t to = t.find_first_of(" \r\n", from);
    if (to == std::string_view::npos) to = t.size();
    if (to == from) continue;  // an end line
    // A name ended by LF alone is no header a lookup finds (lines end in
    // CR LF), so it is not listed either: an LF-only file holds no modules.
    if (to < t.size() && t[to] == '\n') continue;
    found.emplace_back(t.substr(from, to - from));
    p = to - 1;
  }
  count = static_cast<i32>(found.size());
  names.redim(0, count);
  for (i32 i = 1; i <= count; ++i) names(i) = found[static_cast<std::size_t>(i - 1)];
}

}  // namespace cdfkit
