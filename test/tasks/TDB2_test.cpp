/*
 * Writes small pending.data and completed.data files into a scratch directory, runs additions,
 * changes, lookups and garbage collection on them, and compares the flags, ids and file text that
 * result. Additions and changes are queued in memory and mark a file dirty; the tests then call
 * commit and read the files back. The fixture tests share the global context and a faked clock,
 * which the fixture sets before and resets after each test. Later tests fork real processes that
 * are killed in the middle of their work or write at the same time, and read the files again from
 * a fresh store. The last test checks the hash filter alone.
 */
#include "tasks/TDB2.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/FS.h"
#include "foundation/clock.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"

namespace {

// Later than the 1700000000 that newTask puts in its dates, so a freshly stamped modified field
// can be told from an untouched one.
constexpr time_t kNow = 1750000000;

class TDB2Test : public ::testing::Test {
 protected:
  // The context and the clock are global, so they are brought to a known state before the store
  // gets its directory. Several tests leave runGc false and turn on only the gc setting, yet
  // expect tasks to move, so that setting alone is enough for gc() to work.
  void SetUp() override {
    resetContext();
    context.runGc = false;
    setNowForTesting(kNow);
    db.set_location(dir.path());
  }
  // Undoes the fake clock and the context changes, since both outlive the fixture and would
  // otherwise reach whatever test runs next.
  void TearDown() override {
    clearNowForTesting();
    resetContext();
    context.runGc = true;
  }

  std::string path(const std::string& name) const { return dir.file(name); }

