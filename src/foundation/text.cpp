#include "foundation/text.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iomanip>

#include "foundation/bytescan.h"
#include "foundation/runtime.h"
#include "foundation/utf8.h"

namespace {

constexpr unsigned char kEscape = 0x1B;

// One pass that copies the text once: in-place replacement would move the tail for every
// occurrence. Resuming after the occurrence in the source equals resuming after the inserted
// value in the result, so a value holding the search text is never expanded again.
std::string replaceAll(const std::string& text, const std::string& search,
                       const std::string& replacement, std::size_t first) {
  std::string out;
  out.reserve(text.size() + replacement.size());
  std::size_t position = 0;
  for (std::size_t found = first; found != std::string::npos; found = text.find(search, position)) {
    out.append(text, position, found - position);
    out += replacement;
    position = found + search.size();
  }
  out.append(text, position, std::string::npos);
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The widest run between separators; each run is the sum of the code points' widths, so a
// control character lowers it by one.
int longestRun(const std::string& input, unsigned int separator) {
  int longest = 0;
  int run = 0;
  std::size_t offset = 0;
  while (offset < input.size()) {
    // Printable ASCII, most of any text, takes one column and needs no decoding.
    const auto byte = static_cast<unsigned char>(input[offset]);
    if (byte >= 0x20 && byte < 0x7F) {
      ++offset;
      if (byte == separator) {
        if (run > longest) longest = run;
        run = 0;
      } else {
        ++run;
      }
      continue;
    }
    const std::size_t before = offset;
    const unsigned int c = utf8_next_char(input, offset);
    if (offset == before) ++offset;  // an embedded NUL byte takes no column
    if (c == separator) {
      // A run is measured whole: a trailing control character lowers its width.
      if (run > longest) longest = run;
      run = 0;
      continue;
    }
    run += mk_wcwidth(static_cast<wchar_t>(c));
  }
  return run > longest ? run : longest;
}

template <typename Container>
void splitInto(Container& results, const std::string& input, const char* delimiter,
               std::size_t length) {
  results.clear();
  if (input.empty()) return;
  std::size_t position = 0;
  if (length > 0) {
    for (std::size_t found = input.find(delimiter, 0, length); found != std::string::npos;
         found = input.find(delimiter, position, length)) {
      results.insert(results.end(), input.substr(position, found - position));
      position = found + length;
    }
  }
  results.insert(results.end(), input.substr(position));
}

std::string justify(const std::string& text, int width, char fill, bool left) {
  if (static_cast<int>(text.size()) >= width) return text;
  const std::string padding(static_cast<std::size_t>(width) - text.size(), fill);
  return left ? text + padding : padding + text;
}

}  // namespace

std::string& replace_positional(std::string& text, const std::string& placeholder,
                                const std::string& value) {
  if (placeholder.empty()) return text;
  const std::size_t first = text.find(placeholder);
  if (first != std::string::npos) text = replaceAll(text, placeholder, value, first);
  return text;
}

std::string format(const std::string& value) { return value; }
std::string format(const char* value) { return value; }
std::string format(int value) { return std::to_string(value); }
std::string format(long value) { return std::to_string(value); }
std::string format(unsigned int value) { return std::to_string(value); }
std::string format(unsigned long value) { return std::to_string(value); }

std::string format(double value) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(6) << value;
  return out.str();
}

namespace {

// What a stream with that width and precision writes for the number: "%.*g", right-justified
// in the width. Reports write one per task, so no stream is built.
std::string generalNumber(double value, int width, int precision) {
  char digits[64];
  const auto written = std::to_chars(digits, digits + sizeof digits, value,
                                     std::chars_format::general, precision < 0 ? 6 : precision);
  const auto length = static_cast<std::string::size_type>(written.ptr - digits);
  std::string out;
  if (width > 0 && static_cast<std::string::size_type>(width) > length)
    out.assign(static_cast<std::string::size_type>(width) - length, ' ');
  out.append(digits, length);
  return out;
}

// The character at `next`, which moves past it; 0 at the end of the text. Printable ASCII
// (`ascii`) takes one column and needs no decoding.
unsigned int stepCharacter(std::string_view text, std::size_t& next, bool& ascii) {
  if (next >= text.size()) {
    ascii = false;
    return 0;
  }
  const auto byte = static_cast<unsigned char>(text[next]);
  ascii = byte >= 0x20 && byte < 0x7F;
  if (!ascii) return utf8_next_char_in(text, next);
  ++next;
  return byte;
}

}  // namespace

