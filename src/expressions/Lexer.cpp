#include "expressions/Lexer.h"

// The lexer object: the tokenising loop and its recognisers. The recognisers scan with
// position arithmetic and copy only the accepted token, and the date and duration parsers read
// the lexer's own text from the cursor, so lexing a text stays linear in its length.
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "expressions/ISO8601.h"
#include "foundation/utf8.h"

namespace {

using Size = std::string::size_type;

// Fixed words of the DOM recogniser.
const std::vector<std::string> kRuntimeNames{"context.program", "context.args",   "context.width",
                                             "context.height",  "system.version", "system.os"};
const std::vector<std::string> kDateParts{"year",   "month", "day",    "week",  "weekday",
                                          "julian", "hour",  "minute", "second"};

// A byte classified as the character classes expect it: signed, so that the bytes of a
// multi-byte character fall in no printable class; 0 past the end.
int byteAt(const std::string& text, Size position) {
  return position < text.size() ? static_cast<signed char>(text[position]) : 0;
}

bool isAsciiSpace(int c) { return c == ' ' || (c >= 9 && c <= 13); }

// The end of the text, ASCII whitespace or an operator character.
bool isTokenEnd(const std::string& text, Size position) {
  if (position >= text.size()) return true;
  const int c = byteAt(text, position);
  return isAsciiSpace(c) || Lexer::isSingleCharOperator(c);
}

// Past one whole UTF-8 character, but by at least one byte and never past the end, so that a
// sequence cut short or a NUL byte cannot stall a scan.
Size nextCharacter(const std::string& text, Size position) {
  Size next = position;
  utf8_next_char(text, next);
  if (next <= position) next = position + 1;
  return next < text.size() ? next : text.size();
}

Size digitsEnd(const std::string& text, Size position) {
  while (position < text.size() && Lexer::isDigit(text[position])) ++position;
  return position;
}

// An identifier start and its continuation; the start position when none stands there.
Size identifierEnd(const std::string& text, Size position) {
  if (!Lexer::isIdentifierStart(byteAt(text, position))) return position;
  position = nextCharacter(text, position);
  while (position < text.size() && Lexer::isIdentifierNext(byteAt(text, position)))
    position = nextCharacter(text, position);
  return position;
}

// Up to the end, ASCII whitespace or an operator character. A NUL byte ends it too: it ends
// the tokens of a text.
Size wordEnd(const std::string& text, Size position) {
  while (position < text.size()) {
    const int c = byteAt(text, position);
    if (c == 0 || isAsciiSpace(c) || Lexer::isSingleCharOperator(c)) break;
    position = nextCharacter(text, position);
  }
  return position;
}

// The length of the operator at the position, longest form first; 0 when none.
Size operatorLength(const std::string& text, Size position) {
  const Size remaining = position < text.size() ? text.size() - position : 0;
  if (remaining >= 8 && text.compare(position, 8, "_hastag_") == 0) return 8;
  if (remaining >= 7 && text.compare(position, 7, "_notag_") == 0) return 7;
  if (remaining >= 5 &&
      (text.compare(position, 5, "_neg_") == 0 || text.compare(position, 5, "_pos_") == 0))
    return 5;
  const int c0 = byteAt(text, position);
  const int c1 = byteAt(text, position + 1);
  const int c2 = byteAt(text, position + 2);
  if (remaining >= 3 && Lexer::isTripleCharOperator(c0, c1, c2, byteAt(text, position + 3)))
    return 3;
  if (remaining >= 2 && Lexer::isDoubleCharOperator(c0, c1, c2)) return 2;
  return remaining >= 1 && Lexer::isSingleCharOperator(c0) ? 1 : 0;
}

// A full UUID or a leading part of at least 8 characters; the start position when none.
Size uuidEnd(const std::string& text, Size position, bool requireTokenEnd) {
  constexpr Size kLength = sizeof(Lexer::uuid_pattern) - 1;
  constexpr Size kMinimum = 8;
  Size matched = 0;
  while (matched < kLength && position + matched < text.size()) {
    const char c = text[position + matched];
    const bool fits = Lexer::uuid_pattern[matched] == 'x' ? Lexer::isHexDigit(c) : c == '-';
    if (!fits) break;
    ++matched;
  }
  if (matched < kMinimum) return position;
  if (requireTokenEnd && !isTokenEnd(text, position + matched)) return position;
  return position + matched;
}

// Digits, an optional fraction and an optional exponent; no end check.
Size numberEnd(const std::string& text, Size position) {
  Size end = digitsEnd(text, position);
  if (end == position) return position;
  if (byteAt(text, end) == '.') end = digitsEnd(text, end + 1);
  const int e = byteAt(text, end);
  if (e == 'e' || e == 'E') {
    ++end;
    const int sign = byteAt(text, end);
    if (sign == '+' || sign == '-') ++end;
    if (Lexer::isDigit(byteAt(text, end))) {
      end = digitsEnd(text, end);
      if (byteAt(text, end) == '.') end = digitsEnd(text, end + 1);
    }
  }
  return end;
}

// Ids and ranges separated by commas, counted as elements; the start position when the text
// there breaks the form.
Size setEnd(const std::string& text, Size position, int& elements) {
  const Size start = position;
  elements = 0;
  for (;;) {
    Size end = digitsEnd(text, position);
    if (end == position) return start;
    position = end;
    if (byteAt(text, position) == '-') {
      end = digitsEnd(text, position + 1);
      if (end == position + 1) return start;
      position = end;
      elements += 2;
    } else {
      ++elements;
    }
    if (byteAt(text, position) != ',') return position;
    ++position;
  }
}

bool isParenthesis(int c) { return c == '(' || c == ')'; }

// Slash-led segments; counts the slashes.
Size pathEnd(const std::string& text, Size position, int& slashes) {
  slashes = 0;
  while (position < text.size() && text[position] == '/') {
    ++slashes;
    ++position;
    const int c = byteAt(text, position);
    if (position >= text.size() || isAsciiSpace(c) || c == '/') break;
    while (position < text.size()) {
      const int d = byteAt(text, position);
      if (d == '/' || d == 0 || isAsciiSpace(d)) break;
      position = nextCharacter(text, position);
    }
  }
  return position;
}

bool startsWithIgnoringCase(const std::string& text, Size position, const char* lower) {
  for (; *lower; ++lower, ++position) {
    if (position >= text.size()) return false;
    char c = text[position];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *lower) return false;
  }
  return true;
}

