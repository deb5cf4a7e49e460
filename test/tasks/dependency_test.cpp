/*
 * Checks which tasks block or are blocked by others, whether dependencies form a circle, and how a
 * chain is repaired when a task in it is completed. Small helpers build task lines whose uuids
 * come from plain numbers, the fixtures write them to a scratch directory, and the lookups read
 * them through context.tdb2. Tests and tested functions share the global context, with its
 * settings and its task store. A test therefore writes its files before the first lookup, and must
 * clear the store to have them read afresh.
 */
#include "tasks/dependency.h"

#include <gtest/gtest.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

using Strings = std::vector<std::string>;

namespace {

// Takes any text, not only uuids, so that tests can plant pieces that merely contain one. The
// comma goes in front of each piece but the first.
std::string depends(const Strings& uuids) {
  std::string joined;
  for (const auto& uuid : uuids) joined += (joined.empty() ? "" : ",") + uuid;
  return "depends:\"" + joined + "\"";
}

// The numbers are given as text, so {"4", "3"} becomes the uuids of tasks 4 and 3 in that order.
std::string dependsOn(const Strings& numbers) {
  Strings uuids;
  for (const auto& n : numbers) uuids.push_back(uuidOf(std::stoi(n)));
  return depends(uuids);
}

std::string lines(const Strings& texts) {
  std::string joined;
  for (const auto& text : texts) joined += text + "\n";
  return joined;
}

// Keeps the last 12 of a uuid's 36 characters, so task 1 shows as "000000000001". A uuid shorter
// than 24 characters would make substr() throw, so this must not be used on the odd task "abc".
std::string uuidsOf(const std::vector<Task>& tasks) {
  std::string out;
  for (const auto& task : tasks) out += task.get("uuid").substr(24) + " ";
  return out;
}

// Uses EXPECT_TRUE because the ASSERT macros work only in functions that return void. If the id is
// not found, the test is marked as failed but goes on with the task as get() left it.
Task pendingTask(int id) {
  Task task;
  EXPECT_TRUE(context.tdb2.get(id, task)) << id;
  return task;
}

class DependencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    context.runGc = false;
    context.tdb2.clear();
    context.tdb2.set_location(dir.path());
    // Both are switched on explicitly, so that the chain tests see the reminder and the question
    // unless they turn one off.
    context.config.set("dependency.reminder", "on");
    context.config.set("dependency.confirmation", "on");
  }
  void TearDown() override {
    context.tdb2.clear();
    resetContext();
    context.runGc = true;
  }

  void writePending(const Strings& taskLines) {
    writeFile(dir.file("pending.data"), lines(taskLines));
  }

  ScratchDir dir;
};

// 1 and 2 wait on 3; 4 (completed) and 5 (recurring) name 3 too but are not open; 6 names 3
// inside a longer piece; 7 has an odd short uuid that 8's depends text contains.
class DependencyListTest : public DependencyTest {
 protected:
  void SetUp() override {
    DependencyTest::SetUp();
    writePending({
        taskLine(1, "pending", dependsOn({"3"})),
        taskLine(2, "waiting", dependsOn({"4", "3"})),
        taskLine(3, "pending"),
        taskLine(4, "completed", dependsOn({"3"})),
        taskLine(5, "recurring", dependsOn({"3"})),
        taskLine(6, "pending", depends({"x" + uuidOf(3)})),
        "[description:\"odd\" status:\"pending\" uuid:\"abc\"]",
        taskLine(8, "pending", depends({uuidOf(1), "zzabczz"})),
    });
  }
};

