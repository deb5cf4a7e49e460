/*
 * Runs the recurrence code against a scratch pending.data with the clock pinned to kNow, then
 * checks what it leaves behind. Most tests here write task lines, call handleRecurrence and read
 * back three things: the instances by their parent, the template's mask and the footnotes. Others
 * call generateDueDates, getNextRecurrence, updateRecurrenceMask or nag directly, without a full
 * pass. The state they share is the global context with its tdb2 store, so a fixture empties it
 * around each test, and a test that rewrites the file midway must clear the store and set its
 * location again.
 */
#include "tasks/recur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/Parallel.h"
#include "foundation/clock.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

namespace {

// Wednesday 2025-06-11 12:00:00 UTC.
constexpr time_t kNow = 1749643200;
constexpr time_t kDay = 86400;
constexpr time_t kWeek = 7 * kDay;
// Monday 2025-06-09 09:00:00 UTC.
constexpr time_t kLastMonday = 1749459600;

class RecurTest : public ::testing::Test {
 protected:
  // resetContext comes first because the settings after it would otherwise be lost. The limit of 1
  // is what the expected instance counts build on: a template gets its past dates plus one date
  // after kNow, unless a test sets another limit.
  void SetUp() override {
    resetContext();
    context.runGc = false;
    context.config.set("recurrence", "yes");
    context.config.set("recurrence.limit", "1");
    context.config.set("verbose", "affected,recur");
    setNowForTesting(kNow);
    context.tdb2.clear();
    context.tdb2.set_location(dir.path());
  }
  // The store is emptied while dir still exists, as a fixture's members are destroyed after
  // TearDown has returned.
  void TearDown() override {
    context.tdb2.clear();
    clearNowForTesting();
    resetContext();
    context.runGc = true;
  }

  // Writes pending.data with the tasks' lines.
  void writePending(const std::vector<Task>& tasks) {
    // The order of the vector matters: the first line becomes task 1, and tests rely on that in
    // the expected ids and in footnotes such as "Task 1 'task 1' expired and was deleted."
    std::string text;
    for (const auto& task : tasks) text += task.composeF4() + "\n";
    writeFile(dir.file("pending.data"), text);
  }

  // Returns a copy, so a vector fetched before a second handleRecurrence does not show what that
  // call adds. Instances appear here without a commit.
  std::vector<Task> pendingTasks() { return context.tdb2.pending.get_tasks(); }

  // Keeps the order of the pending list, which is the order of creation. That is why tests can
  // expect the instance at index i to carry imask i.
  std::vector<Task> instancesOf(const std::string& parent) {
    std::vector<Task> found;
    for (const auto& task : pendingTasks())
      if (task.get("parent") == parent) found.push_back(task);
    return found;
  }

  // An unknown uuid marks the test as failed and names the uuid, but the test goes on with a
  // default Task, so further failures can follow from the first one.
  Task stored(const std::string& uuid) {
    Task task;
    EXPECT_TRUE(context.tdb2.get(uuid, task)) << uuid;
    return task;
  }

