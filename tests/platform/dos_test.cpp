#include "platform/dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "support/tempdir.h"

namespace cdfkit::platform {
namespace {

namespace fs = std::filesystem;

std::string real(const std::string& p) { return fs::canonical(p).string(); }

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

class Dos : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::current_path().string();
    root_ = real(dir.path());
    fs::create_directories(root_ + "/Alpha/sub");
    dir.write("Alpha/beta.TXT", "b");
  }
  void TearDown() override {
    fs::current_path(home_);
    unsetenv("CDFKIT_DRIVES");
    reset_dos();
  }
  void map(const std::string& spec) {
    setenv("CDFKIT_DRIVES", spec.c_str(), 1);
    reset_dos();
  }
  std::string host(const std::string& path) {
    std::string h;
    EXPECT_TRUE(host_path(path, h)) << path;
    return h;
  }

  testing::TempDir dir;
  std::string home_, root_;
};

TEST_F(Dos, ComponentsMatchWithoutRegardToCase) {
  dir.write("x.cdf", "lower");
  dir.write("X.CDF", "upper");
  EXPECT_EQ(host(root_ + "/ALPHA/BETA.txt"), root_ + "/Alpha/beta.TXT");
  EXPECT_EQ(host(root_ + "\\alpha\\SUB\\..\\beta.txt"), root_ + "/Alpha/beta.TXT");
  EXPECT_EQ(host(root_ + "/x.cdf"), root_ + "/x.cdf");  // an exact match wins
  EXPECT_EQ(host(root_ + "/X.CDF"), root_ + "/X.CDF");
  EXPECT_EQ(host(root_ + "/ALPHA/NewFile.Txt"), root_ + "/Alpha/NewFile.Txt");  // taken as written
  EXPECT_EQ(host(root_ + "/NoDir/Sub/F"), root_ + "/NoDir/Sub/F");

  fs::current_path(root_);
  EXPECT_EQ(host("alpha\\Beta.Txt"), root_ + "/Alpha/beta.TXT");
  EXPECT_EQ(host("C:" + upper(root_) + "\\ALPHA"), root_ + "/Alpha");
  EXPECT_EQ(host("\\"), "/");
  EXPECT_EQ(host("..\\..\\..\\..\\..\\..\\.."), "/");  // never above the drive's root
}

TEST_F(Dos, DriveMapAndCurrentDirectory) {
  EXPECT_EQ(drive_root(2), "/");
  EXPECT_TRUE(drive_root(3).empty());
  std::string h;
  EXPECT_FALSE(host_path("D:\\X", h));

  map("D=" + root_ + "/Alpha;e=" + root_ + "/missing;bad;Q");
  EXPECT_EQ(drive_root(3), root_ + "/Alpha");
  EXPECT_TRUE(drive_ready(3));
  EXPECT_FALSE(drive_ready(4));  // mapped, but not there
  EXPECT_FALSE(drive_ready(16));
  EXPECT_EQ(host("d:\\BETA.TXT"), root_ + "/Alpha/beta.TXT");
  EXPECT_EQ(dos_path(root_ + "/Alpha/sub"), "D:\\SUB");
  std::string dos_root = "C:" + upper(root_);
  std::replace(dos_root.begin(), dos_root.end(), '/', '\\');
  EXPECT_EQ(dos_path(root_), dos_root);

  // The current drive is the one holding the working directory; each other
  // drive keeps its own current directory.
  fs::current_path(root_);
  EXPECT_EQ(current_drive(), 2);
  EXPECT_TRUE(change_dir("D:\\SUB"));
  EXPECT_EQ(fs::current_path().string(), root_);
  EXPECT_EQ(current_dir(3), "\\SUB");
  EXPECT_TRUE(set_current_drive(3));
  EXPECT_EQ(fs::current_path().string(), root_ + "/Alpha/sub");
  EXPECT_EQ(current_dir(3), "\\SUB");
  EXPECT_EQ(host("..\\beta.txt"), root_ + "/Alpha/beta.TXT");
  EXPECT_TRUE(set_current_drive(2));
  EXPECT_EQ(fs::current_path().string(), root_);
  EXPECT_FALSE(set_current_drive(4));
  EXPECT_FALSE(change_dir("NOSUCHDIR"));
}