// Task 6 is listed for 3 because the uuid is searched for as plain text. Task 4 is itself
// completed and still lists 2: only the dependent has to be open, not the task asked about.
TEST_F(DependencyListTest, BlockedListsOpenDependentsInFileOrder) {
  struct Case {
    int id;
    const char* expected;
  } cases[] = {
      {3, "000000000001 000000000002 000000000006 "},
      {1, "000000000008 "},
      {4, "000000000002 "},
      {2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::vector<Task> out;
    dependencyGetBlocked(pendingTask(c.id), out);
    EXPECT_EQ(uuidsOf(out), c.expected);
  }
}

TEST_F(DependencyListTest, BlockingListsOpenBlockersFoundInDependsText) {
  struct Case {
    const char* name;
    std::string depends;
    std::string expected;
  } cases[] = {
      {"one of each kind", uuidOf(4) + "," + uuidOf(3) + "," + uuidOf(99), "000000000003 "},
      {"file order, not list order", uuidOf(3) + "," + uuidOf(1), "000000000001 000000000003 "},
      {"inside a longer piece", "x" + uuidOf(6) + "y", "000000000006 "},
      {"odd uuid as a substring", "zzabczz", "abc "},
      {"named twice", uuidOf(3) + "," + uuidOf(3), "000000000003 "},
      {"empty", "", ""},
  };
  // In the first case, 4 is completed and 99 is unknown, which leaves 3. The task asked about has
  // a uuid that is not stored, so only its depends text decides the result.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Task task;
    task.setRaw("uuid", uuidOf(50));
    if (!c.depends.empty()) task.setRaw("depends", c.depends);
    std::vector<Task> out;
    dependencyGetBlocking(task, out);
    std::string found;
    for (const auto& blocker : out) {
      const std::string uuid = blocker.get("uuid");
      // The odd uuid "abc" is too short to be cut and is shown whole.
      found += (uuid.size() == 36 ? uuid.substr(24) : uuid) + " ";
    }
    EXPECT_EQ(found, c.expected);
  }
}

// The plain scans the lists are defined by; the indexed lookups must agree with them everywhere.
Strings scanBlocked(const Task& task) {
  Strings found;
  for (const auto& other : context.tdb2.pending.get_tasks()) {
    const std::string status = other.get("status");
    // The has() check matters for an empty uuid: find() reports the empty text even in an empty
    // string, so tasks without depends would match as well.
    if ((status == "pending" || status == "waiting") && other.has("depends") &&
        other.get("depends").find(task.get("uuid")) != std::string::npos)
      found.push_back(other.get("uuid"));
  }
  return found;
}

Strings scanBlocking(const Task& task) {
  Strings found;
  const std::string text = task.get("depends");
  // An empty text could contain only an empty uuid, and this return rules that match out too.
  if (text.empty()) return found;
  for (const auto& other : context.tdb2.pending.get_tasks()) {
    const std::string status = other.get("status");
    if ((status == "pending" || status == "waiting") &&
        text.find(other.get("uuid")) != std::string::npos)
      found.push_back(other.get("uuid"));
  }
  return found;
}

Strings uuidList(const std::vector<Task>& tasks) {
  Strings found;
  for (const auto& task : tasks) found.push_back(task.get("uuid"));
  return found;
}

TEST_F(DependencyListTest, IndexedListsAgreeWithThePlainScan) {
  // A copy, so the loop does not rely on the store's own list staying unchanged during the
  // lookups.
  const std::vector<Task> tasks = context.tdb2.pending.get_tasks();
  for (const auto& task : tasks) {
    SCOPED_TRACE(task.get("uuid"));
    std::vector<Task> blocked;
    dependencyGetBlocked(task, blocked);
    EXPECT_EQ(uuidList(blocked), scanBlocked(task));
    std::vector<Task> blocking;
    dependencyGetBlocking(task, blocking);
    EXPECT_EQ(uuidList(blocking), scanBlocking(task));
  }
  // Without a uuid every depends text matches, as the empty text occurs in any text.
  std::vector<Task> blocked;
  dependencyGetBlocked(Task(), blocked);
  EXPECT_EQ(uuidList(blocked), scanBlocked(Task()));
  // These are 1, 2, 6 and 8, the open tasks that have a depends attribute.
  EXPECT_EQ(blocked.size(), 4u);
}