  ScratchDir dir;
};

// A stored task as validation leaves it.
Task storedTask(int n, const std::string& status) {
  Task task;
  task.setRaw("description", "task " + std::to_string(n));
  task.setRaw("entry", "1700000000");
  task.setRaw("modified", "1700000000");
  task.setRaw("status", status);
  task.setRaw("uuid", uuidOf(n));
  // Finished tasks get an end date that differs from kNow. UntilExpiresOpenTasksOnly uses this to
  // tell an untouched completed task from one that was written again.
  if (status == "completed" || status == "deleted") task.setRaw("end", "1700000000");
  return task;
}

// Sets no mask, so the template looks as if no instance had been made yet. The recur text goes in
// as given, which lets tests pass periods such as "nonsense" or "P0M".
Task makeTemplate(int n, time_t due, const std::string& recur) {
  Task task = storedTask(n, "recurring");
  task.setRaw("due", std::to_string(due));
  task.setRaw("recur", recur);
  return task;
}

// kLastMonday lies 51 hours before kNow and the Monday after it 117 hours ahead. With a limit of 1
// the list ends there, which gives two instances and a mask of two marks.
TEST_F(RecurTest, WeeklyTemplateCreatesPastAndNextInstanceOnce) {
  writePending({makeTemplate(1, kLastMonday, "weekly")});
  handleRecurrence();

  const std::vector<Task> instances = instancesOf(uuidOf(1));
  ASSERT_EQ(instances.size(), 2u);
  const time_t dues[] = {kLastMonday, kLastMonday + kWeek};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Task& instance = instances[i];
    EXPECT_EQ(instance.get_date("due"), dues[i]);
    EXPECT_EQ(instance.get("imask"), std::to_string(i));
    EXPECT_EQ(instance.get("status"), "pending");
    EXPECT_EQ(instance.get_date("entry"), kNow);
    EXPECT_EQ(instance.get("recur"), "weekly");
    EXPECT_EQ(instance.get("description"), "task 1");
    EXPECT_FALSE(instance.has("mask"));
    EXPECT_NE(instance.get("uuid"), uuidOf(1));
    // The template holds id 1, so the instances follow as 2 and 3.
    EXPECT_EQ(instance.id, i + 2);
  }
  EXPECT_NE(instances[0].get("uuid"), instances[1].get("uuid"));
  EXPECT_EQ(stored(uuidOf(1)).get("mask"), "--");
  // Two instances are made but the template is announced once. Comparing the whole vector also
  // catches a second, repeated note.
  EXPECT_EQ(context.footnotes,
            std::vector<std::string>{"Creating recurring task instance 'task 1'"});

  // A second report finds the mask covering every date.
  handleRecurrence();
  EXPECT_EQ(instancesOf(uuidOf(1)).size(), 2u);
  EXPECT_EQ(stored(uuidOf(1)).get("mask"), "--");
}

TEST_F(RecurTest, InstancesReachTheDataFilesWithUndoAndBacklog) {
  writePending({makeTemplate(1, kLastMonday, "weekly")});
  handleRecurrence();
  // The files are read back after the commit, so this checks what was written and not just the
  // list in memory.
  context.tdb2.commit();

  const std::string pending = readFile(dir.file("pending.data"));
  EXPECT_NE(pending.find("mask:\"--\""), std::string::npos);
  EXPECT_NE(pending.find("imask:\"1\""), std::string::npos);
  // Two additions and one change of the template, each with its backlog line.
  const std::string backlog = readFile(dir.file("backlog.data"));
  EXPECT_EQ(std::count(backlog.begin(), backlog.end(), '\n'), 3);
}

