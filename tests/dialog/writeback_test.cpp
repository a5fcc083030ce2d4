// "store" write-backs of a dialog that has waited for the user while the file
// changed around its module: the module is found again where it stands and
// stored, unless it was itself changed meanwhile.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

#include "cdf/cdfstore.h"
#include "dialog/engine.h"
#include "platform/keyscript.h"
#include "screen/screen.h"
#include "support/headless_fixture.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

const std::string ESC = "\x1b";

std::string module(const std::string& name, std::initializer_list<std::string> lines) {
  std::string m = "\x1b\x1b" + name + "\r\n";
  for (const auto& l : lines) m += l + "\r\n";
  return m + "\x1b\x1b\r\n";
}

const std::string kSetparms = module("Setparms", {"A=1"});
const std::string kFruit = module("FRUIT", {"apple", "fig", "pear"});
// A pick list of FRUIT (which stands in front of it) that deletes entries,
// a stored check box and an exit item.
std::string dialog(const std::string& boxline) {
  return module("DLG",
                {"row 3 col 5 wide 30 high 9", ESC + "PICKLIST", "\"FRUIT\"",
                 "row 1 col 2 wide 10 high 4 delete", ESC + "CHECKBOX", "\"Keep\"", boxline, ESC + "EXIT"});
}
const std::string kFile = kSetparms + kFruit + dialog("row 6 col 2 store 0");

struct WriteBackCase {
  const char* what;
  const char* before;  // keys up to the moment the file changes
  // What changes the file meanwhile (path of the file), nothing when empty.
  std::function<void(const std::string&)> change;
  const char* after;  // the keys that end the dialog
  std::string written;
  bool stored;
};

void PrintTo(const WriteBackCase& c, std::ostream* os) { *os << c.what; }

// Another program: cdf itself, adding a line to Setparms.
void setparm(const std::string& path) {
  const std::string cmd = std::string(CDFKIT_BUILD_DIR) + "/cdf setparm '" + path + "' NEW 12";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// An editor saving the dialog module changed: a new file renamed over it.
void editdialog(const std::string& path) {
  std::string text = testing::read_host_file(path);
  const std::string from = "row 6 col 2 store 0", to = "row 7 col 2 store 0";
  text.replace(text.find(from), from.size(), to);
  std::FILE* f = std::fopen((path + ".new").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
}

class WriteBack : public testing::HeadlessTest, public ::testing::WithParamInterface<WriteBackCase> {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    auto& t = screenstate().colortable;
    t.redim(0, 1, 0, 40);
  }
  void keys(const char* text) {
    std::vector<platform::ScriptEvent> events;
    std::string error;
    ASSERT_TRUE(platform::parse_keys(text, events, error)) << error;
    host.add(events);
  }
  testing::TempDir dir;
};

TEST_P(WriteBack, FindsTheModuleWhereItStandsNow) {
  const WriteBackCase& c = GetParam();
  const std::string path = dir.write("T.CDF", kFile);
  cdfopen(path);
  keys(c.before);
  if (c.change) host.call([&] { c.change(path); });
  keys(c.after);
  DialogItems items;
  StrArray values, variables;
  const i32 unwritten = cdfstate().unwritten;
  EXPECT_EQ(rundialogv(items, "DLG", values, variables, 7), 0);
  EXPECT_TRUE(host.script_done());
  EXPECT_EQ(testing::read_host_file(path), c.written);
  EXPECT_EQ(cdfstate().unwritten == unwritten, c.stored);
  if (!c.stored) {
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], path + ": module DLG changed since it was read: nothing written");
  } else {
    EXPECT_TRUE(reports.empty()) << reports[0];
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriteBack,
    ::testing::Values(
        WriteBackCase{"the list in front shorter", "Del Tab Space", nullptr, "Enter",
                      kSetparms + module("FRUIT", {"fig", "pear"}) + dialog("row 6 col 2 store1"), true},
        WriteBackCase{"another program adds a line in front", "Tab Space", setparm, "Enter",
                      module("Setparms", {"A=1", "NEW=12"}) + kFruit + dialog("row 6 col 2 store1"), true},
        WriteBackCase{"both", "Del Tab Space", setparm, "Enter",
                      module("Setparms", {"A=1", "NEW=12"}) + module("FRUIT", {"fig", "pear"}) +
                          dialog("row 6 col 2 store1"),
                      true},
        WriteBackCase{"the module itself changed", "Tab Space", editdialog, "Enter",
                      kSetparms + kFruit + dialog("row 7 col 2 store 0"), false}),
    [](const auto& info) {
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

}  // namespace
}  // namespace cdfkit
