#include "platform/exitundo.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>

#include "support/tempdir.h"

namespace cdfkit::platform {
namespace {

unsigned mode(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(ExitUndo, AnEndingSignalOrExitGivesTheModeBack) {
  testing::TempDir dir;
  const std::string path = dir.write("DATA.TXT", "x");
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    ::chmod(path.c_str(), 0640);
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

}  // namespace
}  // namespace cdfkit::platform
