// The three demonstrations the menu starts: the dialog-box tour, the menu
// tour and the feature browser. The tours show a module of the definition
// file beside its commentary, step by step; the list-command keys the start-up
// installed drive them (Ctrl+N next step, Ctrl+P back, Ctrl+M back to the
// menu).
#include <array>

#include "cdf/cdfstore.h"
#include "demo/demo.h"
#include "dialog/engine.h"
#include "dialog/messages.h"
#include "dialog/multientry.h"
#include "menu/smartmenu.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "util/files.h"
#include "util/globals.h"
#include "util/strings.h"
#include "viewer/viewer.h"

namespace cdfkit {
namespace {

constexpr i16 kCommentStyle = kStyleBox | kStyleJoin;      // frame joined to the main frame
constexpr i16 kPanelStyle = kCommentStyle | kStyleVarrow;  // the same with scroll markers
constexpr i16 kDialogStyle = kCentredDialog;
constexpr i16 kBrowserStyle = kStyleSink | kStyleVarrow;  // sunken frame with scroll markers
constexpr u8 kCommentWide = 36;

constexpr i16 kFrameColour = 1;
constexpr i16 kCommentColour = 16;  // commentaries and instruction lines
constexpr i16 kDialogColour = 7;    // the demonstrated dialogs
constexpr i16 kListingColour = 25;  // module listings
constexpr i16 kMenuColour = 2;      // the demonstrated menus

constexpr i16 kDialogSteps = 12;
constexpr i16 kMenuSteps = 6;

// The list command behind a returned key: 1 Ctrl+N, 2 Ctrl+P, 3 Ctrl+M, 0
// for any other key.
enum ListCommand : i16 { kNoCommand = 0, kNextStep = 1, kPreviousStep = 2, kLeaveTour = 3 };

ListCommand listcommand(i16 key) {
  if (key != kKeyGlobalHot) return kNoCommand;
  const i16 h = screenstate().hotindex;
  return h >= kNextStep && h <= kLeaveTour ? static_cast<ListCommand>(h) : kNoCommand;
}

bstr stepname(const char* stem, i16 step) { return bstr(stem) + ltrim(numstr(step)); }

// The commentary panel on the left and the demonstration panel beside it.
struct Panels {
  WindowRec comment, demo;
};

Panels makepanels(u8 row, u8 high) {
  const u8 cols = static_cast<u8>(platform::pc().video.cols);
  Panels p;
  p.comment.row = row;
  p.comment.col = 2;
  p.comment.wide = kCommentWide;
  p.comment.high = high;
  p.comment.style = kCommentStyle;
  p.demo = p.comment;
  p.demo.col = static_cast<u8>(p.comment.col + kCommentWide + 1);
  p.demo.wide = static_cast<u8>(cols - kCommentWide - 3);
  p.demo.style = kPanelStyle;
  return p;
}

void titlepanel(WindowRec& panel, const char* title) {
  panel.title = title;
  windecorate(panel, kFrameColour);
}

// Windows opened while this is alive stay inside `panel`: the usable screen
// area is the panel (one row and column more, for the frame of a window that
// fills it).
class PanelArea {
 public:
  explicit PanelArea(const WindowRec& panel) {
    auto& s = screenstate();
    saved_ = {s.firstrow, s.firstcol, s.screenrows, s.screencols};
    s.firstrow = panel.row;
    s.firstcol = panel.col;
    s.screenrows = static_cast<u8>(panel.high + 1);
    s.screencols = static_cast<u8>(panel.wide + 1);
  }
  ~PanelArea() {
    auto& s = screenstate();
    s.firstrow = saved_[0];
    s.firstcol = saved_[1];
    s.screenrows = saved_[2];
    s.screencols = saved_[3];
  }
  PanelArea(const PanelArea&) = delete;
  PanelArea& operator=(const PanelArea&) = delete;