// Fills the token with the text from the cursor to the end and moves the cursor there.
bool accept(const std::string& text, Size& cursor, Size end, Lexer::Type kind, std::string& token,
            Lexer::Type& type) {
  token.assign(text, cursor, end - cursor);
  type = kind;
  cursor = end;
  return true;
}

using Recogniser = bool (*)(Lexer&, std::string&, Lexer::Type&);

template <bool (Lexer::*recogniser)(std::string&, Lexer::Type&)>
bool attempt(Lexer& lexer, std::string& token, Lexer::Type& type) {
  return (lexer.*recogniser)(token, type);
}

bool quotedString(Lexer& lexer, std::string& token, Lexer::Type& type) {
  return lexer.isString(token, type, "'\"");
}

bool wholeUUID(Lexer& lexer, std::string& token, Lexer::Type& type) {
  return lexer.isUUID(token, type, true);
}

// The order decides the outcome: a word that reads as a date is a date before it can be an
// identifier, a UUID's leading part before a number, a path before a pattern.
constexpr Recogniser kRecognisers[] = {
    quotedString,
    attempt<&Lexer::isDate>,
    attempt<&Lexer::isDuration>,
    attempt<&Lexer::isURL>,
    attempt<&Lexer::isPair>,
    wholeUUID,
    attempt<&Lexer::isSet>,
    attempt<&Lexer::isDOM>,
    attempt<&Lexer::isHexNumber>,
    attempt<&Lexer::isNumber>,
    attempt<&Lexer::isSeparator>,
    attempt<&Lexer::isTag>,
    attempt<&Lexer::isPath>,
    attempt<&Lexer::isSubstitution>,
    attempt<&Lexer::isPattern>,
    attempt<&Lexer::isOperator>,
    attempt<&Lexer::isIdentifier>,
    attempt<&Lexer::isWord>,
};
static_assert(sizeof(kRecognisers) / sizeof(kRecognisers[0]) == 18, "eighteen recognisers");

}  // namespace

