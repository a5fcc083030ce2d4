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

TEST(Cp437, TextToUtf8AndBack) {
  // 128-255 are characters, the control bytes stay themselves.
  const std::string bytes(
      "Gr\x81\xE1"
      "e \x82\xA4\r\t\x1B~\x7F\xFF",
      14);
  const std::string utf8 =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xC3\xA9\xC3\xB1\r\t\x1B~\x7F\xC2\xA0";
  EXPECT_EQ(text_to_utf8(bytes), utf8);
  std::string back;
  TextError error;
  ASSERT_TRUE(text_from_utf8(utf8, back, &error)) << error.message;
  EXPECT_EQ(back, bytes);
  for (int c = 0; c < 256; ++c) {
    const std::string one(1, static_cast<char>(c));
    ASSERT_TRUE(text_from_utf8(text_to_utf8(one), back)) << c;
    EXPECT_EQ(back, one) << c;
  }
}

TEST(Cp437, TextFromUtf8NamesWhatItCannotTake) {
  struct Case {
    const char* utf8;
    bool control_glyphs;
    std::size_t column;
    std::string message;
  } cases[] = {
      {"ab\xE2\x82\xAC", false, 3, "character U+20AC \"\xE2\x82\xAC\" has no code page 437 form"},
      {"\xC3\xA9\xE4\xB8\xAD", false, 2, "character U+4E2D \"\xE4\xB8\xAD\" has no code page 437 form"},
      {"x\xC2\x9B", false, 2, "character U+009B has no code page 437 form"},  // C1: no character shown
      {"a\xC3(", false, 2, "bytes that are not valid UTF-8"},
      // A control code's glyph is no text character, unless asked for.
      {"\xE2\x86\x90", false, 1, "character U+2190 \"\xE2\x86\x90\" has no code page 437 form"},
      {"\xE2\x86\x90", true, 0, ""},
  };
  for (const auto& c : cases) {
    std::string bytes;
    TextError error;
    EXPECT_EQ(text_from_utf8(c.utf8, bytes, &error, c.control_glyphs), c.message.empty()) << c.utf8;
    EXPECT_EQ(error.column, c.column) << c.utf8;
    EXPECT_EQ(error.message, c.message) << c.utf8;
  }
  std::string bytes;
  ASSERT_TRUE(text_from_utf8("\xE2\x86\x90", bytes, nullptr, true));
  EXPECT_EQ(bytes, "\x1B");
}

}  // namespace
}  // namespace cdfkit::cp437