std::string format(float value, int width, int precision) {
  if (value > 0 && value < 1) {
    // Powers of ten up to 10^22 are exact doubles, as std::pow returns them.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const double factor = width <= 2        ? 1.0
                          : width - 2 <= 22 ? kPowers[width - 2]
                                            : std::pow(10.0, width - 2);
    const auto product = static_cast<float>(value * factor);
    value = static_cast<float>(std::round(product) / factor);
  }
  return generalNumber(value, width, precision);
}

std::string format(double value, int width, int precision) {
  if (value > 0 && value < 1) {
    const double factor = width > 2 ? std::pow(10.0, width - 2) : 1.0;
    value = std::round(value * factor) / factor;
  }
  return generalNumber(value, width, precision);
}

std::string formatHex(int value) {
  std::ostringstream out;
  out << std::hex << static_cast<unsigned int>(value);
  return out.str();
}

void join(std::string& result, const std::string& separator,
          const std::vector<std::string>& items) {
  result.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) result += separator;
    result += items[i];
  }
}

void join(std::string& result, const std::string& separator, const std::vector<int>& items) {
  result.clear();
  char digits[16];
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) result += separator;
    const char* end = std::to_chars(digits, digits + sizeof digits, items[i]).ptr;
    result.append(digits, static_cast<std::size_t>(end - digits));
  }
}

void split(std::vector<std::string>& results, const std::string& input, char delimiter) {
  splitInto(results, input, &delimiter, 1);
}

void split(std::set<std::string>& results, const std::string& input, char delimiter) {
  splitInto(results, input, &delimiter, 1);
}

void split(std::vector<std::string>& results, const std::string& input,
           const std::string& delimiter) {
  splitInto(results, input, delimiter.data(), delimiter.size());
}

std::string trimLeft(const std::string& input, const std::string& characters) {
  const std::size_t first = input.find_first_not_of(characters);
  return first == std::string::npos ? std::string() : input.substr(first);
}

std::string trimRight(const std::string& input, const std::string& characters) {
  const std::size_t last = input.find_last_not_of(characters);
  return last == std::string::npos ? std::string() : input.substr(0, last + 1);
}

std::string trim(const std::string& input, const std::string& characters) {
  const std::size_t first = input.find_first_not_of(characters);
  if (first == std::string::npos) return std::string();
  return input.substr(first, input.find_last_not_of(characters) - first + 1);
}

std::string unquoteText(const std::string& input) {
  if (input.size() >= 2 && (input[0] == '"' || input[0] == '\'') && input.back() == input[0])
    return input.substr(1, input.size() - 2);
  return input;
}

std::string lowerCase(const std::string& input) {
  std::string out = input;
  for (char& c : out) c = lower(c);
  return out;
}

std::string ucFirst(const std::string& input) {
  std::string out = input;
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out;
}

bool compare(const std::string& left, const std::string& right, bool sensitive) {
  if (sensitive) return left == right;
  return strcasecmp(left.c_str(), right.c_str()) == 0;
}

std::string::size_type find(const std::string& text, const std::string& pattern, bool sensitive) {
  return find(text, pattern, 0, sensitive);
}

std::string::size_type find(const std::string& text, const std::string& pattern,
                            std::string::size_type begin, bool sensitive) {
  return findIn(text, pattern, begin, sensitive);
}

std::string::size_type findIn(std::string_view text, std::string_view pattern,
                              std::string::size_type begin, bool sensitive) {
  if (sensitive) return text.find(pattern, begin);
  if (pattern.empty()) return 0;
  if (begin >= text.size() || pattern.size() > text.size()) return std::string::npos;
  const std::size_t last = text.size() - pattern.size();
  for (std::size_t start = begin; start <= last; ++start) {
    std::size_t i = 0;
    while (i < pattern.size() && lower(text[start + i]) == lower(pattern[i])) ++i;
    if (i == pattern.size()) return start;
  }
  return std::string::npos;
}

int longestWord(const std::string& input) { return longestRun(input, ' '); }

int longestLine(const std::string& input) { return longestRun(input, '\n'); }

