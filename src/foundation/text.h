// The message formatter `format` and the text helpers every layer calls: splitting, joining,
// trimming, comparing, searching, replacing, measuring, and laying texts out in display columns.
// All are stateless free functions over UTF-8 byte strings; positions are bytes.
#pragma once

#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

/// Replaces every occurrence of the placeholder in the text, in place, resuming the scan right
/// after each inserted value. Returns the changed text.
std::string& replace_positional(std::string& text, const std::string& placeholder,
                                const std::string& value);

/// A value as a placeholder replacement: a text, copied.
inline std::string formatValue(const std::string& value) { return value; }
/// A NUL-terminated text, copied.
inline std::string formatValue(const char* value) { return value; }
/// An integer in decimal, without the cost of a stream.
inline std::string formatValue(int value) { return std::to_string(value); }
/// An integer in decimal.
inline std::string formatValue(long value) { return std::to_string(value); }
/// An integer in decimal.
inline std::string formatValue(unsigned int value) { return std::to_string(value); }
/// An integer in decimal.
inline std::string formatValue(unsigned long value) { return std::to_string(value); }
/// Any other value, written by a default output string stream.
template <typename T>
std::string formatValue(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

/// A text, unchanged.
std::string format(const std::string& value);
/// A NUL-terminated text, copied.
std::string format(const char* value);
/// An integer in decimal, a "-" for negatives.
std::string format(int value);
/// An integer in decimal, a "-" for negatives.
std::string format(long value);
/// An integer in decimal.
std::string format(unsigned int value);
/// An integer in decimal.
std::string format(unsigned long value);
/// Fixed notation with six decimals (1.5 gives "1.500000").
std::string format(double value);
/// The value rounded for display when between 0 and 1, right-aligned in the width, with the
/// precision as significant digits in general notation.
std::string format(float value, int width, int precision);
/// As the float form, in double precision throughout.
std::string format(double value, int width, int precision);

/// Fills placeholders "{N}", "{N+1}", ... of the message with the arguments in turn; each step
/// scans the result of the one before. A placeholder without an argument stays.
template <typename T, typename... Rest>
std::string format(int n, const std::string& message, const T& first, const Rest&... rest) {
  std::string result = message;
  replace_positional(result, "{" + std::to_string(n) + "}", formatValue(first));
  if constexpr (sizeof...(rest) > 0) {
    return format(n + 1, result, rest...);
  } else {
    return result;
  }
}

/// The message with "{1}", "{2}", ... replaced by the arguments in order, "{1}" first.
template <typename T, typename... Rest>
std::string format(const std::string& message, const T& first, const Rest&... rest) {
  return format(1, message, first, rest...);
}

/// Lower-case hexadecimal digits without prefix; negatives as 32-bit two's complement.
std::string formatHex(int value);

/// Replaces result with the items joined by the separator.
void join(std::string& result, const std::string& separator, const std::vector<std::string>& items);
/// Replaces result with the decimal items joined by the separator.
void join(std::string& result, const std::string& separator, const std::vector<int>& items);

/// Clears results and fills it with the pieces between delimiters, empty pieces included; an
/// empty input gives no piece.
void split(std::vector<std::string>& results, const std::string& input, char delimiter);
/// As the list form, into a cleared sorted set.
void split(std::set<std::string>& results, const std::string& input, char delimiter);
/// As the character form with a non-empty delimiter text; occurrences do not overlap.
void split(std::vector<std::string>& results, const std::string& input,
           const std::string& delimiter);

/// Calls visit with each comma-separated piece of the text, as views into it, empty pieces
/// included; an empty text has one empty piece.
template <typename Visit>
void forEachPiece(std::string_view text, Visit visit) {
  for (std::string_view::size_type begin = 0;;) {
    const auto comma = text.find(',', begin);
    visit(text.substr(begin, comma == std::string_view::npos ? comma : comma - begin));
    if (comma == std::string_view::npos) return;
    begin = comma + 1;
  }
}

/// The text without the leading bytes that occur in characters.
std::string trimLeft(const std::string& input, const std::string& characters);
/// The text without the trailing bytes that occur in characters.
std::string trimRight(const std::string& input, const std::string& characters);
/// The text without the leading and trailing bytes that occur in characters.
std::string trim(const std::string& input, const std::string& characters);

/// The text without one pair of enclosing double quotes or apostrophes; else unchanged.
std::string unquoteText(const std::string& input);

/// The text with ASCII letters lower-cased.
std::string lowerCase(const std::string& input);
/// The text with its first byte upper-cased when it is an ASCII letter.
std::string ucFirst(const std::string& input);

/// Byte equality, or ASCII-case-insensitive equality when not case-sensitive.
bool compare(const std::string& left, const std::string& right, bool sensitive);

/// The byte position of the first occurrence of pattern, or std::string::npos.
std::string::size_type find(const std::string& text, const std::string& pattern, bool sensitive);
/// As above from the start position; an empty pattern gives 0 when not case-sensitive.
std::string::size_type find(const std::string& text, const std::string& pattern,
                            std::string::size_type begin, bool sensitive);
/// As find, over views: a name of its own, as overloads would make calls with two literals
/// ambiguous.
std::string::size_type findIn(std::string_view text, std::string_view pattern,
                              std::string::size_type begin, bool sensitive);

/// The largest display width of a run of characters between blanks.
int longestWord(const std::string& input);
/// The largest display width of a line.
int longestLine(const std::string& input);
/// longestWord and longestLine of the text without its colour escapes (ESC up to and
/// including the next "m"), taken in one pass.
void strippedLongestWordAndLine(const std::string& input, int& word, int& line);
/// longestWord and utf8_width of the text, taken in one pass over printable ASCII.
void longestWordAndWidth(const std::string& input, int& word, int& width);
/// The width of the text when it is one line of printable ASCII characters, else -1.
int printableWidth(const std::string& input);
/// True when the text holds a code point that is not white space.
bool nontrivial(const std::string& input);

/// The text with "," between groups of three digits of its integer part.
std::string commify(const std::string& input);

/// True when attempt equals reference ignoring ASCII case, or is a shorter prefix of it of at
/// least minLength bytes, ignoring ASCII case.
bool closeEnough(const std::string& reference, const std::string& attempt, unsigned int minLength);
/// As closeEnough, for the `length` bytes at `reference`, which a zero byte follows.
bool closeEnough(const char* reference, std::size_t length, const std::string& attempt,
                 unsigned int minLength);

/// Replaces every occurrence of search in str itself; returns a copy of the result.
std::string str_replace(std::string& str, const std::string& search,
                        const std::string& replacement);
/// A copy of str with every occurrence of search replaced.
std::string str_replace(const std::string& str, const std::string& search,
                        const std::string& replacement);

/// "\n" when the verbosity token "blank" is on, else the empty text.
std::string optionalBlankLine();

/// The text followed by blanks up to the display width; a wider text unchanged.
std::string leftJustify(const std::string& input, int width);
/// The number in decimal followed by blanks up to the width.
std::string leftJustify(int input, int width);
/// Blanks up to the display width followed by the text; a wider text unchanged.
std::string rightJustify(const std::string& input, int width);
/// The number in decimal right-aligned in the width, filled with blanks.
std::string rightJustify(int input, int width);
/// The number in decimal right-aligned in the width, filled with "0" in front of any sign.
std::string rightJustifyZero(int input, int width);

/// Appends the lines of the text wrapped to the display width to lines (not cleared first).
void wrapText(std::vector<std::string>& lines, const std::string& text, int width, bool hyphenate);
/// Extracts into line the next line, at most width columns where a break is possible, starting
/// at the byte offset, and moves the offset to the line after it. False at the end of the text.
bool extractLine(std::string& line, std::string_view text, int width, bool hyphenate,
                 unsigned int& offset);

/// One line that wrapping cuts from a text: its bytes [begin, end), then "-" when hyphenated,
/// `width` display columns in all.
struct WrapPiece {
  std::size_t begin;
  std::size_t end;
  bool hyphen;
  int width;
};
/// Appends the lines extractLine cuts from the text one after another, as places in it, for a
/// text that plainLineWidth rates as one plain line (for others the result is unspecified).
void wrapPlainLine(std::string_view text, int width, bool hyphenate,
                   std::vector<WrapPiece>& pieces);

/// The number of bytes outside colour escape sequences.
int strippedLength(const std::string& input);
/// A copy with every code point outside escape sequences, other than a blank, made an "x".
std::string obfuscateText(const std::string& input);

/// Whether the text holds a control character that a terminal would act on: any C0 byte but
/// the newline, DEL, or a C1 character (U+0080 to U+009F). With `keepColours`, complete colour
/// sequences (ESC "[" digits and ";" then "m") do not count.
bool hasControls(std::string_view text, bool keepColours = false);

/// The text for a terminal: each control character that hasControls counts shown as U+FFFD.
/// Callers on hot paths test hasControls first.
std::string visibleControls(const std::string& text, bool keepColours = false);
