/*
 * Exercises undo on real data files in a scratch folder. The first tests store a change, start a
 * fresh run, revert the last transaction and compare pending, completed, undo and backlog with
 * what they held before. Others make a write fail, take away write permission, refuse the
 * confirmation, or look from a second process for the lock. The later fixtures call the single
 * steps of the revert on lists of lines, and then the listing that shows what an undo would
 * change.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <stdio_ext.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/clock.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "views/Color.h"
#include "views/columns/Column.h"

using Strings = std::vector<std::string>;

namespace {

// The fixed current time, which falls on 2025-06-15, the date the diff listing is expected to
// print.
constexpr time_t kNow = 1750000000;

// Ends each text with a newline, the last one too, as the data files do. An empty list gives an
// empty string.
std::string lines(const Strings& texts) {
  std::string joined;
  for (const auto& text : texts) joined += text + "\n";
  return joined;
}

// A task as validation leaves it, so that storing it changes only what a test asks for.
Task newTask(int n, const std::string& status = "pending") {
  Task task;
  task.setRaw("description", "task " + std::to_string(n));
  task.setRaw("entry", "1700000000");
  task.setRaw("modified", "1700000000");
  task.setRaw("status", status);
  task.setRaw("uuid", uuidOf(n));
  // A closed task also needs an end date to be in the state validation leaves.
  if (status == "completed" || status == "deleted") task.setRaw("end", "1700000000");
  return task;
}

// The transaction before the one each test undoes.
std::string earlier() { return lines({"time 1600000000", "new " + newTask(1).composeF4(), "---"}); }
// A backlog line that is no task. The tests expect an undo to leave it in place at the top.
const std::string kSyncKey = "3b1f5a2e-0000-4000-8000-000000000000";

// Gives each test an empty folder, a fixed clock and a database that asks nothing, lists nothing
// and takes no lock. Tests that need the question, the listing or the lock turn it on themselves.
class UndoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    // Collection stays off so that task lines do not move between files unless a test asks for it.
    // TearDown turns it on again, because the context is shared by all tests.
    context.runGc = false;
    setNowForTesting(kNow);
    context.config.set("confirmation", "off");
    context.config.set("undo.style", "none");
    context.config.set("locking", "off");
    context.config.set("gc", "on");
    db.set_location(dir.path());
  }
  void TearDown() override {
    clearNowForTesting();
    resetContext();
    context.runGc = true;
  }

  std::string path(const std::string& name) const { return dir.file(name); }
  std::string read(const std::string& name) const { return readFile(path(name)); }

  // Starts the next run on the same folder.
  void nextRun() {
    db.clear();
    db.set_location(dir.path());
  }

  // Reverts in a fresh run and returns what was printed. The capture has to be ended on a throw as
  // well, or the next one could not start, and the exception is passed on so that the caller can
  // check its message.
  std::string revertCapturing() {
    nextRun();
    testing::internal::CaptureStdout();
    try {
      db.revert();
    } catch (...) {
      testing::internal::GetCapturedStdout();
      throw;
    }
    return testing::internal::GetCapturedStdout();
  }

  // Pending tasks 1 and 2, the earlier transaction, and the sync key in the backlog.
  void writeStart() {
    writeFile(path("pending.data"), lines({newTask(1).composeF4(), newTask(2).composeF4()}));
    writeFile(path("undo.data"), earlier());
    writeFile(path("backlog.data"), kSyncKey + "\n");
  }

  // Stores a changed copy of the task with the working id and commits.
  Task change(int id, void (*edit)(Task&)) {
    // The new run reads the files as the step before left them. The edit is a plain function
    // pointer, so the lambdas passed in cannot capture anything.
    nextRun();
    Task task;
    EXPECT_TRUE(db.get(id, task));
    edit(task);
    db.modify(task, true);
    db.commit();
    return task;
  }

  // The text of the four data files at one moment, compared field by field to show that an undo
  // restored them or left them alone.
  struct Files {
    std::string pending, completed, undo, backlog;
  };
  Files files() const {
    return {read("pending.data"), read("completed.data"), read("undo.data"), read("backlog.data")};
  }
  void expectUnchanged(const Files& before) const {
    const Files now = files();
    EXPECT_EQ(now.pending, before.pending);
    EXPECT_EQ(now.completed, before.completed);
    EXPECT_EQ(now.undo, before.undo);
    EXPECT_EQ(now.backlog, before.backlog);
  }

  // Declared before db, so the database is destroyed first and the folder after it.
  ScratchDir dir;
  TDB2 db;
};

// Undoing an addition takes the task out of pending, its transaction out of undo and its line out
// of the backlog, so all four files must read as they did at the start.
TEST_F(UndoTest, AddedTaskIsRemovedWithItsBacklogLine) {
  writeStart();
  const Files start = files();
  Task task = newTask(3);
  db.add(task, true);
  db.commit();

  EXPECT_EQ(revertCapturing(), "Task removed.\n");
  expectUnchanged(start);
}

// Undoing a change does not remove the backlog line of that change. It adds another with the prior
// state, so the key is followed by the changed task and then the restored one.
TEST_F(UndoTest, ChangedTaskGetsItsPriorLineAndABacklogLine) {
  writeStart();
  const std::string pendingBefore = read("pending.data");
  const Task changed = change(2, [](Task& task) { task.setRaw("description", "changed"); });

  EXPECT_EQ(revertCapturing(), "Modified task reverted.\n");
  EXPECT_EQ(read("pending.data"), pendingBefore);
  EXPECT_EQ(read("undo.data"), earlier());
  EXPECT_EQ(read("backlog.data"),
            lines({kSyncKey, changed.composeJSON(false), newTask(2).composeJSON(false)}));
}

// Collection moves the completed task 1 out of pending, which leaves only task 2 there. The undo
// appends task 1 again, so the order becomes 2, 1 and not the original 1, 2.
TEST_F(UndoTest, CompletionThatGcMovedReturnsToTheEndOfPending) {
  writeStart();
  change(1, [](Task& task) {
    task.setStatus(Task::completed);
    task.setRaw("end", "1700000500");
  });
  nextRun();
  // Collection is allowed for this one run only, so that the revert below does not move lines
  // itself.
  context.runGc = true;
  db.gc();
  db.commit();
  context.runGc = false;
  ASSERT_EQ(read("pending.data"), newTask(2).composeF4() + "\n");

  EXPECT_EQ(revertCapturing(), "Modified task reverted.\nUndo complete.\n");
  EXPECT_EQ(read("pending.data"), lines({newTask(2).composeF4(), newTask(1).composeF4()}));
  EXPECT_EQ(read("completed.data"), "");
  EXPECT_EQ(read("undo.data"), earlier());
}

// The task was completed before the change too, so its prior line goes back to the same place in
// completed.data and does not move to pending.
TEST_F(UndoTest, ChangeToACompletedTaskIsRevertedInPlace) {
  // The history's first task is stored, as the history says.
  writeFile(path("pending.data"), lines({newTask(1).composeF4()}));
  writeFile(path("completed.data"),
            lines({newTask(5, "completed").composeF4(), newTask(6, "deleted").composeF4()}));
  writeFile(path("undo.data"), earlier());
  writeFile(path("backlog.data"), kSyncKey + "\n");
  const Files start = files();

  nextRun();
  Task task;
  ASSERT_TRUE(db.get(uuidOf(5), task));
  task.setRaw("project", "home");
  db.modify(task, true);
  db.commit();

  EXPECT_EQ(revertCapturing(), "Modified task reverted.\nUndo complete.\n");
  EXPECT_EQ(read("completed.data"), start.completed);
  EXPECT_EQ(read("undo.data"), start.undo);
}

TEST_F(UndoTest, SynchronisedChangeIsRefusedAndNothingIsWritten) {
  writeStart();
  change(2, [](Task& task) { task.setRaw("description", "changed"); });
  // A backlog holding nothing but the key is how the folder looks once the change has been
  // synchronised.
  writeFile(path("backlog.data"), kSyncKey + "\n");
  const Files before = files();

  EXPECT_EQ(thrown([&] { revertCapturing(); }),
            "Cannot undo change because the task was already synced.  Modify the task instead.");
  expectUnchanged(before);
}

// The order of writes matters here: if completed.data cannot be written, undo.data must still hold
// the transaction and no success message may appear, so that the undo can be tried again.
TEST_F(UndoTest, FailedWriteKeepsTheTransactionAndPrintsNoResult) {
  // A completion that garbage collection moved: the undo must rewrite completed.data.
  writeStart();
  change(1, [](Task& task) {
    task.setStatus(Task::completed);
    task.setRaw("end", "1700000500");
  });
  nextRun();
  context.runGc = true;
  db.gc();
  db.commit();
  context.runGc = false;
  // completed.data is read, then cannot be replaced.
  const std::string completed = read("completed.data");
  // A directory with a file in it now stands at the path, so the write fails with "Is a
  // directory".
  ASSERT_EQ(unlink(path("completed.data").c_str()), 0);
  ASSERT_EQ(mkdir(path("completed.data").c_str(), 0755), 0);
  writeFile(path("completed.data/x"), "");
  const std::string undoBefore = read("undo.data");

  nextRun();
  // The file can no longer be read, so its single line is put into the database by hand. The final
  // newline is cut off, because lines are kept without one, and linesLoaded marks them as already
  // read.
  db.completed.lines = {completed.substr(0, completed.size() - 1)};
  db.completed.linesLoaded = true;
  db.completed.dirty = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(thrown([&] { db.revert(); }), "Could not write '" + path("completed.data") +
                                              "': Is a directory. The file is unchanged.");
  // The result text must not have been printed ahead of the failed write.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(read("undo.data"), undoBefore);
}

TEST_F(UndoTest, FilesTheUndoLeavesAsTheyAreAreNotWritten) {
  writeStart();
  change(2, [](Task& task) { task.setRaw("description", "changed"); });
  // An undo that needs no change to completed.data leaves the very file in place.
  writeFile(path("completed.data"), "");
  struct stat was;
  ASSERT_EQ(stat(path("completed.data").c_str(), &was), 0);

  nextRun();
  testing::internal::CaptureStdout();
  EXPECT_EQ(thrown([&] { db.revert(); }), "");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(read("undo.data"), earlier());
  struct stat is;
  ASSERT_EQ(stat(path("completed.data").c_str(), &is), 0);
  // Replacing the file would give the path a new inode, so an equal number shows that the same
  // file is still there.
  EXPECT_EQ(is.st_ino, was.st_ino);
}

// Makes a file unwritable for as long as it lives: by its mode for an ordinary user, by the
// immutable flag for root, whom the mode does not stop.
class Unwritable {
 public:
  explicit Unwritable(std::string path) : _path(std::move(path)) {
    // Root may write whatever the mode says, so it needs the immutable flag. For other users,
    // taking away the write bits is enough.
    made = geteuid() == 0 ? immutable(true) : chmod(_path.c_str(), 0444) == 0;
  }
  // An immutable file cannot be deleted even by root, so the flag has to go before the scratch
  // folder can be removed.
  ~Unwritable() {
    if (made && geteuid() == 0) immutable(false);
  }
  // A copy would clear the flag when it was destroyed, while the first guard still counted on it.
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;

  // Tells whether the file really was protected. Some file systems do not support the flag, and
  // the test is then skipped.
  bool made = false;

 private:
  // Reads the current flags and changes a single bit, so other flags on the file survive. Opening
  // read-only is needed for switching the flag off, since an immutable file cannot be opened for
  // writing.
  bool immutable(bool on) const {
    const int descriptor = ::open(_path.c_str(), O_RDONLY);
    if (descriptor < 0) return false;
    int flags = 0;
    bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(descriptor);
    return done;
  }

  std::string _path;
};

TEST_F(UndoTest, ReadOnlyFileIsRefusedBeforeAnyWrite) {
  writeStart();
  change(2, [](Task& task) { task.setRaw("description", "changed"); });
  // Placed after the change has been stored, because storing writes to the backlog itself.
  Unwritable guard(path("backlog.data"));
  if (!guard.made) GTEST_SKIP() << "this file system keeps no immutable flag";
  ASSERT_NE(access(path("backlog.data").c_str(), W_OK), 0);
  const Files before = files();

  // The file is read again, as it changed, and reading already refuses it.
  EXPECT_EQ(thrown([&] { revertCapturing(); }),
            "Orvane does not have the correct permissions for '" + path("backlog.data") + "'.");
  expectUnchanged(before);
}

// The history names task 9, but neither data file holds it. The undo still drops the transaction
// and adds the prior state to the backlog, and it prints nothing because no task line was
// restored.
TEST_F(UndoTest, TaskInNeitherFileStillLosesItsTransaction) {
  writeFile(path("undo.data"),
            earlier() + lines({"time 1700000000", "old " + newTask(9).composeF4(),
                               "new " + newTask(9).composeF4(), "---"}));
  writeFile(path("backlog.data"), newTask(9).composeJSON(false) + "\n");

  EXPECT_EQ(revertCapturing(), "");
  EXPECT_EQ(read("undo.data"), earlier());
  EXPECT_EQ(read("backlog.data"),
            lines({newTask(9).composeJSON(false), newTask(9).composeJSON(false)}));
}

TEST_F(UndoTest, UndoLinesReadEarlierAreReadAgainWhenTheFileChanged) {
  writeStart();
  nextRun();
  // Makes this run hold the three lines of the earlier transaction before the other run adds its
  // own.
  ASSERT_EQ(db.undo.get_lines().size(), 3u);
  // Another run adds task 3 after this one read undo.data.
  TDB2 other;
  other.set_location(dir.path());
  Task task = newTask(3);
  other.add(task, true);
  other.commit();

  testing::internal::CaptureStdout();
  // Called directly and not through revertCapturing, which would clear the database and with it
  // the lines read too early.
  db.revert();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Task removed.\n");
  EXPECT_EQ(read("undo.data"), earlier());
}

TEST_F(UndoTest, RefusedQuestionChangesNothing) {
  context.config.set("confirmation", "on");
  writeStart();
  change(2, [](Task& task) { task.setRaw("description", "changed"); });
  const Files before = files();
  const std::string question =
      "The undo command is not reversible.  Are you sure you want to revert to the previous "
      "state? (yes/no) ";

  struct Case {
    const char* answers;
    // An empty answers file means that input ends at once, which must count as a refusal just as
    // "no" does.
    std::string output;
  } cases[] = {{"no\n", question + "No changes made.\n"}, {"", question + "No changes made.\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    writeFile(path("answers"), c.answers);
    const int in = open(path("answers").c_str(), O_RDONLY);
    StdinFrom redirect(in);
    close(in);
    EXPECT_EQ(revertCapturing(), c.output);
    expectUnchanged(before);
  }
}

// The parent's standard output goes to the child, which waits for the question, looks whether
// another process holds the data folder's lock, answers, and reads on until the parent is done;
// its exit status tells whether it saw the lock.
TEST_F(UndoTest, LockIsHeldWhileAsking) {
  context.config.set("confirmation", "on");
  context.config.set("locking", "on");
  writeStart();
  change(2, [](Task& task) { task.setRaw("description", "changed"); });
  nextRun();

  // The answers pipe runs from the child to the parent's input, and the shown pipe from the
  // parent's output to the child.
  int answers[2];
  int shown[2];
  ASSERT_EQ(pipe(answers), 0);
  ASSERT_EQ(pipe(shown), 0);
  const std::string lockPath = path(".lock");
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The child gives up the ends it does not use. If it kept the writing end of shown, its own
    // last read loop would never see the end of the output.
    close(answers[0]);
    close(shown[1]);
    std::string seenText;
    char buffer[256];
    ssize_t got = 0;
    // The question may arrive in several pieces, so the text is gathered until the prompt is
    // complete. A read of 0 or less ends the wait if the parent stops early.
    while (seenText.find("(yes/no) ") == std::string::npos &&
           (got = ::read(shown[0], buffer, sizeof(buffer))) > 0)
      seenText.append(buffer, static_cast<std::size_t>(got));
    bool locked = false;
    const int descriptor = open(lockPath.c_str(), O_RDWR);
    if (descriptor >= 0) {
      // F_GETLK reports only locks held by other processes, which is why the check runs in a
      // child. With start and length zero it covers the whole file, and l_type comes back as
      // F_UNLCK if nothing stands in the way.
      struct flock probe {};
      probe.l_type = F_WRLCK;
      probe.l_whence = SEEK_SET;
      locked = fcntl(descriptor, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
      close(descriptor);
    }
    const ssize_t ignored = write(answers[1], "yes\n", 4);
    (void)ignored;
    // Reading on keeps the pipe open, so that what the parent prints after the answer does not hit
    // a closed pipe.
    while (::read(shown[0], buffer, sizeof(buffer)) > 0) {
    }
    // _exit skips destructors, exit handlers and the flushing of stdio buffers copied by the fork.
    // A normal return would carry on with the test run in the child.
    _exit(locked ? 0 : 1);
  }
  close(answers[1]);
  close(shown[0]);
  // The real standard output is kept aside so that it can be put back once the revert is over.
  const int savedOut = dup(STDOUT_FILENO);
  dup2(shown[1], STDOUT_FILENO);
  close(shown[1]);
  {
    StdinFrom redirect(answers[0]);
    close(answers[0]);
    EXPECT_NO_THROW(db.revert());
  }
  // Buffered text has to go into the pipe before standard output is switched back. Restoring it
  // then closes the parent's last writing end, which ends the child's read loop, so waitpid must
  // come after it.
  std::cout.flush();
  std::fflush(stdout);
  dup2(savedOut, STDOUT_FILENO);
  close(savedOut);

  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read("undo.data"), earlier());
}

// Calls the steps of the revert one by one on lists of lines held in memory, with the folder and
// settings of the base fixture.
class RevertUndoTest : public UndoTest {};

TEST_F(RevertUndoTest, SplitsTheLastTransaction) {
  const std::string task = newTask(1).composeF4();
  const std::string older = newTask(2).composeF4();
  struct Case {
    const char* name;
    Strings lines;
    std::string when, current, prior;
    // The number of lines that must remain. In the second case the last transaction takes four of
    // seven lines, which leaves the three of the one before it.
    std::size_t left;
  } cases[] = {
      {"addition", {"time 5", "new " + task, "---"}, "5", task, "", 0},
      {"change after another",
       {"time 5", "new " + older, "---", "time 6", "old " + older, "new " + task, "---"},
       "6",
       task,
       older,
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Strings list = c.lines;
    std::string uuid, when, current, prior;
    db.revert_undo(list, uuid, when, current, prior);
    EXPECT_EQ(uuid, uuidOf(1));
    EXPECT_EQ(when, c.when);
    EXPECT_EQ(current, c.current);
    EXPECT_EQ(prior, c.prior);
    EXPECT_EQ(list.size(), c.left);
  }
}

// A transaction needs at least a time, a new line and the closing dashes, so fewer than three
// lines count as no history. Longer lists must end in dashes and have their parts in order, and
// the task must carry a full uuid of its own.
TEST_F(RevertUndoTest, RefusesMissingOrDamagedTransactions) {
  const std::string task = "new " + newTask(1).composeF4();
  const std::string none = "There are no recorded transactions to undo.";
  const std::string damaged =
      "Cannot undo because the last transaction in undo.data is incomplete.";
  const std::string noUuid = "Cannot locate UUID in task to undo.";
  struct Case {
    const char* name;
    Strings lines;
    std::string message;
  } cases[] = {
      {"empty", {}, none},
      {"two lines", {"time 5", "---"}, none},
      {"cut before the end", {"time 5", task, "time 6"}, damaged},
      {"no new line", {"time 5", "old x", "---"}, damaged},
      {"old without time", {"---", "old x", task, "---"}, damaged},
      {"old at the top", {"old x", task, "---"}, damaged},
      {"neither time nor old", {"x", task, "---"}, damaged},
      {"no uuid", {"time 5", "new [description:\"x\"]", "---"}, noUuid},
      {"only another attribute's uuid",
       {"time 5", "new [linkuuid:\"" + uuidOf(1) + "\"]", "---"},
       noUuid},
      {"short uuid", {"time 5", "new [uuid:\"abc\"]", "---"}, noUuid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // revert_undo works on the list it is given, so each case hands over a copy.
    Strings list = c.lines;
    std::string uuid, when, current, prior;
    EXPECT_EQ(thrown([&] { db.revert_undo(list, uuid, when, current, prior); }), c.message);
  }
}

TEST_F(RevertUndoTest, UuidIsTakenFromTheUuidFieldOnly) {
  // A value ending in " uuid:" and an attribute named linkuuid both come before the real field.
  Task task = newTask(1);
  task.setRaw("annotation_1700000000", "see uuid:");
  task.setRaw("linkuuid", uuidOf(7));
  Strings list{"time 5", "new " + task.composeF4(), "---"};
  std::string uuid, when, current, prior;
  db.revert_undo(list, uuid, when, current, prior);
  EXPECT_EQ(uuid, uuidOf(1));
}

// The first line names task 1 only in linkuuid. A plain search for the text would replace that
// line, while the right one is the second, whose own uuid field matches.
TEST_F(RevertUndoTest, PendingLineIsFoundByItsUuidField) {
  Task other = newTask(2);
  other.setRaw("linkuuid", uuidOf(1));
  const std::string prior = newTask(1).composeF4();
  Task current = newTask(1);
  current.setRaw("description", "now");
  Strings pendingLines{other.composeF4(), current.composeF4()};

  testing::internal::CaptureStdout();
  db.revert_pending(pendingLines, uuidOf(1), prior);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Modified task reverted.\n");
  EXPECT_EQ(pendingLines, (Strings{other.composeF4(), prior}));
}

TEST_F(RevertUndoTest, CompletedLineStaysOrMovesByThePriorStatus) {
  // The composed line contains status:"pending" as the end of a longer field. Only the real
  // status, completed, may decide where the line goes.
  Task substatus = newTask(1, "completed");
  substatus.setRaw("substatus", "pending");
  // A prior status of pending or waiting sends the line to the end of the pending list. Prior
  // deleted or completed replaces it where it stands, and an empty prior, which means the task was
  // added, removes it.
  struct Case {
    const char* name;
    std::string prior;
    Strings pending, completed;
  } cases[] = {
      {"prior pending", newTask(1).composeF4(), {"p", newTask(1).composeF4()}, {"c"}},
      {"prior waiting",
       newTask(1, "waiting").composeF4(),
       {"p", newTask(1, "waiting").composeF4()},
       {"c"}},
      {"prior deleted",
       newTask(1, "deleted").composeF4(),
       {"p"},
       {newTask(1, "deleted").composeF4(), "c"}},
      {"only another field says pending",
       substatus.composeF4(),
       {"p"},
       {substatus.composeF4(), "c"}},
      {"addition", "", {"p"}, {"c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Strings pendingLines{"p"};
    // The matching line comes first, so a replacement in place can be told from one that is
    // appended after "c".
    Strings completedLines{newTask(1, "completed").composeF4(), "c"};
    testing::internal::CaptureStdout();
    db.revert_completed(pendingLines, completedLines, uuidOf(1), c.prior);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Modified task reverted.\nUndo complete.\n");
    EXPECT_EQ(pendingLines, c.pending);
    EXPECT_EQ(completedLines, c.completed);
  }
}

// Two backlog lines belong to task 1, with one of task 2 between them. Undoing an addition removes
// only the later of the two, and undoing a change removes nothing and appends the prior state.
TEST_F(RevertUndoTest, BacklogUsesTheTaskMostRecentLine) {
  const Task first = newTask(1);
  Task second = newTask(1);
  second.setRaw("description", "second");
  const Strings start{kSyncKey, first.composeJSON(false), newTask(2).composeJSON(false),
                      second.composeJSON(false)};

  Strings added = start;
  db.revert_backlog(added, uuidOf(1), second.composeF4(), "");
  EXPECT_EQ(added, (Strings{kSyncKey, first.composeJSON(false), newTask(2).composeJSON(false)}));

  Strings changed = start;
  db.revert_backlog(changed, uuidOf(1), second.composeF4(), first.composeF4());
  Strings expected = start;
  expected.push_back(first.composeJSON(false));
  EXPECT_EQ(changed, expected);
}

// The change listings, with colour off and a wide layout.
class ShowDiffTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    context.config.set("color", "off");
    context.config.set("detection", "off");
    // A width of 200 leaves room for whole values, so the expected rows need no wrapping.
    context.config.set("defaultwidth", "200");
    context.config.set("dateformat", "Y-M-D");
    context.config.set("verbose", "label");
    context.config.set("undo.style", "side");
    // The fixture creates these columns and deletes them in TearDown, before the base class resets
    // the context.
    for (const char* name : {"description", "due", "entry", "project", "status", "uuid"})
      context.columns[name] = new Column();
    // The two tasks cover each kind of difference: project is only in the first, annotation and
    // due are only in the second, description differs, and entry, status and uuid are equal.
    before.parse(
        "[description:\"old\" entry:\"1700000000\" project:\"home\" status:\"pending\" uuid:\"" +
        uuidOf(1) + "\"]");
    after.parse(
        "[annotation_1700000100:\"note\" description:\"new\" due:\"1800000000\" "
        "entry:\"1700000000\" status:\"pending\" uuid:\"" +
        uuidOf(1) + "\"]");
  }
  void TearDown() override {
    for (auto& entry : context.columns) delete entry.second;
    context.columns.clear();
    UndoTest::TearDown();
  }

  // The current line comes first and the prior one second. An empty prior stands for a task that
  // was just added.
  std::string show(const std::string& current, const std::string& prior) {
    testing::internal::CaptureStdout();
    db.show_diff(current, prior, std::to_string(kNow));
    return testing::internal::GetCapturedStdout();
  }

  // One table line: cells padded to the widths, two blanks apart, trailing blanks dropped.
  static std::string row(const Strings& cells, const std::vector<int>& widths) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i) line += "  ";
      // No cell may be longer than its width: the subtraction is unsigned and would wrap to a huge
      // count.
      line += cells[i] + std::string(widths[i] - cells[i].size(), ' ');
    }
    // If the line is blank throughout, the search gives npos, and adding 1 makes that 0, so the
    // whole line is erased and only the newline remains.
    line.erase(line.find_last_not_of(' ') + 1);
    return line + "\n";
  }

  Task before;
  Task after;
};

// Rows come in three groups: attributes that only the prior task has, then those in both, then
// those that only the current one has. This is why project stands above description although it
// sorts after it.
TEST_F(ShowDiffTest, SideBySideShowsRemovedKeptAndAddedAttributes) {
  const std::string u = uuidOf(1);
  // 21 is the length of annotation_1700000100, the longest name, and 36 that of a uuid, the
  // longest value in both columns.
  const std::vector<int> w{21, 36, 36};
  const std::string expected =
      "\nThe last modification was made " + ISO8601d(kNow).toString("m/d/Y") + "\n\n" +
      row({"", "Prior Values", "Current Values"}, w) +
      row({"", std::string(36, '-'), std::string(36, '-')}, w) + row({"project", "home", ""}, w) +
      row({"description", "old", "new"}, w) + row({"entry", "1700000000", "1700000000"}, w) +
      row({"status", "pending", "pending"}, w) + row({"uuid", u, u}, w) +
      row({"annotation_1700000100", "", "note"}, w) + row({"due", "", "1800000000"}, w) + "\n";
  EXPECT_EQ(show(after.composeF4(), before.composeF4()), expected);
}

TEST_F(ShowDiffTest, ColourOutputTintsOnlyChangedValues) {
  // Colour is switched on directly in the context, since SetUp turned it off in the settings.
  context.determineColorUse = false;
  context.useColor = true;
  context.config.set("color.undo.before", "color1");
  context.config.set("color.undo.after", "color2");
  // Colours a lone "x" and keeps what comes before it, which gives the escape sequence that opens
  // the colour without spelling it out.
  auto opening = [](const char* spec) {
    const std::string sample = Color(spec).colorize("x");
    return sample.substr(0, sample.find('x'));
  };
  const std::string output = show(after.composeF4(), before.composeF4());
  auto lineOf = [&output](const std::string& name) {
    // The newline before and the blank after make this match a name that fills the first cell, not
    // the same word inside a value.
    const std::size_t start = output.find("\n" + name + " ") + 1;
    return output.substr(start, output.find('\n', start) - start);
  };
  const std::string changed = lineOf("description");
  EXPECT_NE(changed.find(opening("color1") + "old"), std::string::npos) << changed;
  EXPECT_NE(changed.find(opening("color2") + "new"), std::string::npos) << changed;
  EXPECT_EQ(lineOf("entry").find('\033'), std::string::npos);
  EXPECT_NE(lineOf("project").find(opening("color1") + "home"), std::string::npos);
  EXPECT_NE(lineOf("due").find(opening("color2") + "1800000000"), std::string::npos);
}

TEST_F(ShowDiffTest, SideBySideOfAnAdditionListsTheNewTask) {
  // The prior column holds no values here, so it is only as wide as its heading of 12 letters.
  const std::vector<int> w{21, 12, 36};
  std::string expected = "\nThe last modification was made " + ISO8601d(kNow).toString("m/d/Y") +
                         "\n\n" + row({"", "Prior Values", "Current Values"}, w) +
                         row({"", std::string(12, '-'), std::string(36, '-')}, w);
  for (const auto& [name, value] : after.data) expected += row({name, "", value.str()}, w);
  EXPECT_EQ(show(after.composeF4(), ""), expected + "\n");
}

// Each changed attribute gives a minus row with the prior value and a plus row with the current
// one, blank where a side lacks it. Entry and status are equal and are left out, and the uuid is
// left out although it is made to differ.
TEST_F(ShowDiffTest, DiffStyleListsChangedAttributesButNeverTheUuid) {
  context.config.set("undo.style", "diff");
  Task moved = after;
  moved.setRaw("uuid", uuidOf(2));
  // 23 is the longest name with its sign and colon, 21 + 2, and 28 is the length of the sentence
  // in the first row.
  const std::vector<int> w{23, 28};
  // The empty third row renders no line in the text table.
  const std::string expected =
      "\n" + row({"--- previous state", "Undo will restore this state"}, w) +
      row({"+++ current state ", "Change made 2025-06-15"}, w) +
      row({"-annotation_1700000100:", ""}, w) + row({"+annotation_1700000100:", "note"}, w) +
      row({"-description:", "old"}, w) + row({"+description:", "new"}, w) + row({"-due:", ""}, w) +
      row({"+due:", "1800000000"}, w) + row({"-project:", "home"}, w) + row({"+project:", ""}, w) +
      "\n";
  EXPECT_EQ(show(moved.composeF4(), before.composeF4()), expected);
}

TEST_F(ShowDiffTest, DiffStyleOfAnAdditionComparesWithAnEmptyTask) {
  context.config.set("undo.style", "diff");
  const std::string output = show(before.composeF4(), "");
  // The second cell is empty and row drops trailing blanks, so this looks for "-project:" followed
  // directly by the line end.
  EXPECT_NE(output.find(row({"-project:", ""}, {23, 28})), std::string::npos);
  EXPECT_NE(output.find("+project:"), std::string::npos);
  EXPECT_EQ(output.find("uuid"), std::string::npos);
}

TEST_F(ShowDiffTest, OtherStylesShowNothing) {
  // Styles are matched exactly, so "Side" with a capital letter shows nothing, just like "none" or
  // an empty setting.
  for (const char* style : {"none", "", "Side"}) {
    SCOPED_TRACE(style);
    context.config.set("undo.style", style);
    EXPECT_EQ(show(after.composeF4(), before.composeF4()), "");
  }
}

}  // namespace
