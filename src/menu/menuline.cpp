#include "menu/menuline.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "menu/menukeys.h"
#include "menu/menustate.h"
#include "screen/progerror.h"
#include "util/globals.h"
#include "util/strings.h"

namespace cdfkit {

namespace {

const bstr kQuote = "\"";

const bstr& fieldsep() { return toolkitstate().fieldsep; }

long level(const bstr& line) {
  long n = 0;
  while (n < static_cast<long>(line.size()) && line[static_cast<std::size_t>(n)] == '.') ++n;
  return n;
}

bstr withoutstops(const bstr& line) { return line.substr(static_cast<std::size_t>(level(line))); }

// Nothing but full stops: such an element is no item.
bool blank(const bstr& line) { return level(line) == static_cast<long>(line.size()); }

// Past the last element, or at an element after the first that begins with
// the field separator.
bool definitionends(const StrArray& definition, long position) {
  if (position > definition.ubound()) return true;
  return position > 1 && !fieldsep().empty() && !definition(position).empty() &&
         definition(position)[0] == fieldsep()[0];
}

// The keyword of an attribute field: its text before the first quote, blank
// or digit.
std::string_view keywordof(std::string_view field) {
  std::size_t end = 0;
  while (end < field.size()) {
    char c = field[end];
    if (c == '"' || c == ' ' || (c >= '0' && c <= '9')) break;
    ++end;
  }
  return field.substr(0, end);
}

void dropcomma(bstr& s) {
  if (!s.empty() && s.back() == ',') s.pop_back();
}

// Where the tree takes each item line of the definition from: the line's
// index, the key of its menu and the element of that menu string (split at
// commas, element 1 the key) that its text begins. A line that holds commas
// (which it must not) fills as many elements as it has pieces.
struct LineKey {
  long index;
  bstr menukey;
  long element;
};
using LineKeys = std::vector<LineKey>;

// Item and menu numbers are 16-bit: a tree that would need more leaves the
// rest out, reported once, as a menu leaves out the items its keys cannot
// hold.
constexpr i16 kMostNumbers = 32767;
struct TreeLimits {
  bool itemsfull = false;
  bool itemsreported = false;
  bool menusreported = false;
  i16 depth = 0;  // of the menu being built, the top menu's 0
  bool deepreported = false;
};

i16 treecore(const StrArray& definition, isize& position, StrArray& menustrings, i16& menunumber,
             i16& menucount, bstr& prefix, StrArray& itemkeys, StrArray& itemmodes, i16& itemcount,
             i16& topcount, i16 sizing, LineKeys* linekeys, TreeLimits& limits) {
  const bool fill = sizing == 0;
  menunumber = wrap16(menucount + 1);
  menucount = menunumber;
  bstr menu = prefix + ",";
  auto finish = [&](i16 result) {
    dropcomma(menu);
    if (fill) menustrings(menunumber) = menu;
    return result;
  };

  // Elements holding only full stops are skipped before the first item as
  // well as between items: otherwise the level of such an element would
  // decide where the menu ends.
  while (!definitionends(definition, position) && blank(definition(position))) ++position;
  if (definitionends(definition, position)) return finish(-1);

  const long base = level(definition(position));
  i16 i = 0;
  bool reported = false;
  for (;;) {
    // Item step. Past the last position a key can hold the items are left
    // out, with their sub-menus, instead of getting keys that clash.
    const bstr line = withoutstops(definition(position));
    const bool dropped = i >= kMaxMenuItems || limits.itemsfull;
    if (dropped) {
      if (i >= kMaxMenuItems) {
        if (fill && !reported)
          progerror("Menu has more than " + ltrim(numstr(kMaxMenuItems)) + " items at " + line);
        reported = true;
      } else if (!limits.itemsreported) {
        if (fill) progerror("Menu tree has more than " + ltrim(numstr(kMostNumbers)) + " items at " + line);
        limits.itemsreported = true;
      }
    } else {
      if (menunumber == 1) ++topcount;
      if (linekeys)
        linekeys->push_back(
            {position, prefix, 1 + static_cast<long>(std::count(menu.begin(), menu.end(), ','))});
      menu += line + ",";
      ++i;
      const bstr key = prefix + chr(i);
      if (fill) {
        itemkeys(itemcount) = key;
        menuhotcodes()(itemcount) = menukeycode(line);
        itemmodes(itemcount) = menurmtext(line);
      }
    }

    // The next line that is not empty once its full stops are removed.
    do {
      ++position;
      if (definitionends(definition, position)) return finish(-1);
    } while (blank(definition(position)));

    long d = level(definition(position));
    for (;;) {
      if (d == base) {
        if (i < kMaxMenuItems && !limits.itemsfull) {
          if (itemcount < kMostNumbers)
            ++itemcount;
          else
            limits.itemsfull = true;
        }
        break;
      }
      if (d < base) {
        if (!prefix.empty()) prefix.pop_back();
        return finish(static_cast<i16>(d));
      }
      if (!dropped && menucount >= kMostNumbers && !limits.menusreported) {
        if (fill) progerror("Menu tree has more than " + ltrim(numstr(kMostNumbers)) + " menus at " + line);
        limits.menusreported = true;
      }
      // A sub-menu nested deeper than menus can be opened stays out, its
      // item with it: the tree is built to a bounded depth however deep
      // the lines go.
      const bool toodeep = limits.depth >= kMaxMenuDepth;
      if (!dropped && toodeep && !limits.deepreported) {
        if (fill) progerror("Menu nested too deeply at " + line);
        limits.deepreported = true;
      }
      if (dropped || menucount >= kMostNumbers || toodeep) {
        // The sub-menu of an item left out goes with it; an item whose
        // sub-menu has no number left stays, without it.
        do {
          ++position;
          if (definitionends(definition, position)) return finish(-1);
        } while (blank(definition(position)) || level(definition(position)) > base);
        d = level(definition(position));
        continue;
      }
      bstr subprefix = prefix + chr(i);
      i16 subnumber = 0;
      ++limits.depth;
      i16 r = treecore(definition, position, menustrings, subnumber, menucount, subprefix, itemkeys,
                       itemmodes, itemcount, topcount, sizing, linekeys, limits);
      --limits.depth;
      if (r == -1) return finish(-1);
      d = r;
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------

i16 menuparse(const bstr& line, bstr& text, bstr& optionnames, i16& kind, i16& option, bstr& hotkeyname,
              bstr& hotkeytext, bstr& extra) {
  // A resumed parse (option < 0) cannot tell which error it resumes after,
  // so it takes the field it starts at as the one reported for its quotes.
  const bool resuming = option < 0;
  const i16 start = resuming ? static_cast<i16>(-option) : 2;
  text.clear(), optionnames.clear(), hotkeyname.clear(), hotkeytext.clear(), extra.clear();
  kind = 0, option = 0;

  // The fields as views of the line, separators at its end dropped.
  const std::string_view sep = fieldsep();
  std::string_view rest = line;
  while (!sep.empty() && rest.size() >= sep.size() && rest.substr(rest.size() - sep.size()) == sep)
    rest.remove_suffix(sep.size());
  std::vector<std::string_view> fields;
  while (!rest.empty() || !fields.empty()) {
    const std::size_t at = sep.empty() ? std::string_view::npos : rest.find(sep);
    fields.push_back(rest.substr(0, at));
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + sep.size());
  }
  const i16 n = static_cast<i16>(std::min<std::size_t>(fields.size(), 32767));
  if (n >= 1) text = bstr(fields[0]);
  bool locked = false;
  for (i16 f = start; f <= n; ++f) {
    const std::string_view field = fields[static_cast<std::size_t>(f - 1)];
    const bool resumed = resuming && f == start;
    if (!resumed && std::count(field.begin(), field.end(), '"') % 2 != 0) {
      kind = 1;
      option = static_cast<i16>(-f);
      return -1;
    }
    const std::string_view written = keywordof(field);
    const bstr keyword = ucase(written);
    if (keyword == "SUB" || keyword == "HSUB") {
      option = cintclamp(val(field.substr(keyword.size())));
      optionnames = quoted(bstr(field), 1, kQuote);
      kind = keyword == "HSUB" ? 16 : 0;
      if (optionnames.find(',') != bstr::npos) {
        kind = 3;
        text = bstr(written);
        option = static_cast<i16>(-(f + 1));
        return -1;
      }
    } else if (keyword == "HK") {
      const bstr whole(field);
      hotkeyname = quoted(whole, 1, kQuote);
      hotkeytext = quoted(whole, 2, kQuote);
    } else if (keyword == "LOCK") {
      locked = true;
    } else if (keyword == "RM" || keyword == "ID") {
      extra += fieldsep();
      extra += field;
    } else {
      kind = 2;
      text = bstr(written);
      option = static_cast<i16>(-(f + 1));
      return -1;
    }
  }
  return locked ? 2 : 1;
}

bstr menurmtext(const bstr& line) {
  const long at = instr(ucase(line), fieldsep() + "RM");
  if (at == 0) return {};
  const long from = at + static_cast<long>(fieldsep().size()) + 2;
  const long next = instr(from, line, fieldsep());
  return next == 0 ? mid(line, from) : mid(line, from, next - from);
}

i16 menutree(const StrArray& definition, isize& position, StrArray& menustrings, i16& menunumber,
             i16& menucount, bstr& prefix, StrArray& itemkeys, StrArray& itemmodes, i16& itemcount,
             i16& topcount, i16 sizing) {
  TreeLimits limits;
  return treecore(definition, position, menustrings, menunumber, menucount, prefix, itemkeys, itemmodes,
                  itemcount, topcount, sizing, nullptr, limits);
}

void buildmenutree(const StrArray& definition, StrArray& menustrings, StrArray& itemkeys, StrArray& itemmodes,
                   i16& menucount, i16& itemcount, i16& topcount) {
  for (i16 sizing : {i16{1}, i16{0}}) {
    if (sizing == 0) {
      menustrings.redim(0, menucount);
      itemkeys.redim(-topcount, itemcount);
      itemmodes.redim(0, itemcount);
      menuhotcodes().redim(-topcount, itemcount);
    }
    isize position = 1;
    i16 menunumber = 0;
    menucount = 0, itemcount = 1, topcount = 0;
    bstr prefix;
    menutree(definition, position, menustrings, menunumber, menucount, prefix, itemkeys, itemmodes, itemcount,
             topcount, sizing);
  }
}

void menulist(const bstr& menu, bstr& displaylist, StrArray& sublists, IntArray& kinds, const bstr& prefix) {
  StrArray items;
  i16 n = 0;
  parse(menu, items, n, ",");
  sublists.redim(0, n);
  kinds.redim(0, n);
  displaylist.clear();
  long W = 0, S = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    for (i16 i = 1; i <= n; ++i) {
      bstr text, optionnames, hotkeyname, hotkeytext, extra;
      i16 kind = 0, option = 0;
      const i16 result = menuparse(items(i), text, optionnames, kind, option, hotkeyname, hotkeytext, extra);
      option = std::max<i16>(1, option);
      const bstr mark = result == 2 ? toolkitstate().lockmark : bstr();
      if (result == -1) progerror("Menuline Error [" + numstr(kind) + "] in " + items(i));
      StrArray names;
      i16 count = 0;
      long s = 0;
      if (!optionnames.empty()) {
        for (char& c : optionnames)
          if (c == ':') c = ',';
        parse(optionnames, names, count, ",");
        s = listwidth(names, count);
      }
      const long textwidth = static_cast<long>(text.size() + hotkeyname.size());
      if (pass == 1) {
        if (!optionnames.empty()) S = std::max(S, s);
        W = std::max(W, textwidth);
        continue;
      }
      bstr display = text + space(W - textwidth + 4) + hotkeyname;
      if (!optionnames.empty()) {
        const bstr name = option <= count ? names(option) : bstr();
        // Measured as shown, so that a name holding a colour code ends in
        // the same column as the others.
        StrArray one(0, 0);
        one(0) = name;
        display += space(S - listwidth(one, 0) + 4) + name;
        sublists(i) = prefix + chr(i) + chr(option) + "," + optionnames;
      }
      kinds(i) = kind;
      displaylist += mark + rtrim(display) + ",";
    }
  }
  dropcomma(displaylist);
}

isize menufindid(const StrArray& definition, const bstr& id) {
  const bstr wanted = fieldsep() + "ID" + kQuote + ucase(id) + kQuote;
  for (isize i = 1; i <= definition.ubound(); ++i)
    if (instr(ucase(definition(i)), wanted) > 0) return i;
  progerror("menu item ID" + kQuote + id + kQuote + " not found in menu list");
  return 0;
}

void menurewrite(bstr& line, i16& option, bstr& hotkeyname, bstr& hotkeytext, i16& state) {
  bstr text, optionnames, ownname, owntext, extra;
  i16 kind = 0, ownoption = 0;
  const i16 result = menuparse(line, text, optionnames, kind, ownoption, ownname, owntext, extra);
  // After an error the parse holds the offending keyword in place of the
  // text and has lost the fields behind it: a rebuilt line would lose them.
  if (result == -1) return;
  if (option == 0) option = ownoption;
  if (hotkeyname.empty()) hotkeyname = ownname;
  if (state == 0) state = result;
  hotkeytext = owntext;
  bstr out =
      text + fieldsep() + (kind == 16 ? "HSUB" : "SUB") + numstr(option) + kQuote + optionnames + kQuote;
  if (!hotkeyname.empty()) {
    out += fieldsep() + "HK" + kQuote + hotkeyname + kQuote;
    if (!hotkeytext.empty()) out += kQuote + hotkeytext + kQuote;
  }
  if (state == 2) out += fieldsep() + "LOCK";
  line = out + extra;
}

void menusetoption(StrArray& menustrings, i16 option, const bstr& key) {
  if (key.empty()) return;
  const bstr menukey = key.substr(0, key.size() - 1);
  for (long m = menustrings.lbound(); m <= menustrings.ubound(); ++m) {
    const bstr& s = menustrings(m);
    const std::size_t comma = s.find(',');
    if (comma == bstr::npos || s.compare(0, comma, menukey) != 0 || comma != menukey.size()) continue;
    StrArray parts;
    i16 n = 0;
    parse(s, parts, n, ",");
    const int p = static_cast<u8>(key.back());
    if (n - 1 < p) return;
    bstr hk, ht;
    i16 state = 0;
    menurewrite(parts(p + 1), option, hk, ht, state);
    bstr joined;
    for (i16 k = 1; k <= n; ++k) joined += parts(k) + ",";
    dropcomma(joined);
    menustrings(m) = joined;
    return;
  }
}

void menuwriteback(const StrArray& menustrings, StrArray& definition) {
  // The elements of the menu strings by menu key.
  std::map<bstr, std::vector<bstr>> bykey;
  for (long m = std::max(1L, menustrings.lbound()); m <= menustrings.ubound(); ++m) {
    StrArray parts;
    i16 n = 0;
    parse(menustrings(m), parts, n, ",");
    if (n == 0) continue;
    std::vector<bstr>& elements = bykey[parts(1)];
    for (i16 i = 1; i <= n; ++i) elements.push_back(parts(i));
  }
  // The line of every item, found by walking the definition as the tree
  // was built from it. A line is rebuilt from as many elements as it gave
  // pieces, so that one holding a comma comes back whole; it is replaced
  // only when that text differs from its own.
  LineKeys linekeys;
  TreeLimits limits;
  StrArray unused;
  isize position = 1;
  i16 menunumber = 0, menucount = 0, itemcount = 1, topcount = 0;
  bstr prefix;
  treecore(definition, position, unused, menunumber, menucount, prefix, unused, unused, itemcount, topcount,
           1, &linekeys, limits);
  for (const LineKey& at : linekeys) {
    auto it = bykey.find(at.menukey);
    if (it == bykey.end()) continue;
    bstr& line = definition(at.index);
    const auto stops = static_cast<std::size_t>(level(line));
    const long pieces =
        1 + static_cast<long>(std::count(line.begin() + static_cast<long>(stops), line.end(), ','));
    const std::vector<bstr>& elements = it->second;
    if (at.element + pieces - 1 > static_cast<long>(elements.size())) continue;
    bstr text;
    for (long e = at.element; e < at.element + pieces; ++e)
      text += (e > at.element ? "," : "") + elements[static_cast<std::size_t>(e - 1)];
    if (line.compare(stops, bstr::npos, text) != 0) line = line.substr(0, stops) + text;
  }
}

}  // namespace cdfkit
