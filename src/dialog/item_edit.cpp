// Edit items: a label and a field after it, edited with the field editor
// for the item's data type; calculator fields show "SYNTAXERR" when their
// expression has a fault.
#include "cdf/cdfstore.h"
#include "dialog/engine.h"
#include "dialog/items.h"
#include "dialog/messages.h"
#include "fields/datefield.h"
#include "fields/editfield.h"
#include "platform/pc.h"
#include "screen/input.h"
#include "screen/window.h"
#include "util/dates.h"
#include "util/staterecords.h"
#include "util/strings.h"
#include "viewer/markup.h"
#include "viewer/viewer.h"

namespace cdfkit {
namespace {

bstr hashes(long n) { return repeat_char(std::max(0L, n), '#'); }

// The date field as it stands on the screen: what the user typed, the
// layout's separators included.
bstr fieldonscreen(const WindowRec& win) {
  bstr s;
  for (int c = win.col; c < win.col + win.wide; ++c) s += static_cast<char>(platform::read_char(win.row, c));
  return s;
}

bool holdsnothing(const bstr& field) {
  for (char ch : field)
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) return false;
  return true;
}

// A date or time that did not read, kept as typed for the item's next turn.
struct Retyped {
  const DialogItems* items = nullptr;
  i16 k = 0;
  bstr field;
};
Retyped& retyped() { return staterecord<Retyped>(); }

// The item's next turn after a wrong date or time: the field as the user
// left it, edited in the layout's mask. `text` receives what the date and
// time editors take in: the day number or seconds when the typed text reads,
// the typed text itself for a field that keeps its formatted text, -1 when
// it still does not read.
i16 editretyped(ItemCall& call, WindowRec& win, bstr& text, u16 type, i16 format, i16 mode, i16 colour) {
  bstr field = retyped().field;
  const bstr mask = type == kValueDate ? datemask(format, bstr()) : timemask(format);
  const i16 key = editfield(win, field, mask, call.exitkeys, mode, colour);
  if (fieldabandoned(key)) return key;
  bstr typed = field;
  for (char& ch : typed)
    if (ch == '\0') ch = ' ';
  if (type == kValueDate) {
    const i16 layout = static_cast<i16>((format & 7) <= 4 ? format & 7 : 0);
    for (char& ch : typed)
      if (ch == kDatePlaceholder) ch = ' ';
    const i32 value = datevalue(ucase(typed), layout);
    text = value <= 0 ? bstr("-1") : (format & kFormatText) ? typed : ltrim(numstr(static_cast<long>(value)));
  } else {
    i16 err = 0;
    bstr out;
    if (timecheck(typed, err, out) != 0)
      text = "-1";
    else
      text = (format & kFormatText) ? typed : ltrim(numstr(static_cast<double>(timeseconds(out)), 7));
  }
  return key;
}

// The "SYNTAXERR" dialog for a calculator field whose expression has a
// fault; true when the field is to be cleared, else `text` holds the
// expression to go on editing.
bool syntaxerror(bstr& text, i16 colour) {
  DialogItems items;
  items(0).win.style = kCentredDialog;
  StrArray values, variables(0, 2);
  variables(1) = fieldof(text, 1, "\r");
  variables(2) = fieldof(text, 2, "\r");
  const i16 key =
      instandardslot("SYNTAXERR", [&] { return rundialogv(items, "SYNTAXERR", values, variables, colour); });
  if (key == kKeyEsc || (items.in_range(2) && items(2).value == 2)) return true;
  text = variables(1);
  return false;
}

}  // namespace

