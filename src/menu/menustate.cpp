#include "menu/menustate.h"

#include "screen/screen.h"

namespace cdfkit {

namespace {
MenuState& instance() {
  static MenuState s;
  return s;
}
}  // namespace

MenuState& menustate() { return instance(); }

void reset_menustate() {
  instance() = MenuState{};
  screenstate().menuhotcodes = BArray<u8>{};
}

BArray<u8>& menuhotcodes() { return screenstate().menuhotcodes; }

}  // namespace cdfkit
