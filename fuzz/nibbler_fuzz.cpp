// Runs a sequence of cursor-parser readers, chosen by the first bytes of the input, over the
// rest of it. Checks the contract every reader shares: a false result leaves the cursor where
// it was, and the cursor never leaves the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/Nibbler.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// Runs one reader; returns its result.
bool step(Nibbler& n, uint8_t op) {
  std::string out;
  int number = 0;
  switch (op % 28) {
    case 0:
      return n.getUntil(static_cast<char>(op), out);
    case 1:
      return n.getUntil(std::string(1, static_cast<char>(op)) + "x", out);
    case 2:
      return n.getUntilOneOf(",;:", out);
    case 3:
      return n.getUntilWS(out);
    case 4:
      return n.getUntilEOL(out);
    case 5:
      return n.getUntilEOS(out);
    case 6:
      return n.getN(op % 7, out);
    case 7:
      return n.getQuoted('"', out, op & 0x80);
    case 8:
      return n.getQuoted('\'', out, op & 0x80);
    case 9:
      return n.getDigit(number);
    case 10:
      return n.getDigit2(number);
    case 11:
      return n.getDigit3(number);
    case 12:
      return n.getDigit4(number);
    case 13:
      return n.getDigit6(number);
    case 14:
      return n.getUnsignedInt(number);
    case 15:
      return n.getInt(number);
    case 16: {
      // Both forms of getNumber read the same text.
      Nibbler other(n);
      double value = 0;
      const bool asText = other.getNumber(out);
      const bool asDouble = n.getNumber(value);
      check(asText == asDouble && other.cursor() == n.cursor());
      return asDouble;
    }
    case 17:
      return n.getLiteral("null");
    case 18:
      return n.getOneOf({"week", "weeks", "d"}, out);
    case 19:
      return n.getPartialUUID(out);
    case 20:
      return n.getUUID(out);
    case 21: {
      time_t when = 0;
      return n.getDateISO(when);
    }
    case 22:
      return n.skip(static_cast<char>(op));
    case 23:
      return n.skipN(op % 5);
    case 24:
      return n.skipAll(' ');
    case 25:
      return n.skipWS();
    case 26:
      return n.backN(op % 5);
    default:
      n.next();
      n.next(op % 9);
      n.dump();
      return true;
  }
}

// backN is the one reader that moves the cursor backwards.
bool movesBackward(uint8_t op) { return op % 28 == 26; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t ops = size < 16 ? size : 16;
  const std::string text(reinterpret_cast<const char*>(data) + ops, size - ops);
  Nibbler n(text);
  for (size_t i = 0; i < ops; ++i) {
    const auto before = n.cursor();
    const bool moved = step(n, data[i]);
    check(n.cursor() <= text.size());
    check(n.depleted() == (n.cursor() == text.size()));
    if (!moved) check(n.cursor() == before);
    if (!movesBackward(data[i])) check(n.cursor() >= before);
  }
  check(n.str() == text);
  return 0;
}
