#include "stddlg/launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "cdf/cdfstore.h"
#include "platform/dos.h"
#include "platform/headless.h"
#include "platform/pc.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

const bstr ESC2 = "\x1b\x1b";

// A module's text as it stands in a definition file.
bstr module(const bstr& name, const std::vector<bstr>& lines) {
  bstr text = ESC2 + name + "\r\n";
  for (auto& l : lines) text += l + "\r\n";
  return text + ESC2 + "\r\n";
}

std::string cwd() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? buf : "";
}

unsigned mode(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

class Launcher : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    enter(dir.path());
    home = cwd();
  }
  void open(const bstr& text) {
    dir.write("MENU.CDF", text);
    cdfopen(dir.file("MENU.CDF"));
  }
  void add(i16 anchor, bstr item, bstr directory, bstr command) {
    bstr protect, name = "PROGS";
    i16 first = 4, second = 4;
    menushell(protect, name, anchor, item, directory, command, first, second);
  }
  // Runs "SHELL" line `line` with `protect` read-only meanwhile.
  void run(i16 line, bstr protect = "") {
    bstr name = "PROGS", item;
    i16 anchor = 0, first = static_cast<i16>(line + 1), second = 0;
    menushell(protect, name, anchor, item, directory, command, first, second);
  }
  StrArray lines(const bstr& name) {
    StrArray l, c;
    i32 s = 0, e = 0;
    EXPECT_TRUE(readmodule(name, l, c, s, e)) << name;
    return l;
  }
  std::vector<bstr> linelist(const bstr& name) {
    StrArray l = lines(name);
    std::vector<bstr> out;
    for (long i = 1; i <= l.ubound(); ++i) out.push_back(l(i));
    return out;
  }
  // Every cell different from its neighbours, so that a misplaced restore shows.
  static void fillpattern() {
    auto& v = platform::pc().video;
    for (std::size_t i = 0; i < v.memory.size(); i += 2) {
      v.memory[i] = static_cast<std::uint8_t>('A' + (i / 2) % 26);
      v.memory[i + 1] = static_cast<std::uint8_t>((i / 2 * 7) & 0x7F);
    }
  }

  testing::TempDir dir;
  std::string home;
  bstr directory, command;
};

