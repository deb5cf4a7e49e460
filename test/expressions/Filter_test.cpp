/*
 * Checks which tasks a command line selects, from a small database on disk or from a given list,
 * and what the selection reads, asks and logs on the way. A test lets the command line analyser
 * sort the words, and Filter then builds an expression from them and judges each candidate, with
 * the global context task standing for the one being judged. Much of the work is comparison:
 * copies against pointers, id lookup against evaluation, pooled against serial runs, and reading
 * tasks directly against going through Variants must agree, down to the errors thrown. The
 * context, the clock, the search flags and the lexer's attributes are global, so the fixture and
 * the tests put them back.
 */
#include "expressions/Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CLI2.h"
#include "app/Config.h"
#include "app/Context.h"
#include "commands/Command.h"
#include "expressions/Dates.h"
#include "expressions/Eval.h"
#include "expressions/Lexer.h"
#include "expressions/Variant.h"
#include "foundation/Parallel.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/columns/Column.h"

namespace {

// 2025-06-15T15:06:40 UTC, the fixture's present. Against it the due date 1750100000 lies 100000
// seconds ahead, the wait date 1760000000 is still to come and the end date 1700000000 is long
// past.
constexpr time_t kNow = 1750000000;

// A command that does nothing and only carries its flags. They decide how the words after it are
// sorted, into modifications or miscellaneous ones, and whether running it without a filter is
// treated as a change that needs confirming.
class FakeCommand : public Command {
 public:
  FakeCommand(const std::string& keyword, bool readOnly, bool filter, bool modifications,
              bool miscellaneous) {
    _keyword = keyword;
    _read_only = readOnly;
    _accepts_filter = filter;
    _accepts_modifications = modifications;
    _accepts_miscellaneous = miscellaneous;
  }
  int execute(std::string&) override { return 0; }
};

// Registered with the analyser in SetUp, so that words such as due.before:eoy or
// status.not:pending are taken as an attribute with a modifier.
constexpr const char* kModifiers[] = {
    "before", "under",      "below",  "after",    "over",  "above", "none",
    "any",    "is",         "equals", "isnt",     "not",   "has",   "contains",
    "hasnt",  "startswith", "left",   "endswith", "right", "word",  "noword"};

// Answers questions from a text while it lives, and keeps what was asked off the test output.
class Answers {
 public:
  // The old buffer of std::cin is saved by the initialiser list before the body replaces it. From
  // then on a read from std::cin consumes the given text, and an empty text acts as the end of
  // input.
  explicit Answers(const std::string& text) : _input(text), _saved(std::cin.rdbuf()) {
    std::cin.rdbuf(_input.rdbuf());
    std::cin.clear();
    testing::internal::CaptureStdout();
  }
  // Ends a capture that is still running, since the rest of the test output would otherwise stay
  // redirected. std::cin gets its own buffer back here, before the member stream it was borrowing
  // is destroyed.
  ~Answers() {
    asked();
    std::cin.rdbuf(_saved);
    std::cin.clear();
  }
  // Not copyable: a second object would end the same capture and restore std::cin a second time.
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;

  // What was written to standard output so far; only the first call sees it.
  std::string asked() {
    // A capture can be collected only once, so the flag guards both a repeated call and the
    // destructor. Calling this also lets later output through to the console again.
    if (!_capturing) return "";
    _capturing = false;
    return testing::internal::GetCapturedStdout();
  }

 private:
  std::istringstream _input;
  std::streambuf* _saved;
  bool _capturing{true};
};

// Builds a small working context: four commands, the real columns, an analyser that knows their
// names, and a database of five tasks in a scratch directory.
class FilterTest : public ::testing::Test {
 protected:
  // Order matters: the commands and columns must exist before the analyser is filled, because the
  // loops below register exactly the names found in those two maps.
  void SetUp() override {
    resetContext();
    context.runGc = false;
    setNowForTesting(kNow);
    // A static member that resetContext is not relied on to restore, so its value is saved before
    // being overwritten and returned in TearDown.
    savedMinimum = CLI2::minimumMatchLength;
    CLI2::minimumMatchLength = 2;
    context.config.set("sugar", "yes");
    context.config.set("gc", "on");
    context.config.set("allow.empty.filter", "yes");
    context.config.set("confirmation", "yes");
    context.config.set("default.command", "list");

    // "list" is the only read-only command here. "done" and "modify" accept modifications and
    // "denotate" accepts miscellaneous words, which the safety and category tests depend on. The
    // objects are plain pointers that TearDown deletes.
    context.commands["list"] = new FakeCommand("list", true, true, false, false);
    context.commands["done"] = new FakeCommand("done", false, true, true, false);
    context.commands["modify"] = new FakeCommand("modify", false, true, true, false);
    context.commands["denotate"] = new FakeCommand("denotate", false, true, false, true);
    Column::factory(context.columns);
    // The lexer needs the attribute names and their types to recognise words such as project:Home.
    // The map is static and is extended here, so a copy is kept first.
    savedAttributes = Lexer::attributes;
    for (const auto& entry : context.columns) Lexer::attributes[entry.first] = entry.second->type();

    context.cli2 = CLI2();
    for (const auto& entry : context.commands) context.cli2.entity("cmd", entry.first);
    for (const auto& entry : context.columns) context.cli2.entity("attribute", entry.first);
    for (const char* modifier : kModifiers) context.cli2.entity("modifier", modifier);

    // Ids 1-3 in pending.data; 4 completed and 5 deleted in completed.data.
    writeFile(dir.file("pending.data"),
              taskLine(1, "pending", "due:\"1750100000\"", "") + "\n" +
                  taskLine(2, "pending", "project:\"Work\"") + "\n" +
                  taskLine(3, "waiting", "project:\"Home\"", "wait:\"1760000000\"") + "\n");
    writeFile(dir.file("completed.data"),
              taskLine(4, "completed", "end:\"1700000000\" project:\"Home\" tags:\"shop\"") + "\n" +
                  taskLine(5, "deleted", "end:\"1700000000\"") + "\n");
    // This only tells the database where its files are. They are read when a selection needs them,
    // which the tests observe through tasksLoaded.
    context.tdb2.set_location(dir.path());
  }
  // The commands and columns are deleted and their maps emptied at once, so the context is not
  // left with dangling pointers. Replacing the context task also drops a reference a test may have
  // left to a task of its own.
  void TearDown() override {
    for (auto& entry : context.commands) delete entry.second;
    context.commands.clear();
    for (auto& entry : context.columns) delete entry.second;
    context.columns.clear();
    context.tdb2.clear();
    contextTask = Task();
    CLI2::minimumMatchLength = savedMinimum;
    Lexer::attributes = savedAttributes;
    clearNowForTesting();
    resetContext();
    context.runGc = true;
  }

