/*
 * Carries out in-place arithmetic on typed values, along with the copying operators and the square
 * root built on it. Each compound operator switches on the left value's kind and then on the
 * right's, so a pair of kinds leads to one rule: a computed result or a thrown text. Results are
 * worked out first, through helpers that refuse overflow and out-of-range reals, and are stored
 * last through setters that also change the value's kind. That order is what keeps the left value
 * unchanged when a pair is refused, so new cases must compute before they store.
 */
#include <climits>
#include <cmath>
#include <limits>

#include "expressions/Variant.h"

namespace {

// The range texts are also handed to wholeSeconds and secondsOf as arguments, so that a failed
// conversion names the operation that was asked for.
constexpr char kAddRange[] = "Cannot add beyond the range of dates and durations";
constexpr char kSubtractRange[] = "Cannot subtract beyond the range of dates and durations";
constexpr char kMultiplyRange[] = "Cannot multiply beyond the range of durations";
constexpr char kDivideRange[] = "Cannot divide beyond the range of durations";
constexpr char kDivideByZero[] = "Cannot divide by zero";
constexpr char kModuloZero[] = "Cannot modulo zero";
constexpr char kMultiplyDates[] = "Cannot multiply date values";
constexpr char kSubtractStrings[] = "Cannot subtract strings";
constexpr char kBooleanPower[] = "Cannot exponentiate Booleans";
constexpr char kRealPower[] = "Cannot exponentiate to a non-integer power";
constexpr char kStringPower[] = "Cannot exponentiate strings";
constexpr char kDatePower[] = "Cannot exponentiate dates";
constexpr char kDurationPower[] = "Cannot exponentiate durations";

// 2^63 is an exact double; a truncated real at or beyond it is no time_t.
constexpr double kSecondsLimit = 9223372036854775808.0;

// Throws a std::string by value, not a std::exception, so a handler has to catch std::string.
// Because it never returns, the switch cases below that end in a call to it need no break and
// cannot run on into the next case.
[[noreturn]] void refuse(const char* text) { throw std::string(text); }

// The builtin reports overflow instead of performing a signed addition whose overflow would be
// undefined, so a date near the end of the range is refused and does not wrap.
time_t add(time_t left, time_t right) {
  time_t result = 0;
  if (__builtin_add_overflow(left, right, &result)) refuse(kAddRange);
  return result;
}

time_t subtract(time_t left, time_t right) {
  time_t result = 0;
  if (__builtin_sub_overflow(left, right, &result)) refuse(kSubtractRange);
  return result;
}

// Used when both factors are whole. The product is exact up to the limits of time_t, which a
// detour through double would not be for large durations.
time_t multiply(time_t left, time_t right) {
  time_t result = 0;
  if (__builtin_mul_overflow(left, right, &result)) refuse(kMultiplyRange);
  return result;
}

// A real result that must become whole seconds; NaN and values beyond time_t are refused,
// because clamping them would silently give a wrong duration.
time_t wholeSeconds(double value, const char* refusal) {
  // Truncation is toward zero, so 4.5 becomes 4 and -1.9 becomes -1.
  const double whole = std::trunc(value);
  // The test is written as a negated "in range" because a comparison with NaN is false, which
  // sends NaN to the refusal as well. The lower bound is included since -2^63 fits, while 2^63
  // itself does not.
  if (!(whole >= -kSecondsLimit && whole < kSecondsLimit)) refuse(refusal);
  return static_cast<time_t>(whole);
}

// An operand that meets a date or duration, as whole seconds; a real out of range is refused.
time_t secondsOf(const Variant& value, const char* refusal) {
  // Callers deal with strings before coming here, so the 0 after the switch is not a conversion
  // rule for text. A new caller must keep to that, or text would silently count as zero seconds.
  switch (value.type()) {
    case Variant::type_boolean:
      return value.get_bool() ? 1 : 0;
    case Variant::type_integer:
      return value.get_integer();
    case Variant::type_real:
      return wholeSeconds(value.get_real(), refusal);
    case Variant::type_date:
      return value.get_date();
    case Variant::type_duration:
      return value.get_duration();
    case Variant::type_string:
      break;
  }
  return 0;
}

// Gives the empty text for a zero or negative count; that test also has to come before the cast to
// size_t, where a negative count would turn into a huge size. The result is a new string, so the
// text may be a view into the very value that is about to be overwritten.
std::string repeated(std::string_view text, int times) {
  std::string result;
  if (times <= 0 || text.empty()) return result;
  result.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) result.append(text);
  return result;
}

