// The JSON tree, its parser and the string codec. Tasks cross to hook scripts, the import and
// export commands and the sync server as JSON, and attribute values are stored JSON-escaped.
// The tree keeps strings raw (escapes as they stood in the input); callers decode them.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Nibbler.h"

namespace json {

/// The kind of a value, as type() reports it.
enum jtype : int {
  j_value = 0,
  j_object = 1,
  j_array = 2,
  j_string = 3,
  j_number = 4,
  j_literal = 5
};

/// The base of the tree. Values are not copyable: compound values own their children.
class value {
 public:
  /// An empty base value; the parser never builds one.
  value() = default;
  /// Not copyable: a copy would share, and later double-free, the children.
  value(const value&) = delete;
  /// Not assignable, for the same reason.
  value& operator=(const value&) = delete;
  /// Frees the value and, for compound kinds, every child.
  virtual ~value() = default;
  /// The kind of the value.
  virtual jtype type() const;
  /// The JSON text of the value; strings are written raw, as they stood in the input.
  virtual std::string dump() const;

  /// Reads one value of any kind at the cursor (object, array, string, number, literal, in
  /// that order); returns a new value the caller owns, or null with nothing consumed.
  /// Throws the parse error texts of the compound readers.
  static value* parse(Nibbler& nibbler);
};

/// A string value holding the raw text between its quotes.
class string : public value {
 public:
  /// Holds the text as given; the caller encodes it first when it must be valid JSON.
  explicit string(std::string text);
  /// j_string.
  jtype type() const override;
  /// The raw text in double quotes; nothing is escaped here.
  std::string dump() const override;
  /// Reads a double-quoted string at the cursor; a new value, or null with nothing consumed.
  static string* parse(Nibbler& nibbler);

  /// The raw characters between the quotes, escapes included.
  std::string text;
};

/// A number value.
class number : public value {
 public:
  /// Holds the given number; its text is empty.
  explicit number(double value);
  /// Holds the number read from the text, which is kept as written.
  number(double value, std::string text);
  /// j_number.
  jtype type() const override;
  /// Fixed notation with six decimals; "null" for NaN and infinities, which JSON cannot hold.
  std::string dump() const override;
  /// Reads a number at the cursor; a new value, or null with nothing consumed.
  static number* parse(Nibbler& nibbler);
  /// The number.
  operator double() const;

  /// The number.
  double value;
  /// The number as it stood in the parsed input; empty for a number built from a value.
  std::string text;
};

/// The kinds of literal.
enum literal_kind : int { nullvalue = 1, falsevalue = 2, truevalue = 3 };

/// A null, false or true.
class literal : public value {
 public:
  /// Holds the given kind.
  explicit literal(literal_kind kind);
  /// j_literal.
  jtype type() const override;
  /// "null", "false", or "true" for any other kind.
  std::string dump() const override;
  /// Reads null, false or true at the cursor (only the word itself); a new value, or null.
  static literal* parse(Nibbler& nibbler);

  /// Which literal this is.
  literal_kind kind;
};

/// An array value; owns its items.
class array : public value {
 public:
  /// An empty array.
  array() = default;
  /// Deletes every non-null item.
  ~array() override;
  /// j_array.
  jtype type() const override;
  /// "[", the items' dumps separated by ",", "]"; no spaces.
  std::string dump() const override;
  /// Reads an array at the cursor, after skipping whitespace; a new value, or null with
  /// nothing consumed when no "[" stands there. Throws when the array is malformed or nested
  /// too deep.
  static array* parse(Nibbler& nibbler);

  /// The items in input order, owned.
  std::vector<value*> items;
};

/// An object value; owns its member values.
class object : public value {
 public:
  /// An empty object.
  object() = default;
  /// Deletes every non-null member value.
  ~object() override;
  /// j_object.
  jtype type() const override;
  /// "{", members in key order as "key":dump separated by ",", "}"; no spaces.
  std::string dump() const override;
  /// Reads an object at the cursor, after skipping whitespace; a new value, or null with
  /// nothing consumed when no "{" stands there. A repeated key keeps its first value. Throws
  /// when the object is malformed or nested too deep.
  static object* parse(Nibbler& nibbler);
  /// Reads one "key":value member. False with nothing consumed when no quoted key stands at
  /// the cursor; throws when the ":" or the value is missing (value is then null).
  static bool parse_pair(Nibbler& nibbler, std::string& key, value*& val);

  /// The members by raw key (escapes not decoded), in byte order; values owned.
  std::map<std::string, value*> members;
};

/// Parses a text whose outermost value is an object or an array; returns a new tree that the
/// caller owns and deletes. Throws a text with the failing byte offset when it is not JSON,
/// holds more than one value, or nests deeper than 256 levels.
value* parse(const std::string& text);

/// The text with JSON string escapes added: \b \t \n \f \r \" \/ \\ and \u00XX for the
/// other control bytes below 0x20. All other bytes are copied unchanged.
std::string encode(const std::string& text);
/// Appends the encoded text to `out`, as encode does, without a text of its own.
void appendEncoded(std::string& out, std::string_view text);
/// True when appendEncoded would append the text unchanged (it holds nothing to escape).
bool encodesAsIs(std::string_view text);
/// The letter that follows the backslash where appendEncoded escapes the byte ('u' for \u00XX),
/// or 0 for a byte it copies.
char escapeLetter(unsigned char byte);
/// The length of the escape whose backslash stands at `at` when it is exactly the one that
/// appendEncoded writes for the byte decode reads from it (so decoding and encoding again give
/// it back); 0 for any other escape, such as \u00e9 or \u000A.
std::size_t writtenEscapeLength(std::string_view text, std::size_t at);
/// As appendEncoded, and each byte that is not part of well-formed UTF-8 becomes U+FFFD, so
/// that the result is always valid JSON text.
void appendEncodedUTF8(std::string& out, std::string_view text);

/// The text with JSON string escapes removed: the escapes above, and \uXXXX as UTF-8 (a
/// surrogate pair as one character). Other backslash pairs stay as they are.
std::string decode(const std::string& text);

}  // namespace json