  // The command line of these words, in place of any earlier one.
  static void analyze(const std::vector<std::string>& words) {
    // The analyser is reused from one case to the next, so both the sorted and the original words
    // are dropped. The word added first stands where a command line has the program's name.
    context.cli2._args.clear();
    context.cli2._original_args.clear();
    context.cli2.add("orv");
    for (const auto& word : words) context.cli2.add(word);
    context.cli2.analyze();
  }

  // The descriptions of the tasks, in order, joined by commas.
  static std::string descriptions(const std::vector<Task>& tasks) {
    // A task without a description adds an empty text, so a blank task at the front shows up as a
    // leading comma. The tests use this to tell appending from replacing.
    std::vector<std::string> texts;
    for (const auto& task : tasks) texts.push_back(task.get("description"));
    std::string joined;
    join(joined, ",", texts);
    return joined;
  }

  // A selection ends by logging how many tasks it considered and kept, and the tests read that
  // summary from here.
  static std::string lastDebugLine() {
    return context.debugMessages.empty() ? "" : context.debugMessages.back();
  }

  ScratchDir dir;
  int savedMinimum{3};
  std::map<std::string, std::string> savedAttributes;
};

std::string joinWords(const std::vector<std::string>& words) {
  std::string joined;
  join(joined, " ", words);
  return joined;
}

}  // namespace

// Assigning makes a copy that later changes to the task do not reach; pointing refers to the task
// itself, so changes show through. Detaching turns the reference into a copy of the current state:
// "seen" remains although the task goes on to "unseen".
TEST(ContextTaskTest, AssignmentCopiesAndPointingRefers) {
  Task task;
  task.setRaw("description", "before");
  contextTask = task;
  task.setRaw("description", "after");
  EXPECT_EQ(contextTask->get("description"), "before");

  contextTask.point(task);
  EXPECT_EQ(&*contextTask, &task);
  task.setRaw("description", "seen");
  EXPECT_EQ(contextTask->get("description"), "seen");

  contextTask.detach();
  EXPECT_NE(&*contextTask, &task);
  task.setRaw("description", "unseen");
  EXPECT_EQ((*contextTask).get("description"), "seen");

  // Assigning the held task to itself must not lose its contents. This test has no fixture, so it
  // also clears the global context task on its own in the last line.
  contextTask = *contextTask;
  EXPECT_EQ(contextTask->get("description"), "seen");
  contextTask = Task();
}

// The source accepts the abbreviation "pro" for project and records the name as it was written,
// not the full one.
TEST_F(FilterTest, DomSourceReadsTheContextTaskAndNamesTheSource) {
  Task task;
  task.setRaw("project", "Home");
  task.setRaw("status", "pending");
  contextTask.point(task);

  Variant value;
  ASSERT_TRUE(domSource("pro", value));
  EXPECT_EQ(value.get_string(), "Home");
  EXPECT_EQ(value.source(), "pro");

  // "eow" names a date, not an attribute. The source has to refuse it and leave the value, its
  // type and its recorded source alone, so that a date source asked next can answer.
  Variant untouched(7);
  EXPECT_FALSE(domSource("eow", untouched));
  EXPECT_EQ(untouched.type(), Variant::type_integer);
  EXPECT_EQ(untouched.get_integer(), 7);
  EXPECT_EQ(untouched.source(), "");
  // Lets go of the local task before it is destroyed.
  contextTask = Task();
}

