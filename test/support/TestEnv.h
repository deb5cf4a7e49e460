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

/// Empties the global context's settings, queues and cached decisions.
void resetContext();