i16 edititem(ItemCall& call) {
  DialogItem& item = call.item();
  const i16 c = call.colour;
  WindowRec& win = call.win;
  // 1. The label, and the field behind it.
  if (!call.label.empty()) {
    if (call.phase != kMeasureOnly) {
      platform::show_cursor(false);
      platform::locate(win.row, win.col);
      printmarked(call.label, bstr(), bstr(), c);
    }
    const long length = visiblelength(call.label) + ((win.style & kStyleFramed) ? 1 : 0);
    win.col = wrap8(win.col + length);
    win.wide = wrap8(std::max(0L, win.wide - length));
  }
  // 2. - 3.
  bstr& entry = call.value();
  bstr text = fieldof(entry, 1, "\r");
  bstr mask = entry.find('\r') == bstr::npos ? bstr() : entry.substr(entry.find('\r') + 1);
  if (item.state & kStateBeep) item.opts |= kEditBeep;
  // 4.
  const u16 type = item.value & ~kValueFormat;
  const i16 format = static_cast<i16>(item.value & kValueFormat);
  i16 mode = static_cast<i16>(call.phase | item.opts);
  const i16 fieldcolour = wrap16(c + 3);
  i16 key = 0;
  if (type == kValueDate || type == kValueTime) {
    const bstr before = text;
    auto edit = [&](i16& m) {
      return type == kValueDate ? editdate(win, text, format, bstr(), call.exitkeys, m, fieldcolour)
                                : edittime(win, text, format, call.exitkeys, m, fieldcolour);
    };
    if (call.phase == kPhaseInteractive && retyped().items == &call.items && retyped().k == call.k) {
      key = editretyped(call, win, text, type, format, mode, fieldcolour);
      if (!fieldabandoned(key) && val(text) >= 0) {
        i16 show = static_cast<i16>(kPhaseDraw | (item.opts & ~kEditKeepCursor));
        edit(show);  // the value in its normal form, and its result text
      }
    } else {
      key = edit(mode);
    }
    retyped() = Retyped{};
    if (type == kValueTime) item.opts &= static_cast<u16>(~kEditKeepCursor);
    // 5. A field left empty holds no date or time; anything else that does
    // not read as one is told. On Enter the field keeps the focus and what
    // was typed, to be put right; otherwise the item keeps the value it had
    // rather than the reader's error number, and shows it again.
    if (call.phase == kPhaseInteractive && key != kKeyEsc && val(text) < 0) {
      const bstr typed = fieldonscreen(win);
      if (holdsnothing(typed)) {
        text.assign(1, '0');  // GCC 12 at -O3 warns falsely of an overlap for "0"
      } else {
        WindowRec box;
        box.style = kStyleRaise;  // framed as the dialogs are, over which it stands
        box.col = win.col;
        box.row = wrap8(item.win.row < 20 ? win.row + 2 : win.row - 3);
        i16 number = type == kValueDate ? kMessageBadDate : kMessageBadTime;
        i16 colour = c;
        delaymessno(box, number, colour);
        text = before;
        if (key == kKeyEnter) {
          key = kKeyStay;
          item.opts |= kEditKeepCursor;
          retyped() = Retyped{&call.items, call.k, typed};
        } else {
          i16 show = static_cast<i16>(kPhaseDraw | (item.opts & ~kEditKeepCursor));
          edit(show);
          text = before;
        }
        setmouseareas(call.items);
      }
    }
  } else {
    switch (type) {
      case kValueLogical:
        mask.assign(1, 'G');
        win.wide = 1;
        mode |= kEditOverstrike;
        break;
      case kValueInteger:
        mask = hashes(win.wide);
        mode |= kEditOverstrike;
        break;
      case kValueDecimal:
        mask = hashes(win.wide);
        if (format != 0 && static_cast<long>(mask.size()) - format >= 1)
          mask[static_cast<std::size_t>(static_cast<long>(mask.size()) - format - 1)] = '.';
        mode |= kEditNumeric | kEditOverstrike;
        break;
      case kValueCurrency:
        if (win.wide < 4) win.wide = 4;
        mask = hashes(win.wide - 3) + (format != 0 ? "," : ".") + "##";
        mode |= kEditNumeric | kEditOverstrike;
        break;
      default:
        break;
    }
    for (;;) {
      key = editfield(win, text, mask, call.exitkeys, mode, fieldcolour);
      // 6. A calculation that failed.
      if (call.phase != kPhaseInteractive || key != kFieldCalcFailed || !(item.opts & kEditCalc)) break;
      if (syntaxerror(text, c)) {
        text.clear();
        key = kKeyEnter;
        break;
      }
    }
    // 7. The amount in its formatted form: a numeric display pass, which
    // gives a whole amount its separator and two zeros.
    if (type == kValueCurrency && call.phase == kPhaseInteractive) {
      i16 show = static_cast<i16>((kPhaseDraw | mode) & ~kEditCalc);
      editfield(win, text, mask, call.exitkeys, show, fieldcolour);
    }
  }
  // 8.
  if (key != kKeyEsc) entry = text + "\r" + mask;
  return key;
}

}  // namespace cdfkit
