#include "platform/terminal_caps.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <map>

#include "platform/cp437.h"

namespace cdfkit::platform {
namespace {

// The VT100's line-drawing set, where the terminal names none of its own.
constexpr char kVt100Acs[] = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool names_utf8(const std::string& s) {
  std::string l = lower(s);
  return l.find("utf-8") != std::string::npos || l.find("utf8") != std::string::npos;
}

// terminfo strings may carry padding ("$<5>"), which is for the library's
// output routine, not for the terminal.
std::string without_padding(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      auto end = s.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

bool seven_bit(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

NarrowCharset narrow_charset(const TerminalFacts& f) {
  NarrowCharset n;
  std::string acsc = kVt100Acs;
  n.enter = "\x1b(0";
  n.leave = "\x1b(B";
  if (f.terminfo == TerminalFacts::kFound) {
    n.enter = without_padding(f.smacs);
    n.leave = without_padding(f.rmacs);
    n.setup = without_padding(f.enacs);
    if (!f.acsc.empty()) acsc = f.acsc;
  }
  bool usable =
      !n.enter.empty() && !n.leave.empty() && seven_bit(n.enter) && seven_bit(n.leave) && seven_bit(n.setup);
  if (!usable) n.enter.clear(), n.leave.clear(), n.setup.clear();
  std::map<char, char> letters;
  for (std::size_t i = 0; usable && i + 1 < acsc.size(); i += 2) {
    auto shown = static_cast<unsigned char>(acsc[i + 1]);
    if (shown > 0x20 && shown < 0x7F) letters[acsc[i]] = acsc[i + 1];
  }
  for (int code = 0; code < 256; ++code) {
    auto c = static_cast<std::uint8_t>(code);
    auto i = static_cast<std::size_t>(code);
    n.byte[i] = cp437::ascii_stand_in(c);
    n.line_drawing[i] = false;
    if (code >= 0x20 && code < 0x7F) continue;
    auto it = letters.find(cp437::line_drawing_letter(c));
    if (it != letters.end()) {
      n.byte[i] = it->second;
      n.line_drawing[i] = true;
    }
  }
  return n;
}

}  // namespace

TerminalCaps decide_terminal_caps(const TerminalFacts& f, std::string* warning) {
  TerminalCaps c;
  c.term = f.term;
  c.linux_console = f.term.rfind("linux", 0) == 0;
  c.rxvt = f.term.rfind("rxvt", 0) == 0;
  auto warn = [&](const std::string& w) {
    if (warning && !w.empty()) *warning += (warning->empty() ? "" : "; ") + w;
  };
  if (!f.term_set || f.term.empty()) {
    c.refusal =
        "TERM is not set, so the type of this terminal is unknown: set TERM to it (for example "
        "TERM=xterm-256color), or run with --headless";
  } else if (f.term == "dumb" || (f.terminfo == TerminalFacts::kFound && !f.cup)) {
    c.refusal = "TERM=" + f.term +
                " names a terminal that cannot move its cursor, which the screen needs: run with --headless, "
                "or set TERM to the terminal's real type (for example TERM=xterm-256color)";
  }
  if (f.terminfo == TerminalFacts::kFound) {
    // The console has no smcup in its entry but the mode in newer kernels;
    // its screen is cleared on the way in and out anyway.
    c.alternate_screen = f.smcup || c.linux_console;
    c.mouse = f.kmous && !c.linux_console;
    c.colours = std::max(0, f.colors);
    c.scroll_region = f.csr && f.ri;
    c.reverse_index = f.ri;
    // Both or neither: a mode switched on must be switched off again.
    std::string on = without_padding(f.smkx), off = without_padding(f.rmkx);
    if (!on.empty() && !off.empty() && seven_bit(on) && seven_bit(off)) {
      c.keypad_on = on;
      c.keypad_off = off;
    }
  } else {
    // A type the database does not know (a new terminal whose entry is not
    // installed here): what current terminals all have, and 256 colours
    // where the name says so.
    c.mouse = !c.linux_console;
    if (f.term.find("256color") != std::string::npos) c.colours = 256;
  }
  c.monochrome = c.colours < 8;

  bool direct = f.colorterm == "truecolor" || f.colorterm == "24bit" || f.rgb || f.colors >= (1 << 24);
  std::string palette = lower(f.palette);
  warn(terminal_settings_warning(f));
  if (c.monochrome || palette == "terminal")
    c.colour_mode = ColourMode::kTerminal;
  else if (direct)
    c.colour_mode = ColourMode::kDirect;
  else if (palette == "vga" && c.colours >= 256)
    c.colour_mode = ColourMode::kNearest256;

  c.utf8 = decide_utf8(f);
  if (!c.utf8) c.narrow = narrow_charset(f);
  return c;
}

std::string terminal_settings_warning(const TerminalFacts& f) {
  std::string w;
  const std::string palette = lower(f.palette);
  if (!palette.empty() && palette != "terminal" && palette != "vga")
    w = "CDFKIT_PALETTE=" + f.palette + " is not one of terminal, vga; using the default";
  if (!f.utf8_setting.empty() && f.utf8_setting != "1" && f.utf8_setting != "0")
    w += (w.empty() ? "" : "; ") + ("CDFKIT_UTF8=" + f.utf8_setting + " is not 1 or 0; following the locale");
  return w;
}

std::string terminal_settings_warning() {
  TerminalFacts f;
  f.palette = env("CDFKIT_PALETTE");
  f.utf8_setting = env("CDFKIT_UTF8");
  return terminal_settings_warning(f);
}

bool decide_utf8(const TerminalFacts& f) {
  if (f.utf8_setting == "1") return true;
  if (f.utf8_setting == "0") return false;
  return names_utf8(f.codeset);
}

namespace {

void gather_locale_facts(TerminalFacts& f) {
  // The locale's character set, without changing the program's locale (the
  // toolkit's byte handling must not depend on it). The variable that sets
  // the character set, the first of these that is not empty, names it
  // where it says UTF-8; only other names need the locale itself (loading
  // it maps the system's character tables and reads its aliases).
  std::string named;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (!env(name).empty()) {
      named = env(name);
      break;
    }
  if (names_utf8(named)) {
    f.codeset = "UTF-8";
  } else {
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    std::string before = now ? now : "C";
    if (std::setlocale(LC_CTYPE, "")) {
      const char* cs = nl_langinfo(CODESET);
      f.codeset = cs ? cs : "";
    } else {
      // A locale the system does not have (common over ssh): its name still
      // tells what the user's terminal speaks.
      f.codeset = named;
    }
    std::setlocale(LC_CTYPE, before.c_str());
  }
  f.utf8_setting = env("CDFKIT_UTF8");
}

}  // namespace

TerminalFacts gather_terminal_facts() {
  TerminalFacts f;
  const char* term = std::getenv("TERM");
  f.term_set = term != nullptr;
  f.term = term ? term : "";
  if (!f.term.empty()) query_terminfo(f.term, f);
  gather_locale_facts(f);
  f.colorterm = env("COLORTERM");
  f.palette = env("CDFKIT_PALETTE");
  return f;
}

bool detect_utf8() {
  TerminalFacts f;
  gather_locale_facts(f);
  return decide_utf8(f);
}

TerminalCaps detect_terminal_caps(std::string* warning) {
  return decide_terminal_caps(gather_terminal_facts(), warning);
}

}  // namespace cdfkit::platform
