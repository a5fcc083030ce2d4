/*
 * Checks pick lists at three levels: the navigator on an array in memory, the handler that loads a
 * list from a module and writes it back, and the copy step from one list of a dialog to another.
 * Keys and clicks are queued on the host before the call that is to take them; afterwards the
 * returned key, the current entry, the screen cells or the file's bytes are compared. Entries
 * count from 1, and a learn list carries one more element behind them, a "*" followed by one
 * counter character per entry. The last tests repeat the work with lists too long for 16-bit entry
 * numbers.
 */
#include "dialog/picklist.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "dialog/engine.h"
#include "platform/headless.h"
#include "screen/input.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

// The keys that may end a list: Escape, line feed, Tab, Ctrl-O and Enter. The navigator hands back
// the character code of the one pressed, hence the 27, 9 and 13 expected below.
const bstr kExit = "\x1b\n\t\x0f\r";

// Builds a module as it stands in the file: a header of two escapes and the name, the lines, and a
// header without a name as the end. Several results can be joined with + to make a whole file, and
// expected file contents are built the same way, so the comparison covers every byte.
bstr module(const bstr& name, std::initializer_list<const char*> lines) {
  bstr text = "\x1b\x1b" + name + "\r\n";
  for (const char* l : lines) text += bstr(l) + "\r\n";
  return text + "\x1b\x1b\r\n";
}

StrArray makelist(std::initializer_list<const char*> entries) {
  // Element 0 exists but stays unset, because entries are numbered from 1. Three entries give
  // bounds 0 to 3.
  StrArray list(0, static_cast<long>(entries.size()));
  long i = 1;
  for (const char* e : entries) list(i++) = e;
  return list;
}

// Turns elements 1 up to listcount into a vector, so that a whole list, usage line included, can
// be compared with one EXPECT_EQ.
std::vector<bstr> entries(const StrArray& list) {
  std::vector<bstr> out;
  for (long i = 1; i <= listcount(list); ++i) out.push_back(list(i));
  return out;
}

// Rows and columns are given as plain ints and narrowed here. Mouse areas pass style 0; list
// windows keep the box style.
WindowRec window(int row, int col, int wide, int high, int style = kStyleBox) {
  WindowRec w;
  w.row = wrap8(row), w.col = wrap8(col), w.wide = wrap8(wide), w.high = wrap8(high);
  w.style = static_cast<i16>(style);
  return w;
}

// Shared ground for the navigator and handler tests. The base fixture supplies the scripted host
// and the collected reports; this class adds a colour table, a file to open and shorthands for
// keys and screen cells. The test framework builds a new object for each test, so neither the file
// nor the queued keys pass from one test to the next.
class PickList : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Done after the base set-up, so nothing there can overwrite the table. Colour k is split into
    // k % 16 and k / 16: 11 becomes 11 and 0, 14 becomes 14 and 0, 18 becomes 2 and 1. Colours 0
    // to 40 thus all differ, and an attribute read from the screen tells which one was used.
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 40);
    for (int k = 0; k <= 40; ++k) t(0, k) = static_cast<u8>(k % 16), t(1, k) = static_cast<u8>((k / 16) % 8);
  }

  // Uses the same file name each time, so a test that opens several texts in a loop closes the
  // store with cdfclose() before the next round.
  void open(const bstr& text) {
    path = dir.write("L.CDF", text);
    cdfopen(path);
  }
  // Reads the file itself and not the store's view of it, so a change that has not reached the
  // disk shows up as a failure.
  bstr file() const { return testing::read_host_file(path); }

  void scans(std::initializer_list<u8> codes) {
    // Extended keys have character code 0 and are known by their scan code alone.
    for (u8 s : codes) host.key(0, s);
  }
  // Cells of one row as code-page bytes.
  static bstr cells(int row, int col, int n) {
    bstr out;
    for (int c = col; c < col + n; ++c) out += static_cast<char>(platform::read_char(row, c));
    return out;
  }
  void enablemouse() {
    // ASSERT_NE leaves only this helper when it fails; the calling test goes on, with mouseinuse
    // not set here.
    ASSERT_NE(mousereset(), 0);
    screenstate().mouseinuse = TRUE;
  }

  // The navigator over `list` in a framed window at row 3, column 5.
  i16 navigate(StrArray& list, isize& current, u16 mode, int wide = 10, int high = 5) {
    WindowRec w = window(3, 5, wide, high);
    isize scroll = 0;
    return listnavigator(w, list, current, scroll, kExit, mode, 11);
  }

  testing::TempDir dir;
  std::string path;
};

// ---------------------------------------------------------------------------
// The navigator

TEST_F(PickList, TypeAheadFindsEntriesByTheirBeginning) {
  // Each case starts on apple, entry 1. For "bb" the first b goes to banana; no entry begins with
  // "bb", so the second b counts as a new search from there and finds bread. A third b finds
  // nothing further down and comes round to banana.
  struct Case {
    const char* typed;
    isize current;
  };
  const Case cases[] = {
      {"b", 2},    // banana
      {"br", 3},   // then bread
      {"BR", 3},   // capitals or not
      {"bb", 3},   // no "bb": the last letter alone, after the last match
      {"bbb", 2},  // and round again
      {"x", 1},    // nothing found: stays
      {"bx", 2},   // a failed second letter keeps the first match
      {"c", 4},    // cherry
  };
  for (const Case& c : cases) {
    // Puts the case's own text into the failure message, since all cases share the same EXPECT
    // lines.
    SCOPED_TRACE(c.typed);
    StrArray list = makelist({"apple", "banana", "bread", "cherry"});
    isize current = 1;
    host.text(c.typed);
    host.key(kKeyEnter);
    EXPECT_EQ(navigate(list, current, 0), 13);
    EXPECT_EQ(current, c.current);
  }
}

