// cdf box: dialog(1)'s boxes from the command line, without a definition
// file. Each box is written as a dialog module (with a list module where it
// needs one) and run by the dialog engine like every other dialog; the
// answer comes back as dialog gives it: the result on standard error (or
// where --stdout and --output-fd say) and the button in the exit code.
#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "cdf/modulewriter.h"
#include "dialog/engine.h"
#include "dialog/messages.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/exitundo.h"
#include "platform/headless.h"
#include "platform/keyscript.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "startup/interactive.h"
#include "stddlg/fileselect.h"
#include "tools/boxargs.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "tools/shelltext.h"
#include "util/cdftext.h"
#include "util/dates.h"
#include "util/strings.h"
#include "viewer/viewer.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kUsage = "cdf box [OPTIONS] --BOX ARGUMENTS... [OPTIONS]";
constexpr const char* kVersion = "Version: 1.3-20230209";
constexpr i16 kColour = 7;   // the dialog colour sets
constexpr i16 kDesktop = 1;  // the screen behind the dialog
constexpr int kScreenRows = 25, kScreenCols = 80;
// The largest interior of a dialog: the screen less the frame and shadow.
constexpr int kMaxWide = kScreenCols - 4, kMaxHigh = kScreenRows - 4;
constexpr int kAutoWrap = 56;  // the text width of a box whose width is 0
constexpr const char* kDialogName = "BOX";
constexpr const char* kListName = "BOXLIST";

// ---------------------------------------------------------------------------
// Texts

// A text of the script as the toolkit holds it: code page 437 (from UTF-8
// in a UTF-8 shell). The arguments are checked before the box is made
// (check_texts); in a file shown or a gauge's input a character the code
// page lacks becomes '?'.
bstr box_text(const std::string& s) {
  bstr out;
  std::string error;
  if (argument_text(s, out, error)) return out;
  out.clear();
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = cp437::decode_utf8(s, i);
    const int code = cp < 0x80 ? static_cast<int>(cp) : cp437::from_unicode(cp);
    out += code < 0 ? '?' : static_cast<char>(code);
  }
  return out;
}

// Every text argument of the box can be shown: false with `error` naming
// the first character the code page lacks. Paths are the host's own.
bool check_texts(const BoxArguments& a, std::string& error) {
  std::vector<std::string> texts = {a.title,     a.backtitle, a.ok_label,    a.cancel_label,
                                    a.yes_label, a.no_label,  a.extra_label, a.help_label};
  const bool path = a.kind == BoxKind::kTextbox || a.kind == BoxKind::kFselect ||
                    a.kind == BoxKind::kTailbox || a.kind == BoxKind::kDselect || a.kind == BoxKind::kEditbox;
  for (std::size_t i = path ? 1 : 0; i < a.args.size(); ++i)
    if (a.kind != BoxKind::kPrgbox || i + 3 != a.args.size())  // a command is the host's own
      texts.push_back(a.args[i]);
  bstr out;
  for (const std::string& t : texts)
    if (!argument_text(t, out, error)) return false;
  return true;
}

// A text that stands between the double quotes of a module line: a double
// quote would end it, a bar before a markup letter would become markup, and
// a control byte has no business there.
bstr label_text(const bstr& s) {
  bstr out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const u8 ch = static_cast<u8>(s[i]);
    if (ch == '"')
      out += '\'';
    else if (ch == '|' && i + 1 < s.size() && std::strchr("CRLBbV", s[i + 1]) != nullptr)
      out += static_cast<char>(0xB3);  // the box-drawing bar, which looks the same
    else if (ch < 32 || ch == 127)
      out += ' ';
    else
      out += static_cast<char>(ch);
  }
  return out;
}

// A line with its tabs expanded to every eighth column.
bstr expanded(const bstr& line) {
  bstr out;
  for (char ch : line) {
    if (ch == '\t')
      out += space(8 - static_cast<long>(out.size() % 8));
    else if (ch != '\r')
      out += ch;
  }
  return out;
}

// A field's initial text, which stands between double quotes behind
// "store": no markup is read there, but a double quote would end it.
bstr value_text(const bstr& s) {
  bstr out;
  for (char ch : s) {
    const u8 c = static_cast<u8>(ch);
    out += c == '"' ? '\'' : (c < 32 || c == 127) ? ' ' : ch;
  }
  return out;
}

// A line of a list module: an apostrophe would start a comment there, and a
// line of ESC ESC would end the module. A double quote means nothing there
// once no apostrophe is left, and stays.
bstr list_text(const bstr& s) {
  bstr out = label_text(s);  // one character for each of s
  for (std::size_t i = 0; i < out.size(); ++i)
    if (s[i] == '"')
      out[i] = '"';
    else if (out[i] == '\'')
      out[i] = '`';
  return out;
}

// TEXT as dialog shows it: "\n" (a backslash and n) breaks the line, and so
// does a line break with --cr-wrap (else it is a blank); then each line is
// wrapped at blanks to `width`.
std::vector<bstr> text_lines(const bstr& text, int width, bool cr_wrap) {
  std::vector<bstr> raw(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      raw.emplace_back();
      ++i;
    } else if (text[i] == '\n') {
      if (cr_wrap)
        raw.emplace_back();
      else
        raw.back() += ' ';
    } else if (text[i] == '\t') {
      raw.back() += ' ';
    } else if (text[i] != '\r') {
      raw.back() += text[i];
    }
  }
  std::vector<bstr> out;
  for (bstr line : raw) {
    while (static_cast<int>(line.size()) > width) {
      std::size_t cut = line.rfind(' ', static_cast<std::size_t>(width));
      if (cut == bstr::npos || cut == 0) cut = static_cast<std::size_t>(width);
      out.push_back(line.substr(0, cut));
      line = ltrim(line.substr(cut));
    }
    out.push_back(line);
  }
  while (out.size() > 1 && out.back().empty()) out.pop_back();
  return out;
}

// ---------------------------------------------------------------------------
// The module of a box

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

bstr num(long n) { return ltrim(numstr(n)); }

// The module file: the dialog module, then its list module. False when the
// writer could not say everything the records hold.
bool module_file(const BoxModule& m, bstr& out) {
  StrArray lines;
  const bool whole = writemodulelines(m.items, m.labels, m.values, lines) == TRUE;
  out = "\x1b\x1b" + m.name + "\r\n";
  for (long i = 1; i <= lines.ubound(); ++i) out += lines(i) + "\r\n";
  out += "\x1b\x1b\r\n";
  if (!m.list.empty()) {
    out += "\r\n\x1b\x1b" + bstr(kListName) + "\r\n";
    for (const bstr& l : m.list) out += l + "\r\n";
    out += "\x1b\x1b\r\n";
  }
  return whole;
}

struct Size {
  int high = 0, wide = 0;  // the box's interior; 0 to fit its contents
  int text = kAutoWrap;    // the width its text is wrapped to
};

