// The design the dialog designer edits: a dialog module as item records,
// labels and values, with the module lines each item was read from, an undo
// stack of snapshots, and the module lines written back from it. An item
// that is as it was read keeps its own lines byte for byte, comments
// included; an item that changed is written by the module writer.
#pragma once

#include <vector>

#include "cdf/dialogitem.h"
#include "util/basic.h"

namespace cdfkit {

// One state of the design: items 0..n, their labels and values, and for
// each item the number of the item it was read as (0 for the dialog itself
// and for items added since, which have no lines of their own).
struct DesignSnapshot {
  DialogItems items;
  StrArray labels;
  StrArray values;
  std::vector<long> origin;  // origin[k]: the item read, -1 for an item added
  bool operator==(const DesignSnapshot& o) const;
};

// The lines and comments one item was read from.
struct DesignSource {
  StrArray lines{0, 0};
  StrArray comments{0, 0};
};

struct Design {
  bstr name;
  bool exists = false;  // the file holds the module
  // The module as the file holds it (what a save checks against).
  StrArray filelines{0, 0}, filecomments{0, 0};
  i32 startpos = 0, endpos = 0;
  std::vector<DesignSource> sources;  // sources[k]: item k as read (0: the lines above the first item)
  DesignSnapshot loaded;              // the items as read
  DesignSnapshot current;
  DesignSnapshot saved;  // as the file holds it
  std::vector<DesignSnapshot> undo, redo;
  long selected = 0;
  long items() const { return current.items.ubound(); }
  bool unsaved() const { return !(current == saved); }
};

// The design of module lines(1..n) with their comments(0..n) as the module
// reader returns them. A module with no lines is an empty framed dialog.
void opendesign(Design& d, const bstr& name, const StrArray& lines, const StrArray& comments, bool exists);

// Records the current state for undo before a change; the redo stack is
// dropped.
void keepforundo(Design& d);
bool undodesign(Design& d);
bool redodesign(Design& d);

// Edits of item k (1..n); each keeps the state for undo first.
void moveitem(Design& d, long k, int rows, int cols, const WindowRec& placed);
void sizeitem(Design& d, long k, int wide, int high, const WindowRec& placed);
// Swaps item k with item k + step (step -1 or 1): its place in the focus
// order. FALSE when there is no item there.
bool reorderitem(Design& d, long k, int step);
void deleteitem(Design& d, long k);
// A new item of `kind` behind item k (0: in front of the first), with the
// defaults of its kind; returns its number.
long additem(Design& d, long k, u8 kind);
// Replaces item k's label and property words by what the lines compile to:
// `text` holds its label parts, one per line, `words` its property words.
// FALSE, with nothing changed, when the words do not compile cleanly (the
// compiler's report in `fault`). Lines that say what the item is already
// change nothing (and leave nothing to undo).
bool setitemlines(Design& d, long k, const StrArray& text, const bstr& words, bstr& fault);

// The module lines and comments of the current design: items that are as
// they were read keep their lines; the others are written anew. What they
// compile to is the current design (checked, and an item whose own lines
// would compile to something else is written anew).
void designlines(const Design& d, StrArray& lines, StrArray& comments);

// The property words the module writer gives item k (its property line),
// and its label parts.
bstr itemwordline(const Design& d, long k);
void itemlabelparts(const Design& d, long k, StrArray& parts);

// The name of an item kind as its command word is written ("TEXT", ...),
// "DIALOG" for the dialog itself.
bstr kindname(u8 kind);
// The placement words an item's record holds ("nextrow samecol"), or its
// explicit position.
bstr placementwords(const DialogItem& item);

}  // namespace cdfkit
