#include "foundation/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "foundation/Parallel.h"

namespace {

std::uintptr_t pageSize() {
  static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  return page;
}

// The pages lying wholly within [from, to): [first, last), empty when last <= first.
void wholePages(const char* from, const char* to, std::uintptr_t& first, std::uintptr_t& last) {
  const std::uintptr_t page = pageSize();
  first = (reinterpret_cast<std::uintptr_t>(from) + page - 1) & ~(page - 1);
  last = reinterpret_cast<std::uintptr_t>(to) & ~(page - 1);
}

}  // namespace

void releasePages(const char* from, const char* to) {
  std::uintptr_t first = 0;
  std::uintptr_t last = 0;
  wholePages(from, to, first, last);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void releaseText(std::string& text) {
  // Only the text's own bytes go, none of the heap's records around them; the heap writes
  // what it keeps in freed memory after this.
  releasePages(text.data(), text.data() + text.capacity() + 1);
  std::string().swap(text);
}

void prefaultPages(const void* from, const void* to) {
#ifdef MADV_POPULATE_WRITE
  const std::uintptr_t page = pageSize();
  std::uintptr_t first = 0;
  std::uintptr_t last = 0;
  wholePages(static_cast<const char*>(from), static_cast<const char*>(to), first, last);
  if (last <= first) return;
  // A fault costs about what a few lines of work do elsewhere: a page counts as several items,
  // so that a few megabytes are shared out too.
  constexpr std::size_t kItemsPerPage = 4;
  const std::size_t pages = (last - first) / page;
  parallel::forChunks(pages * kItemsPerPage, [&](std::size_t, std::size_t begin, std::size_t end) {
    const std::size_t start = begin / kItemsPerPage;
    const std::size_t stop = end / kItemsPerPage;
    if (stop > start)
      madvise(reinterpret_cast<void*>(first + start * page), (stop - start) * page,
              MADV_POPULATE_WRITE);
  });
#else
  (void)from;
  (void)to;
#endif
}

void prefaultText(std::string& text, std::size_t size) {
  size = std::min(size, text.capacity());
  if (size > text.size()) prefaultPages(text.data() + text.size(), text.data() + size);
}
