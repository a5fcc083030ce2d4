// The module of a box of cdf box: the texts of a script as the toolkit holds
// them, the item records of the box's dialog (and its list module) as they
// are made, and the builders that make each box from its arguments.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "cdf/dialogitem.h"
#include "cdf/itemkinds.h"
#include "tools/boxargs.h"
#include "util/basic.h"

namespace cdfkit::tools::box {

constexpr i16 kColour = 7;   // the dialog colour sets
constexpr i16 kDesktop = 1;  // the screen behind the dialog
constexpr int kScreenRows = 25, kScreenCols = 80;
// The largest interior of a dialog: the screen less the frame and shadow.
constexpr int kMaxWide = kScreenCols - 4, kMaxHigh = kScreenRows - 4;
constexpr int kAutoWrap = 56;  // the text width of a box whose width is 0
constexpr const char* kDialogName = "BOX";
constexpr const char* kListName = "BOXLIST";

// Texts of the script (from UTF-8 in a UTF-8 shell) in code page 437, and
// the forms the module's labels, values and list lines take them in.
bstr box_text(const std::string& s);
bool check_texts(const BoxArguments& a, std::string& error);
bstr label_text(const bstr& s);
bstr expanded(const bstr& line);
bstr value_text(const bstr& s);
bstr list_text(const bstr& s);
std::vector<bstr> text_lines(const bstr& text, int width, bool cr_wrap);
bstr num(long n);
// A whole number of the arguments; false for anything else.
bool number(const std::string& s, long& out);

enum class Button { kOk, kExtra, kCancel, kHelp };

// The records of the box's dialog as they are made (the module writer
// turns them into its lines), its list module, and what the run reads back:
// the item numbers of the box's parts.
struct BoxModule {
  bstr name = kDialogName;
  DialogItems items{0, 0};
  StrArray labels{0, 0}, values{0, 0};
  std::vector<bstr> list;  // its list module, when it has one
  long count = 0;          // the items made
  long buttons = 0;        // the menu item of the buttons, 0 when there is none
  std::vector<Button> button_kinds;
  long field = 0;                 // the edit item or pick list of the answer
  std::vector<long> fields;       // a form's edit items, a checklist's boxes
  std::vector<std::string> tags;  // the tags of a list box, in list order
  int row = 1;                    // the first free row of the dialog
  long text_item = 0;             // the text at the top, 0 when there is none
  int text_rows = 0, text_wide = 0;
  int percent = 0, bar_wide = 0;  // a gauge's
  long area = 0;                  // a progress box's window for the lines it is sent
  long low = 0, high = 0;         // a range box's
  long seconds = 0;               // a pause's
  std::string command;            // a --prgbox's, for the shell
  std::string tail;               // the file a tail box follows
  std::string dir;                // the directory a directory selection is in
  // An edit box's lines, the first one shown, and the field the run starts on.
  std::vector<bstr> edited;
  long top = 0, focus = 0;
  int area_rows = 0;
  long start = 0;  // the item a check list starts on, 0 for its first
  // A radio list's entries without their marks, and the one marked (from 1;
  // 0 for none).
  std::vector<bstr> radio_entries;
  long marked = 0;
  // A check list too long for its check boxes is a list of the same kind,
  // its entries set or not in `on`.
  bool check_list = false;
  std::vector<bool> on;
  // The initial texts of the edit items as given: the module's "store"
  // texts cannot hold a double quote, these take their place for the run.
  std::vector<std::pair<long, bstr>> initial;
  // The password fields: dialog's take every character, not letters and
  // digits only as a module's "password" does (no word of the module says
  // it, so the run sets it).
  std::vector<long> every_char;
  void password() {
    item().opts |= kEditPassword;
    every_char.push_back(count);
  }

  // The row of a framed item `high` rows high, below the rest with a blank
  // row between (its frame takes the row above it).
  int boxed(int high) {
    const int r = row + (row > 1 ? 2 : 1);
    row = r + high + 1;
    return r;
  }

  // A new item of `kind`, the current one from here on.
  long add(u8 kind) {
    ++count;
    items.redim_preserve(0, count);
    labels.redim_preserve(0, count);
    values.redim_preserve(0, count);
    items(count).type = kind;
    return count;
  }
  DialogItem& item() { return items(count); }
  // A part of the current item's label.
  void text(const bstr& t) { labels(count) += label_text(t) + "\r"; }
  void at(int r, int c) {
    item().win.row = wrap8(r);
    item().win.col = wrap8(c);
  }
  void size(int wide, int high) {
    if (wide > 0) item().win.wide = wrap8(wide);
    if (high > 0) item().win.high = wrap8(high);
  }
  void frame(i16 style) { item().win.style = style; }
  // "store" with a number (the initial value) or, for an edit item, a text.
  void store(u16 n) {
    item().state |= kStateStore;
    item().value = static_cast<u16>(item().value + n);
  }
  void store(const bstr& t) {
    item().state |= kStateStore;
    values(count) = value_text(t);
    bstr given = t;
    for (char& ch : given)
      if (static_cast<u8>(ch) < 32 || ch == 127) ch = ' ';
    if (given != values(count)) initial.emplace_back(count, given);
  }
};

// The module file: the dialog module, then its list module. False when the
// writer could not say everything the records hold.
bool module_file(const BoxModule& m, bstr& out);
// A radio list's entries with their marks: "(*)" before the marked one, "( )"
// before the others; a check list's "[X]" and "[ ]".
void radio_marks(BoxModule& m);
// Builds the module of the box `a` asks for, lit on the button
// --default-button names; false with `error` for bad arguments.
bool build_module(const BoxArguments& a, BoxModule& m, std::string& error);

}  // namespace cdfkit::tools::box