  // Declared before db, so it is constructed first and destroyed last: the directory object exists
  // for as long as the store that points into it.
  ScratchDir dir;
  TDB2 db;
};

// A task as validation leaves it, so that storing it changes nothing but what a test asks for.
Task newTask(int n, const std::string& status = "pending") {
  Task task;
  task.setRaw("description", "task " + std::to_string(n));
  task.setRaw("entry", "1700000000");
  task.setRaw("modified", "1700000000");
  task.setRaw("status", status);
  task.setRaw("uuid", uuidOf(n));
  // The two closed statuses carry an end date as well; an open task has none.
  if (status == "completed" || status == "deleted") task.setRaw("end", "1700000000");
  return task;
}

// Puts a newline after every text, the last one too, so the result compares directly with a whole
// file. An empty list gives an empty string.
std::string lines(const std::vector<std::string>& texts) {
  std::string joined;
  for (const auto& text : texts) joined += text + "\n";
  return joined;
}

TEST_F(TDB2Test, AddAppendsToPendingWithUndoAndBacklogLines) {
  writeFile(path("pending.data"), taskLine(1, "pending") + "\n");
  Task task = newTask(2);
  // add changes its argument: the task receives the next id, here 2 because one pending line
  // exists. The expected texts below are therefore composed from the task after the call.
  db.add(task, true);
  EXPECT_EQ(task.id, 2);
  db.commit();

  EXPECT_EQ(readFile(path("pending.data")), lines({taskLine(1, "pending"), task.composeF4()}));
  // An addition is undone from a record of three lines: the time, the new task and a separator.
  // There is no old line, which is what sets it apart from a change.
  EXPECT_EQ(readFile(path("undo.data")),
            lines({"time " + std::to_string(kNow), "new " + task.composeF4(), "---"}));
  EXPECT_EQ(readFile(path("backlog.data")), task.composeJSON(false) + "\n");
  // Adding never needs the completed tasks.
  EXPECT_FALSE(File(path("completed.data")).exists());
}

// The status picks the file. A closed task goes straight to completed.data and gets id 0, the
// value that stands for no id.
TEST_F(TDB2Test, LoggedCompletedTaskGoesToCompletedWithoutId) {
  Task task = newTask(1, "completed");
  db.add(task, true);
  EXPECT_EQ(task.id, 0);
  db.commit();
  EXPECT_EQ(readFile(path("completed.data")), task.composeF4() + "\n");
  EXPECT_EQ(readFile(path("pending.data")), "");
}

// The uniqueness check looks at pending tasks only, so uuid 1 is refused while uuid 2, held by
// completed.data, is accepted. The refusal has to come before anything is queued, or a later
// commit would write half of the change; the two dirty flags show that.
TEST_F(TDB2Test, AddRefusesOnlyAUuidThatPendingHolds) {
  writeFile(path("pending.data"), taskLine(1, "pending") + "\n");
  writeFile(path("completed.data"), taskLine(2, "completed") + "\n");
  Task duplicate = newTask(1);
  EXPECT_EQ(thrown([&] { db.add(duplicate, true); }),
            "Cannot add task because the uuid '" + uuidOf(1) + "' is not unique.");
  EXPECT_FALSE(db.pending.dirty);
  EXPECT_FALSE(db.undo.dirty);

  Task again = newTask(2);
  db.add(again, true);
  EXPECT_EQ(db.pending.addedTasks.size(), 1u);
}

TEST_F(TDB2Test, ModifyRewritesWithFourUndoLinesAndStampsModified) {
  writeFile(path("pending.data"), lines({taskLine(1, "pending"), taskLine(2, "pending")}));
  Task before;
  ASSERT_TRUE(db.get(2, before));
  // The untouched copy is kept because the undo record needs the old text beside the new one.
  Task after = before;
  after.setRaw("description", "changed");
  // With true as second argument modify stamps the caller's task in place, so after already holds
  // the new modified date when its text is composed for the comparisons.
  db.modify(after, true);
  EXPECT_EQ(after.get("modified"), std::to_string(kNow));
  db.commit();

  EXPECT_EQ(readFile(path("pending.data")), lines({taskLine(1, "pending"), after.composeF4()}));
  EXPECT_EQ(readFile(path("undo.data")),
            lines({"time " + std::to_string(kNow), "old " + before.composeF4(),
                   "new " + after.composeF4(), "---"}));
  EXPECT_EQ(readFile(path("backlog.data")), after.composeJSON(false) + "\n");
}

TEST_F(TDB2Test, ChangeWithoutBacklogNeitherStampsNorWritesABacklogLine) {
  writeFile(path("pending.data"), newTask(1).composeF4() + "\n");
  Task task;
  ASSERT_TRUE(db.get(1, task));
  task.setRaw("description", "from the server");
  // With false the change still gets an undo record, but modified keeps the value that came with
  // the task and nothing is queued for the backlog.
  db.modify(task, false);
  EXPECT_EQ(task.get("modified"), "1700000000");
  EXPECT_TRUE(db.undo.dirty);
  EXPECT_FALSE(db.backlog.dirty);
}

TEST_F(TDB2Test, StoringAnUnchangedTaskWritesNothing) {
  writeFile(path("pending.data"), newTask(1).composeF4() + "\n");
  Task task;
  ASSERT_TRUE(db.get(1, task));
  // The comparison with the stored task must come before the modified stamp. Stamping first would
  // make every task differ from its stored copy, and even an empty change would dirty the files.
  db.modify(task, true);
  for (const TF2* file : {&db.pending, &db.completed, &db.undo, &db.backlog})
    EXPECT_FALSE(file->dirty);
  // A commit with nothing queued must not even create undo.data or backlog.data.
  db.commit();
  EXPECT_FALSE(File(path("undo.data")).exists());
  EXPECT_FALSE(File(path("backlog.data")).exists());
}

// With no stored copy there is no old text, so the undo record has the three lines of an addition
// instead of the four of a change. The deleted status sends the task to the completed file.
TEST_F(TDB2Test, ModifyOfATaskNeitherFileHoldsIsStoredAsAnAddition) {
  Task task = newTask(5, "deleted");
  db.modify(task, true);
  ASSERT_EQ(db.completed.addedTasks.size(), 1u);
  EXPECT_EQ(db.undo.addedLines.size(), 3u);
  EXPECT_EQ(db.undo.addedLines[1], "new " + task.composeF4() + "\n");
}

TEST_F(TDB2Test, ChangeThatFindsOnlyAnAbbreviatedUuidIsRefused) {
  writeFile(path("pending.data"), newTask(1).composeF4() + "\n");
  Task task = newTask(1);
  // The first eight characters still lead a lookup to task 1, so this is not the case of an
  // unknown task that is stored as an addition. No stored task has exactly this uuid, however, so
  // there is nothing to replace, and the change must fail before any file is marked dirty.
  task.setRaw("uuid", uuidOf(1).substr(0, 8));
  task.setRaw("description", "changed");
  EXPECT_EQ(thrown([&] { db.modify(task, true); }),
            "Cannot modify task '00000000' because no data file holds it.");
  EXPECT_FALSE(db.pending.dirty);
  EXPECT_FALSE(db.undo.dirty);
  EXPECT_FALSE(db.backlog.dirty);
}

TEST_F(TDB2Test, GarbageCollectionMovesClosedTasksAndRenumbers) {
  context.config.set("gc", "on");
  context.runGc = true;
  writeFile(path("pending.data"),
            lines({taskLine(1, "pending"), taskLine(2, "completed"), taskLine(3, "pending")}));
  writeFile(path("completed.data"), taskLine(4, "deleted") + "\n");
  // Task 2 is closed and leaves the pending list. Task 3 moves up to index 1 and gets id 2, which
  // makes 3 the next free id.
  EXPECT_EQ(db.gc(), 0);
  EXPECT_EQ(db.nextId, 3);
  EXPECT_EQ(db.pending.tasks[1].id, 2);
  EXPECT_TRUE(db.pending.dirty);
  EXPECT_TRUE(db.completed.dirty);
  db.commit();
  EXPECT_EQ(readFile(path("pending.data")),
            lines({taskLine(1, "pending"), taskLine(3, "pending")}));
  // The task that moved in stands before the one that was already in completed.data.
  EXPECT_EQ(readFile(path("completed.data")),
            lines({taskLine(2, "completed"), taskLine(4, "deleted")}));
}

// Each case puts a pair of files in place and checks through tasksLoaded whether gc() parsed the
// completed tasks or settled the matter from the raw lines. A needless parse only costs time, but
// a missed one would leave a task in the wrong file or in both, so the doubtful lines expect true.
TEST_F(TDB2Test, GarbageCollectionParsesCompletedTasksOnlyWhenOneCouldMove) {
  context.config.set("gc", "on");
  context.runGc = true;
  const std::string closed = lines({taskLine(4, "deleted"), taskLine(5, "completed")});
  struct Case {
    std::string pending;
    std::string completed;
    bool parsed;
  };
  const std::string one = lines({taskLine(1, "pending")});
  // Task 1's uuid with its last digit written as an escape: only a parse sees it is task 1's.
  std::string escapedUuid = taskLine(1, "completed");
  // The search from the end relies on the uuid being the last place in the line where a 1 occurs.
  escapedUuid.replace(escapedUuid.rfind('1'), 1, "\\u0031");
  const Case cases[] = {
      // Nothing leaves pending.data and every completed line is closed: no parse.
      {one, closed, false},
      // A task leaves pending.data.
      {lines({taskLine(1, "pending"), taskLine(2, "completed")}), closed, true},
      // An open status in completed.data moves back.
      {one, closed + taskLine(6, "pending") + "\n", true},
      // The same task in both files, also with its uuid written otherwise.
      {lines({taskLine(4, "pending")}), closed, true},
      {one, escapedUuid + "\n", true},
      // A line without a status.
      {one, closed + "[description:\"task 6\" uuid:\"" + uuidOf(6) + "\"]\n", true},
      // A parse keeps the last of two status fields.
      {one, taskLine(6, "completed", "", "status:\"pending\"") + "\n", true},
      // Neither a name that ends in "status" nor status text inside a later value is the status.
      {one, taskLine(6, "pending", "", "xstatus:\"completed\"") + "\n", true},
      {one, taskLine(6, "pending", "", "zz:\"status:\\\"completed\\\"\"") + "\n", true},
      // Nor is a name that ends in "uuid" the uuid: this line is task 1's.
      {one, taskLine(1, "completed", "", "zuuid:\"" + uuidOf(9) + "\"") + "\n", true},
      // Text in a later value that only looks like part of a field decides nothing.
      {one, taskLine(5, "completed", "", "zz:\"at 12:30\"") + "\n", false},
      {one, taskLine(5, "completed", "", "zz:\"a status:\" zzz:\"b\"") + "\n", false},
      // A value ending in "uuid:" and one starting with a blank: the line is still task 1's.
      {one, taskLine(1, "completed", "", "zz:\"x uuid:\" zzz:\" y\"") + "\n", true},
      {one, taskLine(5, "completed", "", "zz:\"x uuid:\" zzz:\" " + uuidOf(1) + "\"") + "\n",
       false},
      // Line ends: CRLF, none after the last line, an empty file.
      {one, taskLine(4, "deleted") + "\r\n" + taskLine(5, "completed") + "\r\n", false},
      {one, taskLine(4, "deleted") + "\r\n" + taskLine(6, "pending") + "\r\n", true},
      {one, taskLine(4, "deleted") + "\n" + taskLine(5, "completed"), false},
      {one, taskLine(4, "deleted") + "\n" + taskLine(6, "pending"), true},
      {one, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pending + c.completed);
    // The files are about to be replaced, so lines and tasks loaded for the previous case must be
    // forgotten. clear also empties the location, hence the new set_location.
    db.clear();
    db.set_location(dir.path());
    writeFile(path("pending.data"), c.pending);
    writeFile(path("completed.data"), c.completed);
    EXPECT_EQ(db.gc(), 0);
    EXPECT_EQ(db.completed.tasksLoaded, c.parsed);
  }
}

TEST_F(TDB2Test, GarbageCollectionUnwaitsOnlyTasksWhoseWaitHasPassed) {
  struct Case {
    time_t wait;
    bool unwaited;
  };
  context.config.set("gc", "on");
  context.config.set("verbose", "unwait");
  // The wait must lie strictly in the past: a task waiting until exactly kNow keeps waiting, and
  // only the one due a second earlier becomes pending.
  for (const Case& c : {Case{kNow - 1, true}, Case{kNow, false}, Case{kNow + 60, false}}) {
    SCOPED_TRACE(c.wait);
    db.clear();
    db.set_location(dir.path());
    // Footnotes are compared as a whole list below, so one left by an earlier case would make the
    // next case fail.
    context.clearMessages();
    writeFile(path("completed.data"), "");
    writeFile(path("pending.data"),
              taskLine(1, "waiting", "", "wait:\"" + std::to_string(c.wait) + "\"") + "\n");
    db.gc();
    const Task& task = db.pending.get_tasks().at(0);
    EXPECT_EQ(task.get("status"), c.unwaited ? "pending" : "waiting");
    // Un-waiting removes the wait date together with the status; a task that still waits keeps
    // both, and its file stays unchanged.
    EXPECT_EQ(task.has("wait"), !c.unwaited);
    EXPECT_EQ(db.pending.dirty, c.unwaited);
    EXPECT_FALSE(db.completed.dirty);
    EXPECT_EQ(context.footnotes, c.unwaited ? std::vector<std::string>{"Un-waiting task 'task 1'"}
                                            : std::vector<std::string>{});
  }
}

// Commands that read no task list (settings, completion lists) pay only for the raw scan when
// nothing would move.
TEST_F(TDB2Test, GarbageCollectionWithNothingToMoveParsesNoTaskList) {
  // The raw scan is enough when each line has an open status and no wait that is over. A closed
  // task, a missing status, a wait that has passed or a waiting task without a date forces the
  // parse, because the task may have to move or change.
  struct Case {
    std::string pending;
    bool parsed;
  };
  const std::string later = std::to_string(kNow + 60);
  const std::string earlier = std::to_string(kNow - 1);
  const Case cases[] = {
      {lines({taskLine(1, "pending"), taskLine(2, "recurring")}), false},
      {taskLine(1, "waiting", "", "wait:\"" + later + "\"") + "\n", false},
      {taskLine(1, "waiting", "", "wait:\"" + earlier + "\"") + "\n", true},
      {taskLine(1, "waiting") + "\n", true},
      {taskLine(1, "completed") + "\n", true},
      {"[description:\"no status\" uuid:\"" + uuidOf(1) + "\"]\n", true},
  };
  context.config.set("gc", "on");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pending);
    db.clear();
    db.set_location(dir.path());
    writeFile(path("pending.data"), c.pending);
    writeFile(path("completed.data"), taskLine(5, "completed") + "\n");
    db.gc();
    EXPECT_EQ(db.pending.tasksLoaded, c.parsed);
  }
}

