/*
 * Gives Variant its truth, equality, ordering, text match and tag operators, plus static forms
 * that take a raw text or a date instead of a left-hand Variant. Equality runs through equalTo,
 * while the four ordering operators interpret one result of orderWith, so type rules belong in
 * those two functions. Matching ends in matchText, or goes straight to a precompiled pattern when
 * the caller brings one. Compiled patterns are shared through a static cache, and the results
 * depend on the searchUsingRegex and searchCaseSensitive settings at the time of the call.
 */
#include <functional>
#include <map>

#include "expressions/ISO8601.h"
#include "expressions/Variant.h"
#include "foundation/RX.h"
#include "tasks/Task.h"

namespace {

constexpr int kLess = -1;
constexpr int kEqual = 0;
constexpr int kGreater = 1;
// Neither less, equal nor greater: every ordering operator gives false.
constexpr int kUnordered = 2;

// Equality is tested instead of assumed once both "less" tests fail: a NaN real fails all three
// and comes out as kUnordered.
template <typename T>
int orderOf(const T& left, const T& right) {
  if (left < right) return kLess;
  if (right < left) return kGreater;
  if (left == right) return kEqual;
  return kUnordered;
}

// Folds only ASCII A to Z, whatever the locale. Bytes of other letters pass unchanged, so those
// letters still compare by case.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameBytes(std::string_view left, std::string_view right, bool sensitive) {
  if (left.size() != right.size()) return false;
  // Most texts a filter compares without case are equal as bytes or differ at once.
  if (sensitive || left == right) return left == right;
  // The sizes are known to be equal here, so one index is valid for both texts.
  for (std::size_t i = 0; i < left.size(); ++i)
    if (lower(left[i]) != lower(right[i])) return false;
  return true;
}

bool startsWith(std::string_view text, std::string_view prefix, bool sensitive) {
  return text.size() >= prefix.size() &&
         sameBytes(text.substr(0, prefix.size()), prefix, sensitive);
}

bool endsWith(std::string_view text, std::string_view suffix, bool sensitive) {
  return text.size() >= suffix.size() &&
         sameBytes(text.substr(text.size() - suffix.size()), suffix, sensitive);
}

// An empty pattern is found in any text, even an empty one, in both case modes.
bool contains(std::string_view text, std::string_view pattern, bool sensitive) {
  if (sensitive) return text.find(pattern) != std::string_view::npos;
  if (pattern.size() > text.size()) return false;
  // The last start still leaves room for the whole pattern: with 5 bytes of text and a pattern of
  // 3, the starts are 0, 1 and 2.
  for (std::size_t start = 0; start + pattern.size() <= text.size(); ++start)
    if (sameBytes(text.substr(start, pattern.size()), pattern, false)) return true;
  return false;
}

// Literal search: "^" and "$" anchor one at a time, and failing that the pattern counts
// literally, anchor characters included.
bool literalMatch(std::string_view text, std::string_view pattern, bool sensitive) {
  // A lone "^" leaves an empty prefix and so matches every text. With "^ab$" the tries are the
  // prefix "ab$", the suffix "^ab" and then "^ab$" anywhere, so the text "ab" does not match.
  if (!pattern.empty() && pattern.front() == '^' && startsWith(text, pattern.substr(1), sensitive))
    return true;
  if (!pattern.empty() && pattern.back() == '$' &&
      endsWith(text, pattern.substr(0, pattern.size() - 1), sensitive))
    return true;
  return contains(text, pattern, sensitive);
}

bool sameDay(time_t left, time_t right) { return ISO8601d(left).sameDay(ISO8601d(right)); }

// A filter matches the same few patterns against every task, so each pattern is compiled once
// per case flag and kept for the run.
const RX& compiledPattern(std::string_view pattern, bool sensitive) {
  // std::less<> lets find take the string_view directly, so a hit builds no string. Index 1 holds
  // the case-sensitive patterns, index 0 the others.
  static std::map<std::string, RX, std::less<>> cache[2];
  auto& patterns = cache[sensitive ? 1 : 0];
  const auto found = patterns.find(pattern);
  if (found != patterns.end()) return found->second;
  const std::string text(pattern);
  // The first text is the key, the second goes to the RX constructor. The reference returned stays
  // valid as the cache grows, because map nodes do not move; erasing entries would break callers
  // that hold one.
  return patterns.try_emplace(text, text, sensitive).first->second;
}

