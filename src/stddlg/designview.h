// What the dialog designer shows: the dialog as it runs (measured, placed and
// drawn by the dialog engine), the selected item marked, a status line about
// it and a line with the keys.
#pragma once

#include "cdf/dialogitem.h"
#include "stddlg/designmodel.h"
#include "util/basic.h"

namespace cdfkit {

// The screen rows of the two lines.
constexpr int kDesignStatusRow = 1;
constexpr int kDesignHelpRow = 25;
// The colour sets of the screen behind the dialog and of the two lines.
constexpr i16 kDesignDesktop = 1;
constexpr i16 kDesignLines = 2;

// The keys, as the help line shows them.
extern const char* const kDesignKeysHelp;

// The design laid out: items 0..n as the engine placed them (item 0 in
// screen coordinates, the others relative to it).
struct DesignLayout {
  DialogItems placed;
  // The windows that stay open under the designer's own: each drawing
  // closes the ones above first (-1: those open at the first drawing).
  i16 base = -1;
  // The engine drew the whole dialog and gave the turn back before any item
  // took input.
  bool whole = false;
};

// The style a dialog's own module gives item 0, with the placement a caller
// of a dialog of its own gives it: centred, raised frame unless the module
// frames it itself.
i16 shownstyle(i16 style);

// A run of the design's dialog from its start, as the dialog engine begins
// one: `items`, `labels` and `values` are the design's (item 0 placed as a
// dialog of its own), `state` and the engine's globals fresh, `exitkeys` the
// keys that end an item's input.
struct DesignRun {
  DialogItems items;
  StrArray labels, values, variables;
  DialogState state;
  bstr exitkeys;
};
void startdesignrun(const Design& d, DesignRun& run);

// Clears the screen and draws the dialog of the design in colour sets
// `colour`...: its windows are left open until the next call, which closes
// them first. `layout` receives the placed items.
void drawdesigndialog(const Design& d, i16 colour, DesignLayout& layout);

// Item k's area on the screen (interior, or with its frame when framed); for
// item 0 the dialog window's.
void itemarea(const DesignLayout& layout, long k, WindowRec& area);

// The marker of the selected item (its area in reverse), the status line
// and the help line; `note` replaces the help line when not empty.
void drawdesignmarks(const Design& d, const DesignLayout& layout, const bstr& note);

// The whole view: dialog, marker, lines.
void drawdesign(const Design& d, i16 colour, DesignLayout& layout, const bstr& note = bstr());

}  // namespace cdfkit
