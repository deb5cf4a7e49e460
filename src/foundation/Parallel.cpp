#include "foundation/Parallel.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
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
constexpr std::size_t kMostThreads = 8;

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

// One job at a time: the calling thread posts it, takes chunks itself, and waits until the
// workers have finished theirs. The workers start on the first job and live until exit.
class Pool {
 public:
  explicit Pool(std::size_t workers) {
    _threads.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) _threads.emplace_back([this] { serve(); });
  }

  ~Pool() {
    {
      std::lock_guard<std::mutex> guard(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    for (auto& thread : _threads) thread.join();
  }

  void run(std::size_t chunks, const std::function<void(std::size_t)>& chunk) {
    {
      std::lock_guard<std::mutex> guard(_mutex);
      _job = &chunk;
      _chunks = chunks;
      _next = 0;
      _busy = _threads.size();
      ++_generation;
    }
    _wake.notify_all();
    // The chunks this thread takes run as a worker's do.
    worker = true;
    take();
    worker = false;
    std::unique_lock<std::mutex> lock(_mutex);
    _idle.wait(lock, [this] { return _busy == 0; });
    _job = nullptr;
  }

 private:
  void take() {
    for (;;) {
      const std::size_t index = _next.fetch_add(1);
      if (index >= _chunks) return;
      (*_job)(index);
    }
  }

  void serve() {
    worker = true;
    // A thread's first allocation sets up its own heap: done while it waits for work.
    std::free(std::malloc(1));
    unsigned long long seen = 0;
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(_mutex);
        _wake.wait(lock, [&] { return _stopping || _generation != seen; });
        if (_stopping) return;
        seen = _generation;
      }
      take();
      std::lock_guard<std::mutex> guard(_mutex);
      if (--_busy == 0) _idle.notify_one();
    }
  }

  std::vector<std::thread> _threads;
  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _idle;
  const std::function<void(std::size_t)>* _job{nullptr};
  std::size_t _chunks{0};
  std::atomic<std::size_t> _next{0};
  std::size_t _busy{0};
  unsigned long long _generation{0};
  bool _stopping{false};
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
