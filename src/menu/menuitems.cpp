/*
 * Rewrites a menu line found by its ID, and turns the option stored in such a line into a mouse or
 * screen-lines setting. A rewrite changes the caller's definition and, if hot-key codes are set
 * up, walks the tree again to renew them. Both settings functions get their option through
 * menuoption, which reads the module afresh instead of the running menu.
 */
#include "menu/menuitems.h"

#include "cdf/cdfstore.h"
#include "menu/menuline.h"
#include "menu/menustate.h"
#include "platform/pc.h"
#include "screen/cursorshape.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "screen/screen.h"

namespace cdfkit {

namespace {

bstr withoutstops(const bstr& line) {
  std::size_t n = 0;
  while (n < line.size() && line[n] == '.') ++n;
  return line.substr(n);
}

// The hot-key codes of a running menu from its definition again. Only when
// the definition still makes the tree the menu runs: another one would write
// codes that belong to nothing on the screen.
void refreshhotcodes(const StrArray& definition) {
  const auto& st = menustate();
  const auto& hot = menuhotcodes();
  StrArray strings, keys, modes;
  isize position = 1;
  i16 menunumber = 0, menucount = 0, itemcount = 1, topcount = 0;
  bstr prefix;
  menutree(definition, position, strings, menunumber, menucount, prefix, keys, modes, itemcount, topcount, 1);
  // An item shares its entry with the first item of its sub-menu: the lines A, .B, .C, D give
  // itemcount 3, topcount 2 and menucount 2, so the codes must span -2 to 3.
  if (menucount != st.menucount || itemcount != st.itemcount || topcount != st.topcount ||
      hot.lbound() != -topcount || hot.ubound() != itemcount)
    return;
  // The filling pass writes these scratch arrays too, so they need their full size. The hot codes
  // are not resized, which keeps the top items' entries below 0.
  strings.redim(0, menucount);
  keys.redim(-topcount, itemcount);
  modes.redim(0, itemcount);
  position = 1, menunumber = 0, menucount = 0, itemcount = 1, topcount = 0;
  prefix.clear();
  menutree(definition, position, strings, menunumber, menucount, prefix, keys, modes, itemcount, topcount, 0);
}

}  // namespace

void menusetitem(StrArray& definition, const bstr& id, i16& option, bstr& hotkeyname, bstr& hotkeytext,
                 i16& state) {
  const isize k = menufindid(definition, id);
  if (k == 0) return;
  menurewrite(definition(k), option, hotkeyname, hotkeytext, state);
  // A state of 0 has become 1 or 2 by now unless the line failed to parse and was left alone.
  if (state > 0 && menuhotcodes().lbound() != 0) refreshhotcodes(definition);
}

i16 menuoption(const bstr& id, const bstr& module) {
  StrArray lines(0, 0), comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(module, lines, comments, startpos, endpos) || lines.ubound() < 1) return -1;
  const isize k = menufindid(lines, id);
  if (k == 0) return 0;
  bstr text, names, hkname, hktext, extra;
  i16 kind = 0, option = 0;
  // After an error the option holds a negated field number, such as -2, and must not be passed on.
  if (menuparse(withoutstops(lines(k)), text, names, kind, option, hkname, hktext, extra) == -1) return 0;
  return option;
}

i16 mouseitemstate(const bstr& id, const bstr& module) {
  auto& s = screenstate();
  switch (menuoption(id, module)) {
    case -1:
      progerror("mouse itemstate error");
      break;
    case 1:
      s.mouseinuse = TRUE;
      break;
    case 2:
      mousehide();
      s.mouseinuse = FALSE;
      break;
    default:
      break;
  }
  return 0;
}

i16 screenlinesitemstate(const bstr& id, const bstr& module) {
  auto& s = screenstate();
  auto& st = menustate();
  const i16 option = menuoption(id, module);
  if (option == st.lastlines) return 0;
  i16 offset = 2;
  s.screenrows = 25;
  switch (option) {
    case -1:
      progerror("screenlines itemstate error");
      break;
    case 1:
      platform::set_text_rows(25);
      s.screenrows = 25;
      offset = 0;
      break;
    case 2:
      // A terminal too short for the mode counts as an adapter without it.
      if (!(s.adaptercode & (0x60 | 0x0C)) || !platform::set_text_rows(43)) return 0;
      s.screenrows = 43;
      break;
    case 3:
      // Stricter than the test for 43 lines: adapter code 0x04 passes there but not here.
      if (!(s.adaptercode & 0x60) || !platform::set_text_rows(50)) return 0;
      s.screenrows = 50;
      break;
    default:
      break;
  }
  cursorsetup(static_cast<i16>(cintclamp(val(getparm("LCD"))) + offset));
  if (option <= 0) return 0;
  if (s.displaytype != 0) {
    if (s.displaytype == 2) brightbackground();
    setcolorset(1);
  }
  clearscreen();
  // Recorded only after a switch, so an option that was refused is tried again on the next call.
  st.lastlines = option;
  return TRUE;
}

}  // namespace cdfkit