bool number(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtol(s.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

// HEIGHT and WIDTH as dialog reads them: the box's outer size, 0 to fit
// the contents, below 0 the whole screen.
bool box_size(const std::string& h, const std::string& w, Size& s, std::string& error) {
  long high = 0, wide = 0;
  if (!number(h, high) || !number(w, wide)) {
    error = "height and width must be numbers ('" + h + "', '" + w + "')";
    return false;
  }
  auto inner = [](long outer, int most) {
    if (outer < 0) return most;
    if (outer == 0) return 0;
    return static_cast<int>(std::clamp(outer - 2, 1L, static_cast<long>(most)));
  };
  s.high = inner(high, kMaxHigh);
  s.wide = inner(wide, kMaxWide);
  if (s.wide > 0) s.text = std::max(s.wide - 2, 8);
  return true;
}

// A text without dialog's colour codes (\Z and a letter or digit), which
// --colors asks dialog to draw.
bstr without_colours(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 2 < text.size() + 1 && text[i + 1] == 'Z') {
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Item 0: the title and the size; then the text at the top, in the rows the
// screen has left above the `below` rows of the rest (a text longer than
// that ends in "..."). `rows` at least: a gauge keeps room for the longer
// texts it is sent.
void begin_box(BoxModule& m, const BoxArguments& a, const Size& s, const bstr& text, int below,
               int rows = 0) {
  if (!a.title.empty()) m.text(box_text(a.colors ? without_colours(a.title) : a.title));
  m.size(s.wide, s.high);
  std::vector<bstr> parts = text_lines(a.colors ? without_colours(text) : text, s.text, a.cr_wrap);
  if (parts.size() == 1 && parts[0].empty() && rows == 0) return;
  const std::size_t most = static_cast<std::size_t>(std::max(kMaxHigh - below, 1));
  if (parts.size() > most) {
    parts.resize(most);
    parts.back() = parts.back().substr(0, static_cast<std::size_t>(std::max(s.text - 3, 0))) + "...";
  }
  while (static_cast<int>(parts.size()) < rows) parts.emplace_back();
  m.text_item = m.add(kItemText);
  for (const bstr& p : parts) m.text(p.empty() ? bstr(" ") : p);
  m.at(1, 2);
  m.frame(kStylePlain);
  m.row = 1 + static_cast<int>(parts.size());
  m.text_rows = static_cast<int>(parts.size());
  m.text_wide = s.text;
}

// The buttons: a menu bar centred below the rest, and the exit item that
// Enter on it reaches.
void add_buttons(BoxModule& m, const std::vector<std::pair<bstr, Button>>& buttons, int preset) {
  if (buttons.empty()) {
    m.add(kItemExit);
    return;
  }
  m.buttons = m.add(kItemMenu);
  bstr choices;
  for (const auto& [label, kind] : buttons) {
    bstr l = label_text(label);
    std::replace(l.begin(), l.end(), ',', ';');
    choices += (choices.empty() ? "" : ",") + l;
    m.button_kinds.push_back(kind);
  }
  m.text(choices);
  m.at(m.boxed(1), 0);
  m.item().place |= kPlaceCenterCol;
  m.frame(kStyleBox);
  if (preset > 1) m.store(static_cast<u16>(preset));
  m.add(kItemExit);
}

// OK [Extra] [Cancel] [Help], as dialog orders them.
std::vector<std::pair<bstr, Button>> ok_buttons(const BoxArguments& a, bool cancel) {
  std::vector<std::pair<bstr, Button>> b;
  // --no-ok keeps the button: Enter in a field takes the lit button, and the
  // answer of that Enter is OK.
  b.emplace_back(box_text(a.ok_label), Button::kOk);
  if (a.extra_button) b.emplace_back(box_text(a.extra_label), Button::kExtra);
  if (cancel && !a.no_cancel) b.emplace_back(box_text(a.cancel_label), Button::kCancel);
  if (a.help_button) b.emplace_back(box_text(a.help_label), Button::kHelp);
  return b;
}

bool is_on(const std::string& status) {
  bstr s = ucase(status);
  return s == "ON" || s == "1";
}

// The entries of a list box: "TAG  ITEM", the tags lined up.
std::vector<bstr> list_entries(const std::vector<std::string>& tags, const std::vector<std::string>& items) {
  std::size_t wide = 0;
  for (auto& t : tags) wide = std::max(wide, box_text(t).size());
  std::vector<bstr> out;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    bstr tag = box_text(tags[i]);
    out.push_back(tag + space(static_cast<long>(wide - tag.size() + 2)) + box_text(items[i]));
  }
  return out;
}

int field_width(const Size& s, int fallback) { return s.wide > 0 ? std::max(s.wide - 2, 4) : fallback; }

// The text and an OK button.
bool build_msgbox(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m,
                  std::string& /*error*/) {
  begin_box(m, a, s, text, 4);
  add_buttons(m, ok_buttons(a, false), 0);
  return true;
}

// The text and Yes and No.
bool build_yesno(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m,
                 std::string& /*error*/) {
  begin_box(m, a, s, text, 4);
  std::vector<std::pair<bstr, Button>> b = {{box_text(a.yes_label), Button::kOk}};
  if (a.extra_button) b.emplace_back(box_text(a.extra_label), Button::kExtra);
  b.emplace_back(box_text(a.no_label), Button::kCancel);
  if (a.help_button) b.emplace_back(box_text(a.help_label), Button::kHelp);
  add_buttons(m, b, a.defaultno ? static_cast<int>(a.extra_button) + 2 : 0);
  return true;
}

// The text alone, left on the screen.
bool build_infobox(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m,
                   std::string& /*error*/) {
  // Nothing to answer: the box is drawn, left on the screen, and the
  // command ends.
  begin_box(m, a, s, text.empty() ? bstr(" ") : text, 0);
  m.add(kItemExternal);  // where the dialog, drawn, hands back
  return true;
}

// The text, a field (a password field) and the buttons.
bool build_inputbox(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m,
                    std::string& /*error*/) {
  const auto& v = a.args;
  begin_box(m, a, s, text, 8);
  m.field = m.add(kItemEdit);
  m.at(m.boxed(1), 2);
  m.frame(kStyleBox);
  // A field that holds no more than --max-input characters where the box
  // has room for it (its last cell is the cursor's); else one that scrolls,
  // its answer cut to the length.
  const int wide = field_width(s, 40);
  if (a.max_input > 0 && a.max_input < wide) {
    m.size(a.max_input + 1, 0);
  } else {
    m.size(wide, 0);
    m.item().opts |= kEditScroll;
  }
  if (a.kind == BoxKind::kPasswordbox) m.password();
  m.store(v.size() > 3 ? box_text(v[3]) : bstr());
  m.add(kItemExit);
  add_buttons(m, ok_buttons(a, true), 0);
  return true;
}

// A radio list's entries with their marks: "(*)" before the marked one,
// "( )" before the others; a check list's "[X]" and "[ ]".
void radio_marks(BoxModule& m) {
  for (std::size_t i = 0; i < m.radio_entries.size(); ++i)
    m.list[i] = bstr(m.check_list                           ? (m.on[i] ? "[X] " : "[ ] ")
                     : static_cast<long>(i) + 1 == m.marked ? "(*) "
                                                            : "( ) ") +
                m.radio_entries[i];
}

// A menu or radio list: the entries in a pick list of a list module.
bool build_listbox(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m, std::string& error) {
  const auto& v = a.args;
  // A tree view is a radio list of its items alone, each indented by its
  // depth.
  const bool tree = a.kind == BoxKind::kTreeview;
  const bool radio = a.kind == BoxKind::kRadiolist || m.check_list || tree;
  const std::size_t group = tree ? 4 : radio ? 3 : 2;
  long list_high = 0;
  if (!number(v[3], list_high)) {
    error = std::string(a.spec->option) + ": the list height '" + v[3] + "' is no number";
    return false;
  }
  std::vector<std::string> items;
  int preset = 0;
  std::vector<long> depths;
  for (std::size_t i = 4; i + group <= v.size() + 0; i += group) {
    m.tags.push_back(v[i]);
    items.push_back(v[i + 1]);
    long depth = 0;
    if (tree && (!number(v[i + 3], depth) || depth < 0 || depth > 30)) {
      error = "--treeview: the depth '" + v[i + 3] + "' of '" + v[i] + "' is no number from 0 to 30";
      return false;
    }
    depths.push_back(depth);
    const bool chosen = radio ? is_on(v[i + 2]) : a.has_default_item && v[i] == a.default_item;
    if (m.check_list) m.on.push_back(chosen);
    if (chosen && (preset == 0 || radio)) preset = static_cast<int>(m.tags.size());
  }
  if (m.tags.empty()) {
    error = std::string(a.spec->option) + ": no entries to choose from";
    return false;
  }
  // A radio list starts with its "on" entry marked (the last, where several
  // are) and lit, or lit on --default-item.
  if (radio) m.marked = preset;
  if (m.check_list) preset = 0;
  if (radio && a.has_default_item)
    for (std::size_t i = 0; i < m.tags.size(); ++i)
      if (m.tags[i] == a.default_item) preset = static_cast<int>(i) + 1;
  begin_box(m, a, s, text, 10);
  const int rows_left = std::max(kMaxHigh - m.row - 5, 3);
  int high = list_high > 0 ? static_cast<int>(std::min<long>(list_high, rows_left))
                           : std::min(static_cast<int>(m.tags.size()), rows_left);
  std::vector<bstr> entries = list_entries(m.tags, items);
  if (tree)
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = space(2 * depths[i]) + box_text(items[i]);
  for (const bstr& e : entries) {
    m.list.push_back(list_text(e));
    if (radio) m.radio_entries.push_back(m.list.back());
  }
  if (radio) radio_marks(m);
  m.field = m.add(kItemPicklist);
  m.text(kListName);
  m.at(m.boxed(high), 2);
  m.size(s.wide > 0 ? std::max(s.wide - 4, 4) : 0, high);
  m.frame(static_cast<i16>(kStyleBox | (static_cast<int>(m.tags.size()) > high ? kStyleVarrow : 0)));
  if (preset > 0) m.store(static_cast<u16>(preset));
  // Space on an entry hands back here, where run_radiolist marks it.
  if (radio) m.add(kItemExternal);
  m.add(kItemExit);
  add_buttons(m, ok_buttons(a, true), 0);
  return true;
}

// One check box an entry.
bool build_checklist(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m,
                     std::string& error) {
  const auto& v = a.args;
  begin_box(m, a, s, text, 8);
  std::vector<std::string> items;
  std::vector<bool> on;
  for (std::size_t i = 4; i + 3 <= v.size(); i += 3) {
    m.tags.push_back(v[i]);
    items.push_back(v[i + 1]);
    on.push_back(is_on(v[i + 2]));
  }
  if (m.tags.empty()) {
    error = "--checklist: no entries to choose from";
    return false;
  }
  const std::vector<bstr> entries = list_entries(m.tags, items);
  std::size_t longest = 0;
  for (auto& e : entries) longest = std::max(longest, e.size());
  // A check box is three rows high: the boxes fill columns.
  const int per_column = std::max((kMaxHigh - m.row - 3) / 3, 1);
  const int columns = (static_cast<int>(entries.size()) + per_column - 1) / per_column;
  const int column_wide = static_cast<int>(longest) + 6;
  if (columns * column_wide > kMaxWide || 2 * static_cast<long>(entries.size()) + 4 > kMaxDialogItems) {
    // Too many for check boxes: a list that scrolls, "[X]" before the
    // entries set, Space setting and clearing them.
    m = BoxModule();
    m.check_list = true;
    return build_listbox(a, s, text, m, error);
  }
  // The boxes stand between external items, where the dialog hands back to
  // run_checklist: Enter there ends the box with OK, as in dialog, and Up
  // and Down move from box to box.
  m.add(kItemExternal);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int column = static_cast<int>(i) / per_column, place = static_cast<int>(i) % per_column;
    m.fields.push_back(m.add(kItemCheckbox));
    m.text(entries[i]);
    m.at(m.row + 1 + 3 * place, 2 + column * column_wide);
    m.store(on[i] ? 1 : 0);
    if (a.has_default_item && m.tags[i] == a.default_item && m.start == 0) m.start = m.count;
    m.add(kItemExternal);
  }
  m.row += 1 + 3 * std::min(per_column, static_cast<int>(entries.size()));
  add_buttons(m, ok_buttons(a, true), 0);
  return true;
}

// The file's lines in a pick list to look at.
bool build_textbox(const BoxArguments& a, const Size& s, const bstr& /*text*/, BoxModule& m,
                   std::string& error) {
  const auto& v = a.args;
  std::string content;
  if (!read_host_file(v[0], content) || std::filesystem::is_directory(v[0])) {
    error = "--textbox: cannot read '" + v[0] + "'";
    return false;
  }
  std::vector<bstr> shown(1);
  for (char ch : box_text(content)) {
    if (ch == '\n') {
      shown.emplace_back();
    } else if (ch == '\t') {
      shown.back() += space(8 - static_cast<long>(shown.back().size() % 8));
    } else if (ch != '\r') {
      shown.back() += ch;
    }
  }
  if (shown.size() > 1 && shown.back().empty()) shown.pop_back();
  std::size_t longest = 1;
  for (bstr& l : shown) {
    l = list_text(l);
    if (l.empty()) l = " ";  // an empty entry would end the list there
    longest = std::max(longest, l.size());
  }
  m.list = shown;
  begin_box(m, a, s, bstr(), 0);
  m.row = 1;
  const int high = s.high > 0 ? std::max(s.high - 5, 3) : std::min(static_cast<int>(shown.size()), 15);
  const int wide = s.wide > 0 ? std::max(s.wide - 4, 10) : std::min(static_cast<int>(longest), kMaxWide - 4);
  m.field = m.add(kItemPicklist);
  m.text(kListName);
  m.at(m.boxed(high), 2);
  m.size(wide, high);
  m.frame(static_cast<i16>(kStyleBox | (static_cast<int>(shown.size()) > high ? kStyleVarrow : 0)));
  // Not "view": Enter on a line ends the box, as Enter on EXIT does.
  m.add(kItemExit);
  BoxArguments exit_only = a;
  exit_only.ok_label = a.exit_label;
  add_buttons(m, ok_buttons(exit_only, false), 0);
  return true;
}

// A date or time field.
bool build_datetime(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m,
                    std::string& error) {
  const auto& v = a.args;
  const bool date = a.kind == BoxKind::kCalendar;
  bstr init;
  if (v.size() == 6) {
    long x = 0, y = 0, z = 0;
    if (!number(v[3], x) || !number(v[4], y) || !number(v[5], z)) {
      error = std::string(a.spec->option) + ": the date or time must be numbers";
      return false;
    }
    char buf[32];
    if (date) {
      // dialog's order is day, month, year; the field shows mm/dd/yyyy.
      if (y < 1 || y > 12 || z < 1 || z > 9999 || x < 1 ||
          x > daysinmonth(static_cast<i16>(y), static_cast<i16>(z))) {
        error = "--calendar: no such day " + v[3] + " " + v[4] + " " + v[5];
        return false;
      }
      std::snprintf(buf, sizeof buf, "%02ld/%02ld/%04ld", y, x, z);
    } else {
      if (x < 0 || x > 23 || y < 0 || y > 59 || z < 0 || z > 59) {
        error = "--timebox: no such time " + v[3] + " " + v[4] + " " + v[5];
        return false;
      }
      std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", x, y, z);
    }
    init = buf;
  }
  begin_box(m, a, s, text, 8);
  m.field = m.add(kItemEdit);
  m.at(m.boxed(1), 2);
  m.frame(kStyleBox);
  // Layout 0 with the text as the result: mm/dd/yyyy and hh:mm:ss.
  m.item().value = static_cast<u16>((date ? kValueDate : kValueTime) + 8);
  m.item().opts |= kEditSysclock;
  m.store(init);
  m.add(kItemExit);
  add_buttons(m, ok_buttons(a, true), 0);
  return true;
}

// A number field: the range in the text's last line, the answer kept in it.
bool build_range(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m, std::string& error) {
  const auto& v = a.args;
  long low = 0, high = 0, start = 0;
  if (!number(v[3], low) || !number(v[4], high) || !number(v[5], start) || low > high || low < -99999999 ||
      high > 999999999) {
    error = "--rangebox: MIN MAX DEFAULT must be numbers, MIN not above MAX";
    return false;
  }
  m.low = low;
  m.high = high;
  begin_box(m, a, s, text + "\\n(" + std::to_string(low) + " to " + std::to_string(high) + ")", 8);
  m.field = m.add(kItemEdit);
  m.at(m.boxed(1), 2);
  m.size(static_cast<int>(std::max(std::to_string(low).size(), std::to_string(high).size())) + 1, 0);
  m.frame(kStyleBox);
  if (low >= 0) m.item().value = kValueInteger;  // digits only: no minus sign to type
  m.store(std::to_string(std::clamp(start, low, high)));
  m.add(kItemExit);
  add_buttons(m, ok_buttons(a, true), 0);
  return true;
}

// The text and the bar, which the program moves at the external item.
bool build_gauge(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m, std::string& error) {
  const auto& v = a.args;
  long percent = 0;
  if (v.size() > 3 && !number(v[3], percent)) {
    error = "--gauge: the percentage '" + v[3] + "' is no number";
    return false;
  }
  m.percent = static_cast<int>(std::clamp(percent, 0L, 100L));
  // The text keeps the rows the box's height leaves it.
  m.bar_wide = field_width(s, 50);
  Size bar = s;
  bar.text = std::min(s.text, m.bar_wide);
  begin_box(m, a, bar, text, 4, s.high > 0 ? std::max(s.high - 4, 1) : 1);
  m.size(m.bar_wide, 0);  // as wide as the bar, for the texts to come
  m.field = m.add(kItemResult);
  m.at(m.boxed(1), 2);
  m.size(m.bar_wide, 0);
  m.frame(kStyleBox);
  // The dialog hands over to the program here, which moves the bar.
  m.add(kItemExternal);
  return true;
}

// The text, the bar that counts the seconds down, OK and Cancel.
bool build_pause(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m, std::string& error) {
  if (!number(a.args[3], m.seconds) || m.seconds < 0 || m.seconds > 86400) {
    error = "--pause: the seconds '" + a.args[3] + "' are no number from 0 to 86400";
    return false;
  }
  m.bar_wide = field_width(s, 50);
  Size bar = s;
  bar.text = std::min(s.text, m.bar_wide);
  begin_box(m, a, bar, text, 8);
  m.size(m.bar_wide, 0);
  m.field = m.add(kItemResult);
  m.at(m.boxed(1), 2);
  m.size(m.bar_wide, 0);
  m.frame(kStyleBox);
  add_buttons(m, ok_buttons(a, true), 0);
  return true;
}

// The text, and a window for the lines of standard input.
bool build_progress(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m,
                    std::string& /*error*/) {
  const bool ok = a.kind == BoxKind::kProgrambox || a.kind == BoxKind::kPrgbox;
  const int buttons = ok ? 4 : 0;  // a blank row and the framed button
  begin_box(m, a, s, text, 5 + buttons);
  m.area_rows = s.high > 0 ? std::max(s.high - m.row - (ok ? buttons : 1), 3) : 15;
  m.area_rows = std::min(m.area_rows, kMaxHigh - m.row - 1 - buttons);
  m.text_wide = s.wide > 0 ? std::max(s.wide - 2, 10) : kMaxWide - 4;
  m.area = m.add(kItemText);
  for (int i = 0; i < m.area_rows; ++i) m.text(" ");
  m.at(m.row + (m.row > 1 ? 1 : 0), 2);
  m.size(m.text_wide, m.area_rows);
  m.frame(kStylePlain);
  m.add(kItemExternal);  // where the program shows the lines
  m.row += m.area_rows + (m.row > 1 ? 1 : 0);
  // A program box waits for OK once its input has ended (the button does
  // not run until then).
  if (ok) add_buttons(m, ok_buttons(a, false), 0);
  return true;
}

// The end of a file, followed as it grows, above EXIT.
bool build_tailbox(const BoxArguments& a, const Size& s, const bstr& /*text*/, BoxModule& m,
                   std::string& error) {
  m.tail = a.args[0];
  std::FILE* in = std::fopen(m.tail.c_str(), "rb");
  if (in != nullptr) std::fclose(in);
  std::error_code ec;
  if (in == nullptr || std::filesystem::is_directory(m.tail, ec)) {
    error = "--tailbox: cannot read '" + m.tail + "'";
    return false;
  }
  begin_box(m, a, s, bstr(), 0);
  m.area_rows = s.high > 0 ? std::max(s.high - 4, 3) : 15;
  m.text_wide = s.wide > 0 ? std::max(s.wide - 2, 10) : kMaxWide - 4;
  m.area = m.add(kItemText);
  for (int i = 0; i < m.area_rows; ++i) m.text(" ");
  m.at(1, 2);
  m.size(m.text_wide, m.area_rows);
  m.frame(kStylePlain);
  m.row = 1 + m.area_rows;
  BoxArguments exit_only = a;
  exit_only.ok_label = a.exit_label;
  add_buttons(m, ok_buttons(exit_only, false), 0);
  return true;
}

bool build_fselect(const BoxArguments& a, const Size& s, const bstr& /*text*/, BoxModule& m,
                   std::string& /*error*/) {
  // The toolkit's file selection, from a module of its own layout:
  // item 2 the name field, 3 where it hands the name over, 4 the list.
  m.name = "FILESELECT";
  const int wide = s.wide > 0 ? std::max(s.wide, 30) : 66;
  const int high = s.high > 0 ? std::max(s.high, 11) : 19;
  m.text(a.title.empty() ? bstr("Select a file") : box_text(a.title));
  m.size(wide, high);
  m.add(kItemText);
  m.labels(m.count) = "|V\r";  // the pattern, filled in by the file selection
  m.at(1, 2);
  m.size(wide - 4, 0);
  m.field = m.add(kItemEdit);
  m.text("Name or pattern: ");
  m.at(3, 2);
  m.size(std::min(40, wide - 4), 0);
  m.item().opts |= kEditClear;
  m.add(kItemExternal);
  m.add(kItemPicklist);
  m.at(6, 3);
  m.size(wide - 6, high - 7);
  m.frame(kStyleBox);
  m.add(kItemExit);
  return true;
}

// The lines of a file as an edit box holds them: code page 437, tabs
// expanded, control bytes blanks; false with `error` when it cannot be read
// or holds a character the code page lacks, which OK would give back
// changed in a line nobody touched.
bool edit_lines(const std::string& path, std::vector<bstr>& out, std::string& error) {
  std::string content;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec) || !read_host_file(path, content)) {
    error = "--editbox: cannot read '" + shown_host(path) + "'";
    return false;
  }
  out.clear();
  std::size_t from = 0;
  for (int line = 1; from < content.size(); ++line) {
    std::size_t end = content.find('\n', from);
    if (end == std::string::npos) end = content.size();
    const std::string text = content.substr(from, end - from);
    bstr bytes = text;
    cp437::TextError bad;
    if (shell_utf8() && !cp437::text_from_utf8(text, bytes, &bad)) {
      error = "--editbox: '" + shown_host(path) + "' line " + std::to_string(line) + ": " + bad.message;
      return false;
    }
    out.push_back(value_text(expanded(bytes)));
    from = end + 1;
  }
  return true;
}

