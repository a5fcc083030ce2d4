/*
 * Checks that a remembered file mode is restored, and a remembered directory removed, when the
 * process ends by a signal or by exit. The ending happens in the child process of EXPECT_EXIT, so
 * the parent learns of the undo only by looking at the disk afterwards. The value a remember call
 * returns goes to its forget call, which cancels that undo.
 */
#include "platform/exitundo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>

#include "support/tempdir.h"

namespace cdfkit::platform {
namespace {

unsigned mode(const std::string& path) {
  // Zeroed so that a failed stat yields mode 0, which matches none of the expected modes.
  struct stat st {};
  ::stat(path.c_str(), &st);
  // Drops the file type bits: a regular file's 0100640 compares as 0640.
  return st.st_mode & 07777;
}

TEST(ExitUndo, AnEndingSignalOrExitGivesTheModeBack) {
  testing::TempDir dir;
  const std::string path = dir.write("DATA.TXT", "x");
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    ::chmod(path.c_str(), 0640);
    // The child must remember 0640 before it changes the mode to 0440. KilledBySignal also
    // requires that the signal itself ends the process, not an exit code.
    EXPECT_EXIT(
        {
          remember_mode(path);
          ::chmod(path.c_str(), 0440);
          std::raise(sig);
        },
        ::testing::KilledBySignal(sig), "")
        << sig;
    EXPECT_EQ(mode(path), 0640u) << sig;
  }
  ::chmod(path.c_str(), 0600);
  EXPECT_EXIT(
      {
        remember_mode(path);
        ::chmod(path.c_str(), 0400);
        std::exit(4);
      },
      ::testing::ExitedWithCode(4), "");
  EXPECT_EQ(mode(path), 0600u);
}

TEST(ExitUndo, AForgottenModeIsLeftAndTheSignalsAreTheirOwnAgain) {
  testing::TempDir dir;
  const std::string path = dir.write("DATA.TXT", "x");
  ::chmod(path.c_str(), 0640);
  // Exit code 9 reports a SIGTERM handler still installed after the forget.
  EXPECT_EXIT(
      {
        const int slot = remember_mode(path);
        ::chmod(path.c_str(), 0440);
        forget_mode(slot);
        struct sigaction now {};
        ::sigaction(SIGTERM, nullptr, &now);
        if (now.sa_handler != SIG_DFL) std::_Exit(9);
        std::raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(mode(path), 0440u) << "made read-only on purpose afterwards: it stays so";
  EXPECT_EQ(remember_mode(dir.file("MISSING")), -1);
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// A private directory of many files (more than one read of its entries
// holds) is gone after a signal or an exit; one forgotten stays.
TEST(ExitUndo, ARememberedDirectoryGoesWithItsFilesOnEveryEnding) {
  testing::TempDir dir;
  auto fill = [&](const std::string& sub) {
    const std::string d = dir.file(sub);
    ::mkdir(d.c_str(), 0700);
    for (int i = 0; i < 300; ++i) dir.write(sub + "/FILE" + std::to_string(i) + ".CDF", "x");
    return d;
  };
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    // Filled anew each round, since the previous child removed it.
    const std::string d = fill("RUN");
    EXPECT_EXIT(
        {
          remember_directory(d);
          std::raise(sig);
        },
        ::testing::KilledBySignal(sig), "")
        << sig;
    EXPECT_FALSE(exists(d)) << sig;
  }
  const std::string d = fill("RUN");
  EXPECT_EXIT(
      {
        remember_directory(d);
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_FALSE(exists(d));
  const std::string kept = fill("KEPT");
  EXPECT_EXIT(
      {
        forget_directory(remember_directory(kept));
        std::raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_TRUE(exists(kept + "/FILE0.CDF"));
}

}  // namespace
}  // namespace cdfkit::platform
