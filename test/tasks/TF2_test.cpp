#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/FS.h"
#include "foundation/Parallel.h"
#include "foundation/text.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/FileDisplay.h"
#include "tasks/TDB2.h"
#include "views/Color.h"

namespace {

class TF2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    context.runGc = false;
    db.set_location(dir.path());
  }
  void TearDown() override {
    resetContext();
    context.runGc = true;
    TDB2::debug_mode = false;
  }

  std::string pendingPath() const { return dir.file("pending.data"); }

  // Task lines 1..count, all pending, each followed by a newline.
  void writePending(int count) {
    std::string text;
    for (int n = 1; n <= count; ++n) text += taskLine(n, "pending") + "\n";
    writeFile(pendingPath(), text);
  }

  Task stored(int id) {
    Task task;
    EXPECT_TRUE(db.pending.get(id, task));
    return task;
  }

  ScratchDir dir;
  TDB2 db;
};

Task newTask(int n, const std::string& status = "pending") {
  Task task;
  task.setRaw("description", "task " + std::to_string(n));
  task.setRaw("entry", "1700000000");
  task.setRaw("status", status);
  task.setRaw("uuid", uuidOf(n));
  return task;
}

TEST_F(TF2Test, MissingFileReadsAsEmptyAndIsCreated) {
  EXPECT_TRUE(db.pending.get_tasks().empty());
  EXPECT_TRUE(db.pending.tasksLoaded);
  EXPECT_TRUE(File(pendingPath()).exists());
  EXPECT_EQ(readFile(pendingPath()), "");
}

// Every line a raw scan shows.
std::vector<std::string> scanned(TF2& file) {
  std::vector<std::string> seen;
  file.anyRawLine([&seen](std::string_view line) {
    seen.emplace_back(line);
    return false;
  });
  return seen;
}

TEST_F(TF2Test, RawScanShowsTheFileLinesWithoutReadingTheLines) {
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\n", {"a", "b"}},     {"a\nb", {"a", "b"}},           {"", {}},
      {"\n\nc\n", {"", "", "c"}}, {"a\r\nb\r\n", {"a\r", "b\r"}},
  };
  const std::string path = dir.file("undo.data");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    db.clear();
    db.set_location(dir.path());
    writeFile(path, c.bytes);
    EXPECT_EQ(scanned(db.undo), c.lines);
    EXPECT_FALSE(db.undo.linesLoaded);
    // The lines are read when asked for, so what another run wrote since the scan shows.
    writeFile(path, "other\n");
    EXPECT_EQ(db.undo.get_lines(), std::vector<std::string>{"other"});
    // Loaded lines are walked as they stand.
    db.undo.add_line("added\n");
    EXPECT_EQ(scanned(db.undo), (std::vector<std::string>{"other", "added\n"}));
  }
}

