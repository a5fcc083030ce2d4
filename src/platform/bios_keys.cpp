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
    {kScanEnter, {13, 0}, {13, 0}, {10, 0}, {0, 28}},
    {kScanEsc, {27, 0}, {27, 0}, {27, 0}, {0, 1}},
    {kScanTab, {9, 0}, {0, 15}, {0, 148}, {0, 165}},
    {kScanBackspace, {8, 0}, {8, 0}, {127, 0}, {0, 14}},
    {kScanSpace, {32, 0}, {32, 0}, {32, 0}, {32, 0}},
    {kScanUp, {0, 72}, {0, 72}, {0, 141}, {0, 152}},
    {kScanDown, {0, 80}, {0, 80}, {0, 145}, {0, 160}},
    {kScanLeft, {0, 75}, {0, 75}, {0, 115}, {0, 155}},
    {kScanRight, {0, 77}, {0, 77}, {0, 116}, {0, 157}},
    {kScanHome, {0, 71}, {0, 71}, {0, 119}, {0, 151}},
    {kScanEnd, {0, 79}, {0, 79}, {0, 117}, {0, 159}},
    {kScanPgUp, {0, 73}, {0, 73}, {0, 132}, {0, 153}},
    {kScanPgDn, {0, 81}, {0, 81}, {0, 118}, {0, 161}},
    {kScanIns, {0, 82}, {0, 82}, {0, 146}, {0, 162}},
    {kScanDel, {0, 83}, {0, 83}, {0, 147}, {0, 163}},
    {kScanF11, {0, 133}, {0, 135}, {0, 137}, {0, 139}},
    {kScanF12, {0, 134}, {0, 136}, {0, 138}, {0, 140}},
    // The keypad's own keys. Alt with keypad 5 has no code: the key with Alt
    // held. Its '.', '=' and ',' with Alt give what the main keys give.
    {kScanKpCentre, {0, 76}, {0, 76}, {0, 143}, {0, 76}},
    {kScanKpMultiply, {'*', 0}, {'*', 0}, {0, 150}, {0, 55}},
    {kScanKpMinus, {'-', 0}, {'-', 0}, {0, 142}, {0, 74}},
    {kScanKpPlus, {'+', 0}, {'+', 0}, {0, 144}, {0, 78}},
    {kScanKpDivide, {'/', 0}, {'/', 0}, {0, 149}, {0, 164}},
    {kScanKpEnter, {13, 0}, {13, 0}, {10, 0}, {0, 166}},
    {kScanKpDecimal, {'.', 0}, {'.', 0}, {0, 147}, {0, 52}},
    {kScanKpEqual, {'=', 0}, {'=', 0}, {'=', 0}, {0, 131}},
    {kScanKpComma, {',', 0}, {',', 0}, {',', 0}, {0, 51}},
};

// Ctrl with a keypad digit gives the code of Ctrl with the cursor key it
// carries, NumLock or not: Ctrl+Ins, Ctrl+End, Ctrl+Down ... Ctrl+PgUp.
constexpr std::uint8_t kCtrlKeypadDigit[10] = {146, 117, 145, 118, 115, 143, 116, 119, 141, 132};

// Alt scan codes of the character keys (US layout).
int alt_scan(int c) {
  static const char* const kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int kFirst[] = {16, 30, 44};
  if (c <= 0 || c >= 128) return 0;
  c = std::tolower(c);
  for (int r = 0; r < 3; ++r)
    if (const char* p = std::strchr(kRows[r], c)) return kFirst[r] + static_cast<int>(p - kRows[r]);
  if (c >= '1' && c <= '9') return 120 + (c - '1');
  switch (c) {
    case '0':
      return 129;
    case '-':
      return 130;
    case '=':
      return 131;
    case '[':
      return 26;
    case ']':
      return 27;
    case ';':
      return 39;
    case '\'':
      return 40;
    case '`':
      return 41;
    case '\\':
      return 43;
    case ',':
      return 51;
    case '.':
      return 52;
    case '/':
      return 53;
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
      return 27;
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
  if (keyscan >= kScanF1 && keyscan <= kScanF10) {
    int n = keyscan - kScanF1;
    key.scan = static_cast<std::uint8_t>(alt ? 104 + n : ctrl ? 94 + n : sh ? 84 + n : 59 + n);
    return true;
  }
  if (keyscan >= kScanKp0 && keyscan <= kScanKp0 + 9) {
    int n = keyscan - kScanKp0;
    // Alt with a keypad digit is the PC's way of typing a code by number; a
    // terminal reports it as a key, given here as Alt with the digit's key of
    // the main row, as terminals without keypad reports give it anyway.
    if (alt)
      key.scan = static_cast<std::uint8_t>(n == 0 ? 129 : 119 + n);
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
      key.ch = 0, key.scan = 3;
    else
      key.ch = static_cast<std::uint8_t>(cc);
    return true;
  }
  if ((shift & (kLeftShift | kRightShift)) && code < 128 && std::islower(code))
    key.ch = static_cast<std::uint8_t>(std::toupper(code));
  return true;
}

}  // namespace cdfkit::platform
