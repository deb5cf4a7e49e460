/*
 * Checks a stopwatch that counts an interval only once it is stopped and that leaves a debug line
 * in the shared context when destroyed.
 */
#include "foundation/Timer.h"

#include <gtest/gtest.h>

#include "app/Context.h"
#include "support/TestEnv.h"

TEST(Timer, StopWithoutStartKeepsZero) {
  Timer timer;
  timer.stop();
  EXPECT_EQ(timer.total(), 0u);
}

TEST(Timer, RunningIntervalIsNotInTheTotal) {
  Timer timer;
  timer.start();
  EXPECT_EQ(timer.total(), 0u);
  timer.stop();
  timer.stop();
  uint64_t first = timer.total();
  timer.start();
  timer.start();
  timer.stop();
  EXPECT_GE(timer.total(), first);
}

TEST(Timer, SubtractNeverGoesBelowZero) {
  Timer timer;
  timer.subtract(500);
  EXPECT_EQ(timer.total(), 0u);
}

TEST(Timer, NowIsInMicroseconds) {
  uint64_t seconds = static_cast<uint64_t>(std::time(nullptr));
  uint64_t micro = Timer::now();
  // now() is read after time(), so its seconds cannot be fewer; one more is allowed in case the
  // second turns over in between.
  EXPECT_GE(micro / 1000000, seconds);
  EXPECT_LE(micro / 1000000, seconds + 1);
}

TEST(Timer, DestructorQueuesItsDebugLine) {
  resetContext();
  { Timer unnamed; }
  { Timer named("Config::load (/x)"); }
  ASSERT_EQ(context.debugMessages.size(), 2u);
  EXPECT_EQ(context.debugMessages[0], "Timer - 0.000000 sec");
  EXPECT_EQ(context.debugMessages[1].rfind("Timer Config::load (/x) 0.0", 0), 0u);
  EXPECT_EQ(context.debugMessages[1].substr(context.debugMessages[1].size() - 4), " sec");
  resetContext();
}
