#include "stddlg/designer.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "cdf/dconst.h"
#include "dialog/engine.h"
#include "dialog/messages.h"
#include "platform/bios_keys.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "stddlg/designmodel.h"
#include "stddlg/designview.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

// The texts of "YESNO".
constexpr i16 kAskDelete = 1;
constexpr i16 kAskWrite = 2;

// Items of the property panel "DESIGNITEM".
constexpr long kPanelFirstLine = 2;
constexpr long kPanelLines = 6;
constexpr long kPanelWords = kPanelFirstLine + kPanelLines;
constexpr long kPanelChoice = kPanelWords + 1;
// The kinds of the palette "DESIGNKINDS", in the order of its list.
constexpr u8 kPaletteKinds[] = {kItemText,       kItemMenu,    kItemEdit,   kItemPicklist, kItemCheckbox,
                                kItemMultientry, kItemMessage, kItemResult, kItemExternal, kItemExit};

// How well the engine shows a design: ranks, the best last.
constexpr int kNotDrawn = 0;         // it cannot draw it (past the screen's edge)
constexpr int kShownInPart = 1;      // the engine stops before the last item is drawn
constexpr int kShownPastScreen = 2;  // items stand outside the dialog or the screen
constexpr int kShownOnScreen = 3;

struct DesignerRun {
  Design d;
  DesignLayout layout;
  i16 colour = 7;
  bstr note;  // shown instead of the help line until the next key
  bool leave = false;
  bool escaped = false;  // the question on leaving was left with Escape just now
  bool drawn = false;    // the dialog on the screen is the design as it stands
  int shown = 0;         // how well the design as it stands shows (kShown...)
};

void loaddesign(DesignerRun& r, const bstr& name) {
  StrArray lines(0, 0), comments;
  i32 startpos = 0, endpos = 0;
  const bool found = readmodule(name, lines, comments, startpos, endpos) != 0;
  if (!found) {
    lines.redim(0, 0);
    comments.redim(0, 0);
  }
  opendesign(r.d, name, lines, comments, found);
  r.d.startpos = startpos;
  r.d.endpos = endpos;
}

// The change just made taken back without a trace.
void dropchange(Design& d) {
  if (d.undo.empty()) return;
  d.current = std::move(d.undo.back());
  d.undo.pop_back();
  d.selected = std::min(d.selected, d.items());
}

bool samelayout(const DesignLayout& a, const DesignLayout& b) {
  if (a.placed.ubound() != b.placed.ubound()) return false;
  for (long k = 0; k <= a.placed.ubound(); ++k) {
    const WindowRec &x = a.placed(k).win, &y = b.placed(k).win;
    if (x.row != y.row || x.col != y.col || x.wide != y.wide || x.high != y.high) return false;
  }
  return true;
}

constexpr const char* kDoesNotFit = "The dialog would not fit on the screen: the change was not made";
constexpr const char* kNotWhole = "The dialog would not be shown whole: the change was not made";

// Whether the dialog, as the engine placed it, stands on the screen with
// every item inside it (a dialog grown past the screen is cut to it, and its
// items then stand outside).
bool layoutfits(const DesignLayout& layout) {
  const auto& v = platform::pc().video;
  WindowRec dialog;
  itemarea(layout, 0, dialog);
  const auto inside = [](const WindowRec& a, int top, int left, int bottom, int right) {
    return a.row >= top && a.col >= left && a.row + a.high - 1 <= bottom && a.col + a.wide - 1 <= right;
  };
  if (!inside(dialog, kDesignStatusRow + 1, 1, kDesignHelpRow - 1, v.cols)) return false;
  const WindowRec& room = layout.placed(0).win;
  for (long k = 1; k <= layout.placed.ubound(); ++k) {
    WindowRec a;
    itemarea(layout, k, a);
    if (a.wide == 0 || a.high == 0) continue;
    if (!inside(a, room.row, room.col, room.row + room.high - 1, room.col + room.wide - 1)) return false;
  }
  return true;
}

int shownrank(const DesignLayout& layout) {
  if (!layout.whole) return kShownInPart;
  return layoutfits(layout) ? kShownOnScreen : kShownPastScreen;
}

// Draws the design and tells how well it shows.
int drawrank(DesignerRun& r) {
  try {
    drawdesigndialog(r.d, r.colour, r.layout);
  } catch (const std::out_of_range&) {
    return kNotDrawn;
  }
  return shownrank(r.layout);
}

const char* worsenote(int rank) { return rank == kShownInPart ? kNotWhole : kDoesNotFit; }