// Checks the matches and also the work done to find them. Reading completed.data can be skipped
// only when the filter rules out closed tasks, so each row states whether that file was loaded;
// the first number in the log line is 3 for the pending file alone and 5 for both.
TEST_F(FilterTest, DatabaseSubsetMatchesAndReadsCompletedOnlyWhenNeeded) {
  struct Case {
    std::vector<std::string> words;
    const char* matches;
    const char* debug;
    bool readsCompleted;
  };
  // Three rows show the rule at work. status:pending alone stays with the pending file.
  // "status:pending or project:Home" must read both, since task 4 is completed and matches by its
  // project. A double negation selects only pending tasks but still reads both files, as the
  // negations are not cancelled against each other. In the last row, project:3.project stands for
  // the project of task 3, Home.
  const std::vector<Case> cases = {
      {{"project:Home", "list"}, "task 3,task 4", "Filtered 5 tasks --> 2 tasks [all tasks]", true},
      {{"+shop", "list"}, "task 4", "Filtered 5 tasks --> 1 tasks [all tasks]", true},
      {{"status:pending", "list"},
       "task 1,task 2",
       "Filtered 3 tasks --> 2 tasks [pending only]",
       false},
      {{"status:completed", "list"}, "task 4", "Filtered 5 tasks --> 1 tasks [all tasks]", true},
      {{"2", "list"}, "task 2", "Filtered 3 tasks --> 1 tasks [pending only]", false},
      {{"1-2", "modify"}, "task 1,task 2", "Filtered 3 tasks --> 2 tasks [pending only]", false},
      {{"status:pending", "or", "status:completed", "list"},
       "task 1,task 2,task 4",
       "Filtered 5 tasks --> 3 tasks [all tasks]",
       true},
      {{"1", "or", "project:Home", "list"},
       "task 1,task 3,task 4",
       "Filtered 5 tasks --> 3 tasks [all tasks]",
       true},
      {{uuidOf(4), "list"}, "task 4", "Filtered 5 tasks --> 1 tasks [all tasks]", true},
      {{"status:waiting", "project:Home", "list"},
       "task 3",
       "Filtered 3 tasks --> 1 tasks [pending only]",
       false},
      {{"due.before:eoy", "list"}, "task 1", "Filtered 5 tasks --> 1 tasks [all tasks]", true},
      // Negations select closed tasks even where only open statuses are named.
      {{"!", "(", "status:pending", ")", "list"},
       "task 3,task 4,task 5",
       "Filtered 5 tasks --> 3 tasks [all tasks]",
       true},
      {{"!", "status:pending", "list"},
       "task 3,task 4,task 5",
       "Filtered 5 tasks --> 3 tasks [all tasks]",
       true},
      {{"status.not:pending", "list"},
       "task 3,task 4,task 5",
       "Filtered 5 tasks --> 3 tasks [all tasks]",
       true},
      {{"status.isnt:waiting", "status.isnt:pending", "list"},
       "task 4,task 5",
       "Filtered 5 tasks --> 2 tasks [all tasks]",
       true},
      // A negation or a junction widens the filter only where it touches the status.
      {{"status:pending", "description.hasnt:1", "list"},
       "task 2",
       "Filtered 3 tasks --> 1 tasks [pending only]",
       false},
      {{"status:pending", "-shop", "list"},
       "task 1,task 2",
       "Filtered 3 tasks --> 2 tasks [pending only]",
       false},
      {{"status:pending", "project.not:Work", "list"},
       "task 1",
       "Filtered 3 tasks --> 1 tasks [pending only]",
       false},
      {{"status:pending", "(", "project:Work", "or", "+shop", ")", "list"},
       "task 2",
       "Filtered 3 tasks --> 1 tasks [pending only]",
       false},
      {{"status:pending", "or", "status:waiting", "list"},
       "task 1,task 2,task 3",
       "Filtered 3 tasks --> 3 tasks [pending only]",
       false},
      {{"(", "status:pending", "or", "status:waiting", ")", "project:Home", "list"},
       "task 3",
       "Filtered 3 tasks --> 1 tasks [pending only]",
       false},
      {{"1,2", "list"}, "task 1,task 2", "Filtered 3 tasks --> 2 tasks [pending only]", false},
      {{"status:pending", "or", "project:Home", "list"},
       "task 1,task 2,task 3,task 4",
       "Filtered 5 tasks --> 4 tasks [all tasks]",
       true},
      {{"status:pending", "xor", "+shop", "list"},
       "task 1,task 2,task 4",
       "Filtered 5 tasks --> 3 tasks [all tasks]",
       true},
      {{"!", "!", "status:pending", "list"},
       "task 1,task 2",
       "Filtered 5 tasks --> 2 tasks [all tasks]",
       true},
      {{"status.isnt:completed", "list"},
       "task 1,task 2,task 3,task 5",
       "Filtered 5 tasks --> 4 tasks [all tasks]",
       true},
      // An open status named outside the status comparison selects no file.
      {{"status:completed", "-pending", "list"},
       "task 4",
       "Filtered 5 tasks --> 1 tasks [all tasks]",
       true},
      {{"status:deleted", "description.hasnt:waiting", "list"},
       "task 5",
       "Filtered 5 tasks --> 1 tasks [all tasks]",
       true},
      // A task the filter names is read from the database.
      {{"project:3.project", "list"},
       "task 3,task 4",
       "Filtered 5 tasks --> 2 tasks [all tasks]",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joinWords(c.words));
    // The database is emptied for each case. Otherwise a completed file loaded by an earlier row
    // would still count as loaded and hide what this row reads.
    context.tdb2.clear();
    context.tdb2.set_location(dir.path());
    context.debugMessages.clear();
    analyze(c.words);

    Filter filter;
    // Starts with a blank task in the output. With a filter, the database form replaces what was
    // there, so the blank one must be gone from the expected descriptions.
    std::vector<Task> output{Task()};
    filter.subset(output);
    EXPECT_EQ(descriptions(output), c.matches);
    EXPECT_EQ(lastDebugLine(), c.debug);
    EXPECT_EQ(context.tdb2.completed.tasksLoaded, c.readsCompleted);

    // The in-place form selects the same tasks, as the database's own.
    std::vector<Task*> inPlace{nullptr};
    Filter again;
    again.subset(inPlace);
    std::vector<Task> copies;
    for (Task* task : inPlace) {
      ASSERT_NE(task, nullptr);
      copies.push_back(*task);
      // Compares addresses, not contents: each pointer has to lead to an element of one of the two
      // files' task vectors. Such a pointer is good only while those vectors are left as they are,
      // so it must not be kept across a clear or a reload.
      bool stored = false;
      for (TF2* file : {&context.tdb2.pending, &context.tdb2.completed})
        for (const Task& held : file->tasks) stored = stored || &held == task;
      EXPECT_TRUE(stored);
    }
    EXPECT_EQ(descriptions(copies), c.matches);
  }
}

