// A cursor over a read-only text with typed readers, under the JSON, date, duration and
// data-file parsers. Every "get" either consumes what it recognises and returns true, or
// returns false and leaves the cursor (and its output) as it was. Positions are byte offsets;
// copies share the text, so backtracking by copy costs no copy of the text.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <vector>

class Nibbler {
 public:
  /// An empty placeholder with no text; assign to it before reading.
  Nibbler();
  /// Takes one shared copy of the text; the cursor starts at its first byte.
  explicit Nibbler(std::string text);
  /// Shares the text and the cursor; the copy's saved position is 0.
  Nibbler(const Nibbler& other);
  /// Shares the source's text and cursor; keeps this parser's own saved position.
  Nibbler& operator=(const Nibbler& other);
  /// Releases this parser's share of the text.
  ~Nibbler();

  /// Reads up to (not including) the next c, or to the end; false only at the end.
  bool getUntil(char c, std::string& out);
  /// Reads up to (not including) the next occurrence of stop, or to the end; false at the end.
  bool getUntil(const std::string& stop, std::string& out);
  /// Reads up to the first byte that is any of chars, or to the end; false at the end.
  bool getUntilOneOf(const std::string& chars, std::string& out);
  /// Reads up to the next whitespace byte (space, tab, CR, LF, FF), or to the end.
  bool getUntilWS(std::string& out);
  /// Reads up to the next newline, or to the end; false at the end.
  bool getUntilEOL(std::string& out);
  /// Reads the rest of the text; false at the end.
  bool getUntilEOS(std::string& out);
  /// Reads exactly n bytes; false when fewer remain.
  bool getN(int n, std::string& out);
  /// Reads a q-quoted text, escapes left as they stand; keepQuotes keeps both quotes in out.
  /// On false out holds what was copied before the text ran out.
  bool getQuoted(char q, std::string& out, bool keepQuotes = false);

  /// Reads one ASCII digit.
  bool getDigit(int& value);
  /// Reads exactly two digits; more may follow unread.
  bool getDigit2(int& value);
  /// Reads exactly three digits; more may follow unread.
  bool getDigit3(int& value);
  /// Reads exactly four digits; more may follow unread.
  bool getDigit4(int& value);
  /// Reads exactly six digits; more may follow unread.
  bool getDigit6(int& value);
  /// Reads the longest run of digits; false when there is none or it does not fit an int.
  bool getUnsignedInt(int& value);
  /// Reads an optional sign and the longest run of digits; a lone sign reads 0. False when
  /// neither stands at the cursor or the value does not fit an int.
  bool getInt(int& value);
  /// Reads sign, digits, optional "." and digits, optional exponent, as it stands.
  bool getNumber(std::string& out);
  /// Reads the same text as getNumber(text) and converts it at double precision.
  bool getNumber(double& value);
  /// Consumes literal when the text at the cursor begins with it.
  bool getLiteral(const std::string& literal);
  /// Consumes the first entry, in list order, that the text at the cursor begins with.
  bool getOneOf(const std::vector<std::string>& options, std::string& out);
  /// Reads the longest prefix (at least 8 bytes) of the 8-4-4-4-12 hexadecimal UUID pattern;
  /// false when a hexadecimal digit follows where the pattern wanted a dash.
  bool getPartialUUID(std::string& out);
  /// Reads a whole 36-byte UUID.
  bool getUUID(std::string& out);
  /// Reads YYYYMMDDTHHMMSSZ as UTC epoch seconds; fields are not range-checked.
  bool getDateISO(time_t& when);

  /// Consumes c when it stands at the cursor.
  bool skip(char c);
  /// Moves past n bytes; false at the end or when fewer remain.
  bool skipN(int n = 1);
  /// Moves past every c at the cursor; true when it moved.
  bool skipAll(char c);
  /// Moves past every byte at the cursor that is any of chars; true when it moved.
  bool skipAllOneOf(const std::string& chars);
  /// Moves past whitespace (space, tab, CR, LF, FF); true when it moved.
  bool skipWS();
  /// Moves the cursor back n bytes; false when it stands before n.
  bool backN(int n = 1);

  /// The byte at the cursor as 0 to 255, without moving; 0 at the end.
  int next() const;
  /// The next n bytes without moving; empty when fewer remain.
  std::string next(int n) const;
  /// The cursor: the offset of the next unread byte.
  std::string::size_type cursor() const;
  /// Remembers the cursor for restore().
  void save();
  /// Moves the cursor back to the position remembered by save().
  void restore();
  /// The whole text, whatever the cursor.
  std::string str() const;
  /// True when the cursor is at the end of the text.
  bool depleted() const;
  /// The rest of the text in angle quotation marks, for debugging.
  std::string dump() const;

 private:
  std::shared_ptr<const std::string> input;
  std::string::size_type length;
  std::string::size_type position;
  std::string::size_type saved;
};
