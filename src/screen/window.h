// The window stack: framed, shadowed windows opened over the text screen and
// closed again so that the screen underneath comes back exactly, the window
// geometry (clamping, centring, avoiding another window) and the scroll
// indicators on a window's frame.
//
// A window is described by a `WindowRec` owned by the caller; the table of
// open windows and the one buffer holding the screens saved under them live in
// the screen state record (screen/screen.h).
#pragma once

#include "util/basic.h"

namespace cdfkit {

// Style bits of `WindowRec::style`.
enum WindowStyle : i16 {
  kStylePlain = 1,        // no decoration (as 0)
  kStyleBox = 2,          // frame
  kStyleShadow = 4,       // shadow (6: frame and shadow)
  kStyleRaised = 8,       // raised 3-D frame ("raise" is 8 + 2)
  kStyleSunken = 16,      // sunken 3-D frame ("sink" is 16 + 2)
  kStyleDouble = 32,      // double-line frame
  kStyleJoin = 64,        // join the corners to frame lines already on the screen
  kStyleClear = 128,      // clear the interior when opening
  kStyleVarrow = 256,     // scroll markers next to the interior, with or without frame
  kStyleHCenter = 512,    // centre horizontally in the usable screen area
  kStyleVCenter = 1024,   // centre vertically in the usable screen area
  kStyleSelfOpen = 4096,  // the menu box, pick list or viewer opens the window itself (saved);
                          // without it only the frame is drawn
  kStyleKeepOpen = 8192,  // the menu box or pick list leaves its window open
};

// Composed styles: a sunken ("sink") and a raised ("raise") 3-D frame, and
// the bits that say how a frame looks (box, shadow, raised, sunken, double).
constexpr i16 kStyleSink = kStyleSunken | kStyleBox;
constexpr i16 kStyleRaise = kStyleRaised | kStyleBox;
constexpr i16 kStyleFrameLook = kStyleBox | kStyleShadow | kStyleRaised | kStyleSunken | kStyleDouble;
// The decoration (style AND kStyleDecoration): none (0 or kStylePlain), a
// frame, a shadow, or both; a double-line frame; and the bits that, with the
// frame, tell a raised or sunken one.
constexpr i16 kStyleDecoration = kStylePlain | kStyleBox | kStyleShadow;
constexpr i16 kStyleBoxShadow = kStyleBox | kStyleShadow;
constexpr i16 kStyleDoubleBox = kStyleBox | kStyleDouble;
constexpr i16 kStyleRelief = kStyleBox | kStyleRaised | kStyleSunken;

// Length of the fixed-length title field.
constexpr int kTitleLength = 40;

// A window descriptor: the interior in 1-based screen coordinates.
struct WindowRec {
  u8 row = 0, col = 0, wide = 0, high = 0;
  u8 number = 0;  // slot while open, 0 while closed
  i16 style = 0;
  // Fixed length on the platform: blank or NUL-filled means no title. A
  // shorter text stands for itself padded with blanks.
  bstr title;
};

// One entry of the window table.
struct WindowSlot {
  // 1-based byte position of the saved screen in `savebuffer`. (Wider than
  // the 16 bits of the original record: sixteen full-screen windows save
  // 64,000 bytes.)
  i32 savepos = 0;
  u8 row = 0, col = 0, high = 0, wide = 0;  // outer rectangle
  i16 style = 0;
  u8 level = 0;  // 0 = free
};

// Number of slots created with the first window.
constexpr i16 kMaxWindows = 16;

void winopen(WindowRec& w, i16 set);
void winclose(u8& number);
void wincloselast();
u8 wintop();
// The number of open windows, and closing the top ones until `count` are left.
i16 wincount();
void winclosedownto(i16 count);
void winreset();
void winfit(WindowRec& w);
void winouter(const WindowRec& w, WindowRec& outer);
void winframerect(const WindowRec& w, WindowRec& frame);
void windecorate(WindowRec& w, i16 set);
// The window of a menu box, pick list or viewer, fitted to the screen: opened
// (saved) when its style has kStyleSelfOpen, otherwise only its frame drawn
// into the window already open there, in `set` + 1 as winopen draws it.
void winprepare(WindowRec& w, i16 set);
void drawframe(const WindowRec& frame, i16 set);
void drawshadow(const WindowRec& outer);
void winclear(const WindowRec& w, i16 set);
void winwipe(const WindowRec& w, i16 set);
void winavoid(const WindowRec& a, WindowRec& b);
u8 avoidpos(i16 stylea, int posa, int sizea, i16 styleb, int posb, int sizeb, int limit);
void wincenter(WindowRec& w);
void winmove(WindowRec& w, i16 set);
void winresize(WindowRec& w, i16 set);
void wingrow(WindowRec& w, u8 newwide, u8 newhigh, i16 set);

// The style with 3-D frames replaced where the display cannot show them.
i16 framestyle(i16 style);
// Light and dark foreground shades for a background colour.
void shadecolors(int back, int& light, int& dark);

void scrollstyle(const WindowRec& w, i16 set, i16& attr, i32& hchars, i32& vchars);
void hscrollbar(const WindowRec& w, i16 total, i16 offset, i16 attr, i32 hchars);
void vscrollbar(const WindowRec& w, i16 first, i16 last, i16 top, i16 attr, i32 vchars);

}  // namespace cdfkit
