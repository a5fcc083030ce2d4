/*
 * Runs the interactive options from both ends: words are taken out of an argument list into an
 * options record, and a record with scripted keys is run with standard output captured. The tests
 * join at the screen kind, which the first reads from the arguments and the second sets by hand to
 * choose the picture format.
 */
#include "startup/interactive.h"

#include <gtest/gtest.h>

#include "platform/pc.h"

namespace cdfkit {
namespace {

TEST(InteractiveOptions, ScreenKinds) {
  struct Case {
    const char* arg;
    int screen;
  };
  for (const Case& c :
       {Case{"--screen", kScreenText}, Case{"--screen=text", kScreenText}, Case{"--screen=attr", kScreenAttr},
        Case{"--screen=svg", kScreenSvg}, Case{"--screen=html", kScreenHtml}}) {
    SCOPED_TRACE(c.arg);
    std::vector<std::string> args = {"FILE", c.arg};
    InteractiveOptions o;
    std::string error;
    ASSERT_TRUE(take_interactive_options(args, o, error)) << error;
    EXPECT_EQ(o.screen, c.screen);
    EXPECT_TRUE(o.headless);
    // The option must be taken out of the list while the file name stays, so later argument
    // handling sees only "FILE".
    EXPECT_EQ(args, std::vector<std::string>{"FILE"});
  }
  std::vector<std::string> args = {"--screen=png"};
  InteractiveOptions o;
  std::string error;
  EXPECT_FALSE(take_interactive_options(args, o, error));
  // The message has to name a valid choice, not merely refuse the bad one.
  EXPECT_NE(error.find("--screen=svg"), std::string::npos) << error;
}

// The picture is of the screen as the keys left it, not as the program's
// ending left it.
TEST(InteractiveOptions, PicturesShowTheScreenWhenTheKeysRanOut) {
  for (int kind : {kScreenSvg, kScreenHtml}) {
    InteractiveOptions o;
    o.headless = true;
    o.screen = kind;
    o.keys = "a";
    testing::internal::CaptureStdout();
    int rc = run_interactive(o, [] {
      platform::print("shown");
      platform::Key k;
      while (!platform::read_key(k)) platform::host().wait_input(1);  // the scripted key
      while (!platform::read_key(k)) platform::host().wait_input(1);  // the Escape after it
      platform::set_video_mode(3);
      platform::print("gone");
      return 0;
    });
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0);
    // With a start position of 0, rfind can match only at the very beginning, so 0 means that the
    // output starts with the picture and nothing was printed before it.
    EXPECT_EQ(out.rfind(kind == kScreenSvg ? "<svg" : "<!DOCTYPE html>", 0), 0u) << out.substr(0, 80);
    EXPECT_NE(out.find("shown"), std::string::npos);
    EXPECT_EQ(out.find("gone"), std::string::npos);
  }
}

}  // namespace
}  // namespace cdfkit