void strippedLongestWordAndLine(const std::string& input, int& word, int& line) {
  word = line = 0;
  // One printable line: its length, and the longest stretch between blanks.
  if (printableWidth(input) >= 0) {
    line = static_cast<int>(input.size());
    std::size_t from = 0;
    for (std::size_t blank = input.find(' '); blank != std::string::npos;
         blank = input.find(' ', from)) {
      word = std::max(word, static_cast<int>(blank - from));
      from = blank + 1;
    }
    word = std::max(word, static_cast<int>(input.size() - from));
    return;
  }
  int wordRun = 0;
  int lineRun = 0;
  bool inEscape = false;
  for (const char ch : input) {
    const auto byte = static_cast<unsigned char>(ch);
    // Past ASCII, stripping can join the bytes of a character: strip first, then decode.
    if (byte >= 0x80) {
      std::string stripped;
      stripped.reserve(input.size());
      bool escaped = false;
      for (const char c : input) {
        if (escaped)
          escaped = c != 'm';
        else if (static_cast<unsigned char>(c) == kEscape)
          escaped = true;
        else
          stripped += c;
      }
      word = longestWord(stripped);
      line = longestLine(stripped);
      return;
    }
    if (inEscape) {
      inEscape = byte != 'm';
      continue;
    }
    if (byte == kEscape) {
      inEscape = true;
      continue;
    }
    // As mk_wcwidth counts ASCII: NUL nothing, other control characters -1.
    const int width = byte == 0 ? 0 : (byte < 0x20 || byte == 0x7F) ? -1 : 1;
    // A run counts as a whole, so control characters at its end lower its width.
    if (byte == ' ') {
      word = std::max(word, wordRun);
      wordRun = 0;
    } else {
      wordRun += width;
    }
    if (byte == '\n') {
      line = std::max(line, lineRun);
      lineRun = 0;
    } else {
      lineRun += width;
    }
  }
  word = std::max(word, wordRun);
  line = std::max(line, lineRun);
}

void longestWordAndWidth(const std::string& input, int& word, int& width) {
  // Printable ASCII, as wide as it is long, is measured in this one pass; anything else by
  // the general forms.
  int longest = 0;
  int run = 0;
  for (const char ch : input) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte >= 0x7F) {
      word = longestWord(input);
      width = static_cast<int>(utf8_width(input));
      return;
    }
    if (byte == ' ') {
      longest = std::max(longest, run);
      run = 0;
    } else {
      ++run;
    }
  }
  word = std::max(longest, run);
  width = static_cast<int>(input.size());
}

int printableWidth(const std::string& input) {
  for (const char ch : input)
    if (ch < 0x20 || ch > 0x7E) return -1;
  return static_cast<int>(input.size());
}

bool nontrivial(const std::string& input) {
  std::size_t offset = 0;
  while (offset < input.size()) {
    // An embedded NUL byte is not white space; the decoder would not step over it.
    if (!unicodeWhitespace(static_cast<int>(utf8_next_char(input, offset)))) return true;
  }
  return false;
}

std::string commify(const std::string& input) {
  std::size_t lastDigit = std::string::npos;
  std::size_t lastDot = std::string::npos;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (isDigit(input[i])) lastDigit = i;
    if (input[i] == '.') lastDot = i;
  }
  std::size_t end;
  if (lastDot != std::string::npos) {
    end = lastDot;
  } else if (lastDigit != std::string::npos) {
    end = lastDigit + 1;
  } else {
    return input;
  }

  // Built right to left, then reversed once.
  std::string grouped;
  grouped.reserve(end + end / 3);
  int counter = 0;
  for (std::size_t i = end; i-- > 0;) {
    grouped += input[i];
    if (!isDigit(input[i])) continue;
    if (counter == 2 && i > 0 && isDigit(input[i - 1])) {
      grouped += ',';
      counter = 0;
    } else {
      ++counter;
    }
  }
  return std::string(grouped.rbegin(), grouped.rend()).append(input, end, std::string::npos);
}

bool closeEnough(const std::string& reference, const std::string& attempt, unsigned int minLength) {
  return closeEnough(reference.c_str(), reference.size(), attempt, minLength);
}

bool closeEnough(const char* reference, std::size_t length, const std::string& attempt,
                 unsigned int minLength) {
  if (strcasecmp(reference, attempt.c_str()) == 0) return true;
  if (attempt.size() >= length || attempt.size() < minLength) return false;
  for (std::size_t i = 0; i < attempt.size(); ++i) {
    if (lower(reference[i]) != lower(attempt[i])) return false;
  }
  return true;
}

std::string str_replace(std::string& str, const std::string& search,
                        const std::string& replacement) {
  replace_positional(str, search, replacement);
  return str;
}

std::string str_replace(const std::string& str, const std::string& search,
                        const std::string& replacement) {
  std::string copy = str;
  replace_positional(copy, search, replacement);
  return copy;
}

std::string optionalBlankLine() { return runtime::verbose("blank") ? "\n" : ""; }

