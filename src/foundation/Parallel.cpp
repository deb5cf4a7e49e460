#include "foundation/Parallel.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace parallel {
namespace {

// A few thousand lines take well under a millisecond: below that, waking threads costs more.
constexpr std::size_t kDefaultThreshold = 4096;
constexpr std::size_t kMostThreads = 16;

thread_local bool worker = false;

std::size_t initialThreshold() {
#ifdef ORV_TEST_CLOCK
  // Test builds only: the case files can send small folders through the pool.
  if (const char* text = std::getenv("ORV_PARALLEL_THRESHOLD")) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end != text && *end == '\0') return static_cast<std::size_t>(value);
  }
#endif
  return kDefaultThreshold;
}

std::atomic<std::size_t>& thresholdValue() {
  static std::atomic<std::size_t> value{initialThreshold()};
  return value;
}

// One job at a time: the calling thread posts it, takes chunks itself, and waits until every
// chunk is done. The workers start on the first job and live until exit.
//
// A worker claims a chunk from one word that holds the job's generation, its number of chunks
// and the next chunk: a claim that succeeds is of the job still running, so a worker that wakes
// late never needs waiting for and never runs a chunk of the wrong job. The calling thread
// watches for the last chunks to end for a moment before it sleeps, as waking it would take
// longer than most chunks; the workers sleep between jobs, since watching for the next one cost
// a third more processor time and gained nothing.
class Pool {
 public:
  explicit Pool(std::size_t workers) {
    _threads.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) _threads.emplace_back([this] { serve(); });
  }

  ~Pool() {
    {
      std::lock_guard<std::mutex> guard(_mutex);
      _stopping.store(true);
    }
    _wake.notify_all();
    for (auto& thread : _threads) thread.join();
  }

  void run(std::size_t chunks, const std::function<void(std::size_t)>& chunk) {
    _job = &chunk;
    _done.store(0, std::memory_order_relaxed);
    // Generation 0 is the word before any job.
    if ((++_generation & kGenerationMask) == 0) ++_generation;
    const std::uint64_t generation = _generation & kGenerationMask;
    _claim.store((generation << kGenerationShift) | (std::uint64_t{chunks} << kChunksShift),
                 std::memory_order_release);
    { std::lock_guard<std::mutex> guard(_mutex); }
    _wake.notify_all();
    // The chunks this thread takes run as a worker's do.
    worker = true;
    take(generation);
    worker = false;
    if (!watch([&] { return _done.load(std::memory_order_acquire) == chunks; })) {
      std::unique_lock<std::mutex> lock(_mutex);
      _idle.wait(lock, [&] { return _done.load(std::memory_order_acquire) == chunks; });
    }
    _job = nullptr;
  }

 private:
  static constexpr unsigned kGenerationShift = 32;
  static constexpr unsigned kChunksShift = 16;
  static constexpr std::uint64_t kGenerationMask = 0xffffffff;
  static constexpr std::uint64_t kFieldMask = 0xffff;
  // A job has at most one chunk per thread: its count and next index fit their fields.
  static_assert(kMostThreads <= kFieldMask);

  static std::uint64_t generationOf(std::uint64_t word) { return word >> kGenerationShift; }

  // Runs chunks of the job of `generation` until none is left to claim.
  void take(std::uint64_t generation) {
    std::uint64_t word = _claim.load(std::memory_order_acquire);
    for (;;) {
      if (generationOf(word) != generation) return;
      const std::uint64_t next = word & kFieldMask;
      const std::uint64_t chunks = (word >> kChunksShift) & kFieldMask;
      if (next >= chunks) return;
      if (!_claim.compare_exchange_weak(word, word + 1, std::memory_order_acquire)) continue;
      (*_job)(static_cast<std::size_t>(next));
      if (_done.fetch_add(1, std::memory_order_acq_rel) + 1 == chunks) {
        { std::lock_guard<std::mutex> guard(_mutex); }
        _idle.notify_one();
      }
      word = _claim.load(std::memory_order_acquire);
    }
  }

  // Polls `ready` for a short while; true once it holds.
  template <typename Ready>
  static bool watch(const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (unsigned round = 1;; ++round) {
      if (ready()) return true;
      if (round % 64 == 0 && std::chrono::steady_clock::now() >= until) return false;
      pause();
    }
  }

  static void pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }

  void serve() {
    worker = true;
    // A thread's first allocation sets up its own heap: done while it waits for work.
    std::free(std::malloc(1));
    std::uint64_t seen = 0;
    const auto posted = [&] {
      return _stopping.load() || generationOf(_claim.load(std::memory_order_acquire)) != seen;
    };
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(_mutex);
        _wake.wait(lock, posted);
      }
      if (_stopping.load()) return;
      seen = generationOf(_claim.load(std::memory_order_acquire));
      take(seen);
    }
  }

  // Longer than the chunks of most jobs take.
  static constexpr std::chrono::microseconds kWatch{1000};

  std::vector<std::thread> _threads;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  // Set before the job's claim word is posted and read only by a claim of it.
  const std::function<void(std::size_t)>* _job{nullptr};
  std::atomic<std::uint64_t> _claim{0};
  std::atomic<std::uint64_t> _done{0};
  std::uint64_t _generation{0};
  std::atomic<bool> _stopping{false};
};