// Calls generateDueDates on a template that is not in the store. The past Monday is listed
// whatever the limit, and the limit counts the dates after kNow: 3 gives 1 + 3 = 4 dates. Zero and
// -2 both leave the past date alone in the list.
TEST_F(RecurTest, LimitSetsTheNumberOfFutureInstances) {
  const struct {
    const char* limit;
    size_t instances;
  } cases[] = {{"3", 4}, {"1", 2}, {"0", 1}, {"-2", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    context.config.set("recurrence.limit", c.limit);
    Task templ = makeTemplate(1, kLastMonday, "weekly");
    std::vector<ISO8601d> dates;
    EXPECT_TRUE(generateDueDates(templ, dates));
    ASSERT_EQ(dates.size(), c.instances);
    for (size_t i = 0; i < dates.size(); ++i)
      EXPECT_EQ(dates[i].toEpoch(), kLastMonday + static_cast<time_t>(i) * kWeek);
  }
}

// The same limit seen through handleRecurrence: one past date and three future ones make four
// marks in the mask.
TEST_F(RecurTest, LimitThreeKeepsThreeInstancesAhead) {
  context.config.set("recurrence.limit", "3");
  writePending({makeTemplate(1, kLastMonday, "weekly")});
  handleRecurrence();
  int future = 0;
  for (const auto& instance : instancesOf(uuidOf(1)))
    if (instance.get_date("due") > kNow) ++future;
  EXPECT_EQ(future, 3);
  EXPECT_EQ(stored(uuidOf(1)).get("mask"), "----");
}

// The template's wait is three days before its due date, and that distance is carried to the
// instances, not the date itself. The second instance is due on 16 June and so waits until 13
// June. Both are stored as waiting, even the first, whose wait date of 6 June is before kNow, and
// the mask records a W for each.
TEST_F(RecurTest, WaitGivesEveryInstanceTheSameLeadTime) {
  Task templ = makeTemplate(1, kLastMonday, "weekly");
  templ.setRaw("wait", std::to_string(kLastMonday - 3 * kDay));
  writePending({templ});
  handleRecurrence();

  const std::vector<Task> instances = instancesOf(uuidOf(1));
  ASSERT_EQ(instances.size(), 2u);
  for (const auto& instance : instances) {
    SCOPED_TRACE(instance.get("imask"));
    EXPECT_EQ(instance.get_date("wait"), instance.get_date("due") - 3 * kDay);
    EXPECT_EQ(instance.get("status"), "waiting");
  }
  EXPECT_EQ(stored(uuidOf(1)).get("mask"), "WW");
}

// The setting governs expiry as well as creation. Task 2 is a day past its until date and would be
// deleted if recurrence were on, so its unchanged status shows that the whole pass was skipped.
TEST_F(RecurTest, RecurrenceOffDoesNothing) {
  context.config.set("recurrence", "no");
  Task expired = storedTask(2, "pending");
  expired.setRaw("until", std::to_string(kNow - kDay));
  writePending({makeTemplate(1, kLastMonday, "weekly"), expired});
  handleRecurrence();
  EXPECT_EQ(pendingTasks().size(), 2u);
  EXPECT_EQ(stored(uuidOf(2)).get("status"), "pending");
}

TEST_F(RecurTest, UntilExpiresOpenTasksOnly) {
  const struct {
    const char* status;
    const char* after;
  } cases[] = {{"pending", "deleted"},
               {"waiting", "deleted"},
               {"completed", "completed"},
               {"deleted", "deleted"}};
  int n = 1;
  std::vector<Task> tasks;
  for (const auto& c : cases) {
    Task task = storedTask(n++, c.status);
    task.setRaw("until", std::to_string(kNow - kDay));
    // A wait date still ahead of kNow makes this a task that really is waiting at the pinned time.
    if (std::string(c.status) == "waiting") task.setRaw("wait", std::to_string(kNow + kDay));
    tasks.push_back(task);
  }
  // After the loop n is 5, so this task is the fifth line and its until date has not been reached.
  Task future = storedTask(n, "pending");
  future.setRaw("until", std::to_string(kNow + kDay));
  tasks.push_back(future);
  writePending(tasks);

  handleRecurrence();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(cases[i].status);
    EXPECT_EQ(stored(uuidOf(i + 1)).get("status"), cases[i].after);
  }
  EXPECT_EQ(stored(uuidOf(5)).get("status"), "pending");
  // The completed task keeps its end date: it was not touched at all.
  EXPECT_EQ(stored(uuidOf(3)).get("end"), "1700000000");
  // The deleted row has the same status before and after, so the footnotes are what show that it
  // was passed over: just tasks 1 and 2 are reported.
  EXPECT_EQ(context.footnotes,
            (std::vector<std::string>{"Task 1 'task 1' expired and was deleted.",
                                      "Task 2 'task 2' expired and was deleted."}));
}