// RX and Task take whole strings: a view that spans its owner needs no copy.
const std::string& wholeString(std::string_view view, const std::string& owner,
                               std::string& storage) {
  if (view.data() == owner.data() && view.size() == owner.size()) return owner;
  storage = std::string(view);
  return storage;
}

// RX reads a zero-terminated text: a view that spans its owner, which is followed by a zero
// byte, needs no copy.
const char* wholeText(std::string_view view, std::string_view owner, std::string& storage) {
  // A view shortened by unquoting is followed by the closing quote, not a zero byte, so it has to
  // be copied. The result then points into storage, which must outlive its use.
  if (view.data() == owner.data() && view.size() == owner.size()) return view.data();
  storage = std::string(view);
  return storage.c_str();
}

// A text that is not listed gets values.size(), one past the last position, and so ranks after
// every listed one.
std::size_t positionIn(const std::vector<std::string>& values, std::string_view text) {
  std::size_t position = 0;
  while (position < values.size() && values[position] != text) ++position;
  return position;
}

}  // namespace

bool Variant::truth() const {
  // The operator removes one pair of quotes and the cast to boolean another.
  if (_type == type_string) return textToBoolean(unquoted(unquoted(_string)));
  switch (_type) {
    case type_boolean:
      return _bool;
    case type_integer:
      return _integer != 0;
    case type_real:
      return _real != 0.0;
    case type_date:
      return _date != 0;
    case type_duration:
      return _duration != 0;
    case type_string:
      break;
  }
  return false;
}

// An overloaded && does not short-circuit: both operands are converted even when the left one is
// false. The same holds for || below.
bool Variant::operator&&(const Variant& other) const {
  const bool left = truth();
  const bool right = other.truth();
  return left && right;
}

bool Variant::operator||(const Variant& other) const {
  const bool left = truth();
  const bool right = other.truth();
  return left || right;
}

bool Variant::operator_xor(const Variant& other) const { return truth() != other.truth(); }

bool Variant::operator!() const { return !truth(); }

// The view points into value or into storage, so both must outlive it. Only a string loses a pair
// of quotes; the text form of another type is returned as it is.
std::string_view Variant::textOf(const Variant& value, std::string& storage) {
  if (value._type == type_string) return unquoted(value._string);
  storage = std::string(value);
  return storage;
}

bool Variant::operandTrivial() const {
  return _type == type_string ? unquoted(_string).empty() : trivial();
}

// The flag matters only for strings, where it selects whether the text is read as a duration or as
// a date.
time_t Variant::operandSeconds(bool duration) const {
  if (_type != type_string) return asSeconds();
  // The operator removes one pair of quotes and the cast another.
  const std::string text(unquoted(unquoted(_string)));
  return duration ? textToDuration(text) : textToDate(text);
}

bool Variant::textsEqual(std::string_view source, std::string_view left, std::string_view right,
                         bool partial) {
  // Status ignores both letter case and the partial flag, so it is always compared whole.
  if (source == "status") return sameBytes(left, right, false);
  if (!partial) return left == right;
  // Every text starts with the empty text, so without this check a partial comparison with an
  // empty right side would always hold.
  if (left.empty() || right.empty()) return left.empty() && right.empty();
  // The test is one-sided: "Home.Garden" partially equals "Home", but "Home" does not equal
  // "Home.Garden".
  return startsWith(left, right, true);
}

// The left type picks the branch and the right type the conversion, so swapping the operands can
// change the result.
bool Variant::equalTo(const Variant& other, bool partial) const {
  const auto sameMoment = [partial](time_t left, time_t right) {
    return partial ? sameDay(left, right) : left == right;
  };

  switch (_type) {
    case type_boolean:
    case type_integer:
    case type_real:
      switch (other._type) {
        case type_string:
          // The number is not compared by value: its text form must equal the string exactly.
          return std::string(*this) == unquoted(other._string);
        case type_date:
          return sameMoment(asSeconds(), other._date);
        case type_duration:
          return asSeconds() == other._duration;
        default:
          break;
      }
      // A real on either side makes the comparison real, then an integer makes it integer; two
      // booleans are what remains.
      if (_type == type_real || other._type == type_real) return asReal() == other.asReal();
      if (_type == type_integer || other._type == type_integer)
        return asInteger() == other.asInteger();
      return _bool == other._bool;

    case type_string: {
      const std::string_view left = unquoted(_string);
      switch (other._type) {
        case type_string:
          return textsEqual(_source, left, unquoted(other._string), partial);
        case type_date:
          // An empty text or an absent date equals nothing here, so != holds. The duration case
          // below has no such check.
          if (left.empty() || other._date == 0) return false;
          return sameMoment(textToDate(std::string(unquoted(left))), other._date);
        case type_duration:
          return textToDuration(std::string(unquoted(left))) == other._duration;
        default:
          return textsEqual(_source, left, std::string(other), partial);
      }
    }

    case type_date:
      // Goes through DateOperand so that this operator and callers of dateEquals follow the same
      // rules.
      if (_date != 0 && other._type == type_string)
        return dateEquals(_date, other.dateOperand(), partial);
      if (!partial) {
        // Two absent dates are not equal to each other either.
        if (_date == 0 || other.operandTrivial()) return false;
        return _date == other.operandSeconds(false);
      }
      if (other._type == type_string && (_date == 0 || other.operandTrivial())) return false;
      return sameDay(_date, other.operandSeconds(false));

    case type_duration:
      return _duration == other.operandSeconds(true);
  }
  return false;
}

