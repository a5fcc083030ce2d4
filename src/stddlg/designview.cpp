#include "stddlg/designview.h"

#include <algorithm>
#include <stdexcept>

#include "cdf/dialogengine.h"
#include "dialog/engine.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "util/strings.h"

namespace cdfkit {

const char* const kDesignKeysHelp =
    "Tab S-Tab Home \x18\x19\x1b\x1a move S-\x18\x19\x1b\x1a size Enter Ins Del C-\x18\x19 C-Z/Y "
    "F5 try F2 save Esc";

namespace {

// Shift+Tab's code among the keys that end an item's input.
constexpr char kShiftTabCode = 15;

void reversecell(int row, int col) {
  auto& v = platform::pc().video;
  if (row < 1 || row > v.rows || col < 1 || col > v.cols) return;
  u8& a = v.memory[static_cast<std::size_t>(((row - 1) * v.cols + (col - 1)) * 2 + 1)];
  a = static_cast<u8>((a & 0x88) | ((a & 0x07) << 4) | ((a & 0x70) >> 4));
}

// One line across the screen, cut or padded to its width.
void screenline(int row, const bstr& text) {
  const int cols = platform::pc().video.cols;
  setcolorset(kDesignLines);
  bstr line = text.substr(0, static_cast<std::size_t>(cols));
  line.resize(static_cast<std::size_t>(cols), ' ');
  printat(row, 1, line);
}

bstr number(long v) { return ltrim(numstr(v)); }

// Shown characters only: control bytes (an ESC of the markup) as blanks.
bstr printable(bstr s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  return s;
}

bstr statusline(const Design& d, const DesignLayout& layout) {
  const long k = d.selected;
  const DialogItem& it = d.current.items(k);
  const WindowRec& p = layout.placed(k).win;
  bstr s = "Item " + number(k) + " " + kindname(it.type);
  if (k > 0) s += "  row " + number(p.row) + " col " + number(p.col);
  s += "  wide " + number(p.wide) + " high " + number(p.high);
  if (k > 0 && it.place != 0) s += "  " + placementwords(it);
  StrArray parts;
  itemlabelparts(d, k, parts);
  if (parts.ubound() >= 1) s += "  \"" + printable(parts(1)) + "\"";
  if (d.unsaved()) s += "  *";
  return s;
}

}  // namespace

i16 shownstyle(i16 style) {
  if ((style & ~kStyleVarrow) == 0) return static_cast<i16>(kCentredDialog | style);
  return style;
}

void startdesignrun(const Design& d, DesignRun& run) {
  run.items = d.current.items;
  run.labels = d.current.labels;
  run.values = d.current.values;
  run.variables.redim(0, 0);
  run.items(0).win.style = shownstyle(run.items(0).win.style);
  run.items(0).state = kPhaseMeasure;
  run.state = DialogState{};
  run.state.current = kFirstRun;
  run.exitkeys = bstr{27, 10, 9, kShiftTabCode, 13};
  cleardialogengine();
  screenstate().hitarea = 0;
}

void drawdesigndialog(const Design& d, i16 colour, DesignLayout& layout) {
  if (layout.base < 0) layout.base = wincount();
  winclosedownto(layout.base);
  setcolorset(kDesignDesktop);
  clearscreen();
  // Measured, placed and drawn by the engine, which gives the turn back once
  // every item is drawn, and at each of the module's external items (which
  // have nothing to show here) in the phases before.
  DesignRun run;
  startdesignrun(d, run);
  const long n = d.current.items.ubound();
  DialogItems& items = run.items;
  layout.whole = false;
  // The places as far as the engine came, also when it could not draw an
  // item past the screen's edge: the marks and the moves go by them.
  const auto keep = [&] {
    layout.placed.redim(0, n);
    for (long k = 0; k <= n; ++k) layout.placed(k) = items(k);
    screenstate().mouseareas.redim(0, 0);
    screenstate().hitarea = 0;
  };
  try {
    for (long call = 0; call <= 2 * (n + 1); ++call) {
      layout.whole =
          drawdialog(items, run.labels, run.values, run.variables, run.exitkeys, run.state, colour);
      if (layout.whole || run.state.current == 0) break;
    }
  } catch (const std::out_of_range&) {
    keep();
    throw;
  }
  keep();
}

void itemarea(const DesignLayout& layout, long k, WindowRec& area) {
  itemwindow(layout.placed, static_cast<i16>(k), area);
  if (area.style & kStyleFramed) {
    WindowRec frame;
    winframerect(area, frame);
    area = frame;
  }
}

void drawdesignmarks(const Design& d, const DesignLayout& layout, const bstr& note) {
  if (d.selected > 0) {
    WindowRec a;
    itemarea(layout, d.selected, a);
    const int high = std::max<int>(1, a.high), wide = std::max<int>(1, a.wide);
    for (int r = 0; r < high; ++r)
      for (int c = 0; c < wide; ++c) reversecell(a.row + r, a.col + c);
  }
  screenline(kDesignStatusRow, statusline(d, layout));
  screenline(kDesignHelpRow, note.empty() ? bstr(kDesignKeysHelp) : note);
}

void drawdesign(const Design& d, i16 colour, DesignLayout& layout, const bstr& note) {
  drawdesigndialog(d, colour, layout);
  drawdesignmarks(d, layout, note);
}

}  // namespace cdfkit
