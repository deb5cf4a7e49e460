// Feeds arbitrary bytes to the JSON parser and the string codec. Beyond crashes, leaks and
// undefined behaviour, it checks that a parsed tree dumps to text that parses to the same dump,
// and that decoding undoes encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/JSON.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkParse(const std::string& text) {
  std::unique_ptr<json::value> root;
  try {
    root.reset(json::parse(text));
  } catch (const std::string&) {
    return;
  }
  check(root != nullptr);
  check(root->type() == json::j_object || root->type() == json::j_array);
  const std::string dumped = root->dump();
  std::unique_ptr<json::value> again(json::parse(dumped));
  check(again->dump() == dumped);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkParse(text);
  check(json::decode(json::encode(text)) == text);
  json::decode(text);
  return 0;
}
