#include "cdf/compiler.h"

#include <array>

#include "cdf/cdfstore.h"
#include "cdf/dialogengine.h"
#include "screen/progerror.h"
#include "screen/screen.h"
#include "util/strings.h"

namespace cdfkit {
namespace {

constexpr char ESC = 27;
constexpr char CR = 13;
const bstr quotemark = "\"";
// Words end at a blank, a comma, a period, a digit or a double quote; so the
// number behind a word is passed over when the next word is searched.
const bstr worddelims = " ,.01234567890\"";

// Item types of the command words.
constexpr u8 TEXTITEM = 1, EDITITEM = 3, MESSAGEITEM = 7;

// The first double-quoted text that begins at or after `from` (1-based);
// empty when it is not closed.
bstr quotedfrom(const bstr& line, long from) {
  long open = instr(std::max(1L, from), line, quotemark);
  if (open == 0) return bstr();
  long close = instr(open + 1, line, quotemark);
  return close == 0 ? bstr() : mid(line, open + 1, close - open - 1);
}

// A word is compared with the capital-letter form of a table entry.
bool capitals_equal(const bstr& entry, const bstr& word) {
  if (entry.size() != word.size()) return false;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    const char c = entry[i] >= 'a' && entry[i] <= 'z' ? static_cast<char>(entry[i] - 32) : entry[i];
    if (c != word[i]) return false;
  }
  return true;
}

bool is_delim(char c) {
  static const auto table = [] {
    std::array<bool, 256> t{};
    for (char d : worddelims) t[static_cast<u8>(d)] = true;
    return t;
  }();
  return table[static_cast<u8>(c)];
}

// Step b of a line's reading: the first quoted text of `rest`, blanked out
// of it wherever it stands (quotes included), so that positions in the rest
// stay those of the line. Returns the text.
bstr blankquoted(bstr& rest) {
  const bstr t = quoted(rest, 1, quotemark);
  if (t.empty()) return t;
  const bstr whole = quotemark + t + quotemark;
  for (std::size_t p = rest.find(whole); p != bstr::npos; p = rest.find(whole, p + whole.size()))
    rest.replace(p, whole.size(), space(static_cast<long>(whole.size())));
  return t;
}

void setvalue(StrArray& values, long k, const bstr& v) {
  // A values array that is too small was reported; nothing beyond it is
  // written.
  if (values.in_range(k)) values(k) = v;
}

}  // namespace

i16 keywordlist(StrArray& table) {
  const bstr words = bstr("text,menu,edit,picklist,checkbox,multientry,message,result,external,exit,") +
                     "plain,box,sink,raise,varrow, *, *," +
                     "integer,currency,logical,decimal,scroll,clear,date,sysclock,time," +
                     "password,overstrike,format,calc," + "delay,store,beep,usemessage,norestore, *, *, *," +
                     "view,sortup,sortdown,learn,recent,insert,copy,cut,paste,delverify," + "delete," +
                     "row,col,wide,high,centerrow,centercol,nextrow,nextcol," + "samerow,samecol";
  i16 count = 0;
  parse(words, table, count, ",");
  return count;
}

i16 wordnumber(const bstr& line, i16 pos) {
  // A whole decimal number, read from the separator that ended the word:
  // blanks skipped, a sign, then digits up to the first character that is
  // none (a second number, an exponent, a "&H" or a Tab is not read on). A
  // number beyond 16 bits keeps its low 16 bits, as the 8-bit fields keep
  // their low 8.
  std::size_t i = static_cast<std::size_t>(std::max<i16>(pos, 2)) - 2;
  while (i < line.size() && line[i] == ' ') ++i;
  const bool negative = i < line.size() && line[i] == '-';
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
  unsigned v = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    v = (v * 10 + static_cast<unsigned>(line[i] - '0')) & 0xFFFFu;
  return wrap16(negative ? -static_cast<long>(v) : static_cast<long>(v));
}

