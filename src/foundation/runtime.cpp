#include "foundation/runtime.h"

namespace {

// Constant-initialised, so it is valid before any dynamic initialiser that installs services.
runtime::Services* installed = nullptr;

}  // namespace

namespace runtime {

Services* install(Services* services) {
  Services* previous = installed;
  installed = services;
  return previous;
}

void debug(const std::string& message) {
  if (installed) installed->debug(message);
}

bool verbose(const std::string& token) { return installed && installed->verbose(token); }

}  // namespace runtime