// A filter of ids alone is answered by comparing ids; it selects what evaluating the
// expression for each task selects (the parser's trace turns the evaluation back on), in both
// forms, with and without garbage collection (closed tasks then carry id 0 and are read too).
TEST_F(FilterTest, IdSelectionSelectsAsTheEvaluatedExpression) {
  // Each row is run twice, once by comparing ids and once by evaluating, and has to give the same
  // tasks and the same summary line.
  struct Case {
    std::vector<std::string> words;
    bool gc;
    const char* matches;
  };
  // The matches follow the order of the database, not of the words: "3 1" gives tasks 1 and 3. A
  // range may be given backwards, so 3-2 means 2 to 3, and a leading zero does not matter. With
  // collection off, id 0 selects the closed tasks 4 and 5. In the last row the plain 3 counts as
  // true, so all five tasks match.
  const std::vector<Case> cases = {
      {{"2", "list"}, true, "task 2"},
      {{"1-2", "modify"}, true, "task 1,task 2"},
      {{"3-2", "list"}, true, "task 2,task 3"},
      {{"1,3", "list"}, true, "task 1,task 3"},
      {{"3", "1", "list"}, true, "task 1,task 3"},
      {{"(", "2", ")", "list"}, true, "task 2"},
      {{"7", "list"}, true, ""},
      {{"0", "list"}, false, "task 4,task 5"},
      {{"0-1", "list"}, false, "task 1,task 4,task 5"},
      {{"02", "list"}, true, "task 2"},
      {{"2", "+shop", "list"}, false, ""},
      // The second number follows an operator, so it is a value, not an id: no id selection.
      {{"2", "or", "3", "list"}, true, "task 1,task 2,task 3,task 4,task 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joinWords(c.words));
    context.config.set("gc", c.gc ? "on" : "off");
    std::vector<std::string> seen;
    for (const char* trace : {"0", "3"}) {
      // The level must be set before the filter runs, because it decides which of the two ways is
      // taken: at 0 the ids are compared, at 3 the expression is evaluated.
      context.config.set("debug.parser", trace);
      context.tdb2.clear();
      context.tdb2.set_location(dir.path());
      context.debugMessages.clear();
      analyze(c.words);
      Filter filter;
      std::vector<Task> output;
      filter.subset(output);
      EXPECT_EQ(descriptions(output), c.matches);
      seen.push_back(lastDebugLine());
      Filter again;
      std::vector<Task*> inPlace;
      again.subset(inPlace);
      EXPECT_EQ(inPlace.size(), output.size());
      // The context task is left on a copy of the last candidate either way.
      const std::vector<Task>& last = context.tdb2.completed.tasksLoaded
                                          ? context.tdb2.completed.tasks
                                          : context.tdb2.pending.tasks;
      // Comparing ids needs no context task, yet it must leave one behind exactly as the
      // evaluation does. The last candidate comes from the completed file when that was loaded and
      // from the pending file otherwise.
      EXPECT_EQ(contextTask->get("uuid"), last.back().get("uuid"));
    }
    EXPECT_EQ(seen[0], seen[1]);
  }
  context.config.set("debug.parser", "0");
}

// The same words read only the pending file in the tests above. With collection off that shortcut
// is not taken: both files are read, the log counts 5 candidates, and the match stays the same.
TEST_F(FilterTest, PendingOnlyNeedsGarbageCollection) {
  context.config.set("gc", "off");
  analyze({"2", "list"});
  Filter filter;
  std::vector<Task> output;
  filter.subset(output);
  EXPECT_FALSE(filter.pendingOnly());
  EXPECT_EQ(descriptions(output), "task 2");
  EXPECT_EQ(lastDebugLine(), "Filtered 5 tasks --> 1 tasks [all tasks]");
}

// Without a filter the database form appends instead of replacing: the blank task put into the
// output beforehand survives as the leading comma. The command is read-only, so no question is
// asked.
TEST_F(FilterTest, WithoutFilterReadOnlyCommandGetsEveryTaskAppended) {
  analyze({"list"});
  Filter filter;
  std::vector<Task> output{Task()};
  filter.subset(output);
  EXPECT_EQ(descriptions(output), ",task 1,task 2,task 3,task 4,task 5");
  EXPECT_EQ(lastDebugLine(), "Filtered 5 tasks --> 5 tasks [all tasks]");
}

// The rows follow the order of the checks. A forbidden empty filter is refused whatever the answer
// would be, switched-off confirmation refuses without asking, and an answer of "no" or no answer
// at all counts as a refusal.
TEST_F(FilterTest, SafetyStopsAChangingCommandWithoutFilter) {
  struct Case {
    const char* allowEmpty;
    const char* confirmation;
    const char* answer;
    const char* error;
  };
  const Case cases[] = {
      {"no", "yes", "yes\n",
       "You did not specify a filter, and with the 'allow.empty.filter' value, no action is "
       "taken."},
      {"yes", "no", "yes\n", "Command prevented from running."},
      {"yes", "yes", "no\n", "Command prevented from running."},
      {"yes", "yes", "", "Command prevented from running."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.allowEmpty) + " " + c.confirmation + " " + c.answer);
    context.tdb2.clear();
    context.tdb2.set_location(dir.path());
    context.config.set("allow.empty.filter", c.allowEmpty);
    context.config.set("confirmation", c.confirmation);
    analyze({"done"});

    Answers answers(c.answer);
    Filter filter;
    std::vector<Task> output;
    EXPECT_EQ(thrown([&] { filter.subset(output); }), c.error);
    // The question may appear only when empty filters are allowed and confirmation is on; in the
    // other rows nothing may be printed, even though a "yes" is waiting to be read.
    const bool asks = std::string(c.allowEmpty) == "yes" && std::string(c.confirmation) == "yes";
    EXPECT_EQ(answers.asked().empty(), !asks);
    EXPECT_TRUE(output.empty());
    // The refusal has to come before the database is read, so no task is loaded or handed out.
    EXPECT_FALSE(context.tdb2.pending.tasksLoaded);
  }
}

// The captured question is compared word for word. After a "yes" the command receives all five
// tasks, closed ones included.
TEST_F(FilterTest, ConfirmedChangingCommandWithoutFilterGetsEveryTask) {
  analyze({"done"});
  Answers answers("yes\n");
  Filter filter;
  std::vector<Task> output;
  filter.subset(output);
  EXPECT_EQ(answers.asked(),
            "This command has no filter, and will modify all tasks.  Are you sure? (yes/no) ");
  EXPECT_EQ(output.size(), 5u);
}

// The setting used here makes an empty filter an error in the test above. disableSafety has to be
// called before subset, which then neither throws nor asks; no answer is supplied to std::cin.
TEST_F(FilterTest, DisabledSafetyLetsEverythingThrough) {
  context.config.set("allow.empty.filter", "no");
  analyze({"done"});
  Filter filter;
  filter.disableSafety();
  std::vector<Task> output;
  filter.subset(output);
  EXPECT_EQ(output.size(), 5u);
}

// The form that filters a given list treats its output differently in the two cases: with a filter
// it adds the matches to what is there, without one the output becomes a copy of the input. A
// caller that reuses a vector has to allow for both.
TEST_F(FilterTest, ListSubsetAppendsMatchesOrCopiesWithoutFilter) {
  std::vector<Task> input(3);
  // Items 1 and 3 belong to Home and item 2 to Work, so project:Home has to skip one in the
  // middle.
  for (int i = 0; i < 3; ++i) {
    input[i].setRaw("description", "item " + std::to_string(i + 1));
    input[i].setRaw("status", "pending");
    input[i].setRaw("project", i == 1 ? "Work" : "Home");
  }
  Task existing;
  existing.setRaw("description", "existing");

  {
    analyze({"project:Home", "list"});
    Filter filter;
    std::vector<Task> output{existing};
    filter.subset(input, output);
    EXPECT_EQ(descriptions(output), "existing,item 1,item 3");
    // The second number is the size of the output, not the number of matches: one existing task
    // plus two matches gives 3.
    EXPECT_EQ(lastDebugLine(), "Filtered 3 tasks --> 3 tasks [list subset]");
  }
  {
    analyze({"project:Garden", "list"});
    Filter filter;
    std::vector<Task> output{existing};
    filter.subset(input, output);
    EXPECT_EQ(descriptions(output), "existing");
  }
  {
    // No filter: the task that was in the output is gone, and the same log line now stands for
    // three copied items.
    analyze({"list"});
    Filter filter;
    std::vector<Task> output{existing};
    filter.subset(input, output);
    EXPECT_EQ(descriptions(output), "item 1,item 2,item 3");
    EXPECT_EQ(lastDebugLine(), "Filtered 3 tasks --> 3 tasks [list subset]");
  }
}