TEST_F(TF2Test, RawScanStopsAtTheFirstLineThatAnswersTrue) {
  writeFile(pendingPath(), "a\nb\nc\n");
  std::vector<std::string> seen;
  EXPECT_TRUE(db.pending.anyRawLine([&seen](std::string_view line) {
    seen.emplace_back(line);
    return line == "b";
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(db.pending.anyRawLine([](std::string_view) { return false; }));
}

// A raw scan leaves no trace: whatever the run does next ends as it ends without the scan,
// whichever of the tasks, the lines or the status line it looks at first.
TEST_F(TF2Test, RawScanChangesNothingTheRunDoesNext) {
  struct Case {
    std::string name;
    std::function<void(TF2&)> before;
    std::function<void(TF2&)> after;
  };
  const auto line = [](int n) { return taskLine(n, "pending") + "\n"; };
  const auto nothing = [](TF2&) {};
  const std::vector<Case> cases = {
      {"nothing else", nothing, nothing},
      {"line queued before the read", [&](TF2& file) { file.add_line(line(7)); }, nothing},
      {"line queued after the read", nothing, [&](TF2& file) { file.add_line(line(8)); }},
      {"lines cleared after the read", nothing,
       [&](TF2& file) {
         file.clear_lines();
         file.add_line(line(8));
       }},
      {"lines read again", nothing, [](TF2& file) { file.load_lines(); }},
      {"another run appended after the read", nothing,
       [&](TF2& file) {
         writeFile(pendingPath(), line(1) + line(2) + line(3));
         file.add_line(line(8));
       }},
  };
  enum First { tasks, lines, status };
  for (const auto& c : cases) {
    for (const First first : {tasks, lines, status}) {
      SCOPED_TRACE(c.name + " " + std::to_string(first));
      auto outcome = [&](bool raw) {
        writeFile(pendingPath(), line(1) + line(2));
        TDB2 run;
        run.set_location(dir.path());
        c.before(run.pending);
        if (raw) scanned(run.pending);
        c.after(run.pending);
        std::vector<std::string> seen;
        auto look = [&](First what) {
          if (what == tasks)
            for (const auto& task : run.pending.get_tasks()) seen.push_back(task.get("uuid"));
          else if (what == lines)
            for (const auto& text : run.pending.get_lines()) seen.push_back(text);
          else
            seen.push_back(run.pending.dump());
        };
        look(first);
        for (const First what : {tasks, lines, status}) look(what);
        for (const auto& text : run.pending.addedLines) seen.push_back("added " + text);
        run.pending.commit();
        seen.push_back(readFile(pendingPath()));
        return seen;
      };
      EXPECT_EQ(outcome(true), outcome(false));
    }
  }
}

TEST_F(TF2Test, TasksLoadedAfterARawScanComeFromAFreshRead) {
  writePending(2);
  EXPECT_EQ(scanned(db.pending).size(), 2u);
  writePending(3);
  const auto& tasks = db.pending.get_tasks();
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[2].get("uuid"), uuidOf(3));
  EXPECT_EQ(tasks[2].id, 3);
}

// Lines longer than the read's piece, and lines cut by its end, come whole.
TEST_F(TF2Test, RawScanJoinsLinesAcrossTheReadsPieces) {
  std::string bytes;
  std::vector<std::string> expected;
  for (const std::size_t length : {1u, 262143u, 5u, 600000u, 262144u, 0u, 17u}) {
    expected.push_back(std::string(length, static_cast<char>('a' + expected.size())));
    bytes += expected.back() + "\n";
  }
  expected.push_back("last");
  bytes += "last";
  writeFile(pendingPath(), bytes);
  EXPECT_EQ(scanned(db.pending), expected);
  EXPECT_EQ(db.pending.get_lines(), expected);
}

TEST_F(TF2Test, CommitAfterARawScanKeepsWhatAnotherRunCommittedSinceTheScan) {
  writePending(2);
  scanned(db.pending);
  {
    TDB2 other;
    other.set_location(dir.path());
    Task task;
    ASSERT_TRUE(other.pending.get(2, task));
    task.setRaw("description", "theirs");
    ASSERT_TRUE(other.pending.modify_task(task));
    other.commit();
  }
  Task task = stored(1);
  task.setRaw("description", "ours");
  ASSERT_TRUE(db.pending.modify_task(task));
  db.commit();
  EXPECT_EQ(readFile(pendingPath()), str_replace(taskLine(1, "pending"), "task 1", "ours") + "\n" +
                                         str_replace(taskLine(2, "pending"), "task 2", "theirs") +
                                         "\n");
}

TEST_F(TF2Test, RawScanOfAMissingFileReadsAsGetLinesDoes) {
  // Created empty, as a read of lines creates it.
  EXPECT_TRUE(scanned(db.completed).empty());
  EXPECT_TRUE(File(dir.file("completed.data")).exists());
  EXPECT_FALSE(db.completed.linesLoaded);
  EXPECT_TRUE(db.completed.get_lines().empty());
  EXPECT_TRUE(db.completed.linesLoaded);

  // A file that cannot be opened counts as not read, so the next read tries again.
  TF2 later;
  later.target(dir.file("later/x.data"));
  EXPECT_TRUE(scanned(later).empty());
  EXPECT_FALSE(later.linesLoaded);
  ASSERT_EQ(::mkdir(dir.file("later").c_str(), 0700), 0);
  writeFile(dir.file("later/x.data"), "found\n");
  EXPECT_EQ(later.get_lines(), std::vector<std::string>{"found"});
}

TEST_F(TF2Test, RawScanWaitsForTheLock) {
  context.config.set("locking", "on");
  writePending(1);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      DataLock lock(dir.path(), true);
      if (::write(ready[1], "+", 1) != 1) ::_exit(1);
      // The file changes only once the scan is seen waiting for the lock ("->" marks a
      // blocked request in the kernel's list of locks), so no timing is involved.
      const std::string waiting = "-> POSIX  ADVISORY  WRITE " + std::to_string(parent) + " ";
      bool blocked = false;
      for (long tries = 0; !blocked && tries < 100000000; ++tries) {
        std::ifstream locks("/proc/locks");
        for (std::string line; !blocked && std::getline(locks, line);)
          blocked = line.find(waiting) != std::string::npos;
        if (!blocked) ::sched_yield();
      }
      if (!blocked) ::_exit(2);
      writePending(2);
    }
    ::_exit(0);
  }
  char mark = 0;
  ASSERT_EQ(::read(ready[0], &mark, 1), 1);
  EXPECT_EQ(scanned(db.pending).size(), 2u);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(TF2Test, WorkingIdsFollowFileOrderAndSkipClosedTasksWhenGcRuns) {
  struct Case {
    bool runGc;
    std::vector<int> ids;
    int latest;
  };
  const std::vector<Case> cases = {{false, {1, 2, 3}, 3}, {true, {1, 0, 2}, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runGc ? "gc runs" : "no gc");
    db.clear();
    db.set_location(dir.path());
    context.runGc = c.runGc;
    writeFile(pendingPath(), taskLine(1, "pending") + "\n" + taskLine(2, "completed") + "\n" +
                                 taskLine(3, "waiting") + "\n");
    const auto& tasks = db.pending.get_tasks();
    ASSERT_EQ(tasks.size(), 3u);
    for (std::size_t i = 0; i < tasks.size(); ++i) EXPECT_EQ(tasks[i].id, c.ids[i]);
    EXPECT_EQ(db.latest_id(), c.latest);
    EXPECT_EQ(db.pending.uuid(c.latest), uuidOf(3));
    EXPECT_EQ(db.pending.id(uuidOf(3)), c.latest);
    EXPECT_EQ(db.pending.id(uuidOf(2)), c.runGc ? 0 : 2);
  }
}

TEST_F(TF2Test, MalformedLineNamesFileAndLine) {
  writeFile(pendingPath(), taskLine(1, "pending") + "\n[broken\n" + taskLine(3, "pending") + "\n");
  EXPECT_EQ(thrown([&] { db.pending.get_tasks(); }),
            "This task line is damaged and cannot be read in " + pendingPath() + " at line 2");
  EXPECT_FALSE(db.pending.tasksLoaded);
  EXPECT_TRUE(db.pending.linesLoaded);
}

// A line this program could not have written is refused, naming the fault, the file and the
// line; a line of an old format keeps its own message, and blank lines hold no task.
TEST_F(TF2Test, DamagedLinesAreRefusedAndBlankLinesSkipped) {
  const auto savedAttributes = Task::attributes;
  const std::string u = "uuid:\"" + uuidOf(2) + "\"";
  struct Case {
    std::string line;
    std::string message;
  };
  const std::vector<Case> cases = {
      // A due value cut short in the middle of a line: its quotes still pair up.
      {"[description:\"x\" due:\"17983 entry:\"1700000000\" status:\"pending\" " + u + "]",
       "This task line is damaged: '1700000000\" status' is not an attribute name"},
      {"[description:\"x\" due:\"tomorrow\" status:\"pending\" " + u + "]",
       "This task line is damaged: the due date 'tomorrow' is not a date"},
      {"[a:\"1\"  " + u + "]", "This task line is damaged: ' uuid' is not an attribute name"},
      {"{\"description\":\"x\",\"uu", "This task line is damaged and cannot be read"},
      {"[]", "This task line is damaged and cannot be read"},
      {uuidOf(2) + " X [tag] [due:1] description",
       "Orvane no longer supports file format 2, originally used between 1 January 2008 and 12 "
       "April 2009."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    resetContext();
    Task::attributes = {{"due", "date"}, {"entry", "date"}, {"description", "string"}};
    TDB2 fresh;
    fresh.set_location(dir.path());
    writeFile(pendingPath(), taskLine(1, "pending") + "\n" + c.line + "\n");
    try {
      fresh.pending.get_tasks();
      ADD_FAILURE() << "no failure";
    } catch (const std::string& message) {
      EXPECT_EQ(message, c.message + " in " + pendingPath() + " at line 2");
    }
  }

  resetContext();
  TDB2 fresh;
  fresh.set_location(dir.path());
  writeFile(pendingPath(),
            "\n" + taskLine(1, "pending") + "\n  \t\n" + taskLine(2, "pending") + "\n\n");
  const auto& tasks = fresh.pending.get_tasks();
  ASSERT_EQ(tasks.size(), 2u);
  EXPECT_EQ(tasks[1].id, 2);
  EXPECT_EQ(tasks[1].get("uuid"), uuidOf(2));
  Task::attributes = savedAttributes;
}

TEST_F(TF2Test, GetByIdSearchesOnlyValidIds) {
  writePending(3);
  const std::vector<std::pair<int, bool>> cases = {
      {-1, false}, {0, false}, {1, true}, {3, true}, {4, false}};
  for (const auto& [id, found] : cases) {
    SCOPED_TRACE(id);
    Task task;
    EXPECT_EQ(db.pending.get(id, task), found);
    if (found) {
      EXPECT_EQ(task.get("uuid"), uuidOf(id));
    }
  }
}

TEST_F(TF2Test, GetByUuidTakesTheFirstAbbreviatedMatchIgnoringCase) {
  const std::string first = "abc00000-0000-4000-8000-000000000001";
  const std::string second = "abd00000-0000-4000-8000-000000000002";
  writeFile(pendingPath(), "[description:\"one\" status:\"pending\" uuid:\"" + first + "\"]\n" +
                               "[description:\"two\" status:\"pending\" uuid:\"" + second +
                               "\"]\n");
  struct Case {
    std::string text;
    std::string description;  // empty: not found
  };
  const std::vector<Case> cases = {
      {"ABC", "one"},      {"ab", "one"},
      {"ABD00000", "two"}, {"ABD00000-0000-4000-8000-000000000002", "two"},
      {second, "two"},     {"abd00000-0000-4000-8000-00000000000", "two"},
      {"abe", ""},         {"abd00000-0000-4000-8000-0000000000021", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Task task;
    EXPECT_EQ(db.pending.get(c.text, task), !c.description.empty());
    EXPECT_EQ(task.get("description"), c.description);
  }
  EXPECT_TRUE(db.pending.has(second));
  EXPECT_FALSE(db.pending.has("ABD00000-0000-4000-8000-000000000002"));
  EXPECT_FALSE(db.pending.has("abd"));
  EXPECT_EQ(db.pending.indexOf(second), 1);
}

TEST_F(TF2Test, ImportMapAnswersFullUuidsExactlyOnly) {
  writePending(2);
  db.pending.get_tasks();
  db.pending.tasksByUuid.emplace(uuidOf(2), db.pending.tasks[1]);
  Task task;
  EXPECT_TRUE(db.pending.get(uuidOf(2), task));
  EXPECT_FALSE(db.pending.get(uuidOf(1), task));
  EXPECT_TRUE(db.pending.get(uuidOf(1).substr(0, 30), task));
  EXPECT_EQ(task.get("uuid"), uuidOf(1));
}

TEST_F(TF2Test, AddingOnlyAppendsAndChangingRewritesInListOrder) {
  // A JSON line survives an append untouched; a rewrite writes every task in the line form.
  const std::string json =
      "{\"description\":\"task 1\",\"entry\":\"1700000000\",\"status\":"
      "\"pending\",\"uuid\":\"" +
      uuidOf(1) + "\"}";
  const std::string original = json + "\n" + taskLine(2, "pending") + "\n";
  writeFile(pendingPath(), original);
  db.pending.get_tasks();

  Task third = newTask(3);
  Task fourth = newTask(4);
  db.pending.add_task(third);
  db.pending.add_task(fourth);
  EXPECT_EQ(third.id, 3);
  EXPECT_EQ(fourth.id, 4);
  db.pending.commit();
  EXPECT_FALSE(db.pending.dirty);
  EXPECT_TRUE(db.pending.addedTasks.empty());
  EXPECT_EQ(readFile(pendingPath()),
            original + taskLine(3, "pending") + "\n" + taskLine(4, "pending") + "\n");

  Task second = stored(2);
  second.setRaw("description", "task 2");
  second.setRaw("project", "home");
  ASSERT_TRUE(db.pending.modify_task(second));
  db.pending.commit();
  EXPECT_EQ(readFile(pendingPath()), taskLine(1, "pending") + "\n" +
                                         "[description:\"task 2\" entry:\"1700000000\" "
                                         "project:\"home\" status:\"pending\" uuid:\"" +
                                         uuidOf(2) + "\"]\n" + taskLine(3, "pending") + "\n" +
                                         taskLine(4, "pending") + "\n");
  EXPECT_EQ(db.pending.modifiedTasks.size(), 1u);
}

TEST_F(TF2Test, TaskAddedBeforeLoadingStandsOnceAheadOfTheFile) {
  writePending(2);
  Task early = newTask(9);
  db.pending.add_task(early);
  const auto& tasks = db.pending.get_tasks();
  ASSERT_EQ(tasks.size(), 3u);
  EXPECT_EQ(tasks[0].get("uuid"), uuidOf(9));
  EXPECT_EQ(tasks[1].get("uuid"), uuidOf(1));
  EXPECT_EQ(tasks[2].get("uuid"), uuidOf(2));
}

TEST_F(TF2Test, ClearingLinesEmptiesTheFileOnlyWithNothingAdded) {
  const std::string path = dir.file("backlog.data");
  writeFile(path, "key\n{\"a\":1}\n");
  db.backlog.get_lines();
  db.backlog.clear_lines();
  db.backlog.add_line("newkey\n");
  db.backlog.commit();
  EXPECT_EQ(readFile(path), "key\n{\"a\":1}\nnewkey\n");

  db.backlog.clear_lines();
  db.backlog.commit();
  EXPECT_EQ(readFile(path), "");
}

TEST_F(TF2Test, LinesAddedBeforeTheFirstReadStandOnlyInAddedLines) {
  const std::string path = dir.file("undo.data");
  writeFile(path, "old\n");
  db.undo.add_line("new\n");
  EXPECT_EQ(db.undo.get_lines(), std::vector<std::string>{"old"});
  EXPECT_EQ(db.undo.addedLines, std::vector<std::string>{"new\n"});
  db.undo.commit();
  EXPECT_EQ(readFile(path), "old\nnew\n");
}

TEST_F(TF2Test, DependencyScanFlagsOnlyPairsOfOpenTasks) {
  struct Case {
    std::string name;
    std::string blockerStatus;
    std::string dependency;
    bool flagged;
  };
  const std::vector<Case> cases = {
      {"open blocker", "pending", uuidOf(2), true},
      {"waiting blocker", "waiting", uuidOf(2), true},
      {"completed blocker", "completed", uuidOf(2), false},
      {"deleted blocker", "deleted", uuidOf(2), false},
      {"unknown uuid", "pending", uuidOf(7), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.clear();
    db.set_location(dir.path());
    writeFile(pendingPath(), taskLine(1, "pending", "depends:\"" + c.dependency + "\"") + "\n" +
                                 taskLine(2, c.blockerStatus) + "\n");
    const auto& tasks = db.pending.get_tasks();
    EXPECT_EQ(tasks[0].blocked, c.flagged);
    EXPECT_EQ(tasks[1].blocking, c.flagged);
    EXPECT_FALSE(tasks[0].blocking);
    EXPECT_FALSE(tasks[1].blocked);
  }
}

TEST_F(TF2Test, ModifyingAnUnknownTaskChangesNothing) {
  writePending(1);
  db.pending.get_tasks();
  EXPECT_FALSE(db.pending.modify_task(newTask(5)));
  EXPECT_FALSE(db.pending.dirty);
  EXPECT_TRUE(db.pending.modifiedTasks.empty());
}

TEST_F(TF2Test, DumpDescribesTheFile) {
  writePending(2);
  db.pending.get_tasks();
  Task added = newTask(3);
  db.pending.add_task(added);
  EXPECT_EQ(Color::strip(db.pending.dump()), "  pending.data rw O T0003+001~000 L0002+000");
  EXPECT_EQ(Color::strip(db.backlog.dump()), "  backlog.data -- - T0000+000~000 L0000+000");
}

TEST_F(TF2Test, DumpColoursEachField) {
  const Color red("rgb500 on rgb100");
  const Color green("rgb050 on rgb010");
  const Color yellow("rgb550 on rgb220");
  writePending(2);
  db.pending.get_tasks();
  Task added = newTask(3);
  db.pending.add_task(added);
  EXPECT_EQ(db.pending.dump(), "  pending.data " + green.colorize("rw") + " " + red.colorize("O") +
                                   " T" + green.colorize("0003") + "+" + red.colorize("001") + "~" +
                                   yellow.colorize("000") + " L" + green.colorize("0002") + "+" +
                                   red.colorize("000"));
  EXPECT_EQ(db.backlog.dump(), "  backlog.data " + yellow.colorize("--") + " " +
                                   green.colorize("-") + " T" + green.colorize("0000") + "+" +
                                   red.colorize("000") + "~" + yellow.colorize("000") + " L" +
                                   green.colorize("0000") + "+" + red.colorize("000"));
}

TEST_F(TF2Test, DumpIsEmptyWithoutAnInstalledDisplay) {
  writePending(1);
  const FileDisplay* installed = installFileDisplay(nullptr);
  const std::string line = db.pending.dump();
  installFileDisplay(installed);
  EXPECT_EQ(line, "");
  EXPECT_NE(db.pending.dump(), "");
}

TEST_F(TF2Test, DestructionInDebugModeNotesUnwrittenChanges) {
  TDB2::debug_mode = true;
  testing::internal::CaptureStdout();
  {
    TF2 file;
    file.target(dir.file("x.data"));
    file.add_line("line\n");
  }
  { TF2 clean; }
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Exiting with unwritten changes to " + dir.file("x.data") + "\n");
}

TEST_F(TF2Test, RewriteKeepsPermissionBitsAndWritesThroughLinks) {
  const std::string real = dir.file("real.data");
  writeFile(real, taskLine(1, "pending") + "\n");
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(::symlink(real.c_str(), pendingPath().c_str()), 0);

  Task task = stored(1);
  task.setRaw("description", "changed");
  db.pending.modify_task(task);
  db.pending.commit();

  EXPECT_TRUE(Path(pendingPath()).is_link());
  struct stat status;
  ASSERT_EQ(::stat(real.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_NE(readFile(real).find("description:\"changed\""), std::string::npos);
}

// A rewrite goes out a megabyte at a time, and a line longer than that on its own: every byte
// lands once, in order, whichever way it went.
TEST_F(TF2Test, RewriteOfSeveralMegabytesWritesEveryLineInOrder) {
  std::vector<std::string> lines;
  for (int n = 0; n < 30000; ++n)
    lines.push_back("line " + std::to_string(n) + std::string(90, 'x'));
  lines.insert(lines.begin() + 12000, std::string(3 << 20, 'y'));
  lines.push_back("last");
  const std::string path = dir.file("big.data");
  TF2::write_safely(path, lines);
  std::string expected;
  for (const auto& line : lines) expected += line + "\n";
  ASSERT_GT(expected.size(), std::size_t{5} << 20);
  EXPECT_EQ(readFile(path), expected);
}

// Runs the commit in a child whose file-size limit cuts the write short; returns what the child
// caught.
std::string commitUnderSizeLimit(TF2& file, rlim_t limit) {
  int channel[2];
  if (::pipe(channel) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit size {
      limit, limit
    };
    ::setrlimit(RLIMIT_FSIZE, &size);
    const std::string caught = thrown([&] { file.commit(); });
    if (::write(channel[1], caught.data(), caught.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(channel[1]);
  std::string caught;
  char buffer[512];
  ssize_t got;
  while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0) caught.append(buffer, got);
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return caught;
}

TEST_F(TF2Test, FailedWriteLeavesTheOldFileAndReportsIt) {
  for (const bool rewrite : {true, false}) {
    SCOPED_TRACE(rewrite ? "rewrite" : "append");
    db.clear();
    db.set_location(dir.path());
    writePending(3);
    const std::string original = readFile(pendingPath());
    db.pending.get_tasks();
    if (rewrite) {
      Task task = stored(1);
      task.setRaw("description", std::string(200, 'x'));
      db.pending.modify_task(task);
    } else {
      Task task = newTask(4);
      task.setRaw("description", std::string(200, 'x'));
      db.pending.add_task(task);
    }
    // Room for a few bytes more than the old file: the write starts, then fails.
    EXPECT_EQ(commitUnderSizeLimit(db.pending, original.size() + 10),
              "Could not write '" + pendingPath() + "': File too large. The file is unchanged.");
    EXPECT_EQ(readFile(pendingPath()), original);
    EXPECT_TRUE(db.pending.dirty);
  }
  std::vector<std::string> names;
  for (const auto& entry : Directory(dir.path()).list()) names.push_back(Path(entry).name());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"pending.data"}));
}

TEST_F(TF2Test, TaskThatCannotBeWrittenLeavesTheOldFile) {
  writePending(2);
  const std::string original = readFile(pendingPath());
  db.pending.get_tasks();
  db.pending.tasks.push_back(Task());
  db.pending.modifiedTasks.push_back(Task());
  db.pending.dirty = true;
  EXPECT_EQ(thrown([&] { db.pending.commit(); }), "A task without attributes cannot be written.");
  EXPECT_EQ(readFile(pendingPath()), original);
  EXPECT_EQ(Directory(dir.path()).list().size(), 1u);
}

TEST_F(TF2Test, RewriteKeepsWhatAnotherRunCommittedMeanwhile) {
  struct Case {
    std::string name;
    // What the other run does to pending.data after this run read it.
    std::function<void(TDB2&)> other;
    // What this run does before committing.
    std::function<void(TDB2&)> ours;
    std::vector<std::string> expected;
  };
  auto describe = [](TDB2& run, int id, const std::string& text) {
    Task task;
    ASSERT_TRUE(run.pending.get(id, task));
    task.setRaw("description", text);
    ASSERT_TRUE(run.pending.modify_task(task));
  };
  auto line = [](int n, const std::string& description, const std::string& status = "pending") {
    std::string text = taskLine(n, status);
    return str_replace(text, "task " + std::to_string(n), description);
  };
  const std::vector<Case> cases = {
      {"other added a task",
       [](TDB2& run) {
         Task task = newTask(4);
         run.pending.add_task(task);
       },
       [&](TDB2& run) { describe(run, 1, "ours"); },
       {line(1, "ours"), taskLine(2, "pending"), taskLine(3, "completed"), taskLine(4, "pending")}},
      {"other changed another task",
       [&](TDB2& run) { describe(run, 2, "theirs"); },
       [&](TDB2& run) { describe(run, 1, "ours"); },
       {line(1, "ours"), line(2, "theirs"), taskLine(3, "completed")}},
      {"both changed one task: the later commit wins",
       [&](TDB2& run) { describe(run, 1, "theirs"); },
       [&](TDB2& run) { describe(run, 1, "ours"); },
       {line(1, "ours"), taskLine(2, "pending"), taskLine(3, "completed")}},
      {"other moved a task out",
       [](TDB2& run) { run.gc(); },
       [&](TDB2& run) { describe(run, 1, "ours"); },
       {line(1, "ours"), taskLine(2, "pending")}},
      {"this run moved a task out",
       [&](TDB2& run) { describe(run, 2, "theirs"); },
       [](TDB2& run) { run.gc(); },
       {taskLine(1, "pending"), line(2, "theirs")}},
  };
  context.config.set("gc", "on");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(dir.file("completed.data"), "");
    writeFile(pendingPath(), taskLine(1, "pending") + "\n" + taskLine(2, "pending") + "\n" +
                                 taskLine(3, "completed") + "\n");
    TDB2 ours;
    ours.set_location(dir.path());
    ours.pending.get_tasks();
    {
      TDB2 other;
      other.set_location(dir.path());
      other.pending.get_tasks();
      c.other(other);
      other.commit();
    }
    c.ours(ours);
    ours.commit();

    std::string expected;
    for (const auto& text : c.expected) expected += text + "\n";
    EXPECT_EQ(readFile(pendingPath()), expected);
  }
}

}  // namespace

namespace {

// The first asks for ids may come from several threads at once (a report's sort keys).
TEST(IdIndexTest, FirstAsksOnThePoolAnswerAsOne) {
  IdIndex index;
  for (int n = 1; n <= 5000; ++n) index.set(n, "uuid-" + std::to_string(n % 4000));
  const std::size_t saved = parallel::threshold();
  parallel::setThreshold(0);
  std::vector<int> answers(6000, -1);
  parallel::forChunks(answers.size(), [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) answers[i] = index.id("uuid-" + std::to_string(i));
  });
  parallel::setThreshold(saved);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    // Uuid k was recorded last for id k + 4000 when that is at most 5000.
    const int expected =
        i >= 4000 ? 0 : (i + 4000 <= 5000 ? static_cast<int>(i) + 4000 : static_cast<int>(i));
    EXPECT_EQ(answers[i], expected) << i;
  }
}

// A run placed out of order, on the pool, answers as the same records set one by one: after
// records set before it, with a uuid repeated inside it and one it shares with them.
TEST(IdIndexTest, ARunPlacedOnThePoolAnswersAsRecordsSetInOrder) {
  const auto uuidFor = [](int n) {
    std::string uuid = "uuid-" + std::to_string(n % 700);
    return uuid + std::string(IdIndex::kUuidLength - uuid.size(), 'x');
  };
  IdIndex inOrder;
  IdIndex placed;
  for (IdIndex* index : {&inOrder, &placed})
    for (int n = 1; n <= 40; ++n) index->set(n, uuidFor(n + 650));
  constexpr int kRun = 1000;
  for (int k = 0; k < kRun; ++k) inOrder.set(41 + k, uuidFor(k));
  const std::size_t saved = parallel::threshold();
  parallel::setThreshold(0);
  placed.reserveRun(kRun, 40 + kRun);
  parallel::forChunks(kRun, [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t k = end; k-- > begin;) {
      const std::string uuid = uuidFor(static_cast<int>(k));
      placed.place(k, 41 + static_cast<int>(k), uuid, std::hash<std::string_view>()(uuid));
    }
  });
  parallel::setThreshold(saved);
  for (int id = 0; id <= 45 + kRun; ++id) EXPECT_EQ(placed.uuid(id), inOrder.uuid(id)) << id;
  for (int n = 0; n < 800; ++n) EXPECT_EQ(placed.id(uuidFor(n)), inOrder.id(uuidFor(n))) << n;
}

// The index answers as a map of ids to uuids and a map of uuids to ids, both overwritten by
// each record, would: through growth, repeated ids and uuids, id 0 and the empty uuid.
TEST(IdIndexTest, AnswersAsTwoMapsWould) {
  IdIndex index;
  std::map<int, std::string> uuids;
  std::map<std::string, int> ids;
  EXPECT_EQ(index.uuid(1), "");
  EXPECT_EQ(index.id("x"), 0);
  unsigned long long state = 99;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>(state >> 40);
  };
  index.reserve(10);
  for (int step = 0; step < 20000; ++step) {
    const int id = step < 10000 ? step : next() % 12000;
    const std::string uuid = step % 997 == 0 ? "" : "uuid-" + std::to_string(next() % 15000);
    index.set(id, uuid);
    uuids[id] = uuid;
    ids[uuid] = id;
    // Asked now and then between records: the table takes in only those since the last ask.
    if (step % 613 == 0) {
      const std::string asked = "uuid-" + std::to_string(next() % 15000);
      const auto found = ids.find(asked);
      EXPECT_EQ(index.id(asked), found == ids.end() ? 0 : found->second) << step;
    }
  }
  for (int id = -1; id < 12500; ++id) {
    const auto found = uuids.find(id);
    EXPECT_EQ(index.uuid(id), found == uuids.end() ? "" : found->second) << id;
  }
  for (int n = 0; n < 15500; ++n) {
    const std::string uuid = "uuid-" + std::to_string(n);
    const auto found = ids.find(uuid);
    EXPECT_EQ(index.id(uuid), found == ids.end() ? 0 : found->second) << uuid;
  }
  EXPECT_EQ(index.id(""), ids[""]);

  index.set(-3, "negative");
  EXPECT_EQ(index.id("negative"), 0);
  index.clear();
  EXPECT_EQ(index.uuid(1), "");
  EXPECT_EQ(index.id("uuid-1"), 0);
  index.set(2, "again");
  EXPECT_EQ(index.uuid(2), "again");
  EXPECT_EQ(index.id("again"), 2);
}

}  // namespace

