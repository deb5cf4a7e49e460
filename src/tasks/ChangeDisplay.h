// How the undo command shows the change it is about to take back. The drawing belongs to the
// views; the run-time context installs it, and without one nothing is shown.
#pragma once

#include <ctime>
#include <string>

class ChangeDisplay {
 public:
  virtual ~ChangeDisplay() = default;
  /// Prints the prior and the current values side by side; `prior` is empty for an addition.
  virtual void side(const std::string& current, const std::string& prior, time_t moment) const = 0;
  /// Prints the attributes that change, each as a removed and an added line.
  virtual void unified(const std::string& current, const std::string& prior,
                       time_t moment) const = 0;
};

/// The installed display; null when there is none.
const ChangeDisplay* changeDisplay();
/// Makes the display the one in use; null uninstalls it. Returns the one installed before. The
/// caller keeps ownership and uninstalls it before it is destroyed.
const ChangeDisplay* installChangeDisplay(const ChangeDisplay* display);
