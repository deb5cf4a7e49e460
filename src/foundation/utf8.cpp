#include "foundation/utf8.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "foundation/bytescan.h"

namespace {

constexpr unsigned char kEscape = 0x1B;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Sequence length of a lead byte, shrunk to 1 when the sequence would run past the end, so
// that no byte beyond the terminating one is read and the offset never passes the end.
template <typename Text>
std::size_t sequenceAt(const Text& input, std::size_t offset) {
  const auto length =
      static_cast<std::size_t>(utf8_sequence(static_cast<unsigned char>(input[offset])));
  return offset + length <= input.size() ? length : 1;
}

// The decoder behind every function here; `input[offset]` may be the terminating NUL of a
// string, while a view is only read inside.
template <typename Text>
unsigned int decodeAt(const Text& input, std::size_t& offset) {
  const auto b0 = offset < input.size() ? static_cast<unsigned char>(input[offset]) : 0;
  if (b0 == 0) return 0;
  if (b0 < 0x80) {
    ++offset;
    return b0;
  }
  const std::size_t length = offset < input.size() ? sequenceAt(input, offset) : 0;
  auto next = [&](std::size_t i) { return static_cast<unsigned char>(input[offset + i]) & 0x3Fu; };
  unsigned int c;
  switch (length) {
    case 2:
      c = ((b0 & 0x1Fu) << 6) | next(1);
      break;
    case 3:
      c = ((b0 & 0x0Fu) << 12) | (next(1) << 6) | next(2);
      break;
    case 4:
      c = ((b0 & 0x07u) << 18) | (next(1) << 12) | (next(2) << 6) | next(3);
      break;
    default:
      // Stray continuation bytes and 0xF8 to 0xFF sign-extend to values rated as control.
      c = static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(b0)));
      offset += 1;
      return c;
  }
  offset += length;
  return c;
}

// Printable ASCII: one column each, without a call into the tables.
constexpr bool oneColumn(unsigned int c) { return c >= 0x20 && c < 0x7F; }

// plainLineWidth's scan passes over exactly the bytes that are one column by themselves.
constexpr bool scanStopsWhereWidthsNeedTheTables() {
  for (unsigned int c = 0; c < 0x100; ++c)
    if (stopsAt<true, '\x7f'>(static_cast<unsigned char>(c)) == oneColumn(c)) return false;
  return true;
}
static_assert(scanStopsWhereWidthsNeedTheTables());

// Width of one code point.
int width(unsigned int c) {
  if (oneColumn(c)) return 1;
  return mk_wcwidth(static_cast<wchar_t>(c));
}

unsigned int hexValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned int>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<unsigned int>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<unsigned int>(c - 'a' + 10);
  return 0;
}

}  // namespace

unsigned int utf8_codepoint(const std::string& input) {
  std::size_t first;
  if (input.size() > 5 &&
      ((input[0] == 'U' && input[1] == '+') || (input[0] == '\\' && input[1] == 'u'))) {
    first = 2;
  } else if (input.size() >= 4) {
    first = 0;
  } else {
    return 0;
  }
  unsigned int codepoint = 0;
  for (std::size_t i = first; i < first + 4; ++i) codepoint = codepoint * 16 + hexValue(input[i]);
  return codepoint;
}

unsigned int utf8_next_char(const std::string& input, std::string::size_type& offset) {
  if (offset >= input.size()) return 0;
  return decodeAt(input, offset);
}

unsigned int utf8_next_char_in(std::string_view input, std::size_t& offset) {
  return decodeAt(input, offset);
}

std::string utf8_character(unsigned int codepoint) {
  std::string out;
  if (codepoint == 0 || codepoint > 0x10FFFF) return out;
  if (codepoint < 0x80) {
    out += static_cast<char>(codepoint);
  } else if (codepoint < 0x800) {
    out += static_cast<char>(0xC0 | (codepoint >> 6));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else if (codepoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codepoint >> 12));
    out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codepoint >> 18));
    out += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codepoint & 0x3F));
  }
  return out;
}