TEST_F(Dos, Wildcards) {
  struct Case {
    const char *pattern, *name;
    bool match;
  } cases[] = {
      {"*.*", "readme", true},          {"*.*", "a.b.c", true},          {"*.CDF", "demo.cdf", true},
      {"*.CDF", "demo.cdf.bak", false}, {"*", "readme", true},           {"*", "demo.cdf", false},
      {"D?MO.*", "demo.txt", true},     {"DEMO?.CDF", "DEMO.CDF", true}, {"DEMO?.CDF", "DEMO12.CDF", false},
      {"?.X", "ab.x", false},           {"A*Z", "abcz", true},           {"A*Z", "abq", true},
      {"*A.*", "xyz.q", true},          {"DEMO", "Demo", true},          {"*.", "readme", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST_F(Dos, FindsNormalFilesOnly) {
  dir.write("one.cdf", "");
  dir.write("TWO.CDF", "");
  dir.write(".hidden.cdf", "");
  fs::create_directory(root_ + "/dir.cdf");
  fs::create_symlink(root_ + "/one.cdf", root_ + "/link.cdf");
  fs::create_symlink(root_ + "/gone", root_ + "/dangling.cdf");
  FindData f;
  std::vector<std::string> found;
  for (bool ok = find_first(root_ + "/*.cdf", 0, f); ok; ok = find_next(f)) found.push_back(f.name);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{"TWO.CDF", "link.cdf", "one.cdf"}));
  EXPECT_TRUE(find_first(root_ + "/*.cdf", kAttrDirectory, f));
  EXPECT_EQ(f.names.size(), 4u);
  EXPECT_FALSE(find_first(root_ + "/*.none", 0, f));
}

TEST_F(Dos, ReadOnlyAttributeAndItsUndoing) {
  std::string p = dir.write("f.cdf", "x");
  chmod(p.c_str(), 0640);
  auto mode = [&] {
    struct stat st;
    stat(p.c_str(), &st);
    return st.st_mode & 07777;
  };
  EXPECT_EQ(get_attr(p), 0);
  EXPECT_EQ(set_attr(p, kAttrReadOnly), 0);
  EXPECT_EQ(mode(), 0440u);
  EXPECT_EQ(get_attr(p), kAttrReadOnly);
  EXPECT_EQ(set_attr(p, 0), 0);
  EXPECT_EQ(mode(), 0640u);  // the permissions it had, not a default

  chmod(p.c_str(), 0444);  // made read-only elsewhere
  EXPECT_EQ(set_attr(p, 0), 0);
  EXPECT_EQ(mode(), 0644u);
  chmod(p.c_str(), 0);
  EXPECT_EQ(set_attr(p, 0), 0);
  EXPECT_EQ(mode(), 0600u);  // never mode 000
  EXPECT_EQ(get_attr(root_ + "/Alpha"), kAttrDirectory);
  EXPECT_EQ(set_attr(root_ + "/none", 0), -1);
}

TEST_F(Dos, AtomicReplaceKeepsModeLinkAndNumber) {
  std::string target = dir.write("real.cdf", "old content");
  chmod(target.c_str(), 0640);
  fs::create_symlink("real.cdf", root_ + "/link.cdf");
  std::int16_t n = freefile();
  ASSERT_EQ(file_open(n, root_ + "/LINK.CDF", FileAccess::kBinary), 0);
  EXPECT_EQ(freefile(), n + 1);
  ASSERT_TRUE(file_replace_all(n, "new"));
  EXPECT_TRUE(fs::is_symlink(root_ + "/link.cdf"));
  EXPECT_EQ(testing::read_host_file(target), "new");
  struct stat st;
  stat(target.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  std::string back;
  ASSERT_TRUE(file_read_all(n, back));  // the number stands for the new file
  EXPECT_EQ(back, "new");
  ASSERT_TRUE(file_write(n, 4, "er"));
  EXPECT_EQ(testing::read_host_file(target), "newer");
  EXPECT_EQ(file_length(n), 5);
  file_close(n);
  EXPECT_FALSE(file_is_open(n));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 3);  // no temporary left

  // Read-only access: never created, never written.
  EXPECT_EQ(file_open(n, root_ + "/none.cdf", FileAccess::kReadOnly), -1);
  EXPECT_FALSE(fs::exists(root_ + "/none.cdf"));
  ASSERT_EQ(file_open(n, target, FileAccess::kReadOnly), 0);
  EXPECT_FALSE(file_replace_all(n, "x"));
  EXPECT_EQ(file_open(n, target, FileAccess::kReadOnly), -1);  // number in use
  EXPECT_EQ(file_open(freefile(), root_ + "/Alpha", FileAccess::kBinary), -1);
}

// Writing a whole file by name touches nothing but the file: not a file
// of the temporary's name, not what a link planted there points to; a link
// at the target itself is followed, the mode kept, and a file that may not
// be written is refused.
TEST_F(Dos, WriteFileAtomicTouchesOnlyItsTarget) {
  auto mode = [](const std::string& p) {
    struct stat st;
    stat(p.c_str(), &st);
    return st.st_mode & 07777;
  };
  std::string why;
  const std::string victim = dir.write("victim", "keep me");
  const std::string x = dir.write("X.CDF", "old");
  const std::string x_tmp = dir.write("X.CDF.tmp", "unrelated");
  chmod(x.c_str(), 0600);
  fs::create_symlink(victim, root_ + "/Y.CDF.tmp");
  ASSERT_TRUE(write_file_atomic(x, "new x", why)) << why;
  ASSERT_TRUE(write_file_atomic(root_ + "/Y.CDF", "new y", why)) << why;
  EXPECT_EQ(testing::read_host_file(x), "new x");
  EXPECT_EQ(mode(x), 0600u);
  EXPECT_EQ(testing::read_host_file(x_tmp), "unrelated");
  EXPECT_EQ(testing::read_host_file(victim), "keep me");
  EXPECT_TRUE(fs::is_symlink(root_ + "/Y.CDF.tmp"));
  EXPECT_EQ(testing::read_host_file(root_ + "/Y.CDF"), "new y");
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(mode(root_ + "/Y.CDF"), 0666u & ~mask);  // a new file's usual mode

  // A link at the target: the file it points to is written, the link stays.
  fs::create_symlink("X.CDF", root_ + "/link.cdf");
  ASSERT_TRUE(write_file_atomic(root_ + "/link.cdf", "through", why)) << why;
  EXPECT_TRUE(fs::is_symlink(root_ + "/link.cdf"));
  EXPECT_EQ(testing::read_host_file(x), "through");

  // Refused, with nothing changed.
  const std::string ro = dir.write("RO.CDF", "read-only");
  chmod(ro.c_str(), 0444);
  fs::create_symlink(root_ + "/nowhere", root_ + "/dangling.cdf");
  for (const std::string& p : {ro, root_ + "/Alpha", root_ + "/dangling.cdf", std::string("/dev/null")}) {
    why.clear();
    EXPECT_FALSE(write_file_atomic(p, "x", why)) << p;
    EXPECT_FALSE(why.empty()) << p;
  }
  EXPECT_EQ(testing::read_host_file(ro), "read-only");
  EXPECT_FALSE(fs::exists(root_ + "/nowhere"));
  // No temporary file left behind.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(root_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "RO.CDF", "X.CDF", "X.CDF.tmp", "Y.CDF", "Y.CDF.tmp",
                                             "dangling.cdf", "link.cdf", "victim"}));
}

