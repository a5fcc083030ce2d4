#include "stddlg/designmodel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

// The dialog modules of a shipped file: those that compile without a report
// and make at least one item.
struct Module {
  std::string name;
  StrArray lines, comments;
};

std::vector<Module> dialogmodules(const std::string& file) {
  const std::string text = testing::read_host_file(std::string(CDFKIT_BUILD_DIR) + "/" + file);
  StrArray names;
  i32 count = 0;
  modulenames(text, names, count);
  std::vector<Module> out;
  for (i32 i = 1; i <= count; ++i) {
    Module m{names(i), StrArray(0, 0), StrArray()};
    i32 s = 0, e = 0;
    const std::size_t at = text.find("\x1b\x1b" + m.name);
    if (!findmodule(std::string_view(text).substr(at), m.name, m.lines, m.comments, s, e)) continue;
    DialogItems items;
    StrArray labels, values;
    bool clean = true;
    const i16 made =
        compilemodule(m.lines, items, labels, values, [&](const CompileReport&) { clean = false; });
    if (clean && made > 0) out.push_back(std::move(m));
  }
  return out;
}

// What the design's lines compile to is the design.
void compilesto(const Design& d) {
  StrArray lines, comments;
  designlines(d, lines, comments);
  DialogItems items;
  StrArray labels, values;
  std::vector<std::string> faults;
  compilemodule(lines, items, labels, values, [&](const CompileReport& r) { faults.push_back(r.text()); });
  EXPECT_TRUE(faults.empty()) << faults.front();
  ASSERT_EQ(items.ubound(), d.current.items.ubound());
  for (long k = 0; k <= items.ubound(); ++k) {
    SCOPED_TRACE("item " + std::to_string(k));
    const DialogItem &a = items(k), &b = d.current.items(k);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(std::vector<int>({a.win.row, a.win.col, a.win.wide, a.win.high, a.win.style, a.place}),
              std::vector<int>({b.win.row, b.win.col, b.win.wide, b.win.high, b.win.style, b.place}));
    EXPECT_EQ(std::vector<int>({a.opts, a.value, a.state, a.msgitem}),
              std::vector<int>({b.opts, b.value, b.state, b.msgitem}));
    EXPECT_EQ(labels.in_range(k) ? labels(k) : bstr(), d.current.labels(k));
    EXPECT_EQ(values.in_range(k) ? values(k) : bstr(), d.current.values(k));
  }
}

// Over every dialog module shipped: unchanged, the lines are the module's
// own; moved, sized, deleted, reordered, added or undone, they compile to
// the design.
TEST(DesignModel, RoundTripsOverTheShippedModules) {
  int modules = 0;
  for (const char* file : {"DWXDEMO.CDF", "FEATURES.CDF"})
    for (const Module& m : dialogmodules(file)) {
      SCOPED_TRACE(std::string(file) + " " + m.name);
      ++modules;
      Design d;
      opendesign(d, m.name, m.lines, m.comments, true);
      StrArray lines, comments;
      designlines(d, lines, comments);
      EXPECT_EQ(lines.ubound(), m.lines.ubound());
      for (long i = 1; i <= m.lines.ubound(); ++i) {
        EXPECT_EQ(lines(i), m.lines(i));
        EXPECT_EQ(comments(i), m.comments(i));
      }
      const long n = d.items();
      for (long k = 1; k <= n; ++k) {
        WindowRec placed = d.current.items(k).win;
        moveitem(d, k, 1, 1, placed);
        sizeitem(d, k, 1, 1, placed);
      }
      compilesto(d);
      reorderitem(d, 1, 1);
      compilesto(d);
      for (u8 kind = kItemText; kind <= kLastItemKind; ++kind) additem(d, n, kind);
      compilesto(d);
      deleteitem(d, 1);
      compilesto(d);
      while (undodesign(d)) {
      }
      EXPECT_TRUE(d.current == d.loaded);
      EXPECT_FALSE(d.unsaved());
    }
  EXPECT_GT(modules, 20);
}

// "usemessage" shows item n for the n-th item that has it: after items
// moved, came or went, the design holds the numbers its lines give.
TEST(DesignModel, MessageItemsAreCountedAsTheModuleCountsThem) {
  StrArray lines(0, 5), comments(0, 5);
  lines(1) = "\x1bMESSAGE";
  lines(2) = "\x1bMESSAGE";
  lines(3) =
      "\x1b"
      "EDIT";
  lines(4) = "usemessage";
  lines(5) = "\x1bMENU usemessage";
  lines(5) = "\x1bMENU";
  Design d;
  opendesign(d, "M", lines, comments, true);
  additem(d, 4, kItemText);
  ASSERT_TRUE(setitemlines(d, 4, StrArray(0, 0), "usemessage", *std::make_unique<bstr>()));
  EXPECT_EQ(d.current.items(3).msgitem, 1);
  EXPECT_EQ(d.current.items(4).msgitem, 2);
  reorderitem(d, 3, 1);  // the menu before the edit item
  EXPECT_EQ(d.current.items(3).msgitem, 1);
  EXPECT_EQ(d.current.items(4).msgitem, 2);
  deleteitem(d, 3);
  EXPECT_EQ(d.current.items(3).msgitem, 1);
  compilesto(d);
}

}  // namespace
}  // namespace cdfkit
