#include "expressions/Filter.h"

#include "app/Context.h"
#include "expressions/DOM.h"
#include "expressions/Dates.h"
#include "expressions/Eval.h"
#include "expressions/Variant.h"
#include "foundation/Timer.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"

ContextTask contextTask;

ContextTask& ContextTask::operator=(const Task& task) {
  // Assigning the handle's own task to itself is a harmless self-assignment.
  _own = task;
  _task = &_own;
  return *this;
}

void ContextTask::detach() {
  if (_task == &_own) return;
  _own = *_task;
  _task = &_own;
}

bool domSource(const std::string& name, Variant& value) {
  if (!context.dom.get(name, *contextTask, value)) return false;
  value.source(name);
  return true;
}

namespace {

// Runs the filter stopwatch for a scope, so a thrown evaluation error does not leave it running.
class FilterTime {
 public:
  FilterTime() { context.timerFilter.start(); }
  ~FilterTime() { context.timerFilter.stop(); }
  FilterTime(const FilterTime&) = delete;
  FilterTime& operator=(const FilterTime&) = delete;
  void pause() { context.timerFilter.stop(); }
  void resume() { context.timerFilter.start(); }
  // Reading a data file is the load stopwatch's time, not the filter's.
  std::vector<Task>& load(TF2& file) {
    pause();
    std::vector<Task>& tasks = file.get_tasks();
    resume();
    return tasks;
  }
};

// The FILTER arguments as the evaluator's tokens, in command-line order.
Eval::Tokens filterTokens() {
  Eval::Tokens tokens;
  for (const auto& arg : context.cli2._args)
    if (arg.hasTag("FILTER")) tokens.emplace_back(arg.getToken(), arg._lexer_type);
  return tokens;
}

// One compiled filter expression, evaluated against tasks in place: the context task points at
// each candidate and only matches are copied. When the pass ends the context task keeps a copy
// of the last candidate, so it never refers into a list that may change later.
class Pass {
 public:
  explicit Pass(const Eval::Tokens& tokens) {
    _eval.addSource(domSource);
    _eval.addSource(namedDates);
    if (context.config.getInteger("debug.parser") > 2) _eval.debug(true);
    _eval.compileExpression(tokens);
  }
  ~Pass() {
    _eval.debug(false);
    contextTask.detach();
  }
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;

  void run(const std::vector<Task>& input, std::vector<Task>& output) {
    for (const auto& task : input)
      if (matches(task)) output.push_back(task);
  }
  void run(std::vector<Task>& input, std::vector<Task*>& output) {
    for (auto& task : input)
      if (matches(task)) output.push_back(&task);
  }

 private:
  bool matches(const Task& task) {
    contextTask.point(task);
    Variant result;
    _eval.evaluateCompiledExpression(result);
    return result.get_bool();
  }

  // Nothing the lookups read changes while a filter runs, so a task the filter names (12.due)
  // is found and each attribute name is resolved once for the pass, not once per candidate.
  DOM::Cache _lookups{context.dom};
  Eval _eval;
};

bool hasTagged(const char* tag) {
  for (const auto& arg : context.cli2._args)
    if (arg.hasTag(tag)) return true;
  return false;
}

}  // namespace

Filter::Filter() = default;

Filter::~Filter() = default;

void Filter::subset(const std::vector<Task>& input, std::vector<Task>& output) {
  FilterTime time;
  _startCount = static_cast<int>(input.size());
  context.cli2.prepareFilter();

  const Eval::Tokens tokens = filterTokens();
  if (!tokens.empty()) {
    Pass pass(tokens);
    pass.run(input, output);
  } else {
    output = input;
  }

  _endCount = static_cast<int>(output.size());
  context.debug(format("Filtered {1} tasks --> {2} tasks [list subset]", _startCount, _endCount));
}

namespace {

void appendAll(std::vector<Task>& tasks, std::vector<Task>& output) {
  output.insert(output.end(), tasks.begin(), tasks.end());
}

void appendAll(std::vector<Task>& tasks, std::vector<Task*>& output) {
  output.reserve(output.size() + tasks.size());
  for (auto& task : tasks) output.push_back(&task);
}

}  // namespace

void Filter::subset(std::vector<Task>& output) { select(output); }

void Filter::subset(std::vector<Task*>& output) { select(output); }

template <typename Output>
void Filter::select(Output& output) {
  FilterTime time;
  context.cli2.prepareFilter();
  const Eval::Tokens tokens = filterTokens();
  TDB2& tdb2 = context.tdb2;

  if (tokens.empty()) {
    safety();
    const std::size_t before = output.size();
    time.pause();
    for (TF2* file : {&tdb2.pending, &tdb2.completed}) appendAll(file->get_tasks(), output);
    time.resume();
    _startCount = _endCount = static_cast<int>(output.size() - before);
    context.debug(
        format("Filtered {1} tasks --> {2} tasks [{3}]", _startCount, _endCount, "all tasks"));
    return;
  }

  std::vector<Task>& pending = time.load(tdb2.pending);
  _startCount = static_cast<int>(pending.size());
  Pass pass(tokens);
  output.clear();
  pass.run(pending, output);

  const bool pendingOnlyRule = pendingOnly();
  if (!pendingOnlyRule) {
    std::vector<Task>& completed = time.load(tdb2.completed);
    _startCount += static_cast<int>(completed.size());
    pass.run(completed, output);
  }

  _endCount = static_cast<int>(output.size());
  context.debug(format("Filtered {1} tasks --> {2} tasks [{3}]", _startCount, _endCount,
                       pendingOnlyRule ? "pending only" : "all tasks"));
}

bool Filter::hasFilter() const { return hasTagged("FILTER"); }

bool Filter::hasModifications() const { return hasTagged("MODIFICATION"); }

bool Filter::hasMiscellaneous() const { return hasTagged("MISCELLANEOUS"); }

bool Filter::pendingOnly() const {
  if (!context.config.getBoolean("gc")) return false;

  // A negation can select closed tasks even where the words name only open statuses
  // (! status:pending, status.not:pending), so it needs completed.data as much as "or" does.
  static const char* const kWidening[] = {"or", "xor", "not", "!", "!=", "!==", "!~"};
  bool widening = false;
  bool statusReference = false;
  bool openStatus = false;
  for (const auto& arg : context.cli2._args) {
    if (!arg.hasTag("FILTER")) continue;
    const std::string& raw = arg.attribute("raw");
    if (arg._lexer_type == Lexer::Type::op)
      for (const char* op : kWidening)
        if (raw == op) widening = true;
    if (arg._lexer_type == Lexer::Type::dom && arg.attribute("canonical") == "status")
      statusReference = true;
    if (raw == "pending" || raw == "waiting" || raw == "recurring") openStatus = true;
  }

  if (!context.cli2._uuid_list.empty() || widening) return false;
  if (statusReference) return openStatus;
  return !context.cli2._id_ranges.empty();
}

void Filter::safety() const {
  if (!_safety) return;
  for (const auto& arg : context.cli2._args) {
    if (!arg.hasTag("CMD")) continue;
    if (arg.hasTag("READONLY")) return;
    if (!context.config.getBoolean("allow.empty.filter"))
      throw std::string(
          "You did not specify a filter, and with the 'allow.empty.filter' value, no action is "
          "taken.");
    if (context.config.getBoolean("confirmation") &&
        confirm("This command has no filter, and will modify all tasks.  Are you sure?"))
      return;
    throw std::string("Command prevented from running.");
  }
}

void Filter::disableSafety() { _safety = false; }
