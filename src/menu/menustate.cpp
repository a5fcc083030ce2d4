#include "menu/menustate.h"

#include "screen/screen.h"
#include "util/staterecords.h"

namespace cdfkit {

namespace {
MenuState& instance() { return staterecord<MenuState>(); }
}  // namespace

MenuState& menustate() { return instance(); }

void forgetmenus() {
  instance() = MenuState{};
  screenstate().menuhotcodes = BArray<u8>{};
}

BArray<u8>& menuhotcodes() { return screenstate().menuhotcodes; }

}  // namespace cdfkit