TEST_F(DependencyListTest, ListsAppendToWhatTheCallerHolds) {
  // Starts with one empty task, to which the three dependents of task 3 are added.
  std::vector<Task> out(1);
  dependencyGetBlocked(pendingTask(3), out);
  EXPECT_EQ(out.size(), 4u);
}

TEST_F(DependencyTest, ListsFollowChangesStoredDuringTheRun) {
  writePending({taskLine(1, "pending"), taskLine(2, "pending")});
  std::vector<Task> out;
  // This lookup comes before the changes on purpose: whatever it prepares for later lookups must
  // be brought up to date by modify() and add().
  dependencyGetBlocked(pendingTask(1), out);
  EXPECT_TRUE(out.empty());

  Task second = pendingTask(2);
  second.setRaw("depends", uuidOf(1));
  context.tdb2.modify(second, false);
  dependencyGetBlocked(pendingTask(1), out);
  EXPECT_EQ(uuidsOf(out), "000000000002 ");

  Task third;
  third.parse(taskLine(3, "pending", dependsOn({"1"})));
  context.tdb2.add(third, false);
  // Needed because the lookup appends; the earlier result would otherwise be listed again.
  out.clear();
  dependencyGetBlocked(pendingTask(1), out);
  EXPECT_EQ(uuidsOf(out), "000000000002 000000000003 ");

  // Once completed, task 2 no longer counts as waiting, although its depends text still names task
  // 1.
  second.setStatus(Task::completed);
  second.setRaw("end", "1700000000");
  context.tdb2.modify(second, false);
  out.clear();
  dependencyGetBlocked(pendingTask(1), out);
  EXPECT_EQ(uuidsOf(out), "000000000003 ");
}

TEST_F(DependencyTest, CycleDetectionFollowsStoredTasksOnly) {
  writePending({
      taskLine(1, "pending"),
      taskLine(2, "pending", dependsOn({"1"})),
      taskLine(3, "pending", dependsOn({"4"})),
      taskLine(4, "pending", dependsOn({"3"})),
      taskLine(5, "pending", dependsOn({"99", "2"})),
  });
  writeFile(dir.file("completed.data"), lines({taskLine(6, "completed", dependsOn({"1"}))}));
  struct Case {
    const char* name;
    std::string depends;
    bool circular;
  } cases[] = {
      {"direct back-link", dependsOn({"2"}), true},
      {"through a task with an unknown link", dependsOn({"5"}), true},
      {"through completed.data", dependsOn({"6"}), true},
      {"cycle elsewhere", dependsOn({"3"}), false},
      {"unknown uuid", dependsOn({"99"}), false},
      {"on itself", dependsOn({"1"}), true},
      {"nothing", "", false},
  };
  // Task 5 leads past the unknown 99 to 2 and from there back to 1, so a dead end must not stop
  // the search. Tasks 3 and 4 point at each other without reaching 1, so the search must end there
  // instead of going round for ever.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Task task = pendingTask(1);
    // Changes only the local copy; the links of the other tasks are taken from the store.
    if (!c.depends.empty()) task.parse(taskLine(1, "pending", c.depends));
    EXPECT_EQ(dependencyIsCircular(task), c.circular);
  }
}

// An imported task has its uuid before it is stored: a link back to it closes a circle although
// no lookup finds it.
TEST_F(DependencyTest, LinkBackToATaskNotStoredYetIsCircular) {
  writePending({taskLine(1, "pending", dependsOn({"2"})), taskLine(3, "pending")});
  struct Case {
    const char* name;
    Strings links;
    bool circular;
  } cases[] = {
      {"through a stored task", {"1"}, true},
      {"on itself", {"3", "2"}, true},
      {"elsewhere", {"3"}, false},
  };
  // Stored task 1 names 2, so a new task 2 that depends on 1 closes the circle. In the second
  // case, 3 leads nowhere and the link from 2 to itself is found after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Task task;
    task.parse(taskLine(2, "pending", dependsOn(c.links)));
    EXPECT_EQ(dependencyIsCircular(task), c.circular);
  }
}