// The raw lines answer an addition only when each is plainly one this program writes; the
// answers are those a parse would give.
TEST_F(TF2Test, AdditionScanCountsIdsFromPlainLinesOnly) {
  struct Case {
    const char* extra;
    bool plain;
    int count;
  };
  const std::vector<Case> cases = {
      {"", true, 2},
      {"\n  \r\n", true, 2},
      {"[description:\"c\" entry:\"1700000000\" status:\"completed\" uuid:\"u\"]\n", true, 2},
      {"[description:\"a&open;b\" status:\"pending\" uuid:\"u\"]\n", true, 3},
      {"[description:\"a\\\"b\" status:\"pending\" uuid:\"u\"]\n", true, 3},
      {"[description:\"a\\\\\" status:\"pending\" uuid:\"u\"]\n", true, 3},
      {"[uuid:\"u\" status:\"pending\"]\n", false, 0},
      {"[description:\"cut\" due:\"17983 entry:\"1700000000\" status:\"pending\" uuid:\"u\"]\n",
       false, 0},
      {"[description:\"x\" status:\"pending\" uuid:\"u\"\n", false, 0},
      {"{\"status\":\"pending\",\"uuid\":\"u\"}\n", false, 0},
      // Dates anywhere among the names must be epoch numbers; other names may hold anything.
      {"[due:\"17x\" status:\"pending\" uuid:\"u\"]\n", false, 0},
      {"[description:\"x\" status:\"pending\" until:\"\" uuid:\"u\" wait:\"-5\"]\n", true, 3},
      {"[description:\"x\" status:\"pending\" uuid:\"u\" wait:\"tomorrow\"]\n", false, 0},
      {"[depends:\"1700000000x\" status:\"pending\" uuid:\"u\"]\n", true, 3},
      {"[a:\"1\" due:\"1\" end:\"2\" entry:\"3\" status:\"pending\" uuid:\"u\"]\n", true, 3},
      // Names the writer refuses, repeated or unordered names, the old name of a field.
      {"[desc\tription:\"x\" status:\"pending\" uuid:\"u\"]\n", false, 0},
      {"[:\"x\" status:\"pending\" uuid:\"u\"]\n", false, 0},
      {"[status:\"pending\" status:\"pending\" uuid:\"u\"]\n", false, 0},
      {"[modification:\"1700000000\" status:\"pending\" uuid:\"u\"]\n", false, 0},
      {"[description:\"a:b c\" status:\"pending\" uuid:\"u\"]\n", true, 3},
      {"[status:\"pend\\u0069ng\" uuid:\"u\"]\n", false, 0},
  };
  const auto savedAttributes = Task::attributes;
  Task::attributes = {{"due", "date"},      {"end", "date"},  {"entry", "date"},
                      {"until", "date"},    {"wait", "date"}, {"description", "string"},
                      {"depends", "string"}};
  context.runGc = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    writeFile(pendingPath(),
              taskLine(1, "pending") + "\n" + taskLine(2, "waiting") + "\n" + c.extra);
    TDB2 fresh;
    fresh.set_location(dir.path());
    int count = -1;
    bool taken = true;
    EXPECT_EQ(fresh.pending.scanForAddition(uuidOf(2), count, taken), c.plain);
    if (!c.plain) continue;
    EXPECT_EQ(count, c.count);
    EXPECT_TRUE(taken);
    fresh.pending.scanForAddition(uuidOf(9), count, taken);
    EXPECT_FALSE(taken);
  }
  Task::attributes = savedAttributes;
}

