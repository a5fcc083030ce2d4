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

TEST(Cp437, OnlyShortestFormsOfCharactersDecode) {
  struct Case {
    const char* bytes;
    char32_t want;
  } cases[] = {
      {"\xC0\xAF", 0xFFFD},            // "/" in two bytes
      {"\xC1\xBF", 0xFFFD},            //
      {"\xE0\x80\xAF", 0xFFFD},        // "/" in three
      {"\xE0\x9F\xBF", 0xFFFD},        // U+07FF in three
      {"\xF0\x82\x86\x90", 0xFFFD},    // U+2190 (ESC's glyph) in four
      {"\xF0\x8F\xBF\xBF", 0xFFFD},    // U+FFFF in four
      {"\xED\xA0\x80", 0xFFFD},        // U+D800, a surrogate
      {"\xED\xBF\xBF", 0xFFFD},        // U+DFFF
      {"\xF4\x90\x80\x80", 0xFFFD},    // U+110000
      {"\xF7\xBF\xBF\xBF", 0xFFFD},    //
      {"\xC2\x80", 0x80},              // the shortest forms at each length's edges
      {"\xDF\xBF", 0x7FF},             //
      {"\xE0\xA0\x80", 0x800},         //
      {"\xED\x9F\xBF", 0xD7FF},        //
      {"\xEE\x80\x80", 0xE000},        //
      {"\xF0\x90\x80\x80", 0x10000},   //
      {"\xF4\x8F\xBF\xBF", 0x10FFFF},  //
  };
  for (const auto& c : cases) {
    std::string s = c.bytes;
    std::size_t i = 0;
    EXPECT_EQ(decode_utf8(s, i), c.want) << s;
    EXPECT_EQ(i, c.want == 0xFFFD ? 1u : s.size()) << s;
  }
}

}  // namespace
}  // namespace cdfkit::cp437
