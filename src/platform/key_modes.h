// The keyboard modes that tell keys apart which plain terminal input mixes up
// (Ctrl+M and Enter, Alt+letter and Escape then the letter, the keypad and
// the main keys), switched on only where the terminal says it has them: it
// is asked first, and what it answers decides.
#pragma once

#include <string>
#include <string_view>

namespace cdfkit::platform {

// The questions, sent once at start: the kitty keyboard protocol's flags
// (CSI ? u), the terminal's name and version (XTVERSION, CSI > q) and the
// primary device attributes (CSI c). Terminals answer in order, and every
// terminal answers the last one: once its answer is in, so are the others.
inline constexpr std::string_view kKeyModeQueries = "\x1b[?u\x1b[>q\x1b[c";

// What came back.
struct TerminalAnswers {
  int kitty_flags = -1;       // CSI ? flags u; -1 without an answer
  std::string version;        // XTVERSION's text, e.g. "XTerm(379)", "tmux 3.3a"
  bool device_reply = false;  // the device attributes: all answers are in
};

struct KeyModes {
  bool kitty = false;              // the kitty keyboard protocol, its first level
  bool modify_other_keys = false;  // xterm's modifyOtherKeys, level 2
  bool meta_sends_escape = false;  // xterm's mode 1036: Alt as ESC before the key
};

// The modes to switch on, from the answers and the environment (TERM, and
// XTERM_VERSION, which xterm puts into the environment of its programs):
// - a kitty flags answer: the kitty protocol, and nothing else;
// - otherwise XTVERSION naming xterm ("XTerm(...)"): modifyOtherKeys and
//   mode 1036; naming tmux: modifyOtherKeys (tmux has no mode 1036 and
//   sends Alt as ESC anyway);
// - otherwise, with the device attributes answered and no XTVERSION, an
//   xterm too old for XTVERSION (TERM xterm..., XTERM_VERSION set): as xterm;
// - otherwise nothing: the terminal did not claim any of them.
KeyModes choose_key_modes(const TerminalAnswers& answers, std::string_view term,
                          std::string_view xterm_version);

// Sequences that switch the modes on at the start, on again after the
// program was stopped and continued (kitty's mode set, not pushed a second
// time; xterm's saved Alt setting left as the user's), and off again (before
// the alternate screen is left: kitty's modes belong to it).
std::string key_modes_on(const KeyModes& modes);
std::string key_modes_resume(const KeyModes& modes);
std::string key_modes_off(const KeyModes& modes);

}  // namespace cdfkit::platform
