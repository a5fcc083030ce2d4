// Definition-file slots and module lookup.
//
// A definition file holds named modules: a header line of ESC ESC and the
// module's name at the start of a line, the module's lines, and an end line
// of ESC ESC. Up to MAXCDF + 1 files are open at once, one per slot; every
// lookup reads the file of the current slot CDFno afresh (there is no index
// and nothing is cached), so a file may change between two lookups; a
// lookup holds the file's bytes only from the module's header on.
//
// A module is handed around as lines(1..n) without line breaks and comments,
// the cut-off comments(0..n), and the file positions (from 1) of its first
// line (startpos) and of its end marker (endpos). Positions are 32-bit, so
// files may be larger than 32,767 bytes.
#pragma once

#include <functional>
#include <string_view>

#include "cdf/dconst.h"
#include "util/basic.h"

namespace cdfkit {

struct CdfState {
  BArray<i16> cdffile{0, MAXCDF};  // file number per slot, 0 when none is open
  i16 CDFno = 0;                   // the current slot
  // Write-backs that did not land (refused or failed, each reported), for
  // a program that must not report success after one.
  i32 unwritten = 0;
  // A run that leaves its files as they are: every write-back is left out,
  // without a report (writemodule and storemodule give FALSE).
  bool nostore = false;
};

// The record; a reset of the toolkit closes every slot's file and makes slot
// 0 current.
CdfState& cdfstate();

// Opens `filename` (a DOS path or a host path) in slot CDFno for reading and
// writing, or reading only when writing is refused. A missing file is created
// empty. A slot above MAXCDF, or a file that cannot be opened at all, is
// reported and leaves the slot closed.
void cdfopen(const bstr& filename);
void cdfclose();

// Looks module `name` up in the file of slot CDFno. TRUE when it was found
// with an end marker behind it. `lines` is only grown (pass it with bounds
// 0..0 to learn the count from its upper bound); `comments` is re-dimensioned
// to 0..n. When a file holds the same name twice, the later header takes
// over if it lies within the 4,096-byte blocks searched for the earlier
// module's end marker.
i16 readmodule(const bstr& name, StrArray& lines, StrArray& comments, i32& startpos, i32& endpos);
// Where the first header of `name` stands in the file of slot CDFno, read
// in pieces: the 0-based offsets of its line start and of the byte behind
// the name. FALSE when there is none.
i16 findheader(const bstr& name, i32& linestart, i32& body);
// A module line as readmodule gives it: the comment (from the first
// apostrophe outside double quotes) cut off with the blanks before it.
bstr withoutcomment(const bstr& line);
// readmodule's search in a file's text already read. Searched from a line
// start at which the first header of `name` stands, it finds what the whole
// text gives (positions then relative to that start).
i16 findmodule(std::string_view text, const bstr& name, StrArray& lines, StrArray& comments, i32& startpos,
               i32& endpos);
// `marker` standing at a line start (blanks may come first) and followed by
// a blank, a CR or the end of `block`. `at` is its position, or the length of
// `block` + 1 when there is none.
i16 findmarker(const bstr& block, const bstr& marker, i32& at);
// Cuts a module body (the text behind the name up to the end marker) into
// lines and comments; positions relative to the body.
void splitmodule(const bstr& body, StrArray& lines, StrArray& comments, i32& startpos, i32& endpos);
// The same on a body in place; without `comments` the comments are dropped.
void splitmodule(std::string_view body, StrArray& lines, StrArray* comments, i32& startpos, i32& endpos);
// Hands each line k = 1..n of a module body to `each` as splitmodule cuts
// it: the line without its comment, and the comment. Returns n.
i32 eachmoduleline(std::string_view body,
                   const std::function<void(i32, std::string_view, std::string_view)>& each);
// The same lines one by one, for a loop of the caller's own.
class BodyLines {
 public:
  explicit BodyLines(std::string_view body);
  // The next line without its comment, and the comment; FALSE behind the
  // last.
  bool next(std::string_view& line, std::string_view& comment);

 private:
  std::string_view text_;
  std::size_t from_ = 0;
  bool done_ = false;
};
// Looks module `name` up as readmodule does and gives its body as it stands
// in the file (what splitmodule cuts), `bodystart` being the body's position
// in the file and `endpos` that of its end marker. For a caller that keeps
// the module's text instead of its lines and comments.
i16 readmodulebody(const bstr& name, bstr& body, i32& bodystart, i32& endpos);
// The same giving the body in place: it is `text` from `at` on (a large
// module's text is then the read that found it, not a copy).
i16 readmodulebody(const bstr& name, bstr& text, std::size_t& at, i32& bodystart, i32& endpos);

// The value "Setparms" gives to `key` (KEY=value, key without regard to
// case); empty when there is none.
bstr getparm(const bstr& key);
// The line of `lines`(1..n) that getparm takes for `key`, 0 when none.
i32 parmline(const StrArray& lines, i32 n, const bstr& key);
// Stores KEY=value in "Setparms" and writes it back, the file locked against
// other writers from the read through the write. TRUE only when getparm now
// gives `value` for `key`; FALSE when the file has no "Setparms" or the line
// would not read back as written (both reported, nothing written), or the
// write failed.
i16 setparm(const bstr& key, const bstr& value);

// Puts lines(1..) with their comments in place of the file bytes startpos to
// endpos - 1 (both 0: in front of the file, which is how a module is added).
// endpos moves with the change in length. TRUE on success; FALSE when nothing
// was written (the file is unchanged): a file that refuses the write
// (read-only, in a directory that cannot be written, disk full) is reported
// with the reason, and so is a startpos that does not follow a line break (a
// module whose end marker stands in its header line) and an endpos where no
// end marker stands any more (the file changed since the module was read).
i16 writemodule(const StrArray& lines, const StrArray& comments, i32& startpos, i32& endpos);
// Writes lines(1..) with their comments over module `name` where it stands
// now: under the file's lock the module is looked up again, so that other
// modules written meanwhile (longer or shorter, by this program or another)
// do not matter, and stored when its lines and comments are still `readlines`
// and `readcomments`, what the caller read. A module that is gone or was
// itself changed since is reported and left as it is (FALSE). startpos and
// endpos become the module's positions after the write.
i16 storemodule(const bstr& name, const StrArray& readlines, const StrArray& readcomments,
                const StrArray& lines, const StrArray& comments, i32& startpos, i32& endpos);
// The same for a caller that holds a module as its text (a long list):
// `readbody` is the body as readmodulebody gave it, `text` the new lines,
// each with its comment and a CR LF behind it. Written when the module's
// lines and comments are still those of `readbody`.
i16 storemoduletext(const bstr& name, std::string_view readbody, const bstr& text);

// The names of the modules of a file's text, in file order, names(1..count).
void modulenames(const bstr& text, StrArray& names, i32& count);
// The same with a 16-bit count: more than 32,767 modules are reported ("Too
// many modules") rather than counted short in silence.
void modulenames(const bstr& text, StrArray& names, i16& count);

}  // namespace cdfkit