// An addition made before the file is read takes the id after the file's tasks, and keeps it
// once the file is read and after the commit.
TEST_F(TF2Test, AdditionBeforeLoadingIsNumberedAfterTheFile) {
  writePending(3);
  Task added = newTask(9);
  ASSERT_TRUE(db.uniqueForAddition(uuidOf(9)));
  EXPECT_FALSE(db.uniqueForAddition(uuidOf(2)));
  db.clear();
  db.set_location(dir.path());
  ASSERT_TRUE(db.uniqueForAddition(uuidOf(9)));
  EXPECT_FALSE(db.pending.tasksLoaded);
  db.pending.add_task(added);
  EXPECT_EQ(added.id, 4);
  EXPECT_EQ(db.pending.id(uuidOf(9)), 4);
  EXPECT_EQ(db.pending.uuid(4), uuidOf(9));
  EXPECT_EQ(db.pending.uuid(1), uuidOf(1));
  EXPECT_EQ(stored(3).get("uuid"), uuidOf(3));
  db.commit();
  EXPECT_EQ(db.pending.id(uuidOf(9)), 4);
}

// Another run's addition between the scan and the commit moves this run's id after it.
TEST_F(TF2Test, AdditionScannedThenAppendedByAnotherRunIsRenumberedAtCommit) {
  writePending(2);
  Task added = newTask(9);
  ASSERT_TRUE(db.uniqueForAddition(uuidOf(9)));
  db.pending.add_task(added);
  EXPECT_EQ(added.id, 3);
  writeFile(pendingPath(), readFile(pendingPath()) + taskLine(5, "pending") + "\n");
  db.commit();
  EXPECT_EQ(db.pending.id(uuidOf(9)), 4);
  EXPECT_EQ(stored(4).get("uuid"), uuidOf(9));
  EXPECT_EQ(stored(3).get("uuid"), uuidOf(5));
}

