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

namespace {

// One call of the menu run loop: the caller's records, what the call set up,
// and where the walk down the path stands. Each cycle shows one level of
// the path, or closes one that is no longer on it.
struct MenuRun {
  MenuRun(BArray<WindowRec>& l, StrArray& def, bstr& st, i16& it, i16 f, i16 s)
      : levels(l), definition(def), state(st), item(it), flags(f), set(s) {}

  BArray<WindowRec>& levels;
  StrArray& definition;
  bstr& state;
  i16& item;
  const i16 flags;
  i16 set;  // handed to the menu box, which takes it by reference

  // Set-up.
  i16 mode = 0;
  bstr openkey, path;
  bool kept = false;       // the tables were kept from the last call
  bool optionset = false;  // the menu strings differ from the definition
  const bstr* topstring = nullptr;
  bstr toplines;
  i16 chosen = 255;  // the item last chosen in this call

  // Across cycles.
  WindowRec box;  // the box of the level shown last: the next level is placed from it
  u8 p = 0;       // its position output
  i16 boxmode = 0;
  bool optionlist = false;
  bool leftright = false;  // the cycle follows a Left/Right move between pull-downs
  bool jumped = false;
  i16 jumprm = 0;
  StrArray sublists;
  IntArray kinds;
  bool listed = false;  // sublists hold the menu shown last
  bstr current, menu, display;

  // The cycle's level.
  std::size_t d = 0;
  bool found = false;
  i16 result = kMenuChosen;  // what the call returns once it ends

