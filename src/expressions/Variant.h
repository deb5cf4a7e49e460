// The typed value every filter and modification expression computes with: literals, attribute
// values and date words become Variants, and the operators here combine, compare and match
// them. A Variant is a value type that owns nothing beyond its two strings.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

class RX;
class Task;

class Variant {
 public:
  /// The kind of a value; the numbers are part of the interface.
  enum type {
    type_boolean = 0,
    type_integer = 1,
    type_real = 2,
    type_string = 3,
    type_date = 4,
    type_duration = 5
  };

  /// The user's date format, used when a string is cast to a date; empty until start-up.
  static std::string dateFormat;
  /// Whether the match operators respect case; true until start-up.
  static bool searchCaseSensitive;
  /// Whether the match operators read the pattern as a regular expression; true until start-up.
  static bool searchUsingRegex;

  /// Boolean false.
  Variant();
  /// An exact copy, source name included.
  Variant(const Variant& other);
  /// Takes the other's members; the other is left valid but unspecified.
  Variant(Variant&& other) noexcept;
  /// A boolean.
  Variant(bool value);
  /// An integer.
  Variant(int value);
  /// A real.
  Variant(double value);
  /// A string.
  Variant(const std::string& value);
  /// A string.
  Variant(const char* value);
  /// A string: one copy of the text, as from a string.
  Variant(std::string_view value);
  /// A date or a duration of that many seconds; throws for any other type.
  Variant(long seconds, enum type kind);

  /// Copies the type, every value member and the source name; returns this value.
  Variant& operator=(const Variant& other);
  /// Takes the other's members; returns this value.
  Variant& operator=(Variant&& other) noexcept;

  /// Sets the name of the attribute the value came from.
  void source(const std::string& name);
  /// The name of the attribute the value came from; empty for other values.
  const std::string& source() const;

  /// The current kind of the value.
  enum type type() const;
  /// The boolean member as stored; no conversion.
  bool get_bool() const;
  /// The integer member as stored; no conversion.
  int get_integer() const;
  /// The real member as stored; no conversion.
  double get_real() const;
  /// The string member as stored; no conversion.
  const std::string& get_string() const;
  /// The date member (epoch seconds) as stored; no conversion.
  time_t get_date() const;
  /// The duration member (seconds) as stored; no conversion.
  time_t get_duration() const;

  /// True for the empty value of its type (0, 0.0, "", date 0, duration 0); never for a boolean.
  bool trivial() const;
  /// Converts the value in place to the kind; a string cast to a date may throw the date
  /// parser's refusal, leaving the value partly converted.
  void cast(enum type kind);
  /// The text form: "true"/"false", digits, "%g", the string as stored, local
  /// YYYY-MM-DDTHH:MM:SS, or an ISO 8601 duration.
  operator std::string() const;

  /// Both operands true, after a cast to boolean.
  bool operator&&(const Variant& other) const;
  /// Either operand true, after a cast to boolean.
  bool operator||(const Variant& other) const;
  /// Exactly one operand true, after a cast to boolean.
  bool operator_xor(const Variant& other) const;
  /// The operand false, after a cast to boolean.
  bool operator!() const;

  /// Equality; may throw the date parser's refusal when a text meets a date.
  bool operator==(const Variant& other) const;
  /// Not operator==.
  bool operator!=(const Variant& other) const;
  /// Partial equality: dates by the day, texts by their beginning.
  bool operator_partial(const Variant& other) const;
  /// Not operator_partial.
  bool operator_nopartial(const Variant& other) const;
  /// Ordering; false whenever a missing date or an empty text takes part.
  bool operator<(const Variant& other) const;
  /// Ordering, as operator<.
  bool operator<=(const Variant& other) const;
  /// Ordering, as operator<.
  bool operator>(const Variant& other) const;
  /// Ordering, as operator<.
  bool operator>=(const Variant& other) const;

  /// True when the value's text matches the other's pattern (regular expression or literal text
  /// as searchUsingRegex says); a description also searches the task's annotations. Throws the
  /// regular-expression compiler's message for a bad pattern.
  bool operator_match(const Variant& other, const Task& task) const;
  /// Not operator_match.
  bool operator_nomatch(const Variant& other, const Task& task) const;
  /// True when the task carries the other's text as a tag; this value is not used.
  bool operator_hastag(const Variant& other, const Task& task) const;
  /// Not operator_hastag.
  bool operator_notag(const Variant& other, const Task& task) const;

  /// Adds in place; throws a "Cannot ..." text for a refused pair, leaving this value unchanged.
  Variant& operator+=(const Variant& other);
  /// Subtracts in place; refusals as operator+=.
  Variant& operator-=(const Variant& other);
  /// Multiplies in place; refusals as operator+=.
  Variant& operator*=(const Variant& other);
  /// Divides in place; refusals as operator+=, and "Cannot divide by zero".
  Variant& operator/=(const Variant& other);
  /// Takes the remainder in place; refusals as operator+=, and "Cannot modulo zero".
  Variant& operator%=(const Variant& other);
  /// Raises to a power in place; refusals as operator+=.
  Variant& operator^=(const Variant& other);
  /// The sum as a new value; the same rules as operator+=.
  Variant operator+(const Variant& other) const;
  /// The difference as a new value; the same rules as operator-=.
  Variant operator-(const Variant& other) const;
  /// The product as a new value; the same rules as operator*=.
  Variant operator*(const Variant& other) const;
  /// The quotient as a new value; the same rules as operator/=.
  Variant operator/(const Variant& other) const;
  /// The remainder as a new value; the same rules as operator%=.
  Variant operator%(const Variant& other) const;
  /// The power as a new value; the same rules as operator^=.
  Variant operator^(const Variant& other) const;
  /// Replaces the value by its square root, a real; throws for a negative value and leaves it.
  void sqrt();

