// The name of a task attribute, held as one pointer to a text that lives for the whole run.
// Every task carries a dozen names or so, nearly all the same few words: a pointer in place of
// a string saves each task a few hundred bytes of fresh memory when it is read, and each copy
// of a task as many. Names read on several threads at once are kept by each thread apart, so
// interning takes no lock; two equal names may then be held twice, and are still equal.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

class AttributeName {
 public:
  /// The number of names an attribute map keeps at fixed places (`slot`).
  static constexpr int kSlots = 19;

  /// The empty name.
  AttributeName() noexcept;
  AttributeName(std::string_view name) : _held(intern(name)) {}
  AttributeName(const std::string& name) : AttributeName(std::string_view(name)) {}
  AttributeName(const char* name) : AttributeName(std::string_view(name)) {}

  const std::string& str() const noexcept { return _held->text; }
  operator const std::string&() const noexcept { return _held->text; }
  operator std::string_view() const noexcept { return _held->text; }
  /// The fixed place of a name that nearly every pass over the tasks reads, or -1.
  int slot() const noexcept { return _held->slot; }
  /// The fixed place of the name, as `slot` gives it, without holding the name.
  static int slotOf(std::string_view name) noexcept {
    const int common = commonIndex(name);
    return common < kSlots ? common : -1;
  }

  std::size_t size() const noexcept { return str().size(); }
  std::size_t length() const noexcept { return str().size(); }
  bool empty() const noexcept { return str().empty(); }
  char operator[](std::size_t i) const noexcept { return str()[i]; }
  char front() const noexcept { return str().front(); }
  char back() const noexcept { return str().back(); }
  const char* data() const noexcept { return str().data(); }
  const char* c_str() const noexcept { return str().c_str(); }
  std::string::const_iterator begin() const noexcept { return str().begin(); }
  std::string::const_iterator end() const noexcept { return str().end(); }
  std::string substr(std::size_t pos, std::size_t count = std::string::npos) const {
    return str().substr(pos, count);
  }
  std::size_t find(std::string_view text, std::size_t pos = 0) const noexcept {
    return str().find(text, pos);
  }
  std::size_t find(char c, std::size_t pos = 0) const noexcept { return str().find(c, pos); }
  std::size_t rfind(std::string_view text, std::size_t pos = std::string::npos) const noexcept {
    return str().rfind(text, pos);
  }
  std::size_t rfind(char c, std::size_t pos = std::string::npos) const noexcept {
    return str().rfind(c, pos);
  }
  int compare(std::string_view text) const noexcept { return str().compare(text); }
  int compare(std::size_t pos, std::size_t count, std::string_view text) const {
    return str().compare(pos, count, text);
  }

  friend bool operator==(const AttributeName& a, const AttributeName& b) noexcept {
    return a._held == b._held || a.str() == b.str();
  }
  friend bool operator!=(const AttributeName& a, const AttributeName& b) noexcept {
    return !(a == b);
  }
  friend bool operator<(const AttributeName& a, const AttributeName& b) noexcept {
    return a._held != b._held && a.str() < b.str();
  }
  friend bool operator<=(const AttributeName& a, const AttributeName& b) noexcept {
    return !(b < a);
  }
  friend bool operator>(const AttributeName& a, const AttributeName& b) noexcept { return b < a; }
  friend bool operator>=(const AttributeName& a, const AttributeName& b) noexcept {
    return !(a < b);
  }

#define ORV_NAME_COMPARISONS(Other)                                                          \
  friend bool operator==(const AttributeName& a, Other b) noexcept { return a.view() == b; } \
  friend bool operator==(Other a, const AttributeName& b) noexcept { return a == b.view(); } \
  friend bool operator!=(const AttributeName& a, Other b) noexcept { return a.view() != b; } \
  friend bool operator!=(Other a, const AttributeName& b) noexcept { return a != b.view(); } \
  friend bool operator<(const AttributeName& a, Other b) noexcept { return a.view() < b; }   \
  friend bool operator<(Other a, const AttributeName& b) noexcept { return a < b.view(); }   \
  friend bool operator<=(const AttributeName& a, Other b) noexcept { return a.view() <= b; } \
  friend bool operator<=(Other a, const AttributeName& b) noexcept { return a <= b.view(); } \
  friend bool operator>(const AttributeName& a, Other b) noexcept { return a.view() > b; }   \
  friend bool operator>(Other a, const AttributeName& b) noexcept { return a > b.view(); }   \
  friend bool operator>=(const AttributeName& a, Other b) noexcept { return a.view() >= b; } \
  friend bool operator>=(Other a, const AttributeName& b) noexcept { return a >= b.view(); }
  ORV_NAME_COMPARISONS(std::string_view)
  ORV_NAME_COMPARISONS(const std::string&)
  ORV_NAME_COMPARISONS(const char*)
#undef ORV_NAME_COMPARISONS

  friend std::string operator+(const AttributeName& a, std::string_view b) {
    std::string out(a.str());
    out.append(b);
    return out;
  }
  friend std::string operator+(std::string_view a, const AttributeName& b) {
    std::string out(a);
    out.append(b.str());
    return out;
  }
  friend std::string operator+(const std::string& a, const AttributeName& b) { return a + b.str(); }
  friend std::string operator+(const char* a, const AttributeName& b) {
    return std::string(a) + b.str();
  }
  friend std::ostream& operator<<(std::ostream& out, const AttributeName& name) {
    return out << name.str();
  }

 private:
  struct Held {
    std::string text;
    int slot;
  };
  std::string_view view() const noexcept { return _held->text; }
  // The name's position among the names held once for all threads (AttributeName.cpp), the
  // fixed places first, or -1; the length settles most names before a character is compared.
  static int commonIndex(std::string_view name) noexcept {
    switch (name.size()) {
      case 0:
        return 19;
      case 2:
        return name == "id" ? 23 : -1;
      case 3:
        return name == "due" ? 0 : name == "end" ? 1 : -1;
      case 4:
        return name == "uuid"   ? 2
               : name == "wait" ? 3
               : name == "tags" ? 4
               : name == "mask" ? 5
               : name == "last" ? 22
                                : -1;
      case 5:
        return name == "entry"   ? 6
               : name == "start" ? 7
               : name == "until" ? 8
               : name == "recur" ? 9
               : name == "imask" ? 10
               : name == "rtype" ? 20
                                 : -1;
      case 6:
        return name == "status" ? 11 : name == "parent" ? 12 : -1;
      case 7:
        return name == "depends" ? 13 : name == "project" ? 14 : name == "urgency" ? 24 : -1;
      case 8:
        return name == "priority" ? 15 : name == "modified" ? 16 : name == "template" ? 21 : -1;
      case 9:
        return name == "scheduled" ? 17 : -1;
      case 11:
        return name == "description" ? 18 : -1;
      default:
        return -1;
    }
  }

  static const Held* intern(std::string_view name);

  const Held* _held;
};