  void setbox(i16 bits) { boxmode = static_cast<i16>(boxmode | bits); }
  void clearbox(i16 bits) { boxmode = static_cast<i16>(boxmode & ~bits); }
};

// How a step ends the cycle: on to the next step, into the next cycle, or
// out of the call with `result`.
enum class Flow { kOn, kAgain, kDone };

Flow done(MenuRun& run, i16 result) {
  run.result = result;
  return Flow::kDone;
}

// The state string taken apart, the tables built and the bar's window kept
// open; false (reported) when there is no definition.
bool setup(MenuRun& run) {
  auto& st = menustate();
  const bool resumed = run.state.size() >= 2;
  menustateparse(run.state, run.mode, run.openkey, run.path);
  platform::show_cursor(false);
  if (run.definition.ubound() < 1) {
    progerror("SmartMenu needs INPUT array");
    run.item = 0;
    return false;
  }
  run.kept = menubuild(run.definition);
  run.topstring = &st.menustrings(1);
  run.toplines = run.topstring->substr(std::min<std::size_t>(1, run.topstring->size()));
  menutopcodes(*run.topstring, st.itemkeys, st.topcount);
  run.chosen = resumed ? 0 : 255;
  BArray<WindowRec>& levels = run.levels;
  levels(0).style = static_cast<i16>(levels(0).style | kStyleKeepOpen);
  if (run.mode & kRmCloseAll) {
    const u8 barrow = levels(0).row;
    for (long d = levels.ubound(); d >= levels.lbound(); --d) {
      winclose(levels(d).number);
      levels(d).row = levels(d).col = 0;
    }
    levels(0).row = barrow;
  }
  return true;
}

// The definition and the state string for the next call.
i16 finish(MenuRun& run) {
  auto& st = menustate();
  // Until an option is picked the menu strings are the definition's own.
  if (run.optionset || !run.kept) {
    menuwriteback(st.menustrings, run.definition);
    st.builtfrom = run.definition;
  }
  st.built = true;
  run.state = chr(wrap8(run.mode)) + run.openkey + chr(static_cast<u8>(kStateSep)) + run.path;
  return run.result;
}

// 1-2: a jump by hot key or by a click on the bar, else the mode.
void takejump(MenuRun& run) {
  auto& st = menustate();
  auto& ss = screenstate();
  bstr& path = run.path;
  run.clearbox(kBoxLeftOfCol | kBoxCycle);
  run.optionlist = false;
  if (ss.hotfrommenu) {
    ss.hotfrommenu = 0;
    const i16 k = ss.hotindex;
    if (st.itemkeys.in_range(k) && k != 0 && !st.itemkeys(k).empty()) {
      run.item = menufindkey(st.itemkeys(k), st.itemkeys, st.itemcount, st.itemmodes, run.jumprm);
      path = st.itemkeys(k) + kFirst;
      run.jumped = true;
    }
    return;
  }
  if (path.empty()) path = kFirst;
  std::size_t L = path.size();
  switch (run.mode & ~kRmCloseAll) {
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

// 3: close what is no longer on the path; true when a level was left.
bool leaveoffpath(MenuRun& run) {
  BArray<WindowRec>& levels = run.levels;
  if (properprefix(run.openkey, run.path)) return false;
  const long leaving = static_cast<long>(run.openkey.size());
  if (!(run.mode & kRmStay)) {
    // Boxes below this level that RM 16 left drawn go first: the topmost
    // window is then this level's own.
    for (long k = levels.ubound(); k > leaving; --k)
      if (levels(k).number != 0) {
        winclose(levels(k).number);
        levels(k).row = 0;
      }
    closetop(levels);
  }
  if (!run.openkey.empty()) run.openkey.pop_back();
  if (levels.in_range(leaving)) levels(leaving).row = 0;
  run.mode = 0;
  return true;
}

// 4-5: the level to show and its current item.
void chooselevel(MenuRun& run) {
  run.mode = 0;
  run.d = run.openkey.size();
  if (run.jumped && run.jumprm == 6) run.d = run.path.size() - 1;  // the menus above the item are not shown
  run.jumped = false;
  // Passed through on the way down the path: the box takes the path's
  // item even where an earlier item has the same hot letter.
  if (run.path.size() > run.d + 1) run.setbox(kBoxAutoChoice | kBoxAutoExact);
}

// 6: the menu of the open key.
void findlevelmenu(MenuRun& run) {
  for (;;) {
    run.openkey = run.path.substr(0, run.d);
    run.current = run.path.substr(run.d, 1);
    if (run.d == 0) {
      run.menu = run.toplines;
      screenstate().hotlabels = barlabels(run.menu);
      run.found = true;
    } else {
      run.found = findmenu(menustate().menustrings, run.openkey, run.menu);
    }
    if (!run.found && run.leftright) {
      // The neighbour has no pull-down: the bar, with it current.
      run.d = 0;
      run.path.pop_back();
      if (!(run.flags & kMenuPassiveBar)) run.leftright = false;
      continue;
    }
    break;
  }
  if (run.found && run.d > 0) run.leftright = false;
}

// 7: the option list of an option item.
void findoptionlist(MenuRun& run) {
  const bstr& openkey = run.openkey;
  if (!run.listed && openkey.size() >= 1) {
    // A call resumed inside an option list has shown no menu yet.
    bstr parent;
    const bstr parentkey = openkey.substr(0, openkey.size() - 1);
    if (parentkey.empty())
      parent = run.toplines;
    else
      findmenu(menustate().menustrings, parentkey, parent);
    menulist(parent, run.display, run.sublists, run.kinds, parentkey);
    run.listed = true;
  }
  for (long i = 1; i <= run.sublists.ubound(); ++i) {
    const bstr& s = run.sublists(i);
    const std::size_t comma = s.find(',');
    if (comma == bstr::npos || comma != openkey.size() + 1 || s.compare(0, openkey.size(), openkey) != 0)
      continue;
    run.menu = s.substr(comma + 1);
    run.current = s.substr(comma - 1, 1);
    run.setbox(kBoxLeftOfCol | (run.kinds(i) & kBoxCycle));
    run.optionlist = run.found = true;
    break;
  }
}

// 8: a leaf item is chosen. The call ends with it, unless its RM closes the
// menus down to a passive bar, which is then shown.
Flow chooseleaf(MenuRun& run) {
  auto& st = menustate();
  BArray<WindowRec>& levels = run.levels;
  bstr& path = run.path;
  i16 r = 0;
  const i16 k = menufindkey(run.openkey, st.itemkeys, st.itemcount, st.itemmodes, r);
  run.chosen = k;
  run.openkey.pop_back();
  path.pop_back();
  const long L = static_cast<long>(path.size());
  const i16 closing = static_cast<i16>(r & ~kRmCloseAll);
  bool showbar = false;
  if (closing == 5 || closing == 6) {
    const long target = closing == 5 ? L - 1 : 0;
    for (long level = static_cast<long>(run.openkey.size()); level > target; --level) {
      if (levels.in_range(level)) {
        winclose(levels(level).number);
        levels(level).row = 0;
      }
      if (!path.empty()) path.pop_back();
    }
    run.openkey = path.substr(0, static_cast<std::size_t>(std::max(0L, target)));
    run.mode = static_cast<i16>(r & kRmCloseAll);
    showbar = target == 0 && (run.flags & kMenuPassiveBar);
  } else {
    run.mode = r;
  }
  if (!showbar) {
    run.item = k;
    return done(run, kMenuChosen);
  }
  run.d = 0;
  run.menu = run.toplines;
  run.current = path.substr(0, 1);
  run.clearbox(kBoxAutoChoice | kBoxAutoExact);
  return Flow::kOn;
}

// 9: place and style the box; false (reported) when the menu is deeper
// than the levels array or no window is left for it.
bool placebox(MenuRun& run) {
  auto& ss = screenstate();
  BArray<WindowRec>& levels = run.levels;
  WindowRec& box = run.box;
  if (!levels.in_range(static_cast<long>(run.d))) {
    progerror("SmartMenu: menu deeper than its levels array");
    run.path = run.openkey;
    run.openkey.pop_back();
    run.clearbox(kBoxAutoChoice | kBoxAutoExact);
    return false;
  }
  WindowRec& level = levels(static_cast<long>(run.d));
  if (level.number == 0 && wincount() >= kMaxWindows) {
    // Another window would overflow the window stack, which ends the
    // program: the level is not shown, as a level past the array.
    progerror("SmartMenu: no window left for the menu");
    if (run.d == 0) return false;
    run.path = run.openkey;
    run.openkey.pop_back();
    run.clearbox(kBoxAutoChoice | kBoxAutoExact);
    return false;
  }
  if (run.d == 0) {
    run.boxmode = static_cast<i16>((run.boxmode | kBoxBar) & ~kBoxVertical);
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
    run.boxmode = static_cast<i16>((run.boxmode | kBoxVertical) & ~kBoxBar);
    if (level.row == 0) {
      // A box left with RM 16 is still drawn in its window: the level's
      // new box takes a window of its own instead of being drawn into it.
      if (level.number != 0) winclose(level.number);
      if (box.row <= 2) {
        level.row = wrap8(box.row + 2), level.col = wrap8(run.p + 1);
      } else if (run.optionlist) {
        level.row = wrap8(run.p - 1), level.col = wrap8(box.col + box.wide);
      } else {
        level.row = wrap8(run.p + 1), level.col = wrap8(box.col + 1);
      }
    }
    box.row = level.row, box.col = level.col;
    box.style = levels(0).style;
  }
  box.number = level.number;
  flushkeys();
  menulist(run.menu, run.display, run.sublists, run.kinds, run.openkey);
  run.listed = true;
  if ((run.flags & kMenuPassiveBar) && !run.leftright && run.d == 0 && run.path.size() == 1)
    run.setbox(kBoxNoHighlight | kBoxAutoDrawn | kBoxAutoExact);
  else
    run.clearbox(kBoxNoHighlight | kBoxAutoDrawn);
  box.style = static_cast<i16>(box.style | kStyleSelfOpen);
  return true;
}

// What the box of the cycle did.
struct BoxRun {
  i16 r = 0;          // the key or result it ended with
  int before = 0;     // the current item it started on
  bool hsub = false;  // an option list that cycles its options in place
};

// 10: run the box.
BoxRun runbox(MenuRun& run) {
  WindowRec& box = run.box;
  WindowRec& level = run.levels(static_cast<long>(run.d));
  BoxRun b;
  b.before = asc(run.current);
  b.hsub = run.optionlist && (run.boxmode & kBoxCycle);
  const bool leftofcol = (run.boxmode & kBoxLeftOfCol) != 0;
  b.r = menubox(box, run.display, run.current, run.boxmode, run.p, run.set);
  level.number = box.number;
  if (run.d > 0 && !b.hsub && box.number != 0) {
    // The window layer moves a box that would leave the screen. The level
    // keeps the place its window took: a later cycle or call finds the
    // window open and draws the box where the level says, not where it is.
    level.row = box.row;
    level.col = leftofcol ? wrap8(box.col + box.wide) : box.col;
  }
  return b;
}

// 11-13: a passive bar shown and left at once, a level passed through on
// the way down the path, a hot key or a click on the bar while the box
// waited.
Flow passedthrough(MenuRun& run, const BoxRun& b) {
  const i16 r = b.r;
  const std::size_t d = run.d;
  // 11.
  if ((run.flags & kMenuPassiveBar) && r == 0 && d == 0 && run.path.size() == 1) {
    run.item = run.chosen;
    return done(run, kMenuChosen);
  }
  // A box that waited for the user ends what a Left/Right move left pending.
  if (!(run.boxmode & (kBoxAutoChoice | kBoxAutoDrawn)) && !b.hsub) run.leftright = false;
  // 12.
  if (run.boxmode & (kBoxAutoChoice | kBoxAutoDrawn)) {
    run.clearbox(kBoxAutoChoice | kBoxAutoDrawn | kBoxAutoExact);
    if (r == 0 && !run.current.empty() && run.current[0] == run.path[d]) {
      run.openkey = run.path.substr(0, d + 1);
      return Flow::kAgain;
    }
    // The path's item is locked: the walk stops in this menu, on the item
    // the box went to (or with what the user did there).
    run.path = run.path.substr(0, d) + run.current;
    if (r == 0) return Flow::kAgain;
  }
  // 13.
  if (screenstate().hotfrommenu) return Flow::kAgain;
  return Flow::kOn;
}

// 14: what the box ended with. An HSUB list answers with the new option
// itself, which is no key.
Flow boxended(MenuRun& run, const BoxRun& b) {
  auto& st = menustate();
  bstr& path = run.path;
  bstr& openkey = run.openkey;
  const i16 r = b.r;
  if (!b.hsub) {
    if (r == kKeyGlobalHot) {
      // The next call resumes on the item the user was on, not where the
      // box started.
      if (!path.empty() && !run.current.empty()) path.back() = run.current[0];
      run.item = 0;
      return done(run, kKeyGlobalHot);
    }
    if (r == kKeyEsc) {
      if (run.d == 0) {
        run.item = 0;
        return done(run, kKeyEsc);
      }
      run.mode = 1;
      return Flow::kAgain;
    }
    if (run.d > 0 && menuleftright(*run.topstring, openkey, path, r, st.topcount)) {
      run.setbox(kBoxAutoChoice | kBoxAutoExact);
      run.leftright = true;
      return Flow::kAgain;
    }
  }
  if (run.optionlist) {
    const i16 option = static_cast<i16>(asc(run.current));
    menusetoption(st.menustrings, option, openkey);
    run.optionset = true;
    i16 q = 0;
    run.item = menufindkey(openkey, st.itemkeys, st.itemcount, st.itemmodes, q);
    run.chosen = run.item;
    run.mode = b.hsub ? kRmStay : i16{1};
    if ((q & kRmCloseAll) && option != b.before) {
      run.mode = q;
      openkey = bstr(openkey.size(), kStateSep);
      path.pop_back();
    }
    if (q & kRmReturn) return done(run, kMenuChosen);
    return Flow::kAgain;
  }
  path = path.substr(0, path.size() - 1) + run.current + kFirst;
  run.mode = kModeChosen;
  openkey = path.substr(0, path.size() - 1);
  return Flow::kAgain;
}

// One cycle: the steps in order until one of them ends it.
Flow cycle(MenuRun& run) {
  takejump(run);
  if (leaveoffpath(run)) return Flow::kAgain;
  chooselevel(run);
  findlevelmenu(run);
  if (!run.found) findoptionlist(run);
  if (!run.found && chooseleaf(run) == Flow::kDone) return Flow::kDone;
  if (!placebox(run)) {
    if (run.d > 0) return Flow::kAgain;
    run.item = 0;  // no bar to show: the call ends as with Escape on it
    return done(run, kKeyEsc);
  }
  const BoxRun b = runbox(run);
  const Flow flow = passedthrough(run, b);
  if (flow != Flow::kOn) return flow;
  return boxended(run, b);
}

}  // namespace

i16 smartmenu(BArray<WindowRec>& levels, StrArray& definition, bstr& state, i16& item, i16 flags, i16 set) {
  MenuRun run(levels, definition, state, item, flags, set);
  if (!setup(run)) return kKeyEsc;
  for (;;)
    if (cycle(run) == Flow::kDone) return finish(run);
}

}  // namespace cdfkit
