// The name of a task attribute, held as one pointer to a text that lives for the whole run.
// Every task carries a dozen names or so, nearly all the same few words: a pointer in place of
// a string saves each task a few hundred bytes of fresh memory when it is read, and each copy
// of a task as many. Names read on several threads at once are kept by each thread apart, so
// interning takes no lock; two equal names may then be held twice, and are still equal.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "foundation/TextLike.h"

class AttributeName : public TextLike<AttributeName> {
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
  std::string_view view() const noexcept { return _held->text; }
  /// The fixed place of a name that nearly every pass over the tasks reads, or -1.
  int slot() const noexcept { return _held->slot; }
  /// The fixed place of the name, as `slot` gives it, without holding the name.
  static int slotOf(std::string_view name) noexcept {
    const int common = commonIndex(name);
    return common < kSlots ? common : -1;
  }

  const char* c_str() const noexcept { return str().c_str(); }
  std::string::const_iterator begin() const noexcept { return str().begin(); }
  std::string::const_iterator end() const noexcept { return str().end(); }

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

 private:
  struct Held {
    std::string text;
    int slot;
  };
  // The names held once for all threads: the names with fixed places, in the order of their
  // places, then other stored names common enough to spare every thread its own copy.
  static constexpr std::string_view kCommon[] = {
      "due",      "end",      "uuid",     "wait",      "tags",        "mask",   "entry",
      "start",    "until",    "recur",    "imask",     "status",      "parent", "depends",
      "project",  "priority", "modified", "scheduled", "description", "",       "rtype",
      "template", "last",     "id",       "urgency",
  };
  // The name's position in kCommon, or -1; the length settles most names before a character
  // is compared. commonIndexMatchesTable checks the two against each other.
  static constexpr int commonIndex(std::string_view name) noexcept {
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

  // True when commonIndex finds every name of kCommon at its place, and the fixed places are
  // the first of them.
  static constexpr bool commonIndexMatchesTable() {
    if (static_cast<std::size_t>(kSlots) > std::size(kCommon)) return false;
    for (std::size_t i = 0; i < std::size(kCommon); ++i)
      if (commonIndex(kCommon[i]) != static_cast<int>(i)) return false;
    return true;
  }

  static const Held* intern(std::string_view name);

  const Held* _held;
};
static_assert(sizeof(AttributeName) == sizeof(void*), "a name is meant to be one pointer");