// A waiting task counts as open, so it belongs in pending.data. Its wait is still a minute ahead,
// so the same collection moves it but leaves its status alone. The sizes show that it arrives once
// and is gone from the completed list.
TEST_F(TDB2Test, WaitingTaskInCompletedMovesToPendingOnce) {
  context.config.set("gc", "on");
  writeFile(path("pending.data"), taskLine(1, "pending") + "\n");
  writeFile(path("completed.data"),
            lines({taskLine(2, "waiting", "", "wait:\"" + std::to_string(kNow + 60) + "\""),
                   taskLine(3, "completed")}));
  db.gc();
  ASSERT_EQ(db.pending.tasks.size(), 2u);
  EXPECT_EQ(db.pending.tasks[1].get("uuid"), uuidOf(2));
  EXPECT_EQ(db.pending.tasks[1].get("status"), "waiting");
  ASSERT_EQ(db.completed.tasks.size(), 1u);
  db.commit();
  EXPECT_EQ(readFile(path("completed.data")), taskLine(3, "completed") + "\n");
}

TEST_F(TDB2Test, GarbageCollectionOffReadsNothing) {
  writeFile(path("pending.data"), taskLine(1, "completed") + "\n");
  // The gc setting was not turned on, so the call must return before it reads even the raw lines
  // of either file.
  db.gc();
  EXPECT_FALSE(db.pending.linesLoaded);
  EXPECT_FALSE(db.completed.linesLoaded);
}

