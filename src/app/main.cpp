#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "app/Context.h"
#include "foundation/version.h"

int main(int argc, const char** argv) {
  // Answered before anything else, so it works even without a readable configuration.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << kVersion << "\n";
    return 0;
  }

  try {
    int status = context.initialize(argc, argv);
    if (status != 0) return status;
    return context.run();
  } catch (const std::string& error) {
    std::cerr << error << "\n";
    return -1;
  } catch (const std::bad_alloc& error) {
    std::cerr << "Error: Memory allocation failed: " << error.what() << "\n";
    return -3;
  } catch (...) {
    std::cerr << "Unknown error. Please report.\n";
    return -2;
  }
}
