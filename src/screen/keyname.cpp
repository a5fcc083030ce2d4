#include "screen/keyname.h"

#include <string>

#include "platform/bios_keys.h"
#include "platform/key_names.h"
#include "screen/input.h"

namespace cdfkit {

namespace {

using platform::KeyName;

platform::Key delivered(const KeyName& name, std::uint8_t shift) {
  platform::Key key;
  platform::bios_key(name.make, shift, key);
  return key;
}

bool fkey(const KeyName& k) {
  return (k.make >= platform::kMakeF1 && k.make <= platform::kMakeF10) || k.make == platform::kMakeF11 ||
         k.make == platform::kMakeF12;
}

// The named key (of the main keys, or of the keypad) that gives the extended
// code `code` with `shift` held; nullptr for none.
const KeyName* giving(i16 code, bool keypad, std::uint8_t shift) {
  for (const KeyName& k : platform::key_names()) {
    if (k.keypad != keypad) continue;
    const platform::Key key = delivered(k, shift);
    if (key.ch == 0 && key.scan == code) return &k;
  }
  return nullptr;
}

// The character keys that Alt turns into `code`: the punctuation, or the
// letters and digits.
bstr altchar(i16 code, const char* keys) {
  for (const char* c = keys; *c; ++c) {
    platform::Key key;
    if (platform::bios_char(static_cast<std::uint8_t>(*c), platform::kAlt, key) && key.ch == 0 &&
        key.scan == code)
      return bstr("Alt+") + *c;
  }
  return "";
}

// The keys that give an extended code only with Alt held. Several of these
// codes are also Ctrl+letter codes (Alt+Up and Ctrl+D are both 152): the
// shift state tells which key it was.
bstr altname(i16 scan) {
  if (const KeyName* k = giving(scan, false, platform::kAlt)) return "Alt+" + bstr(k->name);
  if (bstr name = altchar(scan, "[];'`\\,./-="); !name.empty()) return name;
  // The keypad's operators and Enter (keypad 5 gives its own code with Alt).
  for (const KeyName& k : platform::key_names()) {
    if (!k.keypad) continue;
    const platform::Key alt = delivered(k, platform::kAlt), plain = delivered(k, 0);
    if (alt.ch == 0 && alt.scan == scan && (plain.ch != 0 || plain.scan != alt.scan))
      return "Alt+" + bstr(k.name);
  }
  return "";
}

}  // namespace

bstr scanname(i16 scan) {
  if (scan == kScanShiftIns) return "Shift+Ins";
  if (scan == kScanShiftDel) return "Shift+Del";
  if (scan == kScanCtrlAt) return "Ctrl+@";
  if (const KeyName* k = giving(scan, false, 0)) return k->name;
  if (const KeyName* k = giving(scan, false, platform::kLeftShift)) return "Shift+" + bstr(k->name);
  if (const KeyName* k = giving(scan, false, platform::kCtrl)) return "Ctrl+" + bstr(k->name);
  if (const KeyName* k = giving(scan, false, platform::kAlt); k && fkey(*k)) return "Alt+" + bstr(k->name);
  // Ctrl with a control code 1 to 29: Ctrl+A to Ctrl+Z, then Ctrl+[ Ctrl+\ Ctrl+].
  if (scan >= kScanCtrlA && scan < kScanCtrlCode + kCtrlCodeEnd)
    return bstr("Ctrl+") + static_cast<char>(scan - kScanCtrlCode + '@');
  // Keypad 5 without NumLock, and Ctrl with the keypad's keys.
  if (const KeyName* k = giving(scan, true, 0)) return k->name;
  if (const KeyName* k = giving(scan, true, platform::kCtrl)) return "Ctrl+" + bstr(k->name);
  return altchar(scan, "QWERTYUIOPASDFGHJKLZXCVBNM1234567890");
}

bstr keyname(i16 key, i16 scan, u8 shift) {
  if (key == 0) {
    if ((shift & (platform::kCtrl | platform::kAlt)) == platform::kAlt)
      if (bstr name = altname(scan); !name.empty()) return name;
    return scanname(scan);
  }
  // The named keys that give a character, alone or with Ctrl.
  for (const KeyName& k : platform::key_names()) {
    if (k.keypad) continue;
    if (delivered(k, 0).ch == key) return k.name;
  }
  for (const KeyName& k : platform::key_names()) {
    if (k.keypad) continue;
    if (delivered(k, platform::kCtrl).ch == key) return "Ctrl+" + bstr(k.name);
  }
  if (key < kKeySpace) return bstr("^") + static_cast<char>(key + '@');
  return "'" + chr(key) + "'";  // code page 437, as the screen shows it
}

}  // namespace cdfkit
