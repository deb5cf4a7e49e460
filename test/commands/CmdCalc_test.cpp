/*
 * Checks how shellStatus turns the result of std::system into one exit number, and that it throws
 * a std::string when no shell ran.
 */
#include "commands/CmdCalc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The statuses come from real shells, so the test does not depend on the wait-status layout.
TEST(CmdExec, ShellStatusIsTheExitCodeOrTheSignalAbove128) {
  struct Case {
    const char* command;
    int status;
  };
  const Case cases[] = {
      {"", 0},
      {"true", 0},
      {"false", 1},
      {"exit 3", 3},
      {"exit 255", 255},
      {"kill -9 $$", 137},
      {"kill -15 $$", 143},
      {"no-such-command-here 2>/dev/null", 127},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(shellStatus(std::system(c.command)), c.status);
  }
}

TEST(CmdExec, NoShellIsAnErrorNotASuccess) {
  try {
    // std::system returns -1 when it cannot create the child process or fetch its status, so there
    // is no exit code to decode.
    shellStatus(-1);
    ADD_FAILURE() << "no error";
  } catch (const std::string& message) {
    EXPECT_EQ(message.rfind("The shell could not be started: ", 0), 0u) << message;
  }
}