TEST_F(TDB2Test, TaskLeftInBothFilesKeepsThePendingCopy) {
  context.config.set("gc", "on");
  // Both shapes a crash between the two files can leave: a task on its way to completed.data
  // and one on its way back.
  Task moving = newTask(1, "completed");
  Task back = newTask(2);
  // Has the same modified time as the pending copy, 1700000000, so time cannot decide between the
  // two and the copy in pending.data wins.
  Task stale = newTask(2, "completed");
  writeFile(path("pending.data"), lines({moving.composeF4(), back.composeF4()}));
  writeFile(path("completed.data"), lines({moving.composeF4(), stale.composeF4()}));
  db.gc();
  db.commit();
  EXPECT_EQ(readFile(path("pending.data")), back.composeF4() + "\n");
  EXPECT_EQ(readFile(path("completed.data")), moving.composeF4() + "\n");
}

// Two differing copies of one task: the one modified later is kept, in the file its status
// belongs to, and a footnote names the task; equal copies merge silently.
TEST_F(TDB2Test, TaskInBothFilesKeepsTheCopyModifiedLater) {
  auto copy = [](const std::string& status, const std::string& modified) {
    Task task = newTask(1, status);
    task.setRaw("modified", modified);
    if (status == "pending") task.remove("end");
    return task.composeF4();
  };
  // The first two files are the input, the last two what must remain. In the second case, for
  // example, the later copy is pending but sits in completed.data: it wins on time, then moves to
  // pending.data because of its status, and completed.data ends up empty.
  struct Case {
    std::string pendingCopy;
    std::string completedCopy;
    std::string pendingAfter;
    std::string completedAfter;
    bool footnote;
  };
  const std::string early = "1700000000";
  const std::string late = "1700000500";
  const std::vector<Case> cases = {
      {copy("pending", early), copy("completed", late), "", copy("completed", late), true},
      {copy("completed", early), copy("pending", late), copy("pending", late), "", true},
      {copy("pending", late), copy("completed", early), copy("pending", late), "", true},
      {copy("completed", late), copy("pending", early), "", copy("completed", late), true},
      {copy("pending", early), copy("pending", early), copy("pending", early), "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pendingCopy + " / " + c.completedCopy);
    // The footnotes are compared as a whole, so each case starts from a reset context, and gc is
    // turned on after the reset.
    resetContext();
    context.config.set("gc", "on");
    TDB2 fresh;
    fresh.set_location(dir.path());
    writeFile(path("pending.data"), c.pendingCopy + "\n");
    writeFile(path("completed.data"), c.completedCopy + "\n");
    fresh.gc();
    fresh.commit();
    EXPECT_EQ(readFile(path("pending.data")), c.pendingAfter.empty() ? "" : c.pendingAfter + "\n");
    EXPECT_EQ(readFile(path("completed.data")),
              c.completedAfter.empty() ? "" : c.completedAfter + "\n");
    const std::vector<std::string> expected = {
        "Task " + uuidOf(1) + " was stored twice, differently; the copy modified later is kept."};
    EXPECT_EQ(context.footnotes, c.footnote ? expected : std::vector<std::string>());
  }
}

// The two directions differ in where an arriving task lands: task 3 is appended after task 1 in
// pending.data, while task 2 is put before task 4 in completed.data.
TEST_F(TDB2Test, MovesBothWaysKeepEveryTaskInItsFile) {
  context.config.set("gc", "on");
  writeFile(path("pending.data"), lines({taskLine(1, "pending"), taskLine(2, "completed")}));
  writeFile(path("completed.data"), lines({taskLine(3, "pending"), taskLine(4, "deleted")}));
  db.gc();
  db.commit();
  EXPECT_EQ(readFile(path("pending.data")),
            lines({taskLine(1, "pending"), taskLine(3, "pending")}));
  EXPECT_EQ(readFile(path("completed.data")),
            lines({taskLine(2, "completed"), taskLine(4, "deleted")}));
}

TEST_F(TDB2Test, LookupsByIdAndUuid) {
  std::string pendingText;
  for (int n = 1; n <= 10; ++n) pendingText += taskLine(n, "pending") + "\n";
  writeFile(path("pending.data"), pendingText);
  writeFile(path("completed.data"), taskLine(11, "completed") + "\n");
  Task task;
  // Ids run from 1 to 10 here. Zero, a negative number and one past the end must be answered with
  // false and never used as an index; task 11 is completed and has no id.
  for (int id : {0, -3, 11}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(db.get(id, task));
  }
  EXPECT_EQ(db.latest_id(), 10);
  EXPECT_TRUE(db.get(10, task));
  EXPECT_TRUE(db.get(uuidOf(11), task));
  EXPECT_EQ(task.get("status"), "completed");
  EXPECT_TRUE(db.has(uuidOf(11)));
  EXPECT_FALSE(db.has(uuidOf(12)));
  EXPECT_EQ(db.uuid(4), uuidOf(4));
  EXPECT_EQ(db.id(uuidOf(4)), 4);
  // A completed task is found by uuid but has no id, which is reported as 0.
  EXPECT_EQ(db.id(uuidOf(11)), 0);
  EXPECT_FALSE(db.verifyUniqueUUID(uuidOf(3)));
  // True although completed.data holds this uuid: like add, the check counts pending tasks only.
  EXPECT_TRUE(db.verifyUniqueUUID(uuidOf(11)));
  EXPECT_EQ(db.all_tasks().size(), 11u);
}

// Tasks 2, 3 and 4 name task 1 as parent. Task 3 is closed and drops out of both lists, while
// waiting task 4 counts as open. Task 1 has no parent itself, so it has no siblings.
TEST_F(TDB2Test, SiblingsAndChildrenAreOpenTasksOtherThanTheTask) {
  const std::string parent = "parent:\"" + uuidOf(1) + "\"";
  writeFile(path("pending.data"),
            lines({taskLine(1, "recurring"), taskLine(2, "pending", parent),
                   taskLine(3, "completed", parent), taskLine(4, "waiting", parent)}));
  Task template_;
  Task instance;
  ASSERT_TRUE(db.get(1, template_));
  ASSERT_TRUE(db.get(2, instance));
  auto uuids = [](const std::vector<Task>& tasks) {
    std::vector<std::string> found;
    for (const auto& task : tasks) found.push_back(task.get("uuid"));
    return found;
  };
  EXPECT_EQ(uuids(db.children(template_)), (std::vector<std::string>{uuidOf(2), uuidOf(4)}));
  EXPECT_EQ(uuids(db.siblings(instance)), std::vector<std::string>{uuidOf(4)});
  EXPECT_TRUE(db.siblings(template_).empty());
}

TEST_F(TDB2Test, ChangesListAdditionsThenChangesPerFile) {
  writeFile(path("pending.data"), taskLine(1, "pending") + "\n");
  writeFile(path("completed.data"), taskLine(2, "completed") + "\n");
  Task changedPending;
  Task changedCompleted;
  ASSERT_TRUE(db.get(1, changedPending));
  ASSERT_TRUE(db.get(uuidOf(2), changedCompleted));
  changedPending.setRaw("project", "a");
  changedCompleted.setRaw("project", "b");
  Task addedPending = newTask(3);
  Task addedCompleted = newTask(4, "completed");
  // The calls run in a different order from the expected list, which shows that the result is
  // grouped by file and kind and does not follow the calls.
  db.modify(changedCompleted, true);
  db.modify(changedPending, true);
  db.add(addedCompleted, true);
  db.add(addedPending, true);
  db.commit();
  // Starts with one blank task, which must be gone afterwards: get_changes replaces the content of
  // the vector. It is called after commit, so the queued lists have to survive the commit.
  std::vector<Task> changes{Task()};
  db.get_changes(changes);
  std::vector<std::string> order;
  for (const auto& task : changes) order.push_back(task.get("uuid"));
  EXPECT_EQ(order, (std::vector<std::string>{uuidOf(3), uuidOf(1), uuidOf(4), uuidOf(2)}));
}

// commit does not put back the handler it finds. A caller with a handler of its own for this
// signal has to install it again after each commit.
TEST_F(TDB2Test, CommitLeavesTheSignalsAtTheirDefaultAction) {
  ::signal(SIGUSR1, [](int) {});
  db.commit();
  struct sigaction action {};
  ::sigaction(SIGUSR1, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
}

TEST_F(TDB2Test, ClearForgetsEverythingButThePaths) {
  writeFile(path("pending.data"), taskLine(1, "pending") + "\n");
  db.pending.get_tasks();
  // The store forgets its location, but each file keeps its own path. That is why the last line
  // can load the task again without another set_location.
  db.clear();
  EXPECT_EQ(db.nextId, 1);
  EXPECT_TRUE(db.location.empty());
  EXPECT_FALSE(db.pending.tasksLoaded);
  EXPECT_TRUE(db.pending.assignsIds);
  EXPECT_EQ(db.pending.get_tasks().size(), 1u);
}

// ---- Processes that die or overlap.

// Every task of both files by uuid, with how often each file holds it; fails the test when a
// file does not parse.
std::map<std::string, std::pair<int, int>> storedTasks(const std::string& folder) {
  // A fresh store sees only what is on disk. gc() is not run, so a task that stands in both files
  // is counted in both and not merged.
  TDB2 run;
  run.set_location(folder);
  std::map<std::string, std::pair<int, int>> found;
  try {
    for (const auto& task : run.pending.get_tasks()) ++found[task.get("uuid")].first;
    for (const auto& task : run.completed.get_tasks()) ++found[task.get("uuid")].second;
  } catch (const std::string& message) {
    // Parse errors arrive as thrown strings. ADD_FAILURE is used because the fatal assertions
    // cannot be used in a function that returns a value.
    ADD_FAILURE() << message;
  }
  return found;
}

// Lacks the dates that newTask sets. These tasks go directly to the add_task of a file, not
// through TDB2::add, and the tests look only at their uuid, project and place.
Task plainTask(int n) {
  Task task;
  task.setRaw("description", "task " + std::to_string(n));
  task.setRaw("status", "pending");
  task.setRaw("uuid", uuidOf(n));
  return task;
}

// One run of a busy user: garbage collection, one new task, the previous one completed and,
// every third run, an old completed task reopened, so that tasks move both ways.
void busyRun(const std::string& folder, int n) {
  TDB2 run;
  run.set_location(folder);
  // Collection comes first and moves what the previous run closed. Task 3, for example, is added
  // in run 3, completed in run 4, moved to completed.data in run 5, reopened there in run 6 and
  // brought back in run 7.
  run.gc();
  Task task = plainTask(n);
  run.pending.add_task(task);
  Task previous;
  // In run 1 this looks for task 0, which does not exist, so the step is skipped; the same goes
  // for the reopening in run 3.
  if (run.pending.get(uuidOf(n - 1), previous)) {
    previous.setRaw("status", "completed");
    run.pending.modify_task(previous);
  }
  Task old;
  if (n % 3 == 0 && run.completed.get(uuidOf(n - 3), old)) {
    old.setRaw("status", "pending");
    run.completed.modify_task(old);
  }
  run.commit();
}

// The rounds cast round % 3 to this type, so the values must stay 0 to 2 without a gap.
enum class KillPoint { anyTime, firstWrite, betweenFiles };

// Inode and size: enough to see a file replaced, cut or grown.
std::pair<ino_t, off_t> shapeOf(const std::string& path) {
  struct stat status;
  // No real file has size -1, so a file that appears or vanishes also counts as changed.
  if (::stat(path.c_str(), &status) != 0) return {0, -1};
  return {status.st_ino, status.st_size};
}

bool temporaryFileExists(const std::string& folder) {
  // Names that begin with a dot count as temporary files, except the lock file, which says nothing
  // about a write.
  for (const auto& entry : Directory(folder).list())
    if (Path(entry).name().rfind(".", 0) == 0 && Path(entry).name() != ".lock") return true;
  return false;
}

// Watches the child's files and says when it stands at the kill point: the first sign of a
// write (a temporary file, or a task file replaced, cut or grown), or one task file written in
// this run while the other is not yet.
class KillWatch {
 public:
  KillWatch(const std::string& folder, KillPoint point) : _folder(folder), _point(point) {
    restart();
  }
  // Makes the present state the new baseline. It has to follow each finished commit, or the
  // changes of that commit would look like the start of the next.
  void restart() {
    _pending = shapeOf(_folder + "/pending.data");
    _completed = shapeOf(_folder + "/completed.data");
  }
  bool due() const {
    const bool pendingChanged = shapeOf(_folder + "/pending.data") != _pending;
    const bool completedChanged = shapeOf(_folder + "/completed.data") != _completed;
    switch (_point) {
      case KillPoint::anyTime:
        return true;
      case KillPoint::firstWrite:
        return pendingChanged || completedChanged || temporaryFileExists(_folder);
      case KillPoint::betweenFiles:
        // True while exactly one file has changed. Once both have, the gap between the two writes
        // is over.
        return pendingChanged != completedChanged;
    }
    return true;
  }

 private:
  std::string _folder;
  KillPoint _point;
  std::pair<ino_t, off_t> _pending;
  std::pair<ino_t, off_t> _completed;
};

TEST_F(TDB2Test, KilledCommitsNeverLoseOrCutATask) {
  context.config.set("gc", "on");
  context.config.set("locking", "on");
  context.runGc = true;
  int hits = 0;
  // Eighteen rounds give each kill point six turns, and round / 3 raises the number of commits
  // awaited first from one to six.
  for (int round = 0; round < 18; ++round) {
    const auto point = static_cast<KillPoint>(round % 3);
    SCOPED_TRACE(round);
    ScratchDir folder;
    // Enough bystanders that every rewrite takes a while, so that a kill can land inside it.
    std::string bystanders;
    // These numbers lie above the 1 to 999 that the child uses, so no uuid clashes.
    for (int n = 5000; n < 5400; ++n)
      bystanders += taskLine(n, "pending", "annotation_1:\"" + std::string(200, 'a') + "\"") + "\n";
    writeFile(folder.file("pending.data"), bystanders);

    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(channel[0]);
      for (int n = 1; n < 1000; ++n) {
        busyRun(folder.path(), n);
        // Written only after busyRun has returned, so one byte stands for one finished commit. The
        // child leaves through _exit, which skips the destructors and exit handlers it inherited
        // from the test process.
        if (::write(channel[1], "+", 1) != 1) ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(channel[1]);

    // After a few commits, kill the child at the round's point of a later one; the pipe says
    // when a commit is complete.
    int committed = 0;
    // The first reads block until enough commits are done. After that the pipe is made
    // non-blocking, so the loop below can look at the files again and again without waiting for
    // the next mark.
    char mark;
    while (committed < 1 + round / 3 && ::read(channel[0], &mark, 1) == 1) ++committed;
    ::fcntl(channel[0], F_SETFL, O_NONBLOCK);
    KillWatch watch(folder.path(), point);
    bool hit = false;
    // Ends the round if the point is not seen before 60 commits; such a round still checks the
    // files but is not a hit.
    while (committed < 60) {
      if (watch.due()) {
        hit = true;
        break;
      }
      if (::read(channel[0], &mark, 1) == 1) {
        ++committed;
        watch.restart();
      }
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    while (::read(channel[0], &mark, 1) == 1) ++committed;
    ::close(channel[0]);
    if (hit) ++hits;

    // Marks left in the pipe were counted after the kill, since those commits had finished too and
    // their tasks must be on disk.
    const auto stored = storedTasks(folder.path());
    // At least, not exactly: the child may have stored one more task and died before it could
    // report it.
    EXPECT_GE(stored.size(), 400u + committed);
    // A kill between the two files may leave a task in both, so each count is checked separately.
    // What must not happen is a reported task that is gone or stands twice in one file.
    for (int n = 1; n <= committed; ++n) {
      SCOPED_TRACE(n);
      auto found = stored.find(uuidOf(n));
      ASSERT_NE(found, stored.end());
      EXPECT_LE(found->second.first, 1);
      EXPECT_LE(found->second.second, 1);
    }
  }
  // The watch must have seen its point at least once, or the rounds proved nothing.
  EXPECT_GT(hits, 0);
}

TEST_F(TDB2Test, OverlappingProcessesUnderLockingLoseNothing) {
  context.config.set("locking", "on");
  constexpr int kProcesses = 4;
  constexpr int kRuns = 25;
  // Serves as a starting gate. Nothing is ever written to it: the children block in read until the
  // last write end is closed. Each child must therefore close its own copy, or it would wait for
  // itself.
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(start[1]);
      char go;
      if (::read(start[0], &go, 1) < 0) ::_exit(1);
      for (int r = 0; r < kRuns; ++r) {
        TDB2 run;
        run.set_location(dir.path());
        // If another process commits after this read, its tasks must survive the commit below,
        // which may not simply write back the older view held here.
        run.pending.get_tasks();
        // Each process has its own range, such as 3000 to 3024 for the last one, so the additions
        // never collide.
        Task task = plainTask(p * 1000 + r);
        run.pending.add_task(task);
        Task previous;
        if (r > 0 && run.pending.get(uuidOf(p * 1000 + r - 1), previous)) {
          previous.setRaw("project", "seen");
          run.pending.modify_task(previous);
        }
        run.commit();
      }
      ::_exit(0);
    }
    children.push_back(child);
  }
  ::close(start[0]);
  ::close(start[1]);  // releases every child at once
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  TDB2 after;
  after.set_location(dir.path());
  const auto& tasks = after.pending.get_tasks();
  // Four processes with 25 runs each make 100 tasks; fewer would mean that one commit overwrote
  // another.
  EXPECT_EQ(tasks.size(), static_cast<std::size_t>(kProcesses * kRuns));
  for (int p = 0; p < kProcesses; ++p) {
    for (int r = 0; r < kRuns; ++r) {
      SCOPED_TRACE(p * 1000 + r);
      Task task;
      ASSERT_TRUE(after.pending.get(uuidOf(p * 1000 + r), task));
      // Each run marks the task of the run before it. The task of the last run, r = 24, has no
      // successor and keeps an empty project.
      EXPECT_EQ(task.get("project"), r + 1 < kRuns ? "seen" : "");
    }
  }
}

}  // namespace

namespace {

// Garbage collection trusts a no from the filter and checks every yes exactly, so an added
// hash must always be found, and others should not be; a table sized too small grows.
TEST(HashFilterTest, FindsEveryAddedHashAndNoOther) {
  for (const std::size_t count : {0u, 1u, 10u, 10000u}) {
    SCOPED_TRACE(count);
    // Sized for a quarter of the entries, so 10000 insertions meet a table meant for 2500. For
    // counts 0 and 1 the size is 0, which must work as well.
    HashFilter filter(count / 4);
    EXPECT_TRUE(filter.empty());
    std::hash<std::string> hash;
    for (std::size_t i = 0; i < count; ++i) filter.insert(hash("added " + std::to_string(i)));
    EXPECT_EQ(filter.empty(), count == 0);
    for (std::size_t i = 0; i < count; ++i)
      EXPECT_TRUE(filter.mayContain(hash("added " + std::to_string(i))));
    int wrong = 0;
    // The prefixes differ, so none of these strings was inserted, and each true answer is a false
    // hit that adds one.
    for (int i = 0; i < 10000; ++i) wrong += filter.mayContain(hash("other " + std::to_string(i)));
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
