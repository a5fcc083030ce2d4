#include "util/cdftext.h"

#include <gtest/gtest.h>

namespace cdfkit {
namespace {

TEST(CdfText, EveryByteSurvivesTheRoundTrip) {
  bstr all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  // Line ends in every arrangement: CR LF, lone CR, lone LF, LF CR, CR CR LF.
  bstr file = all + "\r\n" + all + "\r" + "x\n" + "\n\r" + "\r\r\n" + "\x1B\x1B" + "end\r";
  std::string text = cdf_to_text(file);
  bstr back;
  std::string error;
  ASSERT_TRUE(text_to_cdf(text, back, error)) << error;
  EXPECT_EQ(back, file);
}

TEST(CdfText, ReadableForm) {
  EXPECT_EQ(cdf_to_text(bstr("\x1B\x1BName\r\n\x1B\0|C\tx\r\n", 16)),
            "\xE2\x86\x90\xE2\x86\x90Name\n\xE2\x86\x90\xE2\x90\x80|C\tx\n");
  EXPECT_EQ(cdf_to_text("a\rb\nc"),
            "a\xE2\x99\xAA"
            "b\xE2\x97\x99"
            "c");
  EXPECT_EQ(cdf_to_text("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
}

TEST(CdfText, ImportAcceptsEditorLineEnds) {
  bstr bytes;
  std::string error;
  ASSERT_TRUE(text_to_cdf("a\r\nb\n\xE2\x97\x8B", bytes, error));  // CR LF text, the glyph of TAB
  EXPECT_EQ(bytes, "a\r\nb\r\n\t");
}

TEST(CdfText, ImportErrorsNameTheLine) {
  struct Case {
    std::string text, message;
  } cases[] = {
      {"ok\nok\nthe \xE2\x82\xAC sign\n",
       "line 3, column 5: character U+20AC \"\xE2\x82\xAC\" has no code page 437 glyph"},
      {"\xC3(", "line 1, column 1: bytes that are not valid UTF-8"},
      {"a\n\rb", "line 2, column 1: character U+000D has no code page 437 glyph"},
      {"\xEF\xBF\xBD", "line 1, column 1: character U+FFFD \"\xEF\xBF\xBD\" has no code page 437 glyph"},
  };
  for (auto& c : cases) {
    bstr bytes;
    std::string error;
    EXPECT_FALSE(text_to_cdf(c.text, bytes, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

}  // namespace
}  // namespace cdfkit