int utf8_sequence(unsigned int character) {
  // Callers holding a char (signed here) get the same answer as with its byte value.
  const unsigned int byte = character & 0xFF;
  if (byte >= 0xC0 && byte <= 0xDF) return 2;
  if (byte >= 0xE0 && byte <= 0xEF) return 3;
  if (byte >= 0xF0 && byte <= 0xF7) return 4;
  return 1;
}

unsigned int utf8_length(const std::string& input) {
  unsigned int count = 0;
  for (const char byte : input) {
    if (!isContinuation(static_cast<unsigned char>(byte))) ++count;
  }
  return count;
}

unsigned int utf8_text_length(const std::string& input) {
  unsigned int count = 0;
  bool inEscape = false;
  for (const char ch : input) {
    const auto byte = static_cast<unsigned char>(ch);
    if (inEscape) {
      inEscape = byte != 'm';
    } else if (byte == kEscape) {
      inEscape = true;
    } else if (!isContinuation(byte)) {
      ++count;
    }
  }
  return count;
}

unsigned int utf8_width(const std::string& input) { return utf8_width_in(input); }

unsigned int utf8_width_in(std::string_view input) {
  unsigned int total = 0;
  std::size_t offset = 0;
  while (offset < input.size()) {
    const unsigned int c = decodeAt(input, offset);
    if (c == 0) break;
    const int w = width(c);
    if (w > 0) total += static_cast<unsigned int>(w);
  }
  return total;
}

unsigned int utf8_text_width(const std::string& input) {
  unsigned int total = 0;
  bool inEscape = false;
  std::size_t offset = 0;
  while (offset < input.size()) {
    const unsigned int c = decodeAt(input, offset);
    if (c == 0) break;
    if (inEscape) {
      inEscape = c != 'm';
    } else if (c == kEscape) {
      inEscape = true;
    } else {
      // Unsigned arithmetic: a control character lowers the sum, wrapping below zero.
      total += static_cast<unsigned int>(width(c));
    }
  }
  return total;
}

int plainLineWidth(const std::string& input) {
  int total = 0;
  const char* const data = input.data();
  const char* const end = data + input.size();
  const char* at = data;
  while (at < end) {
    // Printable ASCII, sixteen bytes at a time.
    const char* const stop = firstControlHighOr<'\x7f'>(at, end);
    total += static_cast<int>(stop - at);
    if (stop == end) break;
    // A decoded NUL ends every width and wrapping early; the rest is rated as control.
    auto offset = static_cast<std::size_t>(stop - data);
    const unsigned int c = decodeAt(input, offset);
    const int w = c == 0 ? -1 : width(c);
    if (w < 0) return -1;
    total += w;
    at = data + offset;
  }
  return total;
}

std::string utf8_substr(const std::string& input, unsigned int start, unsigned int length) {
  auto advance = [&input](std::size_t offset, unsigned int count) {
    for (unsigned int i = 0; i < count && offset < input.size() && input[offset] != '\0'; ++i) {
      const auto sequence =
          static_cast<std::size_t>(utf8_sequence(static_cast<unsigned char>(input[offset])));
      offset = std::min(offset + sequence, input.size());
    }
    return offset;
  };
  const std::size_t begin = advance(0, start);
  if (length == 0) return input.substr(begin);
  return input.substr(begin, advance(begin, length) - begin);
}

bool unicodeWhitespace(int c) {
  return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 || c == 0x180E ||
         (c >= 0x2000 && c <= 0x200D) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x2060 || c == 0x3000;
}

std::size_t utf8_valid_sequence(std::string_view input, std::size_t offset) {
  const std::size_t rest = input.size() - offset;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(input[offset + i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  // The bounds of the second byte depend on the lead: they exclude overlong forms, surrogates
  // and code points past U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (rest < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((at(i) & 0xC0) != 0x80) return 0;
  return length;
}

bool utf8_valid(std::string_view input) {
  for (std::size_t i = 0; i < input.size();) {
    if (static_cast<unsigned char>(input[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = utf8_valid_sequence(input, i);
    if (!length) return false;
    i += length;
  }
  return true;
}

std::string utf8_repaired(std::string_view input) {
  std::string out;
  out.reserve(input.size() + 8);
  for (std::size_t i = 0; i < input.size();) {
    const std::size_t length = utf8_valid_sequence(input, i);
    if (length) {
      out.append(input, i, length);
      i += length;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}