// The mask holds one mark per date: + for completed, X for deleted, - for pending. The template is
// finished when the marks cover the four dates and none is open. "+X-X" has an open instance, and
// "+X+" has three marks for four dates, so both stay.
TEST_F(RecurTest, TemplatePastUntilGoesOnlyWhenEveryInstanceIsDone) {
  // Weekly from last Monday minus two weeks, until last Monday: the dates are -2w, -1w, 0 and
  // the first one after until, +1w.
  const time_t first = kLastMonday - 2 * kWeek;
  const struct {
    const char* mask;
    bool deleted;
  } cases[] = {{"+X+X", true}, {"+X-X", false}, {"+X+", false}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    Task templ = makeTemplate(1, first, "weekly");
    templ.setRaw("until", std::to_string(kLastMonday));
    if (*c.mask) templ.setRaw("mask", c.mask);
    std::vector<ISO8601d> dates;
    // A result of false tells the caller that the template has expired. The dates are filled in
    // either way, so the size and the last date can be checked for each row.
    EXPECT_EQ(generateDueDates(templ, dates), !c.deleted);
    ASSERT_EQ(dates.size(), 4u);
    EXPECT_EQ(dates.back().toEpoch(), kLastMonday + kWeek);
  }

  Task done = makeTemplate(1, first, "weekly");
  done.setRaw("until", std::to_string(kLastMonday));
  done.setRaw("mask", "+X+X");
  Task open = makeTemplate(2, first, "weekly");
  open.setRaw("until", std::to_string(kLastMonday));
  open.setRaw("mask", "+X+");
  writePending({done, open});
  handleRecurrence();
  EXPECT_EQ(stored(uuidOf(1)).get("status"), "deleted");
  // Looks at the first note because the instance made for task 2 adds one of its own behind it.
  EXPECT_EQ(context.footnotes.front(), "Task 1 'task 1' expired and was deleted.");
  // The open one gets its instance for the first date past until, and stays.
  EXPECT_EQ(stored(uuidOf(2)).get("status"), "recurring");
  // The three old marks stay as they were and the new pending instance is appended as the fourth.
  EXPECT_EQ(stored(uuidOf(2)).get("mask"), "+X+-");
  ASSERT_EQ(instancesOf(uuidOf(2)).size(), 1u);
  EXPECT_EQ(instancesOf(uuidOf(2))[0].get_date("due"), kLastMonday + kWeek);
}

// The tasks with a step to take are found on the pool; the steps, and everything after a step
// that changed the list, go as one by one.
TEST_F(RecurTest, OnThePoolStepsAsOneByOne) {
  std::vector<Task> tasks;
  for (int n = 1; n <= 60; ++n) {
    if (n % 10 == 3) {
      // Instances to create, or none when the mask is full already.
      Task templ = makeTemplate(n, kLastMonday - 2 * kWeek, "weekly");
      if (n == 13) templ.setRaw("mask", "---");
      tasks.push_back(templ);
    } else if (n % 10 == 7) {
      // Of the six numbers ending in 7, the tasks 7, 27 and 47 are pending and expire, while 17,
      // 37 and 57 are completed and must be left alone.
      Task task = storedTask(n, n % 20 == 7 ? "pending" : "completed");
      task.setRaw("until", std::to_string(kNow - kDay));
      tasks.push_back(task);
    } else if (n == 45) {
      // This period cannot be read. It must end in an error message for the one task, with the
      // tasks after it still handled.
      tasks.push_back(makeTemplate(n, kLastMonday, "nonsense"));
    } else if (n == 50) {
      // A template whose mask holds every date so far: nothing changes.
      Task templ = makeTemplate(n, kLastMonday, "weekly");
      templ.setRaw("mask", "-");
      tasks.push_back(templ);
    } else {
      tasks.push_back(storedTask(n, n % 9 == 0 ? "waiting" : "pending"));
    }
  }
  // Starts from the same tasks and an emptied store, so the two runs differ in the threshold
  // alone. The outcome is flattened to text in list order, notes and errors included, which makes
  // a change of order show up too. Uuids are left out, since new instances need not get the same
  // ones twice.
  const auto run = [&](std::size_t threshold) {
    parallel::setThreshold(threshold);
    context.tdb2.clear();
    context.tdb2.set_location(dir.path());
    context.clearMessages();
    writePending(tasks);
    handleRecurrence();
    std::string out;
    for (const auto& task : pendingTasks())
      out += task.get("description") + " " + task.get("status") + " " + task.get("mask") + " " +
             task.get("due") + " " + task.get("parent") + "\n";
    for (const auto& note : context.footnotes) out += "footnote: " + note + "\n";
    for (const auto& error : context.errors) out += "error: " + error + "\n";
    return out;
  };
  // A threshold far above 60 tasks keeps the work on the calling thread, and 0 sends it to the
  // pool. The saved value goes back before the checks, so later tests run with the threshold they
  // would have had.
  const std::size_t saved = parallel::threshold();
  const std::string alone = run(std::size_t{1} << 30);
  const std::string pooled = run(0);
  parallel::setThreshold(saved);
  EXPECT_EQ(pooled, alone);
  // The fixture shows the cases: instances made, expiries, a refused period.
  EXPECT_NE(alone.find("footnote: Creating recurring task instance"), std::string::npos) << alone;
  EXPECT_NE(alone.find("expired and was deleted"), std::string::npos) << alone;
  EXPECT_NE(alone.find("error: Task"), std::string::npos) << alone;
}

