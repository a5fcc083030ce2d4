#include "screen/window.h"

#include <random>

#include "platform/pc.h"
#include "screen/input.h"
#include "screen/progerror.h"
#include "support/screen_fixture.h"

namespace cdfkit {
namespace {

class WindowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    colortable(20);
    setpair(1, 0, 7);   // interior: black on grey
    setpair(2, 15, 1);  // frame: bright white on blue
    setpair(5, 14, 4);
    setpair(6, 15, 3);  // frame on cyan (shades 11 and 8)
    screenstate().displaytype = 2;
  }
};

TEST_F(WindowTest, FramedWindowWithTitleAndShadow) {
  auto w = rec(3, 5, 10, 2, 2 + 4 + 128, "Files");
  winopen(w, 1);
  EXPECT_EQ(w.number, 1);
  EXPECT_EQ(region(1, 3, 7, 18),
            "                \n"
            " ┌──Files───┐   \n"
            " │          │   \n"
            " │          │   \n"
            " └──────────┘   \n"
            "                \n"
            "                \n");
  // The title in the frame's colours reversed, the shadow's cells in 08.
  EXPECT_EQ(attrs(2, 4, 17), "1F 1F 1F F1 F1 F1 F1 F1 1F 1F 1F 1F 07 07");
  EXPECT_EQ(attrs(3, 4, 17), "1F 70 70 70 70 70 70 70 70 70 70 1F 08 08");
  EXPECT_EQ(attrs(6, 4, 17), "07 07 08 08 08 08 08 08 08 08 08 08 08 08");
  EXPECT_FALSE(platform::pc().video.cursor_visible);
}

TEST_F(WindowTest, FullScreenFrameDoesNotScroll) {
  fillpattern();
  auto original = video();
  auto w = rec(1, 1, 200, 200, 2 + 32);
  winopen(w, 1);
  EXPECT_EQ(w.row, 2);
  EXPECT_EQ(w.high, 23);
  EXPECT_EQ(region(1, 1, 1, 3), "╔══\n");
  EXPECT_EQ(region(24, 78, 25, 80), "MN║\n══╝\n");
  winclose(w.number);
  EXPECT_EQ(video(), original);
}

TEST_F(WindowTest, DoubleAndThreeDimensionalFrames) {
  auto d = rec(2, 2, 3, 1, 2 + 32);
  winopen(d, 1);
  auto raised = rec(2, 10, 3, 1, 2 + 8);
  winopen(raised, 5);  // frame in set 6: white on cyan, shades 11 and 8
  auto sunken = rec(2, 20, 3, 1, 2 + 16);
  winopen(sunken, 5);
  EXPECT_EQ(region(1, 1, 3, 25),
            "╔═══╗   ┌───┐     ┌───┐  \n"
            "║   ║   │   │     │   │  \n"
            "╚═══╝   └───┘     └───┘  \n");
  // Raised: top and left light, bottom and right dark; sunken the other way.
  EXPECT_EQ(attrs(1, 9, 13), "3B 3B 3B 3B 38");
  EXPECT_EQ(attrs(2, 9, 13), "3B 07 07 07 38");  // interior not cleared
  EXPECT_EQ(attrs(3, 9, 13), "3B 38 38 38 38");
  EXPECT_EQ(attrs(1, 19, 23), "38 38 38 38 3B");
  EXPECT_EQ(attrs(3, 19, 23), "38 3B 3B 3B 3B");
}

TEST_F(WindowTest, MonochromeReplacesThreeDimensionalFrames) {
  screenstate().displaytype = 0;
  EXPECT_EQ(framestyle(2 + 8), 2 + 32);
  EXPECT_EQ(framestyle(2 + 16 + 64), 2 + 64);
  EXPECT_EQ(framestyle(8), 8);  // no frame: left alone
  auto raised = rec(2, 2, 1, 1, 2 + 8);
  winopen(raised, 1);
  auto sunken = rec(2, 6, 1, 1, 2 + 16);
  winopen(sunken, 1);
  EXPECT_EQ(region(1, 1, 3, 8),
            "╔═╗ ┌─┐ \n"
            "║ ║ │ │ \n"
            "╚═╝ └─┘ \n");
  screenstate().displaytype = 2;
  EXPECT_EQ(framestyle(2 + 8), 2 + 8);
}

