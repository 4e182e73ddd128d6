// The in-memory shell's own end of the program; what it shares with the real shells is held to
// them by the shell cases (tests/ui/shell_cases.cpp).
#include "tests/support/fake_shell.h"

#include <gtest/gtest.h>

namespace support {
namespace {

TEST(FakeShell, EndProgramRunsTheExitRoutineOnce) {
  FakeShell shell;
  int runs = 0;
  shell.SetExitRoutine([&] { ++runs; });
  EXPECT_THROW(shell.EndProgram(0), ProgramEnded);
  try {
    shell.EndProgram(3);
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.exitCode, 3);
  }
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace support
