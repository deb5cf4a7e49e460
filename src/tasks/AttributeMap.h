// The attributes of one task: name to text, ordered by name, held in one vector. A task has a
// dozen attributes or so, for which a sorted vector finds a name as fast as a tree does, while
// a copy of it costs one allocation instead of one per attribute and a data-file line (written
// in name order) is read by appending. Unlike a tree, inserting or erasing moves the entries
// behind the position: references and iterators into the map do not survive a change of its
// shape (assigning to an existing entry is not one). Names are never changed in place.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tasks/AttributeName.h"
#include "tasks/AttributeValue.h"

class AttributeMap {
 public:
  using key_type = AttributeName;
  using mapped_type = AttributeValue;
  using value_type = std::pair<AttributeName, AttributeValue>;
  using size_type = std::size_t;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;
  using reverse_iterator = std::vector<value_type>::reverse_iterator;

  AttributeMap() { _slots.fill(kAbsent); }
  /// As a map would: a repeated name keeps its first value.
  AttributeMap(std::initializer_list<value_type> entries) : AttributeMap() {
    for (const auto& entry : entries) emplace(entry.first, entry.second);
  }
  AttributeMap(const AttributeMap&) = default;
  AttributeMap& operator=(const AttributeMap&) = default;
  // A moved-from map is empty, so its positions must say so too.
  AttributeMap(AttributeMap&& other) noexcept
      : _entries(std::move(other._entries)), _slots(other._slots), _unindexed(other._unindexed) {
    other.forget();
  }
  AttributeMap& operator=(AttributeMap&& other) noexcept {
    if (this != &other) {
      _entries = std::move(other._entries);
      _slots = other._slots;
      _unindexed = other._unindexed;
      other.forget();
    }
    return *this;
  }

  iterator begin() noexcept { return _entries.begin(); }
  iterator end() noexcept { return _entries.end(); }
  const_iterator begin() const noexcept { return _entries.begin(); }
  const_iterator end() const noexcept { return _entries.end(); }
  reverse_iterator rbegin() noexcept { return _entries.rbegin(); }

  bool empty() const noexcept { return _entries.empty(); }
  size_type size() const noexcept { return _entries.size(); }
  void clear() noexcept {
    _entries.clear();
    forget();
  }
  void reserve(size_type count) { _entries.reserve(count); }

  /// The first entry whose name is not less than the name.
  iterator lower_bound(std::string_view name) {
    return std::lower_bound(_entries.begin(), _entries.end(), name, nameLess);
  }
  const_iterator lower_bound(std::string_view name) const {
    return std::lower_bound(_entries.begin(), _entries.end(), name, nameLess);
  }

  iterator find(std::string_view name) {
    const auto index = position(name);
    return index == kNotFound ? _entries.end() : _entries.begin() + static_cast<long>(index);
  }
  const_iterator find(std::string_view name) const {
    const auto index = position(name);
    return index == kNotFound ? _entries.end() : _entries.begin() + static_cast<long>(index);
  }

  /// Inserts the entry unless the name is present; the flag tells which.
  std::pair<iterator, bool> emplace(AttributeName name, AttributeValue value) {
    auto it = lower_bound(name);
    if (it != _entries.end() && it->first == name) return {it, false};
    it = _entries.emplace(it, std::move(name), std::move(value));
    inserted(static_cast<std::size_t>(it - _entries.begin()));
    return {it, true};
  }

  /// Sets the name's value, inserting it when absent. The value may be a reference into this
  /// map: it is read before any entry moves.
  iterator insert_or_assign(std::string_view name, std::string_view value) {
    auto it = lower_bound(name);
    if (it != _entries.end() && it->first == name) {
      it->second.assign(value);
      return it;
    }
    AttributeValue copy(value);
    it = _entries.emplace(it, AttributeName(name), std::move(copy));
    inserted(static_cast<std::size_t>(it - _entries.begin()));
    return it;
  }

  /// Adds an entry whose name sorts after every present one, as the caller has made sure.
  void append(AttributeName name, AttributeValue value) {
    _entries.emplace_back(name, std::move(value));
    place(_entries.size() - 1);
  }

  iterator erase(const_iterator first, const_iterator last) {
    const auto at = _entries.erase(first, last);
    reindex();
    return at;
  }
  size_type erase(std::string_view name) {
    auto it = find(name);
    if (it == _entries.end()) return 0;
    _entries.erase(it);
    reindex();
    return 1;
  }

  friend bool operator==(const AttributeMap& a, const AttributeMap& b) {
    return a._entries == b._entries;
  }
  friend bool operator!=(const AttributeMap& a, const AttributeMap& b) { return !(a == b); }

 private:
  // The attributes that nearly every pass over the tasks reads keep their positions, so that
  // finding one reads one entry: a binary search reads several, and on a list just loaded
  // each is a cache miss.
  static constexpr std::size_t kKnown = AttributeName::kSlots;
  static constexpr std::uint8_t kAbsent = 0xFF;
  static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

  std::size_t position(std::string_view name) const {
    const int slot = _unindexed ? -1 : AttributeName::slotOf(name);
    if (slot >= 0) {
      const std::uint8_t at = _slots[static_cast<std::size_t>(slot)];
      return at == kAbsent ? kNotFound : at;
    }
    auto it = lower_bound(name);
    return it != _entries.end() && it->first == name
               ? static_cast<std::size_t>(it - _entries.begin())
               : kNotFound;
  }

  void forget() noexcept {
    _slots.fill(kAbsent);
    _unindexed = false;
  }
  // Records where the entry at `index` sits when its name has a fixed place. Positions from
  // kAbsent on do not fit: such a map is searched instead.
  void place(std::size_t index) {
    if (_unindexed) return;
    if (index >= kAbsent) {
      _unindexed = true;
      return;
    }
    const int slot = _entries[index].first.slot();
    if (slot >= 0) _slots[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(index);
  }
  void inserted(std::size_t index) {
    if (_unindexed || _entries.size() > kAbsent) return reindex();
    for (auto& at : _slots)
      if (at != kAbsent && at >= index) ++at;
    place(index);
  }
  void reindex() {
    forget();
    for (std::size_t i = 0; i < _entries.size() && !_unindexed; ++i) place(i);
  }

  // Names mostly differ in their first character, which settles the order without a call.
  static bool nameLess(const value_type& entry, std::string_view name) {
    const std::string& key = entry.first.str();
    if (!key.empty() && !name.empty() && key[0] != name[0])
      return static_cast<unsigned char>(key[0]) < static_cast<unsigned char>(name[0]);
    return std::string_view(key) < name;
  }

  std::vector<value_type> _entries;
  std::array<std::uint8_t, kKnown> _slots;
  bool _unindexed{false};
};