// Loading, the raw scans and collection give the same on the pool (every file split into
// chunks) as on the calling thread alone, on files with the awkward cases in several chunks.
class PooledTest : public ::testing::Test {
 protected:
  void TearDown() override {
    parallel::setThreshold(saved);
    resetContext();
  }

  // Fifty task lines; line n (1-based) is replaced where `lines` names it.
  static std::string fileOf(const std::map<int, std::string>& lines,
                            const std::string& end = "\n") {
    std::string text;
    for (int n = 1; n <= 50; ++n) {
      auto found = lines.find(n);
      text += (found == lines.end() ? taskLine(n, n % 7 == 0 ? "completed" : "pending")
                                    : found->second) +
              end;
    }
    return text;
  }

  // Everything a load leaves that later code reads: the tasks with ids and dependency flags,
  // the id map, the failure, and the debug notes.
  std::string loaded(std::size_t threshold, const std::string& text) {
    parallel::setThreshold(threshold);
    resetContext();
    context.runGc = true;
    writeFile(scratch.file("pending.data"), text);
    TDB2 db;
    db.set_location(scratch.path());
    std::string out;
    try {
      for (const Task& task : db.pending.get_tasks())
        out += std::to_string(task.id) + (task.blocked ? " blocked " : " ") +
               (task.blocking ? "blocking " : "") + task.composeF4() + "\n";
      for (int n = 1; n <= 52; ++n) out += std::to_string(db.pending.id(uuidOf(n))) + ",";
      out += " next " + std::to_string(db.next_id());
    } catch (const std::string& message) {
      out += "failed: " + message + " after " + std::to_string(db.pending.tasks.size());
      // The tasks before the damaged line are held numbered.
      for (const Task& task : db.pending.tasks) out += " " + std::to_string(task.id);
    }
    // Every line is held, a damaged one and those after it included: a rewrite writes them.
    for (const auto& line : db.pending.get_lines()) out += "\nline: " + line;
    for (const auto& note : context.debugMessages) out += "\ndebug: " + note;
    return out;
  }

