#include "platform/bios_keys.h"

#include <cctype>
#include <cstring>

namespace cdfkit::platform {
namespace {

// What the BIOS delivers for a key, plain and with Shift, Ctrl and Alt held.
// ch != 0 means the character instead of NUL + scan.
struct Code {
  std::uint8_t ch, scan;
};
struct KeyCodes {
  std::uint8_t keyscan;
  Code plain, shift, ctrl, alt;
};

constexpr KeyCodes kKeys[] = {
    {kMakeEnter, {kKeyEnter, 0}, {kKeyEnter, 0}, {kKeyCtrlEnter, 0}, {0, kScanAltEnter}},
    {kMakeEsc, {kKeyEsc, 0}, {kKeyEsc, 0}, {kKeyEsc, 0}, {0, kScanAltEsc}},
    {kMakeTab, {kKeyTab, 0}, {0, kScanShiftTab}, {0, kScanCtrlTab}, {0, kScanAltTab}},
    {kMakeBackspace, {kKeyBackspace, 0}, {kKeyBackspace, 0}, {kKeyCtrlBackspace, 0}, {0, kScanAltBackspace}},
    {kMakeSpace, {kKeySpace, 0}, {kKeySpace, 0}, {kKeySpace, 0}, {kKeySpace, 0}},
    {kMakeUp, {0, kScanUp}, {0, kScanUp}, {0, kScanCtrlUp}, {0, kScanAltUp}},
    {kMakeDown, {0, kScanDown}, {0, kScanDown}, {0, kScanCtrlDown}, {0, kScanAltDown}},
    {kMakeLeft, {0, kScanLeft}, {0, kScanLeft}, {0, kScanCtrlLeft}, {0, kScanAltLeft}},
    {kMakeRight, {0, kScanRight}, {0, kScanRight}, {0, kScanCtrlRight}, {0, kScanAltRight}},
    {kMakeHome, {0, kScanHome}, {0, kScanHome}, {0, kScanCtrlHome}, {0, kScanAltHome}},
    {kMakeEnd, {0, kScanEnd}, {0, kScanEnd}, {0, kScanCtrlEnd}, {0, kScanAltEnd}},
    {kMakePgUp, {0, kScanPgUp}, {0, kScanPgUp}, {0, kScanCtrlPgUp}, {0, kScanAltPgUp}},
    {kMakePgDn, {0, kScanPgDn}, {0, kScanPgDn}, {0, kScanCtrlPgDn}, {0, kScanAltPgDn}},
    {kMakeIns, {0, kScanIns}, {0, kScanIns}, {0, kScanCtrlIns}, {0, kScanAltIns}},
    {kMakeDel, {0, kScanDel}, {0, kScanDel}, {0, kScanCtrlDel}, {0, kScanAltDel}},
    {kMakeF11, {0, kScanF11}, {0, kScanShiftF11}, {0, kScanCtrlF11}, {0, kScanAltF11}},
    {kMakeF12, {0, kScanF12}, {0, kScanShiftF12}, {0, kScanCtrlF12}, {0, kScanAltF12}},
    // The keypad's own keys. Alt with keypad 5 has no code: the key with Alt
    // held. Its '.', '=' and ',' with Alt give what the main keys give.
    {kMakeKpCentre, {0, kScanKpCentre}, {0, kScanKpCentre}, {0, kScanCtrlKpCentre}, {0, kScanKpCentre}},
    {kMakeKpMultiply, {'*', 0}, {'*', 0}, {0, kScanCtrlKpMultiply}, {0, kScanAltKpMultiply}},
    {kMakeKpMinus, {'-', 0}, {'-', 0}, {0, kScanCtrlKpMinus}, {0, kScanAltKpMinus}},
    {kMakeKpPlus, {'+', 0}, {'+', 0}, {0, kScanCtrlKpPlus}, {0, kScanAltKpPlus}},
    {kMakeKpDivide, {'/', 0}, {'/', 0}, {0, kScanCtrlKpDivide}, {0, kScanAltKpDivide}},
    {kMakeKpEnter, {kKeyEnter, 0}, {kKeyEnter, 0}, {kKeyCtrlEnter, 0}, {0, kScanAltKpEnter}},
    {kMakeKpDecimal, {'.', 0}, {'.', 0}, {0, kScanCtrlDel}, {0, kScanAltPeriod}},
    {kMakeKpEqual, {'=', 0}, {'=', 0}, {'=', 0}, {0, kScanAltEqual}},
    {kMakeKpComma, {',', 0}, {',', 0}, {',', 0}, {0, kScanAltComma}},
};

// Ctrl with a keypad digit gives the code of Ctrl with the cursor key it
// carries, NumLock or not: Ctrl+Ins, Ctrl+End, Ctrl+Down ... Ctrl+PgUp.
constexpr std::uint8_t kCtrlKeypadDigit[10] = {
    kScanCtrlIns,      kScanCtrlEnd,   kScanCtrlDown, kScanCtrlPgDn, kScanCtrlLeft,
    kScanCtrlKpCentre, kScanCtrlRight, kScanCtrlHome, kScanCtrlUp,   kScanCtrlPgUp,
};

// Alt scan codes of the character keys (US layout).
int alt_scan(int c) {
  static const char* const kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int kFirst[] = {kScanAltQ, kScanAltA, kScanAltZ};
  if (c <= 0 || c >= 128) return 0;
  c = std::tolower(c);
  for (int r = 0; r < 3; ++r)
    if (const char* p = std::strchr(kRows[r], c)) return kFirst[r] + static_cast<int>(p - kRows[r]);
  if (c >= '1' && c <= '9') return kScanAlt1 + (c - '1');
  switch (c) {
    case '0':
      return kScanAlt0;
    case '-':
      return kScanAltMinus;
    case '=':
      return kScanAltEqual;
    case '[':
      return kScanAltLeftBracket;
    case ']':
      return kScanAltRightBracket;
    case ';':
      return kScanAltSemicolon;
    case '\'':
      return kScanAltQuote;
    case '`':
      return kScanAltBackquote;
    case '\\':
      return kScanAltBackslash;
    case ',':
      return kScanAltComma;
    case '.':
      return kScanAltPeriod;
    case '/':
      return kScanAltSlash;
    default:
      return 0;
  }
}

// The control code of Ctrl with a character key; 0 for NUL + 3 (Ctrl+2,
// Ctrl+@), -1 for none.
int ctrl_code(int c) {
  if (c < 128 && std::isalpha(c)) return std::toupper(c) - 64;
  switch (c) {
    case '@':
    case '2':
    case ' ':
      return 0;
    case '[':
      return kKeyEsc;
    case '\\':
      return 28;
    case ']':
      return 29;
    case '^':
    case '6':
      return 30;
    case '_':
    case '-':
      return 31;
    default:
      return -1;
  }
}

}  // namespace

bool bios_key(std::uint8_t keyscan, std::uint8_t shift, Key& key) {
  key.ch = key.scan = 0;
  key.shift = shift;
  bool sh = shift & (kLeftShift | kRightShift), ctrl = shift & kCtrl, alt = shift & kAlt;
  if (keyscan >= kMakeF1 && keyscan <= kMakeF10) {
    int n = keyscan - kMakeF1;
    key.scan = static_cast<std::uint8_t>(n + (alt    ? kScanAltF1
                                              : ctrl ? kScanCtrlF1
                                              : sh   ? kScanShiftF1
                                                     : kScanF1));
    return true;
  }
  if (keyscan >= kMakeKp0 && keyscan <= kMakeKp0 + 9) {
    int n = keyscan - kMakeKp0;
    // Alt with a keypad digit is the PC's way of typing a code by number; a
    // terminal reports it as a key, given here as Alt with the digit's key of
    // the main row, as terminals without keypad reports give it anyway.
    if (alt)
      key.scan = static_cast<std::uint8_t>(n == 0 ? kScanAlt0 : kScanAlt1 + n - 1);
    else if (ctrl)
      key.scan = kCtrlKeypadDigit[n];
    else
      key.ch = static_cast<std::uint8_t>('0' + n);
    return true;
  }
  for (const KeyCodes& k : kKeys) {
    if (k.keyscan != keyscan) continue;
    // Where several are held, the code of Alt wins over Ctrl over Shift.
    Code c = alt ? k.alt : ctrl ? k.ctrl : sh ? k.shift : k.plain;
    key.ch = c.ch;
    key.scan = c.scan;
    return true;
  }
  return false;
}

bool bios_char(std::uint8_t code, std::uint8_t shift, Key& key) {
  key.ch = code;
  key.scan = 0;
  key.shift = shift;
  if (shift & kAlt) {
    int scan = alt_scan(code);
    if (scan == 0) return false;
    key.ch = 0;
    key.scan = static_cast<std::uint8_t>(scan);
    return true;
  }
  if (shift & kCtrl) {
    int cc = ctrl_code(code);
    if (cc < 0) return false;
    if (cc == 0)
      key.ch = 0, key.scan = kScanCtrlAt;
    else
      key.ch = static_cast<std::uint8_t>(cc);
    return true;
  }
  if ((shift & (kLeftShift | kRightShift)) && code < 128 && std::islower(code))
    key.ch = static_cast<std::uint8_t>(std::toupper(code));
  return true;
}

}  // namespace cdfkit::platform