// The value's text form with the text appended.
std::string followedBy(const Variant& value, std::string_view text) {
  // Uses the conversion to std::string, so the integer 3 followed by "a" gives "3a".
  std::string result = value;
  result.append(text);
  return result;
}

// Booleans count as numbers here, which lets operator*= refuse them beside a date with the same
// text as integers and reals.
bool isNumber(enum Variant::type kind) {
  return kind == Variant::type_boolean || kind == Variant::type_integer ||
         kind == Variant::type_real;
}

}  // namespace

// Every whole-number result passes through here, so the kind can change with the size of the
// result: 2147483647 plus 1 is stored as the real 2147483648.0.
void Variant::setInteger(long long value) {
  // Two 32-bit operands never overflow 64 bits; a result beyond 32 bits becomes a real, which
  // holds it exactly.
  if (value > INT_MAX || value < INT_MIN) {
    setReal(static_cast<double>(value));
    return;
  }
  _integer = static_cast<int>(value);
  _type = type_integer;
}

// Like the other setters, this writes one member and the kind and leaves the remaining members
// with whatever they held before. Code must therefore choose the member to read by _type.
void Variant::setReal(double value) {
  _real = value;
  _type = type_real;
}

void Variant::setString(std::string&& value) {
  _string = std::move(value);
  _type = type_string;
}

void Variant::setDate(time_t value) {
  _date = value;
  _type = type_date;
}

void Variant::setDuration(time_t value) {
  _duration = value;
  _type = type_duration;
}

// The kind of the sum follows a ranking that does not depend on the order of the operands: a
// string on either side gives a string, otherwise a date gives a date, a duration gives a
// duration, a real gives a real, and the rest give an integer. Two Booleans and two dates are
// refused.
Variant& Variant::operator+=(const Variant& other) {
  // Only the right operand loses its quotes; a string on the left keeps its text as stored, so 'a'
  // plus 'b', both quoted, gives 'a'b.
  const std::string_view rightText =
      other._type == type_string ? unquoted(other._string) : std::string_view();

  switch (_type) {
    case type_boolean:
    case type_integer:
    case type_real:
      switch (other._type) {
        case type_string:
          setString(followedBy(*this, rightText));
          break;
        case type_date:
          // The sum is computed, and may throw, before setDate touches this value.
          setDate(add(other._date, secondsOf(*this, kAddRange)));
          break;
        case type_duration:
          setDuration(add(other._duration, secondsOf(*this, kAddRange)));
          break;
        default:
          if (_type == type_boolean && other._type == type_boolean)
            refuse("Cannot add two Boolean values");
          // One real operand is enough to make the result real: 1 + 2.5 gives 3.5.
          if (_type == type_real || other._type == type_real)
            setReal(asReal() + other.asReal());
          else
            setInteger(static_cast<long long>(asInteger()) + other.asInteger());
          break;
      }
      break;

    case type_string:
      if (other._type == type_string)
        _string.append(rightText);
      else
        _string += std::string(other);
      break;

    case type_date:
      switch (other._type) {
        case type_string:
          setString(followedBy(*this, rightText));
          break;
        case type_date:
          refuse("Cannot add two date values");
        default:
          // A number counts as seconds and a real loses its fraction, so adding 1.9 moves the date
          // by one second.
          setDate(add(_date, secondsOf(other, kAddRange)));
          break;
      }
      break;

    case type_duration:
      switch (other._type) {
        case type_string:
          setString(followedBy(*this, rightText));
          break;
        case type_date:
          setDate(add(other._date, _duration));
          break;
        default:
          setDuration(add(_duration, secondsOf(other, kAddRange)));
          break;
      }
      break;
  }
  return *this;
}

