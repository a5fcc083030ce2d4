#include "fields/editfield.h"

#include <utility>

#include "fields/calcfield.h"
#include "fields/fieldstate.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "util/staterecords.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

constexpr char kPlaceholder = '\xFF';
const bstr kCalcChars = "+-/*()";

i16 len16(const bstr& s) { return static_cast<i16>(s.size()); }

i16 codeat(const IntArray& codes, long k) { return k >= 1 && k <= codes.ubound() ? codes(k) : -1; }

bool hasliteral(const IntArray& codes) {
  for (long k = 1; k <= codes.ubound(); ++k)
    if (codes(k) == kCodeLiteral) return true;
  return false;
}

// Puts `c` at position `pos` of `text`, padding with blanks when the text is
// shorter; replaces the character there or inserts in front of it.
void putchar_at(bstr& text, i16 pos, char c, bool over) {
  if (pos < 1) pos = 1;
  if (static_cast<long>(text.size()) < pos - 1)
    text.append(static_cast<std::size_t>(pos - 1) - text.size(), ' ');
  const std::size_t at = static_cast<std::size_t>(pos - 1);
  if (over && at < text.size())
    text[at] = c;
  else
    text.insert(at, 1, c);
}

// The scroll indicator below the field, in the colours of its frame.
void drawscroll(const WindowRec& win, i16 colour, i16 total, i16 offset) {
  i16 attr = 0;
  i32 hchars = 0, vchars = 0;
  scrollstyle(win, static_cast<i16>(colour + 1), attr, hchars, vchars);
  hscrollbar(win, total, offset, attr, hchars);
}

// Removes the character at `pos`; where the separators are in use it is
// blanked instead (except the last one), so that they keep their places.
void deleteat(bstr& text, i16 pos, bool separators) {
  if (pos < 1 || pos > len16(text)) return;
  if (separators && pos < len16(text))
    text[static_cast<std::size_t>(pos - 1)] = ' ';
  else
    text.erase(static_cast<std::size_t>(pos - 1), 1);
}

}  // namespace

FieldState& fieldstate() { return staterecord<FieldState>(); }

void maskcodes(bstr& mask, IntArray& codes) {
  const bstr& chars = fieldstate().maskchars;
  std::vector<i16> found;
  for (std::size_t k = 0; k < mask.size(); ++k) {
    const char c = mask[k];
    if (c == '~') {
      // The escaped character takes the tilde's place and stays a literal.
      mask.erase(k, 1);
      if (k < mask.size()) found.push_back(kCodeLiteral);
      continue;
    }
    found.push_back(static_cast<i16>(instr(chars, bstr(1, c))));
  }
  codes.redim(0, static_cast<long>(found.size()));
  for (std::size_t k = 0; k < found.size(); ++k) codes(static_cast<long>(k) + 1) = found[k];
}

void charclasses(StrArray& classes, const bstr& decimal) {
  classes.redim(0, kClassCount);
  bstr letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (int c = 128; c <= 255; ++c) letters += static_cast<char>(c);
  classes(1) = "1234567890";
  classes(2) = classes(1) + decimal;
  classes(3) = letters;
  classes(4) = classes(3) + classes(1);
  classes(5) = "!@#$%^&*()_-+={[}]\\;:'<,>.?/~`";
  classes(8) = kCalcChars;
  classes(6) = classes(2) + classes(8);
  classes(7) = "YNTF";
}