// makeTemplate sets a due date in each case, so it is taken out again here. With nothing to count
// from, the result is false and the list stays empty.
TEST_F(RecurTest, TemplateWithoutDueIsExpired) {
  Task templ = makeTemplate(1, 0, "weekly");
  templ.remove("due");
  std::vector<ISO8601d> dates;
  EXPECT_FALSE(generateDueDates(templ, dates));
  EXPECT_TRUE(dates.empty());
}

// The template is ten weeks old, so a period that stands still or runs backwards would never reach
// a future date, and the list would grow without end. The first date is kept, the list stops
// there, and the result of true means the template is not treated as expired.
TEST_F(RecurTest, PeriodThatDoesNotMoveStopsTheList) {
  for (const char* period : {"0d", "-1d", "0m"}) {
    SCOPED_TRACE(period);
    Task templ = makeTemplate(1, kLastMonday - 10 * kWeek, period);
    std::vector<ISO8601d> dates;
    EXPECT_TRUE(generateDueDates(templ, dates));
    EXPECT_EQ(dates.size(), 1u);
  }
}

// A zero period in ISO form is refused with an error, while 0d and 0m in the test before are
// accepted and merely end the list. The message quotes the text as it was given.
TEST_F(RecurTest, InvalidPeriodThrows) {
  EXPECT_EQ(thrown([] { getNextRecurrence(ISO8601d(kNow), "fortnightly-ish"); }),
            "The recurrence value 'fortnightly-ish' is not valid.");

  // P0M is no period, as P0D is not; the period is tried even when the first date is far
  // ahead and would be the only one.
  for (const char* period : {"P0M", "P0D", "xyz"})
    for (const time_t due : {kLastMonday - 10 * kWeek, kNow + 1000 * kWeek}) {
      SCOPED_TRACE(period);
      Task templ = makeTemplate(1, due, period);
      std::vector<ISO8601d> dates;
      EXPECT_EQ(thrown([&] { generateDueDates(templ, dates); }),
                std::string("The recurrence value '") + period + "' is not valid.");
    }
}

// The dates are above 2147483647, the largest signed 32-bit number of seconds, so a narrower type
// on the way would change the result. The limit of 10 exceeds the three dates expected, which
// leaves until to end the list. The last date is 31 + 28 = 59 days after the first.
TEST_F(RecurTest, UntilBeyond2038BoundsTheList) {
  context.config.set("recurrence.limit", "10");
  // Monthly from 2099-01-15 until 2099-03-01: January, February, then the first date after
  // until, 15 March.
  Task templ = makeTemplate(1, 4072118400, "monthly");
  templ.setRaw("until", "4076006400");
  std::vector<ISO8601d> dates;
  EXPECT_TRUE(generateDueDates(templ, dates));
  ASSERT_EQ(dates.size(), 3u);
  EXPECT_EQ(dates.back().toEpoch(), 4077216000);
}

// The dates are built when a row is built, from local calendar fields in the order month, day,
// year, then the time. The zone in force at that moment decides which instant they mean.
struct Step {
  const char* period;
  ISO8601d from;
  ISO8601d to;
};

