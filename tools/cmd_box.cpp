// cdf box: dialog(1)'s boxes from the command line, without a definition
// file. Each box is written as a dialog module (with a list module where it
// needs one) and run by the dialog engine like every other dialog; the
// answer comes back as dialog gives it: the result on standard error (or
// where --stdout and --output-fd say) and the button in the exit code.
// tools/boxmodule makes each box's module; this file runs it and answers.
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
#include "tools/boxmodule.h"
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

using namespace box;

constexpr const char* kUsage = "cdf box [OPTIONS] --BOX ARGUMENTS... [OPTIONS]";
constexpr const char* kVersion = "Version: 1.3-20230209";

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