TEST_F(Dos, ReplaceReachesEveryNumberOpenOnTheFile) {
  std::string p = dir.write("same.cdf", "old");
  std::int16_t a = freefile();
  ASSERT_EQ(file_open(a, p, FileAccess::kBinary), 0);
  std::int16_t b = freefile();
  ASSERT_EQ(file_open(b, root_ + "/SAME.CDF", FileAccess::kReadOnly), 0);
  std::int16_t c = freefile();
  ASSERT_EQ(file_open(c, p, FileAccess::kBinary), 0);
  ASSERT_TRUE(file_replace_all(a, "new one"));
  std::string got;
  ASSERT_TRUE(file_read_all(b, got));
  EXPECT_EQ(got, "new one");
  ASSERT_TRUE(file_replace_all(c, got + "+"));
  EXPECT_EQ(testing::read_host_file(p), "new one+");
  EXPECT_FALSE(file_writable(b));
  for (auto n : {a, b, c}) file_close(n);
}

// A file beyond 32-bit positions is refused whole rather than read in part
// (a write-back of the part would lose the rest).
TEST_F(Dos, FileBeyond32BitPositionsIsNotReadInPart) {
  std::string p = dir.write("huge.cdf", "");
  ASSERT_EQ(truncate(p.c_str(), 0x80000010LL), 0);  // sparse: no disk space used
  std::int16_t n = freefile();
  ASSERT_EQ(file_open(n, p, FileAccess::kBinary), 0);
  EXPECT_EQ(file_length(n), -1);
  std::string out;
  EXPECT_FALSE(file_read_all(n, out));
  EXPECT_EQ(file_read_into(n, out), -1);
  file_close(n);
  struct stat st;
  stat(p.c_str(), &st);
  EXPECT_EQ(st.st_size, 0x80000010LL);
}

