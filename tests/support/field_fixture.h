// A headless screen for the field editors, keys given as a small script:
// plain characters are typed, {NAME} stands for a key (Enter, Esc, Tab, Bs,
// Del, Ins, Home, End, Left, Right, CLeft, CRight).
#pragma once

#include <map>
#include <string>

#include "fields/editfield.h"
#include "support/screen_fixture.h"

namespace cdfkit {

class FieldTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    colortable(40);
  }

  void keys(const std::string& script) {
    static const std::map<std::string, std::pair<int, int>> named = {
        {"Enter", {13, 0}}, {"Esc", {27, 0}},   {"Tab", {9, 0}},     {"Bs", {8, 0}},
        {"Del", {0, 83}},   {"Ins", {0, 82}},   {"Home", {0, 71}},   {"End", {0, 79}},
        {"Left", {0, 75}},  {"Right", {0, 77}}, {"CLeft", {0, 115}}, {"CRight", {0, 116}},
    };
    for (std::size_t i = 0; i < script.size(); ++i) {
      if (script[i] == '{') {
        const std::size_t end = script.find('}', i);
        const auto& k = named.at(script.substr(i + 1, end - i - 1));
        host().key(static_cast<std::uint8_t>(k.first), static_cast<std::uint8_t>(k.second));
        i = end;
      } else {
        host().key(static_cast<std::uint8_t>(script[i]));
      }
    }
  }

  // The field's cells as text.
  static std::string cells(const WindowRec& w) { return region(w.row, w.col, w.row, w.col + w.wide - 1); }

  // Edits `text` at row 5, column 10 with the usual exit keys.
  i16 edit(bstr& text, const bstr& mask, i16 mode, int wide, const std::string& script) {
    keys(script);
    field = rec(5, 10, wide, 1);
    lastmode = mode;
    return editfield(field, text, mask, "\r\x1b\t", lastmode, 7);
  }

  WindowRec field;
  i16 lastmode = 0;
};

// NUL characters of the editor's empty positions shown as "_".
inline std::string visible(bstr s) {
  for (auto& c : s)
    if (c == '\0') c = '_';
  return s;
}

}  // namespace cdfkit
