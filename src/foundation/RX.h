// A POSIX extended regular expression, compiled once and reused for every text it is matched
// against: filters, substitutions and the cursor parser hold one per pattern.
#pragma once

#include <regex.h>

#include <string>
#include <vector>

class RX {
 public:
  /// An empty, case-insensitive pattern that is not compiled.
  RX();
  /// Stores the pattern and compiles it at once; throws the compiler's message on failure.
  RX(const std::string& pattern, bool caseSensitive = true);
  /// Copies the pattern and the flag; the copy compiles its own expression on first use.
  RX(const RX& other);
  /// Releases this expression, then copies the pattern and the flag; compiled again on use.
  RX& operator=(const RX& other);
  /// Releases the compiled expression.
  ~RX();

  /// Compiles the pattern unless already compiled; throws the compiler's message on failure.
  void compile() const;

  /// True when the expression matches anywhere in the text.
  bool match(const std::string& text) const;
  /// As above, for a zero-terminated text.
  bool match(const char* text) const;
  /// Appends every successive whole match as a text; true when matches is not empty after.
  bool match(std::vector<std::string>& matches, const std::string& text) const;
  /// Appends the start and end byte offsets (end exclusive) of every successive whole match;
  /// true when start is not empty after.
  bool match(std::vector<int>& start, std::vector<int>& end, const std::string& text) const;

 private:
  // The compiled expression is a cache of the pattern, so matching stays const.
  mutable bool _compiled{false};
  std::string _pattern;
  bool _case_sensitive{false};
  mutable regex_t _regex{};
};
