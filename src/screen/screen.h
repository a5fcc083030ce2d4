// The text screen: colours and colour sets, the usable screen area, direct
// reads and writes of screen rows for saving and restoring windows, the beeps
// and a few byte helpers. All globals of the screen subsystem (this file, the
// window stack and the input layer) live in one record, `ScreenState`.
//
// Text is written with the platform's console output at a position, in the
// colour last set with `setcolor`; video memory is touched directly only to
// save and restore whole rows of a rectangle.
#pragma once

#include <functional>

#include "screen/progerror.h"
#include "screen/window.h"
#include "util/basic.h"

namespace cdfkit {

// Segments of video memory, as `videoseg` selects them by the video mode.
constexpr u16 kSegColourText = 0xB800;  // modes 0..6
constexpr u16 kSegMonoText = 0xB000;    // mode 7
constexpr u16 kSegGraphics = 0xA000;    // modes 13..19

// A click kept by `getevent` for its next call.
struct PendingEvent {
  i16 flag = FALSE;
  i16 key = 0;
  i16 scan = 0;
};

struct ScreenState {
  // Usable screen area; zeros are replaced by their defaults (the whole
  // screen) the first time a window geometry is computed.
  u8 screencols = 0, screenrows = 0, firstrow = 0, firstcol = 0;
  // Colour last set by `setcolor`.
  i16 curfore = 0, curback = 0;
  // Colour sets: (0, n) foreground, (1, n) background of set n.
  BArray2<u8> colortable{0, 1, 0, 0};
  // (m, 0) first and (m, 1) last scan line of the cursor; m 0 normal, 1 insert.
  BArray2<u8> cursorshape{0, 1, 0, 1};
  u8 adaptercode = 0;
  i16 displaytype = 0;  // 0 monochrome, 1 CGA kind, 2 other colour
  i16 brightbg = FALSE;
  u16 videosegment = kSegColourText;  // selected by `videoseg`

  // Window stack.
  BArray<WindowSlot> wintable;
  i16 maxwindows = 0;
  bstr savebuffer;
  i16 lasththumb = 0, lastvthumb = 0;

  // Input.
  i16 hotindex = 0;
  i16 hotfrommenu = 0;
  u8 hitarea = 0;
  PendingEvent pendingevent;
  float presstime = 0;
  // Buttons still down whose release never came (a terminal drops it when
  // the focus leaves): they are no new press until the buttons change.
  i16 lostrelease = 0;
  i16 mouseinuse = FALSE;
  i16 mousedriver = FALSE;
  i16 mouseshown = FALSE;
  i16 cellwidth = 0, cellheight = 0;
  BArray<WindowRec> mouseareas;
  WindowRec hotline;
  bstr hotlabels;
  BArray<u8> menuhotcodes;
  BArray<u8> hotkeys;
  // The bytes the terminal sent for the last key `getevent` read.
  bstr lastraw;
};

// The record; a reset of the toolkit puts every field above back.
ScreenState& screenstate();

// How the program ends (window table overflow, Ctrl+C at a programming error
// report): through the end hook while one is set, else std::exit, which lets
// the terminal host restore the terminal. The hook is the program's, like the
// report sink: no reset of the toolkit takes it away. A scope sets it for as
// long as it lives and then gives back the one it found.
using EndHook = std::function<void(int code)>;
class EndHookScope : ScopedValue<EndHook> {
 public:
  explicit EndHookScope(EndHook hook);
};
// Ends the program with `code` (through the end hook when one is set; a hook
// that returns still ends the program).
[[noreturn]] void endprogram(int code);

// Colours.
void setcolor(u8 fore, u8 back, i16 swap);
// The pair of colour set `set`: (0, 0) for a set above the table's bound.
void colorpair(i16 set, u8& fore, u8& back);
// setcolor with the pair of colour set `set`.
void setcolorset(i16 set, i16 swap = 0);
void screencolor(int row, int col, i16& fore, i16& back);
void brightbackground();

// Video memory.
void videoseg();
i16 videomode();
bstr getscreenrow(const WindowSlot& slot, i16 r);
void putscreenrow(const WindowSlot& slot, i16 r);

// Text output in the current colour. The bottom-right cell of the screen can
// be written without scrolling the screen.
void printat(int row, int col, const bstr& text);
void printcharat(int row, int col, u8 ch);
u8 screenchar(int row, int col);
// Every row of the screen blanked in the current colour.
void clearscreen();

// Sounds.
void softbeep();
void errorbeep();
void clickbeep();

// Bytes and nibbles (of the 16-bit pattern).
u8 hibyte(i32 x);
u8 lobyte(i32 x);
u8 hinibble(u8 b);
u8 lonibble(u8 b);

// Segment of the program segment prefix. The emulated PC runs one program
// whose prefix sits at a fixed place.
u16 pspsegment();

}  // namespace cdfkit