  // The answers of the raw scans and what collection then writes.
  std::string scanned(std::size_t threshold, const std::string& pendingText,
                      const std::string& completedText) {
    parallel::setThreshold(threshold);
    std::string out;
    for (int pass = 0; pass < 3; ++pass) {
      resetContext();
      context.runGc = true;
      writeFile(scratch.file("pending.data"), pendingText);
      writeFile(scratch.file("completed.data"), completedText);
      TDB2 db;
      db.set_location(scratch.path());
      if (pass == 0) {
        int count = 0;
        bool taken = false;
        const bool decided = db.pending.scanForAddition(uuidOf(30), count, taken);
        out += "addition " + std::to_string(decided) + " " + std::to_string(count) + " " +
               std::to_string(taken) + "\n";
        if (decided) expectParseGives(count, taken);
      } else if (pass == 1) {
        int remaining = 0;
        int done = 0;
        const bool decided = db.projectProgress("home", remaining, done);
        out += "progress " + std::to_string(decided) +
               (decided ? " " + std::to_string(remaining) + " " + std::to_string(done) : "") + "\n";
        if (decided) expectParseCounts(remaining, done);
      } else {
        try {
          db.gc();
          db.commit();
        } catch (const std::string& message) {
          out += "failed: " + message + "\n";
        }
        out += readFile(scratch.file("pending.data")) + "--\n" +
               readFile(scratch.file("completed.data"));
      }
    }
    // Collection that parses both files, skipping the raw check, writes the same.
    resetContext();
    context.runGc = true;
    writeFile(scratch.file("pending.data"), pendingText);
    writeFile(scratch.file("completed.data"), completedText);
    TDB2 parsing;
    parsing.set_location(scratch.path());
    std::string parsed;
    try {
      parsing.gc(true);
      parsing.commit();
    } catch (const std::string& message) {
      parsed += "failed: " + message + "\n";
    }
    parsed +=
        readFile(scratch.file("pending.data")) + "--\n" + readFile(scratch.file("completed.data"));
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), parsed.size())), parsed);
    return out;
  }

  // What loading pending.data gives, against the raw scan's count and uuid answer.
  void expectParseGives(int count, bool taken) {
    TDB2 db;
    db.set_location(scratch.path());
    int ids = 0;
    for (const Task& task : db.pending.get_tasks()) ids += task.id != 0 ? 1 : 0;
    EXPECT_EQ(count, ids);
    EXPECT_EQ(taken, db.pending.id(uuidOf(30)) != 0);
  }

  // The project's open and completed tasks of both files, parsed.
  void expectParseCounts(int remaining, int done) {
    TDB2 db;
    db.set_location(scratch.path());
    int open = 0;
    int closed = 0;
    for (const Task& task : db.all_tasks()) {
      if (task.get_ref("project") != "home") continue;
      const std::string_view status = task.get_ref("status");
      open += status == "pending" || status == "waiting" ? 1 : 0;
      closed += status == "completed" ? 1 : 0;
    }
    EXPECT_EQ(remaining, open);
    EXPECT_EQ(done, closed);
  }

  // A depends field on the tasks of the numbers.
  static std::string dependsOn(const std::vector<int>& numbers) {
    std::string list;
    for (const int n : numbers) list += (list.empty() ? "" : ",") + uuidOf(n);
    return "depends:\"" + list + "\"";
  }

  std::size_t saved{parallel::threshold()};
  ScratchDir scratch;
};

constexpr std::size_t kNever = std::size_t{1} << 30;