// The in-place form picks the tasks the copying form copies, as pointers to the given ones.
TEST_F(FilterTest, ListSubsetInPlaceGivesTheTasksTheCopyingFormCopies) {
  // The vector gets its full size before any address is taken. Growing it afterwards could move
  // the tasks and leave the collected pointers dangling.
  std::vector<Task> input(4);
  std::vector<Task*> pointers;
  for (int i = 0; i < 4; ++i) {
    input[i].setRaw("description", "item " + std::to_string(i + 1));
    input[i].setRaw("status", "pending");
    input[i].setRaw("project", i % 2 ? "Work" : "Home");
    pointers.push_back(&input[i]);
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"project:Home", "list"}, {"project:Garden", "list"}, {"list"}}) {
    analyze(args);
    // Both outputs start empty, so whether a form appends or replaces makes no difference here.
    // The three command lines cover some matches, none, and no filter at all.
    std::vector<Task> copied;
    Filter().subset(input, copied);
    const std::string copyDebug = lastDebugLine();
    std::vector<Task*> inPlace;
    Filter().subset(pointers, inPlace);
    EXPECT_EQ(lastDebugLine(), copyDebug);
    ASSERT_EQ(inPlace.size(), copied.size());
    for (std::size_t k = 0; k < copied.size(); ++k) {
      // The address has to lie between the first and the last input task, which shows that the
      // pointer leads to a given task and not to a copy.
      EXPECT_GE(inPlace[k], &input.front());
      EXPECT_LE(inPlace[k], &input.back());
      EXPECT_EQ(inPlace[k]->get("description"), copied[k].get("description"));
    }
  }
}

TEST_F(FilterTest, ContextTaskKeepsACopyOfTheLastCandidate) {
  // Held by pointer so that the candidates can be destroyed in the middle of the test, before the
  // context task is read. The filter matches nothing: the last candidate is kept because it was
  // judged last, not because it was selected.
  auto input = std::make_unique<std::vector<Task>>(2);
  (*input)[0].setRaw("description", "first");
  (*input)[1].setRaw("description", "last");
  analyze({"description:nothing", "list"});
  Filter filter;
  std::vector<Task> output;
  filter.subset(*input, output);
  input.reset();
  // The candidates are gone; the context task must not refer to them.
  EXPECT_EQ(contextTask->get("description"), "last");
}

// The first task has a due date, so taking 1 from it works and the result is later than 2020. The
// second has none, and the subtraction then fails on strings. The exception reaches the caller,
// while the match found before it stays in the output.
TEST_F(FilterTest, EvaluationErrorsPassThroughKeepingEarlierMatches) {
  std::vector<Task> input(2);
  input[0].setRaw("description", "kept");
  input[0].setRaw("due", "1750100000");
  input[1].setRaw("description", "fails");
  analyze({"due", "-", "1", ">", "2020-01-01", "list"});
  Filter filter;
  std::vector<Task> output;
  EXPECT_EQ(thrown([&] { filter.subset(input, output); }), "Cannot subtract strings");
  EXPECT_EQ(descriptions(output), "kept");
}

// Level 2 must not write evaluation lines and level 3 must. The messages are cleared on each
// round, since setting up the context or the round before may have written some, and one blank
// task is enough to cause an evaluation.
TEST_F(FilterTest, ParserDebugAboveTwoTracesTheEvaluation) {
  for (const char* level : {"2", "3"}) {
    SCOPED_TRACE(level);
    context.config.set("debug.parser", level);
    context.debugMessages.clear();
    analyze({"project:Home", "list"});
    Filter filter;
    std::vector<Task> input(1), output;
    filter.subset(input, output);
    bool traced = false;
    for (const auto& line : context.debugMessages)
      if (line.find("Eval") != std::string::npos) traced = true;
    EXPECT_EQ(traced, std::string(level) == "3");
  }
}

