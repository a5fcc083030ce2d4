#include "tools/boxmodule.h"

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
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "tools/shelltext.h"
#include "util/cdftext.h"
#include "util/dates.h"
#include "util/strings.h"
#include "viewer/viewer.h"

namespace cdfkit::tools::box {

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

}  // namespace cdfkit::tools::box