// A field a line of the file, with the external items between them where
// the run takes over (Up before the first and Down after the last scroll,
// Enter makes a new line, Ctrl+Y takes one away), then OK and Cancel.
bool build_editbox(const BoxArguments& a, const Size& s, const bstr& /*text*/, BoxModule& m,
                   std::string& error) {
  if (!edit_lines(a.args[0], m.edited, error)) return false;
  begin_box(m, a, s, bstr(), 0);
  const int rows = s.high > 0 ? std::clamp(s.high - 4, 1, kMaxHigh - 4)
                              : std::clamp(static_cast<int>(m.edited.size()) + 1, 5, kMaxHigh - 4);
  const int wide = s.wide > 0 ? std::max(s.wide - 2, 10) : kMaxWide - 2;
  m.add(kItemExternal);
  for (int r = 1; r <= rows; ++r) {
    m.fields.push_back(m.add(kItemEdit));
    m.at(r, 1);
    m.size(wide, 0);
    m.frame(kStylePlain);
    m.item().opts |= kEditScroll;
    m.add(kItemExternal);
  }
  m.row = rows;
  add_buttons(m, ok_buttons(a, true), 0);
  return true;
}

// The directory shown, its subdirectories in a list that takes Enter into
// the one lit, OK and Cancel. The list's entries come at run time.
bool build_dselect(const BoxArguments& a, const Size& s, const bstr& /*text*/, BoxModule& m,
                   std::string& /*error*/) {
  // The directory named, or the nearest one above it that is there (a
  // name at the end is taken as a file's, as dialog takes it).
  std::error_code ec;
  std::filesystem::path p =
      std::filesystem::absolute(a.args[0].empty() ? "." : a.args[0], ec).lexically_normal();
  while (!std::filesystem::is_directory(p, ec) && p.has_parent_path() && p.parent_path() != p)
    p = p.parent_path();
  m.dir = p.string();
  if (m.dir.size() > 1 && m.dir.back() == '/') m.dir.pop_back();
  const int wide = s.wide > 0 ? std::max(s.wide - 2, 20) : 60;
  const int high = s.high > 0 ? std::max(s.high - 7, 3) : 12;
  m.text(a.title.empty() ? bstr("Select a directory") : box_text(a.title));
  m.area = m.add(kItemText);
  m.text(" ");
  m.at(1, 2);
  m.size(wide - 2, 1);
  m.frame(kStylePlain);
  m.row = 2;
  m.field = m.add(kItemPicklist);  // no label: the entries are its values entry
  m.at(m.boxed(high), 2);
  m.size(wide - 4, high);
  m.frame(static_cast<i16>(kStyleBox | kStyleVarrow));
  m.add(kItemExternal);  // Enter on the list hands back here
  m.add(kItemExit);
  add_buttons(m, ok_buttons(a, true), 0);
  return true;
}

