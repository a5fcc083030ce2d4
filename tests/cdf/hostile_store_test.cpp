// The store against files that are broken, read-only, deleted or replaced
// while open, and written by many processes at once, some killed mid-write:
// nothing crashes or hangs, a failed write says why and changes nothing, and
// nothing that was stored is lost.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "cdf/cdfstore.h"
#include "cdf/compiler.h"
#include "platform/dos.h"
#include "screen/progerror.h"
#include "startup/toolkit.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

const bstr E = "\x1b\x1b";
const bstr kGood = E + "Setparms\r\nLCD=0\r\nA=1\r\n" + E + "\r\n" + E + "DLG\r\n\x1b" + "DIALOG \"Hi\"\r\n" +
                   E + "\r\n" + E + "LIST\r\none\r\ntwo\r\n" + E + "\r\n";

bstr replace_all(bstr s, const bstr& from, const bstr& to) {
  for (std::size_t p = s.find(from); p != bstr::npos; p = s.find(from, p + to.size()))
    s.replace(p, from.size(), to);
  return s;
}

bstr garbage(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  bstr s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

std::vector<std::string> temporaries(const std::string& dir) {
  std::vector<std::string> found;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] == '.' && std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        found.push_back(e->d_name);
    closedir(d);
  }
  return found;
}

class HostileStore : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_toolkit();
    platform::reset_dos();
    set_progerror_sink([this](const bstr& m) { reports.push_back(m); });
  }
  void TearDown() override {
    reset_toolkit();
    set_progerror_sink(nullptr);
  }
  bool reported(const bstr& part) const {
    for (const bstr& r : reports)
      if (r.find(part) != bstr::npos) return true;
    return false;
  }

  testing::TempDir dir;
  std::vector<bstr> reports;
};