Lexer::Lexer(const std::string& text) : _text(text), _cursor(0), _eos(text.size()) {}

Lexer::~Lexer() = default;

bool Lexer::token(std::string& token, Lexer::Type& type) {
  while (_cursor < _eos && isAsciiSpace(_text[_cursor])) ++_cursor;
  if (isEOS()) return false;

  for (const Recogniser recogniser : kRecognisers)
    if (recogniser(*this, token, type)) return true;
  return false;
}

bool Lexer::isEOS() const { return _cursor >= _eos; }

bool Lexer::isString(std::string& token, Lexer::Type& type, const std::string& quotes) {
  if (isEOS() || quotes.find(_text[_cursor]) == std::string::npos) return false;
  Size position = _cursor;
  std::string word;
  if (!readWord(_text, quotes, position, word)) return false;
  token = std::move(word);
  type = Type::string;
  _cursor = position;
  return true;
}

bool Lexer::isDate(std::string& token, Lexer::Type& type) {
  ISO8601d date{time_t{0}};
  Size position = _cursor;
  // A parse that consumed nothing would stall the loop; it counts as no date.
  if (!date.parse(_text, position, dateFormat) || position <= _cursor) return false;
  return accept(_text, _cursor, position, Type::date, token, type);
}

bool Lexer::isDuration(std::string& token, Lexer::Type& type) {
  // A sign belongs to the operator recogniser: -3d is "-" and 3d.
  if (operatorLength(_text, _cursor) > 0) return false;
  ISO8601p duration;
  Size position = _cursor;
  if (!duration.parse(_text, position) || position <= _cursor) return false;
  return accept(_text, _cursor, position, Type::duration, token, type);
}

bool Lexer::isURL(std::string& token, Lexer::Type& type) {
  if (_eos - _cursor < 10 || !startsWithIgnoringCase(_text, _cursor, "http")) return false;
  Size position = _cursor + 4;
  if (_text[position] == 's' || _text[position] == 'S') ++position;
  if (_text.compare(position, 3, "://") != 0) return false;
  while (position < _eos && _text[position] != '\0' && !isAsciiSpace(_text[position])) ++position;
  return accept(_text, _cursor, position, Type::url, token, type);
}

bool Lexer::isPair(std::string& token, Lexer::Type& type) {
  Size position = identifierEnd(_text, _cursor);
  if (position == _cursor) return false;

  if (_text.compare(position, 2, "::") == 0 || _text.compare(position, 2, ":=") == 0)
    position += 2;
  else if (byteAt(_text, position) == ':' || byteAt(_text, position) == '=')
    ++position;
  else
    return false;

  // An unclosed quote leaves the position at the end of the text, so the pair takes the rest.
  std::string value;
  if (!readWord(_text, "'\"", position, value)) readWord(_text, position, value);
  return accept(_text, _cursor, position, Type::pair, token, type);
}

bool Lexer::isUUID(std::string& token, Lexer::Type& type, bool endBoundary) {
  const Size end = uuidEnd(_text, _cursor, endBoundary);
  if (end == _cursor) return false;
  return accept(_text, _cursor, end, Type::uuid, token, type);
}

