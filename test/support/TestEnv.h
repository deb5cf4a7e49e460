// Shared fixtures for unit tests: a scratch folder that is removed afterwards, and a clean
// run-time context.
#pragma once

#include <string>

/// A fresh temporary folder for one test; removed with everything in it on destruction.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  /// The folder's absolute path.
  const std::string& path() const { return _path; }
  /// The absolute path of a name inside the folder.
  std::string file(const std::string& name) const { return _path + "/" + name; }

 private:
  std::string _path;
};

/// Feeds standard input from a text or a descriptor while the object lives, then puts the real
/// standard input back; the stream's buffer and flags are reset both ways so nothing leaks
/// from one test into the next.
class StdinFrom {
 public:
  /// Standard input reads the given answers, then meets its end.
  explicit StdinFrom(const std::string& answers);
  /// Standard input reads from the descriptor (the caller keeps owning it).
  explicit StdinFrom(int descriptor);
  ~StdinFrom();
  StdinFrom(const StdinFrom&) = delete;
  StdinFrom& operator=(const StdinFrom&) = delete;

 private:
  void redirect(int descriptor);
  ScratchDir _dir;
  int _saved{-1};
};

/// A zone with daylight saving: clocks go forward on 8 March 2015 and back on 1 November.
constexpr const char* kDaylightZone = "EST5EDT,M3.2.0,M11.1.0";

/// Switches the process to a time zone (TZ) while the object lives, then puts the old one back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone);
  ~ZoneScope();
  ZoneScope(const ZoneScope&) = delete;
  ZoneScope& operator=(const ZoneScope&) = delete;

 private:
  std::string _old;
  bool _had{false};
};

/// Empties the global context's settings, queues and cached decisions.
void resetContext();
