/*
 * Reads JSON text into a tree of heap-allocated nodes, writes such a tree back as text, and
 * converts strings to and from their escaped form. Parsing hands a Nibbler cursor down through
 * value::parse, whose object and array readers call it again for their children. Those two advance
 * a copy and assign it back only on success, so null means another kind of value stands there,
 * while malformed nesting throws. Dumping fills a single buffer through dumpInto. The parse and
 * dump methods do not call encode or decode: stored text goes out as it stands, and escaping is a
 * separate step built on one compile-time table.
 */
#include "foundation/JSON.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "foundation/bytescan.h"
#include "foundation/text.h"
#include "foundation/utf8.h"

namespace {

// The object and array readers call each other once per level, so hostile input could
// otherwise exhaust the stack.
constexpr int kMaxDepth = 256;
// Arrays and objects being read at the moment; only DepthGuard changes it.
int depth = 0;

// Counts one nesting level for as long as it lives, so that normal returns and exceptions both
// give the level back.
class DepthGuard {
 public:
  explicit DepthGuard(const Nibbler& nibbler) {
    // The test comes before the increment because a constructor that throws gets no destructor
    // call: with 256 levels open, the next one throws and the count stays at 256.
    if (depth >= kMaxDepth)
      throw format("Error: nesting deeper than {1} levels at position {2}", kMaxDepth,
                   nibbler.cursor());
    ++depth;
  }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  ~DepthGuard() { --depth; }
};

// One buffer for the whole tree: dumping child by child into fresh texts would copy each
// level's text once per enclosing level.
void dumpInto(const json::value& node, std::string& out) {
  switch (node.type()) {
    case json::j_object: {
      out += '{';
      bool first = true;
      for (const auto& member : static_cast<const json::object&>(node).members) {
        if (!first) out += ',';
        first = false;
        out += '"';
        // Keys, like string texts below, are written without escaping, so a node built by hand
        // needs text that has already been through encode.
        out += member.first;
        out += "\":";
        if (member.second) dumpInto(*member.second, out);
      }
      out += '}';
      break;
    }
    case json::j_array: {
      out += '[';
      bool first = true;
      for (const auto* item : static_cast<const json::array&>(node).items) {
        if (!first) out += ',';
        first = false;
        if (item) dumpInto(*item, out);
      }
      out += ']';
      break;
    }
    case json::j_string:
      out += '"';
      out += static_cast<const json::string&>(node).text;
      out += '"';
      break;
    // Numbers and literals format themselves. Objects, arrays and strings need their own cases
    // above, because their dump() calls this function and would recurse without end.
    default:
      out += node.dump();
      break;
  }
}

}  // namespace

