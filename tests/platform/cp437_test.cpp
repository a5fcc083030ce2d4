#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace cdfkit::cp437 {
namespace {

TEST(Cp437, EveryCodeHasAGlyphAndRoundTrips) {
  for (int c = 1; c < 256; ++c) {
    char32_t u = to_unicode(static_cast<std::uint8_t>(c));
    EXPECT_TRUE(u >= 0x20 && u != 0x7F) << c;
    EXPECT_EQ(from_unicode(u), c) << c;
  }
  EXPECT_EQ(glyph(0), " ");
  EXPECT_EQ(to_utf8(std::string("\0\x1B\xC9", 3)), "\xE2\x90\x80\xE2\x86\x90\xE2\x95\x94");
  EXPECT_EQ(from_unicode(0x2400), 0);
  EXPECT_EQ(from_unicode(0x4E00), -1);
}

TEST(Cp437, Utf8Decoding) {
  std::string s = "a\xE2\x95\x94\xC3";
  std::size_t i = 0;
  EXPECT_EQ(decode_utf8(s, i), U'a');
  EXPECT_EQ(decode_utf8(s, i), 0x2554u);
  EXPECT_EQ(decode_utf8(s, i), 0xFFFDu);
  EXPECT_EQ(i, s.size());
}

}  // namespace
}  // namespace cdfkit::cp437
