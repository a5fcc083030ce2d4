// Pick lists on their file: the bytes a learn list leaves in its module over
// a series of runs, and type-ahead on code page 437 letters.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "dialog/picklist.h"
#include "platform/headless.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

const bstr kExit = "\x1b\n\t\x0f\r";

bstr module(const bstr& name, std::initializer_list<const char*> lines) {
  bstr text = "\x1b\x1b" + name + "\r\n";
  for (const char* l : lines) text += bstr(l) + "\r\n";
  return text + "\x1b\x1b\r\n";
}

class PickListFile : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 40);
    for (int k = 0; k <= 40; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>((k / 16) % 8);
  }
  void open(const bstr& text) {
    path = dir.write("L.CDF", text);
    cdfopen(path);
  }
  bstr file() const { return testing::read_host_file(path); }
  // The handler on list `name` in a window it sizes itself; the keys are
  // queued first. Returns the text it chose.
  bstr pick(const bstr& name, u16 mode, const std::vector<std::string>& keys, bstr text = {}) {
    for (const std::string& k : keys) {
      if (k == "<enter>")
        host.key(kKeyEnter);
      else if (k == "<esc>")
        host.key(kKeyEsc);
      else if (k == "<down>")
        host.key(0, kScanDown);
      else if (k == "<end>")
        host.key(0, kScanEnd);
      else if (k == "<ins>")
        host.key(0, kScanIns);
      else if (k == "<del>")
        host.key(0, kScanDel);
      else
        host.text(k);
    }
    WindowRec w;
    w.row = 3, w.col = 5, w.style = kStyleBox;
    u16 value = 0;
    picklistitem(w, name, value, text, kExit, mode, 11);
    return text;
  }

  testing::TempDir dir;
  std::string path;
};

// ---------------------------------------------------------------------------
// A learn list's module after each of a series of runs, as the bytes the
// toolkit has always left there: the record in data/learnlist_runs.txt.

TEST_F(PickListFile, LearnListRunsLeaveTheRecordedBytes) {
  const u16 edit = kListInsert | kListDelete;
  struct Step {
    const char* name;
    u16 mode;
    std::vector<std::string> keys;
  };
  const Step steps[] = {
      {"shown only", kListLearn | kListDisplay, {}},
      {"escape", kListLearn, {"<esc>"}},
      {"enter on the first", kListLearn, {"<enter>"}},
      {"type-ahead", kListLearn, {"fig", "<enter>"}},
      {"same again, now first", kListLearn, {"fig", "<enter>"}},
      {"shown only after use", kListLearn | kListDisplay, {}},
      {"the last", kListLearn, {"<end>", "<enter>"}},
      {"inserted", kListLearn | edit, {"<ins>", "kiwi", "<enter>", "<enter>"}},
      {"deleted", kListLearn | edit, {"<down>", "<del>", "<enter>"}},
      {"recent", kListRecent, {"<end>", "<enter>"}},
      {"recent shown", kListRecent | kListDisplay, {}},
      {"recent escape", kListRecent, {"<esc>"}},
  };
  // Duplicates with their own comments, an empty line, a comment-only line,
  // a usage line shorter than the list and one with a comment of its own.
  struct Fixture {
    const char* name;
    bstr text;
  };
  const Fixture fixtures[] = {
      {"short usage line", module("Fruit", {"pear ' green", "apple", "", "fig ' sweet", "apple ' the other",
                                            "' a note", "plum", "*ACB"}) +
                               module("After", {"x"})},
      {"usage line with a comment",
       module("Fruit", {"pear", "apple", "fig", "date", "*@AB@ ' counts"}) + module("After", {"y"})},
      {"no usage line", module("Fruit", {"b", "a", "c"})},
      {"counters about to halve", module("Fruit", {"a", "b", "c", "d", "*OPN@"})},
      {"a comment-only line behind the usage line",
       module("Fruit", {"pear ' p", "apple", "*@AB ' use", "' after the usage line"})},
      {"a usage line that is not the last", module("Fruit", {"fig ' f", "*A@ ' use", "fig ' again"})},
  };
  std::ostringstream record;
  for (const Fixture& f : fixtures) {
    open(f.text);
    record << "== " << f.name << "\n";
    for (const Step& s : steps) {
      const bstr chose = pick("Fruit", s.mode, s.keys);
      record << "-- " << s.name << ": " << chose << "\n" << file() << "\n";
    }
  }
  std::ifstream in(CDFKIT_SOURCE_DIR "/tests/dialog/data/learnlist_runs.txt", std::ios::binary);
  ASSERT_TRUE(in) << "the record is missing";
  std::ostringstream want;
  want << in.rdbuf();
  EXPECT_EQ(record.str(), want.str());
}

// ---------------------------------------------------------------------------
// Type-ahead on the letters of code page 437 beyond ASCII, as a UTF-8
// terminal delivers them, capitals and small letters alike.

TEST_F(PickListFile, TypeAheadTakesCodePageLetters) {
  struct Case {
    const char* name;
    const char* typed;
    isize current;
  };
  const Case cases[] = {
      {"small e acute finds the capital", "\x82", 2},
      {"capital E acute", "\x90", 2},
      {"twice: the letter alone, after the last match", "\x82\x82", 3},
      {"c cedilla", "\x87", 4},
      {"u umlaut", "\x81", 5},
      {"sigma", "\xe5", 6},
      {"capital O umlaut", "\x99", 7},
      {"sharp s has no capital: nothing found", "\xe1", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // zebra, École, été, Ça va, Über, Σigma, öl
    StrArray list(0, 7);
    const char* entries[] = {"zebra",
                             "\x90"
                             "cole",
                             "\x82t\x82",
                             "\x80"
                             "a va",
                             "\x9a"
                             "ber",
                             "\xe4igma",
                             "\x94l"};
    for (long i = 1; i <= 7; ++i) list(i) = entries[i - 1];
    WindowRec w;
    w.row = 3, w.col = 5, w.wide = 10, w.high = 5, w.style = kStyleBox;
    isize current = 1, scroll = 0;
    host.text(c.typed);
    host.key(kKeyEnter);
    EXPECT_EQ(listnavigator(w, list, current, scroll, kExit, 0, 11), 13);
    EXPECT_EQ(current, c.current);
  }
}

// A list module's widest entry sizes the window: an ESC code and the byte
// behind it take no cell.
TEST_F(PickListFile, WindowWidthCountsTheCellsEntriesTake) {
  struct Case {
    const char* name;
    int wide;
  };
  open(module("Plain", {"ab", "abcdefgh", "c"}) +
       module("Codes", {"ab",
                        "\x1b"
                        "Aabcdefgh",
                        "c"}) +
       module("Mixed", {"abcd",
                        "\x1b"
                        "Aabcdef\x1b"
                        "B",
                        "c"}));
  const Case cases[] = {
      {"Plain", 8},
      {"Codes", 8},  // ten bytes, one code
      {"Mixed", 6},  // ten bytes, two codes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowRec w;
    w.row = 3, w.col = 5, w.style = kStyleBox;
    u16 value = 0;
    bstr text;
    picklistitem(w, c.name, value, text, kExit, kListMeasure, 11);
    EXPECT_EQ(w.wide, c.wide);
  }
}

}  // namespace
}  // namespace cdfkit