TEST_F(PooledTest, LoadingOnThePoolGivesWhatLoadingLineByLineGives) {
  const std::string deps = "depends:\"" + uuidOf(3) + "," + uuidOf(7) + "\"";
  const std::string badName = "[a:\"1\"  uuid:\"" + uuidOf(51) + "\"]";
  // Read as the current format, then refused: the one path that leaves a debug note.
  const std::string unrecognized = "[uuid:\"" + uuidOf(53) + "]";
  const std::string json =
      "{\"description\":\"j\",\"entry\":\"1700000000\",\"status\":\"pending\","
      "\"uuid\":\"" +
      uuidOf(52) + "\"}";
  // Across chunks, on closed tasks (every seventh), on itself, twice, on a missing or a
  // repeated uuid, and empty.
  const std::string awkward = fileOf({{2, taskLine(2, "pending", dependsOn({49, 14, 50}))},
                                      {9, taskLine(9, "pending", dependsOn({9}))},
                                      {14, taskLine(14, "completed", dependsOn({3}))},
                                      {20, taskLine(20, "pending", dependsOn({21, 21, 60}))},
                                      {30, taskLine(30, "waiting", "depends:\"\"")},
                                      {31, taskLine(31, "pending", dependsOn({41}))},
                                      {41, taskLine(40, "pending")},
                                      {48, taskLine(48, "pending", dependsOn({1}))}});
  // The same names in every chunk; a bad date far into the file, after a good one in its chunk.
  const std::string badDate =
      fileOf({{3, taskLine(3, "pending", "due:\"1700000000\"", "wait:\"1700000001\"")},
              {39, taskLine(39, "pending", "due:\"1700000002\"")},
              {40, taskLine(40, "pending", "due:\"soon\"")}});
  struct Case {
    const char* name;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"plain", fileOf({})},
      {"blank lines", "\n \t\n" + fileOf({{10, ""}, {11, "  "}, {50, ""}}) + "\n\n"},
      {"damaged in the middle", fileOf({{25, "[broken"}})},
      {"unrecognized", fileOf({{26, unrecognized}})},
      {"damaged last line", fileOf({{50, badName}})},
      {"two damaged lines", fileOf({{12, badName}, {40, "[broken"}})},
      {"old format", fileOf({{30, uuidOf(30) + " X [tag] [due:1] description"}})},
      {"unreadable before damaged", fileOf({{20, "junk"}, {45, badName}})},
      {"JSON line", fileOf({{33, json}})},
      {"CRLF", fileOf({}, "\r\n")},
      {"no final newline", fileOf({}).substr(0, fileOf({}).size() - 1)},
      {"duplicate uuids", fileOf({{40, taskLine(2, "pending")}, {41, taskLine(2, "waiting")}})},
      {"dependencies", fileOf({{1, taskLine(1, "pending", deps)},
                               {44, taskLine(44, "pending", "depends:\"" + uuidOf(45) + "\"")}})},
      {"dates, one not a date", badDate},
      {"awkward dependencies", "\n" + awkward},
      // Every line a task: numbered on the pool too.
      {"awkward dependencies, no blank line", awkward},
      {"dependencies beside a line read again",
       fileOf({{3, taskLine(3, "pending", dependsOn({40}))},
               {30, uuidOf(30) + " X [tag] [due:1] description"}})},
  };
  // The date attributes of a run, so that stored dates are checked.
  const auto savedAttributes = Task::attributes;
  for (const char* date :
       {"due", "end", "entry", "modified", "scheduled", "start", "until", "wait"})
    Task::attributes[date] = "date";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string alone = loaded(kNever, c.text);
    EXPECT_EQ(loaded(0, c.text), alone);
    // Same chunks or not, the pool must not reach into what the single thread did.
    EXPECT_EQ(loaded(kNever, c.text), alone);
  }
  EXPECT_NE(loaded(0, badDate).find("the due date 'soon' is not a date"), std::string::npos);
  Task::attributes = savedAttributes;
  // The fixture itself shows the cases: a damaged line is reported where it stands.
  const std::string twice = loaded(0, fileOf({{12, badName}, {40, "[broken"}}));
  EXPECT_NE(twice.find("at line 12 after 11 1 2 3"), std::string::npos) << twice;
  const std::string noted = loaded(0, fileOf({{26, unrecognized}}));
  EXPECT_NE(noted.find("at line 26 after 25 1 2 3"), std::string::npos) << noted;
  EXPECT_NE(noted.find("\ndebug: Invalid fileformat"), std::string::npos) << noted;
}

// A file parsed on the pool keeps none of its lines: asked for later, they are the lines this
// run read, whatever another run made of the file since.
TEST_F(PooledTest, LinesAskedForAfterAPooledParseAreTheLinesRead) {
  parallel::setThreshold(0);
  const std::string text = "\n" + fileOf({{20, "  "}}, "\r\n");
  const std::string path = scratch.file("pending.data");
  writeFile(path, text);
  TDB2 db;
  db.set_location(scratch.path());
  ASSERT_EQ(db.pending.get_tasks().size(), 49u);
  // Another run replaces the file, as every rewrite does.
  TF2::write_safely(path, std::string("[description:\"other\" uuid:\"x\"]\n"));
  std::string seen;
  bool stopped = false;
  ASSERT_TRUE(db.pending.rawBlocks(
      [&seen](const std::vector<std::string_view>& lines) {
        for (const auto line : lines) seen += std::string(line) + "\n";
        return false;
      },
      stopped));
  std::string expected;
  for (const auto& line : db.pending.get_lines()) expected += line + "\n";
  EXPECT_EQ(expected, text);
  EXPECT_EQ(seen, expected);
}

// Only a change in place, which no run of this program makes, takes the lines away.
TEST_F(PooledTest, AFileCutShortInPlaceIsReportedWhenItsLinesAreAskedFor) {
  parallel::setThreshold(0);
  const std::string path = scratch.file("pending.data");
  writeFile(path, fileOf({}));
  TDB2 db;
  db.set_location(scratch.path());
  ASSERT_EQ(db.pending.get_tasks().size(), 50u);
  Task changed = db.pending.tasks[3];
  changed.set("project", "x");
  ASSERT_TRUE(db.pending.modify_task(changed));
  ASSERT_EQ(::truncate(path.c_str(), 100), 0);
  const std::string message =
      "Could not read " + path + " again: it was changed in place during this run.";
  EXPECT_EQ(thrown([&db] { db.pending.commit(); }), message);
  EXPECT_EQ(thrown([&db] { db.pending.get_lines(); }), message);
  EXPECT_EQ(readFile(path).size(), 100u);
}

