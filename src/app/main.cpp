#include <cstring>
#include <iostream>

#include "app/Context.h"

int main(int argc, const char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "2.5.0\n";
    return 0;
  }
  std::cerr << "orv: only --version is available in this build.\n";
  return 2;
}