// The fields where the arguments place them, each with its label.
bool build_form(const BoxArguments& a, const Size& s, const bstr& text, BoxModule& m, std::string& error) {
  const auto& v = a.args;
  begin_box(m, a, s, text, 5);
  const int top = m.row;  // a blank row below the text
  int bottom = m.row;
  // A mixed form's fields carry their kind: 1 hidden (a password), 2 read
  // only; a password form's are all hidden.
  const std::size_t group = a.kind == BoxKind::kMixedform ? 9 : 8;
  for (std::size_t i = 4; i + group <= v.size(); i += group) {
    long ly = 0, lx = 0, iy = 0, ix = 0, flen = 0, ilen = 0, kind = a.kind == BoxKind::kPasswordform ? 1 : 0;
    if (!number(v[i + 1], ly) || !number(v[i + 2], lx) || !number(v[i + 4], iy) || !number(v[i + 5], ix) ||
        !number(v[i + 6], flen) || !number(v[i + 7], ilen) || ly < 1 || lx < 1 || iy < 1 || ix < 1 ||
        ly > 200 || lx > 200 || iy > 200 || ix > 200 || (group == 9 && !number(v[i + 8], kind))) {
      error = std::string(a.spec->option) + ": field " + std::to_string((i - 4) / group + 1) +
              ": Y, X, FLEN, ILEN" + (group == 9 ? ", ITYPE" : "") + " must be numbers, Y and X from 1";
      return false;
    }
    if (kind & 2) flen = 0;
    if (top + std::max(ly, iy) > kMaxHigh - 4) {
      error = std::string(a.spec->option) + ": field " + std::to_string((i - 4) / group + 1) +
              " is below the screen (row " + std::to_string(std::max(ly, iy)) + ")";
      return false;
    }
    bstr label = box_text(v[i]);
    const bstr value = box_text(v[i + 3]);
    if (iy == ly && ix > lx + static_cast<long>(label.size()))
      label += space(ix - lx - static_cast<long>(label.size()));
    if (flen <= 0) {
      // A field that cannot be changed: its label and its text.
      m.add(kItemText);
      m.text(label + value);
    } else {
      m.fields.push_back(m.add(kItemEdit));
      m.text(label);
      m.size(static_cast<int>(std::min<long>(static_cast<long>(label.size()) + flen, 200)), 0);
      if (ilen > flen) m.item().opts |= kEditScroll;
      if (kind & 1) m.password();
      m.store(value);
    }
    m.at(static_cast<int>(top + ly), static_cast<int>(lx + 1));
    m.frame(kStylePlain);
    if (flen > 0) m.add(kItemExit);  // Enter in any field is OK, as in dialog
    bottom = std::max(bottom, static_cast<int>(top + std::max(ly, iy)) + 1);
  }
  if (m.fields.empty()) {
    error = std::string(a.spec->option) + ": no field to fill in";
    return false;
  }
  m.row = bottom;
  add_buttons(m, ok_buttons(a, true), 0);
  return true;
}

bool build_box(const BoxArguments& given, BoxModule& m, std::string& error);

// Builds the module of the box `a` asks for, lit on the button
// --default-button names; false with `error` for bad arguments.
bool build_module(const BoxArguments& a, BoxModule& m, std::string& error) {
  if (!build_box(a, m, error)) return false;
  if (a.default_button.empty() || m.buttons == 0) return true;
  // dialog's names; yes is OK's place and no Cancel's. A box without that
  // button keeps the first lit, as in dialog.
  const bstr name = lcase(a.default_button);
  Button wanted = Button::kOk;
  if (name == "cancel" || name == "no")
    wanted = Button::kCancel;
  else if (name == "extra")
    wanted = Button::kExtra;
  else if (name == "help")
    wanted = Button::kHelp;
  else if (name != "ok" && name != "yes") {
    error = "--default-button: no such button '" + a.default_button + "' (ok, yes, extra, no, cancel, help)";
    return false;
  }
  for (std::size_t i = 0; i < m.button_kinds.size(); ++i)
    if (m.button_kinds[i] == wanted) {
      DialogItem& buttons = m.items(m.buttons);
      buttons.value = static_cast<u16>(i > 0 ? i + 1 : 0);
      buttons.state = static_cast<u16>(i > 0 ? buttons.state | kStateStore : buttons.state & ~kStateStore);
    }
  return true;
}

// The module of the box `a` asks for.
bool build_box(const BoxArguments& given, BoxModule& m, std::string& error) {
  // A progress box's TEXT may be left out.
  BoxArguments a = given;
  if ((a.kind == BoxKind::kProgressbox || a.kind == BoxKind::kProgrambox) && a.args.size() == 2)
    a.args.insert(a.args.begin(), std::string());
  if (a.kind == BoxKind::kPrgbox) {
    if (a.args.size() == 3) a.args.insert(a.args.begin(), std::string());
    m.command = a.args[1];
    a.args.erase(a.args.begin() + 1);
  }
  const auto& v = a.args;
  Size s;
  if (!box_size(v[1], v[2], s, error)) return false;
  const bool path = a.kind == BoxKind::kTextbox || a.kind == BoxKind::kFselect ||
                    a.kind == BoxKind::kTailbox || a.kind == BoxKind::kDselect || a.kind == BoxKind::kEditbox;
  const bstr text = path ? bstr() : box_text(v[0]);
  switch (a.kind) {
    case BoxKind::kMsgbox:
      return build_msgbox(a, s, text, m, error);
    case BoxKind::kYesno:
      return build_yesno(a, s, text, m, error);
    case BoxKind::kInfobox:
      return build_infobox(a, s, text, m, error);
    case BoxKind::kInputbox:
    case BoxKind::kPasswordbox:
      return build_inputbox(a, s, text, m, error);
    case BoxKind::kMenu:
    case BoxKind::kRadiolist:
    case BoxKind::kTreeview:
      return build_listbox(a, s, text, m, error);
    case BoxKind::kInputmenu: {
      // A menu with a Rename button, which is its Extra one.
      BoxArguments menu = a;
      menu.extra_button = true;
      if (menu.extra_label == BoxArguments().extra_label) menu.extra_label = "Rename";
      return build_listbox(menu, s, text, m, error);
    }
    case BoxKind::kChecklist:
      return build_checklist(a, s, text, m, error);
    case BoxKind::kBuildlist:
      // The entries chosen and the others in one list, "[X]" before the
      // chosen, Space choosing and leaving them.
      m.check_list = true;
      return build_listbox(a, s, text, m, error);
    case BoxKind::kTextbox:
      return build_textbox(a, s, text, m, error);
    case BoxKind::kCalendar:
    case BoxKind::kTimebox:
      return build_datetime(a, s, text, m, error);
    case BoxKind::kGauge:
      return build_gauge(a, s, text, m, error);
    case BoxKind::kFselect:
      return build_fselect(a, s, text, m, error);
    case BoxKind::kDselect:
      return build_dselect(a, s, text, m, error);
    case BoxKind::kEditbox:
      return build_editbox(a, s, text, m, error);
    case BoxKind::kProgressbox:
    case BoxKind::kProgrambox:
    case BoxKind::kPrgbox:
      return build_progress(a, s, text, m, error);
    case BoxKind::kTailbox:
      return build_tailbox(a, s, text, m, error);
    case BoxKind::kRangebox:
      return build_range(a, s, text, m, error);
    case BoxKind::kPause:
      return build_pause(a, s, text, m, error);
    case BoxKind::kForm:
    case BoxKind::kPasswordform:
    case BoxKind::kMixedform:
      return build_form(a, s, text, m, error);
    case BoxKind::kNone:
      break;
  }
  error = "no box";
  return false;
}

// ---------------------------------------------------------------------------
// Running

// The module file of a run: written into a private directory of its own,
// removed with it at the end, whichever way the program ends (a signal
// too).
class RunFile {
 public:
  explicit RunFile(const bstr& bytes) {
    std::string base =
        std::getenv("TMPDIR") != nullptr && *std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string pattern = base + "/cdfbox-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    undo_ = platform::remember_directory(dir_);
    const std::string file = dir_ + "/BOX.CDF";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) return;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) == 0 && written) path_ = file;
  }
  ~RunFile() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    platform::forget_directory(undo_);
  }
  RunFile(const RunFile&) = delete;
  RunFile& operator=(const RunFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string dir_, path_;
  int undo_ = -1;
};

// A gauge's bar at `percent`, `wide` cells: filled and empty blocks with
// the figure in the middle.
bstr gauge_bar(int percent, int wide) {
  const int filled = wide * percent / 100;
  bstr bar =
      bstr(static_cast<std::size_t>(filled), '\xDB') + bstr(static_cast<std::size_t>(wide - filled), '\xB0');
  const bstr figure = " " + num(percent) + "% ";
  if (bar.size() > figure.size()) bar.replace((bar.size() - figure.size()) / 2, figure.size(), figure);
  return bar;
}

// A percentage line of a gauge's input: a whole number, blanks around it.
bool percentage(const std::string& line, int& percent) {
  const bstr t = trim(line);
  long n = 0;
  if (!number(t, n)) return false;
  percent = static_cast<int>(std::clamp(n, 0L, 100L));
  return true;
}

// Text item k shows `parts`, `rows` of them (blank ones added), in place:
// the window it was given when the dialog opened.
void show_lines(DialogItems& items, StrArray& labels, long k, std::vector<bstr> parts, int rows) {
  parts.resize(static_cast<std::size_t>(rows));
  bstr label;
  for (const bstr& p : parts) label += label_text(p) + "\r";
  labels(k) = label;
  WindowRec w;
  itemwindow(items, static_cast<i16>(k), w);
  winwipe(w, kColour);
  showtext(w, label, 1, 0, 0, w.wide, kColour);
}

// A box fed from standard input takes no keys: Ctrl+C at the terminal
// interrupts it, and the program feeding it, as it interrupts dialog's.
void interrupt_with_ctrl_c() {
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  termios t{};
  if (::tcgetattr(fd, &t) == 0 && !(t.c_lflag & ISIG)) {
    t.c_lflag |= ISIG;
    ::tcsetattr(fd, TCSANOW, &t);
  }
  ::close(fd);
}

