// The text of a task attribute in sixteen bytes, half a string's size: most values (dates,
// statuses, priorities, short projects and tags) fit in place, and a longer one takes a heap
// block of its exact size. Every loaded task holds a dozen of them, so their size is most of
// the fresh memory a load touches. The text is always followed by a zero byte, as a string's
// is, so that `c_str` and the data of a view of it can be handed to the C library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/TextLike.h"

class AttributeValue : public TextLike<AttributeValue> {
 public:
  AttributeValue() noexcept {
    _bytes[0] = 0;
    _bytes[kTag] = 0;
  }
  AttributeValue(std::string_view text) { place(text); }
  AttributeValue(const std::string& text) : AttributeValue(std::string_view(text)) {}
  AttributeValue(const char* text) : AttributeValue(std::string_view(text)) {}
  AttributeValue(const AttributeValue& other) { place(other.view()); }
  AttributeValue(AttributeValue&& other) noexcept {
    std::memcpy(_bytes, other._bytes, sizeof _bytes);
    other._bytes[0] = 0;
    other._bytes[kTag] = 0;
  }
  ~AttributeValue() { release(); }

  AttributeValue& operator=(const AttributeValue& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  AttributeValue& operator=(AttributeValue&& other) noexcept {
    if (this != &other) {
      release();
      std::memcpy(_bytes, other._bytes, sizeof _bytes);
      other._bytes[0] = 0;
      other._bytes[kTag] = 0;
    }
    return *this;
  }
  AttributeValue& operator=(std::string_view text) { return assign(text); }
  AttributeValue& operator=(const std::string& text) { return assign(text); }
  AttributeValue& operator=(const char* text) { return assign(text); }

  /// Replaces the text; the new text may lie within this value's own.
  AttributeValue& assign(std::string_view text) {
    AttributeValue copy(text);
    return *this = std::move(copy);
  }

  std::string_view view() const noexcept {
    if (onHeap()) return {heapData(), heapSize()};
    return {reinterpret_cast<const char*>(_bytes), _bytes[kTag]};
  }
  operator std::string_view() const noexcept { return view(); }
  /// A copy as a string.
  std::string str() const { return std::string(view()); }
  const char* c_str() const noexcept { return data(); }

  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size(); }

  friend bool operator==(const AttributeValue& a, const AttributeValue& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator!=(const AttributeValue& a, const AttributeValue& b) noexcept {
    return a.view() != b.view();
  }
  friend bool operator<(const AttributeValue& a, const AttributeValue& b) noexcept {
    return a.view() < b.view();
  }

 private:
  // In place, the text and its zero byte lead and the last byte holds the length; on the heap
  // the last byte holds kHeap, the first eight the block and the next four the length.
  static constexpr std::size_t kTag = 15;
  static constexpr std::size_t kInline = 14;
  static constexpr unsigned char kHeap = 0xFF;

  bool onHeap() const noexcept { return _bytes[kTag] == kHeap; }
  char* heapData() const noexcept {
    char* block;
    std::memcpy(&block, _bytes, sizeof block);
    return block;
  }
  std::size_t heapSize() const noexcept {
    std::uint32_t size;
    std::memcpy(&size, _bytes + sizeof(char*), sizeof size);
    return size;
  }
  void place(std::string_view text) {
    if (text.size() <= kInline) {
      if (!text.empty()) std::memcpy(_bytes, text.data(), text.size());
      _bytes[text.size()] = 0;
      _bytes[kTag] = static_cast<unsigned char>(text.size());
      return;
    }
    char* block = new char[text.size() + 1];
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(_bytes, &block, sizeof block);
    std::memcpy(_bytes + sizeof(char*), &size, sizeof size);
    _bytes[kTag] = kHeap;
  }
  void release() noexcept {
    if (onHeap()) delete[] heapData();
  }

  alignas(8) unsigned char _bytes[16];
};

static_assert(sizeof(AttributeValue) == 16, "a value is meant to take half a string's room");
