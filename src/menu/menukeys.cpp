/*
 * Turns the text of menu lines into the codes by which keys are recognised, with 0 for no key.
 * keynamecode translates a key written in words, and menukeycode applies it to the HK field of a
 * whole line. menuhotletter finds the scan code of a top item's letter, and menutopcodes stores it
 * in the shared hot-key codes at negative indexes, which must already reach down to -topcount.
 */
#include "menu/menukeys.h"

#include <array>
#include <utility>

#include "menu/menuline.h"

namespace cdfkit {

namespace {

struct NamedKey {
  const char* name;
  u8 ctrl, shift;
};

// Named keys with Ctrl and with Shift (0: no such key).
constexpr std::array<NamedKey, 12> kNamed{{
    {"ENTER", 10, 0},
    {"BKSP", 127, 0},
    {"HOME", 119, 219},
    {"PGUP", 132, 221},
    {"LEFT", 115, 223},
    {"RIGHT", 116, 225},
    {"END", 117, 227},
    {"PGDN", 118, 229},
    {"UP", 141, 220},
    {"DOWN", 145, 228},
    {"INS", 146, 230},
    {"DEL", 147, 231},
}};

const NamedKey* named(const bstr& key) {
  for (const auto& k : kNamed)
    if (key == k.name) return &k;
  return nullptr;
}

}  // namespace

u8 keynamecode(const bstr& name) {
  if (name.empty()) return 0;
  const bstr upper = ucase(name);
  const long hyphen = instr(upper, "-");
  bstr modifier = hyphen > 0 ? rtrim(left(upper, hyphen - 1)) : upper;
  bstr key = hyphen > 0 ? trim(mid(upper, hyphen + 1)) : bstr();
  // A name without a modifier stands in both variables: "F10" matches no modifier below and ends
  // as 58 + 10 = 68.
  if (key.empty()) key = modifier;

  long code = 0;
  const NamedKey* nk = named(key);
  // Ctrl-X gives 88 + 84 = 172. Ctrl-F2 also passes the letter test, as F, so the function-key
  // step must come later to replace that code with 93 + 2 = 95.
  if (modifier == "CTRL") {
    if (nk)
      code = nk->ctrl;
    else if (key >= "A" && key <= "Z")
      code = static_cast<u8>(key[0]) + 84;
  } else if (modifier == "SHIFT") {
    if (nk) code = nk->shift;
  } else if (modifier == "ALT") {
    if (key >= "1" && key <= "9")
      code = static_cast<long>(val(key)) + 119;
    else if (key == "0")
      code = 129;
    else if (key == "-")
      code = 130;
    else if (key == "+")
      code = 131;
  }

  // Function keys: the keyboard's own scan codes, whatever the table gave.
  if (key.size() >= 2 && key[0] == 'F') {
    long base = 58;
    if (modifier == "CTRL")
      base = 93;
    else if (modifier == "ALT")
      base = 103;
    else if (modifier == "SHIFT" && !nk)
      base = 83;
    code = base + static_cast<long>(val(key.substr(1)));
  }
  return wrap8(code);
}

u8 menukeycode(const bstr& line) {
  bstr text, optionnames, hotkeyname, hotkeytext, extra;
  i16 kind = 0, option = 0;
  // Only a lock is refused here: a line with an error still yields its key if the HK field stands
  // before the error.
  if (menuparse(line, text, optionnames, kind, option, hotkeyname, hotkeytext, extra) == 2) return 0;
  return keynamecode(hotkeyname);
}

}  // namespace cdfkit

#include "menu/menustate.h"
#include "util/strings.h"

namespace cdfkit {

u8 menuhotletter(const bstr& line) {
  // Scan codes of the keys "@" (none) and A to Z, two digits each.
  static const char kScans[] = "003048463218333435233637385049242516193120224717452144";
  if (line.empty()) return 0;
  int code = static_cast<u8>(ucase(line.substr(0, 1))[0]);
  for (char c : line)
    if (c >= 'A' && c <= 'Z') {
      code = c;
      break;
    }
  // Digits and signs below "@" share its entry, which means no key.
  if (code < 64) code = 64;
  if (code > 90) return 0;
  // Two digits per letter: A is entry 1, so characters 2 and 3, "30", give 30.
  const int i = code - 64;
  return static_cast<u8>((kScans[2 * i] - '0') * 10 + (kScans[2 * i + 1] - '0'));
}

void menutopcodes(const bstr& topmenu, StrArray& itemkeys, i16 topcount) {
  StrArray lines;
  i16 n = 0;
  parse(topmenu, lines, n, ",");
  for (i16 t = 1; t <= topcount; ++t) {
    itemkeys(-t) = chr(t);
    // A locked item is not choosable, by Alt and its letter neither.
    bool locked = false;
    // The first element of a menu string is the menu's own key, so item t is element t + 1. Top
    // items beyond the string's end get code 0.
    if (t + 1 <= n) {
      bstr text, names, hkname, hktext, extra;
      i16 kind = 0, option = 0;
      locked = menuparse(lines(t + 1), text, names, kind, option, hkname, hktext, extra) == 2;
    }
    menuhotcodes()(-t) = t + 1 <= n && !locked ? menuhotletter(lines(t + 1)) : 0;
  }
}

}  // namespace cdfkit
