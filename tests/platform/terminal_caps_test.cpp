/*
 * Checks how the facts known about a terminal become the choices the host works by. The tests of
 * the decision fill a TerminalFacts by hand, often through entry(), change the fields in question
 * and compare what decide_terminal_caps returns, so their rows show which fact wins over which.
 * Others go one step back and fill the facts through query_terminfo or gather_terminal_facts,
 * which makes them depend on the machine's terminfo database or on the process environment. Checks
 * on the database are skipped or cut short where terminfo is not built in.
 */
#include "platform/terminal_caps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cdfkit::platform {
namespace {

// An entry as terminfo gives it.
TerminalFacts entry(const std::string& term, int colors, bool smcup, bool kmous) {
  // The scroll, keypad, palette and COLORTERM fields stay at their defaults, so a test about one
  // of them has to set it after this call.
  TerminalFacts f;
  f.term_set = true;
  f.term = term;
  f.terminfo = TerminalFacts::kFound;
  f.cup = true;
  // -1 stands for an entry that gives no colour count; the tests expect monochrome from it.
  f.colors = colors;
  f.smcup = smcup;
  f.kmous = kmous;
  // Pairs of a VT100 line-drawing name and the byte that draws it. Here both halves are equal, so
  // the terminal draws 'q' (a horizontal line) with the byte 'q'.
  f.acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  f.smacs = "\x1b(0";
  f.rmacs = "\x1b(B";
  f.codeset = "UTF-8";
  return f;
}

TEST(TerminalCaps, TerminalsThatCannotShowTheScreenAreRefused) {
  TerminalFacts unset;
  TerminalFacts dumb = entry("dumb", -1, false, false);
  // The entry is found but cannot address the cursor, which alone must be enough to refuse it.
  dumb.cup = false;
  TerminalFacts printer = entry("lpr", -1, false, false);
  printer.cup = false;
  TerminalFacts unknown_dumb;  // no database at all: the name alone says it
  unknown_dumb.term_set = true;
  unknown_dumb.term = "dumb";
  // Only the first element spells out std::pair: the list's element type is deduced from it, and
  // the braced elements after it convert to that type.
  for (const auto& [f, names] : {std::pair{unset, "TERM is not set"},
                                 {dumb, "TERM=dumb"},
                                 {printer, "TERM=lpr"},
                                 {unknown_dumb, "TERM=dumb"}}) {
    TerminalCaps c = decide_terminal_caps(f);
    EXPECT_NE(c.refusal.find(names), std::string::npos) << c.refusal;
    EXPECT_NE(c.refusal.find("--headless"), std::string::npos) << c.refusal;
  }
  // The counter-check: an empty refusal means accepted, even without an alternate screen or a
  // mouse.
  for (const char* fine : {"vt100", "xterm-256color", "linux"})
    EXPECT_EQ(decide_terminal_caps(entry(fine, 8, false, false)).refusal, "") << fine;
}

TEST(TerminalCaps, WhatTheEntrySaysIsWhatIsUsed) {
  struct Case {
    TerminalFacts facts;
    // Expected results, in the order of the rows below. xterm-mono shows that lacking colours
    // takes neither the alternate screen nor the mouse away; linux is the row where the alternate
    // screen is used although the entry has no smcup.
    bool alternate_screen, mouse, monochrome;
  } cases[] = {
      {entry("vt100", -1, false, false), false, false, true},
      {entry("vt220", -1, false, false), false, false, true},
      {entry("xterm-mono", -1, true, true), true, true, true},
      {entry("screen", 8, true, true), true, true, false},
      {entry("xterm-256color", 256, true, true), true, true, false},
      {entry("linux", 8, false, false), true, false, false},  // the console's own mode, cleared anyway
  };
  for (const Case& c : cases) {
    TerminalCaps caps = decide_terminal_caps(c.facts);
    EXPECT_EQ(caps.alternate_screen, c.alternate_screen) << c.facts.term;
    EXPECT_EQ(caps.mouse, c.mouse) << c.facts.term;
    EXPECT_EQ(caps.monochrome, c.monochrome) << c.facts.term;
  }
  // A type the database does not know (or no database): a current terminal.
  TerminalFacts kitty;
  kitty.term_set = true;
  kitty.term = "xterm-kitty";
  // cup, smcup and kmous are left unset here, yet the terminal must be accepted with everything
  // on: with no entry, an unset field means unknown, not absent.
  kitty.terminfo = TerminalFacts::kNoEntry;
  TerminalCaps caps = decide_terminal_caps(kitty);
  EXPECT_TRUE(caps.refusal.empty());
  EXPECT_TRUE(caps.alternate_screen && caps.mouse && !caps.monochrome);
  // No colour count is filled in; the 256 stands in the name only, and the vga palette must still
  // get the nearest of 256 entries.
  kitty.term = "xterm-kitty-256color";
  kitty.palette = "vga";
  EXPECT_EQ(decide_terminal_caps(kitty).colour_mode, ColourMode::kNearest256);
  EXPECT_TRUE(decide_terminal_caps(entry("linux", 8, false, false)).linux_console);
  EXPECT_TRUE(decide_terminal_caps(entry("rxvt-unicode", 88, true, true)).rxvt);
}

TEST(TerminalCaps, ColourModeFollowsColortermAndThePaletteSetting) {
  // Neighbouring rows show the precedence. COLORTERM gives direct colour even with a count of 8,
  // the palette setting "terminal" overrides COLORTERM, and a count of -1 overrides both. The vga
  // setting without direct colour works with 256 colours but falls back to the terminal's own with
  // 8.
  struct Case {
    int colors;
    const char* colorterm;
    const char* palette;
    ColourMode mode;
  } cases[] = {
      {256, "", "", ColourMode::kTerminal},
      {256, "truecolor", "", ColourMode::kDirect},
      {8, "24bit", "", ColourMode::kDirect},
      {256, "truecolor", "terminal", ColourMode::kTerminal},
      {256, "", "vga", ColourMode::kNearest256},
      {256, "truecolor", "VGA", ColourMode::kDirect},
      {8, "", "vga", ColourMode::kTerminal},            // no cube to take the nearest entries from
      {1 << 24, "", "", ColourMode::kDirect},           // a direct-colour entry says so itself
      {-1, "truecolor", "vga", ColourMode::kTerminal},  // monochrome
  };
  for (const Case& c : cases) {
    // The name says 256color in every row, so the rows with 8 and -1 also prove that the entry's
    // count beats the name.
    TerminalFacts f = entry("xterm-256color", c.colors, true, true);
    f.colorterm = c.colorterm;
    f.palette = c.palette;
    EXPECT_EQ(decide_terminal_caps(f).colour_mode, c.mode)
        << c.colors << " " << c.colorterm << " " << c.palette;
  }
  TerminalFacts f = entry("xterm-256color", 256, true, true);
  // An unknown setting is not an error: the mode is the one an unset palette gives, and the
  // warning quotes the variable with its value.
  f.palette = "sepia";
  std::string warning;
  EXPECT_EQ(decide_terminal_caps(f, &warning).colour_mode, ColourMode::kTerminal);
  EXPECT_NE(warning.find("CDFKIT_PALETTE=sepia"), std::string::npos) << warning;
}

TEST(TerminalCaps, CharacterSetFollowsTheLocaleUnlessToldOtherwise) {
  struct Case {
    const char* codeset;
    // Empty means not set, so the codeset decides; "1" and "0" override it in either direction.
    const char* setting;
    bool utf8;
  } cases[] = {
      {"UTF-8", "", true},           {"utf8", "", true},
      {"ANSI_X3.4-1968", "", false}, {"ISO-8859-1", "", false},
      {"ANSI_X3.4-1968", "1", true}, {"UTF-8", "0", false},
  };
  for (const Case& c : cases) {
    TerminalFacts f = entry("xterm", 8, true, true);
    f.codeset = c.codeset;
    f.utf8_setting = c.setting;
    EXPECT_EQ(decide_terminal_caps(f).utf8, c.utf8) << c.codeset << " " << c.setting;
  }
  TerminalFacts f = entry("xterm", 8, true, true);
  f.utf8_setting = "yes";
  std::string warning;
  // The result is dropped on purpose, as only the warning matters here.
  decide_terminal_caps(f, &warning);
  EXPECT_NE(warning.find("CDFKIT_UTF8=yes"), std::string::npos) << warning;
}

TEST(TerminalCaps, NarrowCharsetTakesTheTerminalsLineDrawingSet) {
  // Holds for plain char of either signedness: a byte of 0x80 or more is negative and fails the
  // first bound, or is above 0x7F and fails the second.
  auto seven_bit_printable = [](const NarrowCharset& n) {
    return std::all_of(n.byte.begin(), n.byte.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  };
  // GNU screen's entry: the set by SO, once ESC ) 0 has made it the second one.
  TerminalFacts screen = entry("screen", 8, true, true);
  screen.codeset = "ANSI_X3.4-1968";
  // Unlike the string in entry(), this one also names arrows and the solid block: '+' is the right
  // arrow and '0' the block, which is why 0x1A and 0xDB count as line drawing below.
  screen.acsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
  screen.smacs = "\x0e";
  screen.rmacs = "\x0f";
  screen.enacs = "\x1b(B\x1b)0";
  NarrowCharset n = decide_terminal_caps(screen).narrow;
  EXPECT_EQ(n.enter, "\x0e");
  EXPECT_EQ(n.leave, "\x0f");
  EXPECT_EQ(n.setup, "\x1b(B\x1b)0");
  EXPECT_TRUE(seven_bit_printable(n));
  // The table is indexed by the PC character code. The set has single lines only, so the double
  // corner 0xC9 and the single one 0xDA both become 'l'. Accented letters lose their accent (0x82
  // gives 'e') and are sent outside the set, and code 0 must come out as a space.
  struct Case {
    std::uint8_t code;
    char byte;
    bool line_drawing;
  } cases[] = {{0xDA, 'l', true},  {0xC9, 'l', true},  {0xCD, 'q', true},  {0xBA, 'x', true},
               {0xCE, 'n', true},  {0xB1, 'a', true},  {0xDB, '0', true},  {0x1A, '+', true},
               {0x82, 'e', false}, {0x9A, 'U', false}, {0xE1, 'B', false}, {'A', 'A', false},
               {0, ' ', false}};
  for (const Case& c : cases) {
    // The cast makes a failure print the code as a number; a std::uint8_t would be streamed as a
    // character.
    EXPECT_EQ(n.byte[c.code], c.byte) << int(c.code);
    EXPECT_EQ(n.line_drawing[c.code], c.line_drawing) << int(c.code);
  }
  // No entry: the VT100's set by ESC ( 0, which has no block and no arrows.
  TerminalFacts none;
  none.term_set = true;
  none.term = "xterm-kitty";
  none.terminfo = TerminalFacts::kNoEntry;
  none.codeset = "ANSI_X3.4-1968";
  n = decide_terminal_caps(none).narrow;
  EXPECT_EQ(n.enter, "\x1b(0");
  EXPECT_EQ(n.leave, "\x1b(B");
  EXPECT_TRUE(n.line_drawing[0xC4]);
  EXPECT_EQ(n.byte[0xDB], '#');
  EXPECT_EQ(n.byte[0x1A], '>');
  // An entry without a line-drawing set: plain stand-ins throughout, and
  // the padding of the ones there are is not for the terminal.
  TerminalFacts plain = entry("sun", 8, false, false);
  plain.codeset = "ANSI_X3.4-1968";
  // acsc is still filled from entry(), but without a sequence to switch the set on it must go
  // unused.
  plain.smacs = plain.rmacs = "";
  n = decide_terminal_caps(plain).narrow;
  EXPECT_EQ(n.byte[0xC9], '+');
  EXPECT_EQ(n.byte[0xCD], '=');
  EXPECT_EQ(n.byte[0xB3], '|');
  EXPECT_FALSE(n.line_drawing[0xC9]);
  EXPECT_TRUE(seven_bit_printable(n));
  TerminalFacts padded = entry("vt100", -1, false, false);
  padded.codeset = "C";
  // $<2> is terminfo's notation for a delay of 2 ms. Sent as it stands it would appear as text on
  // the screen.
  padded.smacs = "\x0e$<2>";
  padded.rmacs = "\x0f$<2>";
  EXPECT_EQ(decide_terminal_caps(padded).narrow.enter, "\x0e");
}

// The database of this machine (Debian's ncurses-base has these entries).
TEST(TerminalCaps, TerminfoIsAsked) {
  if (!terminfo_built_in()) GTEST_SKIP() << "built without terminfo";
  TerminalFacts f;
  ASSERT_TRUE(query_terminfo("xterm-256color", f));
  if (f.terminfo != TerminalFacts::kFound) GTEST_SKIP() << "no xterm-256color entry here";
  EXPECT_TRUE(f.cup && f.smcup && f.kmous);
  EXPECT_EQ(f.colors, 256);
  TerminalFacts vt100;
  ASSERT_TRUE(query_terminfo("vt100", vt100));
  EXPECT_TRUE(vt100.cup);
  EXPECT_FALSE(vt100.smcup);
  EXPECT_EQ(vt100.colors, -1);
  EXPECT_FALSE(vt100.acsc.empty());
  TerminalFacts dumb;
  ASSERT_TRUE(query_terminfo("dumb", dumb));
  EXPECT_FALSE(dumb.cup);
  TerminalFacts none;
  // The return value only says that the database could be asked, so an unknown type still gives
  // true; whether an entry exists is in the terminfo field.
  EXPECT_TRUE(query_terminfo("no-such-terminal-type", none));
  EXPECT_EQ(none.terminfo, TerminalFacts::kNoEntry);
}

}  // namespace
// Scrolling a band of rows needs the region and the reverse index from the
// entry; a type the database does not know is taken to have them.
TEST(TerminalCaps, ScrollRegionWhereTheEntryHasOne) {
  TerminalFacts with = entry("xterm-256color", 256, true, true);
  // entry() sets neither, so both are given here; the copies below take away one at a time to show
  // that the region needs both.
  with.csr = with.ri = true;
  EXPECT_TRUE(decide_terminal_caps(with).scroll_region);
  TerminalFacts without = with;
  without.csr = false;  // ansi
  EXPECT_FALSE(decide_terminal_caps(without).scroll_region);
  without = with;
  without.ri = false;
  EXPECT_FALSE(decide_terminal_caps(without).scroll_region);
  EXPECT_FALSE(decide_terminal_caps(without).reverse_index) << "no ESC M either";
  EXPECT_TRUE(decide_terminal_caps(with).reverse_index);
  TerminalFacts unknown;
  unknown.term_set = true;
  unknown.term = "xterm-kitty";
  unknown.terminfo = TerminalFacts::kNoEntry;
  EXPECT_TRUE(decide_terminal_caps(unknown).scroll_region);
  // Returning instead of skipping lets the checks above count as passed; a skip would mark the
  // whole test as skipped.
  if (!terminfo_built_in()) return;
  TerminalFacts xterm, ansi;
  ASSERT_TRUE(query_terminfo("xterm-256color", xterm));
  ASSERT_TRUE(query_terminfo("ansi", ansi));
  if (xterm.terminfo == TerminalFacts::kFound) {
    EXPECT_TRUE(xterm.csr && xterm.ri);
  }
  if (ansi.terminfo == TerminalFacts::kFound) {
    EXPECT_FALSE(ansi.csr);
  }
}

}  // namespace cdfkit::platform

