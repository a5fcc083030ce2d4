// Check boxes: a label and a 3-by-3 box holding the mark when set.
#include "dialog/engine.h"
#include "dialog/items.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "viewer/viewer.h"

namespace cdfkit {
namespace {

constexpr u8 kCheckMark = 251;  // the check mark of code page 437

void drawbox(const WindowRec& win, bool set, i16 c) {
  // The box's frame takes the outer cells of the 3 by 3 square; its one
  // inner cell holds the mark.
  WindowRec box;
  box.row = wrap8(win.row + 1);
  box.col = wrap8(win.col + 1);
  box.wide = 1;
  box.high = 1;
  box.style = set ? kStyleSink : kStyleRaise;
  windecorate(box, c);
  setcolorset(wrap16(c + 2));
  printcharat(win.row + 1, win.col + 1, set ? kCheckMark : ' ');
  auto& shape = screenstate().cursorshape;
  platform::set_cursor_shape(shape(1, 0), shape(1, 1));
  platform::locate(win.row + 1, win.col + 1);
}

}  // namespace

i16 checkboxitem(ItemCall& call) {
  if (call.phase == kMeasureOnly) return 0;
  DialogItem& item = call.item();
  const i16 c = call.colour;
  windecorate(call.win, c);
  platform::locate(call.win.row + 1, call.win.col + 3);
  printmarked(call.label, bstr(), bstr(), c);
  u8 state = static_cast<u8>(item.value & 0xFF);
  drawbox(call.win, state != 0, c);
  if (call.phase == kPhaseDraw) return 0;

  platform::show_cursor(true);
  for (;;) {
    i16 key = 0, scan = 0, event = 0;
    getevent(key, scan, event);
    if (event == kEventArea) {
      if (screenstate().hitarea != call.k) return kKeyClicked;
      // The click on this item comes once more, kept: taken here, so that
      // it toggles the box only once.
      getevent(key, scan, event);
      event = kEventClick;
    }
    bool space = false;
    if (event == kEventKey) {
      if (const i16 code = exitcode(call.exitkeys, key, scan); code != 0) {
        item.value = state;
        platform::show_cursor(false);
        return code;
      }
      space = key == ' ';
    } else if (event == kEventKept || event == kEventClick) {
      space = key == call.win.row + 1 && scan == call.win.col + 1;
    }
    if (space) {
      state = state != 0 ? 0 : 1;
      item.value = state;
      drawbox(call.win, state != 0, c);
      platform::show_cursor(true);  // drawing the frame hid it
    }
  }
}

}  // namespace cdfkit
