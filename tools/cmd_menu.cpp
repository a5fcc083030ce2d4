// cdf menu: a menu module run as an application runs it, each choice printed
// for scripts; and with --tree, what the menu code builds from the module,
// for menu authors and for tests.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "menu/menuline.h"
#include "menu/menustate.h"
#include "menu/smartmenu.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "startup/interactive.h"
#include "startup/toolkit.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/diagnostics.h"
#include "tools/literal.h"
#include "tools/menucheck.h"
#include "util/strings.h"

namespace cdfkit::tools {
namespace {

// Runs one menu module in a loop and prints each chosen item, or prints the tables built from the
// module. run_menu sorts the arguments and hands over to print_tree, which starts no screen, or to
// run_module, which reads the module before it takes the terminal. In the loop smartmenu gets
// variables that outlive each pass, may change the definition lines, and sets an item number that
// itemtext turns into text through the tables of menustate(). Error reports, and on a terminal the
// choices too, are held back until run_interactive has returned.
constexpr const char* kMenuUsage =
    "cdf menu [--once] FILE MODULE [--headless] [--keys KEYS] [--screen[=attr|svg|html]]\n"
    "       cdf menu --tree FILE MODULE";

// As the demonstration runs its menus: the bar framed (sunken) at row 2,
// the menus in colour set 2, the screen behind in set 1.
constexpr i16 kMenuColour = 2;
constexpr i16 kScreenColour = 1;
// Window records for the levels: at least as many as the demonstration's.
constexpr i16 kLevels = 9;

// A key as the decimal codes of its characters joined by dots.
std::string keytext(const bstr& key) {
  std::string r;
  // The cast to u8 keeps codes above 127 positive where char is signed: byte 200 prints as 200,
  // not as -56. Bytes 2 and 3 give "2.3".
  for (char c : key) r += (r.empty() ? "" : ".") + std::to_string(static_cast<u8>(c));
  return r;
}

// The text of leaf item k (its line's first field), found through its key.
bstr itemtext(i16 k) {
  const auto& st = menustate();
  // Leaf items count from 1, so lower numbers are refused even if the table has them. The key must
  // not be empty either, since its last character is taken off below.
  if (!st.itemkeys.in_range(k) || k < 1 || st.itemkeys(k).empty()) return {};
  const bstr& key = st.itemkeys(k);
  // The last character of a key is the item's position in its menu, and what stands before it is
  // the key of that menu. Key 2.3 is item 3 of the menu with key 2.
  const bstr menukey = key.substr(0, key.size() - 1);
  for (long m = 1; m <= st.menustrings.ubound(); ++m) {
    // A menu string starts with its menu's key and a comma. Asking for the comma right behind the
    // key keeps menu 2 from matching the string of menu 2.1, and the size test comes first so that
    // the index stays inside the string.
    const bstr& s = st.menustrings(m);
    if (s.size() <= menukey.size() || s[menukey.size()] != ',' || s.compare(0, menukey.size(), menukey) != 0)
      continue;
    StrArray parts;
    i16 n = 0;
    parse(s, parts, n, ",");
    // parts(1) holds the menu's key, so item p is found one place further on: p = 3 reads parts(4)
    // and needs n to be at least 4.
    const int p = static_cast<u8>(key.back());
    if (p + 1 > n) return {};
    bstr text, names, hkname, hktext, extra;
    i16 kind = 0, option = 0;
    menuparse(parts(p + 1), text, names, kind, option, hkname, hktext, extra);
    return text;
  }
  return {};
}

// The deepest level of the definition's lines.
long depth(const StrArray& lines) {
  long deepest = 0;
  for (long i = 1; i <= lines.ubound(); ++i) {
    long n = 0;
    while (n < static_cast<long>(lines(i).size()) && lines(i)[static_cast<std::size_t>(n)] == '.') ++n;
    // A line of nothing but dots does not count. "..Open" counts as level 2.
    if (n < static_cast<long>(lines(i).size())) deepest = std::max(deepest, n);
  }
  return deepest;
}

int print_tree(const std::string& file, const bstr& name) {
  bstr text;
  const ProgerrorScope told(reports_on_stderr("menu"));
  if (!read_existing("menu", file, text)) return end_command(2);
  MenuModule m = build_menu_module(file, text, module_argument(name), stderr);
  if (!m.found) return end_command(1);

  std::printf("M=%d N=%d T=%d\n", m.menucount, m.itemcount, m.topcount);
  for (i16 k = 1; k <= m.menucount; ++k) {
    const bstr& s = m.menustrings(k);
    std::printf("menu %d key=%s %s\n", k, keytext(s.substr(0, s.find(','))).c_str(), cliteral(s).c_str());
  }
  for (i16 t = static_cast<i16>(-m.topcount); t <= -1; ++t)
    std::printf("top %d key=%s hot=%d\n", t, keytext(m.itemkeys(t)).c_str(), menuhotcodes()(t));
  for (i16 k = 1; k <= m.itemcount; ++k)
    std::printf("item %d key=%s hot=%d rm=%s\n", k, keytext(m.itemkeys(k)).c_str(), menuhotcodes()(k),
                cliteral(m.itemmodes(k)).c_str());
  for (i16 k = 1; k <= m.menucount; ++k) std::printf("list %d %s\n", k, cliteral(m.displaylists(k)).c_str());
  return end_command(m.reports ? 1 : 0);
}

int run_module(const std::string& file, const std::string& given, bool once,
               const InteractiveOptions& options) {
  const ProgerrorScope told(reports_on_stderr("menu"));
  if (!open_existing("menu", file)) return end_command(2);
  const bstr name = module_argument(given);
  // Reports wait until the menu has given the terminal back.
  HeldReports reports("menu");
  StrArray lines(0, 0), comments;
  i32 startpos = 0, endpos = 0;
  if (!readmodule(name, lines, comments, startpos, endpos)) {
    report_no_module("menu", file, name);
    return end_command(2);
  }
  if (lines.ubound() < 1) {
    std::fprintf(stderr, "cdf menu: module '%s' of %s holds no menu lines\n", shown(name).c_str(),
                 shown_host(file).c_str());
    return end_command(2);
  }

  // Choices go out as they are made, for a script reading them; a terminal
  // on standard output gets them once the menu has given it back.
  const bool deferred = !options.headless && isatty(STDOUT_FILENO);
  std::string pending;
  bool unwritten = false;
  int rc = run_interactive(options, [&] {
    start_screen(file, kScreenColour);

    // No deeper than the tree is built: its sub-menus and an option list.
    const long deepest = std::min<long>(depth(lines), kMaxMenuDepth);
    BArray<WindowRec> levels(0, std::max<long>(kLevels - 1, deepest + 1));
    levels(0).style = kStyleSink;
    bstr state;
    i16 item = 0;
    bool chosen = false;
    screenstate().hotindex = 0, screenstate().hotfrommenu = 0;
    for (;;) {
      const StrArray before = lines;
      const i16 r = smartmenu(levels, lines, state, item, 0, kMenuColour);
      // Stored where the module stands now: another program may have
      // changed the file while the menu waited.
      if (!(lines == before) && !storemodule(name, before, comments, lines, comments, startpos, endpos))
        unwritten = true;
      if (r == kKeyEsc) break;
      if (r != kMenuChosen) continue;
      chosen = true;
      const std::string out = std::to_string(item) + " " + cliteral(itemtext(item)) + "\n";
      if (deferred) {
        pending += out;
      } else {
        std::fputs(out.c_str(), stdout);
        std::fflush(stdout);
      }
      if (once) break;
    }
    return chosen ? 0 : 1;
  });
  std::fputs(pending.c_str(), stdout);
  // The menu lines are read again at every step of the menu: a fault of one
  // is told once.
  reports.report_all();
  if (unwritten) {
    std::fprintf(stderr, "cdf menu: %s: the options chosen could not be written back\n", file.c_str());
    rc = 2;
  }
  return end_command(rc);
}

int run_menu(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Runs menu module MODULE of FILE as an application does: the bar framed at\n"
        "row 2, its pull-downs, sub-menus and option lists. Every item chosen is\n"
        "printed as it is chosen, as N \"TEXT\" (its item number and its text,\n"
        "C-style quoted), and the menu goes on where it stopped, until Escape on\n"
        "the bar; with --once it ends after the first choice. Options picked in SUB\n"
        "and HSUB lists are written back into the module. Exit 0 after a choice,\n"
        "1 when left with Escape and nothing chosen, 2 for usage and file errors\n"
        "and when FILE has no such module.\n"
        "Keys: Left and Right move along the bar (and from one pull-down to the\n"
        "next), Enter opens a pull-down, Up and Down move in it, Enter\n"
        "chooses (a SUB item opens its option list, an HSUB item shows its next\n"
        "option), the highlighted letter or a click chooses at once, Alt and a bar\n"
        "item's letter opens its pull-down from anywhere, an item's HK key chooses\n"
        "it from anywhere, Escape or a click outside every menu closes one level;\n"
        "Escape on the bar leaves (a click outside the bar is ignored there). The\n"
        "menu lines are described in docs/cdf-language.md.\n\n"
        "%s\n"
        "With --tree the menu tree of the module is printed instead:\n"
        "  M=menus N=leaf items T=top items\n"
        "  menu K key=KEY \"MENU STRING\"          K = 1..M\n"
        "  top K key=KEY hot=CODE                 K = -T..-1 (Alt and the hot letter)\n"
        "  item K key=KEY hot=CODE rm=\"RM TEXT\"   K = 1..N\n"
        "  list K \"DISPLAY LIST\"                  K = 1..M\n"
        "KEY is the codes of the key's characters joined by dots (empty for the top\n"
        "menu); texts are C-style strings (\\e for ESC, \\0 for the lock mark, \\xHH).\n"
        "Faults of menu lines go to stderr as FILE:LINE:COLUMN: error: MESSAGE, as\n"
        "cdf check --menu prints them, its warnings too. Exit 1 when an error was\n"
        "reported or the module is missing, 2 for usage and file errors.\n",
        kMenuUsage, interactive_help().c_str());
    return 0;
  }
  std::vector<std::string> rest = argv;
  InteractiveOptions options;
  options.program = "cdf menu";
  std::string error;
  if (!take_interactive_options(rest, options, error)) return usage_error(error, kMenuUsage);
  Arguments args;
  if (!parse_arguments(rest, {"--tree", "--once"}, args, error)) return usage_error(error, kMenuUsage);
  if (args.operands.size() != 2) return usage_error("expected a CDF file and a module name", kMenuUsage);
  if (args.has("--tree")) {
    if (args.has("--once") || rest.size() != argv.size())
      return usage_error("--tree runs no menu: it takes no --once, --headless, --keys or --screen",
                         kMenuUsage);
    return print_tree(args.operands[0], args.operands[1]);
  }
  return run_module(args.operands[0], args.operands[1], args.has("--once"), options);
}

const RegisterCommand menu_cmd({"menu", "run a menu module, or print its menu tree", run_menu});

}  // namespace
}  // namespace cdfkit::tools
