// cdf field: one field of the field editor on its own, to try a mask, a mode
// or a date or time layout before writing it into a module.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "fields/datefield.h"
#include "fields/editfield.h"
#include "platform/cp437.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/literal.h"
#include "util/dates.h"

namespace cdfkit::tools {
namespace {

// Runs the field editor on a single field in a framed window, then prints the key that ended the
// edit and the resulting text. The options common to interactive commands are taken out of the
// arguments first; takeoptions turns the rest into FieldOptions, and an error at either step ends
// the command before the screen is set up. run_field then works out the width and, inside
// run_interactive, sets the colours, opens the window and calls editdate, edittime or editfield.
// Key and text come back through captured variables and are printed only once run_interactive has
// returned 0.
constexpr const char* kUsage =
    "cdf field [--mask MASK] [--text TEXT] [--wide N] [--mode N] [--date FORMAT [--sep C] | --time FORMAT]\n"
    "                 [--headless] [--keys KEYS] [--screen[=attr|svg|html]]";

// Colour sets of the run: the screen behind, the field (its window is opened
// in the same set) and the frame.
constexpr i16 kBackdrop = 1;
constexpr i16 kField = 2;
constexpr int kMaxWide = 76;  // the frame and its shadow stay on an 80-column screen

// Filled by takeoptions, with mask, text and sep already in code page 437. Layout 0 is a valid
// date or time format, so -1 means not given there; a width starts at 1, so for wide 0 can mean
// not given.
struct FieldOptions {
  bstr mask, text, sep;
  bool hasmask = false, hastext = false, hassep = false;
  int wide = 0;
  i16 mode = 0;
  int date = -1, time = -1;
};

// A number in decimal or 0x hex, within lo..hi.
bool number(const std::string& s, long lo, long hi, long& out) {
  if (s.empty()) return false;
  // A bare "0x" is too short to count as hex: it is read as decimal, stops at the x and is
  // refused.
  const bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  const char* start = s.c_str() + (hex ? 2 : 0);
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old value left here
  // would refuse a good number.
  errno = 0;
  // The base is given outright, so "010" is ten and not octal eight. out is written before the
  // range check; use it only when the result is true.
  out = std::strtol(start, &end, hex ? 16 : 10);
  return errno == 0 && *end == '\0' && end != start && out >= lo && out <= hi;
}

// Arguments arrive as UTF-8; the toolkit works in code page 437.
bool tocp437(const std::string& s, bstr& out) {
  out.clear();
  // The loop has no increment of its own: decode_utf8 moves i past the character it read. The two
  // bytes of an e with acute accent thus become the one byte 0x82.
  for (std::size_t i = 0; i < s.size();) {
    const int code = cp437::from_unicode(cp437::decode_utf8(s, i));
    if (code < 0) return false;
    out += static_cast<char>(code);
  }
  return true;
}

bool takeoptions(const std::vector<std::string>& args, FieldOptions& o, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    const std::size_t eq = name.find('=');
    bool inline_value = false;
    // Only the first '=' splits, so --text=a=b gives the value "a=b". An argument without the
    // leading dashes stays whole for the error message.
    if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inline_value = true;
    }
    static const char* const kNames[] = {"--mask", "--text", "--wide", "--mode", "--date", "--time", "--sep"};
    bool known = false;
    for (const char* k : kNames) known = known || name == k;
    if (!known) {
      error =
          name.rfind("-", 0) == 0 ? "unknown option '" + name + "'" : "unexpected argument '" + name + "'";
      return false;
    }
    if (!inline_value) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      // Taken whatever it looks like, so a text may itself begin with dashes. The loop's own ++i
      // then steps past it.
      value = args[++i];
    }
    long n = 0;
    if (name == "--mask" || name == "--text" || name == "--sep") {
      bstr converted;
      if (!tocp437(value, converted)) {
        error = name + " has a character outside code page 437";
        return false;
      }
      if (name == "--mask") o.mask = converted, o.hasmask = true;
      // Cursor positions are 16-bit.
      if (converted.size() > 32767) {
        error = name + " is longer than 32767 characters";
        return false;
      }
      if (name == "--text") o.text = converted, o.hastext = true;
      if (name == "--sep") {
        // Counted after conversion, so a character of several UTF-8 bytes is still one. An empty
        // --sep= is refused here too.
        if (converted.size() != 1) {
          error = "--sep takes one character";
          return false;
        }
        o.sep = converted, o.hassep = true;
      }
    } else if (name == "--wide") {
      if (!number(value, 1, kMaxWide, n)) {
        error = "--wide takes a width from 1 to " + std::to_string(kMaxWide);
        return false;
      }
      o.wide = static_cast<int>(n);
    } else if (name == "--mode") {
      if (!number(value, 0, 0xFFFF, n)) {
        error = "--mode takes a number from 0 to 65535 (decimal or 0x hex)";
        return false;
      }
      // The mode word is 16 bits in a signed type: values from 32768 to 65535 pass the range check
      // but exceed i16, so they are wrapped into it.
      o.mode = wrap16(n);
    } else {
      // The format word is a layout plus, optionally, 8 to keep the text: 11 is layout 3 kept as
      // text.
      if (!number(value, 0, 15, n)) {
        error = name + " takes a format word from 0 to 15";
        return false;
      }
      (name == "--date" ? o.date : o.time) = static_cast<int>(n);
    }
  }
  // The combinations are checked after the loop so that the order of the options does not matter.
  // When several checks fail, the last message is the one reported. Success is an empty error, so
  // the caller must pass in an empty string.
  if (o.date >= 0 && o.time >= 0) error = "--date and --time exclude each other";
  if (o.hassep && o.date < 0) error = "--sep goes with --date";
  if ((o.date >= 0 || o.time >= 0) && (o.hasmask || o.wide))
    error = "a date or time field has its own mask and width";
  if (o.date >= 0 && o.hassep && o.sep != " " && o.sep != "/" && o.sep != "-")
    error = "--sep is a blank, / or -";
  return error.empty();
}

