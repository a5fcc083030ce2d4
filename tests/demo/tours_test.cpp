// The demonstrations as a user drives them: the program on copies of the
// shipped definition files, scripted keys in, the screen out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "demo/demo.h"
#include "dialog/engine.h"
#include "menu/menuline.h"
#include "platform/headless.h"
#include "platform/keyscript.h"
#include "screen/screen.h"
#include "screen/window.h"
#include "startup/toolkit.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"
#include "util/strings.h"
#include "viewer/markup.h"
#include "viewer/viewer.h"

namespace cdfkit {
namespace {

using Screen = std::vector<std::string>;

// The headless host that also keeps the screen as it stood each time the
// program asked for the next key, so that one run shows every step.
class StepHost : public platform::HeadlessHost {
 public:
  std::vector<Screen> asked;
  // Every screen the program waited on, while `watching` (timed messages
  // are gone again by the time the next key is asked for).
  bool watching = false;
  std::vector<Screen> waited;
  void wait_input(double seconds) override {
    if (watching) waited.push_back(screen_text());
    const bool pending = !platform::pc().keys.empty();
    Screen now = pending ? Screen{} : screen_text();
    HeadlessHost::wait_input(seconds);
    if (!pending && !platform::pc().keys.empty()) asked.push_back(std::move(now));
  }
};

class Tours : public testing::HeadlessTest {
 protected:
  void SetUp() override {
    for (const char* f : {"DWXDEMO.CDF", "MONOCOL.CDF", "FEATURES.CDF"})
      std::filesystem::copy_file(std::string(CDFKIT_BUILD_DIR) + "/" + f, work.file(f));
    HeadlessTest::SetUp();
    platform::set_host(&steps);
    enter(work.path());
  }

  // Runs the whole program on KEYS (written as for --keys); the logo is
  // skipped with a key first. Returns the exit code.
  int run(const std::string& keys) {
    std::vector<platform::ScriptEvent> events;
    std::string error;
    EXPECT_TRUE(platform::parse_keys("x " + keys, events, error)) << error;
    steps.add(events);
    return dwxdemo();
  }

  // The screen before key i of the script: 0 is the key that ends the logo,
  // 1 and 2 choose a demonstration from the menu, so a tour's first step is
  // the screen before key 3.
  const Screen& before(std::size_t i) {
    static const Screen none;
    EXPECT_LT(i, steps.asked.size());
    return i < steps.asked.size() ? steps.asked[i] : none;
  }

  static std::string join(const Screen& s) {
    std::string all;
    for (const auto& l : s) all += l + "\n";
    return all;
  }
  static bool shows(const Screen& s, const std::string& text) {
    return join(s).find(text) != std::string::npos;
  }

  // The step a tour screen shows: the number in its commentary's heading.
  static int step(const Screen& s) {
    for (const auto& line : s) {
      const std::size_t at = line.find("│ Step ");
      if (at != std::string::npos) return std::atoi(line.c_str() + at + std::string("│ Step ").size());
    }
    return 0;
  }