TEST_F(WindowTest, CornersJoinExistingLines) {
  // Boxes sharing edges: corners join the lines they land on; the lines
  // themselves overwrite what is there.
  auto a = rec(2, 2, 4, 2, 2 + 64);
  winopen(a, 1);
  auto b = rec(2, 7, 4, 2, 2 + 64);  // shares a's right edge
  winopen(b, 1);
  auto c = rec(5, 2, 9, 2, 2 + 64);  // shares the bottom edges of both
  winopen(c, 1);
  EXPECT_EQ(region(1, 1, 7, 12),
            "┌────┬────┐ \n"
            "│    │    │ \n"
            "│    │    │ \n"
            "├─────────┤ \n"
            "│         │ \n"
            "│         │ \n"
            "└─────────┘ \n");
  // Without the join bit the plain corner is drawn; a double frame does not
  // recognise single lines.
  auto d = rec(5, 15, 2, 1, 2);
  winopen(d, 1);
  auto e = rec(3, 15, 2, 1, 2 + 32 + 64);  // bottom corners on d's top corners
  winopen(e, 1);
  EXPECT_EQ(region(2, 14, 6, 17),
            "╔══╗\n"
            "║  ║\n"
            "╚══╝\n"
            "│  │\n"
            "└──┘\n");
}

TEST_F(WindowTest, JoiningTable) {
  // A top-left corner on each kind of existing character.
  struct Case {
    u8 existing;
    const char* drawn;
  } cases[] = {{0xC4, "┬"}, {0xB3, "├"}, {0xC0, "├"}, {0xBF, "┬"}, {0xD9, "┼"}, {0xC5, "┼"}, {'x', "┌"}};
  for (const auto& c : cases) {
    printat(10, 10, chr(c.existing));
    WindowRec f = rec(10, 10, 3, 3, 2 + 64);
    drawframe(f, 2);
    EXPECT_EQ(region(10, 10, 10, 10), std::string(c.drawn) + "\n") << int(c.existing);
  }
}

TEST_F(WindowTest, ShadeColours) {
  struct Case {
    int back, light, dark;
  } cases[] = {{0, 7, 8},   {6, 7, 0},   {3, 11, 8}, {7, 15, 8}, {1, 9, 0},  {5, 13, 0},
               {10, 15, 2}, {11, 15, 3}, {8, 7, 0},  {14, 7, 6}, {15, 7, 0}, {16, -1, -1}};
  for (const auto& c : cases) {
    int light = -1, dark = -1;
    shadecolors(c.back, light, dark);
    EXPECT_EQ(light, c.light) << c.back;
    EXPECT_EQ(dark, c.dark) << c.back;
  }
}

TEST_F(WindowTest, WinfitGeometry) {
  struct Case {
    WindowRec in;
    int row, col, wide, high;
  } cases[] = {
      {rec(5, 5, 5, 3, 0, "Files"), 5, 5, 9, 3},               // widened for " Files " + 2
      {rec(5, 5, 5, 3, 0, "  Files  "), 5, 5, 9, 3},           // blanks around do not count
      {rec(5, 5, 5, 3, 0, std::string(40, ' ')), 5, 5, 5, 3},  // blank title
      {rec(5, 5, 25, 3, 512), 5, 28, 25, 3},                   // 27.5 -> 28
      {rec(5, 5, 25, 3, 514), 5, 28, 25, 3},                   // 28.5 -> 28
      {rec(5, 5, 27, 3, 512), 5, 26, 27, 3},                   // 26.5 -> 26
      {rec(5, 5, 10, 30, 2), 2, 5, 10, 23},                    // cut and moved so the frame fits
      {rec(5, 5, 10, 4, 1024), 10, 5, 10, 4},                  // 10.5 -> 10
      {rec(0, 0, 0, 0, 0), 1, 1, 1, 1},
      {rec(25, 80, 10, 4, 6), 20, 68, 10, 4},  // frame and shadow at the corner
      {rec(25, 80, 10, 4, 4), 21, 69, 10, 4},
      {rec(2, 2, 200, 200, 6), 2, 2, 76, 22},
  };
  for (auto& c : cases) {
    WindowRec w = c.in;
    winfit(w);
    SCOPED_TRACE(testing::Message() << "style " << c.in.style << " wide " << int(c.in.wide));
    EXPECT_EQ(w.row, c.row);
    EXPECT_EQ(w.col, c.col);
    EXPECT_EQ(w.wide, c.wide);
    EXPECT_EQ(w.high, c.high);
  }
  EXPECT_EQ(screenstate().screencols, 80);
  EXPECT_EQ(screenstate().screenrows, 25);
}