// The gauge: the dialog runs up to its external item, which hands over to
// this loop; each line of standard input moves the bar (a percentage), and
// lines between two "XXX" lines are a new text (a percentage first), as
// dialog reads them. The end of the input ends the box.
void run_gauge(const BoxArguments& a, BoxModule& m, DialogItems& items, StrArray& values) {
  StrArray lines, comments, labels, variables(0, 0);
  DialogState state;
  if (!loaddialog(items, kDialogName, lines, comments, labels, values, state, kColour)) return;
  bstr exitkeys = bstr{kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab, kKeyEnter};
  values(m.field) = gauge_bar(m.percent, m.bar_wide);
  std::string line;
  for (;;) {
    dialogloop(items, labels, values, variables, exitkeys, state, kColour);
    if (state.current == 0) return;
    if (items(0).state != 0) continue;  // still measuring and drawing
    platform::host().present();
    if (!read_line(stdin, line)) return;
    if (trim(line) != "XXX") {
      if (percentage(line, m.percent)) values(m.field) = gauge_bar(m.percent, m.bar_wide);
      continue;
    }
    std::string text;
    bool first = true;
    while (read_line(stdin, line) && trim(line) != "XXX") {
      if (first && percentage(line, m.percent)) {
        first = false;
        continue;
      }
      first = false;
      text += (text.empty() ? "" : "\n") + line;
    }
    values(m.field) = gauge_bar(m.percent, m.bar_wide);
    if (m.text_item != 0)
      show_lines(items, labels, m.text_item, text_lines(box_text(text), m.text_wide, a.cr_wrap), m.text_rows);
  }
}

// A check list: the dialog runs with Up and Down among its exit keys and
// hands back at the external item beside each box. Enter there ends the
// dialog, as Ctrl+Enter does (the lit button answers); Up before the first
// box turns back to it; --default-item starts on its box.
i16 run_checklist(const BoxModule& m, DialogItems& items, StrArray& values) {
  StrArray lines, comments, labels, variables(0, 0);
  DialogState state;
  if (!loaddialog(items, kDialogName, lines, comments, labels, values, state, kColour)) return 0;
  bstr exitkeys = bstr{kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab, kKeyEnter, kScanUp, kScanDown};
  const long first = m.fields.empty() ? 0 : m.fields.front() - 1;
  bool started = false;
  for (;;) {
    dialogloop(items, labels, values, variables, exitkeys, state, kColour);
    if (state.current == 0) return state.key;
    if (items(0).state != kPhaseInteractive) continue;  // still measuring and drawing
    if (!started && m.start != 0) {
      // --default-item: on from the external item before that box.
      state.current = static_cast<u8>(m.start - 1);
      state.key = kScanDown;
    } else if (state.current == first && state.key == kScanUp)
      state.key = kScanDown;
    else if (state.current != first && state.key == kKeyEnter)
      state.key = kKeyCtrlEnter;
    started = true;
  }
}

// A radio list: the pick list runs with Space among its exit keys and an
// external item after it, where Space hands back and marks the lit entry
// (the list is held in line from then on, its marks changed). A click on an
// entry hands back as Enter does, and marks it as Space does. Enter on the
// list ends the box with OK, as in dialog: the marked entry answers.
bstr entry(const StrArray& values, long k);

// Whether the turn that handed back ended with a click on an entry of list
// item k: the mouse driver counts the releases since it was last asked
// (asked before the turn), and tells where the last one was.
bool clicked_on_entry(DialogItems& items, long k) {
  i16 status = 0, count = 0, x = 0, y = 0, row = 0, col = 0;
  mousereleaseinfo(0, status, count, x, y);
  if (count <= 0) return false;
  mousecell(x, y, row, col);
  WindowRec w;
  itemwindow(items, static_cast<i16>(k), w);
  return row >= w.row && row < w.row + w.high && col >= w.col && col < w.col + w.wide;
}

i16 run_radiolist(BoxModule& m, DialogItems& items, StrArray& values) {
  StrArray lines, comments, labels, variables(0, 0);
  DialogState state;
  if (!loaddialog(items, kDialogName, lines, comments, labels, values, state, kColour)) return 0;
  bstr exitkeys = bstr{kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab, kKeyEnter, ' '};
  const long list = m.field, handback = m.field + 1;
  auto in_line = [&](long lit) {
    StrArray entries(1, static_cast<long>(m.list.size()));
    for (std::size_t i = 0; i < m.list.size(); ++i) entries(static_cast<long>(i) + 1) = m.list[i];
    const bstr current = lit >= 1 && lit <= static_cast<long>(m.list.size())
                             ? m.list[static_cast<std::size_t>(lit - 1)]
                             : bstr();
    values(list) = current + "\r\n" + joinlist(entries, "\r\n");
  };
  i16 status = 0, count = 0, x = 0, y = 0;
  for (;;) {
    mousereleaseinfo(0, status, count, x, y);  // the releases from here on
    dialogloop(items, labels, values, variables, exitkeys, state, kColour);
    if (state.current == 0) return state.key;
    if (items(0).state != kPhaseInteractive) continue;  // still measuring and drawing
    if (state.current != handback) continue;
    if (state.key == kKeyEnter && clicked_on_entry(items, list)) state.key = ' ';
    if (state.key == ' ') {
      // The lit entry: the values entry's text names it.
      const bstr lit = entry(values, list);
      for (std::size_t i = 0; i < m.list.size(); ++i)
        if (m.list[i] == lit) {
          m.marked = static_cast<long>(i) + 1;
          if (m.check_list) m.on[i] = !m.on[i];
        }
      radio_marks(m);
      labels(list) = bstr();
      in_line(m.marked);
      state.key = kScanUp;  // back onto the list
    } else if (state.key == kKeyEnter) {
      state.key = kKeyCtrlEnter;
    }
  }
}

// A pause's bar: filled for the seconds left of `total`, their number in
// the middle.
bstr pause_bar(long left, long total, int wide) {
  const int filled = total > 0 ? static_cast<int>(wide * left / total) : 0;
  bstr bar =
      bstr(static_cast<std::size_t>(filled), '\xDB') + bstr(static_cast<std::size_t>(wide - filled), '\xB0');
  const bstr figure = " " + num(left) + " ";
  if (bar.size() > figure.size()) bar.replace((bar.size() - figure.size()) / 2, figure.size(), figure);
  return bar;
}

// What a box that changes by itself does at a tick: the seconds to the next
// one, or that it is over (and answers OK).
struct Tick {
  double wait = 1;
  bool over = false;
};

// Seconds since `start` by the clock, which restarts at midnight.
double since(double start) {
  const double t = platform::timer() - start;
  return t < 0 ? t + 86400 : t;
}

// A box that changes by itself while it waits for a key: the dialog runs
// until a key ends it or the time to the next tick passes (the input
// layer's limit, which ends it as Escape would); then `update` brings its
// labels and values up to date and it is shown again, the same button lit.
// The screen goes to the terminal as it changed, not drawn anew. With
// `timeout`, that many seconds without a key end it as Escape, and
// `timed_out` says so.
i16 run_ticking(const BoxModule& m, DialogItems& items, StrArray& values,
                const std::function<Tick(StrArray& labels)>& update, double timeout = 0,
                bool* timed_out = nullptr) {
  const DialogItems fresh = items;
  long lit = -1;
  double idle = 0;  // seconds without a key, as the ticks tell
  for (;;) {
    items = fresh;
    StrArray lines, comments, labels, variables(0, 0);
    DialogState state;
    if (!loaddialog(items, kDialogName, lines, comments, labels, values, state, kColour)) return 0;
    if (lit >= 0 && m.buttons != 0) items(m.buttons).value = static_cast<u16>(lit);
    const Tick t = update(labels);
    if (t.over) {
      if (m.buttons != 0) items(m.buttons).value = 0;  // OK
      return 0;
    }
    const double wait = std::max(t.wait, 0.01), armed = platform::timer();
    setinputlimit(wait, kKeyEsc, 0);
    bstr exitkeys = bstr{kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab, kKeyEnter};
    do dialogloop(items, labels, values, variables, exitkeys, state, kColour);
    while (state.current != 0 && items(0).state != kPhaseInteractive);
    const bool tick = inputlimitreached();
    setinputlimit(0, 0, 0);
    if (!tick) return state.key;
    // A key that did not end the run counts the limit afresh: the tick came
    // later than asked for.
    idle = since(armed) > wait + 0.05 ? wait : idle + wait;
    if (timeout > 0 && idle >= timeout - 0.001) {
      if (timed_out != nullptr) *timed_out = true;
      return kKeyEsc;
    }
    if (m.buttons != 0) lit = items(m.buttons).value;
  }
}

// A pause: shown again at each whole second, the bar a second shorter; when
// the time is up the box ends with OK, whichever button is lit.
i16 run_pause(const BoxModule& m, DialogItems& items, StrArray& values) {
  const double start = platform::timer();
  return run_ticking(m, items, values, [&](StrArray&) {
    const double elapsed = since(start);
    const long left = m.seconds - static_cast<long>(elapsed);
    values(m.field) = pause_bar(std::max(left, 0L), m.seconds, m.bar_wide);
    return Tick{1.0 - (elapsed - std::floor(elapsed)), left <= 0};
  });
}

std::vector<bstr> file_tail(const std::string& path, int rows, int wide);

// A tail box: the file's last lines, read again four times a second while
// no key comes (a file that stays as it is costs a look at its size).
i16 run_tail(const BoxModule& m, DialogItems& items, StrArray& values, double timeout, bool& timed_out) {
  std::vector<bstr> shown;
  std::error_code ec;
  std::uintmax_t size = static_cast<std::uintmax_t>(-1);
  std::filesystem::file_time_type stamp{};
  return run_ticking(
      m, items, values,
      [&](StrArray& labels) {
        // A file gone for a moment (a log being rotated) leaves its last
        // lines shown.
        std::error_code gone;
        const std::uintmax_t now = std::filesystem::file_size(m.tail, ec);
        const auto changed = std::filesystem::last_write_time(m.tail, gone);
        if (!ec && !gone && (now != size || changed != stamp)) {
          shown = file_tail(m.tail, m.area_rows, m.text_wide);
          size = now;
          stamp = changed;
        }
        bstr label;
        for (int i = 0; i < m.area_rows; ++i)
          label +=
              (i < static_cast<int>(shown.size()) ? label_text(shown[static_cast<std::size_t>(i)]) : bstr()) +
              "\r";
        labels(m.area) = label;
        return Tick{0.25, false};
      },
      timeout, &timed_out);
}

// The subdirectories of `dir` by name, ".." first (but at the root).
std::vector<std::string> subdirectories(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && out.size() < 10000) out.push_back(it->path().filename().string());
  std::sort(out.begin(), out.end());
  if (dir != "/") out.insert(out.begin(), "..");
  if (out.empty()) out.emplace_back(".");
  return out;
}