  // The operators for a string value read in place: `text` is what the value would hold and
  // `source` its source name, so that a compiled filter compares a task's attribute without
  // building a Variant of it. Each gives exactly what the member operator gives.

  /// operator== (or, when partial, operator_partial) of a string value with a string `other`.
  static bool textEquals(std::string_view source, std::string_view text, const Variant& other,
                         bool partial);
  /// operator_match of a string value; `text` must outlive the call and be followed by a zero
  /// byte, as a string's text or a task's attribute value is.
  static bool textMatches(std::string_view source, std::string_view text, const Variant& other,
                          const Task& task);
  /// As textMatches, matching with `pattern` when regular expressions are on: a compiled copy
  /// of matchPattern(other), so that threads each holding one never share a compiled form.
  static bool textMatches(std::string_view source, std::string_view text, const Variant& other,
                          const Task& task, const RX& pattern);
  /// The compiled pattern that textMatches uses for this other operand under the present case
  /// flag, compiled and kept on first use; throws the compiler's message for a bad pattern.
  /// Not for several threads at once.
  static const RX& matchPattern(const Variant& other);

  /// A string operand as the ordering and equality operators read it beside a date: empty or
  /// not, and, when not, its date.
  struct DateOperand {
    /// True when the text (less one pair of quotes) is empty; no date is then read.
    bool trivial{true};
    /// The date the text names.
    time_t seconds{0};
  };
  /// This string value as a date operand; may throw the date parser's refusal. Only for strings.
  DateOperand dateOperand() const;
  /// orderWith of a date value (not 0) with a string operand: -1, 0, 1, or 2 for unordered.
  static int dateOrder(time_t date, const DateOperand& other);
  /// equalTo of a date value (not 0) with a string operand.
  static bool dateEquals(time_t date, const DateOperand& other, bool partial);

 private:
  // Conversions shared by cast() and the operators; each gives what cast() would store, so the
  // operators can convert without copying a whole value.

  /// The text without one pair of enclosing ' or " quotes; a lone quote gives the empty text.
  static std::string_view unquoted(std::string_view text);
  /// False for "", "0" and "0.0", true for every other (already unquoted) text.
  static bool textToBoolean(std::string_view text);
  /// The leading decimal (or, after "0x", hexadecimal) integer, clamped to 32 bits.
  static int textToInteger(const std::string& text);
  /// The leading real number; 0.0 when there is none.
  static double textToReal(const std::string& text);
  /// A date, a duration after now, or the date format's strict reading; may throw.
  static time_t textToDate(const std::string& text);
  /// A whole duration text in seconds; 0 otherwise.
  static time_t textToDuration(const std::string& text);
  /// Truncated toward zero and clamped to 32 bits; NaN gives 0.
  static int realToInteger(double value);
  /// Truncated toward zero and clamped to the range of time_t; NaN gives 0.
  static time_t realToSeconds(double value);
  /// Clamped to 32 bits.
  static int secondsToInteger(time_t seconds);
  /// The "%g" form.
  static std::string realToText(double value);
  /// Local YYYY-MM-DDTHH:MM:SS.
  static std::string dateToText(time_t date);
  /// The ISO 8601 form with years of 365 days and no months or weeks.
  static std::string durationToText(time_t seconds);

  /// The seconds a cast to date or duration would give, for every kind but string.
  time_t asSeconds() const;
  /// The value a cast to real would give, for every kind but string.
  double asReal() const;
  /// The value a cast to integer would give, for every kind but string.
  int asInteger() const;

  /// Stores an integer, or a real when the value does not fit 32 bits.
  void setInteger(long long value);
  /// Stores a real.
  void setReal(double value);
  /// Stores a string.
  void setString(std::string&& value);
  /// Stores a date.
  void setDate(time_t value);
  /// Stores a duration.
  void setDuration(time_t value);

  /// The truth the logical operators take: a string loses two pairs of quotes first.
  bool truth() const;
  /// An operand's text for the match and tag operators: a string less one pair of quotes (a
  /// view into it), else the text form kept in storage.
  static std::string_view textOf(const Variant& value, std::string& storage);
  /// trivial() of a comparison operand, whose string has lost one pair of quotes.
  bool operandTrivial() const;
  /// A comparison operand cast to a date (or duration); may throw the date parser's refusal.
  time_t operandSeconds(bool duration) const;
  /// The text rule of the equality operators, steered by the left value's source name.
  static bool textsEqual(std::string_view source, std::string_view left, std::string_view right,
                         bool partial);
  /// operator_match of the left text (a view into owner or all of it) against the pattern;
  /// owner is followed by a zero byte.
  static bool matchText(std::string_view source, std::string_view left, std::string_view owner,
                        std::string_view pattern, const Task& task);
  /// operator== (or, when partial, operator_partial).
  bool equalTo(const Variant& other, bool partial) const;
  /// The order of two texts by this value's source: equal, custom order, emptiness, bytes.
  int stringOrder(std::string_view left, std::string_view right) const;
  /// -1, 0 or 1 for less, equal or greater; 2 when no ordering operator may hold.
  int orderWith(const Variant& other) const;

  enum type _type { type_boolean };
  bool _bool{false};
  int _integer{0};
  double _real{0.0};
  std::string _string;
  time_t _date{0};
  time_t _duration{0};
  std::string _source;
};