// Words before the command belong to the filter. What follows depends on the command: priority:H
// after modify is a modification, while the word after denotate is miscellaneous.
TEST_F(FilterTest, ArgumentCategoriesAreAnsweredFromTheTags) {
  struct Case {
    std::vector<std::string> words;
    bool filter;
    bool modifications;
    bool miscellaneous;
  };
  const std::vector<Case> cases = {
      {{"list"}, false, false, false},
      {{"+home", "list"}, true, false, false},
      {{"1", "modify", "priority:H"}, true, true, false},
      {{"1", "denotate", "word"}, true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(joinWords(c.words));
    analyze(c.words);
    Filter filter;
    EXPECT_EQ(filter.hasFilter(), c.filter);
    EXPECT_EQ(filter.hasModifications(), c.modifications);
    EXPECT_EQ(filter.hasMiscellaneous(), c.miscellaneous);
  }
}

namespace {

// Blank-separated words as the command line's filter gives them: operators, quoted strings,
// the names below as dom, anything else a plain string.
Eval::Tokens filterWords(const std::string& text) {
  // Operators are looked up before names, as in the other test's helper, but a number becomes a
  // plain string here unless it is listed. "12" is listed so that a name made of digits is looked
  // up too. Splitting on blanks means a quoted word cannot contain one.
  static const std::vector<std::string> ops = Eval::getOperators();
  static const std::vector<std::string> names = {
      "status", "project", "pro", "description", "desc",      "tags",
      "due",    "entry",   "id",  "urgency",     "wait",      "end",
      "true",   "recur",   "12",  "priority",    "scheduled", "until"};
  Eval::Tokens out;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    Lexer::Type type = Lexer::Type::string;
    if (std::find(ops.begin(), ops.end(), word) != ops.end())
      type = Lexer::Type::op;
    else if (std::find(names.begin(), names.end(), word) != names.end())
      type = Lexer::Type::dom;
    out.emplace_back(word, type);
  }
  return out;
}

// Calls body with case sensitivity and regular expressions each on and off, the settings put
// back afterwards.
void forEachSearchMode(const std::function<void(bool sensitive, bool regex)>& body) {
  // Variant and Task each have their own pair of flags, and the two are set together so that both
  // ways of reading a task search by the same rules. The body runs four times and should compile
  // its expressions itself, because the regex flag already matters when an expression is compiled.
  const bool savedCase = Variant::searchCaseSensitive;
  const bool savedRegex = Variant::searchUsingRegex;
  for (const bool sensitive : {true, false}) {
    for (const bool regex : {true, false}) {
      Variant::searchCaseSensitive = Task::searchCaseSensitive = sensitive;
      Variant::searchUsingRegex = Task::regex = regex;
      body(sensitive, regex);
    }
  }
  Variant::searchCaseSensitive = Task::searchCaseSensitive = savedCase;
  Variant::searchUsingRegex = Task::regex = savedRegex;
}

// The evaluation's outcome as text: its truth, or what it threw.
std::string outcome(Eval& eval) {
  // Turning an exception into text lets an expression that fails be compared like one that
  // succeeds: both evaluators have to throw at the same task with the same message.
  try {
    return eval.evaluateCompiledBoolean() ? "true" : "false";
  } catch (const std::string& error) {
    return "threw " + error;
  }
}

}  // namespace

// Runs each expression through two evaluators, an ordinary one that fetches values through
// Variants and one told to read tasks directly, and requires the same outcome for each task in
// each search mode. Where the expression is pure, a third way that judges a task without the
// context task is checked as well.
TEST_F(FilterTest, ReadingTasksInPlaceGivesWhatTheVariantsGive) {
  // Mixes plain comparisons with the cases a shortcut is most likely to get wrong: an empty text,
  // one-sided quotes, a pattern that is not a valid expression, dates compared with empty or
  // meaningless text, an abbreviated name, a number used as a name, and tags worked out from the
  // task's state instead of stored.
  const char* expressions[] = {
      "status = pending",
      "status == Pending",
      "status != PENDING",
      "status !== pending",
      "project = Ho",
      "project == Home",
      "project == Ho",
      "project != H",
      "project !== Home",
      "project = ''",
      "project == ''",
      "project = 'Home'",
      "pro = Home",
      "priority == H",
      "description ~ milk",
      "description !~ 'MILK'",
      "description ~ ^buy",
      "description ~ $",
      "description ~ note",
      "desc ~ note",
      "description ~ [",
      "description = 'quoted",
      "tags _hastag_ shop",
      "tags _notag_ shop",
      "tags _hastag_ PENDING",
      "tags _notag_ WAITING",
      "project _hastag_ shop",
      "due < tomorrow",
      "due <= eow",
      "due > now",
      "due >= 2025-06-17",
      "due <= 1750100000",
      "due >= 1750100000",
      "due == 1750100000",
      "due = 2025-06-17",
      "due == 2025-06-17",
      "due != 2025-06-17",
      "due !== ''",
      "due > ''",
      "due = ''",
      "due < nonsense",
      "entry > yesterday",
      "end < today",
      "wait = ''",
      "recur = P1D",
      "id == 1",
      "urgency > 0",
      "12 = x",
      "true == true",
      "( project = Home or tags _hastag_ cjk ) and status = pending",
      "! ( project = Home ) xor due < eom",
      "tags _hastag_ OVERDUE",
      "tags _notag_ READY",
      "tags _hastag_ DUE",
      "tags _hastag_ TODAY",
      "tags _hastag_ DUETODAY",
      "tags _hastag_ TOMORROW",
      "tags _hastag_ YESTERDAY",
      "tags _hastag_ WEEK",
      "tags _hastag_ MONTH",
      "tags _hastag_ YEAR",
      "tags _hastag_ BLOCKED",
      "tags _notag_ BLOCKING",
      "tags _hastag_ UNBLOCKED",
      "tags _hastag_ SCHEDULED",
      "tags _hastag_ UNTIL",
      "tags _hastag_ ACTIVE",
      "tags _hastag_ ANNOTATED",
      "tags _hastag_ UDA",
      "tags _hastag_ ORPHAN",
      "tags _hastag_ LATEST",
      "tags _hastag_ 'WAITING'",
      "tags _hastag_ \"PENDING\"",
      "status = pending and tags _notag_ WAITING",
      "description ~ 'M.LK'",
      "description !~ '^b'",
      "description ~ 'note$'",
      "description ~ '('",
      "project ~ 'o'",
      "due < tomorrow and tags _hastag_ OVERDUE",
      "due < sow or due > eoy",
      "due = today",
      "due == ''",
      "scheduled < now",
      "until > tomorrow",
  };

  // These tasks hold awkward values: a status in capitals, a project that includes its own quotes,
  // a description of one lone quote or none, a due date of 0 and another one second before the
  // clock.
  std::vector<Task> tasks(7);
  tasks[0].setRaw("status", "pending");
  tasks[0].setRaw("project", "Home");
  tasks[0].setRaw("description", "buy milk");
  tasks[0].setRaw("tags", "shop,cjk");
  tasks[0].setRaw("due", "1750100000");
  tasks[0].setRaw("entry", "1749000000");
  tasks[0].setRaw("priority", "H");
  tasks[0].id = 1;
  tasks[1].setRaw("status", "PENDING");
  tasks[1].setRaw("project", "Ho");
  tasks[1].setRaw("description", "'quoted'");
  tasks[1].setRaw("annotation_1749000000", "a note of MILK");
  tasks[1].setRaw("due", "1750046400");
  tasks[1].setRaw("recur", "P1D");
  tasks[2].setRaw("status", "waiting");
  tasks[2].setRaw("wait", "1760000000");
  tasks[2].setRaw("project", "'Home'");
  tasks[2].setRaw("description", "Buy milk");
  tasks[2].setRaw("due", "0");
  tasks[3].setRaw("status", "completed");
  tasks[3].setRaw("end", "1700000000");
  tasks[3].setRaw("description", "");
  tasks[4].setRaw("status", "pending");
  tasks[4].setRaw("description", "\"");
  tasks[4].setRaw("project", "");
  tasks[5].setRaw("status", "deleted");
  tasks[5].setRaw("due", "1749999999");
  // tasks[6] has no attributes at all.
  // Due on each side of the day, week, month and year bounds and of the due window.
  constexpr long kHour = 3600;
  for (const long hours : {-24L * 400, -24L * 40, -24L * 8, -26L, -16L, -2L, 1L, 6L, 20L, 30L, 50L,
                           24L * 3, 24L * 5, 24L * 9, 24L * 20, 24L * 40, 24L * 200}) {
    // tasks.size() is the index the new task will get, from 7 on, and the remainders below spread
    // the attributes by it. Index 7 is both blocked and blocking, 8 is neither, 9 only blocking
    // and 10 only blocked, so the four combinations all occur.
    Task task;
    task.setRaw("status", tasks.size() % 5 == 0 ? "recurring" : "pending");
    task.setRaw("description", "due " + std::to_string(hours) + " MILK");
    // Due dates are counted from the fixed clock. A scheduled date, where present, equals the due
    // date, and an until date lies twice as far from now in the same direction.
    task.setRaw("due", std::to_string(kNow + hours * kHour));
    task.id = static_cast<int>(tasks.size());
    if (tasks.size() % 3 == 0) task.setRaw("scheduled", std::to_string(kNow + hours * kHour));
    if (tasks.size() % 4 == 0) task.setRaw("until", std::to_string(kNow + 2 * hours * kHour));
    if (tasks.size() % 4 == 1) task.setRaw("start", std::to_string(kNow - kHour));
    task.blocked = tasks.size() % 3 == 1;
    task.blocking = tasks.size() % 2 == 1;
    tasks.push_back(task);
  }
  // The last task gets an attribute with a made-up name and an annotation with its count, so the
  // tests for ORPHAN and ANNOTATED have something to look at.
  tasks.back().setRaw("someorphan", "x");
  tasks.back().setRaw("annotation_1749000000", "a note");
  tasks.back().annotationCount = 1;
  // The "due" setting affects which tasks carry the DUE tag. It is changed only for this test and
  // put back at the end.
  const std::string savedWindow = context.config.get("due");
  context.config.set("due", "4");

  forEachSearchMode([&](bool sensitive, bool regex) {
    for (const char* expression : expressions) {
      Eval general;
      Eval inPlace;
      // Both evaluators get the same sources in the same order, attributes before named dates, so
      // a difference in outcome can only come from the way tasks are read.
      for (Eval* eval : {&general, &inPlace}) {
        eval->addSource(domSource);
        eval->addSource(namedDates);
      }
      // Chosen before compiling, so that the compiled form can take the direct reading into
      // account.
      inPlace.readTasksInPlace();
      general.compileExpression(filterWords(expression));
      inPlace.compileExpression(filterWords(expression));
      for (std::size_t n = 0; n < tasks.size(); ++n) {
        SCOPED_TRACE(format("{1} on task {2}, case {3}, regex {4}", expression, static_cast<int>(n),
                            static_cast<int>(sensitive), static_cast<int>(regex)));
        // Points instead of assigning, so both evaluators see this very task and nothing is copied
        // for each of the many rounds.
        contextTask.point(tasks[n]);
        const std::string expected = outcome(general);
        EXPECT_EQ(outcome(inPlace), expected);
        // Only some expressions have a pure form. Its evaluation takes the task and a scratch as
        // arguments, and reports through known whether it could judge at all. When known is false,
        // the returned truth means nothing and is not compared; that is the required answer for a
        // task without attributes.
        if (inPlace.pure()) {
          Eval::PureScratch scratch = inPlace.pureScratch();
          bool known = false;
          const bool truth = inPlace.evaluatePure(tasks[n], scratch, known);
          if (tasks[n].data.empty()) {
            EXPECT_FALSE(known);
          }
          if (known) {
            EXPECT_EQ(truth ? "true" : "false", expected);
          }
        }
        // A second evaluation reuses what the first converted.
        EXPECT_EQ(outcome(inPlace), expected);
      }
    }
  });
  // The setting is restored, and the context task is replaced because it still refers to an
  // element of the local vector.
  context.config.set("due", savedWindow);
  contextTask = Task();
}

