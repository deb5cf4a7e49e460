#include "expressions/Lexer.h"

// The object-free half of the lexer: process-wide settings, type names, character classes,
// word readers and the decomposition of pair, substitution and pattern tokens.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "foundation/utf8.h"

std::string Lexer::dateFormat;
std::string::size_type Lexer::minimumMatchLength = 3;
std::map<std::string, std::string> Lexer::attributes;

namespace {

constexpr char kOperatorCharacters[] = "+-*/()<=>^!%~";

constexpr int kTypeCount = static_cast<int>(Lexer::Type::duration) + 1;

struct TypeStyle {
  const char* name;
  const char* colour;
};

// Indexed by Lexer::Type, so the order must follow the enumeration.
constexpr std::array<TypeStyle, kTypeCount> kTypeStyles{{
    {"uuid", "\033[38;5;7m\033[48;5;10m"},
    {"number", "\033[38;5;7m\033[48;5;6m"},
    {"hex", "\033[38;5;7m\033[48;5;14m"},
    {"string", "\033[38;5;7m\033[48;5;3m"},
    {"url", "\033[38;5;7m\033[48;5;4m"},
    {"pair", "\033[38;5;7m\033[48;5;1m"},
    {"set", "\033[38;5;15m\033[48;5;208m"},
    {"separator", "\033[38;5;7m\033[48;5;4m"},
    {"tag", "\033[37;45m"},
    {"path", "\033[37;102m"},
    {"substitution", "\033[37;102m"},
    {"pattern", "\033[37;42m"},
    {"op", "\033[38;5;7m\033[48;5;203m"},
    {"dom", "\033[38;5;15m\033[48;5;244m"},
    {"identifier", "\033[38;5;15m\033[48;5;244m"},
    {"word", "\033[38;5;15m\033[48;5;236m"},
    {"date", "\033[38;5;15m\033[48;5;34m"},
    {"duration", "\033[38;5;15m\033[48;5;34m"},
}};

const TypeStyle* styleOf(Lexer::Type type) {
  const int index = static_cast<int>(type);
  return index >= 0 && index < kTypeCount ? &kTypeStyles[index] : nullptr;
}

// The POSIX locale's classification; the program never sets another locale.
bool isPrintable(int c) { return c >= 32 && c <= 126; }

bool isAsciiWhitespace(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// Moves past one whole UTF-8 character, but always by at least one byte and never past the
// end, so that a NUL byte or a sequence cut short cannot stall or overrun a walk. Returns the
// character's code point.
int nextCharacter(const std::string& text, std::string::size_type& position) {
  std::string::size_type next = position;
  const int c = static_cast<int>(utf8_next_char(text, next));
  position = std::min(std::max(next, position + 1), text.size());
  return c;
}

// A code point written as \uXXXX or U+XXXX at the position: appends its UTF-8 form and moves
// past the six bytes.
bool readCodePoint(const std::string& text, std::string::size_type& cursor, std::string& word,
                   int& codePoint) {
  if (text.size() - cursor < 6) return false;
  const char* p = text.data() + cursor;
  if (!((p[0] == '\\' && p[1] == 'u') || (p[0] == 'U' && p[1] == '+'))) return false;
  for (int i = 2; i < 6; ++i)
    if (!Lexer::isHexDigit(p[i])) return false;
  codePoint = Lexer::hexToInt(p[2], p[3], p[4], p[5]);
  word += utf8_character(codePoint);
  cursor += 6;
  return true;
}

// The character a backslash escape stands for; quotes, the backslash and every other byte
// stand for themselves.
char unescape(char c) {
  switch (c) {
    case 'b':
      return '\b';
    case 'f':
      return '\f';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'v':
      return '\v';
    default:
      return c;
  }
}

// A backslash escape at the position: appends the decoded character and moves past both bytes.
// A backslash that ends the text has nothing to escape and stands for itself.
void readBackslash(const std::string& text, std::string::size_type& cursor, std::string& word) {
  if (cursor + 1 >= text.size()) {
    word += '\\';
    cursor = text.size();
    return;
  }
  word += unescape(text[cursor + 1]);
  cursor += 2;
}

// Appends the whole UTF-8 character at the position and returns its code point.
int appendCharacter(const std::string& text, std::string::size_type& cursor, std::string& word) {
  const std::string::size_type start = cursor;
  const int c = nextCharacter(text, cursor);
  word.append(text, start, cursor - start);
  return c;
}

}  // namespace

std::string Lexer::typeName(const Lexer::Type& type) {
  const TypeStyle* style = styleOf(type);
  return style ? style->name : "unknown";
}

std::string Lexer::typeToString(Lexer::Type type) {
  const TypeStyle* style = styleOf(type);
  if (!style) return "\033[37;41munknown\033[0m";
  return std::string(style->colour) + style->name + "\033[0m";
}

bool Lexer::isWhitespace(int c) { return unicodeWhitespace(c); }

bool Lexer::isAlpha(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool Lexer::isDigit(int c) { return c >= '0' && c <= '9'; }

bool Lexer::isHexDigit(int c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool Lexer::isPunctuation(int c) {
  return isPrintable(c) && c != ' ' && c != '@' && c != '#' && c != '$' && c != '_' &&
         !isDigit(c) && !isAlpha(c);
}

bool Lexer::isSingleCharOperator(int c) {
  // strchr would also find the terminating NUL, hence the range check first.
  return c > 0 && c < 128 && std::strchr(kOperatorCharacters, c) != nullptr;
}

bool Lexer::isIdentifierStart(int c) {
  if (c == 0 || isWhitespace(c) || isDigit(c) || isSingleCharOperator(c)) return false;
  // Non-printable characters (bytes of other scripts, control characters) may start one.
  return !isPrintable(c) || isAlpha(c) || c == '@' || c == '#' || c == '$' || c == '_';
}

bool Lexer::isIdentifierNext(int c) {
  return c != 0 && !isWhitespace(c) && c != ':' && !isSingleCharOperator(c);
}

bool Lexer::isBoundary(int left, int right) {
  return right == 0 || isAlpha(left) != isAlpha(right) || isDigit(left) != isDigit(right) ||
         isWhitespace(left) != isWhitespace(right) || isPunctuation(left) || isPunctuation(right);
}

bool Lexer::isHardBoundary(int left, int right) {
  return right == 0 || left == '(' || left == ')' || right == '(' || right == ')';
}

bool Lexer::isDoubleCharOperator(int c0, int c1, int c2) {
  return (c0 == '=' && c1 == '=') || (c0 == '!' && c1 == '=') || (c0 == '<' && c1 == '=') ||
         (c0 == '>' && c1 == '=') || (c0 == '|' && c1 == '|') || (c0 == '&' && c1 == '&') ||
         (c0 == '!' && c1 == '~') || (c0 == 'o' && c1 == 'r' && isBoundary(c1, c2));
}

bool Lexer::isTripleCharOperator(int c0, int c1, int c2, int c3) {
  return (c0 == 'a' && c1 == 'n' && c2 == 'd' && isBoundary(c2, c3)) ||
         (c0 == 'x' && c1 == 'o' && c2 == 'r' && isBoundary(c2, c3)) ||
         (c0 == '!' && c1 == '=' && c2 == '=');
}

int Lexer::hexToInt(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

int Lexer::hexToInt(int c0, int c1) { return (hexToInt(c0) << 4) + hexToInt(c1); }

int Lexer::hexToInt(int c0, int c1, int c2, int c3) {
  return (hexToInt(c0) << 12) + (hexToInt(c1) << 8) + (hexToInt(c2) << 4) + hexToInt(c3);
}

bool Lexer::isAllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c); });
}