namespace cdfkit::platform {
namespace {

// The keypad's application mode comes from the entry: both sequences or
// neither, without padding; a type the database does not know gets none.
TEST(TerminalCaps, KeypadModeFromTheEntry) {
  struct Case {
    // What the entry gives, then what must be sent. A sequence such as "\x1b[?1h\x1b=$<5>" loses
    // its delay, and one without its counterpart is dropped altogether, since the mode could not
    // be switched off again.
    const char *smkx, *rmkx, *on, *off;
  } cases[] = {
      {"\x1b[?1h\x1b=", "\x1b[?1l\x1b>", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>"},  // xterm
      {"\x1b=", "\x1b>", "\x1b=", "\x1b>"},                                  // rxvt
      {"\x1b[?1h\x1b=$<5>", "\x1b[?1l\x1b>", "\x1b[?1h\x1b=", "\x1b[?1l\x1b>"},
      {"\x1b[?1h\x1b=", "", "", ""},  // no way back: not switched on
      {"", "", "", ""},               // the Linux console
  };
  for (const Case& c : cases) {
    TerminalFacts f = entry("xterm-256color", 256, true, true);
    f.smkx = c.smkx;
    f.rmkx = c.rmkx;
    TerminalCaps caps = decide_terminal_caps(f);
    // PrintToString escapes the control bytes, so a failure message does not switch the mode of
    // the terminal it is read on.
    EXPECT_EQ(caps.keypad_on, c.on) << testing::PrintToString(c.smkx);
    EXPECT_EQ(caps.keypad_off, c.off) << testing::PrintToString(c.smkx);
  }
  TerminalFacts unknown;
  unknown.term_set = true;
  unknown.term = "xterm-kitty";
  unknown.terminfo = TerminalFacts::kNoEntry;
  EXPECT_EQ(decide_terminal_caps(unknown).keypad_on, "");
  if (!terminfo_built_in()) return;
  TerminalFacts xterm;
  ASSERT_TRUE(query_terminfo("xterm-256color", xterm));
  if (xterm.terminfo == TerminalFacts::kFound) {
    EXPECT_EQ(xterm.smkx, "\x1b[?1h\x1b=");
    EXPECT_EQ(xterm.rmkx, "\x1b[?1l\x1b>");
  }
}

// The locale's variables set for one test, put back after it.
class LocaleVariables {
 public:
  // A null argument unsets the variable, while "" sets it to an empty value; the tests need both
  // cases.
  LocaleVariables(const char* all, const char* ctype, const char* lang) {
    set("LC_ALL", all);
    set("LC_CTYPE", ctype);
    set("LANG", lang);
  }
  ~LocaleVariables() {
    // A variable that did not exist before is removed, not set to empty. Each name is saved once,
    // so the order of restoring does not matter.
    for (auto& [name, old] : saved_)
      if (old)
        setenv(name.c_str(), old->c_str(), 1);
      else
        unsetenv(name.c_str());
  }
  // A copy would restore the variables a second time, possibly over values set in between.
  LocaleVariables(const LocaleVariables&) = delete;
  LocaleVariables& operator=(const LocaleVariables&) = delete;

 private:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied before the variable changes, because the pointer from getenv may not
    // survive setenv or unsetenv.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The character set follows the variable that sets it (LC_ALL before
// LC_CTYPE before LANG, an empty one counting as unset), whether or not the
// system has that locale, and the program's own locale is left as it was.
TEST(TerminalCaps, CodesetFromTheVariableThatSetsIt) {
  struct Case {
    const char *all, *ctype, *lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, "C.UTF-8", true}, {"C", nullptr, "C.UTF-8", false},
      {nullptr, "C", "C.UTF-8", false},    {"", "", "zz_ZZ.utf8", true},
      {nullptr, "zz_ZZ.UTF-8", "C", true}, {nullptr, nullptr, "zz_ZZ.ISO-8859-15", false},
      {nullptr, nullptr, nullptr, false},
  };
  // A null locale only asks for the current one. The answer is copied, as a later setlocale call
  // may overwrite the string it points to.
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  for (const auto& c : cases) {
    // Destroyed at the end of each round, so every row starts from the real environment and not
    // from the row before.
    LocaleVariables v(c.all, c.ctype, c.lang);
    const TerminalFacts f = gather_terminal_facts();
    EXPECT_EQ(decide_terminal_caps(f).utf8, c.utf8)
        << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-") << " " << (c.lang ? c.lang : "-") << ": "
        << f.codeset;
    EXPECT_EQ(detect_utf8(), c.utf8) << "the same answer without terminfo";
    EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);
  }
  LocaleVariables missing(nullptr, nullptr, "zz_ZZ.ISO-8859-15");
  // For a locale the system lacks, the variable's whole value is reported, not just the part after
  // the dot.
  EXPECT_EQ(gather_terminal_facts().codeset, "zz_ZZ.ISO-8859-15");
}

}  // namespace
}  // namespace cdfkit::platform
