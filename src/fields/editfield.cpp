#include "fields/editfield.h"

#include "fields/calcfield.h"
#include "platform/bios_keys.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "util/staterecords.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

constexpr i16 kKeyBackspace = 8;
constexpr i16 kKeyEscape = 27;
using platform::kScanDel;
using platform::kScanEnd;
using platform::kScanHome;
using platform::kScanIns;
using platform::kScanLeft;
using platform::kScanRight;
constexpr i16 kScanCtrlLeft = 115;
constexpr i16 kScanCtrlRight = 116;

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

i16 editfield(WindowRec& win, bstr& text, bstr mask, const bstr& exitkeys, i16& mode, i16 colour) {
  auto& fs = fieldstate();
  // Set-up.
  win.high = 1;
  if (win.wide < 1) win.wide = 1;
  winfit(win);
  if (mode & kFieldMeasure) return 0;
  if (win.style & kStyleSelfOpen) {
    // Opened once: a caller that redraws the field (the date and time
    // stepping) must not stack a window for every call.
    if (win.number == 0) winopen(win, colour);
  } else {
    windecorate(win, static_cast<i16>(colour + 1));
  }
  if (!mask.empty() && mask.find_first_not_of("#D.") == bstr::npos && val(text) == 0) text.clear();
  if (mode & kFieldPassword) mask = repeat_char(win.wide, 'A');
  bstr decimal = ".";
  i16 decpos = 0;
  IntArray codes;
  maskcodes(mask, codes);
  if (mode & kFieldNumeric) {
    const std::size_t d = mask.find_first_not_of('#');
    // A placeholder ("D" and the like) is no decimal character.
    if (d != bstr::npos && instr(fs.maskchars, mask.substr(d, 1)) == 0) {
      decimal = mask.substr(d, 1);
      decpos = static_cast<i16>(d + 1);
    }
  }
  StrArray classes;
  if (!mask.empty()) {
    charclasses(classes, decimal);
    if (hasliteral(codes)) mode = static_cast<i16>(mode | kFieldOverstrike);
  }

  i16 cursor = (mode & kFieldKeepCursor) ? std::max<i16>(1, fs.fieldcursor) : 1;
  bool first = true, moved = false, inserted = false;
  bool expression = false;  // the user turned the field into a free expression
  bool clearpending = (mode & kFieldClear) != 0;
  i16 dir = 1, offset = 0, reached = 0;
  bstr typed;
  for (;;) {
    const bool over = (mode & kFieldOverstrike) != 0;
    const bool scroll = (mode & kFieldScroll) != 0;
    // 1-2: the end position and the first cursor.
    i16 endpos = static_cast<i16>(len16(text) + (over ? 0 : 1));
    if (first && !(mode & kFieldKeepCursor)) {
      if (over) {
        const std::size_t nb = text.find_first_not_of(' ');
        cursor = nb == bstr::npos ? 1 : static_cast<i16>(nb + 1);
      } else {
        cursor = std::max<i16>(1, endpos);
      }
      // Placed here as by a move to the right, so that a mask beginning with
      // a separator takes the first character typed behind it.
      moved = true;
      dir = 1;
    }
    // 3: alignment, and the cursor carried over separators.
    i16 literals = FALSE;
    if ((mode & kFieldNumeric) && !expression) {
      aligndecimal(text, codes, decimal, decpos, cursor, mode, typed);
      if (instr(text, decimal) > 0) reached = decpos;
    } else if (!mask.empty()) {
      literals = alignliterals(text, codes, mask, cursor, reached);
    }
    typed.clear();
    for (int guard = 0; moved && codeat(codes, cursor) == kCodeLiteral && guard <= 2 * codes.ubound();
         ++guard) {
      putchar_at(text, cursor, static_cast<char>(charat(mask, cursor)), true);
      cursor = static_cast<i16>(cursor + dir);
      if (cursor < 1) cursor = 1, dir = 1;
    }
    endpos = static_cast<i16>(len16(text) + (over ? 0 : 1));
    // 4: the visible part.
    bstr shown;
    if (scroll) {
      if (cursor < offset + 1) offset = static_cast<i16>(cursor - 1);
      if (cursor > offset + win.wide) offset = static_cast<i16>(cursor - win.wide);
      shown = mid(text, offset + 1, win.wide);
    } else {
      offset = 0;
      cursor = std::min<i16>(cursor, win.wide);
      // A full field in insert mode keeps the last cell for the cursor; a
      // text given full length is left whole.
      const long limit = over || !inserted ? win.wide : std::max(1, win.wide - 1);
      if (static_cast<long>(text.size()) > limit) text.resize(static_cast<std::size_t>(limit));
      shown = text;
    }
    fs.fieldcursor = cursor;
    // 5: draw.
    if (mode & kFieldPassword) shown.assign(shown.size(), '*');
    setcolorset(colour);
    printat(win.row, win.col, shown + space(win.wide - static_cast<long>(shown.size())));
    if (scroll) drawscroll(win, colour, len16(text), offset);
    // 6.
    if (mode & kFieldDisplay) return 0;
    platform::locate(win.row, win.col + cursor - offset - 1);
    const auto& shape = screenstate().cursorshape;
    const int m = over ? 0 : 1;
    platform::set_cursor_shape(shape(m, 0), shape(m, 1));
    platform::show_cursor(true);

    // 7: one event.
    first = false;
    const i16 before = cursor;
    i16 key = 0, scan = 0, event = 0;
    getevent(key, scan, event);
    if (event != kEventKey) {
      if (event != kEventArea || mouseinrect(win, key, scan, event)) {
        moved = false;
        continue;
      }
      key = 1, scan = 0;
    }
    const i16 k = key ? key : scan;
    if (k == 1 || k == 2 || k == 3 ||
        (k > 0 && k < 256 && exitkeys.find(static_cast<char>(k)) != bstr::npos)) {
      fs.calcerror = FALSE;
      fs.fieldcursor = cursor;
      platform::show_cursor(false);
      if (k != kKeyEscape && (mode & kFieldCalc) && calcfield(text)) {
        fs.calcerror = TRUE;
        return -1;
      }
      return k;
    }
    inserted = false;
    const bool password = (mode & kFieldPassword) != 0;
    if (key >= 32 && key <= 126) {
      // 8: a character.
      bstr ch(1, static_cast<char>(key));
      i16 r = 2;
      if (!mask.empty()) {
        r = acceptchar(ch, cursor, reached, codes, mask, classes);
        if (r == 0 && (mode & kFieldCalc) && !expression && kCalcChars.find(ch[0]) != bstr::npos) {
          for (long j = 1; j <= codes.ubound(); ++j) codes(j) = kCodeCalc;
          mode = static_cast<i16>((mode | kFieldScroll) & ~kFieldOverstrike);
          expression = true;
          text = ltrim(text);
          cursor = static_cast<i16>(len16(text) + 1);
          r = -1;
        } else if (r == 0) {
          if (mode & kFieldBeep) softbeep();
          moved = false;
          continue;
        }
      }
      if (r == 2 && clearpending) {
        bool any = false;
        for (long j = 1; j <= static_cast<long>(text.size()); ++j) {
          if (codeat(codes, j) == kCodeLiteral)
            any = true;
          else
            text[static_cast<std::size_t>(j - 1)] = '\0';
        }
        if (!any) text.clear();
        cursor = 1;
        clearpending = false;
      }
      const bool overnow = (mode & kFieldOverstrike) != 0;
      // A full field without scrolling takes no more characters in insert
      // mode: cut back to its width, it would lose one it holds.
      if (!overnow && !(mode & kFieldScroll) && len16(text) >= std::max(1, win.wide - 1)) {
        if (mode & kFieldBeep) softbeep();
        moved = false;
        continue;
      }
      putchar_at(text, cursor, ch[0], overnow);
      inserted = !overnow;
      typed = ch;
      cursor = static_cast<i16>(cursor + 1);
    } else if (key == kKeyBackspace) {
      // 9.
      if (!(mode & kFieldNumeric))
        while (cursor > 1 && codeat(codes, cursor - 1) == kCodeLiteral) --cursor;
      const bool fulllast = !scroll && cursor == win.wide && len16(text) >= win.wide;
      if (!fulllast && cursor > 1) --cursor;
      deleteat(text, cursor, literals && !(mode & kFieldNumeric));
    } else if (key == 0 && scan == kScanDel) {
      // 10.
      deleteat(text, cursor, literals && !(mode & kFieldNumeric));
    } else if (key == 0 && !password) {
      // 11.
      switch (scan) {
        case kScanIns:
          if (!hasliteral(codes)) mode = static_cast<i16>(mode ^ kFieldOverstrike);
          break;
        case kScanEnd:
          cursor = std::max<i16>(1, endpos);
          break;
        case kScanHome:
          cursor = 1;
          break;
        case kScanLeft:
          if (cursor > 1) --cursor;
          break;
        case kScanRight:
          if (cursor >= endpos) text += ' ';
          ++cursor;
          break;
        case kScanCtrlRight:
          nextword(cursor, text);
          break;
        case kScanCtrlLeft:
          prevword(cursor, text);
          break;
        default:
          break;
      }
    }
    moved = cursor != before;
    if (moved) dir = cursor > before ? 1 : -1;
  }
}

}  // namespace cdfkit
