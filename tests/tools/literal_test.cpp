// The escapes of the texts the commands print: the C-style literals of cdf
// menu, shell, field and compile, and the shell's texts of cdf run and box.
#include "tools/literal.h"

#include <gtest/gtest.h>

namespace cdfkit::tools {
namespace {

TEST(EscapedText, NothingATerminalActsOnGetsThrough) {
  struct Case {
    bstr in;
    bool quotes, glyphs;
    std::string out;
  };
  const Case cases[] = {
      {bstr("a\r\n\x1b", 4) + '\0' + "\x07\x7f", false, false, "a\\r\\n\\e\\0\\x07\\x7F"},
      {"\xb3\xfa", false, false, "\\xB3\\xFA"},
      {"\xb3\xfa", false, true, "│·"},
      {"\x9b[2J", false, true, "¢[2J"},  // the code page's character, no CSI
      {"a\\b\"c", false, false, "a\\b\"c"},
      {"a\\b\"c", true, false, "a\\\\b\\\"c"},
      {"\x01\x1f", true, true, "\\x01\\x1F"},
  };
  for (const auto& c : cases) EXPECT_EQ(escaped_text(c.in, c.quotes, c.glyphs), c.out) << c.out;
  EXPECT_EQ(cliteral("say \"hi\"\\\r\n\xb3"), "\"say \\\"hi\\\"\\\\\\r\\n\\xB3\"");
}

}  // namespace
}  // namespace cdfkit::tools
