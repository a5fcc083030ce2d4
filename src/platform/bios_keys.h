// How the keyboard BIOS turns a key and the shift keys held with it into what
// a program reads: a character, or NUL and an extended scan code. Shared by
// the terminal's key decoder and the KEYS scripts of headless runs.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace cdfkit::platform {

// BIOS scan codes of the keys themselves (the make codes), which name the
// non-character keys here.
enum KeyScan : std::uint8_t {
  kScanEsc = 1,
  kScanBackspace = 14,
  kScanTab = 15,
  kScanEnter = 28,
  kScanSpace = 57,
  kScanF1 = 59,  // F1..F10 are 59..68
  kScanF10 = 68,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
  kScanIns = 82,
  kScanDel = 83,
  kScanF11 = 87,
  kScanF12 = 88,
  // The keypad. Its operators and keypad 5 (without NumLock) have make codes
  // of their own; its digits share theirs with the grey cursor keys (NumLock
  // decides which they are), its '/' and Enter with the main keys (the
  // keyboard tells them apart by a prefix byte), so those get codes of their
  // own here, above the make codes. Without NumLock the keypad's cursor keys
  // are the grey ones (kScanHome ...).
  kScanKpMultiply = 55,
  kScanKpMinus = 74,
  kScanKpCentre = 76,  // keypad 5 without NumLock
  kScanKpPlus = 78,
  kScanKp0 = 0xA0,  // the digits with NumLock: kScanKp0 + n
  kScanKpDecimal = 0xAA,
  kScanKpDivide = 0xAB,
  kScanKpEnter = 0xAC,
  kScanKpEqual = 0xAD,  // on keypads that have them: '=' and ','
  kScanKpComma = 0xAE,
};

// The key `keyscan` (a KeyScan) with the shift bits `shift` (kLeftShift,
// kCtrl, kAlt) as the BIOS delivers it. False for an unknown scan code.
bool bios_key(std::uint8_t keyscan, std::uint8_t shift, Key& key);

// A character key (its code-page-437 code) with the shift bits: Ctrl gives the
// control code, Alt gives NUL and the key's Alt scan code, Shift makes a
// letter upper case. Returns false where a PC keyboard has no code for the
// combination; `key` then holds the character with the shift bits.
bool bios_char(std::uint8_t code, std::uint8_t shift, Key& key);

}  // namespace cdfkit::platform
