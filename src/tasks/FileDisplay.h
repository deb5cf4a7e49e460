// How the database's debug output shows each data file. The colouring belongs to the views; the
// run-time context installs it, and without one nothing is shown.
#pragma once

#include <cstddef>
#include <string>

/// What the debug output tells of one data file.
struct FileStatus {
  /// The file's name, without its folder.
  std::string name;
  bool readable{false};
  bool writable{false};
  /// Something waits for the next commit.
  bool dirty{false};
  /// The tasks held, those this run added and its changes.
  std::size_t tasks{0};
  std::size_t addedTasks{0};
  std::size_t modifiedTasks{0};
  /// The lines held and those this run added.
  std::size_t lines{0};
  std::size_t addedLines{0};
};

class FileDisplay {
 public:
  virtual ~FileDisplay() = default;
  /// The file's status line.
  virtual std::string line(const FileStatus& status) const = 0;
};

/// The installed display; null when there is none.
const FileDisplay* fileDisplay();
/// Makes the display the one in use; null uninstalls it. Returns the one installed before. The
/// caller keeps ownership and uninstalls it before it is destroyed.
const FileDisplay* installFileDisplay(const FileDisplay* display);
