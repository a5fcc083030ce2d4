// Keyboard and mouse input: `getevent`, the one call every interactive part
// of the toolkit reads its input through, the keyboard services and thin
// wrappers of the mouse driver. The input globals (hot-key tables, mouse
// areas, the kept click) live in the screen state record (screen/screen.h).
#pragma once

#include "platform/bios_keys.h"
#include "screen/screen.h"
#include "util/basic.h"

namespace cdfkit {

// The codes getevent hands on. A key comes as its character code (key) with
// scan 0, or as key 0 and an extended code (scan): the BIOS's own, named by
// the platform and used here by the same names, and the toolkit's own codes
// for Ctrl with a control character and for Shift with Ins and Del.
using enum platform::KeyChar;   // kKeyEnter, kKeyEsc, kKeyTab ...
using enum platform::ScanCode;  // kScanUp, kScanCtrlLeft, kScanShiftTab ...

constexpr i16 kKeyClicked = 1;    // a click on another item or area (hitarea tells which)
constexpr i16 kKeyMenuHot = 2;    // a hot key of the menu, or a click on a hot-key label (hotindex)
constexpr i16 kKeyGlobalHot = 3;  // a hot key of the application's `hotkeys` (hotindex)

// The keys that leave a field without what was typed taken: Escape, a click
// elsewhere, a hot key of the menu.
constexpr bool fieldabandoned(i16 key) { return key == kKeyEsc || key == kKeyClicked || key == kKeyMenuHot; }
// The keys that end the whole dialog rather than an item's turn: Escape,
// Ctrl+Enter and the hot keys.
constexpr bool endsdialog(i16 key) {
  return key == kKeyEsc || key == kKeyCtrlEnter || key == kKeyMenuHot || key == kKeyGlobalHot;
}

// Ctrl with a key that gives a control code c (0 < c < 30, not Ctrl+Enter)
// is scan kScanCtrlCode + c: Ctrl+A is 149 ... Ctrl+Z 174, the letter's
// upper-case code + 84.
constexpr i16 kScanCtrlCode = 148;
constexpr i16 kScanCtrlA = kScanCtrlCode + 1;
constexpr i16 kScanCtrlZ = kScanCtrlCode + 26;
constexpr i16 kCtrlCodeEnd = 30;  // control codes below this one are renumbered
// The scan code of Ctrl with a letter: ctrlscan('N') is 162.
constexpr i16 ctrlscan(char letter) { return static_cast<i16>(kScanCtrlCode + (letter & 0x1F)); }
// Shift with Ins or Del is its code + kScanShifted; menu hot-key names give
// the Shift codes of the other cursor keys the same way.
constexpr i16 kScanShifted = 148;
constexpr i16 kScanShiftIns = kScanIns + kScanShifted;
constexpr i16 kScanShiftDel = kScanDel + kScanShifted;

// Event kinds returned by getevent.
constexpr i16 kEventKey = 0;
constexpr i16 kEventPress = 1;    // only when the caller asked not to wait
constexpr i16 kEventClick = -1;   // button released
constexpr i16 kEventArea = 256;   // click on a registered area (hitarea), kept
constexpr i16 kEventKept = 512;   // the kept click, delivered again
constexpr i16 kEventNowait = 16;  // on entry: report a press at once

// The next key or mouse event. On entry only bit 16 of `event` counts.
void getevent(i16& key, i16& scan, i16& event);
// What getevent makes of a key read as character `key` (or 0) and extended
// code `scan` with the shift keys `shift` held (platform::kCtrl ...): Ctrl
// with a control character becomes kScanCtrlCode + the character, Shift with
// Ins or Del is shifted. The menu hot keys are compared with the result.
void eventcodes(i16& key, i16& scan, i16 shift);

// A wait with a deadline: once `seconds` pass with no key or click (counted
// from this call, then from the last input), getevent hands on `key` and
// `scan` as if they had been typed, and counts on from there. 0 seconds
// for no limit. inputlimitreached() tells whether it has come since set.
void setinputlimit(double seconds, i16 key, i16 scan);
bool inputlimitreached();
// The seconds a wait for input may still take before the limit comes (0:
// it has come), or -1 for no limit: a wait that blocks waits no longer.
double inputlimitleft();

// What getevent sets up on the screen before it waits: bit 7 as a bright
// background on a colour display, the mouse pointer. A screen sent to the
// terminal before the first event calls it first, so that it goes out as it
// stays.
void eventscreen();

// Keyboard services.
void flushkeys();
void waitkey();
i16 shiftstate(i16& ext);
void numlockoff();
void typematic(i16 rate);
i16 ordinarykey(i16 key);
// The bytes the terminal sent for the last key getevent read.
const bstr& lastkeyraw();

// Mouse services: each does nothing while no driver answered the reset.
i16 mousereset();
void mousescale();
void mousestatus(i16& buttons, i16& x, i16& y);
void mouseshow();
void mousehide();
void mousemoveto(i16 x, i16 y);
void mousetextcursor(i16 kind, i16 a, i16 b, i16 c, i16 d, i16 e, i16 f);
void mousecell(i16 x, i16 y, i16& row, i16& col);
u8 mousearea(i16 row, i16 col);
i16 mouseinrect(const WindowRec& rect, i16 row, i16 col, i16 event);
i16 mouselabel(const WindowRec& rect, const bstr& labels, i16 row, i16 col, i16 mode, i16 event);

// Driver functions the toolkit itself does not call.
void mousepressinfo(i16 button, i16& status, i16& count, i16& x, i16& y);    // 5
void mousereleaseinfo(i16 button, i16& status, i16& count, i16& x, i16& y);  // 6
void mousexrange(i16 min, i16 max);                                          // 7
void mouseyrange(i16 min, i16 max);                                          // 8
void mousegraphcursor(i16 hotx, i16 hoty, i16 maskaddr);                     // 9
void mousemotion(i16& x, i16& y);                                            // 11
void mouseratio(i16 x, i16 y);                                               // 15
void mousestatesize(i16& size);                                              // 21
void mousesavestate(i16 bufferaddr);                                         // 22
void mouserestorestate(i16 bufferaddr);                                      // 23
void mousesetsensitivity(i16 x, i16 y, i16 threshold);                       // 26
void mousegetsensitivity(i16& x, i16& y, i16& threshold);                    // 27
void mousesetpage(i16 page);                                                 // 29
void mousegetpage(i16& page);                                                // 30
i16 mousesoftreset();                                                        // 33
bstr mouseversion();                                                         // 36

}  // namespace cdfkit