TEST_F(WindowTest, WinfitKeepsToTheUsableArea) {
  screenstate().firstrow = 2, screenstate().screenrows = 23;  // rows 2..24
  screenstate().firstcol = 1, screenstate().screencols = 80;
  WindowRec w = rec(1, 1, 10, 40, 2 + 1024);
  winfit(w);
  EXPECT_EQ(w.row, 3);
  EXPECT_EQ(w.high, 21);
  WindowRec n = rec(1, 1, 10, 5, 1024);
  winfit(n);
  EXPECT_EQ(n.row, 10);  // (23 - 5) / 2 + 2 - 1
}

TEST_F(WindowTest, WincenterIgnoresTheAreaAndDecoration) {
  screenstate().firstrow = 5;
  WindowRec w = rec(1, 1, 25, 5, 6);
  wincenter(w);
  EXPECT_EQ(w.wide, 24);
  EXPECT_EQ(w.col, 29);
  EXPECT_EQ(w.row, 10);
}

// Any interleaving of openings and closings in stack order, with the top
// window moved and resized in between, gives back at every close exactly the
// screen that was there before the window opened.
TEST_F(WindowTest, StackRestoresTheScreenByteForByte) {
  std::mt19937 rng(7);
  const int styles[] = {0, 1, 2, 4, 6, 2 + 64, 6 + 128, 2 + 32 + 8, 6 + 16 + 128, 512 + 1024 + 6, 256};
  for (int round = 0; round < 30; ++round) {
    fillpattern();
    std::vector<std::vector<std::uint8_t>> before;
    std::vector<WindowRec> open;
    auto original = video();
    for (int step = 0; step < 40; ++step) {
      bool opening = open.empty() || (open.size() < 16 && rng() % 3 != 0);
      if (!open.empty() && rng() % 4 == 0) {
        // The top window moves, is resized or grows: its saved image follows.
        WindowRec& top = open.back();
        switch (rng() % 3) {
          case 0:
            top.row = static_cast<u8>(1 + rng() % 25), top.col = static_cast<u8>(1 + rng() % 80);
            winmove(top, 1);
            break;
          case 1:
            top.wide = static_cast<u8>(1 + rng() % 50), top.high = static_cast<u8>(1 + rng() % 15);
            winresize(top, 1);
            break;
          default:
            wingrow(top, static_cast<u8>(1 + rng() % 30), static_cast<u8>(1 + rng() % 10), 1);
            break;
        }
        continue;
      }
      if (opening) {
        WindowRec w = rec(1 + rng() % 25, 1 + rng() % 80, 1 + rng() % 40, 1 + rng() % 12,
                          styles[rng() % std::size(styles)], rng() % 2 ? "Title" : "");
        before.push_back(video());
        winopen(w, static_cast<i16>(rng() % 8));
        ASSERT_NE(w.number, 0);
        open.push_back(w);
      } else {
        if (rng() % 2)
          winclose(open.back().number);
        else
          wincloselast();
        ASSERT_EQ(video(), before.back()) << "round " << round << " step " << step;
        before.pop_back();
        open.pop_back();
      }
    }
    while (!open.empty()) {
      wincloselast();
      open.pop_back();
    }
    ASSERT_EQ(video(), original);
    EXPECT_TRUE(screenstate().savebuffer.empty());
    EXPECT_EQ(wintop(), 0);
  }
}