i16 acceptchar(bstr& ch, i16& cursor, i16 reached, const IntArray& codes, const bstr& mask,
               const StrArray& classes) {
  static constexpr i16 kClassOfCode[] = {0, 1, 2, 3, 3, 3, 4, 5, 6, 7};
  if (cursor > codes.ubound()) return -1;
  for (i16 p = std::max<i16>(cursor, 1); p <= codes.ubound(); ++p) {
    if (codes(p) != kCodeLiteral) continue;
    const char lit = static_cast<char>(charat(mask, p));
    if (!ch.empty() && (ch[0] == lit || (lit == kPlaceholder && ch[0] == ' '))) {
      if (p <= reached) cursor = p;
      ch = bstr(1, lit);  // a blank typed for the placeholder stays the placeholder
      return 1;
    }
    break;
  }
  const i16 code = codeat(codes, cursor);
  if (code == kCodeAny) return -1;
  if (code < 1 || code > 9) return 0;
  if (code == 3 || code == 9) ch = ucase(ch);
  if (code == 4) ch = lcase(ch);
  return instr(classes(kClassOfCode[code]), ch) > 0 ? 2 : 0;
}

i16 alignliterals(bstr& text, const IntArray& codes, const bstr& mask, i16& cursor, i16& reached) {
  i16 found = FALSE;
  reached = 0;
  i16 prev = 0;  // where the previous literal stands in the text
  for (i16 p = 1; p <= codes.ubound(); ++p) {
    if (codes(p) != kCodeLiteral) continue;
    const bstr lit = mid(mask, p, 1);
    if (lit.empty()) break;
    const long q = instr(prev + 1, text, lit);
    if (q == 0) break;
    i16 at = static_cast<i16>(q);
    if (q < p) {
      const i16 shift = static_cast<i16>(p - q);
      text.insert(static_cast<std::size_t>(prev), static_cast<std::size_t>(shift), ' ');
      if (cursor > prev) cursor = static_cast<i16>(cursor + shift);
      at = p;
    }
    prev = at;
    reached = p;
    found = TRUE;
  }
  return found;
}

void aligndecimal(bstr& text, IntArray& codes, const bstr& decimal, i16 decpos, i16& cursor, i16 mode,
                  const bstr& typed) {
  long dp = instr(text, decimal);
  if ((mode & kFieldDisplay) && dp == 0 && val(text) != 0) {
    text += decimal + "00";
    dp = instr(text, decimal);
  }
  if (dp == 0) {
    for (long k = 1; k <= codes.ubound(); ++k) codes(k) = 2;
    return;
  }
  for (long k = 1; k <= codes.ubound(); ++k) codes(k) = 1;
  if (decpos >= 1 && decpos <= codes.ubound()) codes(decpos) = kCodeLiteral;
  // The decimal character typed again over itself starts the fraction anew.
  if (typed == decimal && cursor == dp + 1) text.erase(static_cast<std::size_t>(dp));
  if (decpos < 1) return;
  while (dp < decpos) {
    text.insert(0, 1, ' ');
    ++dp;
    ++cursor;
  }
  while (dp > decpos && !text.empty() && text[0] == ' ') {
    text.erase(0, 1);
    --dp;
    if (cursor > 1) --cursor;
  }
}

