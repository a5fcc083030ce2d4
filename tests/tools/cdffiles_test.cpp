// Definition files in the readable text form, as the commands open them: the
// toolkit reads CDF bytes, write-backs keep the file text and are refused,
// as for a CDF file, when the module changed meanwhile.
#include "tools/cdffiles.h"

#include <gtest/gtest.h>

#include "cdf/cdfstore.h"
#include "screen/progerror.h"
#include "startup/toolkit.h"
#include "support/tempdir.h"

namespace cdfkit::tools {
namespace {

using testing::TempDir;

const std::string kText =
    "notes\n\xE2\x86\x90\xE2\x86\x90"
    "ASK\n\"Gr\xC3\xBC\xC3\x9F"
    "e\"\n\xE2\x86\x90\xE2\x86\x90\n";

class TextForm : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_toolkit();
    set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
  }
  void TearDown() override {
    reset_toolkit();
    set_progerror_sink(nullptr);
  }
  TempDir dir;
  std::vector<bstr> reports;
};

TEST_F(TextForm, ReadAsCdfBytesAndWrittenBackAsText) {
  const std::string path = dir.write("ask.cdf.txt", kText);
  ASSERT_TRUE(open_definition(path));
  StrArray lines(0, 0), comments;
  i32 start = 0, end = 0;
  ASSERT_TRUE(readmodule("ASK", lines, comments, start, end));
  ASSERT_EQ(lines.ubound(), 1);
  EXPECT_EQ(lines(1),
            "\"Gr\x81\xE1"
            "e\"");
  StrArray changed = lines;
  changed(1) = "\"\x82t\x82\"";
  ASSERT_TRUE(storemodule("ASK", lines, comments, changed, comments, start, end));
  EXPECT_EQ(dir.read("ask.cdf.txt"),
            "notes\n\xE2\x86\x90\xE2\x86\x90"
            "ASK\n\"\xC3\xA9t\xC3\xA9\"\n\xE2\x86\x90\xE2\x86\x90\n");
  EXPECT_TRUE(reports.empty());
}

TEST_F(TextForm, ModuleChangedMeanwhileIsNotWritten) {
  const std::string path = dir.write("ask.cdf.txt", kText);
  ASSERT_TRUE(open_definition(path));
  StrArray lines(0, 0), comments;
  i32 start = 0, end = 0;
  ASSERT_TRUE(readmodule("ASK", lines, comments, start, end));
  // An editor saves another text meanwhile.
  const std::string edited =
      "\xE2\x86\x90\xE2\x86\x90"
      "ASK\n\"other\"\n\xE2\x86\x90\xE2\x86\x90\n";
  dir.write("ask.cdf.txt", edited);
  StrArray changed = lines;
  changed(1) = "\"mine\"";
  EXPECT_FALSE(storemodule("ASK", lines, comments, changed, comments, start, end));
  EXPECT_EQ(dir.read("ask.cdf.txt"), edited);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("changed since it was read: nothing written"), bstr::npos) << reports[0];
}

TEST_F(TextForm, ACharacterWithoutGlyphIsReportedAtItsPlace) {
  const std::string path =
      dir.write("bad.txt", "\xE2\x86\x90\xE2\x86\x90X\n\tab \xE2\x82\xAC\n\xE2\x86\x90\xE2\x86\x90\n");
  CdfTextError error;
  EXPECT_FALSE(open_definition(path, &error));
  EXPECT_EQ(cdfstate().cdffile(0), 0);
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.column, 5);
  EXPECT_EQ(error.message, "character U+20AC \"\xE2\x82\xAC\" has no code page 437 glyph");
  // A CDF file is opened as it is, whatever it holds.
  const std::string cdf = dir.write("ok.cdf",
                                    "\x1b\x1b"
                                    "ASK\r\n\xE2\x82\xAC\r\n\x1b\x1b\r\n");
  ASSERT_TRUE(open_definition(cdf));
  StrArray lines(0, 0), comments;
  i32 start = 0, end = 0;
  ASSERT_TRUE(readmodule("ASK", lines, comments, start, end));
  EXPECT_EQ(lines(1), "\xE2\x82\xAC");
}

}  // namespace
}  // namespace cdfkit::tools
