/*
 * Holds the key-name table in the code to the table in the manual and to the key list in the help
 * text, so a key added, renamed or moved in just one of them fails here. The manual's Markdown is
 * read from the source tree, cut into cells and then into backquoted words, and compared with the
 * code by position.
 */
#include "platform/key_names.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keyscript.h"

namespace cdfkit::platform {
namespace {

std::vector<std::string> quoted_words(const std::string& cell) {
  std::vector<std::string> out;
  // Here i sits on an opening backquote and j on its closing one; an unpaired last backquote is
  // ignored.
  for (std::size_t i = cell.find('`'); i != std::string::npos; i = cell.find('`', i)) {
    std::size_t j = cell.find('`', i + 1);
    if (j == std::string::npos) break;
    out.push_back(cell.substr(i + 1, j - i - 1));
    i = j + 1;
  }
  return out;
}

std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  std::stringstream in(row);
  std::string cell;
  // For "| a | b |" this discards the empty start and leaves " a " and " b ", spaces kept.
  std::getline(in, cell, '|');  // before the first bar
  while (std::getline(in, cell, '|')) out.push_back(cell);
  return out;
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

struct DocKey {
  std::string name, hotname;
  bool keypad = false;
};

// The key-name table of the CDF manual, row by row ("`F1` to `F12`" stands
// for the function keys one by one).
std::vector<DocKey> manual_keys() {
  std::ifstream in(std::string(CDFKIT_SOURCE_DIR) + "/docs/cdf-language.md");
  std::string line;
  // The header must match exactly. Without it the loop reads to the end of the file and the result
  // is empty, which the size check in the test reports.
  while (std::getline(in, line) && line != "| key | `--keys` and `cdf keys` | `HK` |") {
  }
  std::getline(in, line);  // |---|
  std::vector<DocKey> keys;
  while (std::getline(in, line) && !line.empty() && line[0] == '|') {
    const auto c = cells(line);
    if (c.size() < 3) continue;
    std::vector<std::string> names = quoted_words(c[1]), hots = quoted_words(c[2]);
    // For `F1` to `F12`, substr(1) of the second name gives 12, and the two names become twelve.
    if (names.size() == 2 && c[1].find(" to ") != std::string::npos) {
      int last = std::stoi(names[1].substr(1));
      names.clear();
      for (int n = 1; n <= last; ++n) names.push_back("F" + std::to_string(n));
      hots.clear();  // a function key in a hot key is F and its number, by rule
    }
    // Names and hot names pair up by position; a name without a partner gets "", as a null hotname
    // does in the comparison.
    for (std::size_t i = 0; i < names.size(); ++i)
      keys.push_back(
          {names[i], i < hots.size() ? upper(hots[i]) : "", c[0].find("keypad") != std::string::npos});
  }
  return keys;
}

TEST(KeyNames, TheManualsTableIsTheTable) {
  const auto doc = manual_keys();
  const auto table = key_names();
  // Fatal on a mismatch, because the loop indexes both tables with one counter.
  ASSERT_EQ(doc.size(), table.size());
  for (std::size_t i = 0; i < doc.size(); ++i) {
    SCOPED_TRACE(doc[i].name);
    EXPECT_EQ(doc[i].name, table[i].name);
    EXPECT_EQ(doc[i].hotname, table[i].hotname ? table[i].hotname : "");
    EXPECT_EQ(doc[i].keypad, table[i].keypad);
  }
}

TEST(KeyNames, TheKeysHelpListsTheScriptNames) {
  std::string names;
  for (const KeyName& k : key_names())
    if (!k.keypad && k.name[0] != 'F') names += (names.empty() ? "" : " ") + std::string(k.name);
  const std::string help = kKeysSyntaxHelp;
  // The names must stand on one line, in table order, directly above the function keys.
  EXPECT_NE(help.find("  " + names + "\n  F1 ... F12 "), std::string::npos) << names;
  EXPECT_EQ(std::string(key_names()[15].name), "F1");
  EXPECT_EQ(std::string(key_names()[26].name), "F12");
}

TEST(KeyNames, ScriptNamesAreFoundWithoutRegardToCaseKeypadKeysNot) {
  ASSERT_NE(find_key_name("pgup"), nullptr);
  EXPECT_STREQ(find_key_name("pgup")->name, "PgUp");
  EXPECT_EQ(find_key_name("Keypad 5"), nullptr);
  EXPECT_STREQ(find_hot_name("BKSP")->name, "BSpace");
  EXPECT_EQ(find_hot_name("Bksp"), nullptr);  // hot-key names are upper-cased first
  EXPECT_EQ(find_hot_name("ESC"), nullptr);
}

}  // namespace
}  // namespace cdfkit::platform
