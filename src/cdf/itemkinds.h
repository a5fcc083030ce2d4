// The vocabulary of the dialog record: the kinds of item, the bits of each
// field by kind, and the phases of a dialog's run. The compiler makes records
// in these terms, the placement and sizing steps and the dialog engine read
// them, and the module writer turns them back into module lines; the words
// that set them are in cdf/itemwords.h.
#pragma once

#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// `DialogItem::type`: the number of the command word that made the item.
enum ItemKind : u8 {
  kItemDialog = 0,  // element 0, the dialog itself
  kItemText = 1,
  kItemMenu = 2,
  kItemEdit = 3,
  kItemPicklist = 4,
  kItemCheckbox = 5,
  kItemMultientry = 6,
  kItemMessage = 7,
  kItemResult = 8,
  kItemExternal = 9,
  kItemExit = 10,
};
constexpr u8 kLastItemKind = kItemExit;

// A set of item kinds, one bit per kind (bit 0 the dialog itself).
constexpr u16 kindbit(u8 kind) { return static_cast<u16>(1u << kind); }
constexpr bool kindin(u16 kinds, u8 kind) { return kind <= kLastItemKind && (kinds & kindbit(kind)) != 0; }
constexpr u16 kAllKinds = 0x07FF;

// The run phase held in element 0's `state`.
constexpr u16 kPhaseMeasure = 0x1000;  // the items are sized and placed, nothing is shown
constexpr u16 kPhaseDraw = 0x4000;     // the window is open and each item draws itself once
constexpr u16 kPhaseInteractive = 0;   // the items take the user's input in turn

// The flag an item handler is given instead of kPhaseMeasure while the
// dialog is measured: the mode bit with which menu boxes, pick lists and
// field editors only compute their size and show nothing.
constexpr u16 kMeasureOnly = 0x2000;

// `state` of items 1..n.
constexpr u16 kStateNeverRun = 0x0001;   // the item's area is painted, the item never runs
constexpr u16 kStateStore = 0x0002;      // "store": the result is written back into the module
constexpr u16 kStateDelay = 0x0004;      // "delay": text items hold the dialog a number of seconds
constexpr u16 kStateBeep = 0x0008;       // "beep" when the item receives the focus
constexpr u16 kStateNoRestore = 0x2000;  // "norestore": leaving from here keeps the windows

// `win.style`, in the window layer's bits: "plain" (kStylePlain) and "box"
// (kStyleBox) set the whole style, as these two do, and "varrow" adds
// kStyleVarrow.
// kStyleSink and kStyleRaise (screen/window.h) are "sink" and "raise".
constexpr i16 kStyleFrameBits = kStyleFrameLook | kStylePlain | kStyleJoin;  // the bits the frame words set
constexpr i16 kStyleFramed = kStyleBox;  // box, sink and raise draw a frame
// The style callers preset on element 0 for a dialog of their own: centred
// on the screen, raised frame.
constexpr i16 kCentredDialog = kStyleHCenter | kStyleVCenter | kStyleRaise;
// Bits the engine sets while the dialog runs.
constexpr i16 kStyleOpened = kStyleClear;      // element 0: the dialog window is open
constexpr i16 kStyleHadTurn = kStyleKeepOpen;  // the item has had its turn: lists leave their window open

// `place`.
constexpr u8 kPlaceCenterRow = 0x01;
constexpr u8 kPlaceCenterCol = 0x02;
constexpr u8 kPlaceNextRow = 0x04;
constexpr u8 kPlaceNextCol = 0x08;
constexpr u8 kPlaceSameRow = 0x10;
constexpr u8 kPlaceSameCol = 0x20;
constexpr u8 kPlaceRowBits = kPlaceCenterRow | kPlaceNextRow | kPlaceSameRow;
constexpr u8 kPlaceColBits = kPlaceCenterCol | kPlaceNextCol | kPlaceSameCol;

// `value` of edit and result items: the data type, and in the low four bits
// the format number of the types that take one.
constexpr u16 kValueInteger = 0x0020;
constexpr u16 kValueDate = 0x0040;
constexpr u16 kValueDecimal = 0x0080;   // format: the number of decimals
constexpr u16 kValueCurrency = 0x0100;  // format: the separator choice
constexpr u16 kValueTime = 0x0200;
constexpr u16 kValueLogical = 0x0400;
constexpr u16 kValueFormat = 0x000F;

// `opts` of edit items: passed to the field editor as its mode bits.
constexpr u16 kEditOverstrike = 0x0001;
constexpr u16 kEditScroll = 0x0002;
constexpr u16 kEditClear = 0x0004;
constexpr u16 kEditBeep = 0x0010;        // set by the item for "beep": the editor beeps itself
constexpr u16 kEditKeepCursor = 0x0020;  // set by the item after a date or time that did not read
constexpr u16 kEditPassword = 0x0040;
constexpr u16 kEditSysclock = 0x0080;
constexpr u16 kEditCalc = 0x0100;
constexpr u16 kEditNumeric = 0x0200;    // set by the item for decimal and currency fields
constexpr u16 kEditEveryChar = 0x0400;  // set by a program: a password that takes every character
constexpr u16 kEditFormat = 0x0800;

// `opts` of pick lists: passed to the list navigator.
constexpr u16 kListSortMask = 0x0007;  // 1 sort up, 3 sort down, 4 learn, 6 recent
constexpr u16 kListSortUp = 0x0001;
constexpr u16 kListSortDown = 0x0003;
constexpr u16 kListLearn = 0x0004;  // also set by "recent": the last entry is the usage line
constexpr u16 kListRecent = 0x0006;
constexpr u16 kListInsert = 0x0008;  // Insert (82) and change (131) end the navigator
constexpr u16 kListCopy = 0x0010;
constexpr u16 kListCut = 0x0030;  // includes the copy bit
constexpr u16 kListPaste = 0x0040;
constexpr u16 kListDelVerify = 0x0080;
constexpr u16 kListDelete = 0x0100;  // Delete (83) ends the navigator
constexpr u16 kListView = 0x0200;    // Enter does not end the navigator

}  // namespace cdfkit