// Unlike addition, the order of the operands matters here: a date less a duration is a date, but a
// duration less a date is refused. A string on either side is refused, except that a Boolean on
// the left is reported first.
Variant& Variant::operator-=(const Variant& other) {
  switch (_type) {
    case type_boolean:
      refuse("Cannot subtract from a Boolean value");

    case type_integer:
    case type_real:
      switch (other._type) {
        case type_string:
          refuse(kSubtractStrings);
        case type_date:
        case type_duration:
          // A real on the left keeps the result real, whereas an integer takes on the right
          // operand's kind: 10.0 less a duration of 3 is the real 7.0, and 10 less the same
          // duration is a duration of 7 seconds.
          if (_type == type_real) {
            setReal(_real - other.asReal());
          } else {
            const time_t result =
                subtract(_integer, other._type == type_date ? other._date : other._duration);
            if (other._type == type_date)
              setDate(result);
            else
              setDuration(result);
          }
          break;
        default:
          if (_type == type_real || other._type == type_real)
            setReal(asReal() - other.asReal());
          else
            setInteger(static_cast<long long>(_integer) - other.asInteger());
          break;
      }
      break;

    case type_string:
      refuse(kSubtractStrings);

    case type_date:
      switch (other._type) {
        case type_string:
          refuse(kSubtractStrings);
        case type_date:
          // The distance between two dates is a duration, negative when the right date is the
          // later one.
          setDuration(subtract(_date, other._date));
          break;
        default:
          setDate(subtract(_date, secondsOf(other, kSubtractRange)));
          break;
      }
      break;

    case type_duration:
      switch (other._type) {
        case type_string:
          refuse(kSubtractStrings);
        case type_date:
          refuse("Cannot subtract a date");
        default:
          setDuration(subtract(_duration, secondsOf(other, kSubtractRange)));
          break;
      }
      break;
  }
  return *this;
}

Variant& Variant::operator*=(const Variant& other) {
  // Dates are refused before anything else. This covers a date on the left with any right operand
  // and a number with a date; a string or duration beside a date gets its own text further down.
  if (_type == type_date || (isNumber(_type) && other._type == type_date)) refuse(kMultiplyDates);

  const std::string_view rightText =
      other._type == type_string ? unquoted(other._string) : std::string_view();

  switch (_type) {
    case type_boolean:
    case type_integer:
    case type_real:
      switch (other._type) {
        case type_string:
          if (_type == type_real) refuse("Cannot multiply real numbers by strings");
          // The text is repeated without its enclosing quotes, so 2 times 'ab' gives abab. With
          // the string on the left, the stored text is repeated with its quotes.
          setString(repeated(rightText, asInteger()));
          break;
        case type_duration:
          // A real factor is multiplied as a double and then cut to whole seconds, so 2.5 times 3
          // seconds gives 7. Boolean and integer factors stay in whole numbers and are checked for
          // overflow.
          if (_type == type_real)
            setDuration(wholeSeconds(_real * static_cast<double>(other._duration), kMultiplyRange));
          else
            setDuration(multiply(secondsOf(*this, kMultiplyRange), other._duration));
          break;
        default:
          if (_type == type_boolean && other._type == type_boolean)
            refuse("Cannot multiply Boolean values");
          if (_type == type_real || other._type == type_real)
            setReal(asReal() * other.asReal());
          else
            setInteger(static_cast<long long>(asInteger()) * other.asInteger());
          break;
      }
      break;

    case type_string:
      switch (other._type) {
        case type_boolean:
          // Multiplying by true leaves the text alone and by false empties it; the value remains a
          // string in both cases.
          if (!other._bool) _string.clear();
          break;
        case type_integer:
          _string = repeated(_string, other._integer);
          break;
        case type_real:
          refuse("Cannot multiply strings by real numbers");
        case type_string:
          refuse("Cannot multiply strings by strings");
        case type_date:
          refuse("Cannot multiply strings by dates");
        case type_duration:
          refuse("Cannot multiply strings by durations");
      }
      break;

    case type_duration:
      switch (other._type) {
        case type_boolean:
          setDuration(other._bool ? _duration : 0);
          break;
        case type_integer:
          setDuration(multiply(_duration, other._integer));
          break;
        case type_real:
          setDuration(wholeSeconds(static_cast<double>(_duration) * other._real, kMultiplyRange));
          break;
        case type_string:
          refuse("Cannot multiply durations by strings");
        case type_date:
          refuse("Cannot multiply durations by dates");
        case type_duration:
          refuse("Cannot multiply durations by durations");
      }
      break;

    // Not reached, because the test at the top has already refused a date on the left.
    case type_date:
      break;
  }
  return *this;
}

