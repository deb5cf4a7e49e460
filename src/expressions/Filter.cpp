#include "expressions/Filter.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/Context.h"
#include "expressions/DOM.h"
#include "expressions/Dates.h"
#include "expressions/Eval.h"
#include "expressions/Lexer.h"
#include "expressions/Variant.h"
#include "foundation/Parallel.h"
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

// An id range of the command line's selection, both ends included.
struct IdRange {
  long long low;
  long long high;
};

// An id bound as the selection writes it: bare decimal digits without a leading zero, small
// enough that the expression reads it as the same integer.
bool idBound(const std::string& text, long long& value) {
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// True when the filter is nothing but the command line's selection of ids, exactly as
// prepareFilter writes it, "( ( id == 3 ) or ( id >= 1 and id <= 2 ) )", in any number of
// enclosing parentheses; `ranges` then holds the ranges it selects.
bool onlyIdSelection(const Eval::Tokens& tokens, std::vector<IdRange>& ranges) {
  const auto& cli = context.cli2;
  if (cli._id_ranges.empty() || !cli._uuid_list.empty()) return false;
  Eval::Tokens expected;
  expected.reserve(tokens.size());
  auto add = [&expected](const std::string& text, Lexer::Type type) {
    expected.emplace_back(text, type);
  };
  auto comparison = [&add](const char* op, const std::string& value) {
    add("id", Lexer::Type::dom);
    add(op, Lexer::Type::op);
    add(value, Lexer::Type::number);
  };
  ranges.clear();
  add("(", Lexer::Type::op);
  for (std::size_t i = 0; i < cli._id_ranges.size(); ++i) {
    const auto& [first, last] = cli._id_ranges[i];
    long long from = 0;
    long long to = 0;
    if (!idBound(first, from) || !idBound(last, to)) return false;
    if (i) add("or", Lexer::Type::op);
    add("(", Lexer::Type::op);
    if (first == last) {
      comparison("==", first);
    } else {
      const bool upwards = from <= to;
      comparison(">=", upwards ? first : last);
      add("and", Lexer::Type::op);
      comparison("<=", upwards ? last : first);
    }
    add(")", Lexer::Type::op);
    ranges.push_back({std::min(from, to), std::max(from, to)});
  }
  add(")", Lexer::Type::op);
  // The command line's filter may stand in parentheses of its own.
  const Eval::Tokens::value_type open("(", Lexer::Type::op);
  const Eval::Tokens::value_type close(")", Lexer::Type::op);
  for (std::size_t outer = 0; tokens.size() >= expected.size() + 2 * outer; ++outer) {
    const auto begin = tokens.begin() + static_cast<std::ptrdiff_t>(outer);
    const auto end = tokens.end() - static_cast<std::ptrdiff_t>(outer);
    if (std::equal(begin, end, expected.begin(), expected.end())) return true;
    if (*begin != open || *(end - 1) != close) return false;
  }
  return false;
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
    _eval.readTasksInPlace();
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
  void run(const std::vector<Task*>& input, std::vector<Task*>& output) {
    for (Task* task : input)
      if (matches(*task)) output.push_back(task);
  }

  // As run, for the stored tasks. A pure expression is judged on the thread pool first; only
  // the tasks it cannot judge are evaluated here, and the matches are kept in order.
  template <typename Output>
  void runStored(std::vector<Task>& input, Output& output) {
    if (parallel::chunksFor(input.size()) == 1 || !_eval.pure()) {
      for (auto& task : input)
        if (matches(task)) keep(task, output);
      return;
    }
    enum Verdict : char { no, yes, unknown };
    std::vector<char> verdicts(input.size());
    parallel::forChunks(input.size(), [&](std::size_t, std::size_t begin, std::size_t end) {
      Eval::PureScratch scratch = _eval.pureScratch();
      for (std::size_t i = begin; i < end; ++i) {
        bool known = false;
        const bool truth = _eval.evaluatePure(input[i], scratch, known);
        verdicts[i] = known ? (truth ? yes : no) : unknown;
      }
    });
    for (std::size_t i = 0; i < input.size(); ++i)
      if (verdicts[i] == unknown ? matches(input[i]) : verdicts[i] == yes) keep(input[i], output);
    // The context task ends on the last candidate, as after an evaluation of each.
    contextTask.point(input.back());
  }

  // As run, for an expression that is only the command line's id ranges: each task's id is
  // compared directly, as the expression compares it, instead of evaluating the expression.
  template <typename Output>
  void runIds(std::vector<Task>& input, Output& output, const std::vector<IdRange>& ranges) {
    for (auto& task : input) {
      // The id of a task without attributes is not read as the id; the expression decides.
      if (task.data.empty() ? matches(task) : inRanges(task.id, ranges)) keep(task, output);
    }
    // The context task ends on the last candidate, as after an evaluation of each.
    if (!input.empty()) contextTask.point(input.back());
  }

 private:
  static bool inRanges(int id, const std::vector<IdRange>& ranges) {
    for (const IdRange& range : ranges)
      if (id >= range.low && id <= range.high) return true;
    return false;
  }
  static void keep(Task& task, std::vector<Task>& output) { output.push_back(task); }
  static void keep(Task& task, std::vector<Task*>& output) { output.push_back(&task); }

  bool matches(const Task& task) {
    contextTask.point(task);
    return _eval.evaluateCompiledBoolean();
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

template <typename Item>
void Filter::listSubset(const std::vector<Item>& input, std::vector<Item>& output) {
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

void Filter::subset(const std::vector<Task>& input, std::vector<Task>& output) {
  listSubset(input, output);
}

void Filter::subset(const std::vector<Task*>& input, std::vector<Task*>& output) {
  listSubset(input, output);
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
  // Selecting by id alone (`orv 17 done`) compares ids without evaluating per task; with the
  // parser's trace on, the evaluation is what is asked to be seen.
  std::vector<IdRange> ranges;
  const bool byIds =
      context.config.getInteger("debug.parser") <= 2 && onlyIdSelection(tokens, ranges);
  auto run = [&](std::vector<Task>& tasks) {
    if (byIds)
      pass.runIds(tasks, output, ranges);
    else
      pass.runStored(tasks, output);
  };
  output.clear();
  run(pending);

  const bool pendingOnlyRule = pendingOnly();
  if (!pendingOnlyRule) {
    std::vector<Task>& completed = time.load(tdb2.completed);
    _startCount += static_cast<int>(completed.size());
    run(completed);
  }

  _endCount = static_cast<int>(output.size());
  context.debug(format("Filtered {1} tasks --> {2} tasks [{3}]", _startCount, _endCount,
                       pendingOnlyRule ? "pending only" : "all tasks"));
}

bool Filter::hasFilter() const { return hasTagged("FILTER"); }

bool Filter::hasModifications() const { return hasTagged("MODIFICATION"); }

bool Filter::hasMiscellaneous() const { return hasTagged("MISCELLANEOUS"); }

namespace {

// Decides whether a filter expression can only be true of an open task (pending, waiting,
// recurring), reading the FILTER words as the evaluator groups them: "xor" loosest, then "or",
// then "and", then the comparisons. Only a status compared equal to an open status, or an id
// of the command line's own selection (closed tasks carry none), makes a term open; "and" is
// open when either side is, "or" and "xor" when both are, a negation never. Anything it does
// not follow counts as able to select a closed task.
class OpenOnly {
 public:
  OpenOnly(const std::vector<const A2*>& words, bool ids) : _words(words), _ids(ids) {}

  bool decide() {
    const bool open = loosest();
    return _failed || _at != _words.size() ? false : open;
  }

 private:
  bool loosest() {
    bool open = either();
    while (junction("xor")) open = either() && open;
    return open;
  }
  bool either() {
    bool open = both();
    while (junction("or")) open = both() && open;
    return open;
  }
  bool both() {
    bool open = term();
    while (junction("and")) open = term() || open;
    return open;
  }

  // The words up to the next junction or closing parenthesis of this level.
  bool term() {
    const std::size_t begin = _at;
    if (is(begin, "(")) {
      ++_at;
      const bool open = loosest();
      if (!is(_at, ")")) return fail();
      ++_at;
      if (atTermEnd()) return open;
      // A group compared or combined with more words is no longer a simple condition.
      _at = begin;
    }
    int depth = 0;
    while (_at < _words.size()) {
      if (is(_at, "(")) {
        ++depth;
      } else if (is(_at, ")")) {
        if (depth == 0) break;
        --depth;
      } else if (depth == 0 && isJunction(_at)) {
        break;
      }
      ++_at;
    }
    if (depth != 0 || _at == begin) return fail();
    return _at - begin == 3 &&
           openComparison(*_words[begin], *_words[begin + 1], *_words[begin + 2]);
  }

  bool openComparison(const A2& left, const A2& op, const A2& right) const {
    if (left._lexer_type != Lexer::Type::dom || op._lexer_type != Lexer::Type::op) return false;
    const std::string& name = left.attribute("canonical");
    const std::string& compare = op.attribute("raw");
    const std::string& value = right.attribute("raw");
    if (name == "status" || (name.empty() && left.attribute("raw") == "status"))
      return (compare == "=" || compare == "==") && right._lexer_type != Lexer::Type::op &&
             (value == "pending" || value == "waiting" || value == "recurring");
    return _ids && left.attribute("raw") == "id" && right._lexer_type == Lexer::Type::number &&
           (compare == "==" || compare == ">=" || compare == "<=");
  }

  bool is(std::size_t at, const char* text) const {
    return at < _words.size() && _words[at]->_lexer_type == Lexer::Type::op &&
           _words[at]->attribute("raw") == text;
  }
  bool isJunction(std::size_t at) const { return is(at, "and") || is(at, "or") || is(at, "xor"); }
  bool atTermEnd() const { return _at == _words.size() || is(_at, ")") || isJunction(_at); }
  bool junction(const char* text) {
    if (!is(_at, text)) return false;
    ++_at;
    return true;
  }
  bool fail() {
    _failed = true;
    _at = _words.size();
    return false;
  }

  const std::vector<const A2*>& _words;
  const bool _ids;
  std::size_t _at{0};
  bool _failed{false};
};

}  // namespace

bool Filter::pendingOnly() const {
  if (!context.config.getBoolean("gc")) return false;
  if (!context.cli2._uuid_list.empty()) return false;
  std::vector<const A2*> words;
  for (const auto& arg : context.cli2._args)
    if (arg.hasTag("FILTER")) words.push_back(&arg);
  // An id of the command line names a pending task only: loading gives closed tasks none.
  return OpenOnly(words, !context.cli2._id_ranges.empty()).decide();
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