namespace json {

jtype value::type() const { return j_value; }

std::string value::dump() const { return "<value>"; }

// Tries each kind in turn and returns the first match, owned by the caller, or null when none
// fits. Callers skip white space first: the object and array readers skip it themselves, but the
// string reader tests the very next character.
value* value::parse(Nibbler& nibbler) {
  if (value* found = object::parse(nibbler)) return found;
  if (value* found = array::parse(nibbler)) return found;
  if (value* found = string::parse(nibbler)) return found;
  if (value* found = number::parse(nibbler)) return found;
  return literal::parse(nibbler);
}

string::string(std::string content) : text(std::move(content)) {}

jtype string::type() const { return j_string; }

std::string string::dump() const {
  std::string out;
  out.reserve(text.size() + 2);
  dumpInto(*this, out);
  return out;
}

string* string::parse(Nibbler& nibbler) {
  if (nibbler.next() != '"') return nullptr;
  std::string text;
  if (!nibbler.getQuoted('"', text)) return nullptr;
  return new string(std::move(text));
}

number::number(double amount) : value(amount) {}

number::number(double amount, std::string written) : value(amount), text(std::move(written)) {}

jtype number::type() const { return j_number; }

std::string number::dump() const {
  // JSON has no spelling for infinity or NaN. Finite values are formatted anew from the double,
  // not copied from the written text.
  if (!std::isfinite(value)) return "null";
  return format(value);
}

number* number::parse(Nibbler& nibbler) {
  std::string written;
  if (!nibbler.getNumber(written)) return nullptr;
  // A magnitude too large for a double becomes infinity here, which dump then writes as null.
  const double read = std::strtod(written.c_str(), nullptr);
  return new number(read, std::move(written));
}

number::operator double() const { return value; }

literal::literal(literal_kind which) : kind(which) {}

jtype literal::type() const { return j_literal; }

std::string literal::dump() const {
  if (kind == nullvalue) return "null";
  if (kind == falsevalue) return "false";
  return "true";
}

literal* literal::parse(Nibbler& nibbler) {
  static const std::string kNull = "null";
  static const std::string kFalse = "false";
  static const std::string kTrue = "true";
  if (nibbler.getLiteral(kNull)) return new literal(nullvalue);
  if (nibbler.getLiteral(kFalse)) return new literal(falsevalue);
  if (nibbler.getLiteral(kTrue)) return new literal(truevalue);
  return nullptr;
}

// An array owns its items and an object its member values, so deleting the root frees the whole
// tree, and no node may sit under two parents.
array::~array() {
  for (auto* item : items) delete item;
}

jtype array::type() const { return j_array; }

std::string array::dump() const {
  std::string out;
  dumpInto(*this, out);
  return out;
}

array* array::parse(Nibbler& nibbler) {
  // Work on a copy: when this is not an array, the caller's cursor has not moved and the next
  // reader starts from the same place.
  Nibbler n(nibbler);
  n.skipWS();
  if (n.next() != '[') return nullptr;
  // Taken only once a bracket is seen, so a failed try costs no level. It lives until the return
  // and so covers all the nested value::parse calls.
  DepthGuard guard(n);
  n.skip('[');
  n.skipWS();

  auto result = std::make_unique<array>();
  std::unique_ptr<value> item(value::parse(n));
  // No first value is fine, as in "[]". After a comma one is required, so "[1,]" throws; "[,1]"
  // falls through to the missing bracket error.
  if (item) {
    result->items.push_back(item.release());
    n.skipWS();
    while (n.skip(',')) {
      n.skipWS();
      item.reset(value::parse(n));
      if (!item) throw format("Error: missing value after ',' at position {1}", n.cursor());
      result->items.push_back(item.release());
      n.skipWS();
    }
  }

  if (!n.skip(']')) throw format("Error: missing ']' at position {1}", n.cursor());
  nibbler = n;
  return result.release();
}

object::~object() {
  for (auto& member : members) delete member.second;
}

jtype object::type() const { return j_object; }

std::string object::dump() const {
  std::string out;
  dumpInto(*this, out);
  return out;
}

namespace {

// The first value of a key wins; a later duplicate is released.
void insertMember(object& target, std::string& key, value* member) {
  // Holds the value until the map has taken the pointer, so it is freed both for a duplicate key
  // and when emplace throws. In {"a":1,"a":2} the node for 2 is deleted here.
  std::unique_ptr<value> owned(member);
  if (target.members.emplace(std::move(key), owned.get()).second) owned.release();
}

}  // namespace

object* object::parse(Nibbler& nibbler) {
  Nibbler n(nibbler);
  n.skipWS();
  if (n.next() != '{') return nullptr;
  DepthGuard guard(n);
  n.skip('{');
  n.skipWS();

  auto result = std::make_unique<object>();
  std::string key;
  value* member = nullptr;
  // False means no quoted key follows, which is right for "{}"; after a comma the same result is
  // an error. The raw member pointer passes straight to insertMember, which takes ownership.
  if (parse_pair(n, key, member)) {
    insertMember(*result, key, member);
    n.skipWS();
    while (n.skip(',')) {
      n.skipWS();
      if (!parse_pair(n, key, member))
        throw format("Error: missing value after ',' at position {1}", n.cursor());
      insertMember(*result, key, member);
      n.skipWS();
    }
  }