// Within each kind of left value, the kind of the right operand is checked before the zero test. A
// duration divided by a zero duration is therefore refused for its kind and not for the zero.
Variant& Variant::operator/=(const Variant& other) {
  // Booleans, strings and dates need no zero test, since every branch refuses them as divisors.
  // Negative zero compares equal to 0.0 and is caught too.
  const bool zero = (other._type == type_integer && other._integer == 0) ||
                    (other._type == type_real && other._real == 0.0) ||
                    (other._type == type_duration && other._duration == 0);

  switch (_type) {
    case type_boolean:
      refuse("Cannot divide Boolean values");

    case type_integer:
      switch (other._type) {
        case type_boolean:
          refuse("Cannot divide integers by Boolean values");
        case type_string:
          refuse("Cannot divide integer by string");
        case type_date:
          refuse("Cannot divide integer by date values");
        default:
          break;
      }
      if (zero) refuse(kDivideByZero);
      // Two integers divide to a whole number truncated toward zero, so 7 / 2 gives 3 and -7 / 2
      // gives -3, while 7 / 2.0 gives the real 3.5. An integer over a duration gives a duration,
      // also truncated.
      if (other._type == type_integer)
        // The smallest integer divided by -1 is one past the largest; setInteger promotes it.
        setInteger(static_cast<long long>(_integer) / other._integer);
      else if (other._type == type_real)
        setReal(_integer / other._real);
      else
        setDuration(static_cast<time_t>(_integer) / other._duration);
      break;

    case type_real:
      switch (other._type) {
        case type_boolean:
          refuse("Cannot divide real by Boolean");
        case type_string:
          refuse("Cannot divide real numbers by strings");
        case type_date:
          refuse("Cannot divide real numbers by dates");
        default:
          break;
      }
      if (zero) refuse(kDivideByZero);
      // The quotient is cut to whole seconds only when the divisor is a duration; an integer or
      // real divisor leaves a real.
      if (other._type == type_duration)
        setDuration(wholeSeconds(_real / static_cast<double>(other._duration), kDivideRange));
      else
        setReal(_real / other.asReal());
      break;

    case type_string:
      refuse("Cannot divide string values");

    case type_date:
      refuse("Cannot divide date values");

    case type_duration:
      switch (other._type) {
        case type_boolean:
          refuse("Cannot divide duration by Boolean");
        case type_string:
          refuse("Cannot divide durations by strings");
        case type_date:
          refuse("Cannot divide durations by dates");
        case type_duration:
          refuse("Cannot divide durations by durations");
        default:
          break;
      }
      if (zero) refuse(kDivideByZero);
      if (other._type == type_integer) {
        // The smallest time_t has no positive counterpart, so dividing it by -1 would overflow,
        // which is undefined for signed integers. It is refused before the division runs.
        if (other._integer == -1 && _duration == std::numeric_limits<time_t>::min())
          refuse(kDivideRange);
        setDuration(_duration / other._integer);
      } else {
        // 90 seconds divided by 1.5 gives 60. A divisor close to zero can push the quotient beyond
        // time_t, and a NaN divisor passes the zero test; wholeSeconds refuses both.
        setDuration(wholeSeconds(static_cast<double>(_duration) / other._real, kDivideRange));
      }
      break;
  }
  return *this;
}

