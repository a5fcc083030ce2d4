// The dialog module compiler, which is also the syntax checker of dialog
// modules: it turns module lines into item records, labels and values, and
// reports every word it cannot use with its module line number
// ("Line No: 3. foo is not a valid property word"), then goes on with the
// next word. Reports are records (CompileReport below) that go to the
// caller's sink or, by default, are shown through progerror.
//
// A dialog module has three kinds of line (leading blanks ignored):
//   ESC WORD      a command line: a new item of type WORD (TEXT, EDIT, ...)
//   "text" ...    a text line: "text" + CR is added to the current item's label
//   words ...     a property line: lower-case property words, some followed by
//                 a number or (store in an edit item) a double-quoted value
// Lines above the first command line describe the dialog itself, item 0.
#pragma once

#include <functional>
#include <string_view>

#include "cdf/dialogitem.h"
#include "cdf/itemwords.h"
#include "util/basic.h"

namespace cdfkit {

// The faults the compiler reports.
enum class CompileFault : u8 {
  kNotCommandWord,         // a command line's word is not in the table
  kPropertyOnCommandLine,  // a property word on a command line
  kNotPropertyWord,        // a property line's word is not in the table
  kCommandOnPropertyLine,  // a command word on a property line
  kTooManyItems,           // a command line beyond kMaxDialogItems: it and the lines behind are not compiled
  kValuesTooSmall,         // the caller's values array is shorter than the items
  kModuleNotFound,         // loaddialog: no module of that name
  kNoItems,                // loaddialog: the module made no item
};

// One report: what, where and about which word. `text()` is the message
// shown ("Line No: 3. foo is not a valid property word").
struct CompileReport {
  CompileFault fault = CompileFault::kNotPropertyWord;
  long line = 0;    // module line (from 1); 0 for a report about the whole module
  long column = 0;  // column (from 1) in the module line as read, indentation included; 0 for none
  bstr word;        // the word reported; the module's name for kModuleNotFound and kNoItems
  long count = 0;   // kValuesTooSmall: the number of items
  bstr text() const;
};

// Where reports go; `showreport` shows each through progerror, which is
// what the calls without a report sink do.
using CompileReports = std::function<void(const CompileReport&)>;
void showreport(const CompileReport& r);

// Reads dialog module `name` from the current definition-file slot and
// compiles it. TRUE when the module was found. `state` receives the
// module's file positions; `colour` is not used here.
i16 loaddialog(DialogItems& items, const bstr& name, StrArray& lines, StrArray& comments, StrArray& labels,
               StrArray& values, DialogState& state, i16 colour);
// The same with the reports going to `report`.
i16 loaddialog(DialogItems& items, const bstr& name, StrArray& lines, StrArray& comments, StrArray& labels,
               StrArray& values, DialogState& state, i16 colour, const CompileReports& report);

// Compiles module lines(1..n) as the module reader returns them. Returns the
// number of items made. `values` carries initial values in; it is sized to
// the items when its upper bound is below 1.
i16 compilemodule(const StrArray& lines, DialogItems& items, StrArray& labels, StrArray& values);
i16 compilemodule(const StrArray& lines, DialogItems& items, StrArray& labels, StrArray& values,
                  const CompileReports& report);

// Whether module line `line` makes an item: a command line (ESC first, after
// blanks) whose word is a command word. A rejected word makes none.
bool makesitem(const bstr& line);

// Where the codes of property words begin: a property word's code is
// kPropertyCode + its number; kPropertyCode alone says the line is used up.
constexpr i16 kPropertyCode = 256;

// The next word of `rest` from `pos`. A command line (ESC first) gives the
// number of its command word (tablesize + 1 when unknown) and pos = 1; a
// property line gives kPropertyCode + the word's number (kPropertyCode +
// tablesize + 1 when unknown) and pos behind the word, or kPropertyCode with
// pos = 1 when the line is used up.
i16 nexttoken(const bstr& rest, const StrArray& table, i16 tablesize, i16& pos, bstr& word);

// One word of a module line as the compiler reads it.
struct ScannedWord {
  i16 code = 0;    // as nexttoken gives it: a command word's number, or kPropertyCode + a property word's
  bstr word;       // the word as written
  i16 pos = 1;     // the position behind the separator that ended it (1 on a command line)
  i16 column = 0;  // where it begins (from 1) in the line scanned
};

// The word rule of dialog modules, in one place: the words of one module
// line (leading blanks removed), one after another, in the order and at the
// positions the compiler reads them. Before each word the first quoted text
// still in the line is blanked out of it, so that what it holds is not read
// as words; the first such text of a line that begins with a double quote is
// the line's label part.
class WordScanner {
 public:
  // `line` is read where it stands: it outlives the scanner.
  explicit WordScanner(std::string_view line);
  WordScanner(bstr&&) = delete;  // a line that would be gone before it is read
  // The next word; FALSE when the line is used up. A command line gives its
  // word once.
  bool next(ScannedWord& w);
  // The label part met so far (empty when none), handed over once.
  bstr takelabel();
  // The same as a view into the line.
  std::string_view takelabelpart();

 private:
  std::size_t blankquoted();

  std::string_view line_;      // the line as given
  std::string_view rest_;      // the line, or copy_ once a quoted text was blanked out
  bstr copy_;                  // the line with the quoted texts read so far blanked out
  std::string_view label_;     // in line_
  std::size_t quotefrom_ = 0;  // where the next quoted text is looked for; npos: none is left
  i16 pos_ = 1;
  bool done_ = false;
};

// Fills table(1..59) with the words of the word table; returns 59.
i16 keywordlist(StrArray& table);

// The number behind a word that ended just before `pos` (read from the
// character that ended it); 0 when no number follows.
i16 wordnumber(std::string_view line, i16 pos);

}  // namespace cdfkit
