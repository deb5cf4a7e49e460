/*
 * Adds up the wall-clock microseconds between start and stop calls; a running interval enters the
 * total only once stop() closes it.
 */
#include "foundation/Timer.h"

#include <cstdio>

#include "foundation/runtime.h"

Timer::Timer() = default;

Timer::Timer(const std::string& name) : _name(name) { start(); }

Timer::~Timer() {
  // Closes an interval still running, so that the reported total includes it.
  stop();
  char seconds[64];
  std::snprintf(seconds, sizeof(seconds), "%.6f", static_cast<double>(_total) / 1000000.0);
  runtime::debug("Timer " + _name + " " + seconds + " sec");
}

void Timer::start() {
  if (_running) return;
  gettimeofday(&_start, nullptr);
  _running = true;
}

void Timer::stop() {
  if (!_running) return;
  struct timeval end;
  gettimeofday(&end, nullptr);
  // Signed, since the microsecond part can be negative: 1.9 s to 2.1 s gives 1000000 - 800000 =
  // 200000.
  int64_t elapsed = (static_cast<int64_t>(end.tv_sec) - _start.tv_sec) * 1000000 +
                    (static_cast<int64_t>(end.tv_usec) - _start.tv_usec);
  // A clock set backwards shows as an empty interval rather than a wrapped huge one.
  if (elapsed > 0) _total += static_cast<uint64_t>(elapsed);
  _running = false;
}

uint64_t Timer::total() const { return _total; }

void Timer::subtract(uint64_t microseconds) {
  // Compared first because an unsigned difference would wrap: 5 less 8 gives 0.
  _total = microseconds > _total ? 0 : _total - microseconds;
}

uint64_t Timer::now() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return static_cast<uint64_t>(tv.tv_sec) * 1000000 + static_cast<uint64_t>(tv.tv_usec);
}