void expectSteps(const std::vector<Step>& steps) {
  for (const auto& step : steps) {
    // Compares formatted text instead of seconds, so a failure prints two readable local times.
    // The trace names the period and the start, as many rows share a period.
    SCOPED_TRACE(std::string(step.period) + " from " + step.from.toString("Y-M-DTH:N:S"));
    const ISO8601d next = getNextRecurrence(step.from, step.period);
    EXPECT_EQ(next.toString("Y-M-DTH:N:S"), step.to.toString("Y-M-DTH:N:S"));
  }
}

// Calendar steps, written in local time so that the same table holds in any zone.
std::vector<Step> calendarSteps() {
  // Month, quarter and year steps go to midnight, so 31 January 09:30 becomes 28 February 00:00,
  // and a day the month lacks is cut to its last one. Here biannual and biyearly both mean two
  // years, while semiannual means six months. The weekday rows keep the time of day: Friday 13,
  // Saturday 14 and Sunday 15 June all lead to Monday 16 June.
  return {
      {"monthly", ISO8601d(1, 31, 2025, 9, 30, 0), ISO8601d(2, 28, 2025)},
      {"P1M", ISO8601d(1, 31, 2024), ISO8601d(2, 29, 2024)},
      {"monthly", ISO8601d(2, 28, 2025), ISO8601d(3, 28, 2025)},
      {"monthly", ISO8601d(12, 15, 2025), ISO8601d(1, 15, 2026)},
      {"monthly", ISO8601d(3, 1, 2025), ISO8601d(4, 1, 2025)},
      {"2m", ISO8601d(12, 31, 2025), ISO8601d(2, 28, 2026)},
      {"18m", ISO8601d(8, 10, 2025), ISO8601d(2, 10, 2027)},
      {"P4M", ISO8601d(10, 5, 2025), ISO8601d(2, 5, 2026)},
      {"P12M", ISO8601d(10, 5, 2025), ISO8601d(10, 5, 2026)},
      {"quarterly", ISO8601d(11, 30, 2025), ISO8601d(2, 28, 2026)},
      {"P3M", ISO8601d(1, 1, 2025), ISO8601d(4, 1, 2025)},
      {"2q", ISO8601d(9, 1, 2025), ISO8601d(3, 1, 2026)},
      {"semiannual", ISO8601d(8, 31, 2025), ISO8601d(2, 28, 2026)},
      {"P6M", ISO8601d(1, 1, 2025), ISO8601d(7, 1, 2025)},
      {"bimonthly", ISO8601d(1, 1, 2025), ISO8601d(3, 1, 2025)},
      {"P2M", ISO8601d(11, 1, 2025), ISO8601d(1, 1, 2026)},
      {"yearly", ISO8601d(2, 29, 2024), ISO8601d(2, 28, 2025)},
      {"annual", ISO8601d(7, 4, 2025, 18, 0, 0), ISO8601d(7, 4, 2026)},
      {"P1Y", ISO8601d(3, 1, 2025), ISO8601d(3, 1, 2026)},
      {"biyearly", ISO8601d(2, 29, 2024), ISO8601d(2, 28, 2026)},
      {"biannual", ISO8601d(6, 1, 2025), ISO8601d(6, 1, 2027)},
      {"P2Y", ISO8601d(6, 1, 2025), ISO8601d(6, 1, 2027)},
      {"weekdays", ISO8601d(6, 13, 2025, 10, 0, 0), ISO8601d(6, 16, 2025, 10, 0, 0)},
      {"weekdays", ISO8601d(6, 14, 2025, 10, 0, 0), ISO8601d(6, 16, 2025, 10, 0, 0)},
      {"weekdays", ISO8601d(6, 15, 2025, 10, 0, 0), ISO8601d(6, 16, 2025, 10, 0, 0)},
      {"weekdays", ISO8601d(6, 11, 2025, 10, 0, 0), ISO8601d(6, 12, 2025, 10, 0, 0)},
  };
}

TEST_F(RecurTest, CalendarStepsInUtc) { expectSteps(calendarSteps()); }

