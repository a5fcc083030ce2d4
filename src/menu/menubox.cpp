#include "menu/menubox.h"

#include "menu/menustate.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "util/globals.h"
#include "util/strings.h"

namespace cdfkit {

namespace {

// 255 has bit 32 set, while menubox clears that bit in a key before comparing it, so no key
// matches this value.
constexpr u8 kNoHotLetter = 255;

struct Box {
  StrArray items;  // 1..n
  i16 n = 0;
  i16 gap = 0;
  u8 widest = 0;
  bool bar = false;
  // A vertical list taller than its window shows `rows` items from item
  // `top` + 1 on and scrolls to keep the current one in view.
  i16 rows = 0;
  i16 top = 0;

  bool locked(i16 i) const {
    const bstr& lm = toolkitstate().lockmark;
    return !lm.empty() && !items(i).empty() && items(i)[0] == lm[0];
  }
  bool separator(i16 i) const { return items(i) == "-"; }
  // The text as shown: without the lock mark.
  bstr shown(i16 i) const { return locked(i) ? items(i).substr(1) : items(i); }
  bool scrolls() const { return !bar && rows < n; }
  // The first and last item drawn.
  i16 first() const { return bar ? i16{1} : static_cast<i16>(top + 1); }
  i16 last() const { return bar ? n : static_cast<i16>(top + rows); }
  // Scrolls as little as keeps item `p` in view.
  void show(i16 p) {
    if (bar) return;
    if (p <= top) top = static_cast<i16>(p - 1);
    if (p > top + rows) top = static_cast<i16>(p - rows);
    top = std::clamp<i16>(top, 0, static_cast<i16>(n - rows));
  }
};

// Most items a vertical list shows at once; a longer one scrolls.
constexpr i16 kMostRows = 20;
constexpr i16 kMostItems = 255;

void hotletters(const Box& box) {
  auto& st = menustate();
  st.boxhotletters.redim(0, box.n);
  st.boxhotpos.redim(0, box.n);
  for (i16 i = 1; i <= box.n; ++i) {
    const bstr& item = box.items(i);
    st.boxhotpos(i) = 1;
    // An empty item has no letter to be chosen by; the cursor keys and the
    // mouse still reach it, as a blank line.
    if (box.locked(i) || item.empty()) {
      st.boxhotletters(i) = kNoHotLetter;
      continue;
    }
    // The first character, upper-cased, serves until a capital A to Z is found: "eXit" gives X at
    // place 2, "save" gives S at place 1.
    st.boxhotletters(i) = static_cast<u8>(ucase(item.substr(0, 1))[0]);
    for (std::size_t k = 0; k < item.size(); ++k)
      if (item[k] >= 'A' && item[k] <= 'Z') {
        st.boxhotletters(i) = static_cast<u8>(item[k]);
        st.boxhotpos(i) = wrap8(static_cast<long>(k) + 1);
        break;
      }
  }
}

// Shows text whose lines end in CR, switching colour sets at ESC NUL and the
// character 128 + set, one line per window row, each cut and filled to the
// window's width.
void render(const WindowRec& w, const bstr& text, i16 set) {
  const bstr& code = toolkitstate().colorcode;
  int row = w.row;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t cr = text.find('\r', pos);
    if (cr == bstr::npos) cr = text.size();
    int col = w.col;
    const int last = w.wide > 0 ? w.col + w.wide - 1 : 255;
    setcolorset(set);
    bstr run;
    auto flush = [&]() {
      if (run.empty()) return;
      printat(row, col, run);
      col += static_cast<int>(run.size());
      run.clear();
    };
    for (std::size_t k = pos; k < cr; ++k) {
      // The character after the code names the colour set, so a code with nothing behind it on its
      // line is shown as text.
      if (!code.empty() && text.compare(k, code.size(), code) == 0 && k + code.size() < cr) {
        flush();
        setcolorset(static_cast<i16>(static_cast<u8>(text[k + code.size()]) - 128));
        k += code.size();
        continue;
      }
      if (col + static_cast<int>(run.size()) <= last) run += text[k];
    }
    flush();
    setcolorset(set);
    if (w.wide > 0 && col <= last) printat(row, col, space(last - col + 1));
    ++row;
    pos = cr + 1;
  }
}

void draw(WindowRec& w, const Box& box, i16 p, i16 set, bool highlight, bool chosen) {
  const auto& st = menustate();
  const bstr& code = toolkitstate().colorcode;
  const i16 c = set;
  bstr text;
  for (i16 i = box.first(); i <= box.last(); ++i) {
    bstr item = box.shown(i);
    const bool sep = !box.bar && box.separator(i);
    if (sep)
      item = repeat_char(w.wide, static_cast<char>(196));
    else if (!box.bar && static_cast<long>(item.size()) < w.wide)
      item += space(w.wide - static_cast<long>(item.size()));
    int k = 128 + c;
    if (box.locked(i)) {
      k += 4;
    } else if (highlight && i == p) {
      k += chosen ? 3 : 2;
    } else if (!sep && st.boxhotletters(i) != kNoHotLetter) {
      const long hp = st.boxhotpos(i);
      item =
          left(item, hp - 1) + code + chr(k + 3) + mid(item, hp, 1) + code + chr(128 + c) + mid(item, hp + 1);
    }
    item = code + chr(k) + item + code + chr(128 + c);
    if (box.bar)
      text += item + space(box.gap);
    else
      text += item + "\r";
  }
  if (box.bar) {
    text = rtrim(text) + "\r";
    if (w.row == 1) text = " " + text;
  }
  render(w, text, c);
  if (box.scrolls() && (w.style & kStyleBox)) {
    // Where the shown items stand among all, on the frame's right side.
    WindowRec marked = w;
    marked.style = static_cast<i16>(marked.style | kStyleVarrow);
    i16 attr = 0;
    i32 hchars = 0, vchars = 0;
    scrollstyle(marked, static_cast<i16>(c + 1), attr, hchars, vchars);
    vscrollbar(marked, 1, box.n, static_cast<i16>(box.top + 1), attr, vchars);
    setcolorset(c);
  }
  platform::locate(w.row, w.col);
  platform::show_cursor(false);
}

u8 boxposition(const WindowRec& w, const Box& box, i16 p) {
  if (!box.bar) return wrap8(w.row + p - box.top);
  long col = w.col;
  for (i16 i = 1; i < p; ++i) col += static_cast<long>(box.shown(i).size()) + box.gap;
  return wrap8(col);
}

i16 wrapped(i16 p, i16 n) {
  if (p > n) return 1;
  if (p < 1) return n;
  return p;
}

// The first item a list showed when its box last ended (0 when it is not
// known), and keeping it. As many lists are kept as windows can be open.
i16 keptop(const bstr& list) {
  for (const auto& [shown, top] : menustate().boxtops)
    if (shown == list) return top;
  return 0;
}

void keeptop(const bstr& list, i16 top) {
  auto& tops = menustate().boxtops;
  std::erase_if(tops, [&](const auto& kept) { return kept.first == list; });
  if (tops.size() >= static_cast<std::size_t>(kMaxWindows)) tops.erase(tops.begin());
  tops.emplace_back(list, top);
}

// A mouse event as the key it stands for; false when it is to be ignored.
bool mousekey(const WindowRec& window, const bstr& list, const Box& box, i16& p, i16& key, i16& scan,
              i16 event) {
  const i16 row = key, col = scan;
  key = scan = 0;
  if (box.scrolls() && (window.style & kStyleBox) && event != kEventArea && col == window.col + window.wide &&
      row >= window.row && row < window.row + window.high) {
    // The scroll indicator: its arrows page, the rest of it is frame.
    if (row == window.row)
      scan = kScanPgUp;
    else if (row == window.row + window.high - 1)
      scan = kScanPgDn;
    return scan != 0;
  }
  i16 i = mouselabel(window, list, row, col, box.bar ? 1 : 2, event);
  if (!box.bar && i != 0) i = static_cast<i16>(i + box.top);
  if (i >= 1 && i <= box.n) {
    if (box.locked(i)) return false;
    key = kKeyEnter;
    p = i;
  } else if (event == kEventArea) {
    key = kKeyClicked;
  } else if (!box.bar) {
    key = kKeyEsc;
  } else {
    return false;
  }
  return true;
}

// Down and Up (wrapping), Home and End, PgDn and PgUp in a vertical list:
// past locked items and separator lines.
void movevertical(const Box& box, i16& p, i16 scan) {
  i16 step = 0;
  if (scan == kScanDown) step = 1, p = static_cast<i16>(p + 1);
  if (scan == kScanUp) step = -1, p = static_cast<i16>(p - 1);
  if (scan == kScanHome) step = 1, p = 1;
  if (scan == kScanEnd) step = -1, p = box.n;
  if (scan == kScanPgDn || scan == kScanPgUp) {
    // A page on, or back, stopping at the ends: the nearest item that can
    // be chosen, looking on in the same direction first.
    const i16 page = std::max<i16>(1, static_cast<i16>(box.rows - 1));
    const i16 dir = scan == kScanPgDn ? i16{1} : i16{-1};
    const i16 from = p;
    p = std::clamp<i16>(static_cast<i16>(p + dir * page), 1, box.n);
    auto choosable = [&](i16 i) { return !box.locked(i) && !box.separator(i); };
    i16 q = p;
    while (q >= 1 && q <= box.n && !choosable(q)) q = static_cast<i16>(q + dir);
    if (q < 1 || q > box.n) {
      q = p;
      while (q != from && !choosable(q)) q = static_cast<i16>(q - dir);
    }
    p = q;
  }
  p = wrapped(p, box.n);
  for (i16 tries = 0; step != 0 && box.n > 1 && tries < box.n && (box.locked(p) || box.separator(p)); ++tries)
    p = wrapped(static_cast<i16>(p + step), box.n);
}

}  // namespace

