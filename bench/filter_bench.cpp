// The task filter over in-memory lists of pending tasks, through the whole path a report takes:
// command-line analysis, filter preparation, one compilation, then one evaluation per task with
// attribute lookup by name. The cost per task must not grow with the list.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "app/CLI2.h"
#include "app/Config.h"
#include "app/Context.h"
#include "commands/Command.h"
#include "expressions/Filter.h"
#include "foundation/clock.h"
#include "tasks/Task.h"
#include "views/columns/Column.h"

namespace {

class ListCommand : public Command {
 public:
  ListCommand() {
    _keyword = "list";
    _read_only = true;
    _accepts_filter = true;
  }
  int execute(std::string&) override { return 0; }
};

// Commands, columns and the analyser's known words as start-up would leave them; once.
void setUp() {
  static const bool done = [] {
    context.config.set("sugar", "yes");
    context.config.set("gc", "on");
    context.config.set("weekstart", "sunday");
    CLI2::minimumMatchLength = 2;
    context.commands["list"] = new ListCommand();
    Column::factory(context.columns);
    for (const auto& entry : context.columns) {
      Lexer::attributes[entry.first] = entry.second->type();
      Task::attributes[entry.first] = entry.second->type();
    }
    return true;
  }();
  (void)done;
}

void analyze(const std::vector<std::string>& words) {
  context.cli2 = CLI2();
  for (const auto& entry : context.commands) context.cli2.entity("cmd", entry.first);
  for (const auto& entry : context.columns) context.cli2.entity("attribute", entry.first);
  for (const char* modifier : {"before", "after", "is", "not", "has"})
    context.cli2.entity("modifier", modifier);
  context.cli2.add("orv");
  for (const auto& word : words) context.cli2.add(word);
  context.cli2.analyze();
}

// Pending tasks as a busy list looks: a few projects, some tags, most with a due date within a
// month either side of now. Fixed seed: runs compare.
std::vector<Task> generate(std::size_t count) {
  std::mt19937 random(42);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const projects[] = {"Home", "Home.Garden", "Work", "Work.Reports", "Travel"};
  const char* const tags[] = {"shop", "next", "phone", "errand", "shop,next"};
  const time_t start = now();

  std::vector<Task> tasks(count);
  for (std::size_t i = 0; i < count; ++i) {
    Task& task = tasks[i];
    task.setRaw("description", "Task number " + std::to_string(i));
    task.setRaw("status", "pending");
    task.setRaw("entry", std::to_string(start - pick(400 * 86400)));
    task.setRaw("uuid", "00000000-0000-4000-8000-" + std::to_string(100000000000 + i));
    if (pick(10) < 8) task.setRaw("project", projects[pick(5)]);
    if (pick(10) < 7) task.setRaw("due", std::to_string(start + pick(60 * 86400) - 30 * 86400));
    if (pick(10) < 4) task.setRaw("tags", tags[pick(5)]);
    task.id = static_cast<int>(i + 1);
  }
  return tasks;
}

void runFilter(benchmark::State& state, const std::vector<std::string>& words) {
  setUp();
  const std::vector<Task> input = generate(static_cast<std::size_t>(state.range(0)));
  analyze(words);

  std::size_t matches = 0;
  for (auto _ : state) {
    std::vector<Task> output;
    Filter filter;
    filter.subset(input, output);
    matches = output.size();
    benchmark::DoNotOptimize(output.data());
    context.debugMessages.clear();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["matches"] = static_cast<double>(matches);
}

void BM_FilterProjectAndTag(benchmark::State& state) {
  runFilter(state, {"project:Home", "+shop", "list"});
}
BENCHMARK(BM_FilterProjectAndTag)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FilterDueBeforeEndOfWeek(benchmark::State& state) {
  runFilter(state, {"due.before:eow", "list"});
}
BENCHMARK(BM_FilterDueBeforeEndOfWeek)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