// 1 depends on 2, 2 on 3; completing 2 is the chain's middle. The tasks are as validation
// leaves them, so storing one unchanged changes nothing.
class DependencyChainTest : public DependencyTest {
 protected:
  void SetUp() override {
    DependencyTest::SetUp();
    const std::string modified = "modified:\"1700000000\"";
    writePending({taskLine(1, "pending", dependsOn({"2"}) + " " + modified),
                  taskLine(2, "pending", dependsOn({"3"}) + " " + modified),
                  taskLine(3, "pending", modified)});
  }

  // Feeds the given answers to standard input and returns what was printed. The task is not marked
  // completed first; only the handling of the chain runs.
  std::string complete(int id, const std::string& answers) {
    Task task = pendingTask(id);
    StdinFrom in(answers);
    testing::internal::CaptureStdout();
    dependencyChainOnComplete(task);
    return testing::internal::GetCapturedStdout();
  }

  const std::string question = "Would you like the dependency chain fixed? (yes/no) ";
  // The blockers come first, then the tasks that wait.
  const std::string reminder = "Task 2 is blocked by:\n  3 task 3\nand is blocking:\n  1 task 1\n";
};

TEST_F(DependencyChainTest, YesRepairsTheChain) {
  EXPECT_EQ(complete(2, "yes\n"), reminder + question);
  // Task 1 takes over the dependency of the completed task: its link to 2 is replaced by one to 3.
  EXPECT_EQ(pendingTask(1).get("depends"), uuidOf(3));
  EXPECT_EQ(pendingTask(3).get("depends"), "");
  // Only task 1 counts as modified, as 3 gains no dependency and is left as it was.
  EXPECT_EQ(context.tdb2.pending.modifiedTasks.size(), 1u);
}

// End of input is treated like a no. Neither answer changes the store, so both can run on the same
// one.
TEST_F(DependencyChainTest, NoOrEndOfInputLeavesTheChain) {
  for (const char* answers : {"no\n", ""}) {
    SCOPED_TRACE(answers);
    EXPECT_EQ(complete(2, answers), reminder + question);
    EXPECT_EQ(pendingTask(1).get("depends"), uuidOf(2));
    EXPECT_FALSE(context.tdb2.pending.dirty);
  }
}

TEST_F(DependencyChainTest, SettingsSilenceTheReminderOrTheQuestion) {
  context.config.set("dependency.confirmation", "off");
  // With the question off, the chain is repaired without asking.
  EXPECT_EQ(complete(2, ""), reminder);
  EXPECT_EQ(pendingTask(1).get("depends"), uuidOf(3));

  // The repair above changed the tasks in memory. Clearing the store and setting its location
  // again brings back the chain as the file has it; without this, 2 would no longer block 1 and no
  // question would come.
  context.tdb2.clear();
  context.tdb2.set_location(dir.path());
  context.config.set("dependency.confirmation", "on");
  context.config.set("dependency.reminder", "off");
  EXPECT_EQ(complete(2, "n\n"), question);
}

TEST_F(DependencyChainTest, EndsOfTheChainAskNothing) {
  // 3 depends on nothing; 1 blocks nothing, so only its blockers are shown.
  EXPECT_EQ(complete(3, "yes\n"), "");
  // The question needs both sides, a blocker to pass on and a waiting task to receive it, so the
  // "yes" offered here is not used.
  EXPECT_EQ(complete(1, "yes\n"), "Task 1 is blocked by:\n  2 task 2\n");
  EXPECT_FALSE(context.tdb2.pending.dirty);
}

TEST_F(DependencyChainTest, StartShowsOnlyTheBlockers) {
  Task task = pendingTask(2);
  testing::internal::CaptureStdout();
  dependencyChainOnStart(task);
  // Task 1 waits on 2 but is not mentioned, and no question follows.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Task 2 is blocked by:\n  3 task 3\n");

  context.config.set("dependency.reminder", "off");
  testing::internal::CaptureStdout();
  dependencyChainOnStart(task);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
