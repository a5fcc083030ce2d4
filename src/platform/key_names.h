// The names of the keys that have no character of their own: one table for
// the KEYS scripts of headless runs, the words of the key tester and the
// hot-key names of menu items.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace cdfkit::platform {

struct KeyName {
  std::uint8_t make;    // the key (a MakeCode)
  const char* name;     // as KEYS scripts write it and the key tester shows it
  const char* hotname;  // as a menu item's hot key names it (upper case), or nullptr
  bool keypad;          // a key of the keypad: shown by the tester, no script name
};

// Every named key: Enter, Esc, Tab, BSpace, Space, the cursor keys, F1 to
// F12, then the keypad's own keys.
std::span<const KeyName> key_names();

// The key a script name stands for, compared without regard to case;
// nullptr for none (keypad keys have no script name).
const KeyName* find_key_name(std::string_view name);

// The key a menu hot-key name stands for (upper case, as "PGUP"); nullptr for
// none.
const KeyName* find_hot_name(std::string_view hotname);

}  // namespace cdfkit::platform
