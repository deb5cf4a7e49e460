/*
 * Checks that a pinned time replaces the real clock until it is cleared, and that now() otherwise
 * follows std::time.
 */
#include "foundation/clock.h"

#include <gtest/gtest.h>

TEST(clock, PinnedTimeWinsUntilCleared) {
  setNowForTesting(1434000000);
  EXPECT_EQ(now(), 1434000000);
  clearNowForTesting();
  EXPECT_NE(now(), 1434000000);
}

TEST(clock, RealClockIsCurrent) {
  clearNowForTesting();
  time_t before = std::time(nullptr);
  time_t value = now();
  EXPECT_GE(value, before);
  EXPECT_LE(value, std::time(nullptr));
}