// Every reader and the settings writer on each kind of broken file. A write
// that succeeds reads back and leaves every byte outside "Setparms" as it
// was; one that fails leaves the whole file as it was.
TEST_F(HostileStore, BrokenFilesNeitherCrashNorLoseData) {
  struct Case {
    const char* what;
    bstr bytes;
    bool stores;  // setparm finds a "Setparms" to store into
  };
  bstr many;
  for (int i = 0; i < 120000; ++i) many += E + "M" + std::to_string(i) + "\r\n\"t\" text\r\n" + E + "\r\n";
  const Case cases[] = {
      {"empty", "", false},
      {"truncated in the first module", kGood.substr(0, 20), false},
      {"truncated in the second module", kGood.substr(0, 40), true},
      {"binary garbage", garbage(5000, 1), false},
      {"garbage around the modules", garbage(3000, 2) + "\r\n" + kGood + garbage(3000, 3), true},
      {"NUL bytes", replace_all(kGood, "LCD", bstr("L\0CD", 4)) + bstr(100, '\0'), true},
      {"a line of 100,000 characters", E + "Setparms\r\nA=" + bstr(100000, 'x') + "\r\n" + E + "\r\n" + kGood,
       true},
      {"several MB of modules", many + kGood, true},
      {"modules without end markers", E + "Setparms\r\nA=1\r\n" + E + "DLG\r\n\x1bTEXT \"x\"\r\n", false},
      {"CR without LF", replace_all(kGood, "\r\n", "\r"), false},
      {"LF without CR", replace_all(kGood, "\r\n", "\n"), false},
      {"duplicate module names", kGood + kGood, true},
      {"a header without a name", E + "\r\nA=9\r\n" + E + "\r\n" + kGood, true},
      {"ESC ESC and nothing else", E, false},
      {"only end markers", replace_all(bstr(2000, 'e'), "e", E + "\r\n"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_toolkit();
    const std::string p = dir.write("BROKEN.CDF", c.bytes);
    cdfopen(p);
    StrArray names;
    i32 n = 0;
    modulenames(c.bytes, names, n);
    for (const bstr& name : {bstr("Setparms"), bstr("DLG"), bstr("LIST"), bstr("M119999"), bstr("")}) {
      StrArray lines, comments;
      i32 s = 0, e = 0;
      if (readmodule(name, lines, comments, s, e)) {
        EXPECT_GE(s, 1);
        EXPECT_LE(e, static_cast<i32>(c.bytes.size()) + 1);
      }
    }
    DialogItems items;
    StrArray lines, comments, labels, values;
    DialogState state;
    loaddialog(items, "DLG", lines, comments, labels, values, state, 7);
    getparm("A");

    StrArray before, notes;
    i32 start = 0, end = 0;
    const bool had = readmodule("Setparms", before, notes, start, end) == TRUE;
    EXPECT_EQ(had, c.stores);
    const i16 stored = setparm("NEWKEY", "v1");
    const bstr now = testing::read_host_file(p);
    if (stored) {
      EXPECT_EQ(getparm("NEWKEY"), "v1");
      EXPECT_EQ(now.substr(0, static_cast<std::size_t>(start - 1)),
                c.bytes.substr(0, static_cast<std::size_t>(start - 1)));
      const std::size_t tail = c.bytes.size() - static_cast<std::size_t>(end - 1);
      EXPECT_EQ(now.substr(now.size() - tail), c.bytes.substr(c.bytes.size() - tail));
    } else {
      EXPECT_TRUE(now == c.bytes) << "a failed store changed the file";
    }
    EXPECT_TRUE(temporaries(dir.path()).empty());
  }
}

// An LF-only file (as an editor may leave it) holds no module: lines end in
// CR LF, so no header can be found, and the list of names says the same.
TEST_F(HostileStore, LfOnlyFileListsNoModules) {
  StrArray names;
  i32 n = -1;
  modulenames(replace_all(kGood, "\r\n", "\n"), names, n);
  EXPECT_EQ(n, 0);
  modulenames(kGood, names, n);
  EXPECT_EQ(n, 3);
}

// A lookup searches for a later header of the same name only as far as the
// blocks that reach the module's end marker: the result is the same as
// searching the whole file, near a block's edge too.
TEST_F(HostileStore, LaterHeaderTakesOverOnlyWithinTheBlocksSearched) {
  for (std::size_t fill : {4000u, 4070u, 4075u, 4080u, 4085u, 4090u, 4100u, 8180u, 8190u}) {
    SCOPED_TRACE(fill);
    reset_toolkit();
    // Body of the first module up to its end marker, then the second header.
    const bstr text =
        E + "X\r\n" + bstr(fill, 'a') + "\r\n" + E + "\r\n" + E + "X\r\nsecond\r\n" + E + "\r\n";
    cdfopen(dir.write("EDGE.CDF", text));
    StrArray lines, comments;
    i32 s = 0, e = 0;
    ASSERT_TRUE(readmodule("X", lines, comments, s, e));
    // The second name ends at this offset behind the first name.
    const std::size_t next_end = 2 + fill + 2 + 4 + 3;
    const std::size_t end_marker = 2 + fill + 2 + 2;
    auto covering = [](std::size_t need) {
      return need <= 4096 ? 4096 : 4096 + (need - 4096 + 4095) / 4096 * 4096;
    };
    const bool later = covering(next_end) <= covering(end_marker);
    EXPECT_EQ(lines(1), later ? bstr("second") : bstr(fill, 'a'));
  }
}

// A file that cannot be written, or lies in a directory that cannot be
// written: the write-back fails, says why, and the file stays as it was.
TEST_F(HostileStore, ReadOnlyFileOrDirectoryRefusesWithAReason) {
  const std::string p = dir.write("RO.CDF", kGood);
  chmod(p.c_str(), 0444);
  cdfopen(p);
  EXPECT_EQ(setparm("A", "2"), FALSE);
  EXPECT_TRUE(reported("Cannot write " + p + ": the file is read-only")) << ::testing::PrintToString(reports);
  EXPECT_EQ(testing::read_host_file(p), kGood);
  EXPECT_EQ(getparm("A"), "1");
  reset_toolkit();

  // The directory: the temporary cannot be made beside the file. As root,
  // which ignores the directory's mode, the write runs as another user.
  const std::string sub = dir.file("ro");
  mkdir(sub.c_str(), 0755);
  const std::string q = sub + "/D.CDF";
  {
    FILE* f = std::fopen(q.c_str(), "wb");
    std::fwrite(kGood.data(), 1, kGood.size(), f);
    std::fclose(f);
  }
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(dir.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(sub.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chown(q.c_str(), 65534, 65534), 0);
  }
  chmod(sub.c_str(), 0555);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (root && setuid(65534) != 0) _exit(9);
    reports.clear();
    reset_toolkit();
    cdfopen(q);
    const bool refused = setparm("A", "2") == FALSE;
    const bstr why = reports.empty() ? bstr() : reports.back();
    if (::write(out[1], why.data(), why.size()) < 0) _exit(8);
    _exit(refused ? 0 : 1);
  }
  close(out[1]);
  char buf[512];
  ssize_t got = ::read(out[0], buf, sizeof buf);
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  chmod(sub.c_str(), 0755);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write into a read-only directory was reported as done";
  EXPECT_EQ(std::string(buf, got > 0 ? static_cast<std::size_t>(got) : 0),
            "Cannot write " + q + ": Permission denied");
  EXPECT_EQ(testing::read_host_file(q), kGood);
  EXPECT_TRUE(temporaries(sub).empty());
}

// Deleted while open: what was open stays readable, and a write-back puts
// the whole file back. Replaced while open (an editor saving it): the next
// lookup reads the new file, and a write-back builds on it.
TEST_F(HostileStore, FileDeletedOrReplacedWhileOpen) {
  const std::string p = dir.write("OPEN.CDF", kGood);
  cdfopen(p);
  ASSERT_EQ(unlink(p.c_str()), 0);
  EXPECT_EQ(getparm("A"), "1");
  EXPECT_EQ(setparm("A", "2"), TRUE);
  EXPECT_EQ(testing::read_host_file(p), replace_all(kGood, "A=1", "A=2"));

  const bstr edited = replace_all(kGood, "A=1", "A=3\r\nB=4");
  const std::string side = dir.write("EDITED.TMP", edited);
  ASSERT_EQ(rename(side.c_str(), p.c_str()), 0);
  EXPECT_EQ(getparm("B"), "4");
  EXPECT_EQ(setparm("A", "5"), TRUE);
  EXPECT_EQ(testing::read_host_file(p), replace_all(edited, "A=3", "A=5"));

  // A write-back of a module read before an editor saved the file, with the
  // module now further down: refused, the editor's version kept.
  StrArray lines, comments;
  i32 start = 0, end = 0;
  ASSERT_TRUE(readmodule("LIST", lines, comments, start, end));
  const bstr saved = replace_all(testing::read_host_file(p), "LCD=0", "LCD=0\r\nADDED=by the editor");
  ASSERT_EQ(rename(dir.write("SAVED.TMP", saved).c_str(), p.c_str()), 0);
  lines(1) = "changed";
  EXPECT_EQ(writemodule(lines, comments, start, end), FALSE);
  EXPECT_TRUE(reported(p + " changed since the module was read: nothing written"));
  EXPECT_EQ(testing::read_host_file(p), saved);
}

// A writer killed between making its temporary and renaming it leaves the
// temporary behind; the next write of the file removes it, and only it.
TEST_F(HostileStore, TemporaryOfAKilledWriterIsRemovedByTheNextWrite) {
  const std::string p = dir.write("T.CDF", kGood);
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string orphan = dir.write(".T.CDF." + std::to_string(gone) + ".AbC123", "partial");
  const std::string alive = dir.write(".T.CDF." + std::to_string(getppid()) + ".XyZ789", "in flight");
  const std::string other = dir.write(".U.CDF." + std::to_string(gone) + ".AbC123", "another file's");
  cdfopen(p);
  ASSERT_EQ(setparm("A", "2"), TRUE);
  std::set<std::string> left;
  for (const std::string& t : temporaries(dir.path())) left.insert(dir.file(t));
  EXPECT_EQ(left, (std::set<std::string>{alive, other}));
}

// 100 processes store settings in one file at once and about a fifth are
// killed at random moments: every store reported done has landed, the file
// is whole, the other modules stay byte for byte, and the next write leaves
// no temporary behind.
TEST_F(HostileStore, HundredWritersSomeKilled) {
  constexpr int kWriters = 100;
  auto key = [](int i) { return "K" + std::to_string(100 + i); };
  bstr others;
  for (int i = 0; i < 100; ++i)
    others += E + "M" + std::to_string(i) + "\r\n" + bstr(70, 'm') + "\r\n" + E + "\r\n";
  const bstr head = E + "Setparms\r\nLCD=1\r\n";
  const std::string p = dir.write("SHARED.CDF", others + head + E + "\r\n" + others);
  int go[2], done[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(done), 0);
  std::vector<pid_t> writers;
  for (int i = 0; i < kWriters; ++i) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(go[1]);
      close(done[0]);
      reset_toolkit();
      cdfopen(p);
      char c;
      while (::read(go[0], &c, 1) < 0) {
      }
      if (setparm(key(i), "value " + std::to_string(i)) != TRUE) _exit(1);
      const unsigned char me = static_cast<unsigned char>(i);
      _exit(::write(done[1], &me, 1) == 1 ? 0 : 2);
    }
    writers.push_back(pid);
  }
  close(go[0]);
  close(done[1]);
  close(go[1]);
  std::mt19937 rng(15);
  std::set<pid_t> killed;
  for (int k = 0; k < kWriters / 5; ++k) {
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(0, 3000)(rng)));
    pid_t victim = writers[static_cast<std::size_t>(std::uniform_int_distribution<>(0, kWriters - 1)(rng))];
    kill(victim, SIGKILL);
    killed.insert(victim);
  }
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!killed.count(pid)) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
  }
  std::set<int> landed_reported;
  unsigned char me;
  while (::read(done[0], &me, 1) == 1) landed_reported.insert(me);
  close(done[0]);
  EXPECT_GE(landed_reported.size(), static_cast<std::size_t>(kWriters - static_cast<int>(killed.size())));

  cdfopen(p);
  const bstr now = testing::read_host_file(p);
  ASSERT_EQ(now.substr(0, others.size()), others);
  ASSERT_EQ(now.substr(now.size() - others.size()), others);
  for (int i : landed_reported) EXPECT_EQ(getparm(key(i)), "value " + std::to_string(i)) << key(i);
  EXPECT_EQ(getparm("LCD"), "1");
  // Every line of "Setparms" is one that some writer wrote whole.
  StrArray lines, comments;
  i32 s = 0, e = 0;
  ASSERT_TRUE(readmodule("Setparms", lines, comments, s, e));
  for (long i = 2; i <= lines.ubound(); ++i) {
    const int w = std::atoi(lines(i).c_str() + 1) - 100;
    EXPECT_EQ(lines(i), key(w) + "=value " + std::to_string(w));
  }
  ASSERT_EQ(setparm("LCD", "0"), TRUE);
  EXPECT_TRUE(temporaries(dir.path()).empty()) << ::testing::PrintToString(temporaries(dir.path()));
}

}  // namespace
}  // namespace cdfkit