// Identical texts are equal before any other rule, so two empty texts satisfy <= and >=. A custom
// order for the source comes next and also ranks empty texts; only without one does an empty side
// make the pair unordered.
int Variant::stringOrder(std::string_view left, std::string_view right) const {
  if (left == right) return kEqual;
  if (!_source.empty()) {
    // Earlier in the list means less: with the list H, M, L, "H" is at 0 and "L" at 2, so H < L.
    // Two different unlisted texts share the end position and come out as kEqual, although == says
    // they differ.
    const auto order = Task::customOrder.find(_source);
    if (order != Task::customOrder.end())
      return orderOf(positionIn(order->second, left), positionIn(order->second, right));
  }
  if (left.empty() || right.empty()) return kUnordered;
  return orderOf(left, right);
}

int Variant::orderWith(const Variant& other) const {
  switch (_type) {
    case type_boolean:
    case type_integer:
    case type_real:
      switch (other._type) {
        case type_string: {
          const std::string left = *this;
          // This is an order of bytes, not of values: the text "10" comes before "9".
          return orderOf(std::string_view(left), unquoted(other._string));
        }
        case type_date:
          return orderOf(asSeconds(), other._date);
        case type_duration:
          return orderOf(asSeconds(), other._duration);
        default:
          break;
      }
      if (_type == type_real || other._type == type_real) return orderOf(asReal(), other.asReal());
      if (_type == type_integer || other._type == type_integer)
        return orderOf(asInteger(), other.asInteger());
      return orderOf(_bool, other._bool);

    case type_string: {
      const std::string_view left = unquoted(_string);
      switch (other._type) {
        case type_string:
          return stringOrder(left, unquoted(other._string));
        case type_date:
        case type_duration: {
          // An absent date reads as an empty text; it takes no part in any ordering.
          if (left.empty() || other.trivial()) return kUnordered;
          const std::string text(unquoted(left));
          const time_t seconds = other._type == type_date ? textToDate(text) : textToDuration(text);
          return orderOf(seconds, other.asSeconds());
        }
        default: {
          const std::string right = other;
          // Plain byte order: a custom order applies only when both sides are strings.
          return orderOf(left, std::string_view(right));
        }
      }
    }

    case type_date:
    case type_duration: {
      if (_type == type_date && _date != 0 && other._type == type_string)
        return dateOrder(_date, other.dateOperand());
      const time_t seconds = _type == type_date ? _date : _duration;
      // A zero duration on the left is treated like an absent date: none of the four ordering
      // operators holds.
      if (seconds == 0 || other.operandTrivial()) return kUnordered;
      return orderOf(seconds, other.operandSeconds(_type == type_duration));
    }
  }
  return kUnordered;
}

bool Variant::operator==(const Variant& other) const { return equalTo(other, false); }

bool Variant::operator!=(const Variant& other) const { return !equalTo(other, false); }

bool Variant::operator_partial(const Variant& other) const { return equalTo(other, true); }

bool Variant::operator_nopartial(const Variant& other) const { return !equalTo(other, true); }

bool Variant::operator<(const Variant& other) const { return orderWith(other) == kLess; }

// Not the negation of >, which would turn kUnordered into true.
bool Variant::operator<=(const Variant& other) const {
  const int order = orderWith(other);
  return order == kLess || order == kEqual;
}

bool Variant::operator>(const Variant& other) const { return orderWith(other) == kGreater; }

bool Variant::operator>=(const Variant& other) const {
  const int order = orderWith(other);
  return order == kGreater || order == kEqual;
}