  if (!n.skip('}')) throw format("Error: missing '}' at position {1}", n.cursor());
  nibbler = n;
  return result.release();
}

// Returns false with the cursor and both outputs untouched when no quoted key is found. Once a key
// has been read there is no way back: a missing colon or value throws.
bool object::parse_pair(Nibbler& nibbler, std::string& key, value*& val) {
  Nibbler n(nibbler);
  std::string name;
  if (!n.getQuoted('"', name)) return false;
  n.skipWS();
  if (!n.skip(':')) throw format("Error: missing ':' at position {1}", n.cursor());
  n.skipWS();
  val = value::parse(n);
  if (!val) throw format("Error: missing value at position {1}", n.cursor());
  key = std::move(name);
  nibbler = n;
  return true;
}

// Accepts only an object or array at the top level and returns a tree the caller must delete.
value* parse(const std::string& text) {
  Nibbler n(text);
  n.skipWS();
  std::unique_ptr<value> root;
  if (n.next() == '{')
    root.reset(object::parse(n));
  else if (n.next() == '[')
    root.reset(array::parse(n));
  else
    throw format("Error: expected '{' or '[' at position {1}", n.cursor());

  n.skipWS();
  // Anything but white space after the root is refused, as in "[1] x"; the unique_ptr then frees
  // the finished tree.
  if (!n.depleted()) throw format("Error: extra characters found at position {1}", n.cursor());
  return root.release();
}

namespace {

// For each byte: 0 to copy it, 'u' for a \u00XX escape, else the letter after the backslash.
struct EscapeTable {
  char letter[256];
  constexpr EscapeTable() : letter() {
    // Must run before the assignments below, which replace 'u' with a short letter for five of
    // these control bytes.
    for (int c = 0; c < 0x20; ++c) letter[c] = 'u';
    letter[static_cast<unsigned char>('\b')] = 'b';
    letter[static_cast<unsigned char>('\t')] = 't';
    letter[static_cast<unsigned char>('\n')] = 'n';
    letter[static_cast<unsigned char>('\f')] = 'f';
    letter[static_cast<unsigned char>('\r')] = 'r';
    letter[static_cast<unsigned char>('"')] = '"';
    letter[static_cast<unsigned char>('/')] = '/';
    letter[static_cast<unsigned char>('\\')] = '\\';
  }
};

constexpr EscapeTable kEscapes;

// The bytes the table escapes are the ones appendEncodedUTF8 stops at besides the high ones.
constexpr bool escapesOnlyControlsQuoteSlashes() {
  for (int c = 0; c < 0x80; ++c)
    if ((kEscapes.letter[c] != 0) != (c < 0x20 || c == '"' || c == '/' || c == '\\')) return false;
  return true;
}
// An escaped ASCII byte outside this set would be passed over by the scan in appendEncodedUTF8 and
// copied raw, so a change to the table that breaks the match stops the build.
static_assert(escapesOnlyControlsQuoteSlashes());

// The byte that a backslash and this letter stand for, or -1 when the pair is not an escape.
int unescaped(char letter) {
  switch (letter) {
    case 'b':
      return '\b';
    case 't':
      return '\t';
    case 'n':
      return '\n';
    case 'f':
      return '\f';
    case 'r':
      return '\r';
    case '"':
      return '"';
    case '/':
      return '/';
    case '\\':
      return '\\';
    default:
      return -1;
  }
}

// The code point of the four characters at offset, as utf8_codepoint reads them.
unsigned int codepointAt(const std::string& text, std::string::size_type offset) {
  return utf8_codepoint(std::string(text, offset, 4));
}

bool isHighSurrogate(unsigned int c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(unsigned int c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Decodes the \u escape whose "u" stands at offset; returns the offset after it.
std::string::size_type decodeUnicode(const std::string& text, std::string::size_type offset,
                                     std::string& out) {
  const std::string::size_type digits = offset + 1;
  // Returning the end of the text makes decode stop, so the cut-off escape is dropped.
  if (text.size() - digits < 4) return text.size();  // too short: adds nothing

  unsigned int code = codepointAt(text, digits);
  std::string::size_type after = digits + 4;
  if (isHighSurrogate(code) && text.size() - after >= 6 && text[after] == '\\' &&
      text[after + 1] == 'u') {
    const unsigned int low = codepointAt(text, after + 2);
    if (isLowSurrogate(low)) {
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      after += 6;
    }
  }

  // A NUL has no UTF-8 form of its own to utf8_character, but encode writes it as \u0000,
  // and it must come back.
  if (code == 0)
    out += '\0';
  else
    out += utf8_character(code);
  return after;
}

void appendEscape(std::string& out, unsigned char byte, char letter) {
  static const char kHex[] = "0123456789abcdef";
  out += '\\';
  out += letter;
  if (letter == 'u') {
    out += "00";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
}

}  // namespace

void appendEncoded(std::string& out, std::string_view text) {
  const char* data = text.data();
  // Start of the bytes not yet copied. They are appended in one piece when an escape interrupts
  // them: for a"b, first a, then \", and b after the loop.
  std::string::size_type run = 0;
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(data[i]);
    const char letter = kEscapes.letter[byte];
    if (!letter) continue;
    out.append(data + run, i - run);
    appendEscape(out, byte, letter);
    run = i + 1;
  }
  out.append(data + run, text.size() - run);
}

char escapeLetter(unsigned char byte) { return kEscapes.letter[byte]; }

// Length of the escape at this offset if it is spelled exactly as appendEncoded would write it, 2
// or 6, else 0.
std::size_t writtenEscapeLength(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size() || text[at] != '\\') return 0;
  const char letter = text[at + 1];
  if (letter != 'u') {
    const int byte = unescaped(letter);
    return byte >= 0 && kEscapes.letter[byte] == letter ? 2 : 0;
  }
  // Only the control bytes are written as \u00XX, in lower-case hexadecimal.
  static const char kHex[] = "0123456789abcdef";
  if (text.size() - at < 6 || text[at + 2] != '0' || text[at + 3] != '0') return 0;
  const char* high = std::strchr(kHex, text[at + 4]);
  const char* low = std::strchr(kHex, text[at + 5]);
  // strchr also finds the terminating NUL of kHex, so a NUL byte in the text gives a non-null
  // pointer; the tests on *high and *low reject it.
  if (!high || !low || !*high || !*low) return 0;
  const auto byte = static_cast<unsigned char>(((high - kHex) << 4) | (low - kHex));
  return kEscapes.letter[byte] == 'u' ? 6 : 0;
}

// Bytes from 0x80 up count as unchanged, so a true result says nothing about valid UTF-8.
bool encodesAsIs(std::string_view text) {
  for (const char c : text)
    if (kEscapes.letter[static_cast<unsigned char>(c)]) return false;
  return true;
}

void appendEncodedUTF8(std::string& out, std::string_view text) {
  const char* data = text.data();
  std::string::size_type run = 0;
  for (std::string::size_type i = 0; i < text.size();) {
    // Bytes copied as they are, sixteen at a time: what the table escapes is a control byte, a
    // quote, a slash or a backslash.
    i = static_cast<std::string::size_type>(
        firstControlHighOr<'"', '/', '\\'>(data + i, data + text.size()) - data);
    if (i == text.size()) break;
    const unsigned char byte = static_cast<unsigned char>(data[i]);
    if (byte >= 0x80) {
      const std::size_t length = utf8_valid_sequence(text, i);
      // A valid sequence stays in the pending run and is copied with it later.
      if (length) {
        i += length;
        continue;
      }
      out.append(data + run, i - run);
      // The UTF-8 form of U+FFFD takes the place of this one byte; the scan resumes at the next,
      // so several bad bytes in a row can each get their own.
      out += "\xEF\xBF\xBD";
    } else {
      const char letter = kEscapes.letter[byte];
      if (!letter) {
        ++i;
        continue;
      }
      out.append(data + run, i - run);
      appendEscape(out, byte, letter);
    }
    run = ++i;
  }
  out.append(data + run, text.size() - run);
}

std::string encode(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 2);
  appendEncoded(out, text);
  return out;
}

std::string decode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const char* data = text.data();
  std::string::size_type i = 0;
  while (i < text.size()) {
    const void* found = std::memchr(data + i, '\\', text.size() - i);
    if (!found) {
      out.append(data + i, text.size() - i);
      break;
    }
    const std::string::size_type slash = static_cast<const char*>(found) - data;
    out.append(data + i, slash - i);
    // A lone backslash at the end has no letter to read and is kept as it is.
    if (slash + 1 == text.size()) {
      out += '\\';
      break;
    }

    const char letter = data[slash + 1];
    if (letter == 'u') {
      i = decodeUnicode(text, slash + 1, out);
      continue;
    }
    const int byte = unescaped(letter);
    if (byte >= 0) {
      out += static_cast<char>(byte);
    } else {
      // An unknown pair such as \q is kept whole, backslash included.
      out += '\\';
      out += letter;
    }
    i = slash + 2;
  }
  return out;
}

}  // namespace json