// Runs each filter once on a single thread and once spread over the pool, and compares the matches
// and their order, the last context task and the error text. The chunks finish in no fixed order,
// so a mistake in putting them together would show in one of these.
TEST_F(FilterTest, PooledSelectionKeepsWhatTheSerialOneKeeps) {
  // Enough varied tasks that each of several chunks sees matches and misses: due on each side
  // of the day, week, month and year bounds and of the due window, waiting, scheduled, until,
  // annotated, blocked and blocking ones.
  const char* projects[] = {"", "project:\"Home\"", "project:\"Work\"", "project:\"home\"",
                            "project:\"Home.Garden\""};
  const char* tags[] = {"", "tags:\"shop\"", "tags:\"cjk,shop\"", "tags:\"cjk\""};
  // Picked by n % 4. The fourth entry, a status in capitals, is replaced by "pending" for n below
  // 50, so it first appears at task 51 and then at 55 and 59. An error there comes after many
  // matches that have to be kept.
  const char* statuses[] = {"pending", "pending", "waiting", "PENDING"};
  constexpr long kHour = 3600;
  std::string lines;
  for (int n = 1; n <= 60; ++n) {
    // The project follows n % 5. The tags change every four tasks and are left out when n is a
    // multiple of 4: task 5 gets entry 1, "shop", and task 9 gets entry 2, "cjk,shop".
    std::string before = projects[n % 5];
    const std::string tag = tags[n % 4 == 0 ? 0 : (n / 4) % 4];
    if (!tag.empty()) before += (before.empty() ? "" : " ") + tag;
    std::string after;
    // Adds one attribute and puts a blank in front unless it is the first. The annotation can be
    // written without this check because it comes first, while the text is still empty.
    auto add = [&after](const std::string& name, long long value) {
      after += (after.empty() ? "" : " ") + name + ":\"" + std::to_string(value) + "\"";
    };
    if (n % 6 == 0) after += "annotation_1700000100:\"a Note\"";
    // Due dates run in steps of seven hours, from 168 hours before the clock at n = 1, through the
    // clock itself at n = 25, to 245 hours after it at n = 60. A remainder of 5 by 8 adds 400
    // days, which reaches past the year's end.
    if (n % 7 != 3) add("due", kNow + (n - 25) * 7 * kHour + (n % 8 == 5 ? 400 * 24 * kHour : 0));
    if (n % 5 == 2) add("scheduled", kNow + (n - 30) * 5 * kHour);
    if (n % 9 == 4) add("until", kNow + n * 24 * kHour);
    if (n % 3 == 2) add("wait", kNow + (n - 20) * kHour);
    // Each such task depends on the one after it, which makes the first blocked and the second
    // blocking. The bound on n keeps the dependency within the 60 tasks of the file.
    if (n % 8 == 1 && n < 60) after += " depends:\"" + uuidOf(n + 1) + "\"";
    // A damaged status, late in the file, makes the date tags throw there.
    const char* status = n % 4 == 3 && n < 50 ? "pending" : statuses[n % 4];
    lines += taskLine(n, status, before, after) + "\n";
  }
  writeFile(dir.file("pending.data"), lines);
  context.config.set("due", "3");
  const std::vector<std::vector<std::string>> filters = {
      {"status:pending", "list"},
      {"project:Home", "list"},
      {"project.is:Home", "list"},
      {"project.not:Home", "+shop", "list"},
      {"(", "project:Work", "or", "+cjk", ")", "list"},
      {"status:pending", "-shop", "list"},
      {"status:pending", "xor", "+cjk", "list"},
      {"!", "(", "project:Home", ")", "list"},
      {"status:pending", "-WAITING", "list"},
      {"+READY", "list"},
      {"+OVERDUE", "list"},
      {"+DUE", "list"},
      {"+TODAY", "list"},
      {"+TOMORROW", "or", "+YESTERDAY", "list"},
      {"+WEEK", "list"},
      {"+MONTH", "or", "-YEAR", "list"},
      {"-BLOCKED", "list"},
      {"+BLOCKING", "or", "+UNBLOCKED", "+SCHEDULED", "list"},
      {"+UNTIL", "or", "+ANNOTATED", "list"},
      {"due.before:tomorrow", "list"},
      {"due.after:sow", "list"},
      {"due.before:eom", "or", "due.after:eoy", "list"},
      {"scheduled.before:now", "list"},
      {"description.has:1", "list"},
      {"description.has:NOTE", "list"},
      {"description~'k [1-3]'", "list"},
      {"/K 2/", "list"},
      {"project~'^H'", "-cjk", "list"},
      {"description!~'[02468]$'", "list"},
      // Not pure: judged by the ordinary evaluation whatever the threshold.
      {"due<eow", "list"},
      {"description~a", "list"},
  };
  // The threshold is shared by the whole program, so it is saved here and restored at the end.
  const std::size_t savedThreshold = parallel::threshold();
  forEachSearchMode([&](bool sensitive, bool regex) {
    for (const auto& words : filters) {
      SCOPED_TRACE(format("{1}, case {2}, regex {3}", joinWords(words), static_cast<int>(sensitive),
                          static_cast<int>(regex)));
      std::string expected;
      // The high threshold comes first because its run supplies the expected text: 60 tasks are
      // far below it and are judged serially. At 0 even this small list goes to the pool.
      for (const std::size_t threshold : {std::size_t{1000000}, std::size_t{0}}) {
        parallel::setThreshold(threshold);
        // The second run has to load the files anew, so it cannot profit from anything the first
        // one left in the loaded tasks.
        context.tdb2.clear();
        context.tdb2.set_location(dir.path());
        analyze(words);
        Filter filter;
        std::vector<Task*> output;
        // A damaged status makes some virtual tags throw: at the same task, with the same
        // text, the matches before it kept.
        std::string error;
        try {
          filter.subset(output);
        } catch (const std::string& thrown) {
          error = " | threw " + thrown;
        }
        // Copied even after an exception, because the output then still holds the matches found
        // before it and they are part of the comparison.
        std::vector<Task> copies;
        for (const Task* task : output) copies.push_back(*task);
        const std::string got =
            descriptions(copies) + " | last " + contextTask->get("description") + error;
        if (threshold != 0)
          expected = got;
        else
          EXPECT_EQ(got, expected);
      }
      // A comma in the text means at least two matches. It is required in the most permissive
      // mode, without case and with patterns, so that a filter which selects nothing cannot pass
      // merely because both runs are empty.
      if (!sensitive && regex) {
        EXPECT_NE(expected.find(','), std::string::npos);
      }
    }
  });
  parallel::setThreshold(savedThreshold);
}

