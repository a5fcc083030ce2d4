/*
 * Checks that writing a compiled module back as text loses nothing: lines are compiled to records,
 * the records are written as lines, and those lines are compiled again and compared with the first
 * result. The modules come from definition files, from the examples in the manuals, from hand-made
 * lists of words and from a generator with a fixed seed, and they meet in one round-trip helper.
 * Messages raised while compiling are collected beside the records, so a written module that
 * compiles with complaints is noticed too. Two further tests pin the exact text written and the
 * answer for records that no word can express.
 */
#include "cdf/modulewriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "screen/progerror.h"
#include "support/tempdir.h"
#include "util/cdftext.h"

namespace cdfkit {
namespace {

const bstr ESC = "\x1b";

// What one compile gives, kept together so that two compiles can be compared; the reports stand in
// the order they were raised.
struct Compiled {
  DialogItems items;
  StrArray labels, values;
  std::vector<bstr> reports;
};

Compiled compile(const StrArray& lines) {
  Compiled c;
  {
    // The lambda holds a reference to the local result, so the inner block ends the sink's life
    // before that result is returned.
    const ProgerrorScope sink([&c](const bstr& m) { c.reports.push_back(m); });
    compilemodule(lines, c.items, c.labels, c.values);
  }
  return c;
}

// Element 0 stays unset because module lines count from 1: two texts give bounds 0 to 2, with the
// texts at 1 and 2.
StrArray linesof(const std::vector<bstr>& body) {
  StrArray lines(0, static_cast<long>(body.size()));
  for (std::size_t i = 0; i < body.size(); ++i) lines(static_cast<long>(i) + 1) = body[i];
  return lines;
}

// Turns the lines from 1 on into one string, with character 27 shown as "<ESC>", so that a failed
// comparison prints readable text.
std::string describe(const StrArray& lines) {
  std::string s;
  for (long i = 1; i <= lines.ubound(); ++i) {
    for (char ch : lines(i)) s += ch == 27 ? std::string("<ESC>") : std::string(1, ch);
    s += '\n';
  }
  return s;
}

// Compile, write, compile again: the same records (but `line`, which numbers
// the written lines), labels and values; what is written is written again
// unchanged, and it compiles without a report when the first compile had
// none.
// With `anyrecords`, records that no words express (a negative number read
// behind a word, say) are passed over: FALSE is their right answer.
bool roundtrip(const StrArray& lines, const std::string& where, bool anyrecords = false) {
  SCOPED_TRACE(where);
  const Compiled first = compile(lines);
  StrArray written;
  const i16 complete = writemodulelines(first.items, first.labels, first.values, written);
  // Leaves before anything is compared, and the FALSE tells the caller that this module was not
  // tested. Without the flag an incomplete write is a failure, but the comparison still runs and
  // shows what was lost.
  if (anyrecords && !complete) return false;
  EXPECT_EQ(complete, TRUE);
  const Compiled second = compile(written);
  SCOPED_TRACE("written:\n" + describe(written));
  // Words the compiler complains about in the source may be reported again, so silence is demanded
  // only when the first compile was silent. The message after the check is evaluated only on
  // failure, when there is a front element to read.
  if (first.reports.empty()) {
    EXPECT_TRUE(second.reports.empty()) << second.reports.front();
  }
  // The loop below reads both arrays with one index, so differing sizes must end the comparison
  // here. The result is still true: it says that the comparison was reached, while the mismatch is
  // recorded as a test failure.
  if (second.items.ubound() != first.items.ubound()) {
    ADD_FAILURE() << "items: " << second.items.ubound() << " for " << first.items.ubound();
    return true;
  }
  for (long k = 0; k <= first.items.ubound(); ++k) {
    const DialogItem& a = first.items(k);
    const DialogItem& b = second.items(k);
    EXPECT_EQ(a.type, b.type) << k;
    EXPECT_EQ(a.win.row, b.win.row) << k;
    EXPECT_EQ(a.win.col, b.win.col) << k;
    EXPECT_EQ(a.win.wide, b.win.wide) << k;
    EXPECT_EQ(a.win.high, b.win.high) << k;
    EXPECT_EQ(a.win.style, b.win.style) << k;
    EXPECT_EQ(a.place, b.place) << k;
    EXPECT_EQ(a.opts, b.opts) << k;
    EXPECT_EQ(a.value, b.value) << k;
    EXPECT_EQ(a.state, b.state) << k;
    EXPECT_EQ(a.msgitem, b.msgitem) << k;
    // Line numbers may differ between the two compiles, so this one is checked against the written
    // text instead: it must be a valid index, and the line there must hold the word "store".
    if (b.state & kStateStore) {
      EXPECT_TRUE(written.in_range(b.line) && written(b.line).find("store") != bstr::npos) << k;
    }
  }
  EXPECT_TRUE(first.labels == second.labels);
  EXPECT_TRUE(first.values == second.values);
  // Writing the second set of records must give the same text, which shows that the written form
  // is stable and does not shift with each pass.
  StrArray again;
  writemodulelines(second.items, second.labels, second.values, again);
  EXPECT_TRUE(again == written);
  return true;
}

// The dialog modules of a definition file: those with a line that makes an
// item.
int roundtripfile(const bstr& bytes, const std::string& file) {
  StrArray names;
  i16 count = 0;
  modulenames(bytes, names, count);
  int dialogs = 0;
  for (long m = 1; m <= count; ++m) {
    StrArray lines, comments;
    i32 startpos = 0, endpos = 0;
    // A listed name whose module cannot be looked up is passed over and not counted.
    if (findmodule(bytes, names(m), lines, comments, startpos, endpos) != TRUE) continue;
    bool dialog = false;
    // Stops at the first line that makes an item; a module without one is no dialog and does not
    // add to the returned count.
    for (long i = 1; i <= lines.ubound() && !dialog; ++i) dialog = makesitem(lines(i));
    if (!dialog) continue;
    ++dialogs;
    roundtrip(lines, file + " " + std::string(names(m)));
  }
  return dialogs;
}

// A failed conversion is recorded but does not stop the caller, which goes on with whatever bytes
// were produced.
bstr imported(const std::string& text, const std::string& where) {
  bstr bytes;
  std::string error;
  EXPECT_TRUE(text_to_cdf(text, bytes, error)) << where << ": " << error;
  return bytes;
}

TEST(ModuleWriter, ShippedModulesRoundTrip) {
  int dialogs = 0;
  for (const char* name : {"DWXDEMO", "FEATURES", "MONOCOL"}) {
    const std::string path = std::string(CDFKIT_SOURCE_DIR) + "/data/" + name + ".cdf.txt";
    const std::string text = testing::read_host_file(path);
    ASSERT_FALSE(text.empty()) << path;
    dialogs += roundtripfile(imported(text, path), name);
  }
  // Guards against passing with nothing tested, for instance if lookups failed and the modules
  // were skipped.
  EXPECT_GT(dialogs, 10);
}

TEST(ModuleWriter, ManualExamplesRoundTrip) {
  // Adds up the dialog modules found inside the blocks, not the blocks themselves: a block without
  // a dialog module adds 0.
  int blocks = 0;
  for (const char* doc : {"cdf-language.md", "api.md"}) {
    std::istringstream in(testing::read_host_file(std::string(CDFKIT_SOURCE_DIR) + "/docs/" + doc));
    std::string line, block;
    bool inblock = false;
    int n = 0;
    while (std::getline(in, line)) {
      // The fence must be exactly the cdf tag or have a space behind it, so a longer tag that
      // merely starts with the same letters does not open a block.
      if (!inblock && (line == "```cdf" || line.rfind("```cdf ", 0) == 0)) {
        inblock = true;
        block.clear();
        ++n;
      } else if (inblock && line.rfind("```", 0) == 0) {
        inblock = false;
        const std::string where = std::string(doc) + " block " + std::to_string(n);
        blocks += roundtripfile(imported(block, where), where);
      } else if (inblock) {
        // getline drops the line end, so it is put back before the block is converted.
        block += line + "\n";
      }
    }
  }
  EXPECT_GT(blocks, 0);
}

// Every word of the table, in the cases where the order of words or the kind
// of item changes what they set.
TEST(ModuleWriter, EveryWordRoundTrips) {
  // Lines before the first ESC header belong to item 0, the dialog. Some words are placed on
  // purpose: "currency 2" stands both before and after another format word, "usemessage" is
  // doubled, and 40000 lies above 32767, the largest signed 16-bit number.
  const std::vector<std::vector<bstr>> modules = {
      {"row 3 col 10 wide 40 high 7 box", "\"Title\"", ESC + "EDIT", "\"Name\"",
       "row 2 col 2 wide 30 store \"Bob's\" integer", ESC + "CHECKBOX", "\"Sure\" nextrow store 1"},
      {ESC + "EDIT", "currency 2 overstrike scroll clear sysclock password format calc beep norestore",
       ESC + "EDIT", "integer currency 2", ESC + "EDIT", "date 3 store", ESC + "RESULT", "time 15 decimal 2",
       ESC + "EDIT", "logical cut"},
      {ESC + "PICKLIST", "\"LISTMOD\"", "view sortdown recent insert cut paste delverify delete varrow sink",
       ESC + "PICKLIST", "sortup learn copy store 3", ESC + "MENU", "password store 2 raise"},
      {ESC + "TEXT", "\"one\"", "\"two\"", "delay 5 usemessage plain", ESC + "MESSAGE", "\"m\"", ESC + "TEXT",
       "usemessage usemessage centerrow centercol", ESC + "EXTERNAL", "nextrow nextcol samerow samecol",
       ESC + "MULTIENTRY", ESC + "EXIT", "wide 300", ESC + "TEXT", "delay"},
      {"overstrike", ESC + "CHECKBOX", "store 40000", ESC + "CHECKBOX", "store"},
  };
  for (std::size_t i = 0; i < modules.size(); ++i)
    roundtrip(linesof(modules[i]), "module " + std::to_string(i));
}

TEST(ModuleWriter, CanonicalLines) {
  // The source is deliberately untidy: the title follows the dialog's words, "store" comes before
  // "date 3", "col" before "row", and the label "Sure" shares a line with words. The writer must
  // put labels first on lines of their own, then the words on one line in its fixed order.
  const Compiled c =
      compile(linesof({"box wide 40", "\"Find\"", ESC + "EDIT", "store \"x\" col 2 row 1 date 3", "\"Name\"",
                       ESC + "CHECKBOX", "\"Sure\" nextrow store 1"}));
  StrArray written;
  ASSERT_EQ(writemodulelines(c.items, c.labels, c.values, written), TRUE);
  const std::vector<bstr> expected = {
      "\"Find\"",       "box wide 40", ESC + "EDIT",     "\"Name\"", "date 3 store \"x\" row 1 col 2",
      ESC + "CHECKBOX", "\"Sure\"",    "store 1 nextrow"};
  EXPECT_EQ(describe(written), describe(linesof(expected)));

  // One item alone: its lines appended.
  StrArray one;
  // Index 2 is the checkbox, since the dialog is 0 and the edit field 1. The target array starts
  // empty, so it must end up with just these three lines.
  ASSERT_EQ(writeitemlines(c.items, 2, c.labels, c.values, one), TRUE);
  EXPECT_EQ(describe(one), describe(linesof({ESC + "CHECKBOX", "\"Sure\"", "store 1 nextrow"})));
}

// What no word says is left out and reported; the rest is still written.
TEST(ModuleWriter, WhatNoWordSaysIsReported) {
  struct Case {
    const char* what;
    // Alters the compiled records directly, because no source text could produce these states.
    void (*change)(DialogItems&, StrArray&, StrArray&);
  } cases[] = {
      {"never-run bit", [](DialogItems& i, StrArray&, StrArray&) { i(1).state |= kStateNeverRun; }},
      {"frame style no word sets", [](DialogItems& i, StrArray&, StrArray&) { i(1).win.style = 0x0003; }},
      {"style bits no word sets",
       [](DialogItems& i, StrArray&, StrArray&) { i(0).win.style = kCentredDialog; }},
      {"placement bit no word sets", [](DialogItems& i, StrArray&, StrArray&) { i(1).place = 0x40; }},
      {"option bit no word sets", [](DialogItems& i, StrArray&, StrArray&) { i(1).opts = 0x8000; }},
      {"message link out of order",
       [](DialogItems& i, StrArray&, StrArray&) {
         i(0).msgitem = 2;
         i(1).msgitem = 1;
       }},
      {"label part with a quote", [](DialogItems&, StrArray& l, StrArray&) { l(1) = "a\"b\r"; }},
      {"empty label part", [](DialogItems&, StrArray& l, StrArray&) { l(1) = "\ra\r"; }},
      {"stored text with a quote",
       [](DialogItems& i, StrArray&, StrArray& v) {
         i(1).state |= kStateStore;
         v(1) = "say \"hi\"";
       }},
      {"value without a word", [](DialogItems& i, StrArray&, StrArray&) { i(1).value = 0x0011; }},
  };
  // Each case compiles a fresh module, so one change cannot leak into the next; item 1 is the edit
  // field.
  for (const Case& c : cases) {
    Compiled m = compile(linesof({ESC + "EDIT", "\"Name\"", "row 2"}));
    c.change(m.items, m.labels, m.values);
    StrArray written;
    EXPECT_EQ(writemodulelines(m.items, m.labels, m.values, written), FALSE) << c.what;
    // The lines written despite the FALSE must themselves compile without a report, so an
    // inexpressible part may not leave a broken word or quote behind.
    EXPECT_TRUE(compile(written).reports.empty()) << c.what;
  }
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// Modules made of the table's words in any order and kind of item, numbers,
// quoted texts and words that are not in the table: what the compiler makes
// of them is written back to the same records.
TEST(ModuleWriter, ModulesOfAnyWordsRoundTrip) {
  // Item words follow the command words in the table, hence the start at kCommandWords + 1; words
  // that set nothing are left out. The extras add numbers, a comma, quoted texts, an unknown word,
  // a negative number and a capitalised spelling.
  std::vector<bstr> pool;
  for (i16 n = kCommandWords + 1; n <= KEYWORDS; ++n)
    if (itemword(n).sets != WordSets::kNothing) pool.emplace_back(itemword(n).word);
  for (const char* extra : {"7", "300", "0", ",", "\"q\"", "\"\"", "foo", "-2", "Row"})
    pool.emplace_back(extra);
  unsigned seed = 12345;
  // A fixed seed gives the same modules on each run, so a failure can be repeated. The high bits
  // are used because the low bits of such a generator repeat quickly; the result lies in 0 to n -
  // 1.
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  int written = 0;
  for (int module = 0; module < 3000; ++module) {
    std::vector<bstr> body;
    const unsigned items = next(5);
    // Round 0 is the dialog and gets no header, so a module has 0 to 4 items besides it.
    for (unsigned k = 0; k <= items; ++k) {
      if (k > 0) body.push_back(ESC + commandword(static_cast<u8>(1 + next(kCommandWords))));
      if (next(2)) body.push_back("\"label " + std::to_string(k) + "\"");
      for (unsigned l = next(3); l > 0; --l) {
        bstr line;
        for (unsigned w = next(6); w > 0; --w) line += pool[next(static_cast<unsigned>(pool.size()))] + " ";
        body.push_back(line);
      }
    }
    written +=
        roundtrip(linesof(body), "module " + std::to_string(module) + ":\n" + describe(linesof(body)), true);
    // Stops at the first failing module, whose lines are already in the trace, instead of
    // repeating the failure for thousands more.
    if (::testing::Test::HasFailure()) break;
  }
  // Modules that cannot be expressed are passed over, so at least 2001 of the 3000 must get
  // through for the test to mean anything.
  EXPECT_GT(written, 2000) << "most modules are written in full";
}

}  // namespace
}  // namespace cdfkit
