#include "foundation/RX.h"

RX::RX() = default;

RX::RX(const std::string& pattern, bool caseSensitive)
    : _pattern(pattern), _case_sensitive(caseSensitive) {
  compile();
}

// A regex_t owns heap state that cannot be duplicated, so a copy recompiles lazily instead of
// sharing it: each object frees only what it compiled.
RX::RX(const RX& other) : _pattern(other._pattern), _case_sensitive(other._case_sensitive) {}

RX& RX::operator=(const RX& other) {
  if (this != &other) {
    if (_compiled) {
      regfree(&_regex);
      _compiled = false;
    }
    _pattern = other._pattern;
    _case_sensitive = other._case_sensitive;
  }
  return *this;
}

RX::~RX() {
  if (_compiled) regfree(&_regex);
}

void RX::compile() const {
  if (_compiled) return;

  int flags = REG_EXTENDED | REG_NEWLINE;
  if (!_case_sensitive) flags |= REG_ICASE;

  if (int result = regcomp(&_regex, _pattern.c_str(), flags); result != 0) {
    char message[256];
    regerror(result, &_regex, message, sizeof(message));
    // No regfree here: a failed regcomp owns nothing, and freeing it is undefined.
    throw std::string(message);
  }
  _compiled = true;
}

bool RX::match(const std::string& text) const { return match(text.c_str()); }

bool RX::match(const char* text) const {
  compile();
  return regexec(&_regex, text, 0, nullptr, 0) == 0;
}

namespace {

// Walks the successive whole matches of a compiled expression, handing each one's offsets to
// the callback. Each search starts as a text of its own, so "^" matches where it resumes.
template <typename Record>
void eachMatch(const regex_t& regex, const std::string& text, Record record) {
  const char* base = text.c_str();
  size_t position = 0;
  regmatch_t found;
  while (position < text.size() && regexec(&regex, base + position, 1, &found, 0) == 0) {
    const size_t start = position + found.rm_so;
    const size_t end = position + found.rm_eo;
    record(start, end);
    // An empty match moves on by one byte, or the search would stand still.
    position = end + (start == end ? 1 : 0);
  }
}

}  // namespace

bool RX::match(std::vector<std::string>& matches, const std::string& text) const {
  compile();
  eachMatch(_regex, text,
            [&](size_t start, size_t end) { matches.emplace_back(text, start, end - start); });
  return !matches.empty();
}

bool RX::match(std::vector<int>& start, std::vector<int>& end, const std::string& text) const {
  compile();
  eachMatch(_regex, text, [&](size_t from, size_t to) {
    start.push_back(static_cast<int>(from));
    end.push_back(static_cast<int>(to));
  });
  return !start.empty();
}