// Checks which expressions can be judged without the ordinary evaluation. The same "(" is pure
// when patterns are off, since it is then plain text to look for, and not pure when they are on,
// since it does not compile as a pattern.
TEST_F(FilterTest, PureFormsTakeVirtualTagsDatesAndCompiledPatterns) {
  const bool savedRegex = Variant::searchUsingRegex;
  struct Case {
    const char* expression;
    bool regex;
    bool pure;
  };
  const Case cases[] = {
      {"tags _hastag_ OVERDUE", true, true},
      {"tags _notag_ 'WAITING' and status = pending", true, true},
      {"due < tomorrow or due >= sow", true, true},
      {"description ~ 'M.LK' xor project !~ H", true, true},
      {"description ~ '('", false, true},
      // A pattern that does not compile, and a date literal that is no date, are left to the
      // ordinary evaluation, which throws at their step.
      {"description ~ '('", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    // Both flags are set before compiling, because whether an expression is pure is settled then;
    // pure() is asked below without a single evaluation.
    Variant::searchUsingRegex = Task::regex = c.regex;
    Eval eval;
    eval.addSource(domSource);
    eval.addSource(namedDates);
    eval.readTasksInPlace();
    eval.compileExpression(filterWords(c.expression));
    EXPECT_EQ(eval.pure(), c.pure);
  }
  Variant::searchUsingRegex = Task::regex = savedRegex;
}
