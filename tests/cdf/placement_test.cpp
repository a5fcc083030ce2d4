#include "cdf/placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "cdf/compiler.h"
#include "screen/progerror.h"

namespace cdfkit {
namespace {

const bstr ESC = "\x1b";

// Where an item lands: row, col, wide, high.
struct Box {
  int row, col, wide, high;
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "{" << b.row << ", " << b.col << ", " << b.wide << ", " << b.high << "}";
}
Box box(const DialogItem& it) { return {it.win.row, it.win.col, it.win.wide, it.win.high}; }

// A module's lines compiled and placed (the sizes are those the module
// gives). Lines starting with an upper-case word are command lines.
DialogItems place(const std::vector<bstr>& body) {
  StrArray lines(0, static_cast<long>(body.size())), labels, values;
  for (std::size_t i = 0; i < body.size(); ++i) {
    const bstr& l = body[i];
    lines(static_cast<long>(i) + 1) = (!l.empty() && l[0] >= 'A' && l[0] <= 'Z') ? ESC + l : l;
  }
  DialogItems items;
  std::vector<bstr> reports;
  i16 n = 0;
  {
    const ProgerrorScope sink([&](const bstr& m) { reports.push_back(m); });
    n = compilemodule(lines, items, labels, values);
  }
  EXPECT_TRUE(reports.empty()) << reports.front();
  placeitems(items, n);
  return items;
}

struct Case {
  const char* what;
  std::vector<bstr> module;
  std::vector<Box> expect;  // item 0 (the dialog) first
};

TEST(Placement, Table) {
  const Case cases[] = {
      {"first item without a position", {"TEXT", "wide 5 high 1"}, {{0, 0, 5, 1}, {1, 1, 5, 1}}},
      {"first item with a frame", {"TEXT", "box wide 5 high 1"}, {{0, 0, 7, 3}, {2, 2, 5, 1}}},
      {"no position, no words: the previous item's place",
       {"TEXT", "row 3 col 4 wide 5 high 1", "TEXT", "wide 2 high 1"},
       {{0, 0, 8, 3}, {3, 4, 5, 1}, {3, 4, 2, 1}}},
      {"one nextrow stacks every item, one row more per frame",
       {"TEXT", "box nextrow wide 5 high 1", "TEXT", "wide 5 high 1", "TEXT", "wide 3 high 2"},
       {{0, 0, 7, 10}, {2, 2, 5, 1}, {5, 2, 5, 1}, {8, 2, 3, 2}}},
      {"stacking without frames",
       {"TEXT", "nextrow wide 5 high 2", "TEXT", "wide 5 high 1", "TEXT", "wide 5 high 1"},
       {{0, 0, 5, 4}, {1, 1, 5, 2}, {3, 1, 5, 1}, {4, 1, 5, 1}}},
      {"samerow nextcol to the right, samecol below; a taken-over samecol is column 1",
       {"TEXT", "row 2 col 3 wide 4 high 1", "TEXT", "samerow nextcol wide 6 high 1", "TEXT",
        "nextrow samecol wide 2 high 1", "TEXT", "wide 1 high 1"},
       {{0, 0, 12, 4}, {2, 3, 4, 1}, {2, 7, 6, 1}, {3, 7, 2, 1}, {4, 1, 1, 1}}},
      {"a taken-over samerow gives row 1",
       {"TEXT", "row 4 col 2 wide 3 high 1", "TEXT", "samerow col 10 wide 3 high 1", "TEXT",
        "col 20 wide 3 high 1"},
       {{0, 0, 22, 4}, {4, 2, 3, 1}, {4, 10, 3, 1}, {1, 20, 3, 1}}},
      {"a taken-over samerow gives row 2 with a frame",
       {"TEXT", "box row 4 col 2 wide 3 high 1", "TEXT", "samerow col 10 wide 3 high 1", "TEXT",
        "col 20 wide 3 high 1"},
       {{0, 0, 23, 5}, {4, 2, 3, 1}, {4, 10, 3, 1}, {2, 20, 3, 1}}},
      {"nextrow moves an item even when the module gave its row",
       {"TEXT", "row 3 wide 2 high 2", "TEXT", "row 1 nextrow wide 2 high 1"},
       {{0, 0, 2, 5}, {3, 1, 2, 2}, {5, 1, 2, 1}}},
      {"an external item without a position leaves the running row and column",
       {"TEXT", "row 3 col 5 wide 4 high 2", "EXTERNAL", "TEXT", "nextrow nextcol wide 2 high 1"},
       {{0, 0, 10, 5}, {3, 5, 4, 2}, {0, 0, 0, 0}, {5, 9, 2, 1}}},
      {"an item reaching column 30 widens a dialog of width 20, plus its frame",
       {"wide 20 high 2", "TEXT", "box row 2 col 26 wide 5 high 1"},
       {{0, 0, 31, 3}, {2, 26, 5, 1}}},
      {"the dialog window only grows",
       {"wide 60 high 15", "TEXT", "wide 5 high 1"},
       {{0, 0, 60, 15}, {1, 1, 5, 1}}},
      {"centerrow of height 3 in height 11 is row 5; centercol then changes nothing",
       {"high 11 wide 30", "TEXT", "centerrow centercol col 2 wide 4 high 3"},
       {{0, 0, 30, 11}, {5, 2, 4, 3}}},
      {"centercol", {"wide 20", "TEXT", "centercol wide 4 high 1"}, {{0, 0, 20, 1}, {1, 9, 4, 1}}},
      {"a taken-over centerrow centres too; pass 1 positions stay below a centred item",
       {"high 11", "TEXT", "centerrow wide 2 high 3", "TEXT", "col 5 wide 2 high 1", "TEXT",
        "nextrow wide 2 high 1"},
       {{0, 0, 6, 11}, {5, 1, 2, 3}, {6, 5, 2, 1}, {2, 5, 2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DialogItems items = place(c.module);
    ASSERT_EQ(items.ubound() + 1, static_cast<long>(c.expect.size()));
    for (long k = 0; k <= items.ubound(); ++k)
      EXPECT_EQ(box(items(k)), c.expect[static_cast<std::size_t>(k)]) << k;
  }
}

// Centring a framed external item at row 0 moves it to row 1, where its frame
// needs one row more: the dialog grows and the centring is worked out again.
TEST(Placement, CentringRepeatsUntilNothingMoves) {
  const DialogItems items =
      place({"TEXT", "box row 2 col 2 wide 4 high 1", "EXTERNAL", "centerrow wide 3 high 6"});
  EXPECT_EQ(box(items(2)), (Box{1, 0, 3, 6}));
  EXPECT_EQ(items(0).win.high, 7);
}

TEST(Placement, FrameStylesAreInherited) {
  const DialogItems items =
      place({"TEXT", "sink wide 1 high 1", "TEXT", "wide 1 high 1", "EXTERNAL", "TEXT",
             "varrow wide 1 high 1", "EXIT", "TEXT", "plain wide 1 high 1", "TEXT", "wide 1 high 1"});
  EXPECT_EQ(items(1).win.style, 0x0012);
  EXPECT_EQ(items(2).win.style, 0x0012);
  EXPECT_EQ(items(3).win.style, 0);       // an external item keeps no frame of its own
  EXPECT_EQ(items(4).win.style, 0x0112);  // its own scroll bar kept
  EXPECT_EQ(items(5).win.style, 0);
  EXPECT_EQ(items(7).win.style, 0x0001);
}

TEST(Placement, PositionsStayWithinEightBits) {
  const DialogItems items =
      place({"TEXT", "row 250 col 250 wide 200 high 200", "TEXT", "nextrow nextcol wide 9 high 9"});
  EXPECT_EQ(box(items(2)), (Box{255, 255, 9, 9}));
  EXPECT_EQ(items(0).win.wide, 255);
  EXPECT_EQ(items(0).win.high, 255);
}

}  // namespace
}  // namespace cdfkit