// The left text loses one pair of quotes, a string pattern two. Both storages must live until
// matchText returns, since the views may point into them.
bool Variant::operator_match(const Variant& other, const Task& task) const {
  std::string leftStorage;
  std::string patternStorage;
  const std::string_view left = textOf(*this, leftStorage);
  const std::string_view pattern = unquoted(textOf(other, patternStorage));
  return matchText(_source, left, _type == type_string ? _string : leftStorage, pattern, task);
}

bool Variant::textMatches(std::string_view source, std::string_view text, const Variant& other,
                          const Task& task) {
  std::string patternStorage;
  const std::string_view pattern = unquoted(textOf(other, patternStorage));
  return matchText(source, unquoted(text), text, pattern, task);
}

// The caller's pattern replaces other only in regex mode; in literal mode it is ignored and other
// is matched. In regex mode the text must be followed by a zero byte, because an unquoted one is
// handed to RX without a copy.
bool Variant::textMatches(std::string_view source, std::string_view text, const Variant& other,
                          const Task& task, const RX& pattern) {
  if (!searchUsingRegex) return textMatches(source, text, other, task);
  std::string copy;
  const std::string_view left = unquoted(text);
  if (pattern.match(wholeText(left, text, copy))) return true;
  if (source != "description") return false;
  std::map<std::string, std::string> annotations;
  task.getAnnotations(annotations);
  for (const auto& annotation : annotations)
    if (pattern.match(annotation.second)) return true;
  return false;
}

// The case setting is read here, so a pattern kept by the caller does not follow a later change of
// it. The local storage may go, as the cache keeps its own copy of the text.
const RX& Variant::matchPattern(const Variant& other) {
  std::string patternStorage;
  return compiledPattern(unquoted(textOf(other, patternStorage)), searchCaseSensitive);
}

// Reads other's string member without looking at its type, so other must hold a string.
bool Variant::textEquals(std::string_view source, std::string_view text, const Variant& other,
                         bool partial) {
  return textsEqual(source, unquoted(text), unquoted(other._string), partial);
}

// An empty operand is not parsed; check trivial before using seconds, as dateOrder and dateEquals
// do.
Variant::DateOperand Variant::dateOperand() const {
  DateOperand operand;
  operand.trivial = operandTrivial();
  if (!operand.trivial) operand.seconds = operandSeconds(false);
  return operand;
}

// Tests only the operand for absence. The date must be nonzero, which orderWith checks before
// calling; equalTo does the same for dateEquals.
int Variant::dateOrder(time_t date, const DateOperand& other) {
  if (other.trivial) return kUnordered;
  return orderOf(date, other.seconds);
}

bool Variant::dateEquals(time_t date, const DateOperand& other, bool partial) {
  if (other.trivial) return false;
  return partial ? sameDay(date, other.seconds) : date == other.seconds;
}

// The owner is the text that left was cut from; wholeText compares the two to decide whether a
// copy is needed. Annotations are fetched only for a description that did not match itself.
bool Variant::matchText(std::string_view source, std::string_view left, std::string_view owner,
                        std::string_view pattern, const Task& task) {
  const bool description = source == "description";

  if (searchUsingRegex) {
    const RX& rx = compiledPattern(pattern, searchCaseSensitive);
    std::string copy;
    if (rx.match(wholeText(left, owner, copy))) return true;
    if (!description) return false;
    std::map<std::string, std::string> annotations;
    task.getAnnotations(annotations);
    for (const auto& annotation : annotations)
      if (rx.match(annotation.second)) return true;
    return false;
  }

  if (literalMatch(left, pattern, searchCaseSensitive)) return true;
  if (!description) return false;
  std::map<std::string, std::string> annotations;
  task.getAnnotations(annotations);
  // Annotations are searched with contains, so "^" and "$" are ordinary characters here: "^buy"
  // finds a description that starts with "buy", but only an annotation that contains "^buy".
  for (const auto& annotation : annotations)
    if (contains(annotation.second, pattern, searchCaseSensitive)) return true;
  return false;
}

bool Variant::operator_nomatch(const Variant& other, const Task& task) const {
  return !operator_match(other, task);
}

bool Variant::operator_hastag(const Variant& other, const Task& task) const {
  // A text form never begins with a quote, so one pair off a string is all the unquoting.
  std::string storage;
  std::string copy;
  const std::string_view tag = textOf(other, storage);
  // The owner passed must be the string that textOf took its view from, or the comparison in
  // wholeString would always force a copy.
  return task.hasTag(wholeString(tag, other._type == type_string ? other._string : storage, copy));
}

bool Variant::operator_notag(const Variant& other, const Task& task) const {
  return !operator_hastag(other, task);
}