bool Lexer::isSet(std::string& token, Lexer::Type& type) {
  int elements = 0;
  const Size end = setEnd(_text, _cursor, elements);
  if (end == _cursor || elements < 2) return false;
  if (end < _eos) {
    const int here = byteAt(_text, end);
    const int next = byteAt(_text, end + 1);
    if (!isAsciiSpace(here) && !isParenthesis(here) && !isParenthesis(next) && end + 1 < _eos)
      return false;
  }
  return accept(_text, _cursor, end, Type::set, token, type);
}

bool Lexer::isDOM(std::string& token, Lexer::Type& type) {
  const Size start = _cursor;
  // Each step below either produces the text from start to the cursor or hands on.
  auto produce = [&]() {
    token.assign(_text, start, _cursor - start);
    type = Type::dom;
    return true;
  };

  if (isLiteral("rc.", false, false)) {
    const Size end = wordEnd(_text, _cursor);
    if (end > _cursor) {
      _cursor = end;
      return produce();
    }
    _cursor = start;
  }

  if (isOneOf(kRuntimeNames, false, true)) return produce();

  Size prefixEnd = uuidEnd(_text, _cursor, false);
  if (prefixEnd == _cursor) prefixEnd = digitsEnd(_text, _cursor);
  if (prefixEnd > _cursor) {
    if (byteAt(_text, prefixEnd) != '.') return false;
    _cursor = prefixEnd + 1;
  }
  const Size attribute = _cursor;

  if (isLiteral("tags", false, false) && isLiteral(".", false, false)) {
    const Size end = wordEnd(_text, _cursor);
    if (end > _cursor) {
      _cursor = end;
      return produce();
    }
  }
  _cursor = attribute;

  // An empty attribute name would match anywhere and could give an empty token, which would
  // stall the loop; it names nothing, so it is passed over.
  for (const auto& entry : attributes)
    if (!entry.first.empty() && isLiteral(entry.first, false, true)) return produce();

  for (const auto& [name, kind] : attributes) {
    if (name.empty() || !isLiteral(name, false, false)) continue;
    if (!isLiteral(".", false, false)) return produce();
    if (kind == "date" && isOneOf(kDateParts, false, true)) return produce();
    break;
  }

  if (isLiteral("annotations", true, false) && isLiteral(".", false, false)) {
    const Size number = digitsEnd(_text, _cursor);
    if (number > _cursor && byteAt(_text, number) == '.') {
      _cursor = number + 1;
      if (isLiteral("description", false, true) || isLiteral("entry", false, true))
        return produce();
      if (isLiteral("entry", false, false) && isLiteral(".", false, false) &&
          isOneOf(kDateParts, false, true))
        return produce();
    }
  }

  _cursor = start;
  return false;
}

bool Lexer::isHexNumber(std::string& token, Lexer::Type& type) {
  if (_eos - _cursor < 3 || _text[_cursor] != '0' || _text[_cursor + 1] != 'x') return false;
  Size end = _cursor + 2;
  while (end < _eos && isHexDigit(_text[end])) ++end;
  if (end == _cursor + 2) return false;
  return accept(_text, _cursor, end, Type::hex, token, type);
}

bool Lexer::isNumber(std::string& token, Lexer::Type& type) {
  const Size end = numberEnd(_text, _cursor);
  if (end == _cursor || !isTokenEnd(_text, end)) return false;
  return accept(_text, _cursor, end, Type::number, token, type);
}

bool Lexer::isSeparator(std::string& token, Lexer::Type& type) {
  if (_eos - _cursor < 2 || _text.compare(_cursor, 2, "--") != 0) return false;
  return accept(_text, _cursor, _cursor + 2, Type::separator, token, type);
}