// Draws the design; false, the note telling why, when it shows worse than
// the design before the change did (a design read that way may go on so).
bool drawfits(DesignerRun& r) {
  const int rank = drawrank(r);
  if (rank >= r.shown) {
    r.shown = rank;
    return true;
  }
  r.note = worsenote(rank);
  return false;
}

// Draws the design after a key; a change made by that key (the undo stack
// grew past `undos`) that shows worse is taken back. Undone or redone, the
// design is as it once was.
void showdesign(DesignerRun& r, std::size_t undos) {
  const int rank = drawrank(r);
  if (rank >= r.shown || r.d.undo.size() <= undos) {
    r.shown = rank;
    return;
  }
  r.note = worsenote(rank);
  dropchange(r.d);
  drawdesigndialog(r.d, r.colour, r.layout);
}

// After a move or a size change: one that shows nothing new, or would not
// fit on the screen, is dropped, and what there was to redo stays.
void keepifseen(DesignerRun& r, const DesignLayout& before, std::vector<DesignSnapshot>& redo,
                const char* why) {
  if (!drawfits(r)) {
    dropchange(r.d);
    r.d.redo = std::move(redo);
    r.drawn = false;
    return;
  }
  r.drawn = !samelayout(before, r.layout);
  if (r.drawn) return;
  dropchange(r.d);
  r.d.redo = std::move(redo);
  r.note = why;
}

void movekey(DesignerRun& r, int rows, int cols) {
  const long k = r.d.selected;
  if (k == 0) {
    r.note = "The dialog is placed by its caller: select an item to move it";
    return;
  }
  const DesignLayout before = r.layout;
  std::vector<DesignSnapshot> redo = r.d.redo;
  moveitem(r.d, k, rows, cols, r.layout.placed(k).win);
  keepifseen(r, before, redo, "The item cannot go further that way");
}

void sizekey(DesignerRun& r, int wide, int high) {
  const long k = r.d.selected;
  const DesignLayout before = r.layout;
  std::vector<DesignSnapshot> redo = r.d.redo;
  sizeitem(r.d, k, wide, high, r.layout.placed(k).win);
  keepifseen(r, before, redo, "The item's content needs this size");
}

// Asks question `number` of "YESNO": 1 yes, 2 no, 0 when it was left with
// Escape (or cannot be asked).
i16 ask(DesignerRun& r, i16 number) {
  WindowRec w;
  w.style = kCentredDialog;
  i16 answer = 0, colour = r.colour;
  const i16 key = instandardslot("YESNO", [&] { return yesno(w, number, answer, colour); });
  if (key == kKeyEsc || (answer != 1 && answer != 2)) return 0;
  return answer;
}

// The module's lines with its header and end marker, to add it to the file.
void wholemodule(const bstr& name, const StrArray& lines, const StrArray& comments, StrArray& all,
                 StrArray& allcomments) {
  const long n = lines.ubound();
  all.redim(0, n + 2);
  allcomments.redim(0, n + 2);
  all(1) = "\x1b\x1b" + name;
  for (long i = 1; i <= n; ++i) {
    all(i + 1) = lines(i);
    allcomments(i + 1) = comments.in_range(i) ? comments(i) : bstr();
  }
  all(n + 2) = "\x1b\x1b";
}

// Whether the file holds a module `name` by now.
bool addedmeanwhile(const bstr& name) {
  StrArray lines(0, 0), comments;
  i32 start = 0, end = 0;
  return readmodule(name, lines, comments, start, end) != 0;
}

// False when the write did not land; the reason then goes to `why` as well
// as to the caller's report, so that the note line can tell it at once.
bool writedesign(DesignerRun& r, bstr& why) {
  Design& d = r.d;
  StrArray lines, comments;
  designlines(d, lines, comments);
  i16 ok = FALSE;
  why.clear();
  // Without a command line the module would be no dialog module: cdf run
  // and the programs' calls would refuse what was saved.
  if (d.items() < 1) {
    why = "a dialog needs an item (Ins adds one)";
    return false;
  }
  {
    const ProgerrorScope told([&](const bstr& message) { why = message; });
    if (d.exists) {
      ok = storemodule(d.name, d.filelines, d.filecomments, lines, comments, d.startpos, d.endpos);
    } else if (addedmeanwhile(d.name)) {
      // Added to the file meanwhile: a second module of the name would
      // never be found.
      const i16 f = cdfstate().cdffile(cdfstate().CDFno);
      progerror(platform::file_host_path(f) + ": module " + d.name +
                " changed since it was read: nothing written");
      ++cdfstate().unwritten;
    } else {
      StrArray all, allcomments;
      wholemodule(d.name, lines, comments, all, allcomments);
      i32 start = 0, end = 0;
      ok = writemodule(all, allcomments, start, end);
    }
  }
  if (!why.empty()) {
    progerror(why);
    // The note line is short: the file is the one being designed.
    const bstr file = platform::file_host_path(cdfstate().cdffile(cdfstate().CDFno)) + ": ";
    if (why.compare(0, file.size(), file) == 0) why.erase(0, file.size());
  }
  if (!ok) {
    if (why.empty()) why = "the file could not be written";
    return false;
  }
  StrArray now(0, 0), nowcomments;
  if (readmodule(d.name, now, nowcomments, d.startpos, d.endpos)) {
    d.filelines = now;
    d.filecomments = nowcomments;
    d.exists = true;
  }
  d.saved = d.current;
  return true;
}