// A directory selection: Enter on an entry of the list hands back, the
// selection goes into that directory (or up), and the list and the line
// above it show it; OK answers with the directory shown.
i16 run_dselect(BoxModule& m, DialogItems& items, StrArray& values) {
  StrArray lines, comments, labels, variables(0, 0);
  DialogState state;
  if (!loaddialog(items, kDialogName, lines, comments, labels, values, state, kColour)) return 0;
  const long list = m.field, handback = m.field + 1;
  std::vector<std::string> names;
  std::vector<bstr> shown;
  auto fill = [&](bool drawn) {
    names = subdirectories(m.dir);
    shown.clear();
    bstr inline_list;
    for (const std::string& n : names) {
      shown.push_back(list_text(box_text(n)));
      inline_list += "\r\n" + shown.back();
    }
    values(list) = shown.front() + inline_list;
    const std::vector<bstr> path = {box_text(m.dir)};
    if (drawn)
      show_lines(items, labels, m.area, path, 1);
    else
      labels(m.area) = label_text(path[0]) + "\r";
  };
  fill(false);
  bstr exitkeys = bstr{kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab, kKeyEnter};
  for (;;) {
    dialogloop(items, labels, values, variables, exitkeys, state, kColour);
    if (state.current == 0) return state.key;
    if (items(0).state != kPhaseInteractive || state.current != handback || state.key != kKeyEnter) continue;
    const bstr lit = entry(values, list);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] != lit) continue;
      std::error_code ec;
      const std::filesystem::path to = names[i] == ".." ? std::filesystem::path(m.dir).parent_path()
                                                        : std::filesystem::path(m.dir) / names[i];
      const std::filesystem::directory_iterator probe(to, ec);  // one that cannot be read is not gone into
      if (names[i] != "." && !ec) m.dir = to.lexically_normal().string();
      break;
    }
    fill(true);
    state.key = kScanUp;  // back onto the list
  }
}

// The fields' texts back into an edit box's lines (a text typed below the
// last line makes the lines up to it).
void keep_edits(BoxModule& m, const StrArray& values) {
  for (std::size_t r = 0; r < m.fields.size(); ++r) {
    const std::size_t at = static_cast<std::size_t>(m.top) + r;
    const bstr text = entry(values, m.fields[r]);
    if (at >= m.edited.size() && text.empty()) continue;
    if (at >= m.edited.size()) m.edited.resize(at + 1);
    m.edited[at] = text;
  }
}

// What a key that left an edit box's field `r` (from 0) does to the lines:
// the field to go on in and, through m.top, the line at the top. False when
// the key only moves on from the field as it does in every dialog.
bool edit_key(BoxModule& m, long r, i16 key) {
  const long rows = static_cast<long>(m.fields.size());
  const long line = m.top + r, lines = static_cast<long>(m.edited.size());
  switch (key) {
    case kKeyEnter:  // a new line below this one
      m.edited.insert(m.edited.begin() + std::min(line + 1, lines), bstr());
      ++r;
      break;
    case ctrlscan('Y'):  // this line taken away
      if (line < lines) m.edited.erase(m.edited.begin() + line);
      break;
    case kScanDown:
      if (r < rows - 1) return false;
      ++m.top;
      break;
    case kScanUp:
      if (r > 0) return false;
      m.top = std::max(m.top - 1, 0L);
      break;
    case kScanPgDn:
      m.top += rows;
      break;
    case kScanPgUp:
      m.top = std::max(m.top - rows, 0L);
      break;
    default:
      return false;
  }
  if (r >= rows) ++m.top, r = rows - 1;
  m.top = std::min(m.top, std::max(0L, static_cast<long>(m.edited.size()) - rows + 1));
  m.focus = std::clamp(r, 0L, rows - 1);
  return true;
}

// An edit box: its fields show the lines from m.top on. A key that changes
// the lines or scrolls (edit_key) ends the dialog's run; it is shown again
// with the fields filled anew and the same field lit. Tab goes on to the
// buttons from any field.
i16 run_editbox(BoxModule& m, DialogItems& items, StrArray& values) {
  const DialogItems fresh = items;
  bstr exitkeys = bstr{kKeyEsc, kKeyCtrlEnter, kKeyTab,   kScanShiftTab, kKeyEnter,
                       kScanUp, kScanDown,     kScanPgUp, kScanPgDn,     static_cast<char>(ctrlscan('Y'))};
  const long last = m.fields.back() + 1;  // the external item after the last field
  for (;;) {
    items = fresh;
    StrArray lines, comments, labels, variables(0, 0);
    DialogState state;
    if (!loaddialog(items, kDialogName, lines, comments, labels, values, state, kColour)) return 0;
    for (std::size_t r = 0; r < m.fields.size(); ++r) {
      const std::size_t at = static_cast<std::size_t>(m.top) + r;
      values(m.fields[r]) = at < m.edited.size() ? m.edited[at] : bstr();
    }
    bool started = false, again = false;
    while (!again) {
      dialogloop(items, labels, values, variables, exitkeys, state, kColour);
      if (state.current == 0) {
        keep_edits(m, values);
        return state.key;
      }
      if (items(0).state != kPhaseInteractive || items(state.current).type != kItemExternal) continue;
      if (!started) {
        // Into the field lit before.
        started = true;
        state.current = static_cast<u8>(m.fields[static_cast<std::size_t>(m.focus)] - 1);
        state.key = kScanDown;
        continue;
      }
      // The field left: the one before this external item, or after it
      // for the keys that go back.
      const bool back = state.key == kScanUp || state.key == kScanShiftTab || state.key == kScanPgUp;
      const long left = state.current + (back ? 1 : -1);
      const auto it = std::find(m.fields.begin(), m.fields.end(), left);
      if (it == m.fields.end()) continue;  // to or from the buttons
      const long r = it - m.fields.begin();
      if (state.key == kKeyTab) {
        state.current = static_cast<u8>(last);  // on to the buttons
        continue;
      }
      keep_edits(m, values);
      if (edit_key(m, r, state.key))
        again = true;
      else
        m.focus = std::clamp(r + (back ? -1 : 1), 0L, static_cast<long>(m.fields.size()) - 1);
    }
  }
}

// A box that answers with its buttons and fields: run as a program runs a
// dialog, its fields starting with their texts as given.
i16 run_dialog(const BoxModule& m, DialogItems& items, StrArray& values) {
  StrArray lines, comments, labels, variables(0, 0);
  DialogState state;
  if (!loaddialog(items, kDialogName, lines, comments, labels, values, state, kColour)) return 0;
  for (const auto& [k, text] : m.initial)
    if (values.in_range(k)) values(k) = text;
  for (long k : m.every_char)
    if (items.in_range(k) && items(k).type == kItemEdit) items(k).opts |= kEditEveryChar;
  bstr exitkeys = bstr{kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab, kKeyEnter};
  do dialogloop(items, labels, values, variables, exitkeys, state, kColour);
  while (state.current != 0 && items(0).state != kPhaseInteractive);
  return state.key;
}

// An info box: drawn, and left as it stands once the dialog hands back at
// its external item.
void run_info(DialogItems& items, StrArray& values) {
  StrArray lines, comments, labels, variables(0, 0);
  DialogState state;
  if (!loaddialog(items, kDialogName, lines, comments, labels, values, state, kColour)) return;
  bstr exitkeys = bstr{kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab, kKeyEnter};
  do dialogloop(items, labels, values, variables, exitkeys, state, kColour);
  while (state.current != 0 && items(0).state != 0);
  platform::host().present();
}

// A line of text that came from a file or a command, as a line of a box
// `wide` cells wide shows it: code page 437, tabs expanded, no control byte
// (label_text turns those into blanks when it is shown).
bstr shown_line(const std::string& line, int wide) {
  return expanded(box_text(line)).substr(0, static_cast<std::size_t>(wide));
}

// A progress box: the last lines of its input in its window, as they come,
// until the input ends. A program box then waits for OK: its buttons do not
// run before.
i16 run_progress(BoxModule& m, DialogItems& items, StrArray& values,
                 const std::function<bool(std::string&)>& next_line) {
  StrArray lines, comments, labels, variables(0, 0);
  DialogState state;
  if (!loaddialog(items, kDialogName, lines, comments, labels, values, state, kColour)) return 0;
  auto hold = [&](bool held) {
    for (long k = m.buttons; m.buttons != 0 && k <= m.count && items.in_range(k); ++k)
      items(k).state =
          static_cast<u16>(held ? items(k).state | kStateNeverRun : items(k).state & ~kStateNeverRun);
  };
  hold(true);
  bstr exitkeys = bstr{kKeyEsc, kKeyCtrlEnter, kKeyTab, kScanShiftTab, kKeyEnter};
  std::vector<bstr> shown;
  std::string line;
  bool reading = true;
  for (;;) {
    dialogloop(items, labels, values, variables, exitkeys, state, kColour);
    if (state.current == 0) return state.key;
    if (items(0).state != 0 || !reading) continue;  // still measuring and drawing, or the input is over
    platform::host().present();
    if (!next_line(line)) {
      if (m.buttons == 0) return 0;
      reading = false;
      hold(false);
      continue;
    }
    shown.push_back(shown_line(line, m.text_wide));
    if (static_cast<int>(shown.size()) > m.area_rows) shown.erase(shown.begin());
    show_lines(items, labels, m.area, shown, m.area_rows);
  }
}

// A --prgbox's command, run by the shell with its output (standard output
// and standard error both) read line by line; its input is /dev/null, so
// that it takes no keys meant for the box.
class CommandOutput {
 public:
  explicit CommandOutput(const std::string& command) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_RDONLY);
      if (null >= 0) ::dup2(null, 0);
      ::dup2(fds[1], 1);
      ::dup2(fds[1], 2);
      ::close(fds[0]);
      ::close(fds[1]);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
      ::close(fds[0]);
      return;
    }
    in_ = ::fdopen(fds[0], "r");
  }
  ~CommandOutput() {
    if (in_ != nullptr) std::fclose(in_);
    if (pid_ > 0) {
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  CommandOutput(const CommandOutput&) = delete;
  CommandOutput& operator=(const CommandOutput&) = delete;
  bool started() const { return in_ != nullptr; }
  // The next line of the output, without its line end; false at its end.
  bool next(std::string& line) {
    line.clear();
    if (in_ == nullptr) return false;
    int ch = 0;
    while ((ch = std::getc(in_)) != EOF && ch != '\n') line += static_cast<char>(ch);
    return ch != EOF || !line.empty();
  }

 private:
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
};

// The last `rows` lines of `path` cut to `wide`, read from its end: a file
// of any size costs what the rows need.
std::vector<bstr> file_tail(const std::string& path, int rows, int wide) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return {};
  off_t size = 0;
  if (::fseeko(in, 0, SEEK_END) != 0 || (size = ::ftello(in)) < 0) size = 0;
  const off_t want = std::min<off_t>(size, static_cast<off_t>(rows + 1) * 1024);
  std::string text(static_cast<std::size_t>(want), '\0');
  std::size_t got = 0;
  if (::fseeko(in, size - want, SEEK_SET) == 0) got = std::fread(text.data(), 1, text.size(), in);
  std::fclose(in);
  text.resize(got);
  std::vector<std::string> parts;
  std::size_t from = 0;
  if (want < size) from = text.find('\n') == std::string::npos ? 0 : text.find('\n') + 1;  // a line cut short
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    parts.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    if (end == std::string::npos) break;
    from = end + 1;
  }
  std::vector<bstr> out;
  const std::size_t first = parts.size() > static_cast<std::size_t>(rows) ? parts.size() - rows : 0;
  for (std::size_t i = first; i < parts.size(); ++i) out.push_back(shown_line(parts[i], wide));
  return out;
}