i16 nexttoken(const bstr& rest, const StrArray& table, i16 tablesize, i16& pos, bstr& word) {
  // The rest without trailing blanks; on a property line one blank stands
  // behind it, so that the last word has a separator too.
  const std::string_view r = std::string_view(rest).substr(0, rest.find_last_not_of(' ') + 1);
  if (!r.empty() && r[0] == ESC) {
    pos = 1;
    word = bstr(r.substr(1));
    for (i16 n = 1; n <= tablesize; ++n)
      if (capitals_equal(table(n), word)) return n;
    return static_cast<i16>(tablesize + 1);
  }
  for (;;) {
    const std::size_t from = static_cast<std::size_t>(std::max<i16>(pos, 1)) - 1;
    std::size_t at = bstr::npos;
    if (from < r.size()) {
      at = from;
      while (at < r.size() && !is_delim(r[at])) ++at;  // r.size(): the appended blank
    } else if (from == r.size()) {
      at = from;
    }
    // Positions are 16-bit: words beyond them are not read.
    if (at == bstr::npos || at + 2 > 32767) {
      pos = 1;
      return 256;
    }
    pos = wrap16(static_cast<long>(at) + 2);
    if (at == from) continue;  // two separators in a row
    word.assign(r.substr(from, at - from));
    for (i16 n = 1; n <= tablesize; ++n) {
      const bstr& t = table(n);
      if (t.size() == word.size() && t[0] == word[0] && t == word) return static_cast<i16>(256 + n);
    }
    return static_cast<i16>(256 + tablesize + 1);
  }
}

bool makesitem(const bstr& line) {
  static const StrArray table = [] {
    StrArray t;
    keywordlist(t);
    return t;
  }();
  bstr command = ltrim(line), word;
  if (command.empty() || command[0] != ESC) return false;
  blankquoted(command);
  i16 at = 1;
  return nexttoken(command, table, static_cast<i16>(table.ubound()), at, word) <= 10;
}