void savekey(DesignerRun& r) {
  if (!r.d.unsaved() && r.d.exists) {
    r.note = "Nothing to save: the file holds the module as shown";
    return;
  }
  bstr why;
  r.note = writedesign(r, why) ? bstr("Saved") : "Not saved: " + why;
}

void escapekey(DesignerRun& r) {
  if (!r.d.unsaved() || r.escaped) {
    r.leave = true;
    return;
  }
  const i16 answer = ask(r, kAskWrite);
  if (answer == 0) {
    r.escaped = true;
    r.note = "Not saved: F2 saves, Escape again leaves without saving";
    return;
  }
  bstr why;
  if (answer == 2 || writedesign(r, why)) {
    r.leave = true;
    return;
  }
  r.note = "Not saved: " + why;
}

void deletekey(DesignerRun& r) {
  if (r.d.selected == 0) {
    r.note = "The dialog itself cannot be deleted";
    return;
  }
  if (ask(r, kAskDelete) == 1) deleteitem(r.d, r.d.selected);
}

// A free slot, -1 when every one is in use.
i16 freeslot() {
  auto& cdf = cdfstate();
  for (i16 slot = MAXCDF; slot >= 0; --slot)
    if (cdf.cdffile(slot) == 0) return slot;
  return -1;
}

// A scratch file holding the bytes of the current slot's file as the toolkit
// reads them, opened in a free slot that becomes the current one; the slot
// and the path go to `slot` and `path`. False when none could be made.
bool opencopy(i16& slot, std::string& path) {
  auto& cdf = cdfstate();
  const i16 f = cdf.cdffile(cdf.CDFno);
  std::string bytes;
  slot = freeslot();
  if (f <= 0 || slot < 0 || !platform::file_read_all(f, bytes)) return false;
  std::error_code ec;
  path = (std::filesystem::temp_directory_path(ec) / "cdfdesignXXXXXX").string();
  const int fd = ec ? -1 : ::mkstemp(path.data());
  if (fd < 0) return false;
  const bool written = platform::write_all(fd, bytes.data(), bytes.size());
  ::close(fd);
  const i16 back = cdf.CDFno;
  cdf.CDFno = slot;
  if (written) cdfopen(path);
  if (cdf.cdffile(slot) != 0) return true;
  cdf.CDFno = back;
  std::filesystem::remove(path, ec);
  return false;
}

// The dialog run for real from the design's records. Nothing is stored: the
// results stay in the copies, and whatever its items write (a list's usage
// counts and entries) goes into a copy of the file that is removed after.
void trykey(DesignerRun& r) {
  auto& cdf = cdfstate();
  const i16 back = cdf.CDFno;
  i16 slot = -1;
  std::string copy;
  // Items past the screen's edge could be neither drawn nor edited.
  if (r.shown == kNotDrawn || r.shown == kShownPastScreen) {
    r.note = "The dialog cannot be tried: it does not fit on the screen";
    return;
  }
  if (!opencopy(slot, copy)) {
    r.note = "The dialog cannot be tried: no copy of the file could be made";
    return;
  }
  winclosedownto(r.layout.base);
  DesignRun run;
  startdesignrun(r.d, run);
  DialogState& state = run.state;
  do dialogloop(run.items, run.labels, run.values, run.variables, run.exitkeys, state, r.colour);
  while (state.current != 0 && run.items(0).state != 0);
  cdfclose();
  cdf.CDFno = back;
  std::error_code ec;
  std::filesystem::remove(copy, ec);
  r.note = "Tried: key " + ltrim(numstr(state.key)) + " ended the dialog; nothing was stored";
}

