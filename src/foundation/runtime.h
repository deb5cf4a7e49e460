// What the lowest layer needs of the run above it: a place for debug lines and the verbosity
// switches. The run-time context installs its own; until then debug lines are dropped and no
// verbosity token is on.
#pragma once

#include <string>

namespace runtime {

/// The services a run offers to the foundation layer.
class Services {
 public:
  virtual ~Services() = default;
  /// Queues a debug line.
  virtual void debug(const std::string& message) = 0;
  /// True when the verbosity token is on.
  virtual bool verbose(const std::string& token) = 0;
};

/// Makes the services the ones the functions below use; null uninstalls them. Returns the ones
/// installed before. The caller keeps ownership and must uninstall before they are destroyed.
Services* install(Services* services);
/// Queues a debug line through the installed services; dropped when none are installed.
void debug(const std::string& message);
/// True when the installed services report the verbosity token on; false when none are.
bool verbose(const std::string& token);

}  // namespace runtime
