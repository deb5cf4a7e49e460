#include "foundation/Parallel.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/Thrown.h"

namespace {

// Puts the threshold back after each test: it is process-wide.
class ParallelTest : public ::testing::Test {
 protected:
  void SetUp() override { saved = parallel::threshold(); }
  void TearDown() override { parallel::setThreshold(saved); }
  std::size_t saved{0};
};

TEST_F(ParallelTest, ChunksCoverTheRangeInOrderWithoutGapsOrOverlap) {
  parallel::setThreshold(0);
  for (const std::size_t count : {1u, 2u, 7u, 100u, 10001u}) {
    SCOPED_TRACE(count);
    const std::size_t chunks = parallel::chunksFor(count);
    EXPECT_EQ(chunks, std::min(count, parallel::threads()));
    std::vector<std::pair<std::size_t, std::size_t>> ranges(chunks);
    std::vector<std::atomic<int>> seen(count);
    parallel::forChunks(count, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
      ranges[chunk] = {begin, end};
      for (std::size_t i = begin; i < end; ++i) ++seen[i];
    });
    std::size_t next = 0;
    for (const auto& [begin, end] : ranges) {
      EXPECT_EQ(begin, next);
      EXPECT_GT(end, begin);
      next = end;
    }
    EXPECT_EQ(next, count);
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(seen[i].load(), 1) << i;
  }
}

TEST_F(ParallelTest, WorkBelowTheThresholdStaysOnTheCallingThread) {
  parallel::setThreshold(1000);
  for (const std::size_t count : {0u, 1u, 999u}) {
    SCOPED_TRACE(count);
    EXPECT_EQ(parallel::chunksFor(count), 1u);
    int calls = 0;
    const auto caller = std::this_thread::get_id();
    parallel::forChunks(count, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
      ++calls;
      EXPECT_EQ(std::this_thread::get_id(), caller);
      EXPECT_FALSE(parallel::onWorker());
      EXPECT_EQ(chunk, 0u);
      EXPECT_EQ(begin, 0u);
      EXPECT_EQ(end, count);
    });
    EXPECT_EQ(calls, 1);
  }
  EXPECT_EQ(parallel::chunksFor(1000), std::min<std::size_t>(1000, parallel::threads()));
}

TEST_F(ParallelTest, AWaveIsSharedOutWheneverThePoolCanBeUsed) {
  for (const std::size_t threshold : {0u, 1u, 2u, 3u, 4096u}) {
    SCOPED_TRACE(threshold);
    parallel::setThreshold(threshold);
    EXPECT_EQ(parallel::wave(), std::max<std::size_t>(threshold, 2));
    if (parallel::threads() > 1) {
      EXPECT_GT(parallel::chunksFor(parallel::wave()), 1u);
    }
  }
}

