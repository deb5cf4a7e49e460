// What a string offers for reading, comparing and joining, for a type that holds a text and
// gives a view of it (`view()`): a base of that type, named after it.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

// Text names itself as the template argument, so the base reaches its view() by a cast, without
// virtual calls. The members read through that view and the base stores nothing, so what view()
// returns must stay valid after the call.
template <typename Text>
class TextLike {
 public:
  std::size_t size() const noexcept { return whole().size(); }
  std::size_t length() const noexcept { return whole().size(); }
  bool empty() const noexcept { return whole().empty(); }
  // Nothing here promises a zero byte after the text, so the pointer goes together with size().
  const char* data() const noexcept { return whole().data(); }
  // Unchecked, as in std::string_view: i must be below size(), and front() and back() need a
  // non-empty text.
  char operator[](std::size_t i) const noexcept { return whole()[i]; }
  char front() const noexcept { return whole().front(); }
  char back() const noexcept { return whole().back(); }
  // Copies the part into a string of its own. A pos beyond size() throws std::out_of_range, while
  // a count that is too long is cut at the end: on "abcde", substr(3, 9) gives "de".
  std::string substr(std::size_t pos, std::size_t count = std::string::npos) const {
    return std::string(whole().substr(pos, count));
  }
  std::size_t find(std::string_view part, std::size_t pos = 0) const noexcept {
    return whole().find(part, pos);
  }
  std::size_t find(char c, std::size_t pos = 0) const noexcept { return whole().find(c, pos); }
  std::size_t rfind(std::string_view part, std::size_t pos = std::string::npos) const noexcept {
    return whole().rfind(part, pos);
  }
  std::size_t rfind(char c, std::size_t pos = std::string::npos) const noexcept {
    return whole().rfind(c, pos);
  }
  std::size_t find_first_of(std::string_view chars, std::size_t pos = 0) const noexcept {
    return whole().find_first_of(chars, pos);
  }
  std::size_t find_first_not_of(std::string_view chars, std::size_t pos = 0) const noexcept {
    return whole().find_first_not_of(chars, pos);
  }
  int compare(std::string_view other) const noexcept { return whole().compare(other); }
  // Not noexcept, unlike the overload above, since a pos beyond size() throws std::out_of_range.
  int compare(std::size_t pos, std::size_t count, std::string_view other) const {
    return whole().compare(pos, count, other);
  }

 private:
  // The cast is defined only where this object is the base part of a Text.
  std::string_view whole() const noexcept { return static_cast<const Text&>(*this).view(); }

// Friends defined in the class are found through a Text operand. The macro is expanded once per
// type, so that a std::string or a literal matches an overload of its own without first becoming a
// view.
#define ORV_TEXT_COMPARISONS(Other)                                                 \
  friend bool operator==(const Text& a, Other b) noexcept { return a.view() == b; } \
  friend bool operator==(Other a, const Text& b) noexcept { return a == b.view(); } \
  friend bool operator!=(const Text& a, Other b) noexcept { return a.view() != b; } \
  friend bool operator!=(Other a, const Text& b) noexcept { return a != b.view(); } \
  friend bool operator<(const Text& a, Other b) noexcept { return a.view() < b; }   \
  friend bool operator<(Other a, const Text& b) noexcept { return a < b.view(); }   \
  friend bool operator<=(const Text& a, Other b) noexcept { return a.view() <= b; } \
  friend bool operator<=(Other a, const Text& b) noexcept { return a <= b.view(); } \
  friend bool operator>(const Text& a, Other b) noexcept { return a.view() > b; }   \
  friend bool operator>(Other a, const Text& b) noexcept { return a > b.view(); }   \
  friend bool operator>=(const Text& a, Other b) noexcept { return a.view() >= b; } \
  friend bool operator>=(Other a, const Text& b) noexcept { return a >= b.view(); }
  ORV_TEXT_COMPARISONS(std::string_view)
  ORV_TEXT_COMPARISONS(const std::string&)
  ORV_TEXT_COMPARISONS(const char*)
#undef ORV_TEXT_COMPARISONS

  friend std::string operator+(const Text& a, std::string_view b) {
    std::string out(a.view());
    out.append(b);
    return out;
  }
  friend std::string operator+(std::string_view a, const Text& b) {
    std::string out(a);
    out.append(b.view());
    return out;
  }
  // An exact match for a std::string on the left, as the next overload is for a C string.
  friend std::string operator+(const std::string& a, const Text& b) {
    std::string out(a);
    out.append(b.view());
    return out;
  }
  friend std::string operator+(const char* a, const Text& b) {
    std::string out(a);
    out.append(b.view());
    return out;
  }
  friend std::ostream& operator<<(std::ostream& out, const Text& text) {
    return out << text.view();
  }
};
