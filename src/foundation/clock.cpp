#include "foundation/clock.h"

#include <cstdlib>

namespace {

bool pinned = false;
time_t pinnedTime = 0;

}  // namespace

time_t now() {
  if (pinned) return pinnedTime;
#ifdef ORV_TEST_CLOCK
  // Test builds only: end-to-end case files pin the clock through the environment.
  if (const char* fake = std::getenv("ORV_NOW")) {
    char* end = nullptr;
    long long value = std::strtoll(fake, &end, 10);
    if (end != fake && *end == '\0') return static_cast<time_t>(value);
  }
#endif
  return std::time(nullptr);
}

void setNowForTesting(time_t when) {
  pinned = true;
  pinnedTime = when;
}

void clearNowForTesting() { pinned = false; }
