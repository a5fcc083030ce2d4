#include "platform/key_modes.h"

namespace cdfkit::platform {
namespace {

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

KeyModes choose_key_modes(const TerminalAnswers& answers, std::string_view term,
                          std::string_view xterm_version) {
  KeyModes m;
  if (answers.kitty_flags >= 0) {
    m.kitty = true;
  } else if (starts_with(answers.version, "XTerm(")) {
    m.modify_other_keys = m.meta_sends_escape = true;
  } else if (starts_with(answers.version, "tmux ")) {
    m.modify_other_keys = true;
  } else if (answers.version.empty() && answers.device_reply && starts_with(term, "xterm") &&
             !xterm_version.empty()) {
    m.modify_other_keys = m.meta_sends_escape = true;
  }
  return m;
}

std::string key_modes_on(const KeyModes& m) {
  std::string s;
  if (m.meta_sends_escape) s += "\x1b[?1036s\x1b[?1036h";  // the user's setting saved first
  if (m.modify_other_keys) s += "\x1b[>4;2m";
  if (m.kitty) s += "\x1b[>1u";  // pushed onto the terminal's stack of modes
  return s;
}

std::string key_modes_resume(const KeyModes& m) {
  std::string s;
  if (m.meta_sends_escape) s += "\x1b[?1036h";
  if (m.modify_other_keys) s += "\x1b[>4;2m";
  // A stop by SIGSTOP gave nothing back, and a second push would outlive the
  // program: the mode on top is set instead.
  if (m.kitty) s += "\x1b[=1;1u";
  return s;
}

std::string key_modes_off(const KeyModes& m) {
  std::string s;
  if (m.kitty) s += "\x1b[<u";
  if (m.modify_other_keys) s += "\x1b[>4;0m";
  if (m.meta_sends_escape) s += "\x1b[?1036r";
  return s;
}

}  // namespace cdfkit::platform
