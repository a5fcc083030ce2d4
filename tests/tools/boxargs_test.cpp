// The command line of `cdf box` read as dialog reads its own: the box's
// arguments wherever the common options stand, "--" shielding the next
// argument, --file's quoting, the counts each box takes, and the exit codes
// the DIALOG_* variables change.
#include "tools/boxargs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/tempdir.h"

namespace cdfkit::tools {
namespace {

TEST(BoxArguments, CommonOptionsBeforeAndAfterTheBox) {
  BoxArguments a;
  std::string error;
  ASSERT_TRUE(read_box_arguments(
      {"--title", "T", "--inputbox", "Name", "8", "40", "Ann", "--stdout", "--keys", "Enter", "--no-cancel"},
      a, error))
      << error;
  EXPECT_EQ(a.kind, BoxKind::kInputbox);
  EXPECT_EQ(a.args, (std::vector<std::string>{"Name", "8", "40", "Ann"}));
  EXPECT_EQ(a.title, "T");
  EXPECT_EQ(a.output_fd, 1);
  EXPECT_TRUE(a.no_cancel);
  EXPECT_TRUE(a.interactive.headless);
  EXPECT_EQ(a.interactive.keys, "Enter");
}

TEST(BoxArguments, DoubleDashMakesTheNextArgumentPlain) {
  BoxArguments a;
  std::string error;
  ASSERT_TRUE(
      read_box_arguments({"--title", "--", "--draft--", "--msgbox", "--", "--Hi", "0", "0"}, a, error))
      << error;
  EXPECT_EQ(a.title, "--draft--");
  EXPECT_EQ(a.args, (std::vector<std::string>{"--Hi", "0", "0"}));
  EXPECT_FALSE(read_box_arguments({"--msgbox", "Hi", "0", "0", "--"}, a, error));
}

TEST(BoxArguments, TheLastOfARepeatedOptionCounts) {
  BoxArguments a;
  std::string error;
  ASSERT_TRUE(read_box_arguments({"--title", "A", "--yesno", "Q", "0", "0", "--title", "B"}, a, error));
  EXPECT_EQ(a.title, "B");
  EXPECT_EQ(a.sleep, 0);
  ASSERT_TRUE(read_box_arguments({"--sleep", "2", "--infobox", "Hi", "0", "0"}, a, error)) << error;
  EXPECT_EQ(a.sleep, 2);
}

TEST(BoxArguments, Faults) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--mixedgauge", "T", "0", "0", "0"}, "not supported: --mixedgauge"},
      {{"--msgbox", "Hi", "0", "0", "--frobnicate"}, "not supported: --frobnicate"},
      {{"--msgbox", "Hi", "0"}, "--msgbox expects TEXT HEIGHT WIDTH (2 arguments given)"},
      {{"--timeout", "-1", "--msgbox", "Hi", "0", "0"},
       "--timeout: '-1' is no number of seconds from 0 to 86400"},
      {{"--timeout", "2s", "--msgbox", "Hi", "0", "0"},
       "--timeout: '2s' is no number of seconds from 0 to 86400"},
      {{"--inputbox", "Hi", "0", "0", "a", "b"},
       "--inputbox expects TEXT HEIGHT WIDTH [INIT] (5 arguments given)"},
      {{"--checklist", "Hi", "0", "0", "3", "a", "b"},
       "--checklist expects TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]... (6 arguments given)"},
      {{"--calendar", "Hi", "0", "0", "1", "2"},
       "--calendar expects TEXT HEIGHT WIDTH [DAY MONTH YEAR] (5 arguments given)"},
      {{"--msgbox", "Hi", "0", "0", "--yesno", "Q", "0", "0"}, "one box at a time: --msgbox and --yesno"},
      {{"stray", "--msgbox", "Hi", "0", "0"}, "unexpected argument 'stray'"},
      {{"--msgbox", "Hi", "0", "0", "--title"}, "--title needs a value"},
      {{"--output-fd", "x", "--msgbox", "Hi", "0", "0"},
       "--output-fd 'x': expected a file descriptor number"},
      {{"--sleep", "soon", "--infobox", "Hi", "0", "0"},
       "--sleep: 'soon' is no number of seconds from 0 to 86400"},
      {{"--sleep", "-1", "--infobox", "Hi", "0", "0"},
       "--sleep: '-1' is no number of seconds from 0 to 86400"},
  };
  for (const Case& c : cases) {
    BoxArguments a;
    std::string error;
    EXPECT_FALSE(read_box_arguments(c.args, a, error)) << c.message;
    EXPECT_EQ(error, c.message);
  }
}

TEST(BoxArguments, ListBoxesTakeWholeGroups) {
  BoxArguments a;
  std::string error;
  EXPECT_TRUE(read_box_arguments({"--menu", "Pick", "0", "0", "3", "a", "Apple", "b", "Banana"}, a, error));
  EXPECT_TRUE(read_box_arguments({"--menu", "Pick", "0", "0", "3"}, a, error));
  EXPECT_FALSE(read_box_arguments({"--menu", "Pick", "0", "0", "3", "a"}, a, error));
  // Negative numbers are arguments, not options.
  EXPECT_TRUE(read_box_arguments({"--msgbox", "Hi", "-1", "-1"}, a, error)) << error;
}

