// Finding the first of a few bytes in a text, sixteen bytes at a time where the machine has the
// instructions for it: the data-file line checks walk every byte of every stored line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/// The first byte in [at, end) that is one of `Stops`, or end.
template <char... Stops>
inline const char* firstOf(const char* at, const char* end) {
#if defined(__SSE2__)
  while (end - at >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i marked = _mm_setzero_si128();
    ((marked = _mm_or_si128(marked, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)))), ...);
    const int mask = _mm_movemask_epi8(marked);
    if (mask != 0) return at + __builtin_ctz(static_cast<unsigned int>(mask));
    at += 16;
  }
#endif
  while (at < end && !((*at == Stops) || ...)) ++at;
  return at;
}

/// The last `Stop` in [floor, end), or nullptr; `marked` turns true when one of `Marks` stands
/// after it, before end. Backwards, sixteen bytes at a time: a field of a stored line is read
/// from its closing quote back.
template <char Stop, char... Marks>
inline const char* lastOfMarking(const char* floor, const char* end, bool& marked) {
#if defined(__SSE2__)
  while (end - floor >= 16) {
    const char* const at = end - 16;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const auto stops =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stop))));
    unsigned marks = 0;
    if constexpr (sizeof...(Marks) > 0) {
      __m128i found = _mm_setzero_si128();
      ((found = _mm_or_si128(found, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Marks)))), ...);
      marks = static_cast<unsigned>(_mm_movemask_epi8(found));
    }
    if (stops != 0) {
      const int last = 31 - __builtin_clz(stops);
      if ((marks >> (last + 1)) != 0) marked = true;
      return at + last;
    }
    if (marks != 0) marked = true;
    end = at;
  }
#endif
  while (end > floor) {
    --end;
    if (*end == Stop) return end;
    if (((*end == Marks) || ...)) marked = true;
  }
  return nullptr;
}

/// The last `Stop` in [floor, end), or nullptr.
template <char Stop>
inline const char* lastOf(const char* floor, const char* end) {
  bool marked = false;
  return lastOfMarking<Stop>(floor, end, marked);
}

/// Whether the scans below with these `High` and `Stops` stop at the byte: a caller whose
/// handling of the bytes they stop at lives in a table of its own ties the two together with a
/// static_assert on this.
template <bool High, char... Stops>
constexpr bool stopsAt(unsigned char byte) {
  return byte < 0x20 || (High && byte >= 0x80) ||
         ((byte == static_cast<unsigned char>(Stops)) || ...);
}

/// The first byte in [at, end) that is a control byte (below 0x20), when `High` a byte from
/// 0x80 up, or one of `Stops`; or end.
template <bool High, char... Stops>
inline const char* firstControlHighOrStop(const char* at, const char* end) {
#if defined(__SSE2__)
  const auto marked = [](__m128i bytes) {
    const __m128i below = _mm_set1_epi8(0x1F);
    __m128i marks = _mm_cmpeq_epi8(_mm_min_epu8(bytes, below), bytes);
    ((marks = _mm_or_si128(marks, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(Stops)))), ...);
    // The top bit of a byte from 0x80 up marks it by itself.
    if constexpr (High) marks = _mm_or_si128(marks, bytes);
    return _mm_movemask_epi8(marks);
  };
  while (end - at >= 16) {
    const int mask = marked(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    if (mask != 0) return at + __builtin_ctz(static_cast<unsigned int>(mask));
    at += 16;
  }
  // Eight more bytes in one step: the texts of cells are often that short. The load fills the
  // other eight with zeros, which mark as controls.
  if (end - at >= 8) {
    const int mask = marked(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at))) & 0xFF;
    if (mask != 0) return at + __builtin_ctz(static_cast<unsigned int>(mask));
    at += 8;
  }
#endif
  while (at < end) {
    const auto byte = static_cast<unsigned char>(*at);
    if (stopsAt<High, Stops...>(byte)) break;
    ++at;
  }
  return at;
}

/// The first byte in [at, end) that is a control byte (below 0x20) or one of `Stops`, or end.
template <char... Stops>
inline const char* firstControlOr(const char* at, const char* end) {
  return firstControlHighOrStop<false, Stops...>(at, end);
}

/// The first byte in [at, end) that is a control byte (below 0x20), a byte from 0x80 up, or one
/// of `Stops`, or end.
template <char... Stops>
inline const char* firstControlHighOr(const char* at, const char* end) {
  return firstControlHighOrStop<true, Stops...>(at, end);
}

/// True when `name` sorts after `other` as std::string compares them (bytes unsigned, a prefix
/// first); eight bytes at a time, since sorted names often share long beginnings.
inline bool sortsAfter(std::string_view name, std::string_view other) {
  const std::size_t common = name.size() < other.size() ? name.size() : other.size();
  std::size_t i = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  for (; i + 8 <= common; i += 8) {
    std::uint64_t a;
    std::uint64_t b;
    std::memcpy(&a, name.data() + i, 8);
    std::memcpy(&b, other.data() + i, 8);
    if (a != b) return __builtin_bswap64(a) > __builtin_bswap64(b);
  }
#endif
  for (; i < common; ++i)
    if (name[i] != other[i])
      return static_cast<unsigned char>(name[i]) > static_cast<unsigned char>(other[i]);
  return name.size() > other.size();
}

/// True when every byte of the text is an ASCII digit (true for the empty text).
inline bool allDigits(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    // A byte below '0' borrows and one above '9' carries into its top bit.
    if (((word - 0x3030303030303030ULL) | (word + 0x4646464646464646ULL)) & 0x8080808080808080ULL)
      return false;
  }
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

/// What std::strtoull(text, nullptr, 10) gives for the `size` bytes at `text`, which a zero byte
/// follows: the bare digits that nearly every stored date and number is are read here, anything
/// else by the library's locale-aware conversion.
inline unsigned long long decimalPrefix(const char* text, std::size_t size) {
  // Eighteen digits cannot overflow.
  if (size == 0 || size > 18) return std::strtoull(text, nullptr, 10);
  unsigned long long value = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::strtoull(text, nullptr, 10);
    value = value * 10 + static_cast<unsigned long long>(c - '0');
  }
  return value;
}

/// As above, for a whole string.
inline unsigned long long decimalPrefix(const std::string& text) {
  return decimalPrefix(text.c_str(), text.size());
}
