// The words of the dialog module language, one row each: the table the
// compiler reads to compile a module and the module writer reads to write
// one back. A word's number is its position in the table, from 1: words 1 to
// 10 are the command words (in capitals on a command line, each makes an
// item of the kind of its number), 11 to 59 the property words (lower case
// on property and text lines, each sets a field of the current item). The
// rows " *" keep the numbers of the words behind them; a word never holds a
// blank, so they can never be written.
//
// A new word is a row here and, when it sets a field in a new way, one case
// of the compiler's `applyword` and of the module writer (cdf/modulewriter.h).
#pragma once

#include <array>
#include <string_view>

#include "cdf/itemkinds.h"
#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// What a word sets.
enum class WordSets : u8 {
  kNothing,      // a placeholder
  kKind,         // a command word: a new item of kind `bits`
  kStyle,        // `win.style` = bits
  kStyleBits,    // `win.style` OR bits
  kValue,        // `value` = bits
  kValueType,    // `value` = bits + the format number
  kOpts,         // `opts` OR bits
  kState,        // `state` OR bits
  kDelay,        // in the kinds of the row only: the values entry = the number, `state` OR bits
  kStore,        // `state` OR bits, `line` = the line; the value as the row's reading says
  kMessageItem,  // `msgitem` = the count of this word so far in the module
  kWindow,       // a `win` field (`field`) = the number, in 8 bits
  kPlace,        // `place` OR bits
};

// How the number or text behind a word is read.
enum class WordReads : u8 {
  kNothing,
  kNumber,        // a whole number, from the character that ended the word
  kFormatNumber,  // a number only when `value` was 0 (no data type yet), else none
  kStoreValue,    // edit items: the first quoted text from the word on; others: as kFormatNumber,
                  // added to `value`
};

struct ItemWord {
  std::string_view word;  // as written on a property line
  u16 kinds;              // the item kinds it applies to (kindbit); 0 for command words
  WordSets sets;
  u16 bits;
  WordReads reads = WordReads::kNothing;
  u8 WindowRec::*field = nullptr;  // for kWindow
};

// Number of entries of the word table: 1-10 command words, 11-59 property
// words.
constexpr i16 KEYWORDS = 59;
constexpr i16 kCommandWords = 10;

// The control characters of module text: ESC begins a command line (and,
// with NUL behind it, a markup sequence); CR ends each part of a label and
// parts an edit item's value from its mask.
constexpr char kEscChar = 27;
constexpr char kCrChar = 13;

namespace itemwords_detail {
using S = WordSets;
using R = WordReads;
constexpr u16 kEditKinds = kindbit(kItemEdit);
constexpr u16 kTypedKinds = kindbit(kItemEdit) | kindbit(kItemResult);
constexpr u16 kListKinds = kindbit(kItemPicklist);
}  // namespace itemwords_detail

inline constexpr std::array<ItemWord, KEYWORDS> kItemWords = [] {
  using namespace itemwords_detail;
  return std::array<ItemWord, KEYWORDS>{{
      {"text", 0, S::kKind, kItemText},
      {"menu", 0, S::kKind, kItemMenu},
      {"edit", 0, S::kKind, kItemEdit},
      {"picklist", 0, S::kKind, kItemPicklist},
      {"checkbox", 0, S::kKind, kItemCheckbox},
      {"multientry", 0, S::kKind, kItemMultientry},
      {"message", 0, S::kKind, kItemMessage},
      {"result", 0, S::kKind, kItemResult},
      {"external", 0, S::kKind, kItemExternal},
      {"exit", 0, S::kKind, kItemExit},
      {"plain", kAllKinds, S::kStyle, kStylePlain},
      {"box", kAllKinds, S::kStyle, kStyleBox},
      {"sink", kAllKinds, S::kStyle, kStyleSink},
      {"raise", kAllKinds, S::kStyle, kStyleRaise},
      {"varrow", kAllKinds, S::kStyleBits, kStyleVarrow},
      {" *", 0, S::kNothing, 0},
      {" *", 0, S::kNothing, 0},
      {"integer", kTypedKinds, S::kValue, kValueInteger},
      {"currency", kTypedKinds, S::kValueType, kValueCurrency, R::kFormatNumber},
      {"logical", kTypedKinds, S::kValue, kValueLogical},
      {"decimal", kTypedKinds, S::kValueType, kValueDecimal, R::kFormatNumber},
      {"scroll", kEditKinds, S::kOpts, kEditScroll},
      {"clear", kEditKinds, S::kOpts, kEditClear},
      {"date", kTypedKinds, S::kValueType, kValueDate, R::kFormatNumber},
      {"sysclock", kEditKinds, S::kOpts, kEditSysclock},
      {"time", kTypedKinds, S::kValueType, kValueTime, R::kFormatNumber},
      {"password", kEditKinds, S::kOpts, kEditPassword},
      {"overstrike", kEditKinds, S::kOpts, kEditOverstrike},
      {"format", kEditKinds, S::kOpts, kEditFormat},
      {"calc", kEditKinds, S::kOpts, kEditCalc},
      {"delay", kindbit(kItemText), S::kDelay, kStateDelay, R::kNumber},
      {"store", kAllKinds, S::kStore, kStateStore, R::kStoreValue},
      {"beep", kAllKinds, S::kState, kStateBeep},
      {"usemessage", kAllKinds, S::kMessageItem, 0},
      {"norestore", kAllKinds, S::kState, kStateNoRestore},
      {" *", 0, S::kNothing, 0},
      {" *", 0, S::kNothing, 0},
      {" *", 0, S::kNothing, 0},
      {"view", kListKinds, S::kOpts, kListView},
      {"sortup", kListKinds, S::kOpts, kListSortUp},
      {"sortdown", kListKinds, S::kOpts, kListSortDown},
      {"learn", kListKinds, S::kOpts, kListLearn},
      {"recent", kListKinds, S::kOpts, kListRecent},
      {"insert", kListKinds, S::kOpts, kListInsert},
      {"copy", kListKinds, S::kOpts, kListCopy},
      {"cut", kListKinds, S::kOpts, kListCut},
      {"paste", kListKinds, S::kOpts, kListPaste},
      {"delverify", kListKinds, S::kOpts, kListDelVerify},
      {"delete", kListKinds, S::kOpts, kListDelete},
      {"row", kAllKinds, S::kWindow, 0, R::kNumber, &WindowRec::row},
      {"col", kAllKinds, S::kWindow, 0, R::kNumber, &WindowRec::col},
      {"wide", kAllKinds, S::kWindow, 0, R::kNumber, &WindowRec::wide},
      {"high", kAllKinds, S::kWindow, 0, R::kNumber, &WindowRec::high},
      {"centerrow", kAllKinds, S::kPlace, kPlaceCenterRow},
      {"centercol", kAllKinds, S::kPlace, kPlaceCenterCol},
      {"nextrow", kAllKinds, S::kPlace, kPlaceNextRow},
      {"nextcol", kAllKinds, S::kPlace, kPlaceNextCol},
      {"samerow", kAllKinds, S::kPlace, kPlaceSameRow},
      {"samecol", kAllKinds, S::kPlace, kPlaceSameCol},
  }};
}();

// The row of word number n (1..KEYWORDS); another n is a programming error.
inline const ItemWord& itemword(i16 n) {
  if (n < 1 || n > KEYWORDS) subscript_error(n, 1, KEYWORDS);
  return kItemWords[static_cast<std::size_t>(n - 1)];
}

// The command word of an item kind, in capitals as a command line has it;
// empty for element 0 and for a kind no word makes.
bstr commandword(u8 kind);

}  // namespace cdfkit