// An info box stays on the terminal once the program has given it back, as
// dialog leaves it: the rows that hold it written out as text (in a terminal
// that shows UTF-8; elsewhere the box goes with the program's screen).
void leave_on_terminal(const std::vector<std::string>& rows) {
  if (rows.empty() || !shell_utf8()) return;
  auto blank = [](const std::string& r) { return r.find_first_not_of(' ') == std::string::npos; };
  std::size_t first = 0, last = rows.size();
  while (first < last && blank(rows[first])) ++first;
  while (last > first && blank(rows[last - 1])) --last;
  std::string text;
  for (std::size_t r = first; r < last; ++r)
    text += rows[r].substr(0, rows[r].find_last_not_of(' ') + 1) + "\n";
  FILE* tty = std::fopen("/dev/tty", "w");
  if (tty == nullptr) return;
  std::fputs(text.c_str(), tty);
  std::fclose(tty);
}

bool write_all(int fd, const std::string& text) { return platform::write_all(fd, text.data(), text.size()); }

// dialog's quoting of a tag in a checklist's answer: where it holds a blank
// or a character the shell would take (or always), in double quotes or, with
// --single-quoted, single ones.
std::string quoted_tag(const std::string& tag, BoxQuoting quoting) {
  const bool needed = tag.empty() || tag.find_first_of(" \t\"\\'$`") != std::string::npos;
  if (!needed && quoting != BoxQuoting::kAll) return tag;
  if (quoting == BoxQuoting::kSingle) {
    std::string out = "'";
    for (char ch : tag) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return out + "'";
  }
  std::string out = "\"";
  for (char ch : tag) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

// The text of edit item k: the values entry up to its mask.
bstr entry(const StrArray& values, long k) {
  const bstr e = values.in_range(k) ? values(k) : bstr();
  return e.substr(0, e.find('\r'));
}

// The result text of a box that ended with `button`.
std::string result(const BoxArguments& a, const BoxModule& m, const DialogItems& items,
                   const StrArray& values, Button button) {
  switch (a.kind) {
    case BoxKind::kInputbox:
    case BoxKind::kPasswordbox: {
      bstr t = entry(values, m.field);
      if (a.max_input > 0 && static_cast<int>(t.size()) > a.max_input)
        t.resize(static_cast<std::size_t>(a.max_input));
      return printed_text(t);
    }
    case BoxKind::kCalendar: {
      const bstr t = entry(values, m.field);  // mm/dd/yyyy
      if (t.size() < 10) return printed_text(t);
      return printed_text(t.substr(3, 2) + "/" + t.substr(0, 2) + "/" + t.substr(6));
    }
    case BoxKind::kTimebox:
      return printed_text(entry(values, m.field));
    case BoxKind::kRangebox: {
      // What was typed, as a number held to the range.
      long n = 0;
      if (!number(trim(entry(values, m.field)), n)) n = m.low;
      return std::to_string(std::clamp(n, m.low, m.high));
    }
    case BoxKind::kMenu:
    case BoxKind::kInputmenu:
    case BoxKind::kRadiolist:
    case BoxKind::kTreeview: {
      // A radio list answers OK with its marked entry (none: nothing).
      if (a.kind != BoxKind::kMenu && a.kind != BoxKind::kInputmenu && button != Button::kHelp)
        return m.marked >= 1 && m.marked <= static_cast<long>(m.tags.size())
                   ? m.tags[static_cast<std::size_t>(m.marked - 1)]
                   : std::string();
      // The entry the list was left on, chosen or not (Tab to a button):
      // its text is the item's values entry.
      long chosen = items(m.field).value;
      const bstr current = entry(values, m.field);
      for (std::size_t i = 0; i < m.list.size(); ++i)
        if (m.list[i] == current) {
          chosen = static_cast<long>(i) + 1;
          break;
        }
      if (chosen < 1 || chosen > static_cast<long>(m.tags.size())) chosen = 1;
      const std::string tag = m.tags[static_cast<std::size_t>(chosen - 1)];
      return button == Button::kHelp ? "HELP " + tag : tag;
    }
    case BoxKind::kChecklist:
    case BoxKind::kBuildlist: {
      std::string out;
      const std::size_t n = m.check_list ? m.on.size() : m.fields.size();
      for (std::size_t i = 0; i < n; ++i) {
        if (m.check_list ? !m.on[i] : items(m.fields[i]).value == 0) continue;
        if (a.separate_output)
          out += m.tags[i] + "\n";
        else
          out += (out.empty() ? "" : " ") + quoted_tag(m.tags[i], a.quoting);
      }
      return out;
    }
    case BoxKind::kEditbox: {
      std::string out;
      for (const bstr& line : m.edited) out += printed_text(line) + "\n";
      return out;
    }
    case BoxKind::kForm:
    case BoxKind::kPasswordform:
    case BoxKind::kMixedform: {
      std::string out;
      for (long k : m.fields) out += printed_text(entry(values, k)) + "\n";
      return out;
    }
    default:
      return std::string();
  }
}

void print_help() {
  std::printf(
      "usage: %s\n"
      "Shows one of dialog(1)'s boxes, built as a dialog module and run by the\n"
      "dialog engine, and answers as dialog does: the result (the text typed, the\n"
      "tag chosen, ...) on standard error, the button in the exit code. A script\n"
      "written for dialog runs with DIALOG=\"cdf box\".\n"
      "\n"
      "boxes (HEIGHT and WIDTH include the frame; 0 fits the box to its contents,\n"
      "below 0 takes the whole screen; TEXT breaks its lines at \\n):\n",
      kUsage);
  for (const BoxSpec& s : box_specs()) std::printf("  %s %s\n", s.option, s.arguments);
  std::printf(
      "\n"
      "options, before or after the box:\n"
      "  --title TEXT, --backtitle TEXT     the box's title; a line at the top of\n"
      "                                     the screen\n"
      "  --ok-label, --cancel-label, --yes-label, --no-label, --extra-label,\n"
      "  --help-label, --exit-label TEXT    the buttons' texts (EXIT: --textbox's)\n"
      "  --extra-button, --help-button      more buttons (exit 3 and 2)\n"
      "  --no-cancel, --defaultno           no Cancel button; No first in --yesno\n"
      "  --default-item TAG                 the entry a list box starts on\n"
      "  --max-input N                      an input box's answer N characters at most\n"
      "  --sleep N                          go on N seconds after the box (an info\n"
      "                                     box stays on the screen meanwhile)\n"
      "  --timeout N                        no key for N seconds ends the box: exit\n"
      "                                     255, \"timeout\" on standard error\n"
      "  --default-button NAME              the button lit first: ok, yes, extra,\n"
      "                                     no, cancel or help\n"
      "  --separate-output                  a --checklist's tags one a line, unquoted\n"
      "  --stdout, --output-fd N            the result on standard output, on N\n"
      "  --and-widget                       another box follows (unless Escape ends\n"
      "                                     this one); a box that simply follows\n"
      "                                     goes on only after OK; the answers are\n"
      "                                     parted by a tab or --separate-widget TEXT;\n"
      "                                     the keys a headless box leaves go on\n"
      "                                     to the next (unless it has --keys)\n"
      "  --cr-wrap                          line breaks in TEXT break its lines\n"
      "  --file FILE                        more arguments from FILE (blanks\n"
      "                                     separate; double quotes and \\ quote)\n"
      "  --print-module                     print the module in the readable form\n"
      "                                     (cdf export's) instead of running it\n"
      "  --print-version, --print-maxsize   dialog's version line, the screen size\n"
      "  --                                 the next argument is a plain one\n"
      "DIALOGOPTS holds options for every box. --clear, --no-shadow, --aspect N,\n"
      "--no-collapse, --trim and the like are taken and change nothing. An option\n"
      "cdf box does not have fails at once: \"not supported: --OPTION\".\n"
      "\n"
      "Exit 0 for OK or Yes, 1 for Cancel or No, 2 Help, 3 Extra, 255 Escape and\n"
      "errors; DIALOG_OK, DIALOG_CANCEL, DIALOG_HELP, DIALOG_EXTRA, DIALOG_ESC\n"
      "and DIALOG_ERROR set other codes, DIALOG_TIMEOUT that of --timeout.\n"
      "docs/shell.md is the guide.\n\n"
      "%s",
      interactive_help().c_str());
}

int box_error(const std::string& message) {
  std::fprintf(stderr, "cdf box: %s\nusage: %s ('cdf box --help' lists the boxes)\n", message.c_str(),
               kUsage);
  return box_exit_code(BoxExit::kError);
}

bool show_box(BoxArguments& a, BoxModule& m, const bstr& bytes, std::string& out, BoxExit& exit);

// The options DIALOGOPTS gives every box, read as --file reads a file.
std::vector<std::string> with_dialogopts(const std::vector<std::string>& args) {
  const char* opts = std::getenv("DIALOGOPTS");
  std::vector<std::string> all = opts != nullptr ? split_file_arguments(opts) : std::vector<std::string>();
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

bool build_module(const BoxArguments& a, BoxModule& m, std::string& error);

// Rename in an input menu: the entry lit (its tag in `out`) is renamed in an
// input box that starts with its text; OK there answers "RENAMED TAG TEXT"
// with the Extra code, as dialog does. Leaving that box goes back to the
// menu, on the same entry. False when a box could not be shown.
bool rename_entry(BoxArguments& a, std::string& out, BoxExit& exit) {
  for (;;) {
    const std::string tag = out;
    std::string item;
    for (std::size_t i = 4; i + 1 < a.args.size(); i += 2)
      if (a.args[i] == tag) item = a.args[i + 1];
    BoxArguments r = a;
    r.kind = BoxKind::kInputbox;
    r.spec = &*std::find_if(box_specs().begin(), box_specs().end(),
                            [](const BoxSpec& s) { return s.kind == BoxKind::kInputbox; });
    r.args = {"Rename " + tag, "0", "0", item};
    r.extra_button = r.help_button = false;
    r.default_button.clear();
    BoxModule m;
    bstr bytes;
    std::string error, text;
    if (!build_module(r, m, error) || !module_file(m, bytes)) {
      box_error(error.empty() ? "the rename box cannot be made" : error);
      return false;
    }
    if (!show_box(r, m, bytes, text, exit)) return false;
    if (exit == BoxExit::kOk) {
      out = "RENAMED " + tag + " " + text;
      exit = BoxExit::kExtra;
      return true;
    }
    if (exit == BoxExit::kError || exit == BoxExit::kTimeout) {
      out.clear();  // no answer, as after any box that timed out
      return true;
    }
    // Back to the menu, on that entry.
    a.default_item = tag;
    a.has_default_item = true;
    BoxModule menu;
    if (!build_module(a, menu, error) || !module_file(menu, bytes)) {
      box_error(error);
      return false;
    }
    if (!show_box(a, menu, bytes, out, exit)) return false;
    if (exit != BoxExit::kExtra) return true;
  }
}

// One box of the call, `a` read already: made, shown and answered. False
// when it could not be shown (reported; `code` the exit code then).
bool one_box(BoxArguments& a, bool first, BoxExit& exit, int& code) {
  std::string error, preamble;
  code = box_exit_code(BoxExit::kError);
  if (a.print_version) preamble += std::string(kVersion) + "\n";
  if (a.print_maxsize)
    preamble += "MaxSize: " + std::to_string(kScreenRows) + ", " + std::to_string(kScreenCols) + "\n";
  if (a.kind == BoxKind::kNone) {
    if (preamble.empty() || !first) {
      box_error("expected a box option such as --msgbox");
      return false;
    }
    exit = BoxExit::kOk;
    code = write_all(a.output_fd, preamble) ? 0 : code;
    return code == 0;
  }
  BoxModule m;
  bstr bytes;
  if (!check_texts(a, error) || !build_module(a, m, error)) {
    box_error(error);
    return false;
  }
  if (!module_file(m, bytes)) {
    box_error("the box's module cannot hold what the box needs");
    return false;
  }
  if (a.print_module) {
    std::fputs(cdf_to_text(bytes).c_str(), stdout);
    exit = BoxExit::kOk;
    code = std::fflush(stdout) == 0 ? 0 : code;
    return code == 0;
  }
  // An answer that has nowhere to go is refused before it is asked for.
  const int flags = ::fcntl(a.output_fd, F_GETFL);
  if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY) {
    std::fprintf(stderr, "cdf box: the result cannot be written to descriptor %d: %s\n", a.output_fd,
                 std::strerror(flags == -1 ? errno : EBADF));
    return false;
  }
  if (!preamble.empty() && !write_all(a.output_fd, preamble)) return false;
  std::string out;
  if (!show_box(a, m, bytes, out, exit)) return false;
  if (a.kind == BoxKind::kInputmenu && exit == BoxExit::kExtra && !rename_entry(a, out, exit)) return false;
  if (!first && exit != BoxExit::kError && exit != BoxExit::kTimeout) out = a.separate_widget + out;
  if (!out.empty() && !write_all(a.output_fd, out)) {
    std::fprintf(stderr, "cdf box: the result could not be written to descriptor %d: %s\n", a.output_fd,
                 std::strerror(errno));
    return false;
  }
  code = box_exit_code(exit);
  return true;
}

int run_boxes(const std::vector<std::string>& argv) {
  std::vector<std::string> args = with_dialogopts(argv), rest;
  BoxArguments a, before;
  BoxNext next = BoxNext::kNone;
  // The keys of a headless run, from box to box: what one box leaves of
  // them goes to the next, unless that one has --keys of its own.
  std::vector<platform::ScriptEvent> script;
  for (bool first = true;; first = false) {
    std::string error;
    if (!read_box_arguments(args, a, error, &rest, &next)) return box_error(error);
    if (a.help) {
      print_help();
      return 0;
    }
    // Where the answers go, how they are parted and the host hold for every
    // box after the one that says so.
    if (!first) {
      if (!a.output_given) a.output_fd = before.output_fd, a.output_given = before.output_given;
      if (!a.separate_widget_given) a.separate_widget = before.separate_widget;
      if (!a.interactive.headless) {
        a.interactive.headless = before.interactive.headless;
        a.interactive.screen = before.interactive.screen;
      }
    }
    if (a.interactive.headless) {
      if (first || !a.interactive.keys.empty()) {
        script.clear();
        std::string bad;
        if (!platform::parse_keys(a.interactive.keys, script, bad)) return box_error("--keys: " + bad);
      }
      a.interactive.script = &script;
    }
    BoxExit exit = BoxExit::kOk;
    int code = 0;
    if (!one_box(a, first, exit, code)) return code;
    if (next == BoxNext::kNone || exit == BoxExit::kEscape || exit == BoxExit::kError ||
        exit == BoxExit::kTimeout || (next == BoxNext::kChain && exit != BoxExit::kOk))
      return code;
    before = a;
    args = with_dialogopts(rest);
  }
}

// How the box ended, by the key and the button the user took.
BoxExit ending(const BoxArguments& a, const BoxModule& m, const DialogItems& items, i16 key, bool chosen,
               Button& button) {
  button = Button::kOk;
  if (a.kind == BoxKind::kInfobox || a.kind == BoxKind::kGauge || a.kind == BoxKind::kProgressbox)
    return BoxExit::kOk;  // they take no key
  if (key == kKeyEsc || (a.kind == BoxKind::kFselect && !chosen)) return BoxExit::kEscape;
  if (m.buttons == 0) return BoxExit::kOk;
  const long lit = std::max<long>(items(m.buttons).value, 1);
  if (lit <= static_cast<long>(m.button_kinds.size()))
    button = m.button_kinds[static_cast<std::size_t>(lit - 1)];
  return button == Button::kOk       ? BoxExit::kOk
         : button == Button::kCancel ? BoxExit::kCancel
         : button == Button::kExtra  ? BoxExit::kExtra
                                     : BoxExit::kHelp;
}

// --sleep: the command goes on only after `seconds` (an info box stays on
// the screen meanwhile). A headless run has no time to let pass.
void sleep_after(int seconds) {
  timespec left{seconds, 0};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

// Runs the box's module, written as `bytes`: how it ended in `exit`, the
// result to write in `out`. False when it could not run (reported).
bool show_box(BoxArguments& a, BoxModule& m, const bstr& bytes, std::string& out, BoxExit& exit) {
  RunFile file(bytes);
  if (file.path().empty()) {
    std::fprintf(stderr, "cdf box: cannot write the box's module into a temporary directory: %s\n",
                 std::strerror(errno));
    return false;
  }
  const ProgerrorScope told(reports_on_stderr("box"));
  if (!open_existing("box", file.path())) {
    end_command(0);
    return false;
  }
  HeldReports reports("box");
  open_standard_file(file.path());
  StrArray values(0, m.count), variables(0, 0);
  DialogItems items;
  i16 key = 0;
  bstr chosen;                    // the file of a file selection
  std::vector<std::string> left;  // an info box's screen, to stay on the terminal
  bool tail_timed_out = false;    // a tail box's own count of --timeout
  a.interactive.program = "cdf box";
  const int rc = run_interactive(a.interactive, [&] {
    start_screen(file.path(), kDesktop);
    if (!a.backtitle.empty()) {
      setcolorset(kDesktop);
      bstr back = label_text(box_text(a.backtitle)).substr(0, kScreenCols - 2);
      printat(1, 2, back);
    }
    items.redim(0, 0);
    items(0).win.style = kCentredDialog;
    // --timeout ends the box as Escape would (a pause has a time of its own,
    // a tail box counts it between its ticks).
    if (a.timeout > 0 && a.kind != BoxKind::kPause && a.kind != BoxKind::kTailbox)
      setinputlimit(a.timeout, kKeyEsc, 0);
    const bool fed = a.kind == BoxKind::kGauge || a.kind == BoxKind::kProgressbox ||
                     a.kind == BoxKind::kProgrambox || a.kind == BoxKind::kPrgbox;
    if (fed && !a.interactive.headless) interrupt_with_ctrl_c();
    if (a.kind == BoxKind::kGauge) {
      run_gauge(a, m, items, values);
      return 0;
    }
    if (a.kind == BoxKind::kProgressbox || a.kind == BoxKind::kProgrambox) {
      key = run_progress(m, items, values, [](std::string& line) { return read_line(stdin, line); });
      return 0;
    }
    if (a.kind == BoxKind::kPrgbox) {
      CommandOutput command(m.command);
      key = run_progress(m, items, values, [&](std::string& line) { return command.next(line); });
      return 0;
    }
    if (a.kind == BoxKind::kInfobox) {
      run_info(items, values);
      if (!a.interactive.headless) left = platform::HeadlessHost::screen_text();
      return 0;
    }
    if (a.kind == BoxKind::kFselect) {
      WindowRec at;
      at.style = kCentredDialog;
      bstr pattern = box_text(a.args[0]), extension;
      i16 colour = kColour;
      key = fileselect(at, pattern, chosen, extension, colour);
      return 0;
    }
    if (a.kind == BoxKind::kPause)
      key = run_pause(m, items, values);
    else if (a.kind == BoxKind::kDselect)
      key = run_dselect(m, items, values);
    else if (a.kind == BoxKind::kEditbox)
      key = run_editbox(m, items, values);
    else if (a.kind == BoxKind::kTailbox)
      key = run_tail(m, items, values, a.timeout, tail_timed_out);
    else if (a.kind == BoxKind::kChecklist && !m.check_list)
      key = run_checklist(m, items, values);
    else if (a.kind == BoxKind::kRadiolist || a.kind == BoxKind::kTreeview || m.check_list)
      key = run_radiolist(m, items, values);
    else
      key = run_dialog(m, items, values);
    return 0;
  });
  const bool timed_out =
      tail_timed_out || (a.timeout > 0 && a.kind != BoxKind::kPause && inputlimitreached());
  setinputlimit(0, 0, 0);
  leave_on_terminal(left);
  if (a.sleep > 0 && !a.interactive.headless) sleep_after(a.sleep);
  setstandardslot(-1);
  reports.report_all();
  if (rc != 0) {
    end_command(0);
    return false;
  }
  // A dialog that could not run at all (its reports are told above).
  if (items.ubound() < 1 && a.kind != BoxKind::kFselect) {
    end_command(0);
    return false;
  }

  out.clear();
  if (timed_out) {
    // No key for --timeout seconds: dialog's error, its word on stderr,
    // after the screen of a headless run. DIALOG_TIMEOUT set asks for a
    // code of its own, as dialog exits with it then.
    const char* own = std::getenv("DIALOG_TIMEOUT");
    exit = own != nullptr && *own != '\0' ? BoxExit::kTimeout : BoxExit::kError;
    const bool shown = end_command(0) == 0;
    std::fputs("\ntimeout\n", stderr);
    return shown;
  }
  Button button = Button::kOk;
  exit = ending(a, m, items, key, !chosen.empty(), button);
  if (a.kind == BoxKind::kDselect && exit == BoxExit::kOk) {
    out = m.dir;  // the host's own bytes
  } else if (a.kind == BoxKind::kFselect && exit == BoxExit::kOk) {
    // A host path is the host's own bytes: no text to convert.
    const bstr dos = chosen.substr(0, chosen.find('\r'));
    std::string host;
    out = platform::host_path(dos, host) ? host : printed_text(dos);
  } else if (exit == BoxExit::kOk || exit == BoxExit::kExtra ||
             (exit == BoxExit::kHelp && (a.kind == BoxKind::kMenu || a.kind == BoxKind::kInputmenu ||
                                         a.kind == BoxKind::kRadiolist || a.kind == BoxKind::kTreeview)))
    out = result(a, m, items, values, button);
  // The screen of a headless run goes out first; then the result.
  return end_command(0) == 0;
}

// A fault of the toolkit's (reported as it says) is an error in dialog's
// terms too.
int run_box(const std::vector<std::string>& argv) {
  try {
    return run_boxes(argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cdf box: %s\n", e.what());
    end_command(0);
    return box_exit_code(BoxExit::kError);
  }
}

const RegisterCommand box_cmd({"box", "dialog(1)'s boxes for shell scripts, without a file", run_box});

}  // namespace
}  // namespace cdfkit::tools