// Positions of a mask: its length without the tildes.
int maskwidth(bstr mask) {
  // maskcodes takes the tildes out of the mask it is given. The parameter is a copy, so the
  // caller's mask keeps them for editfield.
  IntArray codes;
  maskcodes(mask, codes);
  return static_cast<int>(mask.size());
}

void colours() {
  auto& t = screenstate().colortable;
  // The first index is 0 for the foreground and 1 for the background, the second is the colour
  // set. The frame's set is the field's plus one, so the table must reach kField + 1.
  t.redim(0, 1, 0, kField + 1);
  t(0, kBackdrop) = 7, t(1, kBackdrop) = 1;     // light grey on blue
  t(0, kField) = 0, t(1, kField) = 7;           // black on light grey
  t(0, kField + 1) = 15, t(1, kField + 1) = 7;  // the frame: white on light grey
}

[[gnu::cold]] int run_field(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Runs the field editor on one field in a framed window in the middle of the\n"
        "screen, to try a mask, a mode or a date or time layout. Escape, Enter and Tab\n"
        "end the edit; then it prints key=N (the key that ended it, -1 after a failed\n"
        "calculation) and the resulting text as a C-style string (\\r \\n \\e \\0 \\\\ \\\"\n"
        "and \\xHH).\n\n"
        "  --mask MASK    # digit, D digit or decimal point, U L B letters (to capitals,\n"
        "                 to lower case, as typed), A letter or digit, ; punctuation,\n"
        "                 C calculator character, G one of YNTF, blank anything;\n"
        "                 other characters are separators, ~ makes the next one a\n"
        "                 separator\n"
        "  --text TEXT    the starting text (for --date and --time the stored value)\n"
        "  --wide N       the field's width (default the mask's, or 20)\n"
        "  --mode N       the mode word, decimal or 0x hex: 0x1 overstrike, 0x2 scroll,\n"
        "                 0x4 clear on the first key, 0x10 beep, 0x20 keep the cursor,\n"
        "                 0x40 password, 0x80 sysclock, 0x100 calculator, 0x200 numeric,\n"
        "                 0x2000 measure only, 0x4000 display only\n"
        "  --date FORMAT  a date field: layout 0 mm/dd/yyyy, 1 mm/dd/yy, 2 dd/mm/yy,\n"
        "                 3 dd MON yy, 4 dd MON yyyy; + 8 keeps the text, not the day\n"
        "                 number; \"+\" and \"-\" step a day\n"
        "  --sep C        the date's separator: a blank, / or -\n"
        "  --time FORMAT  a time field: layout 0 and 2 hh:mm:ss, 1 hh:mm:ss.ff, 3 hh:mm,\n"
        "                 4 hh:mm:ss and a/p, 5 hh:mm and a/p; + 8 keeps the text, not\n"
        "                 the seconds; \"+\" and \"-\" step a second\n\n"
        "Exit 0 when the edit ended, 2 for usage errors or without a terminal.\n\n"
        "%s",
        kUsage, interactive_help().c_str());
    return 0;
  }
  std::vector<std::string> rest = argv;
  InteractiveOptions options;
  options.program = "cdf field";
  std::string error;
  // Must run before takeoptions, which refuses every option it does not know, --keys and --screen
  // among them.
  if (!take_interactive_options(rest, options, error)) return usage_error(error, kUsage);
  FieldOptions o;
  if (!takeoptions(rest, o, error)) return usage_error(error, kUsage);

  // An explicit width wins over the mask's; a mask of five positions without --wide gives 5, and
  // an empty mask counts as none and gives 20.
  int wide = o.wide ? o.wide : (o.hasmask && !o.mask.empty() ? maskwidth(o.mask) : 20);
  if (o.date >= 0) wide = datefieldwidth(static_cast<i16>(o.date));
  if (o.time >= 0) wide = timefieldwidth(static_cast<i16>(o.time));
  // A mask of 100 positions gets a window 76 wide, while editfield still receives the whole mask.
  // The clamp also keeps the value within the u8 of win.wide.
  wide = std::min(std::max(wide, 1), kMaxWide);

  i16 key = 0;
  bstr text = o.text;
  int rc = run_interactive(options, [&] {
    reset_toolkit();
    initglobals();
    mousesetup();
    colours();
    setcolorset(kBackdrop);
    clearscreen();
    WindowRec win;
    win.wide = static_cast<u8>(wide), win.high = 1;
    win.style = kStyleBox | kStyleShadow | kStyleHCenter | kStyleVCenter | kStyleClear;
    winopen(win, kField);
    // The field redraws only its frame (where the scroll indicator goes).
    WindowRec field = win;
    // Drops the shadow, centring and clearing flags that winopen was given for the window.
    field.style = kStyleBox;
    field.number = 0;
    i16 mode = o.mode;
    const bstr exits = "\x1b\r\t";
    if (o.date >= 0)
      key = editdate(field, text, static_cast<i16>(o.date), o.sep, exits, mode, kField);
    else if (o.time >= 0)
      key = edittime(field, text, static_cast<i16>(o.time), exits, mode, kField);
    else
      key = editfield(field, text, o.mask, exits, mode, kField);
    // The window stays: --screen shows the field as the edit left it.
    return 0;
  });
  // After a failed run key and text may hold nothing from an edit, so no result is printed and the
  // code is passed on.
  if (rc != 0) return end_command(rc);
  std::printf("key=%d\n%s\n", key, cliteral(text).c_str());
  return end_command(0);
}

const RegisterCommand field_cmd({"field", "try the field editor on one field", run_field});

}  // namespace
}  // namespace cdfkit::tools