// The words that apply to a kind, wrapped for the panel.
bstr kindhint(u8 kind) {
  constexpr std::size_t kWidth = 58;
  bstr hint = kindname(kind) + " takes:";
  std::size_t linestart = 0;
  for (i16 n = kCommandWords + 1; n <= KEYWORDS; ++n) {
    const ItemWord& w = itemword(n);
    if (w.sets == WordSets::kNothing || !kindin(w.kinds, kind)) continue;
    if (hint.size() - linestart + 1 + w.word.size() > kWidth) {
      hint += '\r';
      linestart = hint.size();
    } else {
      hint += ' ';
    }
    hint += bstr(w.word);
  }
  return hint;
}

void panelkey(DesignerRun& r) {
  Design& d = r.d;
  const long k = d.selected;
  StrArray parts;
  itemlabelparts(d, k, parts);
  DialogItems items(0, 0);
  items(0).win.style = kCentredDialog;
  StrArray values(0, kPanelChoice + 1), variables(0, 1);
  variables(1) = kindhint(d.current.items(k).type);
  for (long i = 0; i < kPanelLines; ++i)
    if (parts.in_range(i + 1)) values(kPanelFirstLine + i) = parts(i + 1);
  values(kPanelWords) = itemwordline(d, k);
  const i16 key = instandardslot(
      "DESIGNITEM", [&] { return rundialogv(items, "DESIGNITEM", values, variables, r.colour); });
  if (key == 0 && items.ubound() < kPanelChoice) {
    r.note = "The property panel DESIGNITEM cannot be run";
    return;
  }
  if (key == kKeyEsc || (key != kKeyCtrlEnter && items(kPanelChoice).value != 1)) return;
  // An edit item's entry ends at its first CR.
  for (long i = kPanelFirstLine; i <= kPanelWords; ++i) values(i) = values(i).substr(0, values(i).find('\r'));
  StrArray text(0, 0);
  long last = 0;
  for (long i = 0; i < kPanelLines; ++i)
    if (!values(kPanelFirstLine + i).empty()) last = i + 1;
  text.redim(0, last + std::max(0L, parts.ubound() - kPanelLines));
  for (long i = 1; i <= last; ++i) text(i) = values(kPanelFirstLine + i - 1);
  for (long i = kPanelLines + 1; i <= parts.ubound(); ++i) text(last + i - kPanelLines) = parts(i);
  bstr fault;
  if (!setitemlines(d, k, text, values(kPanelWords), fault)) r.note = "Not changed: " + fault;
}

void palettekey(DesignerRun& r) {
  if (r.d.items() >= kMaxDialogItems) {
    r.note = "A dialog holds at most " + ltrim(numstr(kMaxDialogItems)) + " items";
    return;
  }
  DialogItems items(0, 0);
  items(0).win.style = kCentredDialog;
  StrArray values(0, 2), variables;
  const i16 key = instandardslot(
      "DESIGNKINDS", [&] { return rundialogv(items, "DESIGNKINDS", values, variables, r.colour); });
  if (key == kKeyEsc || items.ubound() < 1) {
    if (key == 0 && items.ubound() < 1) r.note = "The palette DESIGNKINDS cannot be run";
    return;
  }
  const u16 chosen = items(1).value;
  if (chosen < 1 || chosen > std::size(kPaletteKinds)) return;
  additem(r.d, r.d.selected, kPaletteKinds[chosen - 1]);
}

// The topmost item whose area holds the cell; 0 for none. Items that take
// no room (an exit item) are selected with Tab.
long itemat(const DesignLayout& layout, int row, int col) {
  for (long k = layout.placed.ubound(); k >= 1; --k) {
    WindowRec a;
    itemarea(layout, k, a);
    if (row >= a.row && row < a.row + a.high && col >= a.col && col < a.col + a.wide) return k;
  }
  return 0;
}

// A click selects; a drag from an item moves it, from its lower right
// corner (the dialog's too) sizes it.
void mouseevent(DesignerRun& r, int row, int col) {
  i16 status = 0, count = 0, x = 0, y = 0, prow = static_cast<i16>(row), pcol = static_cast<i16>(col);
  mousepressinfo(0, status, count, x, y);
  mousecell(x, y, prow, pcol);
  const long k = itemat(r.layout, prow, pcol);
  r.d.selected = k;
  if (prow == row && pcol == col) return;
  WindowRec a;
  itemarea(r.layout, k, a);
  const bool corner =
      prow == a.row + std::max<int>(1, a.high) - 1 && pcol == a.col + std::max<int>(1, a.wide) - 1;
  // The dialog itself is placed by its caller: only its corner drags.
  if (corner)
    sizekey(r, col - pcol, row - prow);
  else if (k > 0)
    movekey(r, row - prow, col - pcol);
}

