#include "cdf/cdfstore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "platform/dos.h"
#include "screen/progerror.h"
#include "startup/toolkit.h"
#include "support/tempdir.h"

namespace cdfkit {
namespace {

const bstr E = "\x1b\x1b";

std::vector<bstr> as_vector(const StrArray& a, long from = 1) {
  std::vector<bstr> v;
  for (long i = from; i <= a.ubound(); ++i) v.push_back(a(i));
  return v;
}

class CdfStore : public ::testing::Test {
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
  // Writes a file made of `text` and opens it in the current slot.
  std::string open(const bstr& text, const std::string& name = "T.CDF") {
    std::string p = dir.write(name, text);
    cdfopen(p);
    return p;
  }
  struct Module {
    bool found = false;
    StrArray lines, comments;
    i32 startpos = 0, endpos = 0;
  };
  Module read(const bstr& name) {
    Module m;
    m.found = readmodule(name, m.lines, m.comments, m.startpos, m.endpos) == TRUE;
    return m;
  }

  testing::TempDir dir;
  std::vector<bstr> reports;
};

TEST_F(CdfStore, HeaderAndEndMarkerRules) {
  const bstr file = E + "FIRST\r\nline1\r\n" + E + "\r\n" +                     //
                    E + "DLGDEMO  a remark\r\nA\r\n" + E + "\r\n" +             //
                    "   " + E + "DLG\r\nB\r\n  " + E + "\r\n" +                 // indented header and end
                    "text " + E + "MID\r\nx\r\n" + E + "\r\n" +                 // not at a line start
                    E + "NOEND\r\nc\r\n" + E + "AFTER\r\nd\r\n" + E + "\r\n" +  //
                    E + "LAST\r\nz\r\n";                                        // no end marker behind it
  open(file);
  struct Case {
    const char* name;
    bool found;
    std::vector<bstr> lines;
  } cases[] = {
      {"FIRST", true, {"line1"}},
      {"DLGDEMO", true, {"A"}},
      {"DLG", true, {"B", "  "}},  // the blanks in front of the indented end marker form a line
      {"DL", false, {}},
      {"MID", false, {}},
      {"NOEND", true, {"c", E + "AFTER", "d"}},  // runs on to the next end marker
      {"AFTER", true, {"d"}},
      {"LAST", false, {}},
      {"first", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    Module m = read(c.name);
    EXPECT_EQ(m.found, c.found) << c.name;
    if (!c.found) continue;
    EXPECT_EQ(as_vector(m.lines), c.lines) << c.name;
    // The positions delimit the module text in the file.
    EXPECT_EQ(file.substr(m.startpos - 1, c.lines[0].size()), c.lines[0]) << c.name;
    EXPECT_EQ(file.substr(m.endpos - 1, 2), E) << c.name;
  }
}

TEST_F(CdfStore, LaterModuleOfTheSameNameWinsAndLookupsRepeat) {
  open(E + "M\r\nold\r\n" + E + "\r\n" + E + "N\r\nn\r\n" + E + "\r\n" + E + "M\r\nnew\r\n" + E + "\r\n");
  EXPECT_EQ(as_vector(read("M").lines), std::vector<bstr>{"new"});
  read("N");
  EXPECT_EQ(as_vector(read("M").lines), std::vector<bstr>{"new"});
}

// A second header of the same name takes over only when it lies in the
// blocks of 4,096 bytes searched for the first module's end marker.
TEST_F(CdfStore, SameNameFarBehindDoesNotTakeOver) {
  auto lines = [](std::size_t bytes, char c) {
    bstr t;
    while (t.size() < bytes) t += bstr(48, c) + "\r\n";
    return t;
  };
  struct Case {
    std::size_t first_body, between;
    const char* wins;
  } cases[] = {
      {10, 5000, "old"},    // the first module ends in the first block; the second header lies beyond it
      {10, 3000, "new"},    // both in the first block
      {5000, 1000, "new"},  // the block grows to 8,192 bytes for the end marker and holds the second header
      {5000, 4000, "old"},
  };
  for (const auto& c : cases) {
    platform::reset_dos();
    reset_toolkit();
    open(E + "M\r\nold\r\n" + lines(c.first_body, 'a') + E + "\r\n" + E + "N\r\n" + lines(c.between, 'b') +
             E + "\r\n" + E + "M\r\nnew\r\n" + E + "\r\n",
         "DUP.CDF");
    Module m = read("M");
    ASSERT_TRUE(m.found);
    EXPECT_EQ(m.lines(1), c.wins) << c.first_body << " " << c.between;
  }

  // A file made of nothing but headers of one name is searched in one pass:
  // each header takes over from the one before it.
  bstr many;
  for (int i = 0; i < 50000; ++i) many += E + "M\r\n";
  open(many, "MANY.CDF");
  EXPECT_FALSE(read("M").found);
  open(many + "last\r\n" + E + "\r\n", "MANY2.CDF");
  Module m = read("M");
  ASSERT_TRUE(m.found);
  EXPECT_EQ(as_vector(m.lines), std::vector<bstr>{"last"});
}

TEST_F(CdfStore, SplitmoduleLinesAndComments) {
  StrArray lines, comments;
  i32 s = 0, e = 0;
  const bstr body = " remark\r\nword 'remark\r\n\r\nTEXT \"it's\"  'c \"q\"\r\n'all\r\n   \r\n\r\n\r\n";
  splitmodule(body, lines, comments, s, e);
  EXPECT_EQ(s, 10);
  EXPECT_EQ(e, static_cast<i32>(body.size()) + 1);
  EXPECT_EQ(as_vector(lines), (std::vector<bstr>{"word", "", "TEXT \"it's\"", "", "   "}));
  EXPECT_EQ(as_vector(comments, 0), (std::vector<bstr>{"", " 'remark", "", "  'c \"q\"", "'all", ""}));

  // A module without lines leaves the caller's array alone: it is only grown.
  StrArray big(0, 5);
  splitmodule("\r\n\r\n", big, comments, s, e);
  EXPECT_EQ(big.ubound(), 5);
  EXPECT_EQ(comments.ubound(), 0);
}

TEST_F(CdfStore, GetparmMatching) {
  open(E + "Setparms\r\nLCDX=9\r\nLCD=2 'cursor lines\r\nCOLOR =1\r\nEMPTY=\r\n" + E + "\r\n");
  EXPECT_EQ(getparm("lcd"), "2");  // the longer key in front does not match
  EXPECT_EQ(getparm("LCDX"), "9");
  EXPECT_EQ(getparm("color"), "");  // a blank before "=" does not match
  EXPECT_EQ(getparm("missing"), "");
  StrArray lines;
  StrArray comments;
  i32 s, e;
  readmodule("Setparms", lines, comments, s, e);
  EXPECT_EQ(parmline(lines, static_cast<i16>(lines.ubound()), "empty"), 4);
  EXPECT_EQ(parmline(lines, static_cast<i16>(lines.ubound()), "color"), 0);
}

TEST_F(CdfStore, SetparmReplacesOrAppends) {
  const bstr before = E + "Other\r\nx\r\n" + E + "\r\n";
  const bstr after = E + "Z\r\nz\r\n" + E + "\r\n";
  std::string p = open(before + E + "Setparms\r\nLCD=2 'cursor\r\nLCDX=9\r\n" + E + "\r\n" + after);
  EXPECT_EQ(setparm("lcd", "5"), TRUE);
  EXPECT_EQ(setparm("new", "a b"), TRUE);
  EXPECT_EQ(testing::read_host_file(p),
            before + E + "Setparms\r\nLCD=5 'cursor\r\nLCDX=9\r\nNEW=a b\r\n" + E + "\r\n" + after);
  // A key that is the beginning of a longer one is a setting of its own:
  // the longer key's line and value stay.
  EXPECT_EQ(setparm("LC", "1"), TRUE);
  EXPECT_EQ(getparm("LC"), "1");
  EXPECT_EQ(getparm("LCD"), "5");
  EXPECT_EQ(getparm("LCDX"), "9");
  EXPECT_EQ(testing::read_host_file(p),
            before + E + "Setparms\r\nLCD=5 'cursor\r\nLCDX=9\r\nNEW=a b\r\nLC=1\r\n" + E + "\r\n" + after);
  EXPECT_TRUE(reports.empty());
}

TEST_F(CdfStore, SetparmWithoutSetparmsWritesNothing) {
  const bstr text = E + "Other\r\nx\r\n" + E + "\r\n";
  std::string p = open(text);
  EXPECT_EQ(setparm("LCD", "1"), FALSE);
  EXPECT_EQ(testing::read_host_file(p), text);
  EXPECT_EQ(reports, std::vector<bstr>{"Invalid Listname: Setparms"});
}

// A value is reported stored only when getparm gives it back: a module whose
// end marker stands in its own header line, or a value that would read back
// otherwise, is refused with a report and the file left as it was.
TEST_F(CdfStore, SetparmRefusesWhatWouldNotReadBack) {
  const bstr tail = "A=1 'note\r\n" + E + "\r\n";
  struct Case {
    const char* why;
    bstr file;
    const char* key;
    bstr value;
  } cases[] = {
      {"end marker in the header's remark", E + "Setparms " + E + " KEY=value\r\n" + tail, "NEW", "x"},
      {"the same behind blanks", E + "Setparms   " + E + " KEY=value\r\n" + tail, "A", "2"},
      {"an apostrophe starts a comment", E + "Setparms\r\n" + tail, "B", "it's"},
      {"a line break ends the line", E + "Setparms\r\n" + tail, "B", "a\r\nb"},
      {"a quote takes in the kept comment", E + "Setparms\r\n" + tail, "A", "say \"x"},
      {"trailing blanks go with the comment cut", E + "Setparms\r\n" + tail, "A", "2 "},
  };
  for (const auto& c : cases) {
    platform::reset_dos();
    reset_toolkit();
    reports.clear();
    std::string p = open(c.file);
    EXPECT_EQ(setparm(c.key, c.value), FALSE) << c.why;
    EXPECT_EQ(setparm(c.key, c.value), FALSE) << c.why;  // and the file does not grow
    EXPECT_EQ(testing::read_host_file(p), c.file) << c.why;
    EXPECT_EQ(reports.size(), 2u) << c.why;
  }
  // Lookups still find the module of the first case, without lines.
  platform::reset_dos();
  reset_toolkit();
  open(cases[0].file);
  Module m = read("Setparms");
  EXPECT_TRUE(m.found);
  EXPECT_EQ(m.lines.ubound(), 0);
  EXPECT_EQ(getparm("KEY"), "");
}

// Twenty processes store a key each in one file at the same moment: every
// one that reports success has its key in the file.
TEST_F(CdfStore, ConcurrentSetparmsAllLand) {
  constexpr int kWriters = 20;
  // Two digits each, so that the keys also read well in a failure report.
  auto key = [](int i) {
    return "KEY" + bstr(1, static_cast<char>('0' + i / 10)) + static_cast<char>('0' + i % 10);
  };
  bstr text = E + "Setparms\r\nLCD=1\r\n" + E + "\r\n";
  for (int i = 0; i < 200; ++i)
    text += E + "M" + std::to_string(i) + "\r\n" + bstr(60, 'm') + "\r\n" + E + "\r\n";
  std::string p = dir.write("SHARED.CDF", text);
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> writers;
  for (int i = 0; i < kWriters; ++i) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(go[1]);
      reset_toolkit();
      cdfopen(p);
      char c;
      while (::read(go[0], &c, 1) < 0) {
      }  // all start when the pipe closes
      _exit(setparm(key(i), "value " + std::to_string(i)) == TRUE ? 0 : 1);
    }
    writers.push_back(pid);
  }
  close(go[0]);
  close(go[1]);
  for (pid_t pid : writers) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  cdfopen(p);
  for (int i = 0; i < kWriters; ++i) EXPECT_EQ(getparm(key(i)), "value " + std::to_string(i));
  EXPECT_EQ(getparm("LCD"), "1");
  EXPECT_EQ(as_vector(read("M199").lines), std::vector<bstr>{bstr(60, 'm')});
}

TEST_F(CdfStore, WritemoduleGrowsShrinksAndAdds) {
  const bstr a = E + "A\r\na1\r\n" + E + "\r\n";
  const bstr c = E + "C\r\nc1\r\n" + E + "\r\n";
  std::string p = open(a + E + "B remark\r\nb1 'note\r\nb2\r\n" + E + "\r\n" + c);
  Module b = read("B");
  ASSERT_TRUE(b.found);
  b.lines.redim_preserve(0, 4);
  b.lines(3) = "b3";
  b.lines(4) = "b4";
  ASSERT_EQ(writemodule(b.lines, b.comments, b.startpos, b.endpos), TRUE);
  EXPECT_EQ(testing::read_host_file(p),
            a + E + "B remark\r\nb1 'note\r\nb2\r\nb3\r\nb4\r\n" + E + "\r\n" + c);
  Module again = read("B");
  EXPECT_EQ(again.startpos, b.startpos);
  EXPECT_EQ(again.endpos, b.endpos);  // moved with the change in length

  // Shrinking; the same arrays written twice land in the same place, and
  // empty lines at the end leave nothing.
  StrArray one(0, 3), none;
  one(1) = "only";
  ASSERT_EQ(writemodule(one, none, b.startpos, b.endpos), TRUE);
  ASSERT_EQ(writemodule(one, none, b.startpos, b.endpos), TRUE);
  EXPECT_EQ(testing::read_host_file(p), a + E + "B remark\r\nonly\r\n" + E + "\r\n" + c);
  EXPECT_EQ(as_vector(read("C").lines), std::vector<bstr>{"c1"});

  // Both positions 0: a new module in front of the file.
  StrArray fresh(0, 3);
  fresh(1) = E + "NEW";
  fresh(2) = "n1";
  fresh(3) = E;
  i32 s = 0, e = 0;
  ASSERT_EQ(writemodule(fresh, none, s, e), TRUE);
  EXPECT_EQ(as_vector(read("NEW").lines), std::vector<bstr>{"n1"});
  EXPECT_EQ(testing::read_host_file(p).substr(0, 15), E + "NEW\r\nn1\r\n" + E + "\r\n");

  // A start below 1 with an end above 0 is refused.
  s = 0;
  e = 5;
  EXPECT_EQ(writemodule(fresh, none, s, e), FALSE);
}

TEST_F(CdfStore, FilesBeyond32KBytes) {
  bstr filler = E + "FILL\r\n";
  while (filler.size() < 40000) filler += bstr(70, 'f') + "\r\n";
  filler += E + "\r\n";
  std::string p = open(filler + E + "FAR\r\nfar away\r\n" + E + "\r\n");
  Module m = read("FAR");
  ASSERT_TRUE(m.found);
  EXPECT_GT(m.startpos, 40000);
  EXPECT_EQ(as_vector(m.lines), std::vector<bstr>{"far away"});
  m.lines(1) = "moved on";
  ASSERT_EQ(writemodule(m.lines, m.comments, m.startpos, m.endpos), TRUE);
  EXPECT_EQ(testing::read_host_file(p), filler + E + "FAR\r\nmoved on\r\n" + E + "\r\n");
  EXPECT_EQ(read("FILL").lines.ubound(), static_cast<long>((filler.size() - 10) / 72));
}

// Counts beyond 16 bits: every module is listed, every line of a long
// module keeps its comment, and getparm finds what setparm finds.
TEST_F(CdfStore, CountsBeyond16Bits) {
  bstr many;
  for (int i = 1; i <= 65539; ++i) many += E + "M" + std::to_string(i) + "\r\n" + E + "\r\n";
  StrArray names;
  i32 n = 0;
  modulenames(many, names, n);
  EXPECT_EQ(n, 65539);
  EXPECT_EQ(names(65539), "M65539");
  i16 short_count = 0;
  modulenames(many, names, short_count);
  EXPECT_EQ(reports, std::vector<bstr>{"Too many modules: 65539"});

  bstr parms = E + "Setparms\r\n";
  for (int i = 1; i <= 70000; ++i)
    parms +=
        (i == 69002 ? bstr("DEEP=old") : "L" + std::to_string(i) + "=x") + " 'c" + std::to_string(i) + "\r\n";
  std::string p = open(parms + E + "\r\n");
  Module m = read("Setparms");
  ASSERT_EQ(m.lines.ubound(), 70000);
  EXPECT_EQ(m.lines(70000), "L70000=x");
  EXPECT_EQ(m.comments(70000), " 'c70000");
  EXPECT_EQ(getparm("deep"), "old");
  ASSERT_EQ(setparm("deep", "new"), TRUE);
  EXPECT_EQ(getparm("DEEP"), "new");
  m = read("Setparms");
  EXPECT_EQ(m.lines.ubound(), 70000);  // replaced, not added
  EXPECT_EQ(m.lines(69002) + m.comments(69002), "DEEP=new 'c69002");
}

TEST_F(CdfStore, SlotsAndOpening) {
  dir.write("dwxdemo.cdf", E + "M\r\nzero\r\n" + E + "\r\n");
  dir.write("Other.CDF", E + "M\r\none\r\n" + E + "\r\n");
  cdfopen(dir.path() + "/DWXDEMO.CDF");  // found without regard to case
  cdfstate().CDFno = 1;
  cdfopen(dir.path() + "/other.cdf");
  EXPECT_EQ(as_vector(read("M").lines), std::vector<bstr>{"one"});
  cdfstate().CDFno = 0;
  EXPECT_EQ(as_vector(read("M").lines), std::vector<bstr>{"zero"});
  EXPECT_NE(cdfstate().cdffile(0), cdfstate().cdffile(1));

  cdfstate().CDFno = 1;
  cdfclose();
  EXPECT_EQ(cdfstate().cdffile(1), 0);
  EXPECT_FALSE(read("M").found);

  // A missing file is created empty; lookups in it fail.
  cdfopen(dir.path() + "/NEW.CDF");
  EXPECT_NE(cdfstate().cdffile(1), 0);
  EXPECT_FALSE(read("M").found);
  EXPECT_TRUE(platform::file_is_open(cdfstate().cdffile(1)));
  EXPECT_EQ(testing::read_host_file(dir.file("NEW.CDF")), "");

  cdfstate().CDFno = MAXCDF + 1;
  cdfopen(dir.path() + "/other.cdf");
  EXPECT_EQ(reports, std::vector<bstr>{"CDFno greater than %MAXCDF (defined in dconst)"});
  EXPECT_THROW(read("M"), BasicError);  // no slot beyond MAXCDF is used
  cdfstate().CDFno = 0;

  cdfopen(dir.path() + "/no/such/dir/X.CDF");
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_EQ(cdfstate().cdffile(0), 0);
}

TEST_F(CdfStore, ModuleNamesInFileOrder) {
  StrArray names;
  i16 n = 0;
  modulenames(E + "B x\r\n" + E + "\r\n  " + E + "A\r\nline " + E + "NOT\r\n" + E + " \r\n" + E + "C", names,
              n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(as_vector(names), (std::vector<bstr>{"B", "A", "C"}));
  // Names exactly as the lookup takes them: one that a lone LF ends (a file
  // saved with LF line ends) is no header.
  const bstr lf = E + "LF\nx\n" + E + "\n\r\n" + E + "CR\r\ny\r\n" + E + "\r\n";
  modulenames(lf, names, n);
  EXPECT_EQ(as_vector(names), (std::vector<bstr>{"CR"}));
  open(lf);
  EXPECT_FALSE(read("LF").found);
  EXPECT_TRUE(read("CR").found);
}

// Write-backs that fail change nothing and say so: the file grows beyond
// what the process may write, as on a full disk.
TEST_F(CdfStore, FailedWriteLeavesFileAndReportsFailure) {
  const bstr text = E + "M\r\nsmall\r\n" + E + "\r\n";
  std::string p = open(text);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    Module m = read("M");
    m.lines(1) = bstr(10000, 'x');
    _exit(writemodule(m.lines, m.comments, m.startpos, m.endpos) == FALSE ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as success";
  EXPECT_EQ(testing::read_host_file(p), text);
}

// A process killed at any moment of a write-back leaves the old content or
// the new one, whole.
TEST_F(CdfStore, KilledWriteBackLeavesOldOrNewContent) {
  auto content = [](char fill) {
    bstr t = E + "BIG\r\n";
    while (t.size() < 100 * 1024) t += bstr(78, fill) + "\r\n";
    return t + E + "\r\n";
  };
  const bstr one = content('1'), two = content('2');
  std::string p = dir.write("BIG.CDF", one);
  std::mt19937 rng(7);
  for (int round = 0; round < 30; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      reset_toolkit();
      cdfopen(p);
      for (int i = 0;; ++i) {
        Module m = read("BIG");
        if (!m.found) _exit(3);
        for (long k = 1; k <= m.lines.ubound(); ++k) m.lines(k) = bstr(78, i % 2 ? '1' : '2');
        writemodule(m.lines, m.comments, m.startpos, m.endpos);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(200, 20000)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself, status " << status;
    bstr now = testing::read_host_file(p);
    ASSERT_TRUE(now == one || now == two)
        << "round " << round << ": " << now.size() << " bytes, mixed content";
  }
}

}  // namespace
}  // namespace cdfkit

namespace cdfkit {
namespace {

// A lookup reads the file in pieces; wherever a header, the blanks before it
// or its name fall against a piece's edge, and however far its module runs,
// it finds what a search of the whole text finds.
TEST_F(CdfStore, LookupsAcrossPieceEdgesFindWhatTheWholeTextGives) {
  constexpr std::size_t kEdge = 65536;
  for (std::size_t lead : {kEdge - 12, kEdge - 8, kEdge - 5, kEdge - 3, kEdge - 1, kEdge, kEdge + 1}) {
    for (int indent : {0, 3, 9}) {
      for (std::size_t body : {std::size_t{10}, std::size_t{70000}, std::size_t{300000}}) {
        // Filler lines up to `lead` bytes, then the header, indented.
        bstr file;
        while (file.size() + 50 < lead) file += bstr(48, 'f') + "\r\n";
        file += bstr(lead - file.size() - 2, 'g') + "\r\n";
        file += bstr(static_cast<std::size_t>(indent), ' ') + E + "Text x\r\n";
        while (file.size() < lead + body) file += "body 'comment\r\n";
        file += E + "\r\n" + E + "Tex\r\nno\r\n" + E + "\r\n";
        platform::reset_dos();
        reset_toolkit();
        open(file, "EDGE.CDF");
        for (const char* name : {"Text", "Tex", "Te", "x"}) {
          Module m = read(name), whole;
          whole.found =
              findmodule(file, name, whole.lines, whole.comments, whole.startpos, whole.endpos) == TRUE;
          const std::string where = std::to_string(lead) + "+" + std::to_string(indent) + " " + name;
          ASSERT_EQ(m.found, whole.found) << where;
          EXPECT_EQ(as_vector(m.lines), as_vector(whole.lines)) << where;
          EXPECT_EQ(m.startpos, whole.startpos) << where;
          EXPECT_EQ(m.endpos, whole.endpos) << where;
        }
        i32 linestart = 0, after = 0;
        ASSERT_TRUE(findheader("Text", linestart, after));
        EXPECT_EQ(static_cast<std::size_t>(linestart), lead);
      }
    }
  }
}

// A caller that keeps a module's text instead of its lines (a long pick
// list) cuts the same lines, comments and positions from it as readmodule.
TEST_F(CdfStore, ModuleBodyCutsAsReadmodule) {
  const bstr body = " remark\r\nword 'remark\r\n\r\nTEXT \"it's\"  'c \"q\"\r\n'all\r\n   \r\n\r\n";
  open(E + "A\r\nfirst\r\n" + E + "\r\n" + E + "L" + body + E + "\r\n");
  Module m = read("L");
  ASSERT_TRUE(m.found);
  bstr text;
  i32 bodystart = 0, end = 0;
  ASSERT_TRUE(readmodulebody("L", text, bodystart, end));
  EXPECT_EQ(text, body);
  EXPECT_EQ(end, m.endpos);
  StrArray lines, comments;
  i32 s = 0, e = 0;
  splitmodule(std::string_view(text), lines, &comments, s, e);
  EXPECT_EQ(s + bodystart - 1, m.startpos);
  EXPECT_EQ(e + bodystart - 1, m.endpos);
  EXPECT_EQ(as_vector(lines), as_vector(m.lines));
  EXPECT_EQ(as_vector(comments, 0), as_vector(m.comments, 0));
  // Without comments: the same lines.
  StrArray only;
  splitmodule(std::string_view(text), only, nullptr, s, e);
  EXPECT_EQ(as_vector(only), as_vector(m.lines));
  EXPECT_FALSE(readmodulebody("MISSING", text, bodystart, end));
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace cdfkit
