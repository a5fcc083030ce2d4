#include "viewer/textmodule.h"

#include <gtest/gtest.h>

#include "cdf/cdfstore.h"
#include "platform/dos.h"
#include "screen/progerror.h"
#include "startup/toolkit.h"
#include "support/screen_fixture.h"
#include "support/tempdir.h"
#include "util/globals.h"
#include "viewer/viewer.h"

namespace cdfkit {
namespace {

const bstr E = "\x1b\x1b";

class TextModuleTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    reset_toolkit();
    platform::reset_dos();
    set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
    colortable(40);
  }
  void TearDown() override {
    set_progerror_sink(nullptr);
    reset_toolkit();
    ScreenTest::TearDown();
  }
  void open(const bstr& text) {
    reset_toolkit();
    platform::reset_dos();
    cdfopen(dir.write("T.CDF", text));
  }
  // The lines as the whole lookup gives them, tabs expanded.
  static std::vector<bstr> looked_up(const bstr& name, bool& found) {
    StrArray lines;
    found = readtextmodule(name, lines);
    std::vector<bstr> v;
    for (long i = 1; found && i <= lines.ubound(); ++i) v.push_back(lines(i));
    return v;
  }
  static std::vector<bstr> indexed(const bstr& name, bool& found, long first_screen) {
    TextModule m;
    found = m.open(name, first_screen);
    if (!found) return {};
    m.finish();
    found = !m.missing();
    return m.read(1, m.known() + 5);
  }

  std::vector<bstr> reports;
  testing::TempDir dir;
};

// The index gives the lines the whole lookup gives, whatever the file's
// layout: indented end markers, empty lines before the end, comments and
// tabs, a missing end marker, an end marker in the header line, a later
// header of the same name taking over, lines longer than a piece read.
TEST_F(TextModuleTest, GivesTheLinesOfTheWholeLookup) {
  const bstr big(70000, 'w');
  struct Case {
    const char* what;
    bstr file;
  } cases[] = {
      {"plain", E + "M\r\na\r\nb\r\n" + E + "\r\n"},
      {"remark in the header", E + "M  remark\r\na\r\n" + E + "\r\n"},
      {"indented end", E + "M\r\na\r\n   " + E + "\r\n"},
      {"empty lines before the end", E + "M\r\na\r\n\r\n\r\n" + E + "\r\n"},
      {"only empty lines", E + "M\r\n\r\n\r\n" + E + "\r\n"},
      {"no lines", E + "M\r\n" + E + "\r\n"},
      {"comments and tabs", E + "M\r\na\tb 'note\r\n\"it's\" x\r\n\t\tz\r\n" + E + "\r\n"},
      {"lone CR inside a line", E + "M\r\na\rb\r\n" + E + "\r\n"},
      {"end marker with text behind", E + "M\r\na\r\n" + E + "x\r\nb\r\n" + E + " after\r\n"},
      {"no end marker", E + "M\r\na\r\nb\r\n"},
      {"no line break behind the header", E + "M"},
      {"end marker in the header line", E + "M  " + E + "\r\na\r\n" + E + "\r\n"},
      {"a later header takes over", E + "M\r\nold\r\n" + E + "\r\n" + E + "M\r\nnew\r\n" + E + "\r\n"},
      {"header inside the module", E + "M\r\nold\r\n" + E + "M\r\nnew\r\n" + E + "\r\n"},
      {"end at the file's end", E + "M\r\na\r\n" + E},
      {"long lines", E + "M\r\n" + big + "\r\nb\r\n" + big + "x\r\n" + E + "\r\n"},
      {"behind other modules", E + "N\r\nn\r\n" + E + "\r\n  " + E + "M\r\nm\r\n" + E + "\r\n"},
  };
  for (const auto& c : cases) {
    open(c.file);
    bool want_found = false, got_found = false;
    const std::vector<bstr> want = looked_up("M", want_found);
    for (long first_screen : {1L, 100L}) {
      const std::vector<bstr> got = indexed("M", got_found, first_screen);
      EXPECT_EQ(got_found, want_found) << c.what;
      EXPECT_EQ(got, want) << c.what;
    }
  }
}

// Opening reads what the first screen needs; the count is reckoned until
// the rest is indexed, then exact.
TEST_F(TextModuleTest, OpensOnTheFirstScreenAndIndexesOnDemand) {
  bstr file = E + "Text\r\n";
  for (int i = 1; i <= 50000; ++i) file += "line " + std::to_string(i) + "\r\n";
  open(file + E + "\r\n");
  TextModule m;
  ASSERT_TRUE(m.open("Text", 23));
  EXPECT_FALSE(m.complete());
  EXPECT_GE(m.known(), 23);
  EXPECT_LT(m.known(), 50000);
  EXPECT_GT(m.estimate(), 40000);
  EXPECT_LT(m.estimate(), 80000);
  EXPECT_EQ(m.read(1, 2), (std::vector<bstr>{"line 1", "line 2"}));
  EXPECT_EQ(m.read(40000, 1), std::vector<bstr>{"line 40000"});
  m.finish();
  EXPECT_TRUE(m.complete());
  EXPECT_EQ(m.known(), 50000);
  EXPECT_EQ(m.estimate(), 50000);
  EXPECT_EQ(m.read(49999, 5), (std::vector<bstr>{"line 49999", "line 50000"}));
  TextModule none;
  EXPECT_FALSE(none.open("Tex", 23));
}

// More lines than 16 bits count: the viewer still reaches the end, and the
// scroll bar shows where it is.
TEST_F(TextModuleTest, TheViewerReachesTheEndOfModulesBeyond32767Lines) {
  bstr file = E + "Text\r\n";
  for (int i = 1; i <= 40000; ++i) file += "line " + std::to_string(i) + "\r\n";
  open(file + E + "\r\n");
  struct Case {
    std::vector<int> scans;
    std::string top;
  } cases[] = {
      {{117}, "line 39991"},          // Ctrl+End
      {{117, 72}, "line 39990"},      // and Up
      {{117, 73, 81}, "line 39991"},  // Page Up, Page Down
  };
  for (const auto& c : cases) {
    platform::HeadlessHost h;
    platform::set_host(&h);
    for (int scan : c.scans) h.key(0, static_cast<u8>(scan));
    h.key(27);
    WindowRec w = rec(3, 3, 20, 10, 0x0122);
    EXPECT_EQ(viewmodule(w, "Text", 0, bstr(1, 27), 25), 27);
    EXPECT_EQ(region(3, 3, 3, 12), c.top + std::string(10 - c.top.size(), ' ') + "\n");
    EXPECT_EQ(platform::read_char(3, 23), 30);    // more above
    EXPECT_EQ(platform::read_char(12, 23), 219);  // the thumb at the bottom
  }
  platform::set_host(&host());
  EXPECT_TRUE(reports.empty());
}

// A header without an end marker behind it is no module: found out once
// the text is indexed, reported, and the viewer shows an empty text.
TEST_F(TextModuleTest, AMissingEndMarkerIsReportedOnceIndexed) {
  bstr file = E + "Text\r\n";
  for (int i = 1; i <= 2000; ++i) file += "line " + std::to_string(i) + "\r\n";
  open(file);
  host().key(27);
  WindowRec w = rec(3, 3, 20, 10, 0x0122);
  EXPECT_EQ(viewmodule(w, "Text", 0, bstr(1, 27), 25), 27);
  EXPECT_EQ(reports, std::vector<bstr>{"Invalid Listname: Text"});
  EXPECT_EQ(region(3, 3, 3, 12), std::string(10, ' ') + "\n");
}

}  // namespace
}  // namespace cdfkit