// A file kept in another form: reads see the decoded bytes of the file as it
// is now, writes are encoded and replace it whole; content that does not
// decode fails every read.
TEST_F(Dos, FileInAnotherFormIsReadAndWrittenThroughIt) {
  auto form = std::make_shared<FileForm>();
  form->decode = [](const std::string& stored, std::string& bytes) {
    if (stored.rfind("T:", 0) != 0) return false;
    bytes = upper(stored.substr(2));
    return true;
  };
  form->encode = [](const std::string& bytes) { return "T:" + bytes; };
  std::string p = dir.write("form.cdf", "T:abc");
  std::int16_t n = freefile();
  ASSERT_EQ(file_open(n, p, FileAccess::kBinary), 0);
  ASSERT_TRUE(file_set_form(n, form));
  EXPECT_EQ(file_length(n), 3);
  std::string got;
  ASSERT_TRUE(file_read(n, 2, 5, got));
  EXPECT_EQ(got, "BC");
  std::string buffer(10, '-');
  EXPECT_EQ(file_read_into(n, buffer), 3);
  EXPECT_EQ(buffer.substr(0, 4), "ABC-");
  ASSERT_TRUE(file_replace_all(n, "XYZW"));
  EXPECT_EQ(testing::read_host_file(p), "T:XYZW");
  ASSERT_TRUE(file_write(n, 2, "q"));
  EXPECT_EQ(testing::read_host_file(p), "T:XqZW");
  // Changed by another program: read as it is now.
  dir.write("form.cdf", "T:new");
  ASSERT_TRUE(file_read_all(n, got));
  EXPECT_EQ(got, "NEW");
  dir.write("form.cdf", "broken");
  EXPECT_EQ(file_length(n), -1);
  EXPECT_FALSE(file_read_all(n, got));
  EXPECT_EQ(file_read_into(n, buffer), -1);
  file_close(n);
}

TEST(SpawnShell, GivesTheExitStatusAndKeepsInterruptsForTheCommand) {
  struct Case {
    const char* command;
    int status;
  } cases[] = {
      {"exit 7", 7},
      {"kill -TERM $$", 128 + SIGTERM},
      // Ctrl+C while it runs is the command's: the waiting program lives on.
      {"kill -INT $PPID; exit 0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(spawn_shell(c.command), c.status) << c.command;
  struct sigaction now {};
  sigaction(SIGINT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL) << "given back after the wait";
}

// A file size limit fails a write instead of ending the program; a command
// the program runs has the signal as usual.
TEST(SpawnShell, FileSizeSignalIgnoredHereNotInCommands) {
  struct sigaction now {};
  sigaction(SIGXFSZ, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  // SigIgn of /proc: bit 24 is SIGXFSZ (25).
  EXPECT_EQ(spawn_shell(
                "m=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status); test $(( 0x$m >> 24 & 1 )) = 0"),
            0);
}

// More than a pipe holds, into a descriptor that does not block: every byte
// arrives, in order, once the reader takes them; a closed reader is a failure.
TEST(WriteAll, WaitsForADescriptorThatWouldBlock) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ASSERT_EQ(::fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  std::string got;
  std::thread reader([&] {
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  });
  EXPECT_TRUE(write_all(fds[1], bytes.data(), bytes.size()));
  ::close(fds[1]);
  reader.join();
  EXPECT_EQ(got, bytes);

  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  struct sigaction ignore {
  }, old{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &old);
  EXPECT_FALSE(write_all(fds[1], "x", 1));
  ::sigaction(SIGPIPE, &old, nullptr);
  ::close(fds[1]);
}

}  // namespace
}  // namespace cdfkit::platform
