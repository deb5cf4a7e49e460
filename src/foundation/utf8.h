// UTF-8 decoding and encoding, code-point counts and display widths in terminal columns. Every
// width in the program (justification, wrapping, table cells) is measured here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The code point written as four hexadecimal digits, after a "U+" or "\u" prefix when the
/// text is longer than five bytes; 0 for a text shorter than four bytes.
unsigned int utf8_codepoint(const std::string& input);

/// The code point that starts at the byte offset, which moves past it; 0 (offset unchanged) at
/// a NUL byte or the end of the text.
unsigned int utf8_next_char(const std::string& input, std::string::size_type& offset);

/// As utf8_next_char over a view; the offset must lie inside it.
unsigned int utf8_next_char_in(std::string_view input, std::size_t& offset);

/// The UTF-8 encoding of the code point; empty for 0 and for values above U+10FFFF.
std::string utf8_character(unsigned int codepoint);

/// The length, 1 to 4, of the sequence that the lead byte starts.
int utf8_sequence(unsigned int character);

/// The number of code points (bytes that are not continuation bytes).
unsigned int utf8_length(const std::string& input);

/// The number of code points outside colour escape sequences (ESC up to the next "m").
unsigned int utf8_text_length(const std::string& input);

/// Display columns; control characters add nothing. Stops at the first NUL byte.
unsigned int utf8_width(const std::string& input);
/// As utf8_width over a view.
unsigned int utf8_width_in(std::string_view input);

/// Display columns outside colour escape sequences; a control character subtracts one, and a
/// negative sum wraps around as an unsigned number.
unsigned int utf8_text_width(const std::string& input);

/// The display width of a text that is one plain line: no newline, NUL, escape or other
/// character of negative width. -1 for any other text. For a plain line utf8_width and
/// utf8_text_width give the same width, and wrapping at any width not below it keeps it whole.
int plainLineWidth(const std::string& input);

/// The text from the start-th code point, length code points long; 0 means to the end.
std::string utf8_substr(const std::string& input, unsigned int start, unsigned int length = 0);

/// Columns taken by one code point: 0 for NUL and combining marks, -1 for control characters,
/// 2 for wide East Asian characters, else 1 (Unicode 5.0 tables).
int mk_wcwidth(wchar_t ucs);

/// True for the white-space code points: 9 to 13, blank, U+0085, U+00A0, U+1680, U+180E,
/// U+2000 to U+200D, U+2028, U+2029, U+202F, U+205F, U+2060 and U+3000.
bool unicodeWhitespace(int c);

/// The length (1 to 4) of the well-formed UTF-8 sequence that starts at the offset, or 0 when
/// the bytes there are not one: a stray continuation byte, a cut sequence, an overlong form, a
/// surrogate or a code point above U+10FFFF.
std::size_t utf8_valid_sequence(std::string_view input, std::size_t offset);

/// Whether the whole text is well-formed UTF-8.
bool utf8_valid(std::string_view input);

/// The text with U+FFFD for every byte that is not part of a well-formed sequence.
std::string utf8_repaired(std::string_view input);