namespace {

// One run of the field editor: the caller's field, what its mask makes of
// it, and where the editing stands.
struct FieldRun {
  FieldRun(WindowRec& w, bstr& t, bstr m, const bstr& k, i16& md, i16 c)
      : win(w), text(t), mask(std::move(m)), exitkeys(k), mode(md), colour(c) {}
  WindowRec& win;
  bstr& text;
  bstr mask;
  const bstr& exitkeys;
  i16& mode;
  i16 colour;
  bstr decimal = ".";
  i16 decpos = 0;
  IntArray codes;
  StrArray classes;
  i16 cursor = 1;
  bool first = true, moved = false, inserted = false;
  bool expression = false;  // the user turned the field into a free expression
  bool clearpending = false;
  i16 dir = 1, offset = 0, reached = 0;
  bstr typed;
  // The current pass: the field's modes, its end, what it shows.
  bool over = false, scroll = false;
  i16 endpos = 0;
  i16 literals = FALSE;
  bstr shown;
  i16 result = 0;  // the value returned when the field is left
};

// Set-up: the field's window. False in measure mode, which stops here.
bool openfield(FieldRun& r) {
  r.win.high = 1;
  if (r.win.wide < 1) r.win.wide = 1;
  winfit(r.win);
  if (r.mode & kFieldMeasure) return false;
  if (r.win.style & kStyleSelfOpen) {
    // Opened once: a caller that redraws the field (the date and time
    // stepping) must not stack a window for every call.
    if (r.win.number == 0) winopen(r.win, r.colour);
  } else {
    windecorate(r.win, static_cast<i16>(r.colour + 1));
  }
  return true;
}

// Set-up: the mask's codes and classes, the decimal character, the first
// cursor.
void readmask(FieldRun& r) {
  auto& fs = fieldstate();
  bstr& mask = r.mask;
  if (!mask.empty() && mask.find_first_not_of("#D.") == bstr::npos && val(r.text) == 0) r.text.clear();
  if ((r.mode & kFieldPassword) && !(r.mode & kFieldEveryChar)) mask = repeat_char(r.win.wide, 'A');
  maskcodes(mask, r.codes);
  if (r.mode & kFieldNumeric) {
    const std::size_t d = mask.find_first_not_of('#');
    // A placeholder ("D" and the like) is no decimal character.
    if (d != bstr::npos && instr(fs.maskchars, mask.substr(d, 1)) == 0) {
      r.decimal = mask.substr(d, 1);
      r.decpos = static_cast<i16>(d + 1);
    }
  }
  if (!mask.empty()) {
    charclasses(r.classes, r.decimal);
    if (hasliteral(r.codes)) r.mode = static_cast<i16>(r.mode | kFieldOverstrike);
  }
  r.cursor = (r.mode & kFieldKeepCursor) ? std::max<i16>(1, fs.fieldcursor) : 1;
  r.clearpending = (r.mode & kFieldClear) != 0;
}

// 1-2: the end position and the first cursor.
void firstcursor(FieldRun& r) {
  r.over = (r.mode & kFieldOverstrike) != 0;
  r.scroll = (r.mode & kFieldScroll) != 0;
  r.endpos = static_cast<i16>(len16(r.text) + (r.over ? 0 : 1));
  if (!r.first || (r.mode & kFieldKeepCursor)) return;
  if (r.over) {
    const std::size_t nb = r.text.find_first_not_of(' ');
    r.cursor = nb == bstr::npos ? 1 : static_cast<i16>(nb + 1);
  } else {
    r.cursor = std::max<i16>(1, r.endpos);
  }
  // Placed here as by a move to the right, so that a mask beginning with
  // a separator takes the first character typed behind it.
  r.moved = true;
  r.dir = 1;
}

// 3: alignment, and the cursor carried over separators.
void alignfield(FieldRun& r) {
  r.literals = FALSE;
  if ((r.mode & kFieldNumeric) && !r.expression) {
    aligndecimal(r.text, r.codes, r.decimal, r.decpos, r.cursor, r.mode, r.typed);
    if (instr(r.text, r.decimal) > 0) r.reached = r.decpos;
  } else if (!r.mask.empty()) {
    r.literals = alignliterals(r.text, r.codes, r.mask, r.cursor, r.reached);
  }
  r.typed.clear();
  for (int guard = 0; r.moved && codeat(r.codes, r.cursor) == kCodeLiteral && guard <= 2 * r.codes.ubound();
       ++guard) {
    putchar_at(r.text, r.cursor, static_cast<char>(charat(r.mask, r.cursor)), true);
    r.cursor = static_cast<i16>(r.cursor + r.dir);
    if (r.cursor < 1) r.cursor = 1, r.dir = 1;
  }
  r.endpos = static_cast<i16>(len16(r.text) + (r.over ? 0 : 1));
}

// 4: the visible part.
void visiblepart(FieldRun& r) {
  const WindowRec& win = r.win;
  if (r.scroll) {
    if (r.cursor < r.offset + 1) r.offset = static_cast<i16>(r.cursor - 1);
    if (r.cursor > r.offset + win.wide) r.offset = static_cast<i16>(r.cursor - win.wide);
    r.shown = mid(r.text, r.offset + 1, win.wide);
  } else {
    r.offset = 0;
    r.cursor = std::min<i16>(r.cursor, win.wide);
    // A full field in insert mode keeps the last cell for the cursor; a
    // text given full length is left whole.
    const long limit = r.over || !r.inserted ? win.wide : std::max(1, win.wide - 1);
    if (static_cast<long>(r.text.size()) > limit) r.text.resize(static_cast<std::size_t>(limit));
    r.shown = r.text;
  }
  fieldstate().fieldcursor = r.cursor;
}

// 5: draw.
void drawfield(FieldRun& r) {
  if (r.mode & kFieldPassword) r.shown.assign(r.shown.size(), '*');
  setcolorset(r.colour);
  printat(r.win.row, r.win.col, r.shown + space(r.win.wide - static_cast<long>(r.shown.size())));
  if (r.scroll) drawscroll(r.win, r.colour, len16(r.text), r.offset);
}

// 6: the cursor, shaped for insert or overstrike.
void showcursor(const FieldRun& r) {
  platform::locate(r.win.row, r.win.col + r.cursor - r.offset - 1);
  const auto& shape = screenstate().cursorshape;
  const int m = r.over ? 0 : 1;
  platform::set_cursor_shape(shape(m, 0), shape(m, 1));
  platform::show_cursor(true);
}

// What an event leads to.
enum class FieldNext { kExit, kStay, kEdit };

// 7: one event. An exit key leaves the field (a calculator field evaluated
// first); a click inside it is no key.
FieldNext takeevent(FieldRun& r, i16& key, i16& scan) {
  auto& fs = fieldstate();
  i16 event = 0;
  getevent(key, scan, event);
  if (event != kEventKey) {
    if (event != kEventArea || mouseinrect(r.win, key, scan, event)) return FieldNext::kStay;
    key = kKeyClicked, scan = 0;
  }
  const i16 k = key ? key : scan;
  if (k == kKeyClicked || k == kKeyMenuHot || k == kKeyGlobalHot ||
      (k > 0 && k < 256 && r.exitkeys.find(static_cast<char>(k)) != bstr::npos)) {
    fs.calcerror = FALSE;
    fs.fieldcursor = r.cursor;
    platform::show_cursor(false);
    r.result = k;
    if (k != kKeyEsc && (r.mode & kFieldCalc) && calcfield(r.text)) {
      fs.calcerror = TRUE;
      r.result = kFieldCalcFailed;
    }
    return FieldNext::kExit;
  }
  r.inserted = false;
  return FieldNext::kEdit;
}

// 8: the first accepted character of a field to be cleared clears it,
// leaving its separators.
void clearfirst(FieldRun& r) {
  bool any = false;
  for (long j = 1; j <= static_cast<long>(r.text.size()); ++j) {
    if (codeat(r.codes, j) == kCodeLiteral)
      any = true;
    else
      r.text[static_cast<std::size_t>(j - 1)] = '\0';
  }
  if (!any) r.text.clear();
  r.cursor = 1;
  r.clearpending = false;
}

// 8: a character, the code page's own letters (128-255: é, ü, ñ, ...) as well
// as ASCII; a mask position takes what its class holds. False when it was
// rejected.
bool typechar(FieldRun& r, i16 key) {
  i16& mode = r.mode;
  bstr ch(1, static_cast<char>(key));
  i16 accepted = 2;
  if (!r.mask.empty()) {
    accepted = acceptchar(ch, r.cursor, r.reached, r.codes, r.mask, r.classes);
    if (accepted == 0 && (mode & kFieldCalc) && !r.expression && kCalcChars.find(ch[0]) != bstr::npos) {
      for (long j = 1; j <= r.codes.ubound(); ++j) r.codes(j) = kCodeCalc;
      mode = static_cast<i16>((mode | kFieldScroll) & ~kFieldOverstrike);
      r.expression = true;
      r.text = ltrim(r.text);
      r.cursor = static_cast<i16>(len16(r.text) + 1);
      accepted = -1;
    } else if (accepted == 0) {
      if (mode & kFieldBeep) softbeep();
      return false;
    }
  }
  if (accepted == 2 && r.clearpending) clearfirst(r);
  const bool overnow = (mode & kFieldOverstrike) != 0;
  // A full field without scrolling takes no more characters in insert
  // mode: cut back to its width, it would lose one it holds.
  if (!overnow && !(mode & kFieldScroll) && len16(r.text) >= std::max(1, r.win.wide - 1)) {
    if (mode & kFieldBeep) softbeep();
    return false;
  }
  putchar_at(r.text, r.cursor, ch[0], overnow);
  r.inserted = !overnow;
  r.typed = ch;
  r.cursor = static_cast<i16>(r.cursor + 1);
  return true;
}

// 9: Backspace.
void backspace(FieldRun& r) {
  if (!(r.mode & kFieldNumeric))
    while (r.cursor > 1 && codeat(r.codes, r.cursor - 1) == kCodeLiteral) --r.cursor;
  const bool fulllast = !r.scroll && r.cursor == r.win.wide && len16(r.text) >= r.win.wide;
  if (!fulllast && r.cursor > 1) --r.cursor;
  deleteat(r.text, r.cursor, r.literals && !(r.mode & kFieldNumeric));
}

// 11: the cursor keys and Ins.
void movekey(FieldRun& r, i16 scan) {
  switch (scan) {
    case kScanIns:
      if (!hasliteral(r.codes)) r.mode = static_cast<i16>(r.mode ^ kFieldOverstrike);
      break;
    case kScanEnd:
      r.cursor = std::max<i16>(1, r.endpos);
      break;
    case kScanHome:
      r.cursor = 1;
      break;
    case kScanLeft:
      if (r.cursor > 1) --r.cursor;
      break;
    case kScanRight:
      if (r.cursor >= r.endpos) r.text += ' ';
      ++r.cursor;
      break;
    case kScanCtrlRight:
      nextword(r.cursor, r.text);
      break;
    case kScanCtrlLeft:
      prevword(r.cursor, r.text);
      break;
    default:
      break;
  }
}

// 8-11: a key that edits. False when it was rejected.
bool editkey(FieldRun& r, i16 key, i16 scan) {
  const bool password = (r.mode & kFieldPassword) != 0;
  if ((key >= 32 && key <= 126) || (key >= 128 && key <= 255)) return typechar(r, key);
  if (key == kKeyBackspace) {
    backspace(r);
  } else if (key == 0 && scan == kScanDel) {
    // 10.
    deleteat(r.text, r.cursor, r.literals && !(r.mode & kFieldNumeric));
  } else if (key == 0 && !password) {
    movekey(r, scan);
  }
  return true;
}

}  // namespace

i16 editfield(WindowRec& win, bstr& text, bstr mask, const bstr& exitkeys, i16& mode, i16 colour) {
  FieldRun r(win, text, std::move(mask), exitkeys, mode, colour);
  if (!openfield(r)) return 0;
  readmask(r);
  for (;;) {
    firstcursor(r);
    alignfield(r);
    visiblepart(r);
    drawfield(r);
    if (mode & kFieldDisplay) return 0;
    showcursor(r);
    r.first = false;
    const i16 before = r.cursor;
    i16 key = 0, scan = 0;
    const FieldNext next = takeevent(r, key, scan);
    if (next == FieldNext::kExit) return r.result;
    if (next == FieldNext::kStay || !editkey(r, key, scan)) {
      r.moved = false;
      continue;
    }
    r.moved = r.cursor != before;
    if (r.moved) r.dir = r.cursor > before ? 1 : -1;
  }
}

}  // namespace cdfkit
