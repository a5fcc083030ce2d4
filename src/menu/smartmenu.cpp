#include "menu/smartmenu.h"

#include "menu/menubox.h"
#include "menu/menukeys.h"
#include "menu/menuline.h"
#include "menu/menustate.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "util/strings.h"

namespace cdfkit {

namespace {

// A path position of NUL stands for the first item of its menu.
const bstr kFirst(1, '\0');
constexpr char kStateSep = '\xff';

// RM bits and values that act on the path.
constexpr i16 kRmCloseAll = 32;  // every window closes, positions forgotten
constexpr i16 kRmReturn = 8;     // option items: return once an option is picked
constexpr i16 kRmStay = 16;      // the menu closes, its window stays
constexpr i16 kModeChosen = 64;  // the current item was just chosen

bool properprefix(const bstr& key, const bstr& path) {
  return path.size() > key.size() && path.compare(0, key.size(), key) == 0;
}

// The lines of the menu whose key is `key`, after the key and its comma.
bool findmenu(const StrArray& menustrings, const bstr& key, bstr& lines) {
  for (long m = 1; m <= menustrings.ubound(); ++m) {
    const bstr& s = menustrings(m);
    if (s.size() > key.size() && s[key.size()] == ',' && s.compare(0, key.size(), key) == 0) {
      lines = s.substr(key.size() + 1);
      return true;
    }
  }
  return false;
}

// What a click on the bar is matched against: the text of each top item
// without its attributes (an ID or a hot key would keep the label from ever
// matching the word on the screen), nothing for a locked item.
bstr barlabels(const bstr& lines) {
  StrArray items;
  i16 n = 0;
  parse(lines, items, n, ",");
  bstr labels;
  for (i16 i = 1; i <= n; ++i) {
    bstr text, names, hkname, hktext, extra;
    i16 kind = 0, option = 0;
    const i16 r = menuparse(items(i), text, names, kind, option, hkname, hktext, extra);
    if (i > 1) labels += ',';
    if (r != 2) labels += text;
  }
  return labels;
}

// Closes the topmost window; the level that owned it forgets its number, so
// that no later close reaches a slot that another window has taken since.
void closetop(BArray<WindowRec>& levels) {
  const u8 top = wintop();
  for (long d = levels.lbound(); d <= levels.ubound(); ++d)
    if (top != 0 && levels(d).number == top) levels(d).number = 0;
  wincloselast();
}

// The tree and tables of the definition, kept from the last call when it
// handed back these very lines. True when they were kept.
bool menubuild(const StrArray& definition) {
  auto& st = menustate();
  const auto& hot = menuhotcodes();
  if (st.built && hot.lbound() == -st.topcount && hot.ubound() == st.itemcount && definition == st.builtfrom)
    return true;
  st.built = false;
  buildmenutree(definition, st.menustrings, st.itemkeys, st.itemmodes, st.menucount, st.itemcount,
                st.topcount);
  return false;
}

}  // namespace

void menustateparse(const bstr& state, i16& mode, bstr& openkey, bstr& path) {
  mode = 0;
  openkey.clear(), path.clear();
  if (state.size() < 2) return;
  mode = static_cast<u8>(state[0]);
  const std::size_t first = state.find(kStateSep, 1);
  const std::size_t last = state.rfind(kStateSep);
  if (first == bstr::npos) {
    openkey = state.substr(1);
    return;
  }
  openkey = state.substr(1, first - 1);
  path = state.substr(last + 1);
}

i16 menufindkey(const bstr& key, const StrArray& itemkeys, i16 n, const StrArray& itemmodes, i16& rm) {
  rm = 0;
  for (i16 k = 1; k <= n && k <= itemkeys.ubound(); ++k)
    if (itemkeys(k) == key) {
      rm = cintclamp(val(itemmodes(k)));
      return k;
    }
  return 0;
}

i16 menuleftright(const bstr& /*barline*/, const bstr& openkey, bstr& path, i16 key, i16 topcount) {
  if ((key != kScanLeft && key != kScanRight) || topcount < 1) return 0;
  int t = asc(openkey) + (key == kScanLeft ? -1 : 1);
  if (t < 1) t = topcount;
  if (t > topcount) t = 1;
  path = chr(t) + chr(1);
  return TRUE;
}

i16 smartmenu(BArray<WindowRec>& levels, StrArray& definition, bstr& state, i16& item, i16 flags, i16 set) {
  auto& st = menustate();
  auto& ss = screenstate();

  // Set-up.
  i16 mode = 0;
  bstr openkey, path;
  const bool resumed = state.size() >= 2;
  menustateparse(state, mode, openkey, path);
  platform::show_cursor(false);
  if (definition.ubound() < 1) {
    progerror("SmartMenu needs INPUT array");
    item = 0;
    return kMenuEscape;
  }
  const bool kept = menubuild(definition);
  bool optionset = false;  // the menu strings differ from the definition
  const bstr& topstring = st.menustrings(1);
  const bstr toplines = topstring.substr(std::min<std::size_t>(1, topstring.size()));
  menutopcodes(topstring, st.itemkeys, st.topcount);
  levels(0).style = static_cast<i16>(levels(0).style | kStyleKeepOpen);
  if (mode & kRmCloseAll) {
    const u8 barrow = levels(0).row;
    for (long d = levels.ubound(); d >= levels.lbound(); --d) {
      winclose(levels(d).number);
      levels(d).row = levels(d).col = 0;
    }
    levels(0).row = barrow;
  }

  auto finish = [&](i16 result) {
    // Until an option is picked the menu strings are the definition's own.
    if (optionset || !kept) {
      menuwriteback(st.menustrings, definition);
      st.builtfrom = definition;
    }
    st.built = true;
    state = chr(wrap8(mode)) + openkey + chr(static_cast<u8>(kStateSep)) + path;
    return result;
  };

  WindowRec box;  // the box of the level shown last: the next level is placed from it
  u8 p = 0;       // its position output
  i16 boxmode = 0;
  bool optionlist = false;
  bool leftright = false;  // the cycle follows a Left/Right move between pull-downs
  bool jumped = false;
  i16 jumprm = 0;
  i16 chosen = resumed ? 0 : 255;  // the item last chosen in this call
  StrArray sublists;
  IntArray kinds;
  bool listed = false;  // sublists hold the menu shown last
  bstr current, menu, display;

  for (;;) {
    // 1-2: a jump by hot key or by a click on the bar, else the mode.
    boxmode = static_cast<i16>(boxmode & ~(kBoxLeftOfCol | kBoxCycle));
    optionlist = false;
    if (ss.hotfrommenu) {
      ss.hotfrommenu = 0;
      const i16 k = ss.hotindex;
      if (st.itemkeys.in_range(k) && k != 0 && !st.itemkeys(k).empty()) {
        item = menufindkey(st.itemkeys(k), st.itemkeys, st.itemcount, st.itemmodes, jumprm);
        path = st.itemkeys(k) + kFirst;
        jumped = true;
      }
    } else {
      if (path.empty()) path = kFirst;
      std::size_t L = path.size();
      switch (mode & ~kRmCloseAll) {
        case 1:
        case kRmStay:
          L -= 1;
          break;
        case 2:
          L = 1;
          break;
        default:
          break;
      }
      if (path.size() > L) path.resize(L);
      // A top item left with RM 1 leaves the bar: it stays on the bar.
      if (path.empty()) path = kFirst;
    }

    // 3: close what is no longer on the path.
    if (!properprefix(openkey, path)) {
      const long leaving = static_cast<long>(openkey.size());
      if (!(mode & kRmStay)) {
        // Boxes below this level that RM 16 left drawn go first: the topmost
        // window is then this level's own.
        for (long k = levels.ubound(); k > leaving; --k)
          if (levels(k).number != 0) {
            winclose(levels(k).number);
            levels(k).row = 0;
          }
        closetop(levels);
      }
      if (!openkey.empty()) openkey.pop_back();
      if (levels.in_range(leaving)) levels(leaving).row = 0;
      mode = 0;
      continue;
    }

    // 4-5: the level to show and its current item.
    mode = 0;
    std::size_t d = openkey.size();
    if (jumped && jumprm == 6) d = path.size() - 1;  // the menus above the item are not shown
    jumped = false;
    // Passed through on the way down the path: the box takes the path's
    // item even where an earlier item has the same hot letter.
    if (path.size() > d + 1) boxmode = static_cast<i16>(boxmode | kBoxAutoChoice | kBoxAutoExact);

    // 6: the menu of the open key.
    bool found = false;
    for (;;) {
      openkey = path.substr(0, d);
      current = path.substr(d, 1);
      if (d == 0) {
        menu = toplines;
        ss.hotlabels = barlabels(menu);
        found = true;
      } else {
        found = findmenu(st.menustrings, openkey, menu);
      }
      if (!found && leftright) {
        // The neighbour has no pull-down: the bar, with it current.
        d = 0;
        path.pop_back();
        if (!(flags & kMenuPassiveBar)) leftright = false;
        continue;
      }
      break;
    }
    if (found && d > 0) leftright = false;

    // 7: the option list of an option item.
    if (!found) {
      if (!listed && openkey.size() >= 1) {
        // A call resumed inside an option list has shown no menu yet.
        bstr parent;
        const bstr parentkey = openkey.substr(0, openkey.size() - 1);
        if (parentkey.empty())
          parent = toplines;
        else
          findmenu(st.menustrings, parentkey, parent);
        menulist(parent, display, sublists, kinds, parentkey);
        listed = true;
      }
      for (long i = 1; i <= sublists.ubound(); ++i) {
        const bstr& s = sublists(i);
        const std::size_t comma = s.find(',');
        if (comma == bstr::npos || comma != openkey.size() + 1 || s.compare(0, openkey.size(), openkey) != 0)
          continue;
        menu = s.substr(comma + 1);
        current = s.substr(comma - 1, 1);
        boxmode = static_cast<i16>(boxmode | kBoxLeftOfCol | (kinds(i) & kBoxCycle));
        optionlist = found = true;
        break;
      }
    }

    // 8: a leaf item is chosen.
    if (!found) {
      i16 r = 0;
      const i16 k = menufindkey(openkey, st.itemkeys, st.itemcount, st.itemmodes, r);
      chosen = k;
      openkey.pop_back();
      path.pop_back();
      const long L = static_cast<long>(path.size());
      const i16 closing = static_cast<i16>(r & ~kRmCloseAll);
      bool showbar = false;
      if (closing == 5 || closing == 6) {
        const long target = closing == 5 ? L - 1 : 0;
        for (long level = static_cast<long>(openkey.size()); level > target; --level) {
          if (levels.in_range(level)) {
            winclose(levels(level).number);
            levels(level).row = 0;
          }
          if (!path.empty()) path.pop_back();
        }
        openkey = path.substr(0, static_cast<std::size_t>(std::max(0L, target)));
        mode = static_cast<i16>(r & kRmCloseAll);
        showbar = target == 0 && (flags & kMenuPassiveBar);
      } else {
        mode = r;
      }
      if (!showbar) {
        item = k;
        return finish(kMenuChosen);
      }
      d = 0;
      menu = toplines;
      current = path.substr(0, 1);
      boxmode = static_cast<i16>(boxmode & ~(kBoxAutoChoice | kBoxAutoExact));
    }

    // 9: place and style the box.
    if (!levels.in_range(static_cast<long>(d))) {
      progerror("SmartMenu: menu deeper than its levels array");
      path = openkey;
      openkey.pop_back();
      boxmode = static_cast<i16>(boxmode & ~(kBoxAutoChoice | kBoxAutoExact));
      continue;
    }
    WindowRec& level = levels(static_cast<long>(d));
    if (d == 0) {
      boxmode = static_cast<i16>((boxmode | kBoxBar) & ~kBoxVertical);
      const int cols = platform::pc().video.cols;
      if (level.row == 1) {
        box.row = 1, box.col = 1, box.high = 1, box.wide = wrap8(cols);
        box.style = kStyleKeepOpen | kStylePlain;
      } else {
        box.row = 2, box.col = 2, box.high = 1, box.wide = wrap8(cols - 2);
        box.style = level.style;
      }
      ss.hotline.row = box.row, ss.hotline.col = box.col;
      ss.hotline.wide = box.wide, ss.hotline.high = box.high;
      box.style = static_cast<i16>(box.style & ~kStyleShadow);
    } else {
      boxmode = static_cast<i16>((boxmode | kBoxVertical) & ~kBoxBar);
      if (level.row == 0) {
        // A box left with RM 16 is still drawn in its window: the level's
        // new box takes a window of its own instead of being drawn into it.
        if (level.number != 0) winclose(level.number);
        if (box.row <= 2) {
          level.row = wrap8(box.row + 2), level.col = wrap8(p + 1);
        } else if (optionlist) {
          level.row = wrap8(p - 1), level.col = wrap8(box.col + box.wide);
        } else {
          level.row = wrap8(p + 1), level.col = wrap8(box.col + 1);
        }
      }
      box.row = level.row, box.col = level.col;
      box.style = levels(0).style;
    }
    box.number = level.number;
    flushkeys();
    menulist(menu, display, sublists, kinds, openkey);
    listed = true;
    if ((flags & kMenuPassiveBar) && !leftright && d == 0 && path.size() == 1)
      boxmode = static_cast<i16>(boxmode | kBoxNoHighlight | kBoxAutoDrawn | kBoxAutoExact);
    else
      boxmode = static_cast<i16>(boxmode & ~(kBoxNoHighlight | kBoxAutoDrawn));
    box.style = static_cast<i16>(box.style | kStyleSelfOpen);

    // 10: run the box.
    const int before = asc(current);
    const bool hsub = optionlist && (boxmode & kBoxCycle);
    const bool leftofcol = (boxmode & kBoxLeftOfCol) != 0;
    i16 r = menubox(box, display, current, boxmode, p, set);
    level.number = box.number;
    if (d > 0 && !hsub && box.number != 0) {
      // The window layer moves a box that would leave the screen. The level
      // keeps the place its window took: a later cycle or call finds the
      // window open and draws the box where the level says, not where it is.
      level.row = box.row;
      level.col = leftofcol ? wrap8(box.col + box.wide) : box.col;
    }

    // 11: a passive bar is shown and left at once.
    if ((flags & kMenuPassiveBar) && r == 0 && d == 0 && path.size() == 1) {
      item = chosen;
      return finish(kMenuChosen);
    }
    // A box that waited for the user ends what a Left/Right move left pending.
    if (!(boxmode & (kBoxAutoChoice | kBoxAutoDrawn)) && !hsub) leftright = false;

    // 12: passed through on the way down the path.
    if (boxmode & (kBoxAutoChoice | kBoxAutoDrawn)) {
      boxmode = static_cast<i16>(boxmode & ~(kBoxAutoChoice | kBoxAutoDrawn | kBoxAutoExact));
      if (r == 0 && !current.empty() && current[0] == path[d]) {
        openkey = path.substr(0, d + 1);
        continue;
      }
      // The path's item is locked: the walk stops in this menu, on the item
      // the box went to (or with what the user did there).
      path = path.substr(0, d) + current;
      if (r == 0) continue;
    }
    // 13: a hot key or a click on the bar while the box waited.
    if (ss.hotfrommenu) continue;

    // 14: what the box ended with. An HSUB list answers with the new option
    // itself, which is no key.
    if (!hsub) {
      if (r == kMenuHotKey) {
        // The next call resumes on the item the user was on, not where the
        // box started.
        if (!path.empty() && !current.empty()) path.back() = current[0];
        item = 0;
        return finish(kMenuHotKey);
      }
      if (r == kMenuEscape) {
        if (d == 0) {
          item = 0;
          return finish(kMenuEscape);
        }
        mode = 1;
        continue;
      }
      if (d > 0 && menuleftright(topstring, openkey, path, r, st.topcount)) {
        boxmode = static_cast<i16>(boxmode | kBoxAutoChoice | kBoxAutoExact);
        leftright = true;
        continue;
      }
    }
    if (optionlist) {
      const i16 option = static_cast<i16>(asc(current));
      menusetoption(st.menustrings, option, openkey);
      optionset = true;
      i16 q = 0;
      item = menufindkey(openkey, st.itemkeys, st.itemcount, st.itemmodes, q);
      chosen = item;
      mode = hsub ? kRmStay : i16{1};
      if ((q & kRmCloseAll) && option != before) {
        mode = q;
        openkey = bstr(openkey.size(), kStateSep);
        path.pop_back();
      }
      if (q & kRmReturn) return finish(kMenuChosen);
      continue;
    }
    path = path.substr(0, path.size() - 1) + current + kFirst;
    mode = kModeChosen;
    openkey = path.substr(0, path.size() - 1);
  }
}

}  // namespace cdfkit
