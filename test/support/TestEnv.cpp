/*
 * Implements the shared surroundings of the tests: scratch folders, replaced standard input, a
 * reset global context and a temporary time zone. The scoped classes make their change in the
 * constructor and undo it in the destructor, so nested uses must end in reverse order.
 */
#include "support/TestEnv.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "app/CLI2.h"
#include "app/Config.h"
#include "app/Context.h"

ScratchDir::ScratchDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/orv-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  // mkdtemp replaces the X characters in place, so it needs a writable, terminated buffer.
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
  _path = buffer.data();
}

ScratchDir::~ScratchDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(_path, ignored);
}

namespace {

void resetStdin() {
  __fpurge(stdin);
  clearerr(stdin);
  std::cin.clear();
}

}  // namespace

StdinFrom::StdinFrom(const std::string& answers) {
  const std::string path = _dir.file("answers");
  std::ofstream(path, std::ios::binary) << answers;
  const int descriptor = open(path.c_str(), O_RDONLY);
  redirect(descriptor);
  // dup2 has made descriptor 0 an independent copy, so this one can go.
  close(descriptor);
}

StdinFrom::StdinFrom(int descriptor) { redirect(descriptor); }

void StdinFrom::redirect(int descriptor) {
  _saved = dup(STDIN_FILENO);
  dup2(descriptor, STDIN_FILENO);
  resetStdin();
}

StdinFrom::~StdinFrom() {
  dup2(_saved, STDIN_FILENO);
  close(_saved);
  resetStdin();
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

ZoneScope::ZoneScope(const char* zone) {
  if (const char* old = std::getenv("TZ")) {
    // The value is copied before setenv can invalidate the pointer; `_had` tells an unset TZ from
    // an empty one.
    _old = old;
    _had = true;
  }
  setenv("TZ", zone, 1);
  tzset();
}

ZoneScope::~ZoneScope() {
  if (_had)
    setenv("TZ", _old.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}
