// The tokeniser: cuts one text into typed tokens (numbers, dates, pairs, tags, operators ...)
// by trying its recognisers in a fixed order. It knows no grammar; it only classifies. The
// static helpers (character classes, word readers, decomposition of pair, substitution and
// pattern tokens) need no lexer object and are used throughout the system.
#pragma once

#include <map>
#include <string>
#include <vector>

class Lexer {
 public:
  /// The kind of a token; the values are shared with the command-line analyser.
  enum class Type : int {
    uuid,
    number,
    hex,
    string,
    url,
    pair,
    set,
    separator,
    tag,
    path,
    substitution,
    pattern,
    op,
    dom,
    identifier,
    word,
    date,
    duration
  };

  /// The user's date format handed to the date parser; copied from the setting `dateformat`.
  static std::string dateFormat;
  /// The shortest accepted abbreviation; copied from the setting `abbreviation.minimum`.
  static std::string::size_type minimumMatchLength;
  /// Attribute name to value type name ("date", "string" ...), filled from the column registry.
  static std::map<std::string, std::string> attributes;
  /// The shape of a UUID: each x stands for one hex digit.
  static constexpr char uuid_pattern[] = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";

  /// A lexer over its own copy of the text, cursor at 0.
  explicit Lexer(const std::string& text);
  /// Drops the lexer's copy of the text.
  ~Lexer();

  /// Fills the next token and its type and returns true; false when no token is left. Passes
  /// on what the date parser throws.
  bool token(std::string& token, Lexer::Type& type);
  /// True when the cursor is at or past the end of the text.
  bool isEOS() const;

  /// The name of a type ("uuid" ... "duration"), "unknown" for any other value.
  static std::string typeName(const Lexer::Type& type);
  /// The type's name wrapped in its colour escape sequences, for debug output.
  static std::string typeToString(Lexer::Type type);

  // Recognisers. On success each fills token and type and moves the cursor past the token; on
  // failure token, type and cursor are left as they were.

  /// A word enclosed in one of the quote characters, quotes kept, escapes decoded.
  bool isString(std::string& token, Lexer::Type& type, const std::string& quotes);
  /// A date that the date parser accepts with `dateFormat`.
  bool isDate(std::string& token, Lexer::Type& type);
  /// A duration that the duration parser accepts, unless an operator stands at the cursor.
  bool isDuration(std::string& token, Lexer::Type& type);
  /// http:// or https:// (any case) up to the next whitespace.
  bool isURL(std::string& token, Lexer::Type& type);
  /// name[.modifier] followed by "::", ":=", ":" or "=" and an optional value.
  bool isPair(std::string& token, Lexer::Type& type);
  /// A UUID or a leading part of at least 8 characters; a token end must follow when asked.
  bool isUUID(std::string& token, Lexer::Type& type, bool endBoundary);
  /// A list of at least two ids and ranges such as 1,3 or 1-3.
  bool isSet(std::string& token, Lexer::Type& type);
  /// A dotted reference to a setting, a run-time fact or a task attribute.
  bool isDOM(std::string& token, Lexer::Type& type);
  /// 0x followed by at least one hex digit.
  bool isHexNumber(std::string& token, Lexer::Type& type);
  /// Digits with an optional fraction and exponent, followed by a token end.
  bool isNumber(std::string& token, Lexer::Type& type);
  /// The separator "--".
  bool isSeparator(std::string& token, Lexer::Type& type);
  /// +name or -name at the start of the text or after whitespace or a parenthesis.
  bool isTag(std::string& token, Lexer::Type& type);
  /// A run of at least four slash-led segments such as /a/b/c/d.
  bool isPath(std::string& token, Lexer::Type& type);
  /// /from/to/ or /from/to/g followed by the end or whitespace.
  bool isSubstitution(std::string& token, Lexer::Type& type);
  /// /pattern/ followed by the end or whitespace.
  bool isPattern(std::string& token, Lexer::Type& type);
  /// An operator, longest form first.
  bool isOperator(std::string& token, Lexer::Type& type);
  /// An identifier start followed by identifier characters; no end check.
  bool isIdentifier(std::string& token, Lexer::Type& type);
  /// Anything up to the end, ASCII whitespace or an operator character.
  bool isWord(std::string& token, Lexer::Type& type);

  /// True when the literal (or, when allowed, a leading part of at least minimumMatchLength
  /// bytes) stands at the cursor, followed by a token end when required; moves past it.
  bool isLiteral(const std::string& literal, bool allowAbbreviation, bool requireTokenEnd);
  /// isLiteral on each element in order; the first match wins.
  bool isOneOf(const std::vector<std::string>& literals, bool allowAbbreviation,
               bool requireTokenEnd);
  /// isLiteral on each key in key order; the first match wins.
  bool isOneOf(const std::map<std::string, std::string>& map, bool allowAbbreviation,
               bool requireTokenEnd);

