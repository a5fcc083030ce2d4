#include "platform/key_names.h"

#include <cctype>

#include "platform/bios_keys.h"

namespace cdfkit::platform {
namespace {

constexpr KeyName kKeyNames[] = {
    {kMakeEnter, "Enter", "ENTER", false},
    {kMakeEsc, "Esc", nullptr, false},
    {kMakeTab, "Tab", nullptr, false},
    {kMakeBackspace, "BSpace", "BKSP", false},
    {kMakeSpace, "Space", nullptr, false},
    {kMakeUp, "Up", "UP", false},
    {kMakeDown, "Down", "DOWN", false},
    {kMakeLeft, "Left", "LEFT", false},
    {kMakeRight, "Right", "RIGHT", false},
    {kMakeHome, "Home", "HOME", false},
    {kMakeEnd, "End", "END", false},
    {kMakePgUp, "PgUp", "PGUP", false},
    {kMakePgDn, "PgDn", "PGDN", false},
    {kMakeIns, "Ins", "INS", false},
    {kMakeDel, "Del", "DEL", false},
    {kMakeF1, "F1", nullptr, false},
    {kMakeF1 + 1, "F2", nullptr, false},
    {kMakeF1 + 2, "F3", nullptr, false},
    {kMakeF1 + 3, "F4", nullptr, false},
    {kMakeF1 + 4, "F5", nullptr, false},
    {kMakeF1 + 5, "F6", nullptr, false},
    {kMakeF1 + 6, "F7", nullptr, false},
    {kMakeF1 + 7, "F8", nullptr, false},
    {kMakeF1 + 8, "F9", nullptr, false},
    {kMakeF10, "F10", nullptr, false},
    {kMakeF11, "F11", nullptr, false},
    {kMakeF12, "F12", nullptr, false},
    {kMakeKpCentre, "Keypad 5", nullptr, true},
    {kMakeKpMultiply, "Keypad *", nullptr, true},
    {kMakeKpMinus, "Keypad -", nullptr, true},
    {kMakeKpPlus, "Keypad +", nullptr, true},
    {kMakeKpDivide, "Keypad /", nullptr, true},
    {kMakeKpEnter, "Keypad Enter", nullptr, true},
    {kMakeKpDecimal, "Keypad .", nullptr, true},
    {kMakeKpEqual, "Keypad =", nullptr, true},
    {kMakeKpComma, "Keypad ,", nullptr, true},
};

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::span<const KeyName> key_names() { return kKeyNames; }

const KeyName* find_key_name(std::string_view name) {
  for (const KeyName& k : kKeyNames)
    if (!k.keypad && same_name(name, k.name)) return &k;
  return nullptr;
}

const KeyName* find_hot_name(std::string_view hotname) {
  for (const KeyName& k : kKeyNames)
    if (k.hotname && hotname == k.hotname) return &k;
  return nullptr;
}

}  // namespace cdfkit::platform