i16 menubox(WindowRec& window, bstr& list, bstr& current, i16& mode, u8& position, i16& set) {
  auto& st = menustate();
  Box box;
  box.bar = (mode & kBoxBar) != 0;

  // Set-up.
  parse(list, box.items, box.n, ",");
  if (!box.bar && box.n < 2) {
    list += ",ERROR";
    parse(list, box.items, box.n, ",");
  }
  // The current position travels as one character: a vertical list holds
  // as many items as it can name.
  if (!box.bar && box.n > kMostItems) box.n = kMostItems;
  if (box.n == 0) {  // an empty bar: one blank item
    box.items.redim(0, 1);
    box.n = 1;
  }
  long total = 0;
  for (i16 i = 1; i <= box.n; ++i) {
    total += static_cast<long>(box.shown(i).size());
    box.widest = std::max<u8>(box.widest, wrap8(static_cast<long>(box.shown(i).size())));
  }
  if (box.n > 1)
    box.gap = box.bar && window.wide > 0
                  ? static_cast<i16>(std::clamp<long>((window.wide - total) / (box.n - 1), 0, 5))
                  : i16{2};
  hotletters(box);

  i16 p = std::clamp<i16>(current.empty() ? i16{1} : static_cast<i16>(asc(current)), 1, box.n);
  for (i16 tries = 0, q = p; tries < box.n; ++tries, q = wrapped(static_cast<i16>(q + 1), box.n))
    if (!box.locked(q)) {
      p = q;
      break;
    }

  if (mode & kBoxCycle) {
    p = wrapped(static_cast<i16>(p + 1), box.n);
    current = chr(p);
    return p;
  }
  if (!box.bar) box.top = keptop(list);

  i16 automatic = static_cast<i16>(mode & (kBoxAutoChoice | kBoxAutoDrawn));
  bool first = true;
  bool highlight = true;
  i16 key = 0, scan = 0;

  auto finish = [&](i16 result, bool chosen) {
    box.show(p);
    if (box.scrolls()) keeptop(list, box.top);
    if (chosen) {
      if (mode & kBoxNoHighlight) highlight = false;
      draw(window, box, p, set, highlight && key != kKeyEsc, true);
    }
    position = boxposition(window, box, p);
    current = chr(p);
    if (chosen && !(window.style & kStyleKeepOpen)) wincloselast();
    return result;
  };

  for (;;) {
    p = wrapped(p, box.n);
    if (box.bar) {
      window.high = 1;
    } else {
      window.high = wrap8(std::min(box.n, kMostRows));
      window.wide = box.widest;
    }
    if (first && (mode & kBoxLeftOfCol)) window.col = wrap8(window.col - window.wide);
    first = false;
    if (mode & kBoxMeasure) {
      winfit(window);
      return 0;
    }
    // Fitted again at every turn: the window, once open, is not opened anew.
    if ((window.style & kStyleSelfOpen) || automatic == 0 || !(mode & kBoxAutoChoice))
      winprepare(window, set);
    // The screen may leave room for fewer rows than the list has.
    box.rows = std::clamp<i16>(window.high, 1, box.n);
    box.show(p);

    key = scan = 0;
    i16 event = 0;
    const bool autokey = automatic != 0;
    if (automatic) {
      key = st.boxhotletters(p);
      if (mode & kBoxNoHighlight) highlight = false;
    }
    if (!(automatic & kBoxAutoChoice)) {
      draw(window, box, p, set, highlight && key != kKeyEsc, false);
      if (!(automatic & kBoxAutoDrawn)) {
        getevent(key, scan, event);
        if (event != kEventKey) {
          if (!mousekey(window, list, box, p, key, scan, event)) continue;
        }
      }
    }
    // An automatic choice that finds no item (the current one is locked or
    // empty) is made once: the box then waits for the user instead.
    automatic = 0;
    highlight = true;

    if ((mode & kBoxTabEnds) && (key == kKeyTab || (key == 0 && scan == kScanShiftTab)))
      return finish(key ? i16{kKeyTab} : i16{kScanShiftTab}, false);

    if (key == 0 && scan > 0) {
      if (!box.bar) {
        if (scan == kScanRight || scan == kScanLeft) return finish(scan, false);
        movevertical(box, p, scan);
      } else {
        if (scan == kScanDown && (mode & kBoxDownEnds)) return finish(kKeyEnter, true);
        if (scan == kScanRight) p = static_cast<i16>(p + 1);
        if (scan == kScanLeft) p = static_cast<i16>(p - 1);
        if (scan == kScanHome) p = 1;
        if (scan == kScanEnd) p = box.n;
      }
      continue;
    }

    if (key == kKeyEnter || key == toolkitstate().acceptkey || key == kKeyEsc || key == kKeyClicked ||
        key == kKeyMenuHot || key == kKeyGlobalHot)
      return finish(key, true);

    if (key != 0) {
      const u8 a = static_cast<u8>(key & ~32);
      if (autokey && (mode & kBoxAutoExact) && st.boxhotletters(p) == a) return finish(0, true);
      for (i16 i = 1; i <= box.n; ++i)
        if (st.boxhotletters(i) == a) {
          p = i;
          return finish(0, true);
        }
    }
  }
}

}  // namespace cdfkit