TEST_F(WindowTest, ClosingOutOfOrderKeepsTheOtherImages) {
  fillpattern();
  auto original = video();
  auto a = rec(3, 3, 10, 5, 6);
  winopen(a, 1);
  auto afterA = video();
  auto b = rec(5, 8, 10, 5, 2);  // over part of A
  winopen(b, 1);
  auto afterB = video();
  auto c = rec(15, 40, 20, 5, 6, "C");  // apart from both, saved behind them
  winopen(c, 1);

  // Closing A first writes A's saved screen over the part of B covering it.
  u8 an = a.number;
  winclose(a.number);
  EXPECT_EQ(a.number, 0);
  auto screen = video();
  for (int r = 1; r <= 25; ++r)
    for (int col = 1; col <= 80; ++col) {
      auto off = platform::cell_offset(r, col, 80);
      bool inA = r >= 2 && r <= 9 && col >= 2 && col <= 15;
      bool inB = r >= 4 && r <= 10 && col >= 7 && col <= 18;
      bool inC = r >= 14 && r <= 21 && col >= 39 && col <= 62;
      if (inA) {
        ASSERT_EQ(screen[off], original[off]) << r << "," << col;
      } else if (inB) {
        ASSERT_EQ(screen[off], afterB[off]) << r << "," << col;
      } else if (!inC) {
        ASSERT_EQ(screen[off], original[off]) << r << "," << col;
      }
    }
  // A closed slot is not closed twice.
  winclose(an);
  EXPECT_EQ(video(), screen);

  // C's image moved down in the buffer; closing it restores its cells.
  winclose(c.number);
  for (int r = 14; r <= 21; ++r)
    EXPECT_EQ(region(r, 39, r, 62), [&] {
      std::string s;
      for (int col = 39; col <= 62; ++col) s += cp437::glyph(original[platform::cell_offset(r, col, 80)]);
      return s + "\n";
    }());
  // B gives back what it covered when it opened, A's frame included.
  winclose(b.number);
  EXPECT_EQ(region(4, 7, 10, 18), [&] {
    platform::pc().video.memory.swap(afterA);
    auto s = region(4, 7, 10, 18);
    platform::pc().video.memory.swap(afterA);
    return s;
  }());
  EXPECT_TRUE(screenstate().savebuffer.empty());
}

TEST_F(WindowTest, OpenTwiceAndNamedSlots) {
  auto a = rec(3, 3, 5, 2, 2);
  winopen(a, 1);
  auto size = screenstate().savebuffer.size();
  winopen(a, 1);  // already open: nothing happens
  EXPECT_EQ(screenstate().savebuffer.size(), size);
  auto b = rec(10, 10, 5, 2, 2);
  b.number = 9;  // a free slot named by the caller is used
  winopen(b, 1);
  EXPECT_EQ(b.number, 9);
  EXPECT_EQ(wintop(), 9);
  EXPECT_EQ(screenstate().wintable(9).level, 2);
  u8 bad = 17;
  winclose(bad);  // beyond the table: nothing
  EXPECT_EQ(bad, 17);
  winreset();
  EXPECT_EQ(wintop(), 0);
  EXPECT_TRUE(screenstate().savebuffer.empty());
  EXPECT_EQ(region(9, 9, 9, 15), "┌─────┐\n");  // the screen is left as it is
}

TEST_F(WindowTest, SeventeenthWindowEndsTheProgram) {
  std::vector<WindowRec> w(17);
  for (int i = 0; i < 16; ++i) {
    w[i] = rec(2 + i, 2 + i * 2, 10, 3, 2);
    winopen(w[i], 1);
    ASSERT_EQ(w[i].number, i + 1);
  }
  int code = -1;
  const EndHookScope end([&](int c) {
    code = c;
    throw std::runtime_error("ended");
  });
  host().key('x');
  w[16] = rec(5, 5, 10, 3, 2);
  EXPECT_THROW(winopen(w[16], 1), std::runtime_error);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(host().row_text(1).substr(0, 41), "Maximum number of windows [ 16 ] exceeded");
  EXPECT_TRUE(host().script_done());  // the key was read
}

TEST_F(WindowTest, SeventeenthWindowExitsTheProcess) {
  EXPECT_EXIT(
      {
        for (int i = 0; i < 17; ++i) {
          auto w = rec(5, 5, 10, 3, 2);
          winopen(w, 1);
        }
      },
      testing::ExitedWithCode(1), "");
}