// A negative width from a caller's arithmetic would read as a huge unsigned width and pad
// gigabytes; it leaves the text alone like any width the text already fills.
std::string leftJustify(const std::string& input, int width) {
  if (width <= 0) return input;
  const unsigned int length = utf8_text_width(input);
  const auto target = static_cast<unsigned int>(width);
  if (length >= target) return input;
  return input + std::string(target - length, ' ');
}

std::string leftJustify(int input, int width) {
  return justify(std::to_string(input), width, ' ', true);
}

std::string rightJustify(const std::string& input, int width) {
  if (width <= 0) return input;
  const unsigned int length = utf8_text_width(input);
  const auto target = static_cast<unsigned int>(width);
  if (length >= target) return input;
  return std::string(target - length, ' ') + input;
}

std::string rightJustify(int input, int width) {
  return justify(std::to_string(input), width, ' ', false);
}

std::string rightJustifyZero(int input, int width) {
  return justify(std::to_string(input), width, '0', false);
}

void wrapText(std::vector<std::string>& lines, const std::string& text, int width, bool hyphenate) {
  std::string line;
  unsigned int offset = 0;
  while (extractLine(line, text, width, hyphenate, offset)) lines.push_back(line);
}

bool extractLine(std::string& line, std::string_view text, int width, bool hyphenate,
                 unsigned int& offset) {
  const std::size_t size = text.size();
  if (offset >= size) return false;

  const std::size_t start = offset;
  std::size_t previous = start;
  std::size_t current = start;
  std::size_t breakBlank = 0;  // 0 means none, so a blank at byte 0 is never a break
  int used = 0;
  auto take = [&](std::size_t end, std::size_t resume, bool hyphen) {
    line.assign(text, start, end - start);
    if (hyphen) line += '-';
    offset = static_cast<unsigned int>(resume);
    return true;
  };

  while (true) {
    std::size_t next = current;
    bool ascii = false;
    const unsigned int c = stepCharacter(text, next, ascii);
    // A NUL byte ends the text: what follows it is dropped, so wrapping always ends.
    if (c == 0) return take(current, size, false);
    if (c == '\n') return take(current, next, false);
    if (c == ' ') breakBlank = current;
    used += ascii ? 1 : mk_wcwidth(static_cast<wchar_t>(c));
    if (used > width) {
      const bool currentBlank = text[current] == ' ';
      const bool previousBlank = text[previous] == ' ';
      if (currentBlank && !previousBlank) return take(current, current + 1, false);
      if (previousBlank && !currentBlank && breakBlank) return take(previous, current, false);
      if (!previousBlank && !currentBlank) {
        if (breakBlank) return take(breakBlank, breakBlank + 1, false);
        // The line's first character alone is too wide: it gets a line of its own.
        if (current == start) return take(next, next, false);
        // A hyphen would carry the line's only character over and never advance.
        if (hyphenate && previous > start) return take(previous, previous, true);
        return take(current, current, false);
      }
    }
    previous = current;
    current = next;
  }
}

// The steps of extractLine over a plain line, which holds no newline or NUL and no character
// of negative width: the same breaks, with each line's width summed on the way.
void wrapPlainLine(std::string_view text, int width, bool hyphenate,
                   std::vector<WrapPiece>& pieces) {
  const std::size_t size = text.size();
  auto byteAt = [&text, size](std::size_t at) { return at < size ? text[at] : '\0'; };
  std::size_t offset = 0;
  while (offset < size) {
    const std::size_t start = offset;
    std::size_t previous = start;
    std::size_t current = start;
    std::size_t breakBlank = 0;  // 0 means none, so a blank at byte 0 is never a break
    int used = 0;
    // Widths up to each position, so a line cut before the current character knows its own.
    int usedBefore = 0;      // up to current
    int usedAtPrevious = 0;  // up to previous
    int usedAtBlank = 0;     // up to breakBlank
    auto take = [&](std::size_t end, std::size_t resume, bool hyphen, int lineWidth) {
      pieces.push_back({start, end, hyphen, lineWidth + (hyphen ? 1 : 0)});
      offset = resume;
    };
    while (true) {
      if (current >= size) {
        take(current, size, false, used);
        break;
      }
      std::size_t next = current;
      bool ascii = false;
      const unsigned int c = stepCharacter(text, next, ascii);
      usedBefore = used;
      if (c == ' ') {
        breakBlank = current;
        usedAtBlank = used;
      }
      used += ascii ? 1 : mk_wcwidth(static_cast<wchar_t>(c));
      if (used > width) {
        const bool currentBlank = byteAt(current) == ' ';
        const bool previousBlank = byteAt(previous) == ' ';
        if (currentBlank && !previousBlank) {
          take(current, current + 1, false, usedBefore);
          break;
        }
        if (previousBlank && !currentBlank && breakBlank) {
          take(previous, current, false, usedAtPrevious);
          break;
        }
        if (!previousBlank && !currentBlank) {
          if (breakBlank) {
            take(breakBlank, breakBlank + 1, false, usedAtBlank);
          } else if (current == start) {
            take(next, next, false, used);
          } else if (hyphenate && previous > start) {
            take(previous, previous, true, usedAtPrevious);
          } else {
            take(current, current, false, usedBefore);
          }
          break;
        }
      }
      usedAtPrevious = usedBefore;
      previous = current;
      current = next;
    }
  }
}

