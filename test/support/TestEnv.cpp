#include "support/TestEnv.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/Context.h"

ScratchDir::ScratchDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/orv-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
  _path = buffer.data();
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

void resetContext() {
  context.cli2 = CLI2();
  context.config.clear();
  context.clearMessages();
  context.verbosity.clear();
  context.verbosityAll = false;
  context.determineColorUse = true;
  context.useColor = true;
  context.terminalWidth = 0;
  context.terminalHeight = 0;
}
