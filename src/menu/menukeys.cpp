#include "menu/menukeys.h"

#include "menu/menuline.h"
#include "platform/bios_keys.h"
#include "platform/key_names.h"
#include "screen/input.h"
#include "screen/keyname.h"

namespace cdfkit {

namespace {

// What Ctrl and a named key give: Ctrl+Enter and Ctrl+Bksp a character
// (10, 127), the others their extended code.
u8 ctrlcode(const platform::KeyName& name) {
  platform::Key key;
  platform::bios_key(name.make, platform::kCtrl, key);
  return key.ch != 0 ? key.ch : key.scan;
}

// What Shift and a named key give: the key's own extended code shifted as
// getevent shifts Ins and Del; 0 for a key that gives a character.
u8 shiftcode(const platform::KeyName& name) {
  platform::Key key;
  platform::bios_key(name.make, 0, key);
  return key.ch != 0 ? 0 : wrap8(key.scan + kScanShifted);
}

// A key name's modifier part and key part, upper case.
void splitname(const bstr& name, bstr& modifier, bstr& key) {
  const bstr upper = ucase(name);
  const long hyphen = instr(upper, "-");
  modifier = hyphen > 0 ? rtrim(left(upper, hyphen - 1)) : upper;
  key = hyphen > 0 ? trim(mid(upper, hyphen + 1)) : bstr();
  if (key.empty()) key = modifier;
}

// The make code of a function key part "F1" to "F12"; 0 for another text.
u8 functionkey(const bstr& key) {
  if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
  for (std::size_t i = 1; i < key.size(); ++i)
    if (key[i] < '0' || key[i] > '9') return 0;
  const long n = cintclamp(val(key.substr(1)));
  if (n >= 1 && n <= 10) return wrap8(platform::kMakeF1 + n - 1);
  if (n == 11) return platform::kMakeF11;
  if (n == 12) return platform::kMakeF12;
  return 0;
}

// What getevent compares with the hot codes when the key a name names is
// pressed with its modifier; -1 when the name names no key.
i16 pressedcode(const bstr& modifier, const bstr& key) {
  u8 shift = 0;
  if (modifier == "CTRL")
    shift = platform::kCtrl;
  else if (modifier == "ALT")
    shift = platform::kAlt;
  else if (modifier == "SHIFT")
    shift = platform::kLeftShift;
  else if (modifier != key)
    return -1;
  platform::Key pressed;
  bool known = false;
  if (const platform::KeyName* nk = platform::find_hot_name(key))
    known = platform::bios_key(nk->make, shift, pressed);
  else if (const u8 make = functionkey(key); make != 0)
    known = platform::bios_key(make, shift, pressed);
  else if (key.size() == 1)
    // "+" is on the key of "=": Alt with it gives that key's code.
    known = platform::bios_char(static_cast<u8>(key[0]), shift, pressed) ||
            (key == "+" && platform::bios_char('=', shift, pressed));
  if (!known) return -1;
  i16 ch = pressed.ch, scan = pressed.ch != 0 ? i16{0} : i16{pressed.scan};
  eventcodes(ch, scan, shift);
  return scan;
}

}  // namespace

HotKeyFate hotkeyfate(const bstr& name, bstr& other) {
  other.clear();
  const u8 code = keynamecode(name);
  if (code == 0) return HotKeyFate::kNoKey;
  bstr modifier, key;
  splitname(name, modifier, key);
  if (pressedcode(modifier, key) == code) return HotKeyFate::kFires;
  other = scanname(code);
  if (other.empty()) other = keyname(0, code, platform::kAlt);
  return other.empty() ? HotKeyFate::kNever : HotKeyFate::kOtherKey;
}

u8 keynamecode(const bstr& name) {
  if (name.empty()) return 0;
  bstr modifier, key;
  splitname(name, modifier, key);

  long code = 0;
  const platform::KeyName* nk = platform::find_hot_name(key);
  if (modifier == "CTRL") {
    if (nk)
      code = ctrlcode(*nk);
    else if (key >= "A" && key <= "Z")
      code = kScanCtrlA + (static_cast<u8>(key[0]) - 'A');
  } else if (modifier == "SHIFT") {
    if (nk) code = shiftcode(*nk);
  } else if (modifier == "ALT") {
    if (key >= "1" && key <= "9")
      code = cintclamp(val(key)) + kScanAlt1 - 1;
    else if (key == "0")
      code = kScanAlt0;
    else if (key == "-")
      code = kScanAltMinus;
    else if (key == "+")
      code = kScanAltEqual;  // the key that carries "+"
  }

  // Function keys: the keyboard's own scan codes, whatever the table gave.
  if (key.size() >= 2 && key[0] == 'F') {
    long first = kScanF1;
    if (modifier == "CTRL")
      first = kScanCtrlF1;
    else if (modifier == "ALT")
      first = kScanAltF1;
    else if (modifier == "SHIFT" && !nk)
      first = kScanShiftF1;
    code = first - 1 + cintclamp(val(key.substr(1)));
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
  if (line.empty()) return 0;
  int code = static_cast<u8>(ucase(line.substr(0, 1))[0]);
  for (char c : line)
    if (c >= 'A' && c <= 'Z') {
      code = c;
      break;
    }
  if (code > 'Z') return 0;
  if (code < 'A') return 0;  // no letter: as "@", no key
  // The scan code Alt and the letter give.
  platform::Key key;
  platform::bios_char(static_cast<u8>(code), platform::kAlt, key);
  return key.scan;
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