  /// True when the whole text lexes into exactly one token of type dom.
  static bool isDOM(const std::string& text);
  /// The texts of all tokens of the text, in order.
  static std::vector<std::string> split(const std::string& text);

  // Character classes. Characters are code points or byte values as int; a byte of 0x80 or
  // above passed as a negative number is in none of the printable classes.

  /// ASCII whitespace and the Unicode spaces.
  static bool isWhitespace(int c);
  /// A to Z and a to z.
  static bool isAlpha(int c);
  /// 0 to 9.
  static bool isDigit(int c);
  /// 0 to 9, a to f, A to F.
  static bool isHexDigit(int c);
  /// Printable, and not the space, "@", "#", "$", "_", a digit or a letter.
  static bool isPunctuation(int c);
  /// One of + - * / ( ) < = > ^ ! % ~.
  static bool isSingleCharOperator(int c);
  /// May begin an identifier: not 0, whitespace, a digit or an operator character, and when
  /// printable a letter, "@", "#", "$" or "_".
  static bool isIdentifierStart(int c);
  /// May continue an identifier: not 0, whitespace, ":" or an operator character.
  static bool isIdentifierNext(int c);
  /// True at the end (right is 0), at a change of letter, digit or whitespace class, or next to
  /// punctuation.
  static bool isBoundary(int left, int right);
  /// True at the end (right is 0) or next to a parenthesis.
  static bool isHardBoundary(int left, int right);
  /// c0 c1 is "==", "!=", "<=", ">=", "||", "&&", "!~", or "or" followed by a boundary at c2.
  static bool isDoubleCharOperator(int c0, int c1, int c2);
  /// c0 c1 c2 is "and" or "xor" followed by a boundary at c3, or "!==".
  static bool isTripleCharOperator(int c0, int c1, int c2, int c3);

  /// The value 0 to 15 of one hex digit.
  static int hexToInt(int c);
  /// The value of two hex digits, most significant first.
  static int hexToInt(int c0, int c1);
  /// The value of four hex digits, most significant first.
  static int hexToInt(int c0, int c1, int c2, int c3);

  /// True when the text is not empty and holds only 0 to 9.
  static bool isAllDigits(const std::string& text);
  /// True when the text holds a character a shell passes only inside quotes.
  static bool wasQuoted(const std::string& text);
  /// Removes a first and last character that are the same one of the quote characters; a lone
  /// quote character becomes empty.
  static void dequote(std::string& text, const std::string& quotes);
  /// The number of bytes at the start of left that match right, by whole UTF-8 characters.
  static std::string::size_type commonLength(const std::string& left, const std::string& right);
  /// As above from the two positions; returns the position in left where the match ends.
  static std::string::size_type commonLength(const std::string& left,
                                             std::string::size_type leftPosition,
                                             const std::string& right,
                                             std::string::size_type rightPosition);

  /// Reads a word quoted by one of the quote characters at the cursor, keeping the quotes and
  /// decoding escapes. True when it closed; the cursor stays where reading stopped.
  static bool readWord(const std::string& text, const std::string& quotes,
                       std::string::size_type& cursor, std::string& word);
  /// Reads an unquoted word up to whitespace or a parenthesis, decoding escapes. True when the
  /// word is not empty.
  static bool readWord(const std::string& text, std::string::size_type& cursor, std::string& word);

  /// Splits name[.modifier]<separator>value; false with the outputs untouched when there is no
  /// separator, false also when the name is empty.
  static bool decomposePair(const std::string& text, std::string& name, std::string& modifier,
                            std::string& separator, std::string& value);
  /// Splits /from/to/flags, escapes decoded; false with the outputs untouched otherwise.
  static bool decomposeSubstitution(const std::string& text, std::string& from, std::string& to,
                                    std::string& flags);
  /// Splits /pattern/flags, the pattern as written; false with the outputs untouched otherwise.
  static bool decomposePattern(const std::string& text, std::string& pattern, std::string& flags);

 private:
  /// The lexer's own copy of the text; never changed.
  std::string _text;
  /// Byte position of the next unread character.
  std::string::size_type _cursor{0};
  /// The text's length in bytes.
  std::string::size_type _eos{0};
};

static_assert(static_cast<int>(Lexer::Type::duration) == 17,
              "Lexer::Type values are stored by the command-line analyser");