TEST(BoxArguments, FileArgumentsWithDialogsQuoting) {
  EXPECT_EQ(split_file_arguments("--title \"A title\"  --msgbox\n\"Hi \\\"there\\\"\" 0\t0\n"),
            (std::vector<std::string>{"--title", "A title", "--msgbox", "Hi \"there\"", "0", "0"}));
  EXPECT_EQ(split_file_arguments("Ann\\ Lee \"\" x"), (std::vector<std::string>{"Ann Lee", "", "x"}));
  EXPECT_TRUE(split_file_arguments("  \n ").empty());

  cdfkit::testing::TempDir dir;
  const std::string file = dir.path() + "/args";
  std::ofstream(file) << "--inputbox Name 0 0 \"Ann Lee\"";
  BoxArguments a;
  std::string error;
  ASSERT_TRUE(read_box_arguments({"--stdout", "--file", file, "--title", "T"}, a, error)) << error;
  EXPECT_EQ(a.args, (std::vector<std::string>{"Name", "0", "0", "Ann Lee"}));
  EXPECT_EQ(a.title, "T");
  EXPECT_FALSE(read_box_arguments({"--file", dir.path() + "/none"}, a, error));
  // A file that names itself is stopped, not followed for ever.
  std::ofstream(file) << "--file " << file;
  EXPECT_FALSE(read_box_arguments({"--file", file}, a, error));
  EXPECT_EQ(error, "--file: more than 64 files read (one that names itself?)");
}

TEST(BoxExitCodes, DialogsOwnAndTheVariablesThatChangeThem) {
  ::unsetenv("DIALOG_OK");
  ::unsetenv("DIALOG_ESC");
  ::unsetenv("DIALOG_ERROR");
  EXPECT_EQ(box_exit_code(BoxExit::kOk), 0);
  EXPECT_EQ(box_exit_code(BoxExit::kCancel), 1);
  EXPECT_EQ(box_exit_code(BoxExit::kHelp), 2);
  EXPECT_EQ(box_exit_code(BoxExit::kExtra), 3);
  EXPECT_EQ(box_exit_code(BoxExit::kEscape), 255);
  EXPECT_EQ(box_exit_code(BoxExit::kError), 255);
  ::setenv("DIALOG_OK", "7", 1);
  ::setenv("DIALOG_ESC", "-1", 1);
  ::setenv("DIALOG_ERROR", "not a number", 1);
  EXPECT_EQ(box_exit_code(BoxExit::kOk), 7);
  EXPECT_EQ(box_exit_code(BoxExit::kEscape), 255);
  EXPECT_EQ(box_exit_code(BoxExit::kError), 255);
  ::unsetenv("DIALOG_OK");
  ::unsetenv("DIALOG_ESC");
  ::unsetenv("DIALOG_ERROR");
}

}  // namespace
}  // namespace cdfkit::tools

namespace cdfkit::tools {
namespace {

TEST(BoxArguments, AFurtherBoxEndsThisOne) {
  BoxArguments a;
  std::string error;
  std::vector<std::string> rest;
  BoxNext next = BoxNext::kNone;
  ASSERT_TRUE(read_box_arguments(
      {"--msgbox", "Hi", "0", "0", "--title", "T", "--and-widget", "--yesno", "Q", "0", "0"}, a, error, &rest,
      &next))
      << error;
  EXPECT_EQ(a.title, "T");  // options after a box are that box's
  EXPECT_EQ(next, BoxNext::kAnd);
  EXPECT_EQ(rest, (std::vector<std::string>{"--yesno", "Q", "0", "0"}));
  ASSERT_TRUE(
      read_box_arguments({"--msgbox", "Hi", "0", "0", "--yesno", "Q", "0", "0"}, a, error, &rest, &next));
  EXPECT_EQ(next, BoxNext::kChain);
  EXPECT_EQ(rest, (std::vector<std::string>{"--yesno", "Q", "0", "0"}));
  // Shielded by "--", it is a plain argument.
  ASSERT_TRUE(read_box_arguments({"--msgbox", "--", "--and-widget", "0", "0"}, a, error, &rest, &next));
  EXPECT_EQ(next, BoxNext::kNone);
  EXPECT_EQ(a.args[0], "--and-widget");
}

}  // namespace
}  // namespace cdfkit::tools

namespace cdfkit::tools {
namespace {

// The counts of the boxes whose first argument may be left out, and of the
// tree view's groups of four.
TEST(BoxArguments, OptionalLeadingArgumentsAndGroupsOfFour) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  const Case cases[] = {
      {{"--prgbox", "ls", "10", "40"}, true},
      {{"--prgbox", "Files", "ls", "10", "40"}, true},
      {{"--prgbox", "10", "40"}, false},
      {{"--programbox", "10", "40"}, true},
      {{"--programbox", "Out", "10", "40"}, true},
      {{"--pause", "Wait", "0", "0"}, false},
      {{"--pause", "Wait", "0", "0", "5"}, true},
      {{"--treeview", "T", "0", "0", "3", "a", "A", "on", "0"}, true},
      {{"--treeview", "T", "0", "0", "3", "a", "A", "on"}, false},
      {{"--inputmenu", "T", "0", "0", "3", "a", "A", "b", "B"}, true},
      {{"--timeout", "5", "--tailbox", "f", "0", "0"}, true},
  };
  for (const Case& c : cases) {
    BoxArguments a;
    std::string error;
    EXPECT_EQ(read_box_arguments(c.args, a, error), c.ok)
        << c.args[0] << " " << c.args.size() << ": " << error;
  }
  BoxArguments a;
  std::string error;
  ASSERT_TRUE(read_box_arguments({"--timeout", "7", "--msgbox", "Hi", "0", "0"}, a, error));
  EXPECT_EQ(a.timeout, 7);
}

}  // namespace
}  // namespace cdfkit::tools
