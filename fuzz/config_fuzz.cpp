// Feeds arbitrary text to the configuration file reader. Included files are limited to a
// scratch folder (which is also HOME) holding a plain file, one that includes it and one that
// includes itself, so the fuzzer never reads the rest of the file system; inputs that include
// anything else are skipped. Beyond crashes, hangs, leaks and undefined behaviour, it checks
// that a refusal is a thrown text (nothing else may be thrown) and that every value read
// converts as a number and as a flag.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/Config.h"
#include "foundation/text.h"

namespace {

std::string scratch;

void write(const std::string& name, const std::string& text) {
  std::ofstream(scratch + "/" + name) << text;
}

// The include lines the reader would follow, found by the reader's own line rules.
bool includesOnlyScratch(const std::string& text) {
  std::string::size_type start = 0;
  while (start < text.size()) {
    auto newline = text.find('\n', start);
    std::string line =
        text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
    start = newline == std::string::npos ? text.size() : newline + 1;
    const auto comment = line.find('#');
    if (comment != std::string::npos) line.resize(comment);
    line = trim(line, " \t");
    if (line.empty() || line.find('=') != std::string::npos) continue;
    const auto include = line.find("include");
    if (include == std::string::npos) return true;  // refused before any later include
    const std::string name = trim(line.substr(include + 7), " \t");
    if (name.empty() || (name[0] != '/' && name[0] != '~')) continue;
    if (name.find("..") != std::string::npos) return false;
    if (name.rfind("~/", 0) != 0 && name.rfind(scratch + "/", 0) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char folder[] = "/tmp/orv-config-fuzz-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  scratch = folder;
  setenv("HOME", folder, 1);
  write("plain.rc", "color=off\nreport.x.columns=id,description\n");
  write("nested.rc", "include " + scratch + "/plain.rc\nverbose=nothing\n");
  write("loop.rc", "include ~/loop.rc\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!includesOnlyScratch(text)) return 0;
  Config config;
  try {
    config.parse(text);
  } catch (const std::string&) {
    return 0;
  }
  std::vector<std::string> names;
  config.all(names);
  for (const auto& name : names) {
    config.getInteger(name);
    config.getReal(name);
    config.getBoolean(name);
  }
  return 0;
}
