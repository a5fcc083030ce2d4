// cdf keys: a key tester. Every key and mouse event is shown as the toolkit's
// input layer returns it, next to the bytes the terminal sent for it, so a
// user can see what their terminal delivers.
#include <cstdio>
#include <deque>
#include <string>

#include "platform/pc.h"
#include "screen/input.h"
#include "screen/keyname.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "tools/command.h"

namespace cdfkit::tools {
namespace {

// Shows each event of the toolkit's input layer as one line of a scrolling log, until two Escapes
// come in a row. run_keys checks the arguments and starts keys_body inside run_interactive.
// keys_body sets up colours, hot keys, mouse and window, then loops: getevent delivers an event,
// eventline formats it with its name and raw bytes, and the whole log is drawn again. The hot-key
// index is shared through screenstate, so an event must be formatted before the next getevent
// call.
constexpr const char* kUsage =
    "cdf keys [--nowait] [--hotkeys] [--headless] [--keys KEYS] [--screen[=attr|svg|html]]";

// Colour sets of the tester: 1 the window, 2 its frame, 3 the column header.
void setcolors(bool mono) {
  // Row 0 of the table holds foregrounds and row 1 backgrounds, with the colour set as second
  // index.
  auto& t = screenstate().colortable;
  t.redim(0, 1, 0, 3);
  auto pair = [&](int set, int fore, int back) {
    t(0, set) = static_cast<u8>(fore);
    t(1, set) = static_cast<u8>(back);
  };
  if (mono) {
    pair(1, 7, 0), pair(2, 15, 0), pair(3, 0, 7);
  } else {
    pair(1, 15, 1), pair(2, 14, 1), pair(3, 0, 3);
  }
}

// The bit test comes first, so an adapter with one of those bits gives 0 whatever else is set. CGA
// must match exactly to give 1; all other values give 2. keys_body picks the mono colours for 0.
i16 displaytypeof(u8 adapter) {
  if (adapter & (platform::kAdapterMono | 4 | 64)) return 0;
  if (adapter == platform::kAdapterCga) return 1;
  return 2;
}

// What the event was, in words.
bstr describe(i16 key, i16 scan, i16 event, u8 shift) {
  auto& s = screenstate();
  // hotindex tells a hot key from an ordinary key with the same code: when it is 0, the event goes
  // on to keyname below.
  if (event == kEventKey && (key == kKeyMenuHot || key == kKeyGlobalHot) && s.hotindex != 0) {
    const auto& table = key == kKeyGlobalHot ? s.hotkeys : s.menuhotcodes;
    // The code that matched, which getevent replaces by the hot-key number.
    int code = table.in_range(s.hotindex) ? table(s.hotindex) : 0;
    return (key == kKeyGlobalHot ? "hot " : "menu ") + std::to_string(code) + " " + scanname(code);
  }
  if (event == kEventKey) return keyname(key, scan, shift);
  // For mouse events key and scan carry the row and column, so a click at row 5, column 10 reads
  // "click 5,10".
  bstr where = std::to_string(key) + "," + std::to_string(scan);
  switch (event) {
    case kEventPress:
      return "press " + where;
    case kEventClick:
      return "click " + where;
    case kEventArea:
    case kEventKept:
      return "area " + where;
    default:
      return where;
  }
}

bstr shifttext(u8 state) {
  char buf[16];
  // The state in hex, then one place per modifier with '-' where it is up, for example "-C-" for
  // Ctrl alone. The text is six characters wide, which eventline and the header count on.
  std::snprintf(buf, sizeof buf, "%02X %c%c%c", state,
                (state & (platform::kLeftShift | platform::kRightShift)) ? 'S' : '-',
                (state & platform::kCtrl) ? 'C' : '-', (state & platform::kAlt) ? 'A' : '-');
  return buf;
}

// The raw bytes in hex; what does not fit is marked with "+".
bstr rawtext(const bstr& raw, std::size_t width) {
  bstr out;
  for (unsigned char c : raw) {
    char buf[4];
    // The first byte takes two columns and each later one three, so ESC [ A becomes "1b 5b 41".
    std::snprintf(buf, sizeof buf, "%s%02x", out.empty() ? "" : " ", c);
    if (out.size() + std::string(buf).size() > width - 1) return out + " +";
    out += buf;
  }
  return out;
}

// A mouse report as text (ESC as ^[): in hex a click would not fit its line.
bstr reporttext(const bstr& raw, std::size_t width) {
  bstr out;
  for (unsigned char c : raw) {
    char buf[8];
    if (c == 0x1b)
      std::snprintf(buf, sizeof buf, "^[");
    else if (c >= 32 && c < 127)
      std::snprintf(buf, sizeof buf, "%c", c);
    else
      std::snprintf(buf, sizeof buf, "<%02x>", c);
    // Comparing with width - 1 keeps one column free for the "+". A ten-byte report such as ESC
    // [<0;10;5M takes 11 columns here against 29 in hex.
    if (out.size() + std::string(buf).size() > width - 1) return out + "+";
    out += buf;
  }
  return out;
}

// Exactly width characters come back, cut or padded with blanks. Every line drawn relies on the
// padding to wipe out the longer text that stood there before.
bstr fit(const bstr& s, std::size_t width) {
  return s.size() >= width ? s.substr(0, width) : s + space(static_cast<long>(width - s.size()));
}

// The window's inside covers rows 2 to 24. Rows 2 to 5 hold the status, the hot-key note, the rule
// and the header, which leaves 6 to 24 for the log: 19 rows.
constexpr int kLogTop = 6;  // first row of the event lines
constexpr int kLogRows = 19;
constexpr std::size_t kWidth = 78;

bstr eventline(i16 key, i16 scan, i16 event, i16 hot, u8 shift, const bstr& raw) {
  char head[64];
  // The widths here must match those of the header in keys_body. With numbers that fit their
  // columns the head is 30 characters; the name's 14 and a blank make 45, leaving 33 of the 78 for
  // the raw bytes.
  std::snprintf(head, sizeof head, "%4d %4d %5d %4d  %s  ", key, scan, event, hot, shifttext(shift).c_str());
  bstr line = bstr(head) + fit(describe(key, scan, event, shift), 14) + " ";
  if (event != kEventKey) return line + reporttext(raw, kWidth - line.size());
  return line + rawtext(raw, kWidth - line.size());
}

void drawstatus(bool escaped) {
  setcolorset(1);
  printat(2, 2,
          fit(escaped ? " Escape once more ends the tester; any other key goes on."
                      : " Press keys or click the mouse. Escape twice in a row ends the tester.",
              kWidth));
}

int keys_body(bool nowait, bool hotkeys) {
  reset_toolkit();
  auto& s = screenstate();
  u8 adapter = platform::pc().video.adapter;
  s.adaptercode = adapter;
  s.displaytype = displaytypeof(adapter);
  // The colour sets must be in place before winopen and the first printat use them.
  setcolors(s.displaytype == 0);
  // Without hot keys every key shows its own numbering (Ctrl+M as scan 161);
  // with the demonstration's, those three arrive as key 3 and their hotindex.
  s.hotkeys.redim(0, 3);
  // The position in the table is the hotindex reported later. Ctrl+A to Ctrl+Z are scans 149 to
  // 174, so N is 149 + 13 = 162, P 164 and M 161.
  if (hotkeys) s.hotkeys(1) = ctrlscan('N'), s.hotkeys(2) = ctrlscan('P'), s.hotkeys(3) = ctrlscan('M');
  if (mousereset() != 0) {
    mousemoveto(0, 0);
    s.mouseinuse = TRUE;
    mousetextcursor(0, 0, 0, 0, 0, 15, 4);
  }

  WindowRec win;
  win.row = 2, win.col = 2, win.wide = 78, win.high = 23;
  win.style = kStyleBox | kStyleDouble | kStyleClear;
  win.title = " cdf keys\xFF";  // a trailing blank that the frame keeps
  winopen(win, 1);
  drawstatus(false);
  setcolorset(1);
  printat(3, 2,
          fit(hotkeys ? " Hot keys: Ctrl+N 162, Ctrl+P 164, Ctrl+M 161 (key 3, hotindex 1 to 3)."
                      : " No hot keys set (--hotkeys sets Ctrl+N, Ctrl+P and Ctrl+M as hot keys).",
              kWidth));
  setcolorset(2);
  // Starts in column 1, on the frame itself: the two outer characters join the single rule to the
  // double border on either side, 80 columns in all.
  printat(4, 1, "\xC7" + repeat_char(kWidth, '\xC4') + "\xB6");
  char header[96];
  std::snprintf(header, sizeof header, "%4s %4s %5s %4s  %-6s  %-14s %s", "key", "scan", "event", "hot",
                "shift", "name", "raw bytes (hex; mouse as text)");
  setcolorset(3);
  printat(5, 2, fit(header, kWidth));

  std::deque<bstr> log;
  bstr lastline;
  int repeats = 1;
  bool escaped = false;
  for (;;) {
    // Reset on every turn, because getevent uses event both ways: it takes the nowait request in
    // and returns the event's kind.
    i16 key = 0, scan = 0, event = nowait ? kEventNowait : 0;
    getevent(key, scan, event);
    i16 ext = 0;
    bool fromkey = event == kEventKey;
    bstr line = eventline(key, scan, event, s.hotindex, static_cast<u8>(shiftstate(ext)),
                          fromkey ? lastkeyraw() : bstr(platform::pc().mouse.raw));
    // In nowait mode a held button reports its press again on every call:
    // one line with a count instead of a screenful.
    if (event == kEventPress && line == lastline && !log.empty()) {
      ++repeats;
      // Built from the fresh line rather than from log.back(), so the counts do not pile up as "x2
      // x3".
      log.back() = rtrim(line) + " x" + std::to_string(repeats);
    } else {
      repeats = 1;
      log.push_back(line);
    }
    // Kept without the count; otherwise the third identical press would no longer match.
    lastline = line;
    // At most one line is added per turn, so dropping one is enough to stay within the rows.
    if (log.size() > kLogRows) log.pop_front();
    setcolorset(1);
    for (int i = 0; i < kLogRows; ++i)
      printat(kLogTop + i, 2,
              fit(i < static_cast<int>(log.size()) ? log[static_cast<std::size_t>(i)] : "", kWidth));
    bool esc = fromkey && key == kKeyEsc;
    // Tested against the previous event, so anything between two Escapes, a mouse event included,
    // starts the count again.
    if (esc && escaped) break;
    if (esc != escaped) drawstatus(esc);
    escaped = esc;
  }
  u8 n = win.number;
  winclose(n);
  return 0;
}

[[gnu::cold]] int run_keys(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "A key tester: shows every key and mouse event as the toolkit receives it\n"
        "(key, scan, event kind, hot-key index, shift state) with the bytes the\n"
        "terminal sent for it. Escape twice in a row ends it.\n"
        "\n"
        "  --nowait         report a button press at once (event 1), its release later\n"
        "  --hotkeys        make Ctrl+N, Ctrl+P and Ctrl+M hot keys (162, 164, 161), as\n"
        "                   the demonstration does: they then arrive as key 3\n"
        "%s"
        "\n"
        "Keys come in the toolkit's numbering: a character as its code with scan 0,\n"
        "an extended key as key 0 and its scan code, Ctrl+A to Ctrl+Z as scan 149 to\n"
        "174, Shift+Ins 230, Shift+Del 231; with --hotkeys, Ctrl+N, Ctrl+P and Ctrl+M\n"
        "as key 3. A click shows its row and column as key and scan.\n"
        "\n"
        "Ctrl+M, Ctrl+I and Ctrl+H are told apart from Enter, Tab and Backspace only\n"
        "where the terminal reports modified keys (xterm's modifyOtherKeys, the kitty\n"
        "keyboard protocol); elsewhere, and inside tmux 3.3, Ctrl+M arrives as Enter\n"
        "and Ctrl+I as Tab.\n"
        "\n"
        "Exit 0 when two Escapes end it, 2 for usage errors or without a terminal.\n",
        kUsage, interactive_help().c_str());
    return 0;
  }
  std::vector<std::string> rest = argv;
  InteractiveOptions opts;
  opts.program = "cdf keys";
  std::string error;
  // Takes the interactive options out of rest first, since parse_arguments is told only of
  // --nowait and --hotkeys.
  if (!take_interactive_options(rest, opts, error)) return usage_error(error, kUsage);
  Arguments args;
  if (!parse_arguments(rest, {"--nowait", "--hotkeys"}, args, error)) return usage_error(error, kUsage);
  if (!args.operands.empty()) return usage_error("unexpected argument '" + args.operands[0] + "'", kUsage);
  const bool nowait = args.has("--nowait"), hotkeys = args.has("--hotkeys");
  return run_interactive(opts, [nowait, hotkeys] { return keys_body(nowait, hotkeys); });
}

const RegisterCommand reg{
    {"keys", "key tester: what the terminal and the toolkit make of each key", run_keys}};

}  // namespace
}  // namespace cdfkit::tools