bool Lexer::isTag(std::string& token, Lexer::Type& type) {
  if (_cursor > 0) {
    const int before = byteAt(_text, _cursor - 1);
    if (!isAsciiSpace(before) && !isParenthesis(before)) return false;
  }
  const int sign = byteAt(_text, _cursor);
  if (sign != '+' && sign != '-') return false;
  const Size end = identifierEnd(_text, _cursor + 1);
  if (end == _cursor + 1) return false;
  return accept(_text, _cursor, end, Type::tag, token, type);
}

bool Lexer::isPath(std::string& token, Lexer::Type& type) {
  int slashes = 0;
  const Size end = pathEnd(_text, _cursor, slashes);
  if (slashes < 4) return false;
  return accept(_text, _cursor, end, Type::path, token, type);
}

bool Lexer::isSubstitution(std::string& token, Lexer::Type& type) {
  Size position = _cursor;
  std::string word;
  if (!readWord(_text, "/", position, word)) return false;
  // The closing slash of the first word opens the second.
  --position;
  if (!readWord(_text, "/", position, word)) return false;
  if (byteAt(_text, position) == 'g') ++position;
  if (position < _eos && !isAsciiSpace(_text[position])) return false;
  return accept(_text, _cursor, position, Type::substitution, token, type);
}

bool Lexer::isPattern(std::string& token, Lexer::Type& type) {
  Size position = _cursor;
  std::string word;
  if (!readWord(_text, "/", position, word)) return false;
  if (position < _eos && !isAsciiSpace(_text[position])) return false;
  return accept(_text, _cursor, position, Type::pattern, token, type);
}

bool Lexer::isOperator(std::string& token, Lexer::Type& type) {
  const Size length = operatorLength(_text, _cursor);
  if (length == 0) return false;
  return accept(_text, _cursor, _cursor + length, Type::op, token, type);
}

bool Lexer::isIdentifier(std::string& token, Lexer::Type& type) {
  const Size end = identifierEnd(_text, _cursor);
  if (end == _cursor) return false;
  return accept(_text, _cursor, end, Type::identifier, token, type);
}

bool Lexer::isWord(std::string& token, Lexer::Type& type) {
  const Size end = wordEnd(_text, _cursor);
  if (end == _cursor) return false;
  return accept(_text, _cursor, end, Type::word, token, type);
}

bool Lexer::isLiteral(const std::string& literal, bool allowAbbreviation, bool requireTokenEnd) {
  // Whole characters are compared, so a match never ends inside one or runs past the text.
  Size matched = 0;
  while (matched < literal.size() && _cursor + matched < _eos) {
    const Size length = nextCharacter(literal, matched) - matched;
    if (_text.compare(_cursor + matched, length, literal, matched, length) != 0) break;
    matched += length;
  }
  if (allowAbbreviation ? matched < minimumMatchLength : matched != literal.size()) return false;
  if (requireTokenEnd && !isTokenEnd(_text, _cursor + matched)) return false;
  _cursor += matched;
  return true;
}

bool Lexer::isOneOf(const std::vector<std::string>& literals, bool allowAbbreviation,
                    bool requireTokenEnd) {
  for (const auto& literal : literals)
    if (isLiteral(literal, allowAbbreviation, requireTokenEnd)) return true;
  return false;
}

bool Lexer::isOneOf(const std::map<std::string, std::string>& map, bool allowAbbreviation,
                    bool requireTokenEnd) {
  for (const auto& entry : map)
    if (isLiteral(entry.first, allowAbbreviation, requireTokenEnd)) return true;
  return false;
}

bool Lexer::isDOM(const std::string& text) {
  Lexer lexer(text);
  std::string token;
  Type type;
  // The answer is known after the second token; lexing further could only throw.
  return lexer.token(token, type) && type == Type::dom && !lexer.token(token, type);
}

std::vector<std::string> Lexer::split(const std::string& text) {
  std::vector<std::string> tokens;
  Lexer lexer(text);
  std::string token;
  Type type;
  while (lexer.token(token, type)) tokens.push_back(token);
  return tokens;
}
