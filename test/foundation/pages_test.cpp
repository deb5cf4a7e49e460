#include "foundation/pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Parallel.h"

// Only pages lying wholly within the range go: the bytes around them, on pages the range only
// touches, are someone else's.
TEST(pages, ReleasePagesDropsOnlyWholePagesWithinTheRange) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  std::vector<char> block(page * 6, 'x');
  char* base = block.data() + (page - reinterpret_cast<std::uintptr_t>(block.data()) % page);
  // Pages 0..4 from `base`; the range starts one byte into page 0 and ends one byte into page 4.
  releasePages(base + 1, base + 4 * page + 1);
  for (std::size_t i = 0; i < 5 * page; i += page / 4) {
    const char expected = i >= page && i < 4 * page ? '\0' : 'x';
    EXPECT_EQ(base[i], expected) << "byte " << i;
  }
  EXPECT_EQ(base[page - 1], 'x');
  EXPECT_EQ(base[4 * page], 'x');
  releasePages(base + 1, base + page);  // no whole page: nothing goes
  EXPECT_EQ(base[1], 'x');
}

TEST(pages, ReleasedTextIsEmptyAndItsMemoryServesAgain) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{10}, std::size_t{3} << 20}) {
    std::string text(size, 'y');
    releaseText(text);
    EXPECT_TRUE(text.empty());
    EXPECT_LT(text.capacity(), std::size_t{64});
    // The heap hands the memory out again whole and working.
    std::string again(size, 'z');
    EXPECT_EQ(again.find_first_not_of('z'), std::string::npos);
  }
}

// The room up to the size asked for is backed at once, whatever the pool's threshold; the text
// itself does not change.
TEST(pages, PrefaultedRoomIsBackedAndTheTextKept) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // A system without the call leaves the room as it is: nothing to look at there.
  void* probe = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(probe, MAP_FAILED);
  const bool populates = madvise(probe, page, MADV_POPULATE_WRITE) == 0;
  munmap(probe, page);
  const std::size_t saved = parallel::threshold();
  for (const std::size_t threshold : {std::size_t{0}, saved}) {
    parallel::setThreshold(threshold);
    std::string text = "kept";
    text.reserve(std::size_t{8} << 20);
    prefaultText(text, std::size_t{6} << 20);
    EXPECT_EQ(text, "kept");
    const auto base = reinterpret_cast<std::uintptr_t>(text.data());
    const std::uintptr_t first = (base + 4 + page - 1) & ~(page - 1);
    const std::uintptr_t last = (base + (std::size_t{6} << 20)) & ~(page - 1);
    std::vector<unsigned char> resident((last - first) / page);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(first), last - first, resident.data()), 0);
    const auto absent =
        std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return !(r & 1); });
    if (populates) {
      EXPECT_EQ(absent, 0);
    }
    text.append(std::size_t{6} << 20, 'z');
    EXPECT_EQ(text.substr(0, 5), "keptz");
  }
  parallel::setThreshold(saved);
}

// Every page lying wholly within the range is backed, however the pool shares the pages out,
// and none outside it.
TEST(pages, PrefaultedPagesAreTheWholePagesOfTheRange) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t saved = parallel::threshold();
  for (const std::size_t threshold : {std::size_t{0}, std::size_t{5}, saved}) {
    for (const std::size_t pages : {std::size_t{1}, std::size_t{3}, std::size_t{37}}) {
      parallel::setThreshold(threshold);
      const std::size_t size = (pages + 2) * page;
      void* area = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      ASSERT_NE(area, MAP_FAILED);
      char* base = static_cast<char*>(area);
      const bool populates = madvise(base, page, MADV_POPULATE_WRITE) == 0;
      // From inside the first page to inside the last: the pages between are the whole ones.
      prefaultPages(base + page / 2, base + (pages + 1) * page + page / 2);
      std::vector<unsigned char> resident(pages + 2);
      ASSERT_EQ(mincore(base, size, resident.data()), 0);
      if (populates) {
        for (std::size_t i = 1; i <= pages; ++i)
          EXPECT_TRUE(resident[i] & 1) << "page " << i << " of " << pages;
        EXPECT_FALSE(resident[pages + 1] & 1);
      }
      munmap(area, size);
    }
  }
  parallel::setThreshold(saved);
}
