// Rendering a report table: the columns of the next report over 10,000 and 20,000 pending tasks
// at width 120, plain and coloured. The time per task should stay flat as the list grows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/clock.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/ViewTask.h"
#include "views/columns/Column.h"
#include "views/rules.h"

namespace {

constexpr time_t kNow = 1700000000;
constexpr long kDay = 86400;

const char* const kColumnSpecs[] = {
    "id",
    "start.age",
    "entry.age",
    "depends",
    "priority",
    "project",
    "tags",
    "recur",
    "scheduled.countdown",
    "due.remaining",
    "until.remaining",
    "description.count",
    "urgency",
};
const char* const kWords[] = {"buy",  "milk", "call", "review", "report", "fix",   "garden",
                              "door", "plan", "trip", "Paris",  "email",  "notes", "tax"};
const char* const kProjects[] = {"Home", "Home.Garden", "Work", "Work.Reports", "Travel"};
const char* const kTags[] = {"next", "phone", "errand", "someday", "urgent"};
const char* const kPriorities[] = {"H", "M", "L"};

std::string uuidText(std::mt19937& random) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-8%03x-%08x%04x",
                static_cast<unsigned>(random()), static_cast<unsigned>(random() & 0xFFFF),
                static_cast<unsigned>(random() & 0xFFF), static_cast<unsigned>(random() & 0xFFF),
                static_cast<unsigned>(random()), static_cast<unsigned>(random() & 0xFFFF));
  return text;
}

// Tasks as a busy list looks: every attribute the next report shows turns up in a share of
// them, and one task in ten depends on an earlier one. Fixed seed: runs compare.
Task makeTask(std::mt19937& random, int i, const std::vector<std::string>& uuids) {
  auto pick = [&random](unsigned n) { return static_cast<long>(random() % n); };
  Task task;
  task.setRaw("uuid", uuids[static_cast<std::size_t>(i)]);
  task.setRaw("status", "pending");
  std::string description;
  for (long w = 0; w < 3 + pick(6); ++w)
    description += std::string(w ? " " : "") + kWords[pick(14)];
  task.setRaw("description", description);
  const long entry = kNow - pick(400) * kDay;
  task.set("entry", entry);
  task.set("modified", entry + 3600);
  if (pick(10) < 8) task.setRaw("project", kProjects[pick(5)]);
  if (pick(10) < 5) task.setRaw("tags", kTags[pick(5)]);
  if (pick(10) < 3) task.setRaw("priority", kPriorities[pick(3)]);
  if (pick(10) < 6) task.set("due", kNow + (pick(120) - 30) * kDay);
  if (pick(10) < 1) task.set("start", kNow - pick(10) * kDay);
  if (pick(10) < 2) task.set("scheduled", kNow + (pick(20) - 10) * kDay);
  if (pick(20) < 1) task.set("until", kNow + pick(200) * kDay);
  if (pick(20) < 1) task.setRaw("recur", "weekly");
  if (pick(4) < 1) task.setRaw("annotation_" + std::to_string(entry + 60), description);
  if (i > 0 && pick(10) < 1) task.setRaw("depends", uuids[static_cast<std::size_t>(pick(i))]);
  return task;
}

constexpr int kLoaded = 20000;

// A data folder whose pending.data holds kLoaded tasks; made once, removed at exit.
class DataFolder {
 public:
  DataFolder() {
    char pattern[] = "/tmp/orv-render-bench-XXXXXX";
    _path = mkdtemp(pattern);
    std::mt19937 random(42);
    std::vector<std::string> uuids;
    for (int i = 0; i < kLoaded; ++i) uuids.push_back(uuidText(random));
    std::ofstream out(_path + "/pending.data");
    for (int i = 0; i < kLoaded; ++i) out << makeTask(random, i, uuids).composeF4() << '\n';
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

// The built-in settings, the colour decision, and the tasks loaded once into the context's
// database, where the dependency columns look them up. Every size renders a prefix of the same
// list, so the sizes differ only in the rows shown.
std::vector<Task>& prepare(bool colour) {
  static DataFolder folder;
  setNowForTesting(kNow);
  context.config.clear();
  context.config.setDefaults();
  context.config.set("locking", "off");
  context.staticInitialization();
  context.clearMessages();
  context.determineColorUse = false;
  context.useColor = colour;
  initializeColorRules();
  if (context.tdb2.location != folder.path()) context.tdb2.set_location(folder.path());
  return context.tdb2.pending.get_tasks();
}

// The table as the next report makes it; the columns are made afresh each time, as a run does.
std::string renderOnce(std::vector<Task>& tasks, const std::vector<int>& sequence, bool colour) {
  ViewTask view;
  for (const char* spec : kColumnSpecs) view.addColumn(Column::factory(spec, "next"), false);
  view.setWidth(120);
  view.setHeaderColor(colour ? Color("underline") : Color());
  view.setEvenRowColor(colour ? Color("on gray2") : Color());
  return view.render(tasks, sequence);
}

void renderNext(benchmark::State& state, bool colour) {
  const int count = static_cast<int>(state.range(0));
  std::vector<Task>& tasks = prepare(colour);
  std::vector<int> sequence(static_cast<std::size_t>(count));
  std::iota(sequence.begin(), sequence.end(), 0);

  std::size_t bytes = 0;
  try {
    for (auto _ : state) {
      const std::string out = renderOnce(tasks, sequence, colour);
      bytes = out.size();
      benchmark::DoNotOptimize(out.data());
      context.clearMessages();
    }
  } catch (const std::string& error) {
    state.SkipWithError(error.c_str());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["bytes"] = static_cast<double>(bytes);
  clearNowForTesting();
}

void BM_render_next(benchmark::State& state) { renderNext(state, false); }
BENCHMARK(BM_render_next)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_render_next_colour(benchmark::State& state) { renderNext(state, true); }
BENCHMARK(BM_render_next_colour)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