TEST_F(RecurTest, CalendarStepsInDaylightSavingZone) {
  // Has to stand before calendarSteps() is called. Rows built earlier would hold instants of the
  // former zone and read as other local times.
  ZoneScope zone(kDaylightZone);
  expectSteps(calendarSteps());
  // Across the spring change a month step still lands on local midnight.
  const ISO8601d next = getNextRecurrence(ISO8601d(3, 1, 2025), "monthly");
  EXPECT_EQ(next.hour(), 0);
  // The clocks skip an hour in March, so the step is 2674800 seconds instead of 2678400. Adding 31
  // fixed days would land on 01:00.
  EXPECT_EQ(next - ISO8601d(3, 1, 2025), 31 * kDay - 3600);
}

// These periods are lengths, not calendar steps. A week from Friday 09:00 is exactly 604800
// seconds, which the local clock shows as 10:00 on the next Friday, because the change lies
// between them.
TEST_F(RecurTest, DurationPeriodsAddExactSeconds) {
  ZoneScope zone(kDaylightZone);
  // Friday 2025-03-07 09:00 local: the week after crosses the change to summer time.
  const ISO8601d start(3, 7, 2025, 9, 0, 0);
  const struct {
    const char* period;
    time_t seconds;
  } cases[] = {{"weekly", kWeek},
               {"daily", kDay},
               {"3d", 3 * kDay},
               {"2weeks", 2 * kWeek},
               {"12h", 12 * 3600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.period);
    EXPECT_EQ(getNextRecurrence(start, c.period) - start, c.seconds);
  }
}

TEST_F(RecurTest, MonthlyTemplateInstancesStayOnShortenedDayAtMidnight) {
  ZoneScope zone(kDaylightZone);
  // Replaces the time pinned by SetUp, after the zone is set because noon is meant as local time.
  // Three due dates are then past and one lies ahead, which makes four instances.
  setNowForTesting(ISO8601d(4, 15, 2025, 12, 0, 0).toEpoch());
  writePending({makeTemplate(1, ISO8601d(1, 31, 2025).toEpoch(), "monthly")});
  handleRecurrence();

  // Each date is stepped from the one before it, not from the template's first. Once February has
  // cut the 31st to the 28th, March and April stay on the 28th.
  const ISO8601d expected[] = {ISO8601d(1, 31, 2025), ISO8601d(2, 28, 2025), ISO8601d(3, 28, 2025),
                               ISO8601d(4, 28, 2025)};
  const std::vector<Task> instances = instancesOf(uuidOf(1));
  ASSERT_EQ(instances.size(), 4u);
  for (size_t i = 0; i < instances.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(instances[i].get_date("due"), expected[i].toEpoch());
  }
}