bool Lexer::wasQuoted(const std::string& text) {
  return text.find_first_of(" \t()<>&~") != std::string::npos;
}

void Lexer::dequote(std::string& text, const std::string& quotes) {
  if (text.empty() || quotes.find(text[0]) == std::string::npos || text.back() != text[0]) return;
  if (text.size() == 1) {
    text.clear();
    return;
  }
  text.pop_back();
  text.erase(0, 1);
}

std::string::size_type Lexer::commonLength(const std::string& left, const std::string& right) {
  return commonLength(left, 0, right, 0);
}

std::string::size_type Lexer::commonLength(const std::string& left,
                                           std::string::size_type leftPosition,
                                           const std::string& right,
                                           std::string::size_type rightPosition) {
  while (leftPosition < left.size() && rightPosition < right.size() &&
         left[leftPosition] == right[rightPosition]) {
    nextCharacter(left, leftPosition);
    nextCharacter(right, rightPosition);
  }
  return leftPosition;
}

bool Lexer::readWord(const std::string& text, const std::string& quotes,
                     std::string::size_type& cursor, std::string& word) {
  if (cursor >= text.size() || quotes.find(text[cursor]) == std::string::npos) return false;

  const char quote = text[cursor++];
  word.assign(1, quote);
  // A NUL byte ends the text here as it ends the token loop; stepping over it would stall.
  while (cursor < text.size() && text[cursor] != '\0') {
    if (text[cursor] == quote) {
      word += quote;
      ++cursor;
      break;
    }
    int codePoint = 0;
    if (readCodePoint(text, cursor, word, codePoint)) continue;
    if (text[cursor] == '\\')
      readBackslash(text, cursor, word);
    else
      appendCharacter(text, cursor, word);
  }
  return word.size() >= 2 && word.back() == quote;
}