// The process that started the workers: a child forked later has none of them.
std::atomic<pid_t> poolOwner{0};

Pool& pool() {
  static Pool instance(threads() - 1);
  poolOwner.store(getpid(), std::memory_order_relaxed);
  return instance;
}

}  // namespace

void prepare() {
  if (threads() < 2 || worker) return;
  const pid_t owner = poolOwner.load(std::memory_order_relaxed);
  if (owner != 0 && owner != getpid()) return;
  pool();
}

std::size_t threshold() { return thresholdValue().load(std::memory_order_relaxed); }

void setThreshold(std::size_t count) { thresholdValue().store(count, std::memory_order_relaxed); }

std::size_t threads() {
  static const std::size_t count = [] {
    const std::size_t hardware = std::thread::hardware_concurrency();
    return std::max<std::size_t>(1, std::min(hardware, kMostThreads));
  }();
  return count;
}

bool onWorker() { return worker; }

std::size_t wave() { return std::max<std::size_t>(threshold(), 2); }

std::size_t chunksFor(std::size_t count) {
  // Work posted from a worker would wait on the pool it runs on, and a forked child would wait
  // on workers it does not have.
  if (count == 0 || worker || count < threshold()) return 1;
  const pid_t owner = poolOwner.load(std::memory_order_relaxed);
  if (owner != 0 && owner != getpid()) return 1;
  return std::min(count, threads());
}

void forChunks(
    std::size_t count,
    const std::function<void(std::size_t chunk, std::size_t begin, std::size_t end)>& work) {
  const std::size_t chunks = chunksFor(count);
  if (chunks == 1) {
    work(0, 0, count);
    return;
  }
  std::vector<std::exception_ptr> failures(chunks);
  const std::function<void(std::size_t)> chunk = [&](std::size_t index) {
    // Contiguous, in order, differing in size by at most one item.
    const std::size_t begin = count * index / chunks;
    const std::size_t end = count * (index + 1) / chunks;
    try {
      work(index, begin, end);
    } catch (...) {
      failures[index] = std::current_exception();
    }
  };
  pool().run(chunks, chunk);
  for (const auto& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

Beside::~Beside() {
  if (_thread.joinable()) _thread.join();
}

void Beside::start(std::function<void()> work) {
  _thread = std::thread([this, work = std::move(work)] {
    worker = true;
    try {
      work();
    } catch (...) {
      _failure = std::current_exception();
    }
  });
}

void Beside::finish() {
  if (_thread.joinable()) _thread.join();
  if (_failure) std::rethrow_exception(std::exchange(_failure, nullptr));
}

}  // namespace parallel

#ifdef __SANITIZE_THREAD__
// glibc keeps the time zone behind a lock of its own, which ThreadSanitizer does not see: mktime
// and localtime_r on several threads at once are safe there. Built in, so that every program and
// test of a ThreadSanitizer build has it, whoever runs them.
extern "C" const char* __tsan_default_suppressions() { return "race:tzset_internal\n"; }
#endif
