#include "screen/window.h"

#include "platform/pc.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"

namespace cdfkit {

namespace {

ScreenState& S() { return screenstate(); }

// Line sets in the order: top-left, bottom-left, top-right, bottom-right,
// vertical, horizontal, left tee, right tee, top tee, bottom tee, cross.
enum LinePart { TL, BL, TR, BR, V, H, LT, RT, TT, BT, X };
constexpr u8 kSingle[] = {0xDA, 0xC0, 0xBF, 0xD9, 0xB3, 0xC4, 0xC3, 0xB4, 0xC2, 0xC1, 0xC5};
constexpr u8 kDouble[] = {0xC9, 0xC8, 0xBB, 0xBC, 0xBA, 0xCD, 0xCC, 0xB9, 0xCB, 0xCA, 0xCE};

// Which part of the line set `ch` is, or -1.
int partof(const u8* set, u8 ch) {
  for (int i = 0; i <= X; ++i)
    if (set[i] == ch) return i;
  return -1;
}

bool oneof(int part, std::initializer_list<int> parts) {
  for (int p : parts)
    if (p == part) return true;
  return false;
}

// The corner to draw where a frame corner meets lines already on the screen.
u8 joined(const u8* set, LinePart corner, u8 existing) {
  int e = partof(set, existing);
  if (e < 0) return set[corner];
  switch (corner) {
    case TL:
      if (oneof(e, {V, BL, LT})) return set[LT];
      if (oneof(e, {H, TR, TT})) return set[TT];
      if (oneof(e, {BR, X})) return set[X];
      break;
    case BL:
      if (oneof(e, {V, TL, LT})) return set[LT];
      if (oneof(e, {H, BR, BT})) return set[BT];
      if (oneof(e, {TR, X})) return set[X];
      break;
    case BR:
      if (oneof(e, {V, TR, RT})) return set[RT];
      if (oneof(e, {H, BL, BT})) return set[BT];
      if (oneof(e, {TL, X})) return set[X];
      break;
    case TR:
      if (oneof(e, {V, BR, RT})) return set[RT];
      if (oneof(e, {H, TL, TT})) return set[TT];
      if (oneof(e, {BL, X})) return set[X];
      break;
    default:
      break;
  }
  return set[corner];
}

void corner(const u8* set, i16 style, LinePart which, int row, int col) {
  u8 ch = set[which];
  if (style & kStyleJoin) ch = joined(set, which, screenchar(row, col));
  printcharat(row, col, ch);
}

bool isopen(u8 number) {
  auto& s = S();
  return number > 0 && number <= s.maxwindows && s.wintable(number).level > 0;
}

int textcols() { return platform::pc().video.cols; }
int textrows() { return platform::pc().video.rows; }

// The interior of a slot's outer rectangle (the inverse of winouter).
WindowRec interiorof(const WindowSlot& slot) {
  WindowRec w;
  int r = slot.row, c = slot.col, h = slot.high, wd = slot.wide;
  switch (slot.style & kStyleDecoration) {
    case kStyleBox:
      r += 1, c += 1, h -= 2, wd -= 2;
      break;
    case kStyleShadow:
      h -= 1, wd -= 2;
      break;
    case kStyleBoxShadow:
      r += 1, c += 1, h -= 3, wd -= 4;
      break;
    default:
      break;
  }
  w.row = wrap8(r), w.col = wrap8(c), w.high = wrap8(h), w.wide = wrap8(wd);
  w.style = slot.style;
  return w;
}

bool inrect(int row, int col, int r0, int c0, int h, int w) {
  return row >= r0 && row < r0 + h && col >= c0 && col < c0 + w;
}

// Gives an open window a new outer rectangle while keeping the saved image
// exact: cells the window leaves are written back from the image and dropped
// from it, cells it newly covers are read from the screen and taken into it,
// and the images saved behind this one move by the change in length.
void reshape(WindowSlot& slot, const WindowRec& outer) {
  auto& s = S();
  int oldr = slot.row, oldc = slot.col, oldh = slot.high, oldw = slot.wide;
  int newr = outer.row, newc = outer.col, newh = outer.high, neww = outer.wide;
  std::size_t oldlen = static_cast<std::size_t>(oldh * oldw * 2);
  std::size_t start = static_cast<std::size_t>(slot.savepos - 1);
  bstr oldimage = s.savebuffer.substr(start, oldlen);
  int cols = textcols();

  // Cells left behind, as runs within each old row.
  for (int r = 0; r < oldh; ++r) {
    int row = oldr + r;
    int c = 0;
    while (c < oldw) {
      if (inrect(row, oldc + c, newr, newc, newh, neww)) {
        ++c;
        continue;
      }
      int run = c;
      while (run < oldw && !inrect(row, oldc + run, newr, newc, newh, neww)) ++run;
      platform::poke_video(platform::cell_offset(row, oldc + c, cols),
                           oldimage.substr(static_cast<std::size_t>((r * oldw + c) * 2),
                                           static_cast<std::size_t>((run - c) * 2)));
      c = run;
    }
  }

  // The new image: whole rows from the screen, with the cells the window
  // already covered taken from the old image.
  bstr image;
  image.reserve(static_cast<std::size_t>(newh * neww * 2));
  WindowSlot probe;
  probe.row = outer.row, probe.col = outer.col, probe.wide = outer.wide, probe.high = outer.high;
  for (int r = 0; r < newh; ++r) {
    bstr line = getscreenrow(probe, static_cast<i16>(r));
    int row = newr + r;
    for (int c = 0; c < neww; ++c) {
      if (!inrect(row, newc + c, oldr, oldc, oldh, oldw)) continue;
      auto from = static_cast<std::size_t>(((row - oldr) * oldw + (newc + c - oldc)) * 2);
      line[static_cast<std::size_t>(c * 2)] = oldimage[from];
      line[static_cast<std::size_t>(c * 2 + 1)] = oldimage[from + 1];
    }
    image += line;
  }

  s.savebuffer.replace(start, oldlen, image);
  long delta = static_cast<long>(image.size()) - static_cast<long>(oldlen);
  for (long i = 1; i <= s.maxwindows; ++i) {
    auto& other = s.wintable(i);
    if (&other != &slot && other.savepos >= slot.savepos + static_cast<long>(oldlen)) other.savepos += delta;
  }
  slot.row = outer.row, slot.col = outer.col, slot.high = outer.high, slot.wide = outer.wide;
}

// Writes the saved cells under a window's shadow back, so that the shadow is
// drawn over what lies beneath the window and not over what the window showed
// there before it moved or shrank.
void uncovershadow(const WindowSlot& slot, const WindowRec& w) {
  if (!(w.style & kStyleShadow)) return;
  auto& s = S();
  WindowRec inner;
  if (w.style & kStyleBox)
    winframerect(w, inner);
  else
    inner = w;
  int cols = textcols();
  for (int r = 0; r < slot.high; ++r) {
    int row = slot.row + r;
    for (int c = 0; c < slot.wide; ++c) {
      if (inrect(row, slot.col + c, inner.row, inner.col, inner.high, inner.wide)) continue;
      auto from = static_cast<std::size_t>(slot.savepos - 1 + (r * slot.wide + c) * 2);
      platform::poke_video(platform::cell_offset(row, slot.col + c, cols), s.savebuffer.substr(from, 2));
    }
  }
}

// A title as its fixed-length field holds it, without the blanks and NULs
// that pad it.
bstr titletext(const bstr& title) {
  bstr t = left(title, kTitleLength);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
  return t;
}

void windowoverflow() {
  platform::locate(1, 1);
  platform::print("Maximum number of windows [" + numstr(kMaxWindows) + " ] exceeded");
  waitkey();
  endprogram(1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Geometry

void winfit(WindowRec& w) {
  auto& s = S();
  if (s.screencols == 0) s.screencols = wrap8(textcols());
  if (s.screenrows == 0) s.screenrows = wrap8(textrows());
  if (s.firstrow == 0) s.firstrow = 1;
  if (s.firstcol == 0) s.firstcol = 1;

  if (!w.title.empty() && w.title[0] == '\0') w.title = space(kTitleLength);
  bstr t = ltrim(titletext(w.title));
  if (!t.empty()) {
    int need = static_cast<int>(t.size()) + 2 + 2;
    if (w.wide < need) w.wide = wrap8(need);
  }

  int orow = s.firstrow, ocol = s.firstcol, maxh = s.screenrows, maxw = s.screencols;
  switch (w.style & kStyleDecoration) {
    case kStyleShadow:
      maxh = s.screenrows - 1, maxw = s.screencols - 2;
      break;
    case kStyleBox:
      orow += 1, ocol += 1, maxh = s.screenrows - 2, maxw = s.screencols - 2;
      break;
    case kStyleBoxShadow:
      orow += 1, ocol += 1, maxh = s.screenrows - 3, maxw = s.screencols - 4;
      break;
    default:
      break;
  }
  int wide = std::max(1, std::min(maxw, static_cast<int>(w.wide)));
  int col = w.col;
  if (w.style & kStyleHCenter) col = bround((s.screencols - wide) / 2.0 + ocol - 1);
  int high = std::max(1, std::min(maxh, static_cast<int>(w.high)));
  int row = w.row;
  if (w.style & kStyleVCenter) row = bround((s.screenrows - high) / 2.0 + orow - 1);
  col = std::max(ocol, std::min(col, maxw - wide + ocol));
  row = std::max(orow, std::min(row, maxh - high + orow));
  w.wide = wrap8(wide), w.high = wrap8(high), w.col = wrap8(col), w.row = wrap8(row);
}

void winouter(const WindowRec& w, WindowRec& outer) {
  int r = w.row, c = w.col, h = w.high, wd = w.wide;
  switch (w.style & kStyleDecoration) {
    case kStyleBox:
      r -= 1, c -= 1, h += 2, wd += 2;
      break;
    case kStyleShadow:
      h += 1, wd += 2;
      break;
    case kStyleBoxShadow:
      r -= 1, c -= 1, h += 3, wd += 4;
      break;
    default:
      break;
  }
  outer.row = wrap8(r), outer.col = wrap8(c), outer.high = wrap8(h), outer.wide = wrap8(wd);
  outer.number = w.number;
  outer.title = w.title;
}

void winframerect(const WindowRec& w, WindowRec& frame) {
  frame.row = wrap8(w.row - 1), frame.col = wrap8(w.col - 1);
  frame.high = wrap8(w.high + 2), frame.wide = wrap8(w.wide + 2);
  frame.number = w.number;
  frame.title = w.title;
}

u8 avoidpos(i16 stylea, int posa, int sizea, i16 styleb, int /*posb*/, int sizeb, int limit) {
  auto extent = [](i16 style) {
    return (style & kStyleBoxShadow) == kStyleBox ? 2 : (style & kStyleBoxShadow) == kStyleBoxShadow ? 3 : 0;
  };
  int eb = extent(styleb), kb = eb > 0 ? 1 : 0;
  int ea = extent(stylea), ka = ea > 0 ? 1 : 0;
  int sizeb2 = sizeb + eb, sizea2 = sizea + ea;
  int before = posa - ka - 1;
  int enda = std::min(limit, posa + sizea2 - 2 + ea);
  int after = limit - enda;
  int p = before > after ? (before - sizeb2) / 2 : (after - sizeb2) / 2 + enda;
  p = p + 1 + kb;
  return wrap8(std::max(1, std::min(limit, p)));
}

void winavoid(const WindowRec& a, WindowRec& b) {
  if (a.row < 1 || a.col < 1) {
    progerror("Row/Column Error in winavoid()");
    return;
  }
  b.row = avoidpos(a.style, a.row, a.high, b.style, b.row, b.high, textrows());
  b.col = avoidpos(a.style, a.col, a.wide, b.style, b.col, b.wide, textcols());
  winfit(b);
}

void wincenter(WindowRec& w) {
  w.wide = wrap8(2 * (w.wide / 2));
  w.col = wrap8(bround((textcols() - w.wide) / 2.0 + 1));
  w.row = wrap8(bround((textrows() - w.high) / 2.0));
}

// ---------------------------------------------------------------------------
// Drawing

i16 framestyle(i16 style) {
  if (S().displaytype != 2 && (style & kStyleBox)) {
    if ((style & (kStyleBox | kStyleRaised)) == (kStyleBox | kStyleRaised))
      style = static_cast<i16>((style & ~kStyleRaise) | kStyleDoubleBox);
    else
      style = static_cast<i16>(style & ~kStyleSink);
    style = static_cast<i16>(style | kStyleBox);
  }
  return style;
}

void shadecolors(int back, int& light, int& dark) {
  switch (back) {
    case 0:
      light = 7, dark = 8;
      break;
    case 6:
      light = 7, dark = 0;
      break;
    case 3:
    case 7:
      light = back + 8, dark = 8;
      break;
    case 1:
    case 2:
    case 4:
    case 5:
      light = back + 8, dark = 0;
      break;
    case 10:
    case 11:
      light = 15, dark = back - 8;
      break;
    case 8:
    case 9:
    case 12:
    case 13:
    case 14:
      light = 7, dark = back - 8;
      break;
    case 15:
      light = 7, dark = 0;
      break;
    default:
      break;  // no shades: left as they are
  }
}

void drawframe(const WindowRec& f, i16 set) {
  i16 style = framestyle(f.style);
  const u8* ls = (style & kStyleDoubleBox) == kStyleDoubleBox ? kDouble : kSingle;
  int R = f.row, L = f.col, Hh = f.high, Wd = f.wide;

  u8 fore, back;
  colorpair(set, fore, back);
  setcolor(fore, back, 0);
  int light = 0, dark = 0;
  shadecolors(back, light, dark);
  int e = style & kStyleRelief;
  if (e == kStyleSink)
    setcolor(wrap8(dark), back, 0);
  else if (e == kStyleRaise)
    setcolor(wrap8(light), back, 0);

  bstr title = left(titletext(f.title), Wd - 2);
  int tl = static_cast<int>(title.size());
  int p = (Wd - 2 - tl) / 2;

  platform::show_cursor(false);
  bstr hline = repeat_char(std::max(0, p), static_cast<char>(ls[H]));
  printat(R, L + 1, hline);
  printat(R, L + 1 + p + tl, repeat_char(std::max(0, Wd - 2 - p - tl), static_cast<char>(ls[H])));
  for (int i = 1; i <= Hh - 2; ++i) printcharat(R + i, L, ls[V]);
  corner(ls, style, TL, R, L);
  corner(ls, style, BL, R + Hh - 1, L);

  if (e == kStyleSink)
    setcolor(wrap8(light), back, 0);
  else if (e == kStyleRaise)
    setcolor(wrap8(dark), back, 0);
  corner(ls, style, BR, R + Hh - 1, L + Wd - 1);
  corner(ls, style, TR, R, L + Wd - 1);
  printat(R + Hh - 1, L + 1, repeat_char(std::max(0, Wd - 2), static_cast<char>(ls[H])));
  for (int i = 1; i <= Hh - 2; ++i) printcharat(R + i, L + Wd - 1, ls[V]);

  setcolor(fore, back, -1);
  printat(R, L + p + 1, title);
  setcolor(fore, back, 0);
}

void drawshadow(const WindowRec& o) {
  // Directly, not through setcolor: the current colour pair stays as it was.
  platform::set_text_attr(0x08);
  platform::show_cursor(false);
  int R = o.row, L = o.col, Hh = o.high, Wd = o.wide;
  for (int r = R + 1; r <= R + Hh - 1; ++r)
    for (int c = L + Wd - 2; c <= L + Wd - 1; ++c) printcharat(r, c, screenchar(r, c));
  for (int c = L + 2; c <= L + Wd - 1; ++c) printcharat(R + Hh - 1, c, screenchar(R + Hh - 1, c));
}

void windecorate(WindowRec& w, i16 set) {
  winfit(w);
  WindowRec f, o;
  winframerect(w, f);
  f.style = w.style;
  winouter(w, o);
  o.style = w.style;
  switch (w.style & kStyleDecoration) {
    case kStyleBox:
      drawframe(f, set);
      break;
    case kStyleShadow:
      drawshadow(o);
      break;
    case kStyleBoxShadow:
      drawframe(f, set);
      drawshadow(o);
      break;
    default:
      break;
  }
}

void winprepare(WindowRec& w, i16 set) {
  winfit(w);
  if (w.style & kStyleSelfOpen)
    winopen(w, set);
  else
    windecorate(w, wrap16(set + 1));
}

void winclear(const WindowRec& w, i16 set) {
  setcolorset(set);
  bstr blanks = space(w.wide);
  for (int i = 0; i < w.high; ++i) printat(w.row + i, w.col, blanks);
}

void winwipe(const WindowRec& w, i16 set) {
  if (w.style & kStyleBox) {
    WindowRec f;
    winframerect(w, f);
    winclear(f, set);
  } else {
    winclear(w, set);
  }
}

// ---------------------------------------------------------------------------
// The stack

void winopen(WindowRec& w, i16 set) {
  auto& s = S();
  if (s.maxwindows == 0) {
    s.maxwindows = kMaxWindows;
    s.wintable.redim(0, kMaxWindows);
  }
  if (w.number > 0 && s.wintable(w.number).level > 0) return;
  winfit(w);
  WindowRec o;
  winouter(w, o);

  int freeslot = 0, highest = 0;
  for (int i = 1; i <= s.maxwindows; ++i) {
    auto& slot = s.wintable(i);
    if (slot.level == 0 && freeslot == 0) freeslot = i;
    highest = std::max(highest, static_cast<int>(slot.level));
  }
  if (freeslot == 0) {
    windowoverflow();
    return;
  }
  if (w.number == 0) w.number = wrap8(freeslot);

  auto& slot = s.wintable(w.number);
  slot.level = wrap8(highest + 1);
  slot.row = o.row, slot.col = o.col, slot.high = o.high, slot.wide = o.wide;
  slot.style = w.style;
  slot.savepos = static_cast<i32>(s.savebuffer.size()) + 1;
  for (int r = 0; r < slot.high; ++r) s.savebuffer += getscreenrow(slot, static_cast<i16>(r));

  windecorate(w, static_cast<i16>(set + 1));
  if (w.style & kStyleClear) winclear(w, set);
}

void winclose(u8& number) {
  auto& s = S();
  if (number == 0 || number > s.maxwindows) return;
  auto& slot = s.wintable(number);
  // A slot that is already free has no image left to give back.
  if (slot.level == 0) {
    number = 0;
    return;
  }
  for (int r = 0; r < slot.high; ++r) putscreenrow(slot, static_cast<i16>(r));
  long len = static_cast<long>(slot.high) * slot.wide * 2;
  s.savebuffer.erase(static_cast<std::size_t>(slot.savepos - 1), static_cast<std::size_t>(len));
  for (int i = 1; i <= s.maxwindows; ++i) {
    auto& other = s.wintable(i);
    if (i != number && other.savepos >= slot.savepos + len) other.savepos -= len;
  }
  slot.level = 0;
  number = 0;
}

u8 wintop() {
  auto& s = S();
  int top = 0, level = 0;
  for (int i = 1; i <= s.maxwindows; ++i) {
    if (s.wintable(i).level > level) {
      level = s.wintable(i).level;
      top = i;
    }
  }
  return wrap8(top);
}

void wincloselast() {
  u8 n = wintop();
  winclose(n);
}

i16 wincount() {
  auto& s = S();
  i16 count = 0;
  for (int i = 1; i <= s.maxwindows; ++i)
    if (s.wintable(i).level > 0) ++count;
  return count;
}

void winclosedownto(i16 count) {
  while (wincount() > count && wintop() != 0) wincloselast();
}

void winreset() {
  auto& s = S();
  for (int i = 1; i <= s.maxwindows; ++i) s.wintable(i) = WindowSlot{};
  s.savebuffer.clear();
}

void winmove(WindowRec& w, i16 set) {
  if (!isopen(w.number)) return;
  auto& slot = S().wintable(w.number);
  winfit(w);
  WindowRec o;
  winouter(w, o);
  reshape(slot, o);
  slot.style = w.style;
  uncovershadow(slot, w);
  windecorate(w, static_cast<i16>(set + 1));
}

void winresize(WindowRec& w, i16 set) {
  if (!isopen(w.number)) return;
  auto& slot = S().wintable(w.number);
  WindowRec old = interiorof(slot);
  int oldrow = w.row, oldcol = w.col;
  winfit(w);
  // Growing against the edge of the area: the window stays where it is and
  // stops short by as much as winfit would have pushed it up or left (one
  // row or column when it grows step by step).
  int up = oldrow - w.row, leftby = oldcol - w.col;
  if (!(w.style & kStyleVCenter) && up > 0 && w.high > up) {
    w.row = wrap8(oldrow);
    w.high = wrap8(w.high - up);
  }
  if (!(w.style & kStyleHCenter) && leftby > 0 && w.wide > leftby) {
    w.col = wrap8(oldcol);
    w.wide = wrap8(w.wide - leftby);
  }
  WindowRec o;
  winouter(w, o);
  reshape(slot, o);
  slot.style = w.style;

  // Clear what the growth added to the interior, strip by strip.
  for (int r = w.row; r < w.row + w.high; ++r) {
    int c = w.col;
    while (c < w.col + w.wide) {
      if (inrect(r, c, old.row, old.col, old.high, old.wide)) {
        ++c;
        continue;
      }
      int run = c;
      while (run < w.col + w.wide && !inrect(r, run, old.row, old.col, old.high, old.wide)) ++run;
      WindowRec strip;
      strip.row = wrap8(r), strip.col = wrap8(c), strip.high = 1, strip.wide = wrap8(run - c);
      winclear(strip, set);
      c = run;
    }
  }
  uncovershadow(slot, w);
  windecorate(w, static_cast<i16>(set + 1));
}

void wingrow(WindowRec& w, u8 newwide, u8 newhigh, i16 set) {
  for (int steps = std::abs(newwide - w.wide); steps > 0 && w.wide != newwide; --steps) {
    w.wide = wrap8(w.wide + (newwide > w.wide ? 1 : -1));
    winresize(w, set);
  }
  for (int steps = std::abs(newhigh - w.high); steps > 0 && w.high != newhigh; --steps) {
    w.high = wrap8(w.high + (newhigh > w.high ? 1 : -1));
    winresize(w, set);
  }
}

// ---------------------------------------------------------------------------
// Scroll indicators

void scrollstyle(const WindowRec& w, i16 set, i16& attr, i32& hchars, i32& vchars) {
  if ((w.style & (kStyleBox | kStyleVarrow)) == 0) return;
  i16 style = framestyle(w.style);
  u8 fore, back;
  colorpair(set, fore, back);
  int light = 0, dark = 0, f = fore;
  shadecolors(back, light, dark);
  if ((style & kStyleRelief) == kStyleSink) f = light;
  if ((style & kStyleRelief) == kStyleRaise) f = dark;
  attr = static_cast<i16>(back * 16 + f);
  if (style & kStyleDouble) {
    hchars = 219 * 256 + 205;
    vchars = 219 * 256 + 186;
  } else {
    hchars = 205 * 256 + 196;
    vchars = 186 * 256 + 179;
  }
}

void hscrollbar(const WindowRec& w, i16 total, i16 offset, i16 attr, i32 hchars) {
  if ((w.style & (kStyleBox | kStyleVarrow)) == 0) return;
  auto& s = S();
  int R = w.row + w.high;
  u8 track = lobyte(hchars), thumb = hibyte(hchars);
  setcolor(wrap8(attr % 16), wrap8(attr / 16), 0);
  int t = w.col;
  if (w.wide < total + 1) t = w.col + bround((w.wide - 1) * static_cast<double>(offset) / (total + 1));
  if (s.lasththumb > w.col && s.lasththumb < w.col + w.wide - 1) printcharat(R, s.lasththumb, track);
  s.lasththumb = static_cast<i16>(t);
  printcharat(R, w.col, offset > 0 ? 17 : track);
  printcharat(R, w.col + w.wide - 1, w.wide + offset < total ? 16 : track);
  printcharat(R, t, thumb);
}

void vscrollbar(const WindowRec& w, i16 first, i16 last, i16 top, i16 attr, i32 vchars) {
  if ((w.style & (kStyleBox | kStyleVarrow)) != (kStyleBox | kStyleVarrow)) return;
  auto& s = S();
  int C = w.col + w.wide;
  int over = (last - first + 1) - w.high;
  u8 track = lobyte(vchars), thumb = hibyte(vchars);
  setcolor(wrap8(attr % 16), wrap8(attr / 16), 0);
  int t = w.row;
  if (over > 0) t = w.row + bround((w.high - 1) * std::min(1.0, static_cast<double>(top - first) / over));
  if (s.lastvthumb > w.row && s.lastvthumb < w.row + w.high - 1) printcharat(s.lastvthumb, C, track);
  s.lastvthumb = static_cast<i16>(t);
  printcharat(w.row, C, top > first ? 30 : track);
  printcharat(w.row + w.high - 1, C, top - first < over ? 31 : track);
  printcharat(t, C, thumb);
}

}  // namespace cdfkit