int strippedLength(const std::string& input) {
  int count = 0;
  bool inEscape = false;
  for (const char ch : input) {
    const auto byte = static_cast<unsigned char>(ch);
    if (inEscape) {
      inEscape = byte != 'm';
    } else if (byte == kEscape) {
      inEscape = true;
    } else {
      ++count;
    }
  }
  return count;
}

std::string obfuscateText(const std::string& input) {
  std::string out;
  out.reserve(input.size());
  bool inEscape = false;
  std::size_t offset = 0;
  while (offset < input.size()) {
    const std::size_t begin = offset;
    const unsigned int c = utf8_next_char(input, offset);
    if (offset == begin) ++offset;  // an embedded NUL byte is one more character to mask
    if (inEscape || c == kEscape || c == ' ') {
      out.append(input, begin, offset - begin);
      inEscape = inEscape ? c != 'm' : c == kEscape;
    } else {
      out += 'x';
    }
  }
  return out;
}

namespace {

// The length of the colour sequence at the offset (an ESC), or 0 when there is none.
std::size_t colourSequence(std::string_view text, std::size_t offset) {
  std::size_t i = offset + 1;
  if (i >= text.size() || text[i] != '[') return 0;
  for (++i; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'm') return i + 1 - offset;
    if ((c < '0' || c > '9') && c != ';') return 0;
  }
  return 0;
}

// The length of the control character at the offset (1 or 2 bytes), or 0 when there is none;
// `skip` is what to step over instead, a kept colour sequence.
std::size_t controlAt(std::string_view text, std::size_t offset, bool keepColours,
                      std::size_t& skip) {
  const unsigned char c = static_cast<unsigned char>(text[offset]);
  skip = 1;
  if (c == 0x1b && keepColours) {
    const std::size_t colour = colourSequence(text, offset);
    if (colour) {
      skip = colour;
      return 0;
    }
  }
  if ((c < 0x20 && c != '\n') || c == 0x7f) return 1;
  if (c == 0xc2 && offset + 1 < text.size()) {
    const unsigned char next = static_cast<unsigned char>(text[offset + 1]);
    if (next >= 0x80 && next <= 0x9f) return 2;
  }
  return 0;
}

// The bytes where a control may start: below 0x20, DEL, or the lead byte of a C1 control.
constexpr bool mayBeControl(unsigned char c) { return c < 0x20 || c == 0x7f || c == 0xc2; }

// Every shown text is scanned: sixteen bytes at a time, stopping at exactly the bytes that
// controlAt has to look at.
constexpr bool scanStopsWhereControlsMayStart() {
  for (int c = 0; c < 0x100; ++c)
    if (stopsAt<false, '\x7f', '\xc2'>(static_cast<unsigned char>(c)) !=
        mayBeControl(static_cast<unsigned char>(c)))
      return false;
  return true;
}
static_assert(scanStopsWhereControlsMayStart());

}  // namespace

bool hasControls(std::string_view text, bool keepColours) {
  const char* const data = text.data();
  const char* const end = data + text.size();
  const char* at = data;
  while ((at = firstControlOr<'\x7f', '\xc2'>(at, end)) != end) {
    std::size_t skip;
    if (controlAt(text, static_cast<std::size_t>(at - data), keepColours, skip)) return true;
    at += skip;
  }
  return false;
}

std::string visibleControls(const std::string& text, bool keepColours) {
  if (!hasControls(text, keepColours)) return text;
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t skip = 1;
    const std::size_t control = mayBeControl(static_cast<unsigned char>(text[i]))
                                    ? controlAt(text, i, keepColours, skip)
                                    : 0;
    if (control) {
      out += "\xef\xbf\xbd";
      i += control;
    } else {
      out.append(text, i, skip);
      i += skip;
    }
  }
  return out;
}