TEST_F(WindowTest, WinavoidPlacesBesideTheFixedWindow) {
  EXPECT_EQ(avoidpos(2, 5, 10, 2, 1, 5, 25), 19);   // below a window at the top
  EXPECT_EQ(avoidpos(0, 15, 8, 0, 1, 4, 25), 6);    // above one at the bottom
  EXPECT_EQ(avoidpos(6, 2, 60, 2, 1, 30, 80), 59);  // too wide for the space after: winfit clamps it
  EXPECT_EQ(avoidpos(6, 2, 76, 2, 1, 30, 80), 66);  // no room anywhere: still on the screen
  WindowRec a = rec(5, 10, 20, 10, 2);
  WindowRec b = rec(1, 1, 30, 5, 2);
  winavoid(a, b);
  EXPECT_EQ(b.row, 19);
  EXPECT_EQ(b.col, 42);

  bstr report;
  const ProgerrorScope sink([&](const bstr& m) { report = m; });
  WindowRec bad = rec(0, 10, 20, 10, 2);
  WindowRec c = rec(3, 4, 5, 6);
  winavoid(bad, c);
  EXPECT_EQ(report, "Row/Column Error in winavoid()");
  EXPECT_EQ(c.row, 3);
  EXPECT_EQ(c.col, 4);
}

TEST_F(WindowTest, MoveAndResizeKeepTheSavedScreen) {
  fillpattern();
  auto original = video();
  auto under = rec(8, 8, 30, 8, 6, "Under");
  winopen(under, 1);
  auto beforeTop = video();
  auto cell = [&](int r, int c) { return beforeTop[platform::cell_offset(r, c, 80)]; };
  auto w = rec(5, 5, 12, 4, 6 + 128, "Move");
  winopen(w, 1);

  // Overlapping move down and right: the frame is redrawn at the new place,
  // the cells left behind come back.
  w.row = 7, w.col = 9;
  winmove(w, 1);
  EXPECT_EQ(region(6, 8, 6, 21), "┌────Move────┐\n");
  EXPECT_EQ(platform::read_char(4, 4), cell(4, 4));
  EXPECT_EQ(platform::read_char(5, 7), cell(5, 7));

  // Smaller: a new frame inside the old area, the rest restored.
  w.wide = 8, w.high = 2;
  winresize(w, 1);
  EXPECT_EQ(region(9, 8, 9, 17), "└────────┘\n");
  EXPECT_EQ(platform::read_char(11, 12), cell(11, 12));
  EXPECT_EQ(platform::read_char(8, 21), cell(8, 21));

  // Larger: what the growth adds to the interior is cleared in set 1.
  w.wide = 20, w.high = 6;
  winresize(w, 1);
  EXPECT_EQ(region(11, 8, 11, 29), "│                    │\n");
  EXPECT_EQ(attrs(11, 9, 28), "70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70");
  wingrow(w, 25, 9, 1);
  EXPECT_EQ(w.wide, 25);
  EXPECT_EQ(w.high, 9);
  w.row = 18, w.col = 50;
  winmove(w, 1);
  EXPECT_EQ(w.row, 15);  // the frame and shadow must fit
  EXPECT_EQ(w.col, 50);
  winclose(w.number);
  EXPECT_EQ(video(), beforeTop);
  winclose(under.number);
  EXPECT_EQ(video(), original);
}

TEST_F(WindowTest, ResizeAgainstTheEdgeStaysInPlace) {
  auto w = rec(20, 70, 5, 2, 2);
  winopen(w, 1);
  w.high = 6;  // would be pushed up one row: stays, one row shorter
  winresize(w, 1);
  EXPECT_EQ(w.row, 20);
  EXPECT_EQ(w.high, 5);
  w.wide = 20;  // would be pushed left ten columns
  winresize(w, 1);
  EXPECT_EQ(w.col, 70);
  EXPECT_EQ(w.wide, 10);
  EXPECT_EQ(region(25, 69, 25, 80), "└──────────┘\n");
}

TEST_F(WindowTest, ShadowFollowsAMovedWindow) {
  fillpattern();
  auto w = rec(5, 5, 6, 2, 4 + 128);
  winopen(w, 1);
  w.col = 7;
  winmove(w, 1);
  // The shadow shows the pattern under the window, not the old interior.
  for (int r = 6; r <= 7; ++r)
    for (int c = 13; c <= 14; ++c) {
      auto ch = platform::read_char(r, c);
      EXPECT_EQ(ch, 'A' + (r * 7 + c) % 26) << r << "," << c;
      EXPECT_EQ(platform::read_attr(r, c), 0x08);
    }
}