 private:
  std::array<u8, 4> saved_{};
};

// Runs a module that ends through its exit item with item 2 holding the
// answer (the tours' last pages): true when the answer is 1.
bool endpage(const char* name) {
  DialogItems items(0, 0);
  items(0).win.style = kDialogStyle;
  const i16 key = rundialog(items, name, kDialogColour);
  return key == 0 && items.in_range(2) && items(2).value == 1;
}

bool moduleexists(const bstr& name) {
  StrArray lines, comments;
  i32 startpos = 0, endpos = 0;
  return readmodule(name, lines, comments, startpos, endpos) != 0;
}

// A step whose module is missing shows nothing but the report; the next key
// then does what the key that ends a dialog does (running the step again at
// once would repeat the report for ever).
i16 missingstep(const bstr& name) {
  progerror("Invalid Listname: " + name);
  i16 key = 0, scan = 0, event = 0;
  do {
    event = 0;
    getevent(key, scan, event);
  } while (event != kEventKey);
  return key;
}

// Runs an instruction line. It returns through its EXTERNAL item and stays on
// screen; its mouse areas go with the run, so a click in a pull-down or the
// listing is not taken for a click outside it.
void instructionline(const bstr& name) {
  DialogItems line(0, 0);
  rundialog(line, name, kCommentColour);
}

// The instruction line of a dialog-tour step: none while step 12's table
// runs.
const char* dialoginstruction(i16 step, bool listing) {
  if (listing) return "CDFDEMOINSTR/C";
  switch (step) {
    case 5:
    case 6:
    case 7:
    case 11:
      return "CDFDEMOINSTR/A";
    case 12:
      return nullptr;
    default:
      return "CDFDEMOINSTR/B";
  }
}

// The demonstrated dialog of a step in the panel; returns the key that ended
// it. `choice` receives item 2's value (the first step's menu).
i16 rundemodialog(const WindowRec& panel, i16 step, u16& choice) {
  const bstr name = stepname("DLGDEMO", step);
  choice = 0;
  if (!moduleexists(name)) return missingstep(name);
  PanelArea area(panel);
  i16 colour = kDialogColour;
  if (step == kDialogSteps) {
    WindowRec w;
    w.style = kDialogStyle;
    return runmultientry(w, name, colour);
  }
  DialogItems items(0, 0);
  items(0).win.style = kDialogStyle;
  StrArray values, variables;
  const i16 key = rundialogv(items, name, values, variables, colour);
  choice = items.in_range(2) ? items(2).value : 0;
  return key;
}

}  // namespace

void dialogdemo() {
  // A tour closes everything above what was open when it began, so that
  // nothing a step left behind (an instruction line, a menu bar, a dialog
  // left at its external item) piles up in the window table.
  const i16 base = wincount();
  Panels p = makepanels(2, 20);
  windecorate(p.comment, kFrameColour);
  windecorate(p.demo, kFrameColour);
  i16 step = 1;
  bool listing = false;
  for (;;) {
    winclosedownto(base);
    winclear(p.demo, kFrameColour);
    if (const char* instruction = dialoginstruction(step, listing)) instructionline(instruction);
    showmodule(p.comment, stepname("DlgComm", step), 1, kCommentColour);
    i16 key = 0;
    if (!listing) {
      titlepanel(p.demo, "Functional Display");
      u16 choice = 0;
      key = rundemodialog(p.demo, step, choice);
      if (step == 1 && key != kKeyEsc && listcommand(key) == kNoCommand) {
        if (choice == 1) {
          step = 2;
          continue;
        }
        if (choice == 2) break;
      }
    } else {
      titlepanel(p.demo, "CDF Module Listing");
      key = viewmodule(p.demo, stepname("DLGDEMO", step), 0, bstr(1, static_cast<char>(kKeyEsc)),
                       kListingColour);
    }
    if (key == kKeyEsc) {
      if (platform::host().input_ended()) break;  // as Ctrl+M
      listing = !listing;
      continue;
    }
    const ListCommand command = listcommand(key);
    if (command == kLeaveTour) break;
    if (command == kPreviousStep && step > 1) --step;
    if (command == kNextStep) {
      if (step < kDialogSteps) {
        ++step;
      } else {
        winclosedownto(base);
        if (endpage("DLGDEMOEND")) break;
      }
    }
  }
  winclosedownto(base);
}

void menudemo() {
  auto& s = screenstate();
  const i16 base = wincount();
  Panels p = makepanels(5, 19);
  windecorate(p.comment, kFrameColour);
  titlepanel(p.demo, "CDF Module Listing");
  i16 step = 1;
  for (;;) {
    winclosedownto(base);
    winclear(p.demo, kFrameColour);
    instructionline("MENUINSTR");
    const bstr name = stepname("MENUDEMO", step);
    showmodule(p.demo, name, 0, kListingColour);
    showmodule(p.comment, stepname("MenuComm", step), 1, kCommentColour);

    StrArray lines, comments;
    i32 startpos = 0, endpos = 0;
    if (!readmodule(name, lines, comments, startpos, endpos) || lines.ubound() < 1) {
      progerror("Invalid Listname: " + name);
      break;  // nothing to run, and so no key to step on with
    }
    i16 result = 0;
    BArray<WindowRec> levels(0, 8);
    levels(0).style = kStyleSink;
    s.hotindex = 0;
    s.hotfrommenu = 0;
    bstr state;
    i16 item = 0;
    for (;;) {
      const StrArray before = lines;
      result = smartmenu(levels, lines, state, item, 0, kMenuColour);
      // Options changed in the menu stay in the file.
      if (!(lines == before)) storemodule(name, before, comments, lines, comments, startpos, endpos);
      if (result == kKeyGlobalHot) break;
      // Escape on the bar runs the menu again; at the end of the input it
      // leaves the tour as Ctrl+M does.
      if (result == kKeyEsc && platform::host().input_ended()) break;
      WindowRec w;
      w.style = kDialogStyle;
      bstr message = " smartmenu() returned |B" + ltrim(numstr(item)) + "|b ";
      i16 colour = kMenuColour;
      delaymess(w, message, colour);
    }
    const ListCommand command = listcommand(result);
    if (command == kLeaveTour || result == kKeyEsc) break;
    if (command == kPreviousStep && step > 1) --step;
    if (command == kNextStep) {
      if (step < kMenuSteps) {
        ++step;
      } else {
        winclosedownto(base);
        if (endpage("MENUDEMOEND")) break;
      }
    }
  }
  winclosedownto(base);
}

// The names of the modules of a file's text, as the feature browser's pick
// list holds them: an empty current entry, then CR LF and a name for every
// line that starts with ESC ESC (end lines start with a blank), trailing
// blanks removed.
bstr featurelist(const bstr& text) {
  const bstr marker = toolkitstate().fieldsep + toolkitstate().fieldsep;
  bstr list;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find("\r\n", from);
    if (end == bstr::npos) end = text.size();
    if (text.compare(from, 2, marker) == 0) list += "\r\n" + rtrim(text.substr(from + 2, end - from - 2));
    from = end + 2;
  }
  return list;
}

