#include "screen/screen.h"

#include <cstdlib>
#include <utility>

#include "platform/pc.h"
#include "util/staterecords.h"

namespace cdfkit {

namespace {
ScreenState& state() { return staterecord<ScreenState>(); }

EndHook& endhook() {
  static EndHook hook;
  return hook;
}
}  // namespace

ScreenState& screenstate() { return state(); }

EndHookScope::EndHookScope(EndHook hook) : ScopedValue(endhook(), std::move(hook)) {}

void endprogram(int code) {
  if (endhook()) endhook()(code);
  // A hook that returns still ends the program.
  std::exit(code);
}

// ---------------------------------------------------------------------------
// Colours

void setcolor(u8 fore, u8 back, i16 swap) {
  auto& s = state();
  // (0, 0) is what an unknown colour set yields: black on light grey.
  if (fore + back == 0) back = 7;
  if (swap != 0) std::swap(fore, back);
  // Bit 5 keeps the current colour.
  if (fore & 32) fore = wrap8(s.curfore);
  if (back & 32) back = wrap8(s.curback);
  // A light background can only be shown through attribute bit 7.
  if (back & 8)
    fore = fore | 16;
  else
    fore = fore & ~16;
  int attr = (fore & 15) | ((fore & 16) ? 128 : 0) | ((back & 7) << 4);
  platform::set_text_attr(static_cast<u8>(attr));
  s.curfore = fore;
  s.curback = back;
}

void colorpair(i16 set, u8& fore, u8& back) {
  auto& t = state().colortable;
  if (set <= t.ubound(2)) {
    fore = t(0, set);
    back = t(1, set);
  } else {
    fore = 0;
    back = 0;
  }
}

void setcolorset(i16 set, i16 swap) {
  u8 fore, back;
  colorpair(set, fore, back);
  setcolor(fore, back, swap);
}

void screencolor(int row, int col, i16& fore, i16& back) {
  int attr = platform::read_attr(row, col);
  fore = static_cast<i16>((attr & 15) + (attr & 128) / 8);
  back = static_cast<i16>((attr / 16) & 7);
}

void brightbackground() {
  platform::pc().video.bright_background = true;
  state().brightbg = TRUE;
}

// ---------------------------------------------------------------------------
// Video memory

void videoseg() {
  int mode = videomode();
  auto& seg = state().videosegment;
  if (mode >= 0 && mode <= 6)
    seg = kSegColourText;
  else if (mode == 7)
    seg = kSegMonoText;
  else if (mode >= 13 && mode <= 19)
    seg = kSegGraphics;
}

i16 videomode() { return platform::pc().video.mode; }

namespace {
// Offset of row r (0-based) of a rectangle whose top left cell is (row, col).
std::size_t row_offset(const WindowSlot& slot, i16 r) {
  int cols = platform::pc().video.cols;
  return platform::cell_offset(slot.row + r, slot.col, cols);
}
}  // namespace

bstr getscreenrow(const WindowSlot& slot, i16 r) {
  videoseg();
  auto len = static_cast<std::size_t>(slot.wide) * 2;
  bstr bytes = platform::peek_video(row_offset(slot, r), len);
  // A rectangle reaching past the end of the buffer still saves whole rows,
  // so every saved image keeps its length.
  bytes.resize(len, '\0');
  return bytes;
}

void putscreenrow(const WindowSlot& slot, i16 r) {
  videoseg();
  auto& s = state();
  long len = static_cast<long>(slot.wide) * 2;
  long pos = slot.savepos - 1 + r * len;
  if (pos < 0 || pos + len > static_cast<long>(s.savebuffer.size()))
    subscript_error(pos, 0, s.savebuffer.size());
  platform::poke_video(row_offset(slot, r),
                       s.savebuffer.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(len)));
}

// ---------------------------------------------------------------------------
// Text output

namespace {
// Prints at the cursor. Text that ends in the bottom-right cell leaves the
// cursor there instead of scrolling the whole screen up, as a frame drawn
// around the full screen needs.
void printnoscroll(const bstr& text) {
  auto& v = platform::pc().video;
  long left = static_cast<long>(v.rows - v.cursor_row) * v.cols - v.cursor_col;
  bool plain = text.find_first_of("\r\n\a") == bstr::npos;
  if (!plain || static_cast<long>(text.size()) < left) {
    platform::print(text);
    return;
  }
  platform::print(text.substr(0, static_cast<std::size_t>(left - 1)));
  bstr cell;
  cell += text[static_cast<std::size_t>(left - 1)];
  cell += static_cast<char>(v.text_attr);
  platform::poke_video(platform::cell_offset(v.rows, v.cols, v.cols), cell);
  // Whatever followed would have scrolled; the screen keeps its last cell.
}
}  // namespace

void printat(int row, int col, const bstr& text) {
  platform::locate(row, col);
  printnoscroll(text);
}

void printcharat(int row, int col, u8 ch) { printat(row, col, chr(ch)); }

u8 screenchar(int row, int col) { return platform::read_char(row, col); }

void clearscreen() {
  const auto& v = platform::pc().video;
  const bstr blanks = space(v.cols);
  for (int r = 1; r <= v.rows; ++r) printat(r, 1, blanks);
}

// ---------------------------------------------------------------------------
// Sounds

void softbeep() { platform::tone(800, 2); }
void errorbeep() {
  platform::tone(800, 2);
  platform::tone(600, 4);
}
void clickbeep() { platform::tone(800, 1); }

// ---------------------------------------------------------------------------
// Bytes

u8 hibyte(i32 x) { return static_cast<u8>((static_cast<u16>(x) >> 8) & 0xFF); }
u8 lobyte(i32 x) { return static_cast<u8>(static_cast<u16>(x) & 0xFF); }
u8 hinibble(u8 b) { return b / 16; }
u8 lonibble(u8 b) { return b % 16; }

u16 pspsegment() { return 0x0100; }

}  // namespace cdfkit