  // Compares with the reviewed screen tests/demo/screens/NAME.txt; with
  // CDFKIT_UPDATE_SCREENS=1 in the environment it writes the file instead.
  static void matches(const Screen& s, const std::string& name) {
    const std::string path = std::string(CDFKIT_SOURCE_DIR) + "/tests/demo/screens/" + name + ".txt";
    if (std::getenv("CDFKIT_UPDATE_SCREENS") != nullptr) {
      std::ofstream(path, std::ios::binary) << join(s);
      return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(join(s), expected.str()) << "screen " << name << " differs from " << path;
  }

  StepHost steps;
  testing::TempDir work;
};

// What the program starts from: Right once is the dialog-box tour, twice the
// feature browser, Enter alone the menu tour.
constexpr const char* kDialogTour = "Right Enter";
constexpr const char* kBrowser = "Right Right Enter";

std::string repeat(const std::string& keys, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += " " + keys;
  return all;
}

TEST_F(Tours, DialogTourForwardWithCtrlNAndBackWithCtrlP) {
  // Forward through the twelve steps, back to the first, Ctrl+P once more
  // there, then Ctrl+M to the menu and Escape to leave.
  ASSERT_EQ(run(std::string(kDialogTour) + repeat("C-n", 11) + repeat("C-p", 12) + " C-m Esc"), 0);
  std::vector<int> shown;
  for (std::size_t i = 3; i < 3 + 11 + 12 + 1; ++i) shown.push_back(step(before(i)));
  std::vector<int> expected;
  for (int n = 1; n <= 12; ++n) expected.push_back(n);
  for (int n = 11; n >= 1; --n) expected.push_back(n);
  expected.push_back(1);  // Ctrl+P on step 1 stays there
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(shows(before(3 + 11 + 12 + 1), "Choose a demonstration")) << "Ctrl+M goes back to the menu";
  EXPECT_TRUE(reports.empty()) << reports.front();

  for (int n = 1; n <= 12; ++n) {
    const Screen& s = before(static_cast<std::size_t>(n + 2));
    char name[32];
    std::snprintf(name, sizeof name, "dialog_step%02d", n);
    matches(s, name);
    // The dialog stays inside its panel: the panel's frame is whole.
    ASSERT_EQ(s.size(), 25u);
    EXPECT_NE(s[0].find("Functional Display"), std::string::npos) << n;
    for (int r = 2; r <= 21; ++r)
      EXPECT_EQ(s[r - 1].substr(s[r - 1].size() - 3), "│") << "step " << n << " row " << r;
    EXPECT_EQ(
        s[21], "└" +
                   [] {
                     std::string l;
                     for (int c = 2; c <= 37; ++c) l += "─";
                     l += "┴";
                     for (int c = 39; c <= 79; ++c) l += "─";
                     return l;
                   }() +
                   "┘")
        << "step " << n;
  }
}

TEST_F(Tours, EscapeSwitchesBetweenTheDialogAndItsListingAtEveryStep) {
  ASSERT_EQ(run(std::string(kDialogTour) + repeat("Esc Esc C-n", 11) + " Esc Esc C-m Esc"), 0);
  for (int n = 1; n <= 12; ++n) {
    const std::size_t at = 3 + static_cast<std::size_t>(n - 1) * 3;
    const Screen& dialog = before(at);
    const Screen& listing = before(at + 1);
    const Screen& back = before(at + 2);
    EXPECT_EQ(step(dialog), n);
    EXPECT_NE(dialog[0].find("Functional Display"), std::string::npos) << n;
    EXPECT_NE(listing[0].find("CDF Module Listing"), std::string::npos) << n;
    EXPECT_EQ(step(listing), n) << "the step stays";
    EXPECT_TRUE(shows(listing, "Esc the dialog")) << "the listing's own instruction line, step " << n;
    EXPECT_EQ(back, dialog) << "back to the same dialog, step " << n;
  }
  // The listing shows the module's lines: the command words as written.
  EXPECT_TRUE(shows(before(4), "←TEXT"));
  EXPECT_TRUE(shows(before(4), "\" Start the tour , Leave \""));
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(Tours, TheFirstStepsMenuStartsTheTourOrLeavesIt) {
  // "Start the tour" goes to step 2 (Ctrl+M leaves from there); "Leave",
  // the menu's second choice, goes back to the demonstration menu.
  ASSERT_EQ(run(std::string(kDialogTour) + " Enter C-m " + kDialogTour + " Right Enter Esc"), 0);
  EXPECT_EQ(step(before(4)), 2);
  EXPECT_TRUE(shows(before(5), "Choose a demonstration"));
  EXPECT_EQ(step(before(7)), 1);
  EXPECT_TRUE(shows(before(9), "Choose a demonstration"));
  EXPECT_EQ(step(before(9)), 0);
  EXPECT_EQ(wintop(), 0);
}

TEST_F(Tours, AStepWhoseModuleIsMissingShowsNothingAndWaitsForItsKey) {
  std::string file = work.read("DWXDEMO.CDF");
  const std::size_t at = file.find(
      "\x1b\x1b"
      "DLGDEMO3 ");
  ASSERT_NE(at, std::string::npos);
  file[at + 2 + 7] = 'X';  // DLGDEMOX
  work.write("DWXDEMO.CDF", file);
  ASSERT_EQ(run(std::string(kDialogTour) + " C-n C-n C-n C-m Esc"), 0);
  EXPECT_EQ(reports, (std::vector<bstr>{"Invalid Listname: DLGDEMO3"}))
      << "reported once, not again and again";
  EXPECT_EQ(step(before(5)), 3);
  for (int r = 2; r <= 21; ++r)
    EXPECT_EQ(before(5)[r - 1].substr(42, 30), std::string(30, ' '))
        << r;  // the panel, after 3 + 36 + 3 bytes
  EXPECT_EQ(step(before(6)), 4) << "Ctrl+N goes on";
}

TEST_F(Tours, TheTableOfStep12KeepsItsValuesInItsRowsModule) {
  // Step 11 holds the dialog for a second each time: the script waits it
  // out. Enter on the first row, "s" typed at the end of "Ada", Enter; then
  // Escape leaves the table (and shows the listing).
  ASSERT_EQ(run(std::string(kDialogTour) + repeat("C-n", 10) + " wait:2 C-n Enter str:s Enter Esc C-m Esc"),
            0);
  EXPECT_EQ(step(before(14)), 12);
  EXPECT_TRUE(shows(before(17), "Adas│")) << "the new value at the table's right edge\n" << join(before(17));
  EXPECT_NE(before(18)[0].find("CDF Module Listing"), std::string::npos) << "Escape in the table";
  cdfopen("DWXDEMO.CDF");
  StrArray lines, comments;
  i32 a = 0, b = 0;
  ASSERT_TRUE(readmodule("DemoRows", lines, comments, a, b));
  EXPECT_EQ(lines(1), "Adas");
  EXPECT_EQ(lines(2), "London");
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(Tours, AfterTheLastStepTheEndPageLeavesOrStays) {
  // Ctrl+N on step 12 shows the end page: "Stay" keeps step 12, "Back to
  // the menu" leaves.
  ASSERT_EQ(run(std::string(kDialogTour) + repeat("C-n", 11) + " C-n Right Enter C-n Enter Esc"), 0);
  EXPECT_EQ(step(before(14)), 12);
  EXPECT_TRUE(shows(before(15), "every property word"));
  EXPECT_EQ(step(before(17)), 12) << "stayed";
  EXPECT_TRUE(shows(before(19), "Choose a demonstration")) << "left";
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(Tours, MenuTourForwardWithCtrlNAndBackWithCtrlP) {
  // Enter alone starts the menu tour.
  ASSERT_EQ(run("Enter" + repeat("C-n", 5) + repeat("C-p", 6) + " C-m Esc"), 0);
  std::vector<int> shown;
  for (std::size_t i = 2; i <= 13; ++i) shown.push_back(step(before(i)));
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 1}));
  EXPECT_TRUE(shows(before(14), "Choose a demonstration")) << "Ctrl+M goes back to the menu";
  for (int n = 1; n <= 6; ++n) {
    const Screen& s = before(static_cast<std::size_t>(n + 1));
    char name[32];
    std::snprintf(name, sizeof name, "menu_step%02d", n);
    matches(s, name);
    EXPECT_NE(s[3].find("CDF Module Listing"), std::string::npos) << n;
  }
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(Tours, MenuTourShowsWhatSmartmenuReturnedAndWritesOptionsBack) {
  // Step 1: File, Open (the second item that opens nothing). Step 3:
  // Settings, Paper's list, Letter; then Draft, an HSUB item, once. Keys
  // typed while the timed message is shown are dropped, as on a terminal:
  // the script waits for it to go.
  steps.watching = true;
  ASSERT_EQ(run("Enter Enter Down Enter wait:3 C-n C-n Enter Enter Down Enter wait:3 Down Down Enter wait:3 "
                "C-m Esc"),
            0);
  bool message = false;
  for (const auto& screen : steps.waited) message = message || shows(screen, "smartmenu() returned 2");
  EXPECT_TRUE(message);
  cdfopen("DWXDEMO.CDF");
  StrArray lines, comments;
  i32 a = 0, b = 0;
  ASSERT_TRUE(readmodule("MENUDEMO3", lines, comments, a, b));
  EXPECT_EQ(lines(2), ".Paper\x1bSUB 2\"A4:Letter:Legal\"");
  EXPECT_EQ(lines(4), ".Draft\x1bHSUB 1\"On:Off\"");
  EXPECT_EQ(lines(3), ".Colour\x1bSUB 2\"Red:Green:Blue:Black\"") << "the others as they were";
  EXPECT_NE(comments(2).find("' SUB: a list of options opens"), bstr::npos) << "comments kept";
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(Tours, AClickInAPullDownOfTheMenuTourChoosesTheItem) {
  // The instruction line stays on screen after it returned: its mouse areas
  // must not turn the click into Escape. Step 1: Edit, Paste (item 7).
  steps.watching = true;
  ASSERT_EQ(run("Enter Enter Right Down click:6,12 wait:3 C-m Esc"), 0);
  bool message = false;
  for (const auto& screen : steps.waited) message = message || shows(screen, "smartmenu() returned 7");
  EXPECT_TRUE(message);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(Tours, TheFeatureBrowserListsFeaturesAndShowsTheChosenOne) {
  // Down twice: the third module; Enter shows it; Escape back to the list,
  // Escape again leaves.
  ASSERT_EQ(run(std::string(kBrowser) + " Down Down Enter Esc Esc Esc"), 0);
  const Screen& list = before(4);
  EXPECT_TRUE(shows(list, "Overview"));
  EXPECT_TRUE(shows(list, "Windows"));
  EXPECT_FALSE(shows(list, "←")) << "only module names";
  const Screen& shown = before(7);
  EXPECT_TRUE(shows(shown, "The keyboard")) << join(shown);
  EXPECT_FALSE(shows(shown, "Choose a feature"));
  matches(shown, "feature_keyboard");
  EXPECT_TRUE(shows(before(8), "Choose a feature"));
  EXPECT_TRUE(shows(before(9), "Choose a demonstration"));
  EXPECT_EQ(cdfstate().cdffile(1), 0) << "FEATURES.CDF closed again";
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(Tours, TheFeatureBrowserOpenedAndLeft200TimesKeepsTheWindowTable) {
  int ended = -1;
  const EndHookScope end([&ended](int code) {
    ended = code;
    throw platform::HeadlessHost::Stalled("ended");
  });
  ASSERT_EQ(run(repeat(std::string(kBrowser) + " Enter Esc Esc", 200) + " Esc"), 0);
  EXPECT_EQ(ended, -1) << "the window table overflowed";
  EXPECT_TRUE(steps.script_done());
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(Tours, TheFeatureBrowserEndsAtOnceWithoutModules) {
  work.write("FEATURES.CDF", "no modules here\r\n");
  ASSERT_EQ(run(std::string(kBrowser) + " Esc"), 0);
  EXPECT_TRUE(shows(before(4), "Choose a demonstration")) << "back at the menu without a list";
  EXPECT_FALSE(shows(before(4), "Choose a feature"));
  EXPECT_TRUE(reports.empty()) << reports.front();
}

// The dialog tour is the showcase of the language: its twelve modules
// together use every command word and every property word. And every
// commentary fits its panel (35 columns after the indent, 20 rows for the
// dialogs, 19 for the menus) without being cut, as does every listing.
TEST_F(Tours, TheShowcaseUsesEveryWordAndItsTextsFitTheirPanels) {
  cdfopen("DWXDEMO.CDF");
  StrArray table;
  const i16 words = keywordlist(table);
  std::set<i16> used;
  for (int n = 1; n <= 12; ++n) {
    StrArray lines, comments;
    i32 a = 0, b = 0;
    ASSERT_TRUE(readmodule("DLGDEMO" + std::to_string(n), lines, comments, a, b)) << n;
    for (long i = 1; i <= lines.ubound(); ++i) {
      bstr rest = ltrim(lines(i));
      // Quoted texts are no words, as for the compiler.
      for (std::size_t q = rest.find('"'); q != bstr::npos; q = rest.find('"', q)) {
        const std::size_t e = rest.find('"', q + 1);
        if (e == bstr::npos) break;
        rest.replace(q, e - q + 1, std::string(e - q + 1, ' '));
      }
      i16 pos = 1;
      bstr word;
      for (;;) {
        const i16 code = nexttoken(rest, table, words, pos, word);
        if (code < 256) {
          used.insert(code);
          break;
        }
        if (code == 256) break;
        used.insert(static_cast<i16>(code - 256));
      }
    }
  }
  for (i16 w = 1; w <= words; ++w)
    if (table(w) != " *") {
      EXPECT_TRUE(used.count(w)) << "no DLGDEMO module uses " << table(w);
    }

  struct Panel {
    const char* stem;
    int steps, rows;
  };
  for (const Panel& p : {Panel{"DlgComm", 12, 20}, Panel{"MenuComm", 6, 19}})
    for (int n = 1; n <= p.steps; ++n) {
      const std::string name = p.stem + std::to_string(n);
      StrArray lines;
      ASSERT_TRUE(readtextmodule(name, lines)) << name;
      EXPECT_LE(lines.ubound(), p.rows) << name;
      for (long i = 1; i <= lines.ubound(); ++i) {
        bstr line = lines(i);
        convertmarkup(line, 16);
        // One blank at least between the text and the frame.
        EXPECT_LE(visiblelength(line), 34) << name << " line " << i;
      }
    }
  // The listings: the module lines as the viewer shows them in the
  // demonstration panel, 41 columns wide.
  for (const Panel& p : {Panel{"DLGDEMO", 12, 0}, Panel{"MENUDEMO", 6, 0}})
    for (int n = 1; n <= p.steps; ++n) {
      const std::string name = p.stem + std::to_string(n);
      StrArray lines;
      ASSERT_TRUE(readtextmodule(name, lines)) << name;
      for (long i = 1; i <= lines.ubound(); ++i) {
        bstr line = lines(i);
        convertmarkup(line, 25);
        EXPECT_LE(visiblelength(line), 41) << name << " line " << i;
      }
    }
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(Tours, EveryPullDownOfTheMenuTourHasTwoItemsAtLeast) {
  // A box of one item is filled up with an item "ERROR", which the tour
  // would show as if something had gone wrong.
  cdfopen("DWXDEMO.CDF");
  for (int n = 1; n <= 6; ++n) {
    const std::string name = "MENUDEMO" + std::to_string(n);
    StrArray lines, comments, menustrings, itemkeys, itemmodes;
    i32 a = 0, b = 0;
    ASSERT_TRUE(readmodule(name, lines, comments, a, b)) << name;
    i16 menus = 0, items = 0, tops = 0;
    buildmenutree(lines, menustrings, itemkeys, itemmodes, menus, items, tops);
    for (i16 k = 2; k <= menus; ++k) {
      const bstr& s = menustrings(k);
      const bstr key = s.substr(0, s.find(','));
      bstr display;
      StrArray sublists;
      IntArray kinds;
      menulist(s.substr(s.find(',') + 1), display, sublists, kinds, key);
      EXPECT_NE(display.find(','), bstr::npos) << name << " menu " << k << ": " << display;
    }
  }
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST(FeatureList, HeaderLinesOnly) {
  const bstr text =
      "free text\r\n"
      "\x1b\x1bOne  \r\n"  // trailing blanks go
      "body\r\n"
      " \x1b\x1b\r\n"  // an end line, indented
      "\x1b\x1bTwo\r\n"
      " \x1b\x1b";
  EXPECT_EQ(featurelist(text), "\r\nOne\r\nTwo");
  EXPECT_EQ(featurelist("nothing\r\n"), "");
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// Ctrl+N typed during step 11's one-second pause goes to step 12, as in a
// terminal; the screen at the end is step 12's.
TEST_F(Tours, CtrlNTypedDuringStep11sPauseReachesStep12) {
  ASSERT_EQ(run(std::string(kDialogTour) + repeat("C-n", 11) + " C-m Esc"), 0);
  EXPECT_EQ(step(before(14)), 12);
  EXPECT_TRUE(shows(before(15), "Choose a demonstration"));
  platform::HeadlessHost probe;
  platform::set_host(&probe);
  std::vector<platform::ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(platform::parse_keys("x " + std::string(kDialogTour) + repeat("C-n", 11), events, error));
  probe.add(events);
  reset_toolkit();
  EXPECT_EQ(dwxdemo(), 0);  // the Escapes after the keys leave the tour, then the program
  EXPECT_EQ(step(probe.final_text()), 12) << join(probe.final_text());
  platform::set_host(&steps);
}

// In a terminal too small for the screen, Enter in the feature browser's
// list opens no topic behind the notice; once the terminal is large again,
// the keys act.
TEST_F(Tours, KeysInATerminalTooSmallDoNothing) {
  std::vector<platform::ScriptEvent> events;
  std::string error;
  ASSERT_TRUE(platform::parse_keys("x " + std::string(kBrowser), events, error));
  steps.add(events);
  steps.resize(20, 60);
  steps.key(13);
  steps.key(0, 80);  // Down
  steps.resize(25, 80);
  steps.key(27);
  steps.key(27);
  ASSERT_EQ(dwxdemo(), 0);
  EXPECT_TRUE(shows(before(4), "Choose a feature"));
  EXPECT_TRUE(shows(before(5), "Choose a demonstration")) << "the first Escape left the list\n"
                                                          << join(before(5));
  EXPECT_TRUE(reports.empty()) << reports.front();
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// Back from a topic, the list stands on an empty window: nothing of the
// topic's text is left beside it.
TEST_F(Tours, TheFeatureBrowsersListComesBackWithoutTheTopicsText) {
  ASSERT_EQ(run(std::string(kBrowser) + " Down Down Enter Esc Esc Esc"), 0);
  ASSERT_TRUE(shows(before(7), "The keyboard"));
  EXPECT_TRUE(shows(before(8), "Choose a feature"));
  EXPECT_FALSE(shows(before(8), "The keyboard")) << join(before(8));
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

bool blankbeforeframe(const Screen& s, const std::string& text) {
  for (const auto& line : s) {
    const std::size_t at = line.find(text);
    if (at != std::string::npos) return line.compare(at + text.size(), 1, " ") == 0;
  }
  return false;
}

// Framed texts of the shipped modules keep a blank before the right frame,
// as they keep one after the left.
TEST_F(Tours, BoxTextsKeepABlankBeforeTheRightFrame) {
  cdfopen("DWXDEMO.CDF");
  steps.key(27);
  DialogItems items(0, 0);
  items(0).win.style = 0x060A;
  StrArray values, variables(0, 2);
  variables(1) = "2+*3";
  variables(2) = "bad";
  rundialogv(items, "SYNTAXERR", values, variables, 7);
  ASSERT_FALSE(steps.asked.empty());
  EXPECT_TRUE(blankbeforeframe(steps.asked.back(), "The expression cannot be worked out:"))
      << join(steps.asked.back());
  EXPECT_TRUE(reports.empty()) << reports.front();
}

// The edit field of a table row keeps a blank after the row's caption.
TEST_F(Tours, TheTablesEditRowsKeepTheirFieldOffTheCaption) {
  ASSERT_EQ(run(std::string(kDialogTour) + repeat("C-n", 10) + " wait:2 C-n Enter Esc Esc C-m Esc"), 0);
  EXPECT_TRUE(shows(before(15), "│ Name Ada ")) << join(before(15));
  EXPECT_TRUE(reports.empty()) << reports.front();
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// Back from a topic, the browser's frame is as it was before: the viewer's
// scroll marker on its right edge goes with the topic.
TEST_F(Tours, TheFeatureBrowsersFrameComesBackWithoutTheViewersScrollMarker) {
  ASSERT_EQ(run(std::string(kBrowser) + " Down Down Enter Esc Esc Esc"), 0);
  ASSERT_TRUE(shows(before(7), "The keyboard"));
  EXPECT_EQ(join(before(8)), join(before(4)));
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// The texts of the tour's dialogs keep a blank before the right frame of
// their box, as they keep one after the left.
TEST_F(Tours, TheTourDialogsTextsKeepABlankBeforeTheRightFrame) {
  ASSERT_EQ(run(std::string(kDialogTour) + repeat("C-n", 11) + " C-m Esc"), 0);
  EXPECT_TRUE(blankbeforeframe(before(3), "module of DWXDEMO.CDF, compiled")) << join(before(3));
  EXPECT_TRUE(blankbeforeframe(before(12), "+ and - step by a day or second.")) << join(before(12));
  EXPECT_TRUE(blankbeforeframe(before(13), "One second of pause ...")) << join(before(13));
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// A script that ends inside a tour ends the program as one that ends on any
// other screen: the Escapes given after it leave the tour (where Escape
// alone would run the menu again, or switch to the listing) and then the
// program. Escape typed by the script keeps its meaning.
TEST_F(Tours, AScriptEndingInsideATourEndsTheProgram) {
  const std::vector<std::string> scripts = {
      "Enter",                            // the menu tour, on its bar
      "Enter C-n C-n Enter Enter Down",   // in an option list of step 3
      "Enter Esc",                        // Escape on the bar, the menu run again
      std::string(kDialogTour),           // the dialog tour's first step
      std::string(kDialogTour) + " Esc",  // and its listing
  };
  for (const std::string& keys : scripts) {
    StepHost fresh;
    platform::set_host(&fresh);
    std::vector<platform::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(platform::parse_keys("x " + keys, events, error)) << error;
    fresh.add(events);
    reset_toolkit();
    EXPECT_EQ(dwxdemo(), 0) << keys;
    EXPECT_TRUE(shows(fresh.asked.back(), "Choose a demonstration")) << keys << "\n"
                                                                     << join(fresh.asked.back());
    platform::set_host(&steps);
  }
}

}  // namespace
}  // namespace cdfkit