bool Lexer::readWord(const std::string& text, std::string::size_type& cursor, std::string& word) {
  word.clear();
  bool havePrevious = false;
  int previous = 0;
  while (cursor < text.size()) {
    const char c = text[cursor];
    if (c == '\0' || isAsciiWhitespace(c)) break;
    if (havePrevious && isHardBoundary(previous, c)) break;

    if (readCodePoint(text, cursor, word, previous)) {
      // previous holds the decoded code point
    } else if (c == '\\') {
      readBackslash(text, cursor, word);
      previous = static_cast<unsigned char>(word.back());
    } else {
      previous = appendCharacter(text, cursor, word);
    }
    havePrevious = true;
  }
  return !word.empty();
}

bool Lexer::decomposePair(const std::string& text, std::string& name, std::string& modifier,
                          std::string& separator, std::string& value) {
  // The earliest ':' or '=' starts the separator; only there can "::" or ":=" begin first.
  const std::string::size_type at = text.find_first_of(":=");
  if (at == std::string::npos) return false;
  std::string::size_type length = 1;
  if (text[at] == ':' && at + 1 < text.size() && (text[at + 1] == ':' || text[at + 1] == '='))
    length = 2;

  const auto dot = std::find(text.begin(), text.begin() + at, '.');
  if (dot != text.begin() + at) {
    const std::string::size_type position = dot - text.begin();
    name.assign(text, 0, position);
    modifier.assign(text, position + 1, at - position - 1);
  } else {
    name.assign(text, 0, at);
    modifier.clear();
  }
  separator.assign(text, at, length);
  value.assign(text, at + length, std::string::npos);
  return !name.empty();
}

bool Lexer::decomposeSubstitution(const std::string& text, std::string& from, std::string& to,
                                  std::string& flags) {
  std::string::size_type cursor = 0;
  std::string first;
  if (!readWord(text, "/", cursor, first)) return false;
  // The closing slash of the first word opens the second.
  --cursor;
  std::string second;
  if (!readWord(text, "/", cursor, second)) return false;
  if (text.find('/', cursor) != std::string::npos) return false;

  dequote(first, "/");
  dequote(second, "/");
  from = std::move(first);
  to = std::move(second);
  flags.assign(text, cursor, std::string::npos);
  return true;
}

bool Lexer::decomposePattern(const std::string& text, std::string& pattern, std::string& flags) {
  std::string::size_type cursor = 0;
  std::string word;
  if (!readWord(text, "/", cursor, word)) return false;
  if (text.find('/', cursor) != std::string::npos) return false;

  // The pattern as written, not as decoded: the regular expression sees its own escapes.
  pattern.assign(text, 1, cursor - 2);
  flags.assign(text, cursor, std::string::npos);
  return true;
}
