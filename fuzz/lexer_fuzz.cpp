// Feeds the bytes to the lexer's token loop, under a few attribute names so that DOM
// references are recognised. Beyond crashes, hangs and undefined behaviour, it checks that
// every token is non-empty and, unless it is a string (whose escapes are decoded), a piece of
// the text found in order; that the loop stops for good; and that split agrees with the loop.
// Date names may throw their texts; nothing else may.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "expressions/Lexer.h"
#include "foundation/clock.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool lex(const std::string& text, std::vector<std::string>& tokens, Lexer::Type& first) {
  Lexer lexer(text);
  std::string token;
  Lexer::Type type;
  std::string::size_type from = 0;
  try {
    while (lexer.token(token, type)) {
      check(!token.empty());
      check(tokens.size() < text.size());
      if (type != Lexer::Type::string) {
        const auto at = text.find(token, from);
        check(at != std::string::npos);
        from = at + token.size();
      }
      if (tokens.empty()) first = type;
      tokens.push_back(token);
    }
  } catch (const std::string&) {
    return false;
  }
  check(!lexer.token(token, type));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setNowForTesting(1700000000);
  Lexer::dateFormat = "Y-M-D";
  Lexer::minimumMatchLength = 2;
  Lexer::attributes = {{"description", "string"},
                       {"due", "date"},
                       {"entry", "date"},
                       {"id", "numeric"},
                       {"project", "string"}};
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> tokens;
  Lexer::Type first = Lexer::Type::word;
  if (!lex(text, tokens, first)) return 0;
  check(Lexer::split(text) == tokens);
  check(Lexer::isDOM(text) == (tokens.size() == 1 && first == Lexer::Type::dom));
  return 0;
}
