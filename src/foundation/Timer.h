// An accumulating wall-clock stopwatch with microsecond resolution. The run-time context owns
// the phase stopwatches; scoped, named ones time single steps and report them as debug lines.
#pragma once

#include <sys/time.h>

#include <cstdint>
#include <string>

class Timer {
 public:
  /// A stopped stopwatch named "-" with total 0.
  Timer();
  /// A stopwatch with the given name that starts at once.
  explicit Timer(const std::string& name);
  /// Stops a running stopwatch, then queues "Timer NAME SECONDS sec" as a debug line.
  ~Timer();

  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  /// Starts timing an interval; does nothing while already running.
  void start();
  /// Adds the running interval to the total and stops; does nothing while stopped.
  void stop();
  /// The microseconds of all finished intervals.
  uint64_t total() const;
  /// Takes microseconds off the total, never below 0.
  void subtract(uint64_t microseconds);
  /// The current wall-clock time in microseconds since the epoch.
  static uint64_t now();

 private:
  std::string _name{"-"};
  bool _running{false};
  struct timeval _start {};
  uint64_t _total{0};
};

/// Runs a stopwatch for the scope: starts it on construction and stops it on every way out,
/// a throw included.
class ScopedTimer {
 public:
  explicit ScopedTimer(Timer& timer) : _timer(timer) { _timer.start(); }
  ~ScopedTimer() { _timer.stop(); }
  ScopedTimer(const ScopedTimer&) = delete;
  ScopedTimer& operator=(const ScopedTimer&) = delete;

 private:
  Timer& _timer;
};