void featurebrowser() {
  auto& cdf = cdfstate();
  bstr dir, file;
  splitpath(demostate().demofile, dir, file);
  const bstr features = dir + "FEATURES.CDF";
  bstr text;
  readfile(features, text);
  // Room for the items of GETFEATURE; its pick list is item 2.
  StrArray values(0, 19);
  values(2) = featurelist(text);

  WindowRec win;
  win.row = 2;
  win.col = 2;
  win.wide = 78;
  win.high = 23;
  win.style = kBrowserStyle;
  winopen(win, kDialogColour);
  // The style does not clear the window, and whatever the menu left on the
  // screen (the logo, on the first pass) is no part of the browser.
  winclear(win, kDialogColour);
  for (;;) {
    cdf.CDFno = 0;
    const std::size_t first = values(2).find("\r\n");
    if (first == bstr::npos || first + 2 >= values(2).size()) break;  // no module to choose
    DialogItems items(0, 0);
    StrArray variables;
    const i16 key = rundialogv(items, "GETFEATURE", values, variables, kDialogColour);
    if (key == kKeyEsc || listcommand(key) != kNoCommand) break;
    const bstr chosen = values(2).substr(0, values(2).find("\r\n"));
    if (chosen.empty()) continue;
    cdf.CDFno = 1;
    if (cdf.cdffile(1) == 0) cdfopen(features);
    viewmodule(win, chosen, 0, bstr(1, static_cast<char>(kKeyEsc)), kDialogColour);
    // The list comes back on an empty window, not over the topic's text,
    // and in the frame as it was (the viewer's scroll marker goes too).
    winclear(win, kDialogColour);
    windecorate(win, wrap16(kDialogColour + 1));
  }
  cdf.CDFno = 1;
  if (cdf.cdffile(1) != 0) cdfclose();
  cdf.CDFno = 0;
  winclose(win.number);
}

}  // namespace cdfkit