TEST_F(PooledTest, RawScansAndCollectionOnThePoolAnswerAsLineByLine) {
  const std::string home = "project:\"home\"";
  std::string completedText;
  for (int n = 100; n < 160; ++n)
    completedText += taskLine(n, n % 2 ? "completed" : "deleted", n % 3 ? home : "") + "\n";
  const std::string escaped =
      "[description:\"a \\\"b\\\"\" project:\"home\" status:\"pending\" "
      "uuid:\"" +
      uuidOf(48) + "\"]";
  struct Case {
    const char* name;
    std::string pending;
    std::string completed;
  };
  const std::vector<Case> cases = {
      {"plain", fileOf({{5, taskLine(5, "pending", home)}}), completedText},
      {"taken uuid", fileOf({{30, taskLine(30, "waiting", "", "wait:\"1\"")}}), completedText},
      {"doubtful line late", fileOf({{48, escaped}}), completedText},
      {"damaged line", fileOf({{20, "[broken"}}), completedText},
      {"blank lines", fileOf({{3, ""}, {49, " "}}), "\n" + completedText + "\n"},
      {"open task in completed", fileOf({}), completedText + taskLine(170, "pending", home) + "\n"},
      {"twin in both files", fileOf({}), completedText + taskLine(9, "completed") + "\n"},
      // A value that ends in "uuid:" followed by one that starts with a blank.
      {"twin behind a value ending in uuid:", fileOf({}),
       completedText + taskLine(9, "completed", "", "zz:\"x uuid:\" zzz:\" y\"") + "\n"},
      {"status text in values", fileOf({{6, taskLine(6, "pending", home, "zz:\"status:\"")}}),
       completedText + taskLine(171, "completed", "", "zz:\"a status:\" zzz:\" pending\"") + "\n"},
      {"all open",
       fileOf({{7, taskLine(7, "pending")},
               {14, taskLine(14, "pending")},
               {21, taskLine(21, "pending")},
               {28, taskLine(28, "pending")},
               {35, taskLine(35, "pending")},
               {42, taskLine(42, "pending")},
               {49, taskLine(49, "pending")}}),
       completedText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scanned(0, c.pending, c.completed), scanned(kNever, c.pending, c.completed));
  }
}

namespace {

// The lower-cased first 36 characters, as the index compares uuids.
std::string keyOf(const std::string& uuid) {
  std::string key = uuid.substr(0, 36);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

// The index finds what a map from each key to its first position finds: through growth,
// upper-case uuids, uuids longer or shorter than 36 characters and repeated keys.
TEST(UuidIndexTest, FindsTheFirstPositionOfEachKeyAsAMapWould) {
  std::vector<Task> tasks;
  std::map<std::string, std::size_t> first;
  std::vector<std::string> queries;
  for (int n = 0; n < 3000; ++n) {
    std::string uuid = uuidOf(n % 2500);
    if (n % 7 == 0) uuid = "ABCDEF00" + uuid.substr(8);
    if (n % 11 == 0) uuid += "-longer";
    if (n % 13 == 0) uuid = uuid.substr(0, 20);
    Task task;
    task.setRaw("uuid", uuid);
    tasks.push_back(task);
    first.emplace(keyOf(uuid), tasks.size() - 1);
    queries.push_back(uuid);
  }
  queries.push_back("00000000-0000-4000-8000-999999999999");
  queries.push_back("ABCDEF00-0000-4000-8000-000000000007");
  queries.push_back("abcdef00-0000-4000-8000-000000000007-other");
  queries.push_back("");

  UuidIndex built;
  built.build(tasks);
  UuidIndex added;
  for (std::size_t i = 0; i < tasks.size(); ++i) added.add(tasks[i].get_ref("uuid"), i);
  // Built from the hashes loading computed for the first positions, the rest read here.
  std::vector<std::size_t> hashes;
  for (std::size_t i = 0; i < 2000; ++i) hashes.push_back(UuidIndex::hashOf(queries[i]));
  UuidIndex hashed;
  hashed.build(tasks, hashes);
  for (const std::string& query : queries) {
    const auto found = first.find(keyOf(query));
    const std::size_t expected = found == first.end() ? UuidIndex::kNone : found->second;
    bool stale = true;
    EXPECT_EQ(built.find(query, tasks, stale), expected) << query;
    EXPECT_FALSE(stale);
    EXPECT_EQ(added.find(query, tasks, stale), expected) << query;
    EXPECT_FALSE(stale);
    EXPECT_EQ(hashed.find(query, tasks, stale), expected) << query;
    EXPECT_FALSE(stale);
  }

  // A list changed under the index is noticed where an entry no longer fits.
  tasks[5].setRaw("uuid", "changed");
  bool stale = false;
  EXPECT_EQ(built.find(queries[5], tasks, stale), UuidIndex::kNone);
  EXPECT_TRUE(stale);
  tasks.resize(3);
  EXPECT_EQ(built.find(queries[100], tasks, stale), UuidIndex::kNone);
  EXPECT_TRUE(stale);
  built.clear();
  EXPECT_EQ(built.find(queries[1], tasks, stale), UuidIndex::kNone);
  EXPECT_FALSE(stale);
}

}  // namespace

// A rewrite writes every task as composing it gives, whether it takes the stored line as it
// stands (an unchanged task whose line composes back to itself) or composes it: lines the
// reader normalises, blank lines, changed and added tasks, and a second commit of the run.
#ifndef NDEBUG
// A rewrite writes a task that modify_task did not touch as the line it was read from: a task
// changed in place behind its back would lose its change, which a debug build refuses.
TEST_F(TF2Test, ATaskChangedInPlaceIsCaughtByTheRewrite) {
  writePending(3);
  Task second = stored(2);
  second.setRaw("description", "changed properly");
  EXPECT_DEATH(
      {
        db.pending.get_tasks()[0].setRaw("description", "changed in place");
        db.pending.modify_task(second);
        db.pending.commit();
      },
      "composesTo");
}
#endif

TEST_F(TF2Test, RewriteWritesEachTaskAsComposingGives) {
  const std::vector<std::string> lines = {
      taskLine(1, "pending"),
      "",
      "[description:\"a \\/ b \\\"q\\\" &open;x&close;\" entry:\"1700000000\" status:\"pending\" "
      "uuid:\"" +
          uuidOf(2) + "\"]",
      "   ",
      "[status:\"pending\" description:\"out of order\" uuid:\"" + uuidOf(3) + "\"]",
      "[description:\"raw / slash\" entry:\"1700000000\" status:\"pending\" uuid:\"" + uuidOf(4) +
          "\"]",
      taskLine(5, "pending") + "\r",
      "[description:\"x\" modification:\"1700000000\" status:\"pending\" uuid:\"" + uuidOf(6) +
          "\"]",
      "[description:\"\\u00e9 \\u0041\" status:\"pending\" uuid:\"" + uuidOf(7) + "\"]",
      taskLine(8, "pending"),
      "[description:\"\\t\"status:\"pending\" uuid:\"" + uuidOf(9) + "\"]",
      taskLine(10, "pending"),
  };
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  writeFile(pendingPath(), text);

  auto expected = [this] {
    std::string composed;
    for (const Task& task : db.pending.tasks) composed += task.composeF4() + "\n";
    return composed;
  };
  ASSERT_EQ(db.pending.get_tasks().size(), 10u);
  Task eighth = stored(8);
  eighth.setRaw("project", "home");
  ASSERT_TRUE(db.pending.modify_task(eighth));
  Task added = newTask(11);
  db.pending.add_task(added);
  db.pending.commit();
  EXPECT_EQ(readFile(pendingPath()), expected());
  EXPECT_NE(readFile(pendingPath()).find("project:\"home\""), std::string::npos);

  // The lines held are the file's no longer: a second change of the run is written whole.
  Task first = stored(1);
  first.setRaw("priority", "H");
  ASSERT_TRUE(db.pending.modify_task(first));
  db.pending.commit();
  EXPECT_EQ(readFile(pendingPath()), expected());
  EXPECT_NE(readFile(pendingPath()).find("priority:\"H\""), std::string::npos);
  EXPECT_NE(readFile(pendingPath()).find("project:\"home\""), std::string::npos);
}
