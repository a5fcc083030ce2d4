#include "screen/screen.h"

#include <vector>

#include "platform/pc.h"
#include "screen/progerror.h"
#include "startup/toolkit.h"
#include "support/screen_fixture.h"

namespace cdfkit {
namespace {

using ScreenColors = ScreenTest;

TEST_F(ScreenColors, SetcolorSubstitutions) {
  struct Case {
    int fore, back, swap;
    int prevfore, prevback;  // curfore/curback before the call
    int attr, curfore, curback;
  } cases[] = {
      {0, 0, 0, 0, 0, 0x70, 0, 7},       // unknown set: black on light grey
      {0, 0, -1, 0, 0, 0x07, 7, 0},      // fixed up before the swap: grey on black
      {15, 9, 0, 0, 0, 0x9F, 31, 9},     // light background through bit 7
      {31, 2, 0, 0, 0, 0x2F, 15, 2},     // bit 16 dropped for a dark background
      {32, 1, 0, 14, 4, 0x1E, 14, 1},    // keep the current foreground
      {3, 32, 0, 14, 12, 0xC3, 19, 12},  // keep the current (light) background
      {1, 4, 5, 0, 0, 0x14, 4, 1},       // any nonzero swap exchanges
  };
  for (const auto& c : cases) {
    screenstate().curfore = static_cast<i16>(c.prevfore);
    screenstate().curback = static_cast<i16>(c.prevback);
    setcolor(static_cast<u8>(c.fore), static_cast<u8>(c.back), static_cast<i16>(c.swap));
    SCOPED_TRACE(testing::Message() << c.fore << "," << c.back << "," << c.swap);
    EXPECT_EQ(platform::pc().video.text_attr, c.attr);
    EXPECT_EQ(screenstate().curfore, c.curfore);
    EXPECT_EQ(screenstate().curback, c.curback);
  }
}

TEST_F(ScreenColors, ColourSetLookupFallsBackToBlackOnGrey) {
  colortable(3);
  setpair(2, 14, 1);
  setcolorset(2);
  EXPECT_EQ(platform::pc().video.text_attr, 0x1E);
  setcolorset(2, -1);
  EXPECT_EQ(platform::pc().video.text_attr, 0xE1);  // reversed: blue on yellow, through bit 7
  setcolorset(4);                                   // above the table's bound
  EXPECT_EQ(platform::pc().video.text_attr, 0x70);
  EXPECT_THROW(setcolorset(-1), BasicError);
}

TEST_F(ScreenColors, ScreencolorSplitsTheAttribute) {
  setcolor(15, 9, 0);
  printat(3, 4, "x");
  i16 fore = -1, back = -1;
  screencolor(3, 4, fore, back);
  EXPECT_EQ(fore, 31);
  EXPECT_EQ(back, 1);
  EXPECT_EQ(platform::cursor_row(), 3);  // the cursor is where the print left it
  EXPECT_EQ(platform::cursor_col(), 5);
}

TEST_F(ScreenTest, VideoSegmentFollowsTheMode) {
  struct Case {
    int mode;
    unsigned seg;
  } cases[] = {{3, 0xB800}, {7, 0xB000}, {13, 0xA000}, {19, 0xA000}, {8, 0xA000}, {0, 0xB800}, {12, 0xB800}};
  for (const auto& c : cases) {
    platform::pc().video.mode = static_cast<u8>(c.mode);
    videoseg();
    EXPECT_EQ(screenstate().videosegment, c.seg) << "mode " << c.mode;
  }
}

TEST_F(ScreenTest, ScreenRowsRoundTripInMonochromeMode) {
  platform::set_video_mode(7);
  fillpattern();
  auto before = video();
  WindowSlot slot;
  slot.row = 24, slot.col = 70, slot.wide = 11, slot.high = 2;
  bstr saved = getscreenrow(slot, 0) + getscreenrow(slot, 1);
  ASSERT_EQ(saved.size(), 44u);
  EXPECT_EQ(screenstate().videosegment, 0xB000);
  EXPECT_EQ(static_cast<u8>(saved[0]), platform::read_char(24, 70));
  EXPECT_EQ(static_cast<u8>(saved[23]), platform::read_attr(25, 70));
  setcolor(7, 0, 0);
  printat(24, 70, space(11));
  printat(25, 70, space(11));
  screenstate().savebuffer = "xx" + saved;
  slot.savepos = 3;
  putscreenrow(slot, 0);
  putscreenrow(slot, 1);
  EXPECT_EQ(video(), before);
}

TEST_F(ScreenTest, PrintInTheLastCellDoesNotScroll) {
  fillpattern();
  auto top = region(1, 1, 1, 80);
  setcolor(7, 1, 0);
  printat(25, 76, "12345");
  EXPECT_EQ(region(1, 1, 1, 80), top);
  EXPECT_EQ(region(25, 75, 25, 80), "Q12345\n");
  EXPECT_EQ(attrs(25, 79, 80), "17 17");
}

TEST_F(ScreenTest, BeepsAndBytes) {
  softbeep();
  errorbeep();
  clickbeep();
  const auto& t = host().tones();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].hz, 800);
  EXPECT_NEAR(t[0].seconds, 2 / 18.2, 1e-9);
  EXPECT_EQ(t[2].hz, 600);
  EXPECT_NEAR(t[2].seconds, 4 / 18.2, 1e-9);
  EXPECT_NEAR(t[3].seconds, 1 / 18.2, 1e-9);

  EXPECT_EQ(hibyte(0x1234), 0x12);
  EXPECT_EQ(lobyte(0x1234), 0x34);
  EXPECT_EQ(hibyte(219 * 256 + 205), 219);
  EXPECT_EQ(hibyte(-1), 0xFF);
  EXPECT_EQ(hinibble(0x9F), 9);
  EXPECT_EQ(lonibble(0x9F), 15);
  EXPECT_EQ(videomode(), 3);
}

// A command collects the reports and then starts its screen afresh: the
// reports still reach it, not the screen.
TEST_F(ScreenColors, ReportsStillCollectedAfterTheScreenIsReset) {
  std::vector<bstr> reports;
  {
    const ProgerrorScope sink([&reports](const bstr& m) { reports.push_back(m); });
    reset_toolkit();
    progerror("Invalid Listname: X");
  }
  EXPECT_EQ(reports, std::vector<bstr>{"Invalid Listname: X"});
  EXPECT_EQ(region(1, 1, 1, 20), std::string(20, ' ') + "\n");
}

}  // namespace
}  // namespace cdfkit
