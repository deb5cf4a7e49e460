#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "app/Context.h"
#include "foundation/version.h"
#include "tasks/TDB2.h"

#if defined(__SANITIZE_ADDRESS__)
#define ORV_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORV_LEAK_CHECK 1
#endif
#endif
#ifdef ORV_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#ifdef ORV_LEAK_CHECK
// The sanitizer build always looks for leaks, whatever the platform's default.
extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
#endif

namespace {

// Loading tens of thousands of tasks touches tens or hundreds of megabytes of fresh heap; in
// 4 KiB pages that is thousands of page faults, a good part of a whole report's time. The heap
// is grown once by a generous margin (address space only: pages still come on first touch) and
// the kernel asked to back the margin with large pages. Only a hint: where it is not honoured,
// nothing changes but the speed.
void preferLargePages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  constexpr std::size_t kMargin = std::size_t{1} << 30;
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  constexpr std::uintptr_t kLargeStretch = std::uintptr_t{32} << 20;
  if (mallopt(M_TOP_PAD, static_cast<int>(kMargin)) != 1) return;
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // Blocks below the size that malloc maps on its own, until one no longer fits the heap and
  // the heap grows, margin included. Volatile, or the pairs are optimised away.
  void* volatile blocks[4] = {};
  for (auto& block : blocks) {
    block = std::malloc(std::size_t{120} << 10);
    if (reinterpret_cast<std::uintptr_t>(sbrk(0)) >= before + kMargin) break;
  }
  for (auto& block : blocks) std::free(block);
  const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // An allocator that does not grow the heap this way (a checking one, say), or a system that
  // refuses the margin, is left with malloc's own padding.
  if (top < before + kMargin / 2) {
    mallopt(M_TOP_PAD, 128 * 1024);
    return;
  }
  const std::uintptr_t begin = (top - kMargin + kLarge - 1) & ~(kLarge - 1);
  // Only the first stretch: a large page the kernel must compact memory for costs more than
  // the small-page faults it saves once a loaded machine runs short of free large pages, so
  // backing the whole margin made the 100,000-task runs superlinear (a third of their time in
  // the kernel). A report of ten thousand tasks still fits in the stretch.
  const std::uintptr_t end = std::min(top & ~(kLarge - 1), begin + kLargeStretch);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

// Tearing down tens of thousands of loaded tasks costs as much as sorting them, and by now every
// file is written and closed: flushing the output is all that is left to do.
[[noreturn]] void leave(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // In debug mode the database's destructors report unwritten changes, so they must run.
  if (TDB2::debug_mode) std::exit(status);
#ifdef ORV_LEAK_CHECK
  // _Exit skips the sanitizer's exit-time leak check; what is still held is reachable.
  __lsan_do_leak_check();
#endif
  std::_Exit(status);
}

}  // namespace

int main(int argc, const char** argv) {
  // Answered before anything else, so it works even without a readable configuration.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << kVersion << "\n";
    std::cout.flush();
    if (std::cout && std::fflush(stdout) == 0) return 0;
    std::cerr << "Standard output could not be written: " << std::strerror(errno) << ".\n";
    return 2;
  }

  preferLargePages();
  int status = 0;
  try {
    status = context.initialize(argc, argv);
    if (status == 0) status = context.run();
  } catch (const std::string& error) {
    std::cerr << error << "\n";
    status = -1;
  } catch (const std::bad_alloc& error) {
    std::cerr << "Error: Memory allocation failed: " << error.what() << "\n";
    status = -3;
  } catch (...) {
    std::cerr << "Unknown error. Please report.\n";
    status = -2;
  }
  leave(status);
}
