#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "app/Context.h"
#include "foundation/version.h"
#include "tasks/TDB2.h"

namespace {

// Tearing down tens of thousands of loaded tasks costs as much as sorting them, and by now every
// file is written and closed: flushing the output is all that is left to do.
[[noreturn]] void leave(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // In debug mode the database's destructors report unwritten changes, so they must run.
  if (TDB2::debug_mode) std::exit(status);
  std::_Exit(status);
}

}  // namespace

int main(int argc, const char** argv) {
  // Answered before anything else, so it works even without a readable configuration.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << kVersion << "\n";
    return 0;
  }

  int status = 0;
  try {
    status = context.initialize(argc, argv);
    if (status == 0) status = context.run();
  } catch (const std::string& error) {
    std::cerr << error << "\n";
    status = -1;
  } catch (const std::bad_alloc& error) {
    std::cerr << "Error: Memory allocation failed: " << error.what() << "\n";
    status = -3;
  } catch (...) {
    std::cerr << "Unknown error. Please report.\n";
    status = -2;
  }
  leave(status);
}