TEST_F(WindowTest, ScrollIndicators) {
  auto w = rec(3, 3, 10, 5, 2 + 256);
  winopen(w, 1);
  i16 attr = 0;
  i32 hchars = 0, vchars = 0;
  scrollstyle(w, 2, attr, hchars, vchars);
  EXPECT_EQ(attr, 0x1F);
  EXPECT_EQ(hchars, 205 * 256 + 196);
  EXPECT_EQ(vchars, 186 * 256 + 179);
  hscrollbar(w, 30, 10, attr, hchars);
  vscrollbar(w, 1, 20, 6, attr, vchars);
  EXPECT_EQ(region(2, 2, 8, 13),
            "┌──────────┐\n"
            "│          ▲\n"
            "│          ║\n"
            "│          │\n"
            "│          │\n"
            "│          ▼\n"
            "└◄──═─────►┘\n");
  // Moving to the end: the old thumb becomes track again, the end marks go.
  hscrollbar(w, 30, 20, attr, hchars);
  vscrollbar(w, 1, 20, 16, attr, vchars);
  EXPECT_EQ(region(2, 2, 8, 13),
            "┌──────────┐\n"
            "│          ▲\n"
            "│          │\n"
            "│          │\n"
            "│          │\n"
            "│          ║\n"
            "└◄─────═───┘\n");
  // Contents that fit: only track, thumb at the start.
  hscrollbar(w, 5, 0, attr, hchars);
  EXPECT_EQ(region(8, 2, 8, 13), "└═─────────┘\n");

  // Sunken double frame: light shade, block thumbs.
  WindowRec s = rec(3, 3, 10, 5, 2 + 16 + 32);
  scrollstyle(s, 6, attr, hchars, vchars);
  EXPECT_EQ(attr, 0x3B);
  EXPECT_EQ(hchars, 219 * 256 + 205);
  EXPECT_EQ(vchars, 219 * 256 + 186);
  WindowRec none = rec(3, 3, 10, 5, 4);
  attr = 7;
  scrollstyle(none, 6, attr, hchars, vchars);
  EXPECT_EQ(attr, 7);
}

// A window the list opens itself is saved and given back on closing; one
// drawn into a window already open only gets its frame, and no slot. Both
// are fitted, also when the window is already open.
TEST_F(WindowTest, WinprepareOpensOrOnlyFrames) {
  fillpattern();
  auto original = video();
  auto own = rec(3, 5, 10, 2, kStyleBox | kStyleSelfOpen);
  winprepare(own, 1);
  EXPECT_EQ(own.number, 1);
  EXPECT_EQ(region(2, 4, 2, 15), "┌──────────┐\n");
  EXPECT_EQ(attrs(2, 4, 5), "1F 1F");  // the frame in set 2, as winopen draws it
  own.wide = 200;
  winprepare(own, 1);  // already open: fitted all the same
  EXPECT_EQ(own.wide, 78);
  EXPECT_EQ(screenstate().wintable(1).wide, 12);  // and not opened a second time
  winclose(own.number);
  EXPECT_EQ(video(), original);

  auto inner = rec(10, 20, 6, 1, kStyleBox);
  auto before = region(10, 20, 10, 25);
  winprepare(inner, 1);
  EXPECT_EQ(inner.number, 0);
  EXPECT_EQ(wintop(), 0);
  EXPECT_TRUE(screenstate().savebuffer.empty());
  EXPECT_EQ(region(9, 19, 9, 26), "┌──────┐\n");
  EXPECT_EQ(attrs(9, 19, 20), "1F 1F");
  EXPECT_EQ(region(10, 20, 10, 25), before);  // the interior is left as it is
}

TEST_F(WindowTest, WinclosedowntoLeavesTheWindowsBelow) {
  fillpattern();
  auto a = rec(3, 3, 5, 2, kStyleBox);
  winopen(a, 1);
  auto under = video();
  auto b = rec(4, 4, 5, 2, kStyleBox), c = rec(5, 5, 5, 2, kStyleBox);
  winopen(b, 1);
  winopen(c, 1);
  EXPECT_EQ(wincount(), 3);
  winclosedownto(1);
  EXPECT_EQ(wincount(), 1);
  EXPECT_EQ(wintop(), a.number);
  EXPECT_EQ(video(), under);
  winclosedownto(5);  // fewer open: nothing closed
  EXPECT_EQ(wincount(), 1);
}

}  // namespace
}  // namespace cdfkit
