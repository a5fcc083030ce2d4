#include "stddlg/launcher.h"

#include "cdf/cdfstore.h"
#include "platform/dos.h"
#include "platform/exitundo.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "util/files.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

const bstr kQuote = "\"";

i16 linelevel(const bstr& line) {
  i16 d = 0;
  while (d < static_cast<i16>(line.size()) && line[static_cast<std::size_t>(d)] == '.') ++d;
  return d;
}

bool breaksline(const bstr& text) { return text.find_first_of("\r\n") != bstr::npos; }

// Whether a text reads back as it was written: the item text as a menu line,
// the directory and the command inside the quotes of a "SHELL" line.
bool fitsitem(const bstr& text) {
  return !breaksline(text) && text.find(',') == bstr::npos && linelevel(text) == 0 &&
         unquotedpos(text, "'") == 0;
}
bool fitsquotes(const bstr& text) { return !breaksline(text) && text.find('"') == bstr::npos; }

void addprogram(const bstr& menumodule, i16 anchor, const bstr& itemtext, const bstr& directory,
                const bstr& command) {
  if (!programfits(itemtext, directory, command)) return;

  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(menumodule, lines, comments, startpos, endpos)) {
    progerror("Invalid Listname: " + menumodule);
    return;
  }
  const long n = lines.ubound();
  if (anchor < 1 || anchor > n) {
    progerror("Invalid menu line" + numstr(anchor) + " in " + menumodule);
    return;
  }
  const i16 d = linelevel(lines(anchor));
  long s = 0;
  while (anchor + s <= n && linelevel(lines(anchor + s)) == d) ++s;

  long q = anchor + s;
  // The sub-menu of the last sibling stays with it, instead of passing to
  // the new item inserted in front of it.
  while (q <= n && linelevel(lines(q)) > d) ++q;
  const long added = s == 1 ? 2 : 1;
  StrArray newlines(0, n + added), newcomments(0, n + added);
  for (long i = 1; i < q; ++i) {
    newlines(i) = lines(i);
    newcomments(i) = comments(i);
  }
  const bstr dots = repeat_char(d, '.');
  long at = q;
  if (s == 1) newlines(at++) = dots + "-";
  newlines(at++) = dots + itemtext;
  for (long i = q; i <= n; ++i) {
    newlines(at) = lines(i);
    newcomments(at++) = comments(i);
  }
  if (!writemodule(newlines, newcomments, startpos, endpos)) return;

  StrArray shell, shellcomments;
  if (!readmodule("SHELL", shell, shellcomments, startpos, endpos)) {
    StrArray fresh(0, 3), nocomments(0, 3);
    fresh(1) = chr(27) + chr(27) + "SHELL";
    fresh(2) = shellentry(directory, command);
    fresh(3) = chr(27) + chr(27);
    startpos = endpos = 0;
    writemodule(fresh, nocomments, startpos, endpos);
    return;
  }
  const long m = shell.ubound();
  shell.redim_preserve(0, m + 1);
  shellcomments.redim_preserve(0, m + 1);
  shell(m + 1) = shellentry(directory, command);
  writemodule(shell, shellcomments, startpos, endpos);
}

// The window the program runs in covers the whole screen, whatever part of
// it the application keeps its windows in.
void openfullscreen(WindowRec& w) {
  auto& s = screenstate();
  const u8 cols = s.screencols, rows = s.screenrows, top = s.firstrow, left = s.firstcol;
  auto& v = platform::pc().video;
  s.screencols = wrap8(v.cols), s.screenrows = wrap8(v.rows), s.firstrow = 1, s.firstcol = 1;
  w = WindowRec{};
  w.row = 1, w.col = 1, w.wide = wrap8(v.cols), w.high = wrap8(v.rows);
  w.style = kStyleClear;
  winopen(w, 0);
  s.screencols = cols, s.screenrows = rows, s.firstrow = top, s.firstcol = left;
}

void runprogram(const bstr& protect, i16 line, bstr& directory, bstr& command) {
  StrArray shell, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule("SHELL", shell, comments, startpos, endpos)) {
    progerror("Invalid Listname: SHELL");
    return;
  }
  if (line < 1 || line > shell.ubound()) {
    progerror("No program in SHELL line" + numstr(line));
    return;
  }
  directory = quoted(shell(line), 1, kQuote);
  command = quoted(shell(line), 2, kQuote);
  if (command.empty()) {
    // A line without its quoted command: the interpreter would start with
    // nothing to run.
    progerror("No program in SHELL line" + numstr(line));
    return;
  }
  shellprogram(protect, directory, command);
}

}  // namespace

void shellprogram(const bstr& protect, const bstr& directory, const bstr& command) {
  // The attributes go back as they were: a file that was read-only before
  // stays so.
  const int attr = protect.empty() ? -1 : platform::get_attr(protect);
  // Given back on every way out, a signal that ends the program included.
  std::string host;
  const int undo = attr >= 0 && platform::host_path(protect, host) ? platform::remember_mode(host) : -1;
  if (attr >= 0) platform::set_attr(protect, attr | platform::kAttrReadOnly);

  bstr drive;
  const bstr here = curdir(drive);
  if (gotodir(directory) == 0) {
    auto& v = platform::pc().video;
    const int row = v.cursor_row, col = v.cursor_col;
    const bool shown = v.cursor_visible;
    WindowRec w;
    openfullscreen(w);
    platform::locate(1, 1);
    platform::show_cursor(true);
    platform::run_command(command);
    gotodir(here);
    brightbackground();
    winclose(w.number);
    platform::locate(row + 1, col + 1);
    platform::show_cursor(shown);
  } else {
    // A failed change may have left another drive current.
    gotodir(here);
  }

  if (attr >= 0) platform::set_attr(protect, attr);
  platform::forget_mode(undo);
}

i16 programfits(const bstr& itemtext, const bstr& directory, const bstr& command) {
  return flag(!itemtext.empty() && !command.empty() && fitsitem(itemtext) && fitsquotes(directory) &&
              fitsquotes(command));
}

bstr shellentry(const bstr& directory, const bstr& command) {
  return kQuote + directory + kQuote + kQuote + command + kQuote;
}

void menushell(bstr& protect, bstr& menumodule, i16& anchor, bstr& itemtext, bstr& directory, bstr& command,
               i16& first, i16& second) {
  if (first == second)
    addprogram(menumodule, anchor, itemtext, directory, command);
  else
    runprogram(protect, wrap16(first - second - 1), directory, command);
}

}  // namespace cdfkit