// The imask is a zero-based position in the template's mask, and the instance's status picks the
// mark; a status without a mark of its own gives a question mark. A position past the end pads the
// gap: with "--" and position 5, the places 2 to 4 become question marks and the plus lands at 5.
TEST_F(RecurTest, UpdateRecurrenceMaskRecordsTheStatus) {
  const struct {
    const char* mask;
    const char* imask;
    const char* status;
    const char* result;
  } cases[] = {
      {"--", "1", "completed", "-+"}, {"--", "0", "deleted", "X-"},
      {"--", "0", "waiting", "W-"},   {"+-", "0", "pending", "--"},
      {"--", "1", "recurring", "-?"}, {"--", "5", "completed", "--???+"},
      {"", "0", "completed", "+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mask) + " " + c.imask + " " + c.status);
    // The store is rebuilt for each row, since the row before it has changed the mask of the same
    // template.
    context.tdb2.clear();
    context.tdb2.set_location(dir.path());
    Task templ = makeTemplate(1, kLastMonday, "weekly");
    if (*c.mask) templ.setRaw("mask", c.mask);
    writePending({templ});

    // The instance itself is not in the store. Its parent, imask and status are read from the task
    // passed in, and just the template is looked up.
    Task instance = storedTask(2, c.status);
    instance.setRaw("parent", uuidOf(1));
    instance.setRaw("imask", c.imask);
    updateRecurrenceMask(instance);
    EXPECT_EQ(stored(uuidOf(1)).get("mask"), c.result);
  }
}

// The second call must start from the mask the first one left: "---" becomes "+--" and then "+-+".
// If it read the file's version again, the result would be "--+" and the first change would be
// gone.
TEST_F(RecurTest, UpdateRecurrenceMaskOfSeveralInstancesKeepsEveryChange) {
  Task templ = makeTemplate(1, kLastMonday, "weekly");
  templ.setRaw("mask", "---");
  writePending({templ});
  for (int position : {0, 2}) {
    Task instance = storedTask(10 + position, "completed");
    instance.setRaw("parent", uuidOf(1));
    instance.setRaw("imask", std::to_string(position));
    updateRecurrenceMask(instance);
  }
  EXPECT_EQ(stored(uuidOf(1)).get("mask"), "+-+");
}

// First the task has an imask but no parent, then a parent that is not in the store. Neither is an
// error, and the empty lists show that nothing was queued for writing.
TEST_F(RecurTest, UpdateRecurrenceMaskIgnoresTasksWithoutTemplate) {
  writePending({storedTask(1, "pending")});
  Task orphan = storedTask(2, "completed");
  orphan.setRaw("imask", "0");
  updateRecurrenceMask(orphan);
  orphan.setRaw("parent", uuidOf(9));
  updateRecurrenceMask(orphan);
  EXPECT_TRUE(context.tdb2.pending.modifiedTasks.empty());
  EXPECT_TRUE(context.tdb2.pending.addedTasks.empty());
}

// Tests nag with urgencies that differ by project. The coefficient is a static of Task, so its old
// value is saved and put back. The base SetUp runs first because it resets the context, which
// would wipe the nag text and the new verbose value; TearDown goes the other way round.
class NagTest : public RecurTest {
 protected:
  void SetUp() override {
    RecurTest::SetUp();
    saved = Task::urgencyProjectCoefficient;
    Task::urgencyProjectCoefficient = 1.0f;
    context.config.set("nag", "You have more urgent tasks.");
    context.config.set("verbose", "footnote");
  }
  void TearDown() override {
    Task::urgencyProjectCoefficient = saved;
    RecurTest::TearDown();
  }

  // Task 1 has no project; the others have one, which makes them more urgent.
  void writeTasks(const std::string& otherStatus) {
    std::vector<Task> tasks{storedTask(1, "pending")};
    for (int n = 2; n <= 3; ++n) {
      Task task = storedTask(n, otherStatus);
      task.setRaw("project", "home");
      tasks.push_back(task);
    }
    writePending(tasks);
  }

  float saved{0.0f};
};

// Waiting tasks count as more urgent just as pending ones do. Two tasks outrank task 1, yet one
// note is expected, and messages are cleared per round so that the first round's note is not
// counted in the second.
TEST_F(NagTest, NagsOnceWhenMoreUrgentTasksWait) {
  for (const char* status : {"pending", "waiting"}) {
    SCOPED_TRACE(status);
    context.clearMessages();
    context.tdb2.clear();
    context.tdb2.set_location(dir.path());
    writeTasks(status);
    Task task = stored(uuidOf(1));
    EXPECT_TRUE(nag(task));
    EXPECT_EQ(context.footnotes, std::vector<std::string>{"You have more urgent tasks."});
  }
}

// Three separate reasons for silence are tried: the more urgent tasks are completed, the task has
// the nonag tag, and the setting is off. The tag is removed before the setting changes, so that
// the last result cannot be due to the tag. The footnotes are checked once at the end, for the
// three calls together.
TEST_F(NagTest, StaysQuietWhenNothingIsMoreUrgentOrNagIsOff) {
  writeTasks("completed");
  Task task = stored(uuidOf(1));
  EXPECT_FALSE(nag(task));

  context.tdb2.clear();
  context.tdb2.set_location(dir.path());
  writeTasks("pending");
  task = stored(uuidOf(1));
  task.addTag("nonag");
  EXPECT_FALSE(nag(task));
  task.removeTag("nonag");
  context.config.set("nag", "");
  EXPECT_FALSE(nag(task));
  EXPECT_TRUE(context.footnotes.empty());
}

}  // namespace