// Only integers and reals have a remainder, on either side. The result takes the sign of the left
// operand, as % and fmod both do: -7 with 3 gives -1.
Variant& Variant::operator%=(const Variant& other) {
  // Durations are left out here, unlike in operator/=, because no branch accepts one as a divisor.
  const bool zero = (other._type == type_integer && other._integer == 0) ||
                    (other._type == type_real && other._real == 0.0);

  switch (_type) {
    case type_boolean:
      refuse("Cannot modulo Booleans");

    case type_integer:
      switch (other._type) {
        case type_boolean:
          refuse("Cannot modulo integer by Boolean");
        case type_string:
          refuse("Cannot modulo integer by string");
        case type_date:
          refuse("Cannot modulo integer by date values");
        case type_duration:
          refuse("Cannot modulo integer by duration values");
        default:
          break;
      }
      if (zero) refuse(kModuloZero);
      if (other._type == type_integer)
        // Widened so that the smallest integer by -1 gives 0 instead of trapping.
        setInteger(static_cast<long long>(_integer) % other._integer);
      else
        setReal(std::fmod(static_cast<double>(_integer), other._real));
      break;

    case type_real:
      switch (other._type) {
        case type_boolean:
          refuse("Cannot modulo real by Boolean");
        case type_string:
          refuse("Cannot modulo real numbers by strings");
        case type_date:
          refuse("Cannot modulo real numbers by dates");
        case type_duration:
          refuse("Cannot modulo real by duration values");
        default:
          break;
      }
      // This must follow the kind checks and precede fmod, which would return NaN for a zero
      // divisor and not fail.
      if (zero) refuse(kModuloZero);
      setReal(std::fmod(_real, other.asReal()));
      break;

    case type_string:
      refuse("Cannot modulo string values");
    case type_date:
      refuse("Cannot modulo date values");
    case type_duration:
      refuse("Cannot modulo duration values");
  }
  return *this;
}

// The left operand is judged first, so when both kinds are unsuitable the text speaks of the left
// one.
Variant& Variant::operator^=(const Variant& other) {
  switch (_type) {
    case type_boolean:
      refuse(kBooleanPower);
    case type_string:
      refuse(kStringPower);
    case type_date:
      refuse(kDatePower);
    case type_duration:
      refuse(kDurationPower);
    case type_integer:
    case type_real:
      break;
  }

  // The exponent has to be of integer kind; a real is refused even when it is whole, so 2 ^ 2.0
  // throws.
  switch (other._type) {
    case type_boolean:
      refuse(kBooleanPower);
    case type_real:
      refuse(kRealPower);
    case type_string:
      refuse(kStringPower);
    case type_date:
      refuse(kDatePower);
    case type_duration:
      refuse(kDurationPower);
    case type_integer:
      break;
  }

  // A real base keeps its fraction: 2.0 to the power -1 is 0.5, where the integer 2 to the power
  // -1 is truncated to 0 below.
  if (_type == type_real) {
    setReal(std::pow(_real, other._integer));
    return *this;
  }

  // A power beyond 32 bits (or 0 to a negative power, which pow makes infinite) stays a real
  // rather than wrapping.
  const double power = std::trunc(std::pow(static_cast<double>(_integer), other._integer));
  // The bounds are those of a 32-bit integer, so -2 to the power 31 stays an integer, while 2 to
  // the power 31, one past the largest, becomes a real. Infinity also fails the test and is stored
  // as a real.
  if (power >= -2147483648.0 && power < 2147483648.0)
    setInteger(static_cast<long long>(power));
  else
    setReal(power);
  return *this;
}

// Works on a full copy, so this value stays as it was even when the operator throws. The copy
// brings along the left operand's source name, which the result keeps; the five operators below
// work the same way.
Variant Variant::operator+(const Variant& other) const {
  Variant left(*this);
  left += other;
  return left;
}

Variant Variant::operator-(const Variant& other) const {
  Variant left(*this);
  left -= other;
  return left;
}

Variant Variant::operator*(const Variant& other) const {
  Variant left(*this);
  left *= other;
  return left;
}

Variant Variant::operator/(const Variant& other) const {
  Variant left(*this);
  left /= other;
  return left;
}

Variant Variant::operator%(const Variant& other) const {
  Variant left(*this);
  left %= other;
  return left;
}

Variant Variant::operator^(const Variant& other) const {
  Variant left(*this);
  left ^= other;
  return left;
}

void Variant::sqrt() {
  // All steps act on a copy that is moved back only at the end, so a refusal leaves this value
  // with its original kind and content.
  Variant value(*this);
  // The unquoted view points into the string being replaced, so it is first turned into a string
  // of its own.
  if (value._type == type_string) value._string = std::string(unquoted(value._string));
  value.cast(type_real);
  if (value._real < 0.0) refuse("Cannot take the square root of a negative number.");
  // The std:: prefix is needed, since a plain sqrt inside this method would name the method
  // itself.
  value._real = std::sqrt(value._real);
  *this = std::move(value);
}
