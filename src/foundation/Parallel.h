// A small fixed pool of worker threads for work that splits by line or by task: loading a data
// file, scanning raw lines, computing urgencies. Work below a size threshold stays on the calling
// thread, so that small folders pay nothing for it.
//
// The words used here and by the callers:
// - item: one unit of the work (a line, a task, a row); the work is [0, count) of them.
// - chunk: a contiguous range of items that one thread runs from start to end; forChunks makes
//   at most one per thread, numbered in item order, and exactly one, run inline, below the
//   threshold.
// - threshold: the count of items below which there is one chunk.
// - pooled: run as more than one chunk, on the pool and the calling thread together; serial:
//   run as one chunk, on the calling thread.
// - worker: a pool thread; onWorker holds on one, and on the calling thread while it runs
//   chunks of pooled work.
// - wave: a slice of the items done one after another, each shared out in chunks, so that only
//   one wave's results are held at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>

namespace parallel {

/// Starts the workers now rather than on the first job that needs them, so that a job known to
/// come finds them ready; does nothing where the pool would not be used.
void prepare();

/// The number of items below which work runs on the calling thread alone.
std::size_t threshold();

/// Replaces the threshold (tests); 0 sends every non-empty piece of work through the pool.
void setThreshold(std::size_t count);

/// The threads that share one piece of work, the calling thread included: at most the smaller of
/// the hardware threads and 16, at least 1.
std::size_t threads();

/// True while a chunk of pooled work runs, on a worker or on the calling thread sharing the
/// work: code that must not touch shared state there can tell.
bool onWorker();

/// How many items work done a wave at a time (to hold only one wave's results at once) takes
/// per wave: the threshold, so that every wave but the last is shared out, and at least two.
std::size_t wave();

/// How many contiguous chunks forChunks splits `count` items into: 1 below the threshold.
std::size_t chunksFor(std::size_t count);

/// Calls work(chunk, begin, end) for each of the chunks of [0, count) that chunksFor gives,
/// chunk i covering the i-th contiguous range in order, on the pool and the calling thread
/// together; returns when every chunk is done. One calling thread at a time. An exception thrown by
/// a chunk never leaves its worker: once all chunks have ended, the one of the lowest chunk is
/// thrown again here.
void forChunks(
    std::size_t count,
    const std::function<void(std::size_t chunk, std::size_t begin, std::size_t end)>& work);

/// True when test(chunk, i) holds for some i in [0, count), as a sequential search would find;
/// the chunks (as forChunks numbers them) stop soon after one has found it. `test` must be safe
/// to call from several threads; `chunk` lets it keep results of its own per chunk.
template <typename Test>
bool anyOf(std::size_t count, const Test& test) {
  std::atomic<bool> found{false};
  forChunks(count, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      // Another chunk's find is looked for now and then, not at every item.
      if (i % 64 == 0 && found.load(std::memory_order_relaxed)) return;
      if (test(chunk, i)) {
        found.store(true, std::memory_order_relaxed);
        return;
      }
    }
  });
  return found.load();
}

/// One piece of work on a thread of its own, beside what the calling thread does meanwhile (the
/// pool included, which the work itself must not use); it runs as a worker's chunk does. finish()
/// waits for it and throws again what it threw; destruction waits too, so that an exception on the
/// caller's side never leaves it running.
class Beside {
 public:
  Beside() = default;
  ~Beside();
  Beside(const Beside&) = delete;
  Beside& operator=(const Beside&) = delete;

  /// Starts the work; at most once per object.
  void start(std::function<void()> work);
  /// Waits for the work, if started, and throws what it threw.
  void finish();

 private:
  std::thread _thread;
  std::exception_ptr _failure;
};

}  // namespace parallel
