#include "menu/menukeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cdfkit {
namespace {

// A hot-key name fires when pressing the key it names gives getevent its
// code; otherwise it gives no code, or a code that only another key (or no
// key) gives.
TEST(HotKeyFate, NamesAgainstTheKeysThatGiveTheirCodes) {
  struct Case {
    const char* name;
    HotKeyFate fate;
    const char* other;
  };
  const std::vector<Case> cases = {
      {"Ctrl-X", HotKeyFate::kFires, ""},
      {"ctrl - x", HotKeyFate::kFires, ""},
      {"F10", HotKeyFate::kFires, ""},
      {"Alt-F2", HotKeyFate::kFires, ""},
      {"Shift-F1", HotKeyFate::kFires, ""},
      {"Ctrl-Del", HotKeyFate::kFires, ""},
      {"Shift-Del", HotKeyFate::kFires, ""},
      {"Shift-Ins", HotKeyFate::kFires, ""},
      {"Ctrl-PgDn", HotKeyFate::kFires, ""},
      {"Alt-1", HotKeyFate::kFires, ""},
      {"Alt-0", HotKeyFate::kFires, ""},
      {"Alt--", HotKeyFate::kFires, ""},
      {"Alt-+", HotKeyFate::kFires, ""},
      // No code: a plain letter or key, Alt with a letter, unknown words.
      {"X", HotKeyFate::kNoKey, ""},
      {"Home", HotKeyFate::kNoKey, ""},
      {"Alt-X", HotKeyFate::kNoKey, ""},
      {"Meta-Q", HotKeyFate::kNoKey, ""},
      {"Shift-A", HotKeyFate::kNoKey, ""},
      // A code that arrives as a character, or that getevent never makes.
      {"Ctrl-Enter", HotKeyFate::kNever, ""},
      {"Shift-Home", HotKeyFate::kNever, ""},
      {"Shift-Down", HotKeyFate::kNever, ""},
      {"F11", HotKeyFate::kNever, ""},
      // A code another key gives.
      {"Ctrl-Esc", HotKeyFate::kOtherKey, "Ctrl+E"},
      {"Ctrl-Bksp", HotKeyFate::kOtherKey, "Alt+8"},
      {"F13", HotKeyFate::kOtherKey, "Home"},
      {"Meta-F1", HotKeyFate::kOtherKey, "F1"},
  };
  for (const Case& c : cases) {
    bstr other;
    EXPECT_EQ(hotkeyfate(c.name, other), c.fate) << c.name;
    EXPECT_EQ(other, bstr(c.other)) << c.name;
  }
}

}  // namespace
}  // namespace cdfkit
