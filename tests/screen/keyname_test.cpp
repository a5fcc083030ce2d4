/*
 * Checks how a character code, scan code and shift state become a readable key name, first from a
 * table of fixed codes and then from keys the script parser produces. Either way keyname gets one
 * of the two codes as zero, so the other identifies the key.
 */
#include "screen/keyname.h"

#include <gtest/gtest.h>

#include "platform/keyscript.h"
#include "platform/pc.h"

namespace cdfkit {
namespace {

constexpr u8 kS = platform::kLeftShift, kC = platform::kCtrl, kA = platform::kAlt;

struct NameCase {
  i16 key, scan;
  u8 shift;
  const char* name;
};

TEST(KeyName, EveryKindOfCodeInWords) {
  // The shift state decides between keys that share a scan code: 152 is D under Ctrl but Up under
  // Alt. Ctrl letters given by scan code sit at 148 plus their control code, so A is 149 and Q,
  // the 17th, is 165. Code 114 has no name and gives an empty string.
  const NameCase cases[] = {
      {13, 0, 0, "Enter"},
      {10, 0, kC, "Ctrl+Enter"},
      {127, 0, kC, "Ctrl+BSpace"},
      {8, 0, 0, "BSpace"},
      {32, 0, 0, "Space"},
      {1, 0, kC, "^A"},
      {'a', 0, 0, "'a'"},
      {0, 15, kS, "Shift+Tab"},
      {0, 148, kC, "Ctrl+Tab"},
      {0, 72, 0, "Up"},
      {0, 115, kC, "Ctrl+Left"},
      {0, 231, kS, "Shift+Del"},
      {0, 230, kS, "Shift+Ins"},
      {0, 3, kC, "Ctrl+@"},
      {0, 59, 0, "F1"},
      {0, 93, kS, "Shift+F10"},
      {0, 104, kA, "Alt+F1"},
      {0, 140, kA, "Alt+F12"},
      {0, 149, kC, "Ctrl+A"},
      {0, 177, kC, "Ctrl+]"},
      {0, 152, kC, "Ctrl+D"},
      {0, 152, kA, "Alt+Up"},
      {0, 165, kA, "Alt+Tab"},
      {0, 165, kC, "Ctrl+Q"},
      {0, 16, kA, "Alt+Q"},
      {0, 129, kA, "Alt+0"},
      {0, 131, kA, "Alt+="},
      {0, 76, 0, "Keypad 5"},
      {0, 76, kA, "Keypad 5"},
      {0, 143, kC, "Ctrl+Keypad 5"},
      {0, 164, kA, "Alt+Keypad /"},
      {0, 166, kA, "Alt+Keypad Enter"},
      {0, 52, kA, "Alt+."},
      {0, 114, 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(keyname(c.key, c.scan, c.shift), c.name) << c.key << " " << c.scan << " " << int(c.shift);
}

// What a key script sends comes back under the script's name (the shift
// state aside, which the tester shows in a column of its own).
TEST(KeyName, ScriptNamesComeBack) {
  const struct {
    const char* script;
    const char* name;
  } cases[] = {
      {"C-Left", "Ctrl+Left"}, {"S-F11", "Shift+F11"},   {"M-Home", "Alt+Home"},     {"C-PgUp", "Ctrl+PgUp"},
      {"Esc", "Esc"},          {"M-Enter", "Alt+Enter"}, {"M-BSpace", "Alt+BSpace"}, {"C-Ins", "Ctrl+Ins"},
  };
  for (const auto& c : cases) {
    platform::Key k;
    std::string error;
    // A failed parse ends the test here, since k would hold no key to name.
    ASSERT_TRUE(platform::parse_key_name(c.script, k, error)) << error;
    EXPECT_EQ(keyname(k.ch, k.ch ? 0 : k.scan, k.shift), c.name) << c.script;
  }
}

}  // namespace
}  // namespace cdfkit
