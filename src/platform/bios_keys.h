// How the keyboard BIOS turns a key and the shift keys held with it into what
// a program reads: a character, or NUL and an extended scan code. Shared by
// the terminal's key decoder and the KEYS scripts of headless runs.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace cdfkit::platform {

// The keys themselves, by their make codes (what the keyboard sends when a key
// goes down); they name the non-character keys here.
enum MakeCode : std::uint8_t {
  kMakeEsc = 1,
  kMakeBackspace = 14,
  kMakeTab = 15,
  kMakeEnter = 28,
  kMakeSpace = 57,
  kMakeF1 = 59,  // F1..F10 are 59..68
  kMakeF10 = 68,
  kMakeHome = 71,
  kMakeUp = 72,
  kMakePgUp = 73,
  kMakeLeft = 75,
  kMakeRight = 77,
  kMakeEnd = 79,
  kMakeDown = 80,
  kMakePgDn = 81,
  kMakeIns = 82,
  kMakeDel = 83,
  kMakeF11 = 87,
  kMakeF12 = 88,
  // The keypad. Its operators and keypad 5 (without NumLock) have make codes
  // of their own; its digits share theirs with the grey cursor keys (NumLock
  // decides which they are), its '/' and Enter with the main keys (the
  // keyboard tells them apart by a prefix byte), so those get codes of their
  // own here, above the make codes. Without NumLock the keypad's cursor keys
  // are the grey ones (kMakeHome ...).
  kMakeKpMultiply = 55,
  kMakeKpMinus = 74,
  kMakeKpCentre = 76,  // keypad 5 without NumLock
  kMakeKpPlus = 78,
  kMakeKp0 = 0xA0,  // the digits with NumLock: kMakeKp0 + n
  kMakeKpDecimal = 0xAA,
  kMakeKpDivide = 0xAB,
  kMakeKpEnter = 0xAC,
  kMakeKpEqual = 0xAD,  // on keypads that have them: '=' and ','
  kMakeKpComma = 0xAE,
};

// The extended codes: what the BIOS delivers after NUL for a key that has no
// character (or for a character key with Alt), named by the key and the
// shift keys held with it. Several codes stand for two keys (Ctrl with
// keypad 5 and Alt with PgUp ...); the shift state tells them apart.
enum ScanCode : std::uint8_t {
  kScanAltEsc = 1,
  kScanCtrlAt = 3,  // Ctrl+2, Ctrl+@, Ctrl+Space
  kScanAltBackspace = 14,
  kScanShiftTab = 15,
  kScanAltQ = 16,  // Alt with the letters of the top row, Q W E R T Y U I O P
  kScanAltLeftBracket = 26,
  kScanAltRightBracket = 27,
  kScanAltEnter = 28,
  kScanAltA = 30,  // Alt with the letters of the middle row, A S D F G H J K L
  kScanAltSemicolon = 39,
  kScanAltQuote = 40,
  kScanAltBackquote = 41,
  kScanAltBackslash = 43,
  kScanAltZ = 44,  // Alt with the letters of the bottom row, Z X C V B N M
  kScanAltComma = 51,
  kScanAltPeriod = 52,
  kScanAltSlash = 53,
  kScanAltKpMultiply = 55,
  kScanF1 = 59,
  kScanF2 = 60,
  kScanF3 = 61,
  kScanF4 = 62,
  kScanF5 = 63,
  kScanF6 = 64,
  kScanF7 = 65,
  kScanF8 = 66,
  kScanF9 = 67,
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanAltKpMinus = 74,
  kScanLeft = 75,
  kScanKpCentre = 76,  // keypad 5 without NumLock, also with Alt
  kScanRight = 77,
  kScanAltKpPlus = 78,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
  kScanShiftF1 = 84,  // Shift+F1..F10 are 84..93
  kScanShiftF10 = 93,
  kScanCtrlF1 = 94,  // Ctrl+F1..F10 are 94..103
  kScanCtrlF10 = 103,
  kScanAltF1 = 104,  // Alt+F1..F10 are 104..113
  kScanAltF10 = 113,
  kScanCtrlLeft = 115,
  kScanCtrlRight = 116,
  kScanCtrlEnd = 117,
  kScanCtrlPgDn = 118,
  kScanCtrlHome = 119,
  kScanAlt1 = 120,  // Alt+1..9 are 120..128
  kScanAlt9 = 128,
  kScanAlt0 = 129,
  kScanAltMinus = 130,
  kScanAltEqual = 131,
  kScanCtrlPgUp = 132,
  kScanF11 = 133,
  kScanF12 = 134,
  kScanShiftF11 = 135,
  kScanShiftF12 = 136,
  kScanCtrlF11 = 137,
  kScanCtrlF12 = 138,
  kScanAltF11 = 139,
  kScanAltF12 = 140,
  kScanCtrlUp = 141,
  kScanCtrlKpMinus = 142,
  kScanCtrlKpCentre = 143,
  kScanCtrlKpPlus = 144,
  kScanCtrlDown = 145,
  kScanCtrlIns = 146,
  kScanCtrlDel = 147,
  kScanCtrlTab = 148,
  kScanCtrlKpDivide = 149,
  kScanCtrlKpMultiply = 150,
  kScanAltHome = 151,
  kScanAltUp = 152,
  kScanAltPgUp = 153,
  kScanAltLeft = 155,
  kScanAltRight = 157,
  kScanAltEnd = 159,
  kScanAltDown = 160,
  kScanAltPgDn = 161,
  kScanAltIns = 162,
  kScanAltDel = 163,
  kScanAltKpDivide = 164,
  kScanAltTab = 165,
  kScanAltKpEnter = 166,
};

// Control characters that keys deliver (with the blank), by the key.
enum KeyChar : std::uint8_t {
  kKeyBackspace = 8,
  kKeyTab = 9,
  kKeyCtrlEnter = 10,
  kKeyEnter = 13,
  kKeyEsc = 27,
  kKeySpace = 32,
  kKeyCtrlBackspace = 127,
};

// The key `keyscan` (a MakeCode) with the shift bits `shift` (kLeftShift,
// kCtrl, kAlt) as the BIOS delivers it. False for an unknown scan code.
bool bios_key(std::uint8_t keyscan, std::uint8_t shift, Key& key);

// A character key (its code-page-437 code) with the shift bits: Ctrl gives the
// control code, Alt gives NUL and the key's Alt scan code, Shift makes a
// letter upper case. Returns false where a PC keyboard has no code for the
// combination; `key` then holds the character with the shift bits.
bool bios_char(std::uint8_t code, std::uint8_t shift, Key& key);

}  // namespace cdfkit::platform
