#include "platform/screen_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace cdfkit::platform {
namespace {

// A small screen with what pictures must get right: a double frame with a
// single-line divider and its joins, a title, a shadow (dark grey on black
// over what lies beneath), block and shade characters, bit 7 on a button,
// characters that need escaping, and the attributes only a monochrome
// display tells apart (underline, reverse, intense, invisible).
VideoState known_screen(std::uint8_t mode, bool bright) {
  VideoState v;
  v.mode = mode;
  v.bright_background = bright;
  v.rows = 8;
  v.cols = 24;
  v.memory.assign(static_cast<std::size_t>(v.rows * v.cols * 2), 0);
  auto put = [&](int row, int col, const std::string& bytes, std::uint8_t attr) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      auto off = cell_offset(row, col + static_cast<int>(i), v.cols);
      v.memory[off] = static_cast<std::uint8_t>(bytes[i]);
      v.memory[off + 1] = attr;
    }
  };
  auto line = [](char first, char fill, int n, char joint, char last) {
    std::string s = first + std::string(16, fill) + last;
    if (joint) s[static_cast<std::size_t>(n)] = joint;
    return s;
  };
  for (int r = 1; r <= v.rows; ++r) put(r, 1, std::string(24, '\xB0'), 0x17);  // the desktop, shaded
  // A window at rows 2..6, columns 3..20.
  put(2, 3, line('\xC9', '\xCD', 0, 0, '\xBB'), 0x3F);  // ╔════════════════╗
  put(2, 7, " Hi <&> ", 0x3F);
  put(3, 3, line('\xBA', ' ', 0, 0, '\xBA'), 0x30);
  put(3, 5, "\x01\xDB\xDC\xDF\xDD\xDE\xB1\xB2 x", 0x30);  // ☺█▄▀▌▐▒▓ x
  put(4, 3, line('\xC7', '\xC4', 8, '\xC2', '\xB6'), 0x3F);  // ╟───────┬────────╢
  put(5, 3, line('\xBA', ' ', 8, '\xB3', '\xBA'), 0x30);
  put(5, 5, "\x10 OK \x11", 0xF0);  // bit 7: bright background or blink
  put(5, 13, "mono", 0x01);         // underlined on a monochrome display
  for (int r : {3, 5}) put(r, 3, "\xBA", 0x3F), put(r, 20, "\xBA", 0x3F);
  put(5, 11, "\xB3", 0x3F);
  put(6, 3, line('\xC8', '\xCD', 8, '\xCF', '\xBC'), 0x3F);  // ╚═══════╧════════╝
  for (int r = 3; r <= 6; ++r) put(r, 21, "\xB0\xB0", 0x08);  // the shadow, right and below
  put(7, 5, std::string(18, '\xB0'), 0x08);
  put(8, 1, "rev", 0x70);
  put(8, 5, "int", 0x0F);
  put(8, 9, "gone", 0x00);
  put(8, 14, "blinks", 0x8E);
  return v;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Compares with the reviewed picture in tests/platform/expected; with
// CDFKIT_UPDATE_EXPECTED=1 writes it there instead, for review.
void expect_picture(const std::string& name, const std::string& picture) {
  std::string path = std::string(CDFKIT_SOURCE_DIR) + "/tests/platform/expected/" + name;
  if (const char* update = std::getenv("CDFKIT_UPDATE_EXPECTED"); update && *update == '1') {
    std::ofstream(path, std::ios::binary) << picture;
    return;
  }
  std::string expected = read_file(path);
  ASSERT_FALSE(expected.empty()) << "no expected picture " << path;
  EXPECT_EQ(picture, expected) << "the picture differs from " << path
                               << " (CDFKIT_UPDATE_EXPECTED=1 rewrites it for review)";
}

struct Case {
  const char* name;
  std::uint8_t mode;
  bool bright;
};

TEST(ScreenPicture, MatchesTheReviewedPictures) {
  for (const Case& c :
       {Case{"colour-bright", 3, true}, Case{"colour-blink", 3, false}, Case{"mono", 7, false}}) {
    SCOPED_TRACE(c.name);
    VideoState v = known_screen(c.mode, c.bright);
    expect_picture(std::string(c.name) + ".svg", screen_svg(v));
    expect_picture(std::string(c.name) + ".html", screen_html(v));
  }
}

// What the reviewed files show, said once more where a regenerated file
// could slip through review.
TEST(ScreenPicture, BitSevenIsBrightBackgroundOrBlink) {
  std::string bright = screen_html(known_screen(3, true));
  std::string blink = screen_html(known_screen(3, false));
  EXPECT_NE(bright.find("color:#000000;background:#ffffff\">\xE2\x96\xBA OK"), std::string::npos);  // ► OK
  EXPECT_EQ(bright.find("<span class=\"blink\">"), std::string::npos);
  EXPECT_NE(blink.find("color:#000000;background:#aaaaaa\"><span class=\"blink\">\xE2\x96\xBA OK"),
            std::string::npos);
}

TEST(ScreenPicture, TextIsEscapedAndFramesAreShapes) {
  VideoState v = known_screen(3, true);
  std::string svg = screen_svg(v);
  EXPECT_NE(svg.find("Hi &lt;&amp;&gt;"), std::string::npos);
  EXPECT_EQ(svg.find("\xE2\x95\x90"), std::string::npos);  // no ═ glyph: drawn as lines
  EXPECT_NE(svg.find("<path d=\"M"), std::string::npos);
  EXPECT_NE(svg.find("width=\"216\" height=\"128\""), std::string::npos);  // 24 x 8 cells of 9 x 16
}

}  // namespace
}  // namespace cdfkit::platform