i16 compilemodule(const StrArray& modulelines, DialogItems& items, StrArray& labels, StrArray& values) {
  // 2. Leading blanks do not count. The caller's lines stay as read, with
  // their indentation, since they are written back into the file for "store".
  // A command line whose word is rejected makes no item, so the arrays hold
  // only the items that are made: no element stands behind the last one.
  StrArray table;
  const i16 tablesize = keywordlist(table);
  long n = modulelines.ubound();
  StrArray lines(0, n);
  long m = 0;
  for (long i = 1; i <= n; ++i) {
    lines(i) = ltrim(modulelines(i));
    if (!makesitem(lines(i))) continue;
    // The run loop keeps the item to go on at in 7 bits (the eighth marks
    // a first run): an item beyond them would send the dialog round its
    // measure phase for ever. The items behind are not compiled.
    if (m == kMaxDialogItems) {
      progerror("Line No:" + numstr(i) + ". Too many items: a dialog holds at most" +
                numstr(kMaxDialogItems));
      n = i - 1;
      break;
    }
    ++m;
  }

  // 3. - 5. The arrays for m items.
  if (values.ubound() < 1)
    values.redim(0, m);
  else if (values.ubound() < m)
    progerror("a$() upper bound should be:" + numstr(m));
  labels.redim(0, m);
  if (items.ubound() != m) {
    const DialogItem head = items(items.lbound());
    items.redim(0, m);
    items(0).win.row = head.win.row;
    items(0).win.col = head.win.col;
    items(0).win.style = head.win.style;
    items(0).opts = head.opts;
    items(0).state = head.state;
  }

  // 6. - 7.
  long k = 0, i = 1;
  i16 usemessages = 0, pos = 1;
  bstr rest, word;

  // 8. One word at a time.
  while (i <= n) {
    const bstr& line = lines(i);
    if (rest.empty()) rest = line;

    // b. The first quoted text: a label part when the line begins with it;
    // blanked out of the rest either way, keeping the positions of the line.
    const bool opensquoted = !rest.empty() && rest[0] == '"';
    const bstr t = blankquoted(rest);
    if (!t.empty() && opensquoted) labels(k) += t + CR;

    // c.
    const i16 code = nexttoken(rest, table, tablesize, pos, word);
    bstr error;
    if (code < 256) {
      // d. A command line.
      if (code > tablesize) {
        error = word + " is not a valid command word";
      } else if (code > 10) {
        error = word + " is a property word on a command line";
      } else {
        ++k;
        DialogItem& item = items(k);
        item.type = static_cast<u8>(code);
        item.opts = 0;
        item.place = 0;
        if ((code == TEXTITEM || code == MESSAGEITEM) && values.in_range(k) && values(k).size() < 2)
          values(k) += bstr(2 - values(k).size(), '\0');
      }
    } else if (const i16 x = static_cast<i16>(code - 256); x > tablesize) {
      error = word + " is not a valid property word";
    } else if (x > 0 && x <= 10) {
      error = word + " is a command word on a property line";
    } else if (x > 0) {
      // e. A property word; numbers and quoted values come from the line
      // itself, whose quoted texts are still there.
      DialogItem& item = items(k);
      // The format number of a data type is read only for the first one.
      auto typed = [&](u16 base) {
        const i16 f = item.value == 0 ? wordnumber(line, pos) : 0;
        item.value = static_cast<u16>(base + f);
      };
      switch (x) {
        case 11:
          item.win.style = 0x0001;
          break;
        case 12:
          item.win.style = 0x0002;
          break;
        case 13:
          item.win.style = 0x0012;
          break;
        case 14:
          item.win.style = 0x000A;
          break;
        case 15:
          item.win.style = static_cast<i16>(item.win.style | 0x0100);
          break;
        case 18:
          item.value = 0x0020;
          break;
        case 19:
          typed(0x0100);
          break;
        case 20:
          item.value = 0x0400;
          break;
        case 21:
          typed(0x0080);
          break;
        case 22:
          item.opts |= 0x0002;
          break;
        case 23:
          item.opts |= 0x0004;
          break;
        case 24:
          typed(0x0040);
          break;
        case 25:
          item.opts |= 0x0080;
          break;
        case 26:
          typed(0x0200);
          break;
        case 27:
          item.opts |= 0x0040;
          break;
        case 28:
          item.opts |= 0x0001;
          break;
        case 29:
          item.opts |= 0x0800;
          break;
        case 30:
          item.opts |= 0x0100;
          break;
        case 31:
          if (item.type == TEXTITEM) {
            setvalue(values, k, numstr(wordnumber(line, pos)));
            item.state |= 0x0004;
          }
          break;
        case 32:
          item.state |= 0x0002;
          item.line = static_cast<u16>(i);
          if (item.type == EDITITEM)
            setvalue(values, k, quotedfrom(line, pos - 1));
          else
            item.value = static_cast<u16>(item.value + (item.value == 0 ? wordnumber(line, pos) : 0));
          break;
        case 33:
          item.state |= 0x0008;
          break;
        case 34:
          item.msgitem = wrap8(++usemessages);
          break;
        case 35:
          item.state |= 0x2000;
          break;
        case 39:
          item.opts |= 0x0200;
          break;
        case 40:
          item.opts |= 0x0001;
          break;
        case 41:
          item.opts |= 0x0003;
          break;
        case 42:
          item.opts |= 0x0004;
          break;
        case 43:
          item.opts |= 0x0006;
          break;
        case 44:
          item.opts |= 0x0008;
          break;
        case 45:
          item.opts |= 0x0010;
          break;
        case 46:
          item.opts |= 0x0030;
          break;
        case 47:
          item.opts |= 0x0040;
          break;
        case 48:
          item.opts |= 0x0080;
          break;
        case 49:
          item.opts |= 0x0100;
          break;
        case 50:
          item.win.row = wrap8(wordnumber(line, pos));
          break;
        case 51:
          item.win.col = wrap8(wordnumber(line, pos));
          break;
        case 52:
          item.win.wide = wrap8(wordnumber(line, pos));
          break;
        case 53:
          item.win.high = wrap8(wordnumber(line, pos));
          break;
        case 54:
          item.place |= 0x01;
          break;
        case 55:
          item.place |= 0x02;
          break;
        case 56:
          item.place |= 0x04;
          break;
        case 57:
          item.place |= 0x08;
          break;
        case 58:
          item.place |= 0x10;
          break;
        case 59:
          item.place |= 0x20;
          break;
        default:
          break;  // the placeholders cannot be written
      }
    }

    // f.
    if (!error.empty()) progerror("Line No:" + numstr(i) + ". " + error);
    // g. The line is used up, or it was a command line.
    if (pos == 1) {
      ++i;
      rest.clear();
    }
  }
  return static_cast<i16>(k);
}

i16 loaddialog(DialogItems& items, const bstr& name, StrArray& lines, StrArray& comments, StrArray& labels,
               StrArray& values, DialogState& state, i16 colour) {
  (void)colour;
  lines.redim(0, 0);
  comments.redim(0, 0);
  labels.redim(0, 0);
  screenstate().hitarea = 0;  // no requested item
  items(items.lbound()).state = PHASE_MEASURE;
  state.current = 0x80;
  state.module = name;
  if (!readmodule(name, lines, comments, state.startpos, state.endpos)) {
    progerror("Invalid Listname: " + name);
    return FALSE;
  }
  const i16 count = compilemodule(lines, items, labels, values);
  cleardialogengine();
  if (count == 0) progerror("Invalid dialog box module name: " + name);
  return TRUE;
}

}  // namespace cdfkit