void selectkey(DesignerRun& r, int step) {
  const long n = r.d.items() + 1;
  r.d.selected = ((r.d.selected + step) % n + n) % n;
}

// One key; false when it is none of the designer's.
bool designkey(DesignerRun& r, i16 key, i16 scan) {
  i16 ext = 0;
  const bool shift = (shiftstate(ext) & (platform::kLeftShift | platform::kRightShift)) != 0;
  if (key == kKeyTab) return selectkey(r, 1), true;
  if (key == kKeyEnter) return panelkey(r), true;
  if (key == kKeyEsc) return escapekey(r), true;
  if (key != 0) return false;
  switch (scan) {
    case kScanShiftTab:
      selectkey(r, -1);
      break;
    case platform::kScanHome:
      r.d.selected = 0;
      break;
    case platform::kScanUp:
      shift ? sizekey(r, 0, -1) : movekey(r, -1, 0);
      break;
    case platform::kScanDown:
      shift ? sizekey(r, 0, 1) : movekey(r, 1, 0);
      break;
    case platform::kScanLeft:
      shift ? sizekey(r, -1, 0) : movekey(r, 0, -1);
      break;
    case platform::kScanRight:
      shift ? sizekey(r, 1, 0) : movekey(r, 0, 1);
      break;
    case kScanCtrlUp:
      reorderitem(r.d, r.d.selected, -1);
      break;
    case kScanCtrlDown:
      reorderitem(r.d, r.d.selected, 1);
      break;
    case platform::kScanIns:
      palettekey(r);
      break;
    case platform::kScanDel:
      deletekey(r);
      break;
    case ctrlscan('Z'):
      if (!undodesign(r.d)) r.note = "Nothing to undo";
      break;
    case ctrlscan('Y'):
      if (!redodesign(r.d)) r.note = "Nothing to redo";
      break;
    case kScanF2:
      savekey(r);
      break;
    case kScanF5:
      trykey(r);
      break;
    default:
      return false;
  }
  return true;
}

void designloop(DesignerRun& r) {
  std::size_t undos = r.d.undo.size();
  r.shown = drawrank(r);
  if (r.shown == kShownInPart) r.note = "The dialog cannot be shown whole";
  if (r.shown == kNotDrawn || r.shown == kShownPastScreen)
    r.note = "The dialog does not fit on the screen: move or size its items onto it";
  r.drawn = true;
  while (!r.leave) {
    // A move or size change has drawn the dialog already.
    if (!r.drawn) showdesign(r, undos);
    undos = r.d.undo.size();
    drawdesignmarks(r.d, r.layout, r.note);
    r.drawn = false;
    r.note.clear();
    platform::show_cursor(false);
    i16 key = 0, scan = 0, event = 0;
    getevent(key, scan, event);
    const bool escaped = r.escaped;
    if (event == kEventClick)
      mouseevent(r, key, scan);
    else if (event == kEventKey)
      designkey(r, key, scan);
    if (escaped) r.escaped = false;
  }
}

}  // namespace

i16 designdialog(const bstr& name, i16 colour, StrArray& lines, StrArray& comments) {
  DesignerRun r;
  r.colour = colour;
  loaddesign(r, name);
  auto& screen = screenstate();
  const BArray<WindowRec> areas = screen.mouseareas;
  screen.mouseareas.redim(0, 0);
  // The caller's screen is kept under a window of the designer's own.
  const i16 callers = wincount();
  auto& video = platform::pc().video;
  WindowRec backdrop;
  backdrop.row = 1;
  backdrop.col = 1;
  backdrop.wide = static_cast<u8>(video.cols);
  backdrop.high = static_cast<u8>(video.rows);
  winopen(backdrop, kDesignDesktop);
  r.layout.base = wincount();
  designloop(r);
  winclosedownto(callers);
  screen.mouseareas = areas;
  designlines(r.d, lines, comments);
  if (r.d.unsaved()) return kDesignUnsaved;
  return r.d.saved == r.d.loaded ? kDesignNoChange : kDesignSaved;
}

i16 designdialog(const bstr& name, i16 colour) {
  StrArray lines, comments;
  return designdialog(name, colour, lines, comments);
}

}  // namespace cdfkit
