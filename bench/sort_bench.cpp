// Sorting of report lists: every report sorts its whole selection, by urgency for next and by
// project and due date for several others, so the cost per task must stay small and linear.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "tasks/Task.h"
#include "tasks/sort.h"

namespace {

constexpr time_t kNow = 1700000000;

void builtInCoefficients() {
  Task::urgencyProjectCoefficient = 1.0f;
  Task::urgencyActiveCoefficient = 4.0f;
  Task::urgencyScheduledCoefficient = 5.0f;
  Task::urgencyWaitingCoefficient = -3.0f;
  Task::urgencyBlockedCoefficient = -5.0f;
  Task::urgencyAnnotationsCoefficient = 1.0f;
  Task::urgencyTagsCoefficient = 1.0f;
  Task::urgencyDueCoefficient = 12.0f;
  Task::urgencyBlockingCoefficient = 8.0f;
  Task::urgencyAgeCoefficient = 2.0f;
  Task::urgencyAgeMax = 365.0f;
  Task::coefficients = {{"urgency.user.tag.next.coefficient", 15.0f},
                        {"urgency.uda.priority.H.coefficient", 6.0f},
                        {"urgency.uda.priority.M.coefficient", 3.9f},
                        {"urgency.uda.priority.L.coefficient", 1.8f}};
}

// Tasks as a busy list looks: a few dozen projects, most tasks with a due date within a few
// months either side of now, some with tags and a priority. Fixed seed: runs compare.
std::vector<Task> generate(std::size_t count) {
  std::mt19937 random(42);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const priorities[] = {"H", "M", "L"};
  const char* const tags[] = {"next", "home", "work", "call", "errand"};

  std::vector<Task> tasks(count);
  for (std::size_t i = 0; i < count; ++i) {
    Task& task = tasks[i];
    task.setRaw("description", "Task number " + std::to_string(i));
    task.setRaw("status", "pending");
    task.setRaw("entry", std::to_string(kNow - pick(400 * 86400)));
    task.setRaw("uuid", std::to_string(i));
    if (pick(10) < 8) task.setRaw("project", "project" + std::to_string(pick(40)));
    if (pick(10) < 7) task.setRaw("due", std::to_string(kNow + pick(180 * 86400) - 90 * 86400));
    if (pick(10) < 3) task.setRaw("priority", priorities[pick(3)]);
    if (pick(10) < 4) task.setRaw("tags", tags[pick(5)]);
    task.id = static_cast<int>(i + 1);
  }
  return tasks;
}

void sortBy(benchmark::State& state, const std::string& keys, bool freshUrgency) {
  setNowForTesting(kNow);
  builtInCoefficients();
  std::vector<Task> tasks = generate(static_cast<std::size_t>(state.range(0)));
  std::vector<int> order(tasks.size());
  for (auto _ : state) {
    state.PauseTiming();
    std::iota(order.begin(), order.end(), 0);
    if (freshUrgency)
      for (auto& task : tasks) task.urgencyStale = true;
    state.ResumeTiming();
    sort_tasks(tasks, order, keys);
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  clearNowForTesting();
}

// Includes computing every urgency once, as the first sort of a run does.
void BM_sort_urgency(benchmark::State& state) { sortBy(state, "urgency-", true); }
BENCHMARK(BM_sort_urgency)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Urgencies already cached: the sorting alone.
void BM_sort_urgency_cached(benchmark::State& state) { sortBy(state, "urgency-", false); }
BENCHMARK(BM_sort_urgency_cached)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_sort_project_due(benchmark::State& state) { sortBy(state, "project+,due+", false); }
BENCHMARK(BM_sort_project_due)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