// The window has five rows, so a page is four entries: 1 to 5, then 9. In four columns a row holds
// four entries, so Down adds 4 and Right adds 1. Three times Down from 1 goes 5, 9 and then 13,
// which is past the end and is held at 10.
TEST_F(PickList, MovesInOneAndFourColumns) {
  struct Case {
    const char* name;
    u16 mode;
    std::vector<u8> keys;
    isize current;
  };
  const Case cases[] = {
      {"down twice", 0, {kScanDown, kScanDown}, 3},
      {"up at the top", 0, {kScanUp}, 1},
      {"end", 0, {kScanEnd}, 10},
      {"end up", 0, {kScanEnd, kScanUp}, 9},
      {"home", 0, {kScanEnd, kScanHome}, 1},
      {"left does nothing", 0, {kScanDown, kScanLeft}, 2},
      {"page down by rows less one", 0, {kScanPgDn}, 5},
      {"page down twice", 0, {kScanPgDn, kScanPgDn}, 9},
      {"page up not past the top", 0, {kScanDown, kScanPgUp}, 1},
      {"four: down a row", kListFourColumns, {kScanDown}, 5},
      {"four: right", kListFourColumns, {kScanRight, kScanRight}, 3},
      {"four: left at the start", kListFourColumns, {kScanLeft}, 1},
      {"four: down past the end", kListFourColumns, {kScanDown, kScanDown, kScanDown}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrArray list = makelist({"e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9", "e10"});
    isize current = 1;
    for (u8 k : c.keys) host.key(0, k);
    // Enter ends the list wherever the keys before it led, so current shows their combined effect.
    host.key(kKeyEnter);
    EXPECT_EQ(navigate(list, current, c.mode, 16, 5), 13);
    EXPECT_EQ(current, c.current);
  }
}

TEST_F(PickList, DrawsTheVisibleRowsWithTheCurrentEntryHighlighted) {
  StrArray list = makelist({"one", "two", "three", "four", "five", "six"});
  isize current = 1;
  scans({kScanDown, kScanDown, kScanDown, kScanDown});  // onto "five": the list scrolls by one
  host.key(kKeyEsc);
  // Four rows for six entries: reaching entry 5 needs scroll 1, which puts entry 2 on row 3 and
  // entry 5 on row 6.
  WindowRec w = window(3, 5, 6, 4);
  isize scroll = 0;
  EXPECT_EQ(listnavigator(w, list, current, scroll, kExit, 0, 11), 27);
  EXPECT_EQ(current, 5);
  EXPECT_EQ(scroll, 1);
  EXPECT_EQ(cells(3, 5, 6), "two   ");
  EXPECT_EQ(cells(6, 5, 6), "five  ");
  // Left with Escape: the current entry in the list colour + 3, the others in
  // the list colour.
  auto attr = [](int row, int col) { return platform::read_attr(row, col); };
  // The list is drawn in colour 11, so the current entry has colour 14 and its neighbour above,
  // "four" on row 5, has plain 11.
  EXPECT_EQ(attr(6, 5), (back(14) << 4) | fore(14));
  EXPECT_EQ(attr(5, 5), (back(11) << 4) | fore(11));
}

TEST_F(PickList, FourColumnsLeaveABlankBetweenEntries) {
  StrArray list = makelist({"aaaaaa", "b", "c", "d", "e"});
  isize current = 0, scroll = 0;
  // Sixteen columns shared by four entries leave four cells for each, three for text and one
  // blank. "aaaaaa" is therefore cut to "aaa", and the fifth entry starts the second row.
  WindowRec w = window(3, 5, 16, 2);
  drawlist(w, list, current, scroll, kListFourColumns | kListDisplay, 2, 11);
  EXPECT_EQ(cells(3, 5, 16), "aaa b   c   d   ");
  EXPECT_EQ(cells(4, 5, 16), "e               ");
}

TEST_F(PickList, ViewModeIgnoresEnter) {
  StrArray list = makelist({"a", "b", "c"});
  isize current = 1;
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  host.key(0, kScanDown);
  host.key(kKeyTab);
  // Down, an Enter without effect, and Down again lead to entry 3; Tab is still an exit key and
  // gives 9. The finished script shows that the Enter was taken and dropped, not left in the
  // queue.
  EXPECT_EQ(navigate(list, current, kListView), 9);
  EXPECT_EQ(current, 3);
  EXPECT_TRUE(host.script_done());
}

// A key ends the list only if it changes the current entry. The result is the scan code for a
// cursor key and the character for a typed letter.
TEST_F(PickList, ReturnOnChangeLeavesWithTheMovingKey) {
  StrArray list = makelist({"apple", "banana", "bread"});
  isize current = 1;
  host.key(0, kScanUp);  // no change: stays
  host.key(0, kScanDown);
  EXPECT_EQ(navigate(list, current, kListReturnOnChange), kScanDown);
  EXPECT_EQ(current, 2);
  // current is still 2 from the call before, so the search for "b" begins behind banana.
  host.text("b");  // from banana on: bread
  EXPECT_EQ(navigate(list, current, kListReturnOnChange), 'b');
  EXPECT_EQ(current, 3);
}

TEST_F(PickList, EditingKeysEndOnlyWhenTheListAllowsThem) {
  StrArray list = makelist({"a", "b"});
  isize current = 1;
  // Without the insert and delete modes these three keys are swallowed and the list waits on until
  // Escape.
  scans({kScanIns, kScanAltEqual, kScanDel});
  host.key(kKeyEsc);
  EXPECT_EQ(navigate(list, current, 0), 27);
  scans({kScanIns});
  EXPECT_EQ(navigate(list, current, kListInsert), kScanIns);
  scans({kScanAltEqual});
  EXPECT_EQ(navigate(list, current, kListInsert), kScanAltEqual);
  // The delete mode alone does not let Ins out: it is skipped, and Del is the key returned.
  scans({kScanIns, kScanDel});
  EXPECT_EQ(navigate(list, current, kListDelete), kScanDel);
}

TEST_F(PickList, ClicksChooseEntriesAndPageAtTheRightColumn) {
  enablemouse();
  StrArray list(0, 30);
  for (int i = 1; i <= 30; ++i) list(i) = "e" + std::to_string(i);
  // The window covers columns 10 to 17 and rows 5 to 14, so the clicks at column 18 fall just
  // outside its right edge.
  WindowRec w = window(5, 10, 8, 10);
  isize current = 1, scroll = 0;
  host.click(14, 18);  // the column right of the window, bottom row: page down
  host.click(14, 18);
  host.click(5, 18);  // top row: page up
  host.key(kKeyEsc);
  EXPECT_EQ(listnavigator(w, list, current, scroll, kExit, 0, 11), 27);
  // With ten rows a page is nine entries: 1, 10, 19, and back to 10. Showing entry 19 set the
  // scroll to 9, and entry 10 is still in view there, so the page up moves the mark without
  // scrolling and "e10" stands on the top row.
  EXPECT_EQ(current, 10);
  EXPECT_EQ(scroll, 9);
  EXPECT_EQ(cells(5, 10, 8), "e10     ");

  // Row 7 is the third row at scroll 9, which makes entry 12. A click that chooses returns -13, so
  // callers can tell it from the Enter key's 13.
  host.click(7, 12);  // third visible row
  EXPECT_EQ(listnavigator(w, list, current, scroll, kExit, 0, 11), -13);
  EXPECT_EQ(current, 12);

  // In view mode a click only selects.
  host.click(6, 12);
  host.key(kKeyEsc);
  // The click on row 6 moves to entry 11 without ending the list; Escape does that.
  EXPECT_EQ(listnavigator(w, list, current, scroll, kExit, kListView, 11), 27);
  EXPECT_EQ(current, 11);
}

TEST_F(PickList, ClickOnAnotherItemEndsWithKeyOne) {
  enablemouse();
  auto& areas = screenstate().mouseareas;
  // Area 0 spans the whole screen and the items follow from 1. The click at column 31 lies in area
  // 2, outside both the list and the paging column beside it.
  areas.redim(0, 2);
  areas(0) = window(1, 1, 80, 25, 0);
  areas(1) = window(5, 10, 8, 4, 0);  // the list
  areas(2) = window(5, 30, 8, 1, 0);  // another item
  StrArray list = makelist({"a", "b", "c"});
  WindowRec w = window(5, 10, 8, 4);
  isize current = 1, scroll = 0;
  host.click(5, 31);
  EXPECT_EQ(listnavigator(w, list, current, scroll, kExit, 0, 11), 1);
  // The click is kept for the dialog.
  EXPECT_EQ(screenstate().pendingevent.flag, TRUE);
}

// Both modes return 0 at once. Measuring leaves the screen blank, displaying draws the entries,
// and the queued Down key must still be there at the end.
TEST_F(PickList, MeasureAndDisplayModesTakeNoInput) {
  StrArray list = makelist({"a", "b", "c"});
  isize current = 2, scroll = 0;
  host.key(0, kScanDown);
  WindowRec w = window(3, 5, 8, 3);
  EXPECT_EQ(listnavigator(w, list, current, scroll, kExit, kListMeasure, 11), 0);
  EXPECT_EQ(cells(3, 5, 3), "   ");
  EXPECT_EQ(listnavigator(w, list, current, scroll, kExit, kListDisplay, 11), 0);
  EXPECT_EQ(cells(3, 5, 3), "a  ");
  // No entry stands out in a display.
  EXPECT_EQ(platform::read_attr(4, 5), platform::read_attr(3, 5));
  EXPECT_FALSE(host.script_done());
}

// The sort changes the caller's array, and current follows its text, not its position: fig moves
// from 3 to 2. The second call starts from the list the first one left and turns it round; fig, in
// the middle, stays at 2.
TEST_F(PickList, SortsBeforeShowingAndKeepsTheCurrentEntry) {
  StrArray list = makelist({"pear", "Apple", "fig"});
  isize current = 3;  // fig
  host.key(kKeyEnter);
  EXPECT_EQ(navigate(list, current, kListSortUp), 13);
  EXPECT_EQ(entries(list), (std::vector<bstr>{"Apple", "fig", "pear"}));
  EXPECT_EQ(current, 2);
  host.key(kKeyEnter);
  EXPECT_EQ(navigate(list, current, kListSortDown), 13);
  EXPECT_EQ(entries(list), (std::vector<bstr>{"pear", "fig", "Apple"}));
  EXPECT_EQ(current, 2);
}

TEST_F(PickList, LearnCountersMoveWithTheirEntriesAndHalve) {
  struct Case {
    const char* name;
    u16 mode;
    const char* usage;
    std::vector<u8> keys;
    std::vector<bstr> after;
  };
  // A counter is the character code less 64: "@" is 0, "A" 1, "P" 16. The list is sorted by the
  // counters on entry, and the choice is counted afterwards without a new sort, so in "first use"
  // c stays last although it now leads. In "halving", a goes from 16 to 17 and is halved to 8
  // ("H"), b from 8 to 4 ("D"). In "recent" the chosen entry gets "p" and the others are halved:
  // 16 to 8, 10 to 5 ("E").
  const Case cases[] = {
      {"first use", kListLearn, "*@@@", {kScanEnd}, {"a", "b", "c", "*@@A"}},
      // The most used comes first; the current entry (a) goes with its entry.
      {"sorted by use", kListLearn, "*@@B", {}, {"c", "a", "b", "*BA@"}},
      // 80 + 1 passes 80: every counter is halved towards 64.
      {"halving", kListLearn, "*PH@", {}, {"a", "b", "c", "*HD@"}},
      {"short usage line padded", kListLearn, "*A", {kScanDown}, {"a", "b", "c", "*AA@"}},
      {"recent", kListRecent, "*JP@", {kScanEnd}, {"b", "a", "c", "*HEp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrArray list = makelist({"a", "b", "c", c.usage});
    isize current = 1;
    for (u8 k : c.keys) host.key(0, k);
    host.key(kKeyEnter);
    EXPECT_EQ(navigate(list, current, c.mode), 13);
    EXPECT_EQ(entries(list), c.after);
  }
  // Escape is no use of the entry.
  StrArray list = makelist({"a", "b", "*@@"});
  isize current = 1;
  host.key(kKeyEsc);
  navigate(list, current, kListLearn);
  EXPECT_EQ(entries(list), (std::vector<bstr>{"a", "b", "*@@"}));
}

// ---------------------------------------------------------------------------
// The handler

TEST_F(PickList, HandlerSizesItsWindowFromTheList) {
  open(module("Five", {"a", "bbbbbbbbbbbb", "c", "d", "*@@@"}) + module("One", {"x"}));
  struct Case {
    const char* name;
    u16 mode;
    int high, wide;
  };
  // The window comes in with height and width 0 and the handler fills them in. The "*" line counts
  // as a fifth entry unless the learn mode marks it as counters; the longest entry, twelve
  // letters, gives the width.
  const Case cases[] = {
      {"Five", 0, 5, 12},
      {"Five", kListLearn, 4, 12},
      {"One", 0, 10, 10},   // one entry: ten rows, width not from the entries
      {"None", 0, 10, 10},  // missing: an empty list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowRec w = window(3, 5, 0, 0);
    u16 value = 0;
    bstr text;
    EXPECT_EQ(picklistitem(w, c.name, value, text, kExit, c.mode | kListMeasure, 11), 0);
    EXPECT_EQ(w.high, c.high);
    EXPECT_EQ(w.wide, c.wide);
  }
  // Measuring the missing module is reported once, and the three other cases report nothing.
  EXPECT_EQ(reports, std::vector<bstr>{"Invalid Keyword"});
}

TEST_F(PickList, HandlerStartsAtTheCurrentTextAndReturnsTheChoice) {
  const bstr before = module("Fruit", {"apple", "banana", "bread"});
  open(before);
  WindowRec w = window(3, 5, 0, 0);
  // value says entry 1 but the text says banana. Ending on 3 after a single Down shows that the
  // text decides where the list starts; from entry 1 it would have been 2.
  u16 value = 1;
  bstr text = "banana";
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  EXPECT_EQ(picklistitem(w, "Fruit", value, text, kExit, 0, 11), 13);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(text, "bread");
  EXPECT_EQ(file(), before);  // nothing changed: nothing written
}

TEST_F(PickList, LearnListsAreWrittenBackInTheirNewOrder) {
  open(module("Fruit", {"apple ' red", "banana", "bread", "*@@@"}) + module("After", {"x"}));
  // The first run leaves the order alone and counts bread: "*@@A". The second reads that line
  // back, sorts bread to the front and counts it again, which gives "*B@@".
  for (int run = 0; run < 2; ++run) {
    WindowRec w = window(3, 5, 0, 0);
    u16 value = 0;
    bstr text;
    host.text("br");
    host.key(kKeyEnter);
    EXPECT_EQ(picklistitem(w, "Fruit", value, text, kExit, kListLearn, 11), 13);
    EXPECT_EQ(text, "bread");
  }
  // The comment stays with its entry; the module behind it is still found.
  EXPECT_EQ(file(), module("Fruit", {"bread", "apple ' red", "banana", "*B@@"}) + module("After", {"x"}));
  StrArray lines, comments;
  i32 s = 0, e = 0;
  EXPECT_TRUE(readmodule("After", lines, comments, s, e));
}

// The learn mode expects counters in the last line, but "bread" does not begin with "*" and so
// stays an entry. A usage line of zeros is made for the three entries and the choice counted in
// it.
TEST_F(PickList, LearnListWithoutUsageLineKeepsItsLastEntry) {
  open(module("Fruit", {"apple", "banana", "bread"}));
  WindowRec w = window(3, 5, 0, 0);
  u16 value = 0;
  bstr text;
  host.key(0, kScanEnd);
  host.key(kKeyEnter);
  EXPECT_EQ(picklistitem(w, "Fruit", value, text, kExit, kListLearn, 11), 13);
  EXPECT_EQ(text, "bread");
  EXPECT_EQ(file(), module("Fruit", {"apple", "banana", "bread", "*@@A"}));
}

TEST_F(PickList, MissingModuleKeepsTheValueText) {
  open(module("Other", {"x"}));
  const bstr before = file();
  WindowRec w = window(3, 5, 0, 0);
  u16 value = 0;
  // The list is empty, so Enter has nothing to choose; the item keeps its text and the file is
  // left as it was.
  bstr text = "kept";
  host.key(kKeyEnter);
  EXPECT_EQ(picklistitem(w, "Nolist", value, text, kExit, 0, 11), 13);
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(reports, std::vector<bstr>{"Invalid Keyword"});
  EXPECT_EQ(file(), before);
}

TEST_F(PickList, InlineListCarriesItsEntriesInTheValueText) {
  WindowRec w = window(3, 5, 0, 0);
  u16 value = 0;
  // With an empty module name the text itself is the list: the first line is the present value,
  // the lines after it are the entries. Banana is entry 2, so Down and Enter choose entry 3, and
  // only the first line of the text is replaced.
  bstr text = "banana\r\napple\r\nbanana\r\ncherry";
  host.key(0, kScanDown);
  host.key(kKeyEnter);
  EXPECT_EQ(picklistitem(w, "", value, text, kExit, 0, 11), 13);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(text, "cherry\r\napple\r\nbanana\r\ncherry");

  // Without a line break there is no list: nothing to show, no key taken.
  bstr none = "nothing";
  host.key(kKeyEnter);
  EXPECT_EQ(picklistitem(w, "", value, none, kExit, 0, 11), 0);
  EXPECT_EQ(none, "nothing");
  EXPECT_FALSE(host.script_done());
}

// Apple 1, banana 2 and bread 3 sort to bread, banana, apple, with counters "CBA". Taking out
// banana takes out its "B" and leaves the mark on position 2, now apple, so Enter raises apple
// from "A" to "B": "*CB".
TEST_F(PickList, DeleteRemovesTheEntryAndItsCounter) {
  open(module("Fruit", {"apple", "banana", "bread", "*ABC"}));
  WindowRec w = window(3, 5, 0, 0);
  u16 value = 0;
  bstr text = "banana";
  host.key(0, kScanDel);
  host.key(kKeyEnter);
  // Sorted by use: bread, banana, apple; banana goes.
  EXPECT_EQ(picklistitem(w, "Fruit", value, text, kExit, kListLearn | kListDelete, 11), 13);
  EXPECT_EQ(text, "apple");
  EXPECT_EQ(file(), module("Fruit", {"bread", "apple", "*CB"}));
}

// A question box like the toolkit's own: item 2's value 1 is "yes".
const bstr kYesNo =
    module("YESNO", {"\x1bTEXT", "\"Delete this entry?\"", "\x1bMENU", "\"Yes,No\"", "nextrow box",
                     "\x1b"
                     "EXIT"});

TEST_F(PickList, InsertChangeAndDeleteAreWrittenBack) {
  // Ins and Alt-= depend on the insert mode, Del on the delete mode; having both on in each case
  // leaves the keys to decide what happens.
  const u16 editing = kListInsert | kListDelete;
  struct Case {
    const char* name;
    u16 mode;
    std::vector<const char*> before;
    std::vector<std::string> keys;
    i16 key;
    const char* text;
    std::vector<const char*> after;
  };
  // After an insert or change, the first Enter ends the editing and the second chooses from the
  // list. Changing starts with the cursor behind the old text, so typing "s" gives "bananas". A
  // deleted entry leaves the mark on the one that moves up. The question box starts on Yes: Enter
  // deletes, while Right and Enter, or Escape, keep the entry.
  const Case cases[] = {
      {"insert",
       editing,
       {"apple", "banana"},
       {"<ins>", "cherry", "<enter>", "<enter>"},
       13,
       "cherry",
       {"apple", "banana", "cherry"}},
      {"insert an entry already there",
       editing,
       {"apple", "banana"},
       {"<ins>", "banana", "<enter>", "<enter>"},
       13,
       "banana",
       {"apple", "banana"}},
      {"insert abandoned",
       editing,
       {"apple", "banana"},
       {"<ins>", "cherry", "<esc>", "<enter>"},
       13,
       "apple",
       {"apple", "banana"}},
      {"insert nothing",
       editing,
       {"apple", "banana"},
       {"<ins>", "<enter>", "<enter>"},
       13,
       "apple",
       {"apple", "banana"}},
      // In front of the usage line; the new entry gets a counter of its own.
      {"insert into a learn list",
       editing | kListLearn,
       {"apple", "banana", "*@A"},
       {"<ins>", "cherry", "<enter>", "<enter>"},
       13,
       "cherry",
       {"banana", "apple", "cherry", "*A@A"}},
      // Inside a dialog a wider list asks for the dialog to be laid out anew;
      // the entry is in the module already.
      {"insert widens a dialog's list",
       editing | kListInDialog,
       {"apple", "banana"},
       {"<ins>", "a longer entry", "<enter>"},
       kKeyRestart,
       "a longer entry",
       {"apple", "banana", "a longer entry"}},
      {"change",
       editing,
       {"apple", "banana"},
       {"<down>", "<chg>", "s", "<enter>", "<enter>"},
       13,
       "bananas",
       {"apple", "bananas"}},
      {"change abandoned",
       editing,
       {"apple", "banana"},
       {"<chg>", "s", "<esc>", "<enter>"},
       13,
       "apple",
       {"apple", "banana"}},
      {"delete", editing, {"apple", "banana"}, {"<del>", "<enter>"}, 13, "banana", {"banana"}},
      {"delete the last entry", editing, {"apple"}, {"<del>", "<esc>"}, 27, "", {}},
      {"delverify, yes",
       editing | kListDelVerify,
       {"apple", "banana"},
       {"<del>", "<enter>", "<enter>"},
       13,
       "banana",
       {"banana"}},
      {"delverify, no",
       editing | kListDelVerify,
       {"apple", "banana"},
       {"<del>", "<right>", "<enter>", "<enter>"},
       13,
       "apple",
       {"apple", "banana"}},
      {"delverify, escape",
       editing | kListDelVerify,
       {"apple", "banana"},
       {"<del>", "<esc>", "<enter>"},
       13,
       "apple",
       {"apple", "banana"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The literal is split because a hex escape runs on as far as hex digits follow, and the F of
    // Fruit would be read as one.
    bstr before =
        "\x1b\x1b"
        "Fruit\r\n";
    for (const char* l : c.before) before += bstr(l) + "\r\n";
    open(before + "\x1b\x1b\r\n" + kYesNo);
    // The bracketed words stand for special keys; any other string is typed as text.
    for (const std::string& k : c.keys) {
      if (k == "<ins>")
        host.key(0, kScanIns);
      else if (k == "<chg>")
        host.key(0, kScanAltEqual);
      else if (k == "<del>")
        host.key(0, kScanDel);
      else if (k == "<down>")
        host.key(0, kScanDown);
      else if (k == "<right>")
        host.key(0, kScanRight);
      else if (k == "<enter>")
        host.key(kKeyEnter);
      else if (k == "<esc>")
        host.key(kKeyEsc);
      else
        host.text(k);
    }
    WindowRec w = window(3, 5, 0, 0);
    u16 value = 0;
    bstr text;
    EXPECT_EQ(picklistitem(w, "Fruit", value, text, kExit, c.mode, 11), c.key);
    EXPECT_EQ(text, c.text);
    bstr after =
        "\x1b\x1b"
        "Fruit\r\n";
    for (const char* l : c.after) after += bstr(l) + "\r\n";
    if (c.after.empty()) after += "\r\n";  // the store writes an empty module as one empty line
    // Read before the store is closed, so the change must have been written during the call. The
    // question module behind the list must come through unchanged although the list before it grew
    // or shrank.
    EXPECT_EQ(file(), after + "\x1b\x1b\r\n" + kYesNo);
    // No key may be left over: a list that ended too early would pass its keys on to the next
    // case.
    EXPECT_TRUE(host.script_done());
    EXPECT_TRUE(reports.empty());
    cdfclose();
  }
}

TEST_F(PickList, DelverifyBeepsAndGivesTheDialogItsMouseAreasBack) {
  open(module("Fruit", {"apple"}) + kYesNo);
  auto& areas = screenstate().mouseareas;
  areas.redim(0, 2);
  areas(0) = window(1, 1, 80, 25, 0);
  areas(1) = window(3, 5, 10, 10, 0);
  // Del opens the question, the first Escape leaves it and the second leaves the list.
  host.key(0, kScanDel);
  host.key(kKeyEsc);
  host.key(kKeyEsc);
  WindowRec w = window(3, 5, 0, 0);
  u16 value = 0;
  bstr text;
  picklistitem(w, "Fruit", value, text, kExit, kListDelete | kListDelVerify, 11);
  EXPECT_FALSE(host.tones().empty());
  // The question is a dialog of its own and needs mouse areas of its own. Afterwards the bounds
  // and the list's area must be those set up above, or later clicks would be matched against the
  // wrong items.
  ASSERT_EQ(areas.ubound(), 2);
  EXPECT_EQ(areas(1).col, 5);
}

// ---------------------------------------------------------------------------
// The copy step

class PickListCopy : public PickList {
 protected:
  // Lays out a dialog by hand: a source list, an edit item and a target list. The edit item names
  // the same module and has the paste bit set, so the search for a target has to look at the
  // item's type as well as its options. Labels hold the module name with a carriage return behind
  // it.
  void SetUp() override {
    PickList::SetUp();
    items.redim(0, 3);
    items(0).win = window(2, 3, 60, 20);
    labels.redim(0, 3);
    items(1).type = kItemPicklist;  // the source
    labels(1) = "Src\r";
    items(2).type = kItemEdit;  // a password edit: the same bit as "paste"
    items(2).opts = 0x0040;
    labels(2) = "Src\r";
    items(3).type = kItemPicklist;
    items(3).opts = kListPaste;
    items(3).win = window(2, 40, 6, 5);
    labels(3) = "Dst\r";
  }
  DialogItems items;
  StrArray labels;
};

TEST_F(PickListCopy, CopyAddsToThePasteListOnce) {
  open(module("Src", {"one", "two"}) + module("Dst", {"a", "*@"}));
  items(1).opts = kListCopy;
  items(3).opts = kListPaste | kListLearn;
  i16 target = 0;
  StrArray list;
  // The entry goes in front of the usage line, which is left as it is, with one counter for two
  // entries; the navigator fills up a short usage line when it next shows the list. target
  // receives the item number of the paste list.
  EXPECT_EQ(picklistcopy(items, labels, 1, "two", 2, target, list), kCopyAdded);
  EXPECT_EQ(target, 3);
  EXPECT_EQ(entries(list), (std::vector<bstr>{"a", "two", "*@"}));
  EXPECT_EQ(file(), module("Src", {"one", "two"}) + module("Dst", {"a", "two", "*@"}));
  // Already there: not added again.
  EXPECT_EQ(picklistcopy(items, labels, 1, "two", 2, target, list), 0);
  EXPECT_EQ(file(), module("Src", {"one", "two"}) + module("Dst", {"a", "two", "*@"}));
}

TEST_F(PickListCopy, CutMovesTheEntryAndAWiderEntryAsksForARestart) {
  open(module("Src", {"one", "a long entry"}) + module("Dst", {"a"}));
  items(1).opts = kListCut;
  i16 target = 0;
  StrArray list;
  // The new entry has 12 characters and the target window is 6 wide, so the widened flag comes
  // along with the added one. Cutting also takes the entry out of the source module.
  EXPECT_EQ(picklistcopy(items, labels, 1, "a long entry", 2, target, list), kCopyAdded | kCopyWidened);
  EXPECT_EQ(file(), module("Src", {"one"}) + module("Dst", {"a", "a long entry"}));
}

TEST_F(PickListCopy, WithoutAPasteListNothingIsWritten) {
  const bstr before = module("Src", {"one", "two"}) + module("Dst", {"a"});
  open(before);
  items(1).opts = kListCut;
  items(3).opts = 0;
  // Starts at a value that is no answer, so the 0 expected later must have been written by the
  // call.
  i16 target = 5;
  StrArray list;
  EXPECT_EQ(picklistcopy(items, labels, 1, "two", 2, target, list), 0);
  EXPECT_EQ(target, 0);
  // A paste list whose module is missing takes nothing either.
  items(3).opts = kListPaste;
  labels(3) = "Nowhere\r";
  // The mode is still cut, yet the source keeps "two": an entry is removed only when a target has
  // taken it.
  EXPECT_EQ(picklistcopy(items, labels, 1, "two", 2, target, list), 0);
  EXPECT_EQ(file(), before);
}

TEST_F(PickList, CutAndPasteBetweenTwoListsOfADialog) {
  open(module("CUTDLG", {"\x1bPICKLIST", "\"Src\"", "cut box high 3 wide 10", "\x1bPICKLIST", "\"Dst\"",
                         "paste box high 3 wide 10 nextcol"}) +
       module("Src", {"one", "two", "three"}) + module("Dst", {"a"}));
  // After the first cut the mark stays on position 1, where "two" has moved up, so the same key
  // sends that one next.
  host.key(kKeyEnter);  // "one" goes over; the focus stays on the source
  host.key(kKeyEnter);  // and "two"
  host.key(kKeyEsc);
  DialogItems items;
  EXPECT_EQ(rundialog(items, "CUTDLG", 7), 27);
  EXPECT_TRUE(host.script_done());
  bstr text = file();
  // Looks for the two modules separately, so the test does not depend on how the rest of the file
  // is laid out.
  EXPECT_NE(text.find(module("Src", {"three"})), bstr::npos) << text;
  EXPECT_NE(text.find(module("Dst", {"a", "one", "two"})), bstr::npos) << text;
}

// ---------------------------------------------------------------------------
// Lists longer than 16-bit entry numbers reach

// Entries "n00001", "n00002", ... and a last one, "zulu".
StrArray longlist(long n) {
  StrArray list(0, n);
  for (long i = 1; i < n; ++i) {
    const std::string digits = std::to_string(i);
    // Numbers are padded to five digits so that a typed prefix picks out one place in the list.
    // The size test guards an unsigned subtraction, which would wrap round to a huge count for
    // longer numbers.
    list(i) = "n" + std::string(digits.size() < 5 ? 5 - digits.size() : 0, '0') + digits;
  }
  list(n) = "zulu";
  return list;
}

// The usage line is added only if one is given, so the same helper builds the file before a learn
// run and the file expected after it.
bstr longmodule(const bstr& name, long n, const bstr& usage = bstr()) {
  const StrArray list = longlist(n);
  bstr text = "\x1b\x1b" + name + "\r\n";
  for (long i = 1; i <= n; ++i) text += list(i) + "\r\n";
  if (!usage.empty()) text += usage + "\r\n";
  return text + "\x1b\x1b\r\n";
}

TEST_F(PickList, NavigatorMovesThroughAListPastThirtyTwoThousandEntries) {
  constexpr long kLong = 40000;
  struct Case {
    const char* name;
    isize start;
    std::vector<u8> keys;
    const char* typed;
    isize current;
  };
  // 32,767 is the largest signed 16-bit number, and the cases step, page and search across it. A
  // page is four entries here too: 32765 leads to 32769. "n3277" first fits "n32770", because
  // entry 3277 reads "n03277".
  const Case cases[] = {
      {"end", 1, {kScanEnd}, "", kLong},
      {"end up", 1, {kScanEnd, kScanUp}, "", kLong - 1},
      {"end home", 1, {kScanEnd, kScanHome}, "", 1},
      {"down across 32,767", 32767, {kScanDown}, "", 32768},
      {"page down across 32,767", 32765, {kScanPgDn}, "", 32769},
      {"page up from the end", kLong, {kScanPgUp}, "", kLong - 4},
      {"type-ahead to the last entry", 1, {}, "z", kLong},
      {"type-ahead past 32,767", 1, {}, "n3277", 32770},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrArray list = longlist(kLong);
    isize current = c.start;
    for (u8 k : c.keys) host.key(0, k);
    host.text(c.typed);
    host.key(kKeyEnter);
    EXPECT_EQ(navigate(list, current, 0, 10, 5), 13);
    EXPECT_EQ(current, c.current);
    EXPECT_TRUE(host.script_done());
  }
  // The last entry on the window's last row, the current one marked.
  StrArray list = longlist(kLong);
  isize current = 1;
  host.key(0, kScanEnd);
  host.key(kKeyEsc);
  WindowRec w = window(3, 5, 10, 5);
  isize scroll = 0;
  EXPECT_EQ(listnavigator(w, list, current, scroll, kExit, 0, 11), 27);
  // Five rows ending at entry 40000 begin at 39996, so 39995 entries are scrolled off the top.
  EXPECT_EQ(scroll, kLong - 5);
  EXPECT_EQ(cells(7, 5, 6), "zulu  ");
  EXPECT_EQ(cells(3, 5, 6), "n39996");
}

TEST_F(PickList, HandlerChoosesAndWritesBackEntriesPastThirtyTwoThousand) {
  struct Case {
    const char* name;
    long entries;
    u16 mode;
    std::vector<u8> keys;
    u16 value;  // beyond 65,535 the item's index holds 0: the text tells
    const char* text;
  };
  // 39999 and 40000 still fit the unsigned 16-bit value although they are past the signed range.
  // 70000 does not fit; it must give 0 and not the wrapped remainder 4464, which would name
  // another entry.
  const Case cases[] = {
      {"end up", 40000, 0, {kScanEnd, kScanUp}, 39999, "n39999"},
      {"past a 16-bit index", 70000, 0, {kScanEnd}, 0, "zulu"},
      {"learn", 40000, kListLearn, {kScanEnd}, 40000, "zulu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bstr before = longmodule("Big", c.entries) + module("After", {"x"});
    open(before);
    WindowRec w = window(3, 5, 0, 0);
    u16 value = 1;
    bstr text;
    for (u8 k : c.keys) host.key(0, k);
    host.key(kKeyEnter);
    EXPECT_EQ(picklistitem(w, "Big", value, text, kExit, c.mode, 11), 13);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(text, c.text);
    // A module without counters gets a full usage line, 39999 times "@" and an "A" for the chosen
    // last entry; without the learn mode the file must not change at all.
    if (c.mode & kListLearn) {
      // Every entry kept, the usage line behind the last one.
      EXPECT_EQ(file(),
                longmodule("Big", c.entries, "*" + bstr(c.entries - 1, '@') + "A") + module("After", {"x"}));
    } else {
      EXPECT_EQ(file(), before);
    }
    cdfclose();
  }
}

TEST_F(PickList, UsageLineIsNeverDrawnAsAnEntry) {
  // After the choice the list is drawn once more as left: the rebuilt usage
  // line behind the last entry must not show on the row below it.
  for (u16 mode : {u16{kListLearn}, u16{kListRecent}}) {
    SCOPED_TRACE(mode);
    StrArray list = makelist({"a", "b", "c", "*@@@"});
    isize current = 1;
    host.key(0, kScanDown);
    host.key(kKeyEnter);
    EXPECT_EQ(navigate(list, current, mode, 10, 5), 13);
    // The entries take rows 3 to 5 of a five-row window. Row 6 is where a fourth element would
    // appear, and element 4 does hold the "*" line, as the last check confirms.
    EXPECT_EQ(cells(5, 5, 4), "c   ");
    EXPECT_EQ(cells(6, 5, 4), "    ");
    EXPECT_EQ(cells(7, 5, 4), "    ");
    EXPECT_EQ(list(4).substr(0, 1), "*");
  }
}

}  // namespace
}  // namespace cdfkit
