// Every `cdf` command that reads a definition file, run as a user runs it on
// broken files: each ends by itself with an exit code of 0, 1 or 2 (never a
// signal, never a hang), the commands that only read leave the file as it
// was, a store either lands or changes nothing, and export and import give
// back the same bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace {

using cdfkit::testing::read_host_file;
using cdfkit::testing::TempDir;

const std::string E = "\x1b\x1b";
const std::string kGood = E + "Setparms\r\nLCD=0\r\nA=1\r\n" + E + "\r\n" + E + "DLG\r\n\"Form\"\r\n\x1b" +
                          "EDIT\r\n\"Name \"\r\nrow 1 col 2 wide 20 store \"John\"\r\n\x1b" + "EXIT\r\n" + E +
                          "\r\n" + E + "LIST\r\none\r\ntwo\r\n" + E + "\r\n";

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

std::string garbage(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

struct Broken {
  const char* what;
  std::string bytes;
};

std::vector<Broken> broken_files() {
  std::string many;
  for (int i = 0; i < 100000; ++i)
    many += E + "M" + std::to_string(i) + "\r\n\x1bTEXT \"t\"\r\n" + E + "\r\n";  // 2.3 MB, each a dialog
  std::string dialogs = E + "DLG\r\n\x1b" + "DIALOG \"" + std::string(100000, 'x') + "\"\r\n\x1b" + "EDIT " +
                        std::string(5000, '9') + " \"" + std::string(20000, 'y') + "\"\r\n" + E + "\r\n";
  return {
      {"empty", ""},
      {"truncated", kGood.substr(0, kGood.size() / 2)},
      {"binary garbage", garbage(8000, 1)},
      {"garbage with headers in it",
       garbage(3000, 2) + "\r\n" + E + "DLG\r\n" + garbage(3000, 3) + "\r\n" + E + "\r\n"},
      {"NUL bytes", replace_all(kGood, "Hi", std::string("H\0i", 3)) + std::string(300, '\0')},
      {"a line of 100,000 characters", dialogs + kGood},
      {"several MB", many + kGood},
      {"modules without end markers", E + "Setparms\r\nA=1\r\n" + E + "DLG\r\n\x1bTEXT \"x\"\r\n"},
      {"CR without LF", replace_all(kGood, "\r\n", "\r")},
      {"LF without CR", replace_all(kGood, "\r\n", "\n")},
      {"duplicate module names", kGood + kGood},
      {"a header without a name", E + "\r\nA=9\r\n" + E + "\r\n" + kGood},
      {"ESC runs", std::string(20000, '\x1b')},
  };
}

struct Outcome {
  int code = -1;  // exit code, or 128 + signal
  std::string err;
};

// Runs `cdf ARGS` in `dir` with a time limit; 137 means it had to be killed.
Outcome cdf(const TempDir& dir, const std::string& args) {
  const std::string cmd = "cd '" + dir.path() + "' && timeout -s KILL 60 " CDFKIT_BUILD_DIR "/cdf " + args +
                          " </dev/null >out.txt 2>err.txt";
  int status = std::system(cmd.c_str());
  Outcome o;
  o.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  o.err = read_host_file(dir.file("err.txt"));
  return o;
}

TEST(CdfBrokenFiles, EveryCommandEndsCleanlyAndKeepsTheFile) {
  // The commands that only read; F is the broken file.
  const std::vector<std::string> readers = {
      "list F",
      "check F",
      "check F DLG LIST",
      "check --menu F DLG",
      "compile F DLG",
      "compile --placed F DLG",
      "menu --tree F DLG",
      "show F Setparms",
      "show --utf8 F DLG",
      "getparm F A",
      "view --keys 'PgDn End Esc' F LIST",
      "export F F.txt",
      "shell list F",
      "select --cdf F --keys 'Down Esc'",
  };
  // The commands that may write back what the user changed.
  const std::vector<std::string> writers = {
      "run F DLG --keys 'End str:ny Enter Enter'",
      "menu F LIST --keys 'Down Right Enter Esc Esc'",
      "colors F --keys 'Right Down Enter'",
  };
  TempDir dir;
  for (const Broken& b : broken_files()) {
    SCOPED_TRACE(b.what);
    dir.write("F", b.bytes);
    for (const std::string& args : readers) {
      Outcome o = cdf(dir, args);
      EXPECT_LE(o.code, 2) << args << "\n" << o.err.substr(0, 2000);
      EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << args << "\n" << o.err.substr(0, 4000);
      EXPECT_TRUE(read_host_file(dir.file("F")) == b.bytes) << args << " changed the file";
    }
    // Export and import give back every byte.
    Outcome o = cdf(dir, "import F.txt G");
    EXPECT_EQ(o.code, 0) << o.err.substr(0, 2000);
    EXPECT_TRUE(read_host_file(dir.file("G")) == b.bytes) << "export and import changed the bytes";

    // Writers: a store lands and leaves the rest, or changes nothing.
    o = cdf(dir, "setparm F NEWKEY v1");
    EXPECT_LE(o.code, 2) << o.err;
    const std::string after = read_host_file(dir.file("F"));
    if (o.code == 0) {
      EXPECT_EQ(cdf(dir, "getparm F NEWKEY").code, 0);
      EXPECT_EQ(read_host_file(dir.file("out.txt")), "v1\n");
      EXPECT_EQ(after.size(), b.bytes.size() + std::string("NEWKEY=v1\r\n").size());
    } else {
      EXPECT_TRUE(after == b.bytes) << "a failed store changed the file";
    }
    for (const std::string& args : writers) {
      dir.write("F", b.bytes);
      o = cdf(dir, args);
      EXPECT_LE(o.code, 2) << args << "\n" << o.err.substr(0, 2000);
      EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << args << "\n" << o.err.substr(0, 4000);
      if (o.code == 2) {
        EXPECT_TRUE(read_host_file(dir.file("F")) == b.bytes) << args << " failed and changed the file";
      }
    }
  }
}

// A read-only file: the store is refused with the reason, the file kept.
TEST(CdfBrokenFiles, ReadOnlyFileRefusesTheStoreWithAReason) {
  TempDir dir;
  const std::string f = dir.write("F", kGood);
  ASSERT_EQ(std::system(("chmod 444 '" + f + "'").c_str()), 0);
  Outcome o = cdf(dir, "setparm F A 2");
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("the file is read-only"), std::string::npos) << o.err;
  o = cdf(dir, "run F DLG --keys 'End str:ny Enter Enter'");
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("the file is read-only"), std::string::npos) << o.err;
  EXPECT_EQ(read_host_file(f), kGood);
}

}  // namespace