TEST_F(Launcher, AddsTheItemBehindTheAnchorsSiblingsWithASeparatorWhenItHasNone) {
  const std::vector<bstr> menu = {"Files", ".Open", ".Save", "Tools", ".Editor", "..Options", "Help"};
  struct Case {
    i16 anchor;
    std::vector<bstr> expect;
  } cases[] = {
      // Open and Save are siblings: the new item goes behind them.
      {2, {"Files", ".Open", ".Save", ".Calc", "Tools", ".Editor", "..Options", "Help"}},
      // Editor has no sibling after it: a separator first, and its sub-menu
      // stays with it.
      {5, {"Files", ".Open", ".Save", "Tools", ".Editor", "..Options", ".-", ".Calc", "Help"}},
      {6, {"Files", ".Open", ".Save", "Tools", ".Editor", "..Options", "..-", "..Calc", "Help"}},
      {7, {"Files", ".Open", ".Save", "Tools", ".Editor", "..Options", "Help", "-", "Calc"}},
  };
  for (const auto& c : cases) {
    cdfclose();
    open(module("PROGS", menu));
    add(c.anchor, "Calc", "C:\\TOOLS", "bc -l");
    EXPECT_EQ(linelist("PROGS"), c.expect) << "anchor " << c.anchor;
    EXPECT_EQ(linelist("SHELL"), std::vector<bstr>{"\"C:\\TOOLS\"\"bc -l\""});
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(Launcher, AddingKeepsCommentsWithTheirLinesAndAppendsToShellInOrder) {
  open(module("PROGS", {"Editor         ' the editor", "Mail"}) + module("OTHER", {"x"}));
  add(1, "Calc", "C:\\TOOLS", "bc");
  add(1, "Shell", "", "sh -i");
  // A new "SHELL" goes in front of the file; the second program is its
  // second line.
  EXPECT_EQ(dir.read("MENU.CDF"),
            module("SHELL", {"\"C:\\TOOLS\"\"bc\"", "\"\"\"sh -i\""}) +
                module("PROGS", {"Editor         ' the editor", "Mail", "Calc", "Shell"}) +
                module("OTHER", {"x"}));
}

TEST_F(Launcher, AddsNothingForTextsItsLinesCannotKeep) {
  const bstr text = module("PROGS", {"Editor"});
  open(text);
  struct Case {
    bstr item, directory, command;
  } cases[] = {
      {"", "C:\\", "ls"},        {"List", "C:\\", ""},           {"A, B", "C:\\", "ls"},
      {".Hidden", "C:\\", "ls"}, {"Don't", "C:\\", "ls"},        {"List", "C:\\", "ls \"x\""},
      {"List", "C:\\\"", "ls"},  {"List", "C:\\", "ls\r\nrm x"}, {"Two\r\nlines", "C:\\", "ls"},
  };
  for (auto& c : cases) add(1, c.item, c.directory, c.command);
  EXPECT_EQ(dir.read("MENU.CDF"), text);
}

TEST_F(Launcher, RunsTheProgramInItsDirectoryAndGivesTheScreenBackCellByCell) {
  // Shell characters in the directory's name do nothing: the directory is
  // entered, never given to the shell.
  std::filesystem::create_directory(dir.file("tools; touch pwned"));
  dir.write("DATA.TXT", "keep");
  ::chmod(dir.file("DATA.TXT").c_str(), 0640);
  open(module("SHELL", {"\"\"\"true\"", "\"TOOLS; TOUCH PWNED\"\"pwd; stat -c %a ../DATA.TXT; exit 3\""}) +
       module("PROGS", {"Editor"}));
  fillpattern();
  platform::locate(7, 9);
  platform::show_cursor(false);
  const auto before = platform::pc().video.memory;

  run(2, dir.file("DATA.TXT"));

  EXPECT_EQ(directory, "TOOLS; TOUCH PWNED");
  EXPECT_EQ(command, "pwd; stat -c %a ../DATA.TXT; exit 3");
  ASSERT_EQ(host.programs().size(), 1u);
  const auto& p = host.programs()[0];
  EXPECT_EQ(p.dir, home + "/tools; touch pwned");
  EXPECT_EQ(p.output, p.dir + "\n440\n") << "read-only while it runs";
  EXPECT_EQ(p.status, 3);
  EXPECT_TRUE(p.cursor_shown);
  EXPECT_EQ(p.cursor_row, 1);
  EXPECT_EQ(p.cursor_col, 1);

  EXPECT_TRUE(platform::pc().video.memory == before) << "the screen as it was, whatever the exit status";
  EXPECT_EQ(platform::cursor_row(), 7);
  EXPECT_EQ(platform::cursor_col(), 9);
  EXPECT_FALSE(platform::pc().video.cursor_visible);
  EXPECT_TRUE(platform::pc().video.bright_background);
  EXPECT_EQ(cwd(), home);
  EXPECT_EQ(mode(dir.file("DATA.TXT")), 0640u);
  EXPECT_FALSE(std::filesystem::exists(dir.file("pwned")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("tools; touch pwned/pwned")));
  EXPECT_TRUE(reports.empty());
}

TEST_F(Launcher, ProtectFileGetsBackExactlyTheAttributesItHad) {
  open(module("SHELL", {"\"\"\"stat -c %a DATA.TXT\""}));
  dir.write("DATA.TXT", "keep");
  for (unsigned m : {0600u, 0664u, 0444u, 0400u}) {
    ::chmod(dir.file("DATA.TXT").c_str(), m);
    run(1, "DATA.TXT");
    EXPECT_EQ(mode(dir.file("DATA.TXT")), m) << std::oct << m;
  }
  ASSERT_EQ(host.programs().size(), 4u);
  const char* during[] = {"400\n", "444\n", "444\n", "400\n"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(host.programs()[static_cast<std::size_t>(i)].output, during[i]);
}

TEST_F(Launcher, ProgramWhoseDirectoryCannotBeEnteredIsNotStarted) {
  dir.write("DATA.TXT", "keep");
  ::chmod(dir.file("DATA.TXT").c_str(), 0640);
  open(module("SHELL",
              {"\"C:\\NO\\SUCH\\DIR\"\"touch ran\"", "\"Q:\\\"\"touch ran\"", "\"DATA.TXT\"\"touch ran\""}));
  fillpattern();
  const auto before = platform::pc().video.memory;
  for (i16 line = 1; line <= 3; ++line) {
    run(line, "DATA.TXT");
    EXPECT_EQ(mode(dir.file("DATA.TXT")), 0640u) << line;
  }
  EXPECT_TRUE(host.programs().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.file("ran")));
  EXPECT_EQ(cwd(), home);
  EXPECT_TRUE(platform::pc().video.memory == before);
}

TEST_F(Launcher, CommandReachesTheShellAsUtf8) {
  open(module("SHELL", {"\"\"\"echo caf\x82\tbar\""}));
  run(1);
  ASSERT_EQ(host.programs().size(), 1u);
  EXPECT_EQ(host.programs()[0].command, "echo caf\xC3\xA9\tbar") << "a tab stays a tab";
  EXPECT_EQ(host.programs()[0].output, "caf\xC3\xA9 bar\n");
}

TEST_F(Launcher, AMissingShellLineIsReportedAndRunsNothing) {
  open(module("SHELL", {"\"\"\"true\""}));
  run(2);
  run(0);
  cdfclose();
  open(module("PROGS", {"Editor"}));
  run(1);
  EXPECT_EQ(reports, (std::vector<bstr>{"No program in SHELL line 2", "No program in SHELL line 0",
                                        "Invalid Listname: SHELL"}));
  EXPECT_TRUE(host.programs().empty());
}

TEST_F(Launcher, AShellLineWithoutItsCommandRunsNothing) {
  // Unquoted, or the directory alone: the interpreter is not started empty,
  // and the protect file is not touched.
  dir.write("DATA.TXT", "x");
  ::chmod(dir.file("DATA.TXT").c_str(), 0640);
  open(module("SHELL", {"ls -l", "\"C:\\\\\""}));
  run(1, "DATA.TXT");
  run(2, "DATA.TXT");
  EXPECT_EQ(reports, (std::vector<bstr>{"No program in SHELL line 1", "No program in SHELL line 2"}));
  EXPECT_TRUE(host.programs().empty());
  EXPECT_EQ(mode(dir.file("DATA.TXT")), 0640u);
}

}  // namespace
}  // namespace cdfkit
