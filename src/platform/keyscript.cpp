#include "platform/keyscript.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/bios_keys.h"
#include "platform/cp437.h"
#include "platform/key_names.h"

namespace cdfkit::platform {

const char* const kKeysSyntaxHelp =
    "KEYS is a blank-separated list of:\n"
    "  a            one printable character (any character of code page 437)\n"
    "  str:TEXT     TEXT typed character by character (Space types a blank)\n"
    "  Enter Esc Tab BSpace Space Up Down Left Right Home End PgUp PgDn Ins Del\n"
    "  F1 ... F12   named keys, with any of the prefixes C- (Ctrl), M- (Alt) and\n"
    "               S- (Shift): C-m, C-Enter, S-Del, M-f, S-Tab, C-F1\n"
    "  click:ROW,COL    press and release of the left button at a cell\n"
    "  press:ROW,COL, release:ROW,COL, move:ROW,COL   the parts of a click\n"
    "  wait:SECONDS     lets the (virtual) clock run on, e.g. wait:3 or wait:0.2\n"
    "When the keys have run out the program receives Escape until it ends.\n";

namespace {

// One character of KEYS text (UTF-8) as its code-page-437 code, or -1.
int one_char(const std::string& s) {
  std::size_t i = 0;
  char32_t cp = cp437::decode_utf8(s, i);
  if (i != s.size() || cp < 32 || cp == 0x7F || cp == 0xFFFD) return -1;
  return cp437::from_unicode(cp);
}

bool parse_cell(const std::string& what, const std::string& text, int& row, int& col, std::string& error) {
  const char* s = text.c_str();
  char* end = nullptr;
  long r = std::strtol(s, &end, 10);
  bool ok = end != s && *end == ',';
  long c = 0;
  if (ok) {
    const char* s2 = end + 1;
    c = std::strtol(s2, &end, 10);
    ok = end != s2 && *end == 0;
  }
  if (!ok) {
    error = "'" + what + text + "': expected ROW,COL (two numbers, e.g. " + what + "5,10)";
    return false;
  }
  if (r < 1 || r > 25 || c < 1 || c > 80) {
    error = "'" + what + text + "': the cell is outside the 80 x 25 screen";
    return false;
  }
  row = static_cast<int>(r);
  col = static_cast<int>(c);
  return true;
}

}  // namespace

bool parse_key_name(const std::string& token, Key& key, std::string& error) {
  bool ctrl = false, alt = false, shift = false;
  std::string name = token;
  while (name.size() > 2 && name[1] == '-' && std::strchr("CMS", name[0])) {
    (name[0] == 'C' ? ctrl : name[0] == 'M' ? alt : shift) = true;
    name.erase(0, 2);
  }
  key = Key{};
  key.shift = static_cast<std::uint8_t>((ctrl ? kCtrl : 0) | (alt ? kAlt : 0) | (shift ? kLeftShift : 0));
  if (const KeyName* k = find_key_name(name)) return bios_key(k->make, key.shift, key);
  int code = one_char(name);
  if (code < 0) {
    error = "'" + token + "' is not a key (see --help for the KEYS syntax)";
    return false;
  }
  if (shift && !ctrl && !alt && !std::isalpha(code)) {
    error = "'" + token + "': write the shifted character itself instead of S-";
    return false;
  }
  if (!bios_char(static_cast<std::uint8_t>(code), key.shift, key)) {
    error = "'" + token + "': " + (alt ? "Alt" : "Ctrl") + " with this key gives no code on a PC keyboard";
    return false;
  }
  return true;
}

bool parse_keys(const std::string& keys, std::vector<ScriptEvent>& events, std::string& error) {
  std::vector<ScriptEvent> out;
  std::size_t i = 0;
  while (i < keys.size()) {
    if (keys[i] == ' ' || keys[i] == '\t' || keys[i] == '\n' || keys[i] == '\r') {
      ++i;
      continue;
    }
    std::size_t j = keys.find_first_of(" \t\r\n", i);
    if (j == std::string::npos) j = keys.size();
    std::string tok = keys.substr(i, j - i);
    i = j;
    ScriptEvent e;
    auto prefixed = [&](const char* p) {
      return tok.size() > std::strlen(p) && tok.compare(0, std::strlen(p), p) == 0;
    };
    if (prefixed("str:")) {
      std::string text = tok.substr(4);
      std::size_t k = 0;
      while (k < text.size()) {
        std::size_t start = k;
        char32_t cp = cp437::decode_utf8(text, k);
        int code = cp == 0xFFFD ? -1 : cp437::from_unicode(cp);
        if (code <= 0) {
          error = "'" + tok + "': '" + text.substr(start, k - start) + "' has no code page 437 code";
          return false;
        }
        e = ScriptEvent{};
        e.key.ch = static_cast<std::uint8_t>(code);
        out.push_back(e);
      }
    } else if (prefixed("click:") || prefixed("press:") || prefixed("release:") || prefixed("move:")) {
      std::string what = tok.substr(0, tok.find(':') + 1);
      e.kind = ScriptEvent::kMouse;
      if (!parse_cell(what, tok.substr(what.size()), e.row, e.col, error)) return false;
      if (what == "click:" || what == "press:") {
        e.buttons = 1;
        out.push_back(e);
      }
      if (what != "press:") {
        e.buttons = what == "move:" ? -1 : 0;  // a move keeps the buttons held
        out.push_back(e);
      }
    } else if (prefixed("wait:")) {
      std::string num = tok.substr(5);
      char* end = nullptr;
      double s = std::strtod(num.c_str(), &end);
      if (end == num.c_str() || *end != 0 || !std::isfinite(s) || s < 0 || s > 86400) {
        error = "'" + tok + "': expected a number of seconds, e.g. wait:0.5";
        return false;
      }
      e.kind = ScriptEvent::kWait;
      e.seconds = s;
      out.push_back(e);
    } else {
      if (!parse_key_name(tok, e.key, error)) return false;
      out.push_back(e);
    }
  }
  events.insert(events.end(), out.begin(), out.end());
  return true;
}

}  // namespace cdfkit::platform