TEST_F(ParallelTest, WorkersShareTheChunksAndEveryChunkRunsAsAWorkers) {
  if (parallel::threads() < 2) GTEST_SKIP() << "one hardware thread";
  parallel::setThreshold(0);
  const auto caller = std::this_thread::get_id();
  std::mutex guard;
  std::vector<bool> onWorker;
  std::vector<std::thread::id> ids;
  // On a loaded machine the caller could take every chunk before a worker wakes: the caller
  // holds on in its chunks until a worker has run one (bounded, so a pool that never hands out
  // work fails instead of hanging).
  std::atomic<bool> workerRan{false};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  parallel::forChunks(parallel::threads() * 4, [&](std::size_t, std::size_t, std::size_t) {
    if (std::this_thread::get_id() != caller)
      workerRan = true;
    else
      while (!workerRan && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    std::lock_guard<std::mutex> lock(guard);
    onWorker.push_back(parallel::onWorker());
    ids.push_back(std::this_thread::get_id());
  });
  // Every chunk runs as a worker's, the ones the caller takes too.
  EXPECT_EQ(std::count(onWorker.begin(), onWorker.end(), false), 0);
  EXPECT_GT(std::count_if(ids.begin(), ids.end(), [&](auto id) { return id != caller; }), 0);
  EXPECT_FALSE(parallel::onWorker());
}

// Jobs posted back to back, of different sizes, with now and then a first chunk that ends only
// after all the others, so that the other threads go idle while their job still runs: every job
// runs each of its own chunks exactly once, and no chunk of one job runs in another.
TEST_F(ParallelTest, JobsInARowRunEachOfTheirOwnChunksOnce) {
  parallel::setThreshold(0);
  for (int job = 0; job < 300; ++job) {
    SCOPED_TRACE(job);
    const std::size_t count = 1 + static_cast<std::size_t>(job % 11);
    std::vector<std::atomic<int>> seen(count);
    const std::size_t chunks = parallel::chunksFor(count);
    std::atomic<int> strays{0};
    std::atomic<std::size_t> ended{0};
    parallel::forChunks(count, [&, job](std::size_t chunk, std::size_t begin, std::size_t end) {
      if (end > count || begin >= end) ++strays;
      for (std::size_t i = begin; i < end && i < count; ++i) ++seen[i];
      if (job % 25 == 0 && chunk == 0)
        while (ended.load() + 1 < chunks) std::this_thread::yield();
      ++ended;
    });
    EXPECT_EQ(strays.load(), 0);
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(seen[i].load(), 1) << i;
  }
}

// Every chunk still runs, and the failure of the lowest chunk is the one thrown, whatever the
// order the threads finish in; the pool stays usable afterwards.
TEST_F(ParallelTest, TheLowestChunksExceptionIsThrownOnTheCaller) {
  if (parallel::threads() < 3) GTEST_SKIP() << "fewer than three hardware threads";
  parallel::setThreshold(0);
  const std::size_t count = parallel::threads();
  for (int run = 0; run < 20; ++run) {
    std::atomic<std::size_t> ran{0};
    try {
      parallel::forChunks(count, [&](std::size_t chunk, std::size_t, std::size_t) {
        ++ran;
        if (chunk == 1) throw std::string("second");
        if (chunk == count - 1) throw std::string("last");
      });
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::string& message) {
      EXPECT_EQ(message, "second");
    }
    EXPECT_EQ(ran.load(), count);
  }
  std::atomic<std::size_t> after{0};
  parallel::forChunks(
      100, [&](std::size_t, std::size_t begin, std::size_t end) { after += end - begin; });
  EXPECT_EQ(after.load(), 100u);
}

TEST_F(ParallelTest, AnyOfAnswersAsASequentialSearch) {
  struct Case {
    std::size_t count;
    std::vector<std::size_t> hits;
  };
  const std::vector<Case> cases = {
      {0, {}}, {1, {}}, {1, {0}}, {5000, {}}, {5000, {0}}, {5000, {4999}}, {5000, {17, 2500}},
  };
  for (const std::size_t threshold : {std::size_t{0}, std::size_t{1} << 30}) {
    parallel::setThreshold(threshold);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(threshold) + " " + std::to_string(c.count));
      const bool found = parallel::anyOf(c.count, [&](std::size_t, std::size_t i) {
        return std::find(c.hits.begin(), c.hits.end(), i) != c.hits.end();
      });
      EXPECT_EQ(found, !c.hits.empty());
    }
  }
}

// A child forked after the workers started has none of them: its work runs on its one thread
// instead of waiting for ever.
TEST_F(ParallelTest, AForkedChildRunsItsWorkOnItsOwnThread) {
  parallel::setThreshold(0);
  parallel::forChunks(100, [](std::size_t, std::size_t, std::size_t) {});
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);
    std::size_t chunks = 0;
    parallel::forChunks(100, [&](std::size_t, std::size_t, std::size_t) { ++chunks; });
    _exit(chunks == 1 && parallel::chunksFor(100) == 1 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(parallel::chunksFor(100), parallel::threads() > 1 ? 1u : 0u);
}

// Work beside the caller runs as a worker's, alongside the pool, and what it throws reaches
// finish(); an object destroyed without finish() still waits for its work.
TEST_F(ParallelTest, WorkBesideTheCallerRunsAlongsideThePoolAndReportsWhatItThrew) {
  parallel::setThreshold(0);
  std::atomic<bool> sawWorker{false};
  std::atomic<std::size_t> pooled{0};
  {
    parallel::Beside beside;
    beside.start([&] { sawWorker = parallel::onWorker(); });
    parallel::forChunks(
        1000, [&](std::size_t, std::size_t begin, std::size_t end) { pooled += end - begin; });
    beside.finish();
  }
  EXPECT_TRUE(sawWorker);
  EXPECT_EQ(pooled, 1000u);

  parallel::Beside failing;
  failing.start([] { throw std::string("beside failed"); });
  EXPECT_EQ(thrown([&] { failing.finish(); }), "beside failed");
  failing.finish();

  std::atomic<bool> done{false};
  {
    parallel::Beside unfinished;
    unfinished.start([&] {
      std::this_thread::yield();
      done = true;
    });
  }
  EXPECT_TRUE(done);
}

}  // namespace
