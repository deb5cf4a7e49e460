// Loading and committing the task database: pending.data of 10,000 and 100,000 tasks, read with
// working ids and the dependency scan, then one change (a rewrite) or one addition (an append)
// committed.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "tasks/TDB2.h"

namespace {

const char* const kWords[] = {"buy",  "milk", "call", "review", "report", "fix",   "garden",
                              "door", "plan", "trip", "Paris",  "email",  "notes", "tax"};
const char* const kProjects[] = {"Home", "Home.Garden", "Work", "Work.Reports", "Travel"};
const char* const kTags[] = {"next", "phone", "errand", "someday", "urgent"};

std::string uuidText(std::mt19937& random) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-4%03x-8%03x-%08x%04x",
                static_cast<unsigned>(random()), static_cast<unsigned>(random() & 0xFFFF),
                static_cast<unsigned>(random() & 0xFFF), static_cast<unsigned>(random() & 0xFFF),
                static_cast<unsigned>(random()), static_cast<unsigned>(random() & 0xFFFF));
  return text;
}

// A data folder whose pending.data holds `count` tasks; made once per size, removed at exit.
class DataFolder {
 public:
  explicit DataFolder(int count) {
    char pattern[] = "/tmp/orv-storage-bench-XXXXXX";
    _path = mkdtemp(pattern);
    std::mt19937 random(static_cast<unsigned>(count));
    std::vector<std::string> uuids;
    std::ofstream out(_path + "/pending.data");
    for (int i = 0; i < count; ++i) {
      Task task;
      uuids.push_back(uuidText(random));
      task.setRaw("uuid", uuids.back());
      task.setRaw("status", i % 20 == 0 ? "waiting" : "pending");
      std::string description;
      for (unsigned w = 0; w < 3 + random() % 6; ++w)
        description += std::string(w ? " " : "") + kWords[random() % 14];
      task.setRaw("description", description);
      const long entry = 1700000000 + static_cast<long>(random() % 31536000);
      task.set("entry", entry);
      task.set("modified", entry + 3600);
      task.setRaw("project", kProjects[random() % 5]);
      task.setRaw("tags", kTags[random() % 5]);
      task.setRaw("priority", i % 3 == 0 ? "H" : "L");
      if (i % 2 == 0) task.set("due", entry + 86400 * static_cast<long>(1 + random() % 60));
      if (i % 4 == 0) task.setRaw("annotation_" + std::to_string(entry + 60), description);
      if (i > 0 && i % 10 == 0) task.setRaw("depends", uuids[random() % uuids.size()]);
      out << task.composeF4() << '\n';
    }
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

const std::string& folderOf(int count) {
  static std::map<int, std::unique_ptr<DataFolder>> folders;
  auto& folder = folders[count];
  if (!folder) folder = std::make_unique<DataFolder>(count);
  return folder->path();
}

void prepareContext() {
  context.runGc = false;
  context.config.set("locking", "on");
}

void BM_LoadPending(benchmark::State& state) {
  prepareContext();
  const std::string& folder = folderOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto db = std::make_unique<TDB2>();
    db->set_location(folder);
    benchmark::DoNotOptimize(db->pending.get_tasks().data());
    // Freeing the tasks is timed apart: a run pays it once, at exit.
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadPending)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One changed task forces a rewrite of the whole file through a synced temporary file.
void BM_CommitOneChange(benchmark::State& state) {
  prepareContext();
  const std::string& folder = folderOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<TDB2>();
    db->set_location(folder);
    Task task = db->pending.get_tasks()[state.range(0) / 2];
    task.setRaw("description", "changed " + std::to_string(state.iterations()));
    db->pending.modify_task(task);
    state.ResumeTiming();
    db->commit();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommitOneChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One new task is appended; the cost should not grow with the file. The additions go to a copy
// of the folder, so that the other benchmarks keep their sizes.
void BM_CommitOneAddition(benchmark::State& state) {
  prepareContext();
  char pattern[] = "/tmp/orv-storage-bench-XXXXXX";
  const std::string copy = mkdtemp(pattern);
  std::filesystem::copy_file(folderOf(static_cast<int>(state.range(0))) + "/pending.data",
                             copy + "/pending.data");
  {
    TDB2 db;
    db.set_location(copy);
    db.pending.get_tasks();
    std::mt19937 random(7);
    for (auto _ : state) {
      Task task;
      task.setRaw("uuid", uuidText(random));
      task.setRaw("status", "pending");
      task.setRaw("description", "added");
      db.pending.add_task(task);
      db.commit();
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(copy, ignored);
}
BENCHMARK(BM_CommitOneAddition)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
