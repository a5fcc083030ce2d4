#include "stddlg/fileselect.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "cdf/dialogitem.h"
#include "dialog/engine.h"
#include "dialog/items.h"
#include "dialog/messages.h"
#include "dialog/picklist.h"
#include "platform/dos.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "stddlg/paths.h"
#include "util/files.h"
#include "util/globals.h"
#include "util/strings.h"
#include "viewer/markup.h"
#include "viewer/viewer.h"

namespace cdfkit {
namespace {

constexpr u16 kFlagExtension = 1;  // the caller gave an extension
constexpr u16 kFlagMatches = 2;    // the current pattern has that extension
constexpr u16 kFlagDescribe = 4;   // description mode is on
constexpr char kQuote = '"';

bstr withouttrailingcr(bstr s) {
  while (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

bstr here() {
  bstr drive;
  return curdir(drive);
}

// The description module of the current directory for extension.
bstr modulename(const bstr& extension) { return here() + ucase(extension); }

// The name of a description line: the text after its last quote.
bstr linename(const bstr& line) {
  const std::size_t q = line.rfind(kQuote);
  return ucase(trim(q == bstr::npos ? line : line.substr(q + 1)));
}

// The description of a line: between its first and last quotes, NUL back to
// a quote.
bstr linedescription(const bstr& line) {
  const std::size_t a = line.find(kQuote), b = line.rfind(kQuote);
  if (a == bstr::npos || b == a) return bstr();
  bstr d = line.substr(a + 1, b - a - 1);
  std::replace(d.begin(), d.end(), '\0', kQuote);
  return d;
}

bstr hex2(int n) {
  static const char* digits = "0123456789ABCDEF";
  return bstr{digits[(n >> 4) & 15], digits[n & 15]};
}

int hexdigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void sortentries(StrArray& list) {
  const isize n = listcount(list);
  if (n > 1) std::sort(&list(1), &list(1) + n);
}

// The entry to start the list at: the one equal to the name field's text.
isize entryof(const StrArray& list, const bstr& name) {
  const isize n = listcount(list);
  for (isize i = 1; i <= n; ++i)
    if (list(i) == name) return i;
  return 1;
}

// One cycle's view of the dialog's run.
struct Selection {
  DialogItems items;
  StrArray labels, values, variables, lines, comments;
  DialogState state;
  StrArray hints;
  StrArray list;
  isize current = 1, scroll = 0;
  u16 flags = 0;
  bstr listed;  // the pattern of the last description listing
};

void listfiles(Selection& s, const bstr& spec, const bstr& name) {
  doslist(s.list, spec);
  sortentries(s.list);
  s.current = entryof(s.list, name);
  s.scroll = 0;
}

bool listdescriptions(Selection& s, const bstr& extension) {
  const i16 width = s.items(kSelectList).win.wide;
  if (!filedescriptions(s.list, extension, width)) return false;
  sortentries(s.list);
  s.current = 1;
  s.scroll = 0;
  return true;
}

// Shows hint line `number` in a one-row window two rows above the list;
// returns the window's number (0 when there is no hint to show).
u8 showhint(Selection& s, const WindowRec& list, i16 number, i16 colour) {
  if (number < 0 || !s.hints.in_range(number) || s.hints.ubound() < 1) return 0;
  bstr text = s.hints(number);
  convertmarkup(text, colour);
  WindowRec w;
  w.row = wrap8(list.row - 2);
  w.col = list.col;
  w.wide = wrap8(std::max(1L, visiblelength(text)));
  w.high = 1;
  winopen(w, colour);
  showtext(w, text, 1, 0, 0, w.wide, colour);
  return w.number;
}

// Draws the pattern line (item 1, its "|V" taking the pattern) and the name field
// again once the typed text has been taken: the run loop draws them only
// while the dialog is drawn.
void redrawheader(Selection& s, const bstr& spec, const bstr& exitkeys, i16 colour) {
  for (i16 k = 1; k <= kSelectName; ++k) {
    DialogItem& it = s.items(k);
    if (it.type != kItemText && it.type != kItemEdit) continue;
    WindowRec w;
    itemwindow(s.items, k, w);
    bstr label = s.labels.in_range(k) ? s.labels(k) : bstr();
    while (!label.empty() && label.back() == '\r') label.pop_back();
    bstr shown = spec;
    convertmarkup(shown, colour);
    const std::size_t v = label.find("|V");
    if (v != bstr::npos) label.replace(v, 2, shown);
    ItemCall call{s.items, s.labels, s.values, s.state, k, w, label, exitkeys, kPhaseDraw, colour};
    if (it.type == kItemText)
      textitem(call);
    else
      edititem(call);
  }
}

}  // namespace

i16 filedescriptions(StrArray& list, const bstr& extension, i16 width) {
  // 1.
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(modulename(extension), lines, comments, startpos, endpos)) return FALSE;
  // 2. The files there are, by their DOS names.
  StrArray files;
  doslist(files, "*" + ucase(extension));
  if (files.ubound() < 1) return FALSE;
  std::unordered_set<bstr> names;
  for (long i = 1; i < files.ubound(); ++i) names.insert(files(i));
  // 3. Lines of deleted files go; the lines behind an empty line are kept
  // as they are.
  const long n = lines.ubound();
  std::vector<std::pair<bstr, bstr>> kept;
  std::vector<bstr> shown;
  bool deleted = false;
  long i = 1;
  for (; i <= n && !lines(i).empty(); ++i) {
    if (!names.count(linename(lines(i)) + ucase(extension))) {
      deleted = true;
      continue;
    }
    kept.emplace_back(lines(i), comments.in_range(i) ? comments(i) : bstr());
    shown.push_back(lines(i));
  }
  for (; i <= n; ++i) kept.emplace_back(lines(i), comments.in_range(i) ? comments(i) : bstr());
  // 4.
  const long w = std::max<long>(width, 10);
  list.redim(0, static_cast<long>(shown.size()) + 1);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const bstr name = left(linename(shown[k]), 8);
    bstr desc = left(linedescription(shown[k]), w - 9);
    desc += space(w - 8 - static_cast<long>(desc.size()));
    list(static_cast<long>(k) + 1) = desc + space(8 - static_cast<long>(name.size())) + name;
  }
  // 5.
  if (deleted) {
    StrArray out(0, static_cast<long>(kept.size())), outcomments(0, static_cast<long>(kept.size()));
    for (std::size_t k = 0; k < kept.size(); ++k) {
      out(static_cast<long>(k) + 1) = kept[k].first;
      outcomments(static_cast<long>(k) + 1) = kept[k].second;
    }
    writemodule(out, outcomments, startpos, endpos);
  }
  return shown.empty() ? FALSE : TRUE;
}

i16 fileenter(WindowRec& window, bstr& name, bstr& prompt, i16& colour) {
  DialogItems items(0, 3);
  StrArray values(0, 3), variables(0, 1);
  items(0).win.row = window.row;
  items(0).win.col = window.col;
  items(0).win.style = window.style;
  variables(1) = prompt;
  values(kSelectName) = name;
  const i16 key =
      instandardslot("FILEENTER", [&] { return rundialogv(items, "FILEENTER", values, variables, colour); });
  if (values.in_range(kSelectName)) name = fieldof(values(kSelectName), 1, "\r");
  return key;
}

namespace {

// One run of the file selection: the caller's arguments, the dialog, and
// what the current cycle learnt of the dialog's run.
struct SelectRun {
  SelectRun(WindowRec& w, bstr& sp, bstr& f, bstr& e, i16& c)
      : window(w), spec(sp), file(f), extension(e), colour(c) {}
  WindowRec& window;
  bstr& spec;
  bstr& file;
  bstr& extension;
  i16& colour;
  Selection s;
  bstr callerfile;  // file as the caller passed it, back on Escape
  bstr start;       // the directory current when the run began
  bstr name, ext;   // the completed pattern's name and extension
  bstr exitkeys;
  bstr edittext;  // the name field's text, upper case
  // The cycle's view: the flags as it began, and how the dialog was left.
  bool describing = false;
  i16 hint = -1;
  u16 phase = 0;
  i16 key = 0;
  i16 item = 0;
};

// The parts of a path, as splitpath() gives them.
struct PathParts {
  bstr drive, dir, name, ext;
};

PathParts partsof(const bstr& path) {
  PathParts p;
  splitpath(path, p.drive, p.dir, p.name, p.ext);
  return p;
}

// The directory of `p`, its ".." resolved.
bstr directoryof(const PathParts& p) {
  bstr directory = p.drive + p.dir;
  parentpath(directory);
  return directory;
}

bool describing(const Selection& s) { return (s.flags & kFlagDescribe) && (s.flags & kFlagMatches); }

// Space switches descriptions and names in the list.
bool switchable(const Selection& s) { return (s.flags & kFlagExtension) && (s.flags & kFlagMatches); }

void cleardescribe(Selection& s) { s.flags &= static_cast<u16>(~(kFlagMatches | kFlagDescribe)); }

// 1. The records of the dialog, the caller's file and extension, the directory
// to come back to.
void beginselection(SelectRun& r) {
  Selection& s = r.s;
  s.items.redim(0, 0);
  s.values.redim(0, 7);
  s.variables.redim(0, 1);
  s.items(0).win.row = r.window.row;
  s.items(0).win.col = r.window.col;
  s.items(0).win.style = r.window.style;
  r.callerfile = r.file;
  r.extension = ucase(r.extension);
  r.start = here();
}

// 2. The pattern completed from the current directory.
void completespec(SelectRun& r) {
  bstr drive, dir;
  splitpath(r.start + "*.*", drive, dir, r.name, r.ext);
  {
    bstr d, p, n, e;
    splitpath(r.spec, d, p, n, e);
    bstr other;
    if (!d.empty() && d != drive && drivedir(d, other)) {
      bstr ignored, ignored2;
      splitpath(other, drive, dir, ignored, ignored2);
    }
    mergepath(bstr(), p, n, e, drive, dir, r.name, r.ext);
  }
  bstr directory = drive + dir;
  parentpath(directory);
  r.spec = directory + r.name + r.ext;
}

// 3. The hint lines, line 0 the blanks that erase them.
void readhints(SelectRun& r) {
  Selection& s = r.s;
  StrArray lines, comments;
  i32 a = 0, b = 0;
  instandardslot("FlSelMess", [&] { return readmodule("FlSelMess", lines, comments, a, b); });
  s.hints.redim(0, std::max(1L, lines.ubound()));
  for (long i = 1; i <= lines.ubound(); ++i) s.hints(i) = lines(i);
  bstr first = s.hints(1);
  convertmarkup(first, r.colour);
  s.hints(0) = space(visiblelength(first));
}

// 4. The dialog, with the items it drives itself where it expects them.
bool loadselection(SelectRun& r) {
  Selection& s = r.s;
  const bool loaded = instandardslot("FILESELECT", [&] {
    return loaddialog(s.items, "FILESELECT", s.lines, s.comments, s.labels, s.values, s.state, r.colour) !=
           FALSE;
  });
  if (!loaded) return false;
  const i16 n = static_cast<i16>(s.items.ubound());
  // The dialog drives these items itself; found elsewhere it would wait at
  // an item it does not know for ever.
  static constexpr struct {
    i16 item;
    u8 type;
    const char* role;
  } kNeeded[] = {
      {kSelectName, kItemEdit, "the name field (EDIT)"},
      {kSelectNameStop, kItemExternal, "the name field's hand-over (EXTERNAL)"},
      {kSelectList, kItemPicklist, "the file list (PICKLIST)"},
  };
  for (const auto& need : kNeeded) {
    if (need.item > n) {
      progerror("FILESELECT: item " + ltrim(numstr(need.item)) + ", " + need.role + ", is missing");
      return false;
    }
    if (s.items(need.item).type != need.type) {
      progerror("FILESELECT: item " + ltrim(numstr(need.item)) + " is not " + need.role);
      return false;
    }
  }
  if (s.values.ubound() < n) s.values.redim_preserve(0, n);
  // The run loop hands the list to this dialog, which lists files itself.
  s.items(kSelectList).type = kItemExternal;
  return true;
}

// 5. Enter, Escape, Ctrl+Enter, Tab, Shift+Tab. (Down stays out: the exit
// keys are character codes, and its code is that of a typed "P".) The list's
// row, and description mode when there is an extension.
void setexitkeys(SelectRun& r) {
  r.exitkeys = bstr{kKeyEnter, kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab};
  r.s.items(kSelectList).win.row = 6;
  if (!r.extension.empty()) {
    r.s.flags = kFlagExtension | kFlagDescribe;
    r.s.items(kSelectList).win.row = 7;
  }
}

// 6. The name field starts with the caller's single name, or the pattern's.
void firstedittext(SelectRun& r) {
  bstr first, last;
  r.edittext = crsplit(r.file, first, last) == 1 ? ucase(r.file) : r.name + r.ext;
  flushkeys();
}

// What a cycle of the dialog leads to.
enum CycleNext { kCycleEnded, kCycleAgain, kCycleItem };

// 7.1-7.3 The hint, one run of the dialog, and how it was left.
CycleNext runcycle(SelectRun& r) {
  Selection& s = r.s;
  r.describing = describing(s);
  r.hint = -1;
  if (s.flags & kFlagExtension) r.hint = (s.flags & kFlagMatches) ? ((s.flags & kFlagDescribe) ? 1 : 2) : 0;
  s.values(kSelectName) = r.edittext;
  s.variables(1) = r.spec;
  instandardslot("FILESELECT", [&] {
    dialogloop(s.items, s.labels, s.values, s.variables, r.exitkeys, s.state, r.colour);
    return 0;
  });
  r.edittext = ucase(withouttrailingcr(fieldof(s.values(kSelectName), 1, "\r")));
  if (s.state.current == 0) return kCycleEnded;
  r.phase = s.items(0).state;
  r.key = s.state.key;
  r.item = static_cast<i16>(s.state.current & 0x7F);
  if (r.phase == kPhaseMeasure) return kCycleAgain;
  if (endsdialog(r.key)) return kCycleAgain;
  return kCycleItem;
}

// A drive or directory that cannot be entered: a beep, and the typed text
// stays in the field.
void refusename(SelectRun& r) {
  errorbeep();
  gotodir(r.start);
  // While the dialog is drawn it draws on (going back to the field would
  // bring it here again for ever); the field comes first anyway.
  if (r.phase == kPhaseDraw) return;
  r.s.state.current = kSelectName;
  r.s.state.key = kKeyStay;
}

// 7.4 The typed parts merged into the pattern's, and their directory entered.
// False when a drive or directory was refused.
bool entertyped(SelectRun& r, PathParts& sp, bstr& directory) {
  const PathParts typed = partsof(r.edittext);
  if (!typed.drive.empty() && typed.drive != sp.drive) {
    bstr other;
    if (!drivedir(typed.drive, other)) {
      refusename(r);
      return false;
    }
    bstr ignored, ignored2;
    splitpath(other, sp.drive, sp.dir, ignored, ignored2);
  }
  mergepath(typed.drive, typed.dir, typed.name, typed.ext, sp.drive, sp.dir, sp.name, sp.ext);
  directory = directoryof(sp);
  if (gotodir(directory) != 0) {
    refusename(r);
    return false;
  }
  return true;
}

// 7.4 Description mode follows the typed extension.
void describetyped(SelectRun& r, const bstr& ext) {
  Selection& s = r.s;
  if (!(s.flags & kFlagExtension)) return;
  if (ext != r.extension) {
    cleardescribe(s);
    return;
  }
  s.flags |= kFlagMatches | kFlagDescribe;
  if (r.spec == s.listed) return;
  if (listdescriptions(s, r.extension))
    s.listed = r.spec;
  else
    cleardescribe(s);
}

// 7.4 The name field was left: the typed text is taken.
void takename(SelectRun& r) {
  Selection& s = r.s;
  if (r.key == kKeyTab || r.key == kScanShiftTab || r.key == kScanDown) return;
  const PathParts typed = partsof(r.edittext);
  const bool wildcard = haswildcard(typed.name + typed.ext) || typed.name.empty();
  PathParts sp = partsof(r.spec);
  bstr directory;
  if (!entertyped(r, sp, directory)) return;
  r.edittext = sp.name + sp.ext;
  r.spec = wildcard ? directory + r.edittext : directory + "*" + sp.ext;
  describetyped(r, sp.ext);
  gotodir(r.start);
  s.values(kSelectName) = r.edittext;
  if (r.phase != kPhaseDraw) redrawheader(s, r.spec, r.exitkeys, r.colour);
  if (!describing(s)) {
    s.listed.clear();
    listfiles(s, r.spec, r.edittext);
    if (!wildcard && r.phase != kPhaseDraw) {
      r.file = directory + r.edittext;
      gotodir(directory);
    }
  } else if (r.phase != kPhaseDraw) {
    // The typed text lists the descriptions: the list takes the focus.
    // While the dialog is drawn it draws on, the list among the rest,
    // and then starts in the name field as it does without descriptions.
    s.items(0).state = 0;
    s.state.key = kKeyEnter;
    s.state.current |= 0x80;
  }
}

// 7.5 An empty list: nothing to choose.
void emptylist(SelectRun& r, WindowRec& lw) {
  winclear(lw, wrap16(r.colour + 5));
  if (r.phase == kPhaseDraw) {
    // Drawn empty, the dialog goes on drawing and then starts in the
    // name field, instead of coming back here for ever.
    r.s.state.key = 0;
  } else {
    r.s.state.current = 0;
    r.s.state.key = kKeyEnter;
  }
}

// 7.5 The list navigator on the list, under its hint; a click only moves
// the cursor.
i16 navigatelist(SelectRun& r, WindowRec& lw) {
  Selection& s = r.s;
  const u8 hintwin = r.phase == kPhaseDraw ? 0 : showhint(s, lw, r.hint, r.colour);
  sortentries(s.list);
  u16 mode = static_cast<u16>(r.phase | s.items(kSelectList).opts | (r.describing ? 0 : kListFourColumns));
  // Space switches both ways: it stays an exit key while names are shown.
  const bstr keys = switchable(s) ? r.exitkeys + " " : r.exitkeys;
  i16 result = 0;
  do result = listnavigator(lw, s.list, s.current, s.scroll, keys, mode, wrap16(r.colour + 5));
  while (result == -13);
  if (hintwin != 0) {
    u8 number = hintwin;
    winclose(number);
  }
  return result;
}

// 7.5 Space: descriptions and names change places; the list stays current.
void switchdescriptions(SelectRun& r) {
  Selection& s = r.s;
  s.flags ^= kFlagDescribe;
  bool described = false;
  if (s.flags & kFlagDescribe) {
    const bstr back = here();
    const bstr where = directoryof(partsof(r.spec));
    if (gotodir(where) == 0) described = listdescriptions(s, r.extension);
    gotodir(back);
    if (!described) s.flags &= static_cast<u16>(~kFlagDescribe);
  }
  if (!described) listfiles(s, r.spec, r.edittext);
  s.listed = described ? r.spec : bstr();
  s.state.current = static_cast<u8>(kSelectList | 0x80);
  s.state.key = kKeyStay;
}

// 7.5 The current entry is chosen: its file, and in description mode its
// description behind a CR.
void chooseentry(SelectRun& r) {
  Selection& s = r.s;
  const bstr entry = s.list(std::max<isize>(1, s.current));
  const bstr directory = directoryof(partsof(r.spec));
  if (r.describing) {
    const long w = s.items(kSelectList).win.wide;
    const bstr chosen = trim(right(entry, 8));
    const bstr description = rtrim(ltrim(left(entry, w - 8)));
    r.file = directory + chosen + r.extension + "\r" + description;
  } else {
    r.file = directory + entry;
  }
  gotodir(directory);
}

// 7.5 The list is current.
void runlist(SelectRun& r) {
  WindowRec& lw = r.s.items(kSelectList).win;
  winopen(lw, wrap16(r.colour + 5));
  if (listcount(r.s.list) == 0) {
    emptylist(r, lw);
    return;
  }
  const i16 result = navigatelist(r, lw);
  if (r.phase == kPhaseDraw) {
    r.s.state.key = 0;  // only drawn: the dialog goes on drawing
    return;
  }
  if (result == ' ' && switchable(r.s)) {
    switchdescriptions(r);
    return;
  }
  r.s.state.key = result;
  if (result == kKeyEsc) return;
  chooseentry(r);
}

}  // namespace

i16 fileselect(WindowRec& window, bstr& spec, bstr& file, bstr& extension, i16& colour) {
  SelectRun r(window, spec, file, extension, colour);
  beginselection(r);
  completespec(r);
  readhints(r);
  if (!loadselection(r)) return 0;
  setexitkeys(r);
  firstedittext(r);
  for (;;) {
    const CycleNext next = runcycle(r);
    if (next == kCycleEnded) break;
    if (next == kCycleAgain) continue;
    if (r.item == kSelectNameStop)
      takename(r);
    else if (r.item == kSelectList)
      runlist(r);
    // Another external item: the dialog goes on.
  }
  // 8. Escape leaves the file as the caller passed it.
  const i16 key = r.s.state.key;
  if (key == 27) file = r.callerfile;
  return key;
}

i16 filenew(WindowRec& window, bstr& file, bstr& extension, i16& create, i16& colour) {
  // 1.
  bstr text, last;
  if (crsplit(file, text, last) != 1) text.clear();
  bstr hd, hp, hn, he;
  splitpath(here(), hd, hp, hn, he);
  const bstr ext = ucase(extension);
  // Without its entry box the loop below would ask for ever.
  {
    StrArray lines, comments;
    i32 a = 0, b = 0;
    if (!instandardslot("FILEENTER", [&] { return readmodule("FILEENTER", lines, comments, a, b); })) {
      progerror("Invalid Listname: FILEENTER");
      return 0;
    }
  }
  i16 result = 0;
  for (;;) {
    // 2.
    bstr prompt = hd + hp;
    const i16 key = fileenter(window, text, prompt, colour);
    if (key != 0) return key;
    if (trim(text).empty()) continue;
    // 3. A file name.
    bstr td, tp, tn, te;
    splitpath(trim(text), td, tp, tn, te);
    if (tn.size() <= 8 && te.size() <= 4 && tn.find(' ') == bstr::npos) {
      bstr d = hd, p = hp, nm = hn, e = he;
      mergepath(td, tp, tn, te, d, p, nm, e);
      bstr directory = d + p;
      parentpath(directory);
      if (dirok(directory) != 0) {
        i16 number = kMessageNoDirectory, c = 7;
        delaymessno(window, number, c);
        continue;
      }
      file = directory + nm + e;
      result = -1;
      break;
    }
    // 4. A description: the name is made from it.
    const bstr description = trim(text);
    bstr base;
    for (char c : description)
      if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) && base.size() < 6)
        base += c;
    base = ucase(base) + bstr(6 - base.size(), '0');
    bstr stored = description;
    std::replace(stored.begin(), stored.end(), kQuote, '\0');
    StrArray lines, comments;
    i32 startpos = 0, endpos = 0;
    const bstr module = modulename(ext);
    bstr name;
    if (!readmodule(module, lines, comments, startpos, endpos)) {
      name = base + "00";
      StrArray add(0, 4), addcomments(0, 4);
      add(2) = bstr(2, '\x1B') + module;
      add(3) = kQuote + stored + kQuote + name;
      add(4) = bstr(2, '\x1B');
      // At the end of the file, or in front of a closing end-of-file mark.
      const i16 f = cdfstate().cdffile(cdfstate().CDFno);
      i32 length = platform::file_length(f);
      bstr tail;
      if (length > 0 && platform::file_read(f, length, 1, tail) && tail == "\x1A") --length;
      // A last line saved without its line break would take the new header
      // into it, and the module could not be written behind it.
      bstr lead;
      if (length > 0 && !(length >= 2 && platform::file_read(f, length - 1, 2, lead) && lead == "\r\n") &&
          filereplace(f, "\r\n", length + 1, length) == 0)
        length += 2;
      startpos = length + 1;
      endpos = length + 1;
      writemodule(add, addcomments, startpos, endpos);
    } else {
      int highest = -1;
      const bstr marker = kQuote + base;
      for (long i = 1; i <= lines.ubound(); ++i) {
        const bstr line = ucase(lines(i));
        const long at = instr(2, line, marker);
        if (at == 0 || line.size() < static_cast<std::size_t>(at) + marker.size() + 1) continue;
        const std::size_t p = static_cast<std::size_t>(at - 1) + marker.size();
        const int h = hexdigit(line[p]), l = hexdigit(line[p + 1]);
        if (h >= 0 && l >= 0) highest = std::max(highest, h * 16 + l);
      }
      if (highest >= 0xFF) {
        // Two hexadecimal digits are all an 8-character name has room for.
        i16 number = kMessageNoFreeName, c = 7;
        delaymessno(window, number, c);
        continue;
      }
      name = base + hex2(highest + 1);
      std::vector<std::pair<bstr, bstr>> entries;
      for (long i = 1; i <= lines.ubound(); ++i)
        entries.emplace_back(lines(i), comments.in_range(i) ? comments(i) : bstr());
      entries.emplace_back(kQuote + stored + kQuote + name, bstr());
      std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (a.first.empty() != b.first.empty()) return b.first.empty();  // empty lines stay behind
        return a.first < b.first;
      });
      StrArray out(0, static_cast<long>(entries.size())), outcomments(0, static_cast<long>(entries.size()));
      for (std::size_t k = 0; k < entries.size(); ++k) {
        out(static_cast<long>(k) + 1) = entries[k].first;
        outcomments(static_cast<long>(k) + 1) = entries[k].second;
      }
      writemodule(out, outcomments, startpos, endpos);
    }
    // 5.
    file = name + ext + "\r" + description;
    result = -2;
    break;
  }
  // 6.
  if (create != 0) platform::file_create_new(file.substr(0, file.find('\r')));
  return result;
}

}  // namespace cdfkit
