// What the terminal on the other side can show, decided once at start from
// TERM and the terminfo database, the locale's character set and the colour
// settings of the environment. The terminal host asks nothing else; the
// screen encoder writes its own bytes within what this record allows.
#pragma once

#include <array>
#include <string>

namespace cdfkit::platform {

// How the sixteen colours reach the terminal: as its own palette entries
// (whatever its theme makes of them), or as the VGA palette's values, the
// nearest entries of the 256-colour cube or 24-bit values.
enum class ColourMode { kTerminal, kNearest256, kDirect };

// The characters of a terminal whose character set is not UTF-8: for every
// code page 437 code, the 7-bit byte that stands for it and whether it is
// sent from the terminal's line-drawing set (between `enter` and `leave`).
struct NarrowCharset {
  std::array<char, 256> byte{};
  std::array<bool, 256> line_drawing{};
  std::string enter, leave;  // the line-drawing set switched in and out
  std::string setup;         // makes the line-drawing set available (sent once at start)
};

struct TerminalCaps {
  std::string term;     // TERM as found
  std::string refusal;  // not empty: the terminal cannot show the screen, and why
  bool linux_console = false;
  bool rxvt = false;
  bool alternate_screen = true;  // keeps the user's screen while the program runs
  bool mouse = true;             // reports the mouse (xterm's protocol)
  // Scrolls a band of rows (a scroll region, CSI t;b r, with index and
  // reverse index at its edges).
  bool scroll_region = true;
  bool reverse_index = true;  // ESC M moves the cursor up a row
  // The keypad's application mode and back (terminfo's smkx and rmkx): on
  // while the program runs, so that the keypad keys come as keys of their
  // own and the cursor keys in the form the entry describes. Empty where the
  // entry gives none.
  std::string keypad_on, keypad_off;
  int colours = 16;  // what the terminal says it has; fewer than 8: monochrome
  bool monochrome = false;
  ColourMode colour_mode = ColourMode::kTerminal;
  bool utf8 = true;
  NarrowCharset narrow;  // used where utf8 is false
};

// What the decision is made from; gathered by detect_terminal_caps, given
// directly in tests.
struct TerminalFacts {
  bool term_set = false;
  std::string term;
  // The terminfo entry of TERM: kFound with its answers, kNoEntry when the
  // database does not know the name, kNoDatabase when there is none to ask
  // (or the program was built without terminfo).
  enum Terminfo { kFound, kNoEntry, kNoDatabase } terminfo = kNoDatabase;
  bool cup = false, smcup = false, kmous = false;
  bool csr = false, ri = false;  // scroll region, reverse index
  std::string smkx, rmkx;        // keypad application mode on and off
  int colors = -1;               // -1: not given
  bool rgb = false;              // the entry's RGB flag (direct colour)
  std::string acsc, smacs, rmacs, enacs;
  std::string codeset;       // the locale's character set (nl_langinfo(CODESET))
  std::string colorterm;     // COLORTERM
  std::string palette;       // CDFKIT_PALETTE
  std::string utf8_setting;  // CDFKIT_UTF8
};

// The decision itself. A warning about a setting it does not know goes to
// `warning`.
TerminalCaps decide_terminal_caps(const TerminalFacts& facts, std::string* warning = nullptr);
// The warning about the values of CDFKIT_PALETTE and CDFKIT_UTF8 in `facts`
// that are none the toolkit takes ("" when both are known or unset): the
// part of decide_terminal_caps's warning a headless run gives as well.
std::string terminal_settings_warning(const TerminalFacts& facts);
// The same for this process's environment.
std::string terminal_settings_warning();
// The facts of this process's environment, terminfo and locale.
TerminalFacts gather_terminal_facts();
// Both: what the terminal the program runs in can show.
TerminalCaps detect_terminal_caps(std::string* warning = nullptr);
// Whether the terminal speaks UTF-8 (CDFKIT_UTF8, else the locale's
// character set): detect_terminal_caps's `utf8` without asking terminfo.
bool decide_utf8(const TerminalFacts& facts);
bool detect_utf8();

// Asks the terminfo database about `term`; false without a database (or a
// build without terminfo).
bool query_terminfo(const std::string& term, TerminalFacts& facts);
// Whether this build asks terminfo at all.
bool terminfo_built_in();

}  // namespace cdfkit::platform
