// The attributes of one task: name to text, ordered by name, held in one vector. A task has a
// dozen attributes or so, for which a sorted vector finds a name as fast as a tree does, while
// a copy of it costs one allocation instead of one per attribute and a data-file line (written
// in name order) is read by appending. Unlike a tree, inserting or erasing moves the entries
// behind the position: references and iterators into the map do not survive a change of its
// shape (assigning to an existing entry is not one).
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AttributeMap {
 public:
  using key_type = std::string;
  using mapped_type = std::string;
  using value_type = std::pair<std::string, std::string>;
  using size_type = std::size_t;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;
  using reverse_iterator = std::vector<value_type>::reverse_iterator;

  AttributeMap() = default;
  /// As a map would: a repeated name keeps its first value.
  AttributeMap(std::initializer_list<value_type> entries) {
    for (const auto& entry : entries) emplace(entry.first, entry.second);
  }

  iterator begin() noexcept { return _entries.begin(); }
  iterator end() noexcept { return _entries.end(); }
  const_iterator begin() const noexcept { return _entries.begin(); }
  const_iterator end() const noexcept { return _entries.end(); }
  reverse_iterator rbegin() noexcept { return _entries.rbegin(); }

  bool empty() const noexcept { return _entries.empty(); }
  size_type size() const noexcept { return _entries.size(); }
  void clear() noexcept { _entries.clear(); }
  void reserve(size_type count) { _entries.reserve(count); }

  /// The first entry whose name is not less than the name.
  iterator lower_bound(std::string_view name) {
    return std::lower_bound(_entries.begin(), _entries.end(), name, nameLess);
  }
  const_iterator lower_bound(std::string_view name) const {
    return std::lower_bound(_entries.begin(), _entries.end(), name, nameLess);
  }

  iterator find(std::string_view name) {
    auto it = lower_bound(name);
    return it != _entries.end() && it->first == name ? it : _entries.end();
  }
  const_iterator find(std::string_view name) const {
    auto it = lower_bound(name);
    return it != _entries.end() && it->first == name ? it : _entries.end();
  }

  /// Inserts the entry unless the name is present; the flag tells which.
  std::pair<iterator, bool> emplace(std::string name, std::string value) {
    auto it = lower_bound(name);
    if (it != _entries.end() && it->first == name) return {it, false};
    return {_entries.emplace(it, std::move(name), std::move(value)), true};
  }

  /// Sets the name's value, inserting it when absent. The value may be a reference into this
  /// map: it is read before any entry moves.
  iterator insert_or_assign(std::string_view name, const std::string& value) {
    auto it = lower_bound(name);
    if (it != _entries.end() && it->first == name) {
      it->second = value;
      return it;
    }
    return _entries.emplace(it, std::string(name), value);
  }

  /// Adds an entry whose name sorts after every present one, as the caller has made sure.
  void append(std::string name, std::string value) {
    _entries.emplace_back(std::move(name), std::move(value));
  }

  iterator erase(const_iterator first, const_iterator last) { return _entries.erase(first, last); }
  size_type erase(std::string_view name) {
    auto it = find(name);
    if (it == _entries.end()) return 0;
    _entries.erase(it);
    return 1;
  }

  friend bool operator==(const AttributeMap& a, const AttributeMap& b) {
    return a._entries == b._entries;
  }
  friend bool operator!=(const AttributeMap& a, const AttributeMap& b) { return !(a == b); }

 private:
  // Names mostly differ in their first character, which settles the order without a call.
  static bool nameLess(const value_type& entry, std::string_view name) {
    const std::string& key = entry.first;
    if (!key.empty() && !name.empty() && key[0] != name[0])
      return static_cast<unsigned char>(key[0]) < static_cast<unsigned char>(name[0]);
    return std::string_view(key) < name;
  }

  std::vector<value_type> _entries;
};
