// cdf menu --tree: what the menu code builds from a menu module, for menu
// authors and for tests.
#include <cstdio>

#include "menu/menustate.h"
#include "tools/cdffiles.h"
#include "tools/command.h"
#include "tools/literal.h"
#include "tools/menucheck.h"

namespace cdfkit::tools {
namespace {

constexpr const char* kMenuUsage = "cdf menu --tree FILE MODULE";

// A key as the decimal codes of its characters joined by dots.
std::string keytext(const bstr& key) {
  std::string r;
  for (char c : key) r += (r.empty() ? "" : ".") + std::to_string(static_cast<u8>(c));
  return r;
}

int run_menu(const std::vector<std::string>& argv) {
  if (wants_help(argv)) {
    std::printf(
        "usage: %s\n"
        "Builds the menu tree of menu module MODULE of FILE and prints it:\n"
        "  M=menus N=leaf items T=top items\n"
        "  menu K key=KEY \"MENU STRING\"          K = 1..M\n"
        "  top K key=KEY hot=CODE                 K = -T..-1 (Alt and the hot letter)\n"
        "  item K key=KEY hot=CODE rm=\"RM TEXT\"   K = 1..N\n"
        "  list K \"DISPLAY LIST\"                  K = 1..M\n"
        "KEY is the codes of the key's characters joined by dots (empty for the top\n"
        "menu); texts are C-style strings (\\e for ESC, \\0 for the lock mark, \\xHH).\n"
        "Faults of menu lines go to stderr as FILE:LINE: MESSAGE. Exit 1 when\n"
        "something was reported or the module is missing, 2 for usage and file\n"
        "errors.\n",
        kMenuUsage);
    return 0;
  }
  Arguments args;
  std::string error;
  if (!parse_arguments(argv, {"--tree"}, args, error)) return usage_error(error, kMenuUsage);
  if (!args.has("--tree")) return usage_error("expected --tree", kMenuUsage);
  if (args.operands.size() != 2) return usage_error("expected a CDF file and a module name", kMenuUsage);
  const std::string& file = args.operands[0];
  bstr text;
  if (!read_existing("menu", file, text)) return end_command(2);
  MenuModule m = build_menu_module(file, text, args.operands[1], stderr);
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

const RegisterCommand menu_cmd({"menu", "the menu tree built from a menu module", run_menu});

}  // namespace
}  // namespace cdfkit::tools
