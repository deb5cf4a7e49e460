// Throughput of a compiled filter expression evaluated once per task, the way the task filter
// runs it over a whole data file.
#include <benchmark/benchmark.h>

#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "expressions/Dates.h"
#include "expressions/Eval.h"
#include "expressions/Filter.h"
#include "expressions/Variant.h"
#include "tasks/Task.h"

namespace {

// Only "milk" can satisfy the last term of kFilter, so changing this list changes the share of
// tasks that match.
const char* const kWords[] = {"buy",  "milk", "call", "review", "the",   "report", "fix",
                              "door", "plan", "trip", "to",     "email", "notes",  "tax"};
const char* const kProjects[] = {"Home", "Home.Garden", "Work", "Work.Reports", "Travel"};

// 100,000 pending tasks with a due date within a month of now, a project and a description.
const std::vector<Task>& tasks() {
  // Built by the first caller and kept until exit, so the task that contextTask points at outlives
  // each evaluation.
  static const std::vector<Task> list = [] {
    std::mt19937 random(42);
    // Due dates run from 7 days ago to just under 23 days ahead. About 10 days of that 30-day span
    // lie before now + 3d, so roughly a third of the tasks pass the date test. The seed fixes the
    // offsets, while the dates themselves move with the clock.
    const time_t start = std::time(nullptr) - 86400 * 7;
    std::vector<Task> out(100000);
    for (auto& task : out) {
      task.set("status", "pending");
      task.set("due", static_cast<long long>(start + random() % (86400 * 30)));
      task.set("project", kProjects[random() % 5]);
      std::string description;
      // Three to eight words: random() % 6 adds 0 to 5.
      for (int n = 3 + random() % 6; n > 0; --n) {
        if (!description.empty()) description += ' ';
        description += kWords[random() % (sizeof kWords / sizeof *kWords)];
      }
      task.set("description", description);
    }
    return out;
  }();
  return list;
}

// Stands in for the attribute lookup: reads the task under evaluation, dates as dates.
bool attributeSource(const std::string& name, Variant& value) {
  // Needs contextTask to point at a task already. False means that the task has no such attribute,
  // as with the name now, which is left to namedDates.
  const auto found = contextTask->data.find(name);
  if (found == contextTask->data.end()) return false;
  // The stored text must be a number, or std::stol throws; tasks() sets due from an integer.
  if (name == "due")
    value = Variant(std::stol(found->second.str()), Variant::type_date);
  else
    value = Variant(found->second.view());
  value.source(name);
  return true;
}

// ( due < now + 3d and project = Home ) or description ~ 'milk'
const Eval::Tokens kFilter = {
    {"(", Lexer::Type::op},
    {"due", Lexer::Type::dom},
    {"<", Lexer::Type::op},
    {"now", Lexer::Type::identifier},
    {"+", Lexer::Type::op},
    {"3d", Lexer::Type::duration},
    {"and", Lexer::Type::op},
    {"project", Lexer::Type::dom},
    {"=", Lexer::Type::op},
    {"Home", Lexer::Type::identifier},
    {")", Lexer::Type::op},
    {"or", Lexer::Type::op},
    {"description", Lexer::Type::dom},
    {"~", Lexer::Type::op},
    {"'milk'", Lexer::Type::string},
};

void BM_EvalCompiledFilter(benchmark::State& state) {
  const std::vector<Task>& list = tasks();
  Eval eval;
  eval.addSource(attributeSource);
  eval.addSource(namedDates);
  // Compiled once, after both sources are added and before the timed loop, so the loop measures
  // evaluation alone.
  eval.compileExpression(kFilter);

  std::size_t matches = 0;
  Variant result;
  for (auto _ : state) {
    // Reset on each pass, so the counter reports the matches of one pass over the list and not a
    // sum that grows with the iterations.
    matches = 0;
    for (const auto& task : list) {
      // Must come before the evaluation: attributeSource gets no task as an argument and reads
      // whatever contextTask points at.
      contextTask.point(task);
      eval.evaluateCompiledExpression(result);
      if (result.get_bool()) ++matches;
    }
    benchmark::DoNotOptimize(matches);
  }
  // An item is one task evaluated, so the rate can be compared with lists of another length.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(list.size()));
  state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_EvalCompiledFilter)->Unit(benchmark::kMillisecond);

// Arithmetic alone: the evaluator's own loop, with no sources answering.
void BM_EvalCompiledArithmetic(benchmark::State& state) {
  Eval eval;
  // The minus follows an operator, so it is a negation: (2 + 3) * -4.5 gives -22.5, and -22.5 < 10
  // is true.
  eval.compileExpression(Eval::Tokens{{"(", Lexer::Type::op},
                                      {"2", Lexer::Type::number},
                                      {"+", Lexer::Type::op},
                                      {"3", Lexer::Type::number},
                                      {")", Lexer::Type::op},
                                      {"*", Lexer::Type::op},
                                      {"-", Lexer::Type::op},
                                      {"4.5", Lexer::Type::number},
                                      {"<", Lexer::Type::op},
                                      {"10", Lexer::Type::number}});
  Variant result;
  for (auto _ : state) {
    eval.evaluateCompiledExpression(result);
    benchmark::DoNotOptimize(result);
  }
  // Here an item is one evaluation of the whole expression.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_EvalCompiledArithmetic);

}  // namespace
