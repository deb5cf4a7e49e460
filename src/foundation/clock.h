// The one source of "now" for the whole program, so that tests can pin the clock.
#pragma once

#include <ctime>

/// The current time in epoch seconds. Everything that asks for "now" calls this.
time_t now();

/// Pins "now" to the given epoch seconds until clearNowForTesting(); for unit tests.
void setNowForTesting(time_t when);

/// Returns "now" to the real clock (or to ORV_NOW in test builds).
void clearNowForTesting();
