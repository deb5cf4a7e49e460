/*
 * Checks what a task answers about its own state: where its due date falls relative to today,
 * whether it is due, overdue or ready, and which virtual tags it carries. Tests write attributes
 * as raw strings, pin the clock, and then ask the task, so the answers depend on shared state as
 * well as on the task: the clock, the time zone, the week start and the global context with its
 * "due" window. The fixture sets the clock and window anew before each test, and tests that need
 * other values change them in their own body. The last test ties the two ways of reading virtual
 * tags together, by name and as one bit mask.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "app/Config.h"
#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/clock.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/columns/Column.h"

namespace {

// Wednesday 10 June 2015, 14:30:00 UTC; the tests run with TZ=UTC.
constexpr time_t kNow = 1433946600;
// 00:00 UTC on the day of kNow, 52200 seconds (14 h 30 min) earlier. Table rows are offsets from
// it, so a bound such as the last second of today is kToday + kDay - 1.
constexpr time_t kToday = 1433894400;
// Holds for UTC days. The daylight-saving test writes its instants out in full, because its day is
// 82800 seconds long.
constexpr time_t kDay = 86400;

// Gives the tests a fresh context, a due window of 7 days and a clock stopped at kNow.
class TaskPredicates : public ::testing::Test {
 protected:
  // The window is set after the reset so that the reset cannot undo it.
  void SetUp() override {
    resetContext();
    context.config.set("due", 7);
    setNowForTesting(kNow);
  }
  // The clock override outlives the fixture object, so it has to be cleared for tests that follow
  // in the same process.
  void TearDown() override { clearNowForTesting(); }

  // Builds a task from raw attributes, with the due date as decimal epoch seconds, so no date
  // parsing takes part in the setup.
  static Task make(const std::string& status, time_t due) {
    Task task;
    task.setRaw("status", status);
    task.setRaw("due", std::to_string(due));
    return task;
  }
};

}  // namespace

// On the day the clocks go forward the day has 23 hours: the state follows the calendar day,
// and follows a change of zone even at the same moment.
TEST_F(TaskPredicates, DateStateFollowsTheLocalDayAndZone) {
  // Sunday 8 March 2015, 12:00 EDT; the day began at 05:00 UTC and ends at 04:00 UTC.
  constexpr time_t kNoon = 1425830400;
  // With a 23-hour day, start of day plus 86400 seconds would be 01:00 EDT on Monday, and Monday
  // 00:00 would wrongly count as today. The rows one second and one minute either side of the
  // midnights catch that.
  setNowForTesting(kNoon);
  {
    ZoneScope zone(kDaylightZone);
    Task task = make("pending", 1425873540);  // 23:59 EDT the same day
    EXPECT_EQ(task.getDateState("due"), Task::dueLaterToday);
    task = make("pending", 1425873600);  // 00:00 EDT on Monday
    EXPECT_EQ(task.getDateState("due"), Task::dueSoon);
    task = make("pending", 1425790740);  // 23:59 EST on Saturday
    EXPECT_EQ(task.getDateState("due"), Task::dueBeforeToday);
  }
  // In UTC the same moment's day ends at 00:00 UTC: 23:59 EDT is tomorrow there.
  ZoneScope zone("UTC");
  // This is 03:59 UTC on 9 March. The task holds the same number as in the first check above; the
  // zone alone turns "later today" into "soon".
  const Task task = make("pending", 1425873540);
  EXPECT_EQ(task.getDateState("due"), Task::dueSoon);
}

TEST_F(TaskPredicates, DateStateAroundToday) {
  // Pins both edges of every state. A due date equal to now counts as later today, one second less
  // as earlier today. The window is measured from the start of today, not from now: with 7 days,
  // 17 June 00:00 is already outside, although it is less than 7 times 24 hours after 14:30 on 10
  // June.
  const struct {
    const char* what;
    time_t when;
    Task::dateState expected;
  } cases[] = {
      {"now", kNow, Task::dueLaterToday},
      {"one second ago", kNow - 1, Task::dueEarlierToday},
      {"start of today", kToday, Task::dueEarlierToday},
      {"end of today", kToday + kDay - 1, Task::dueLaterToday},
      {"yesterday 23:59", kToday - 60, Task::dueBeforeToday},
      {"tomorrow", kToday + kDay, Task::dueSoon},
      {"six days on, 00:00", kToday + 6 * kDay, Task::dueSoon},
      {"seven days on, 00:00 less a second", kToday + 7 * kDay - 1, Task::dueSoon},
      {"seven days on, 00:00", kToday + 7 * kDay, Task::notDue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No status is set: the date state depends on the date alone.
    Task task;
    task.setRaw("due", std::to_string(c.when));
    EXPECT_EQ(task.getDateState("due"), c.expected);
  }
}

TEST_F(TaskPredicates, DateStateOfAbsentOrEmpty) {
  Task task;
  EXPECT_EQ(task.getDateState("due"), Task::notDue);
  // An attribute that is present but empty gives the same answer as one that is absent.
  task.setRaw("due", "");
  EXPECT_EQ(task.getDateState("due"), Task::notDue);
}

TEST_F(TaskPredicates, WindowOfZeroMakesEveryLaterDateSoon) {
  // Zero means no upper limit rather than an empty window, so a date ten years ahead is still
  // soon. Past dates are unaffected: the last second of yesterday stays before today.
  context.config.set("due", 0);
  Task task;
  task.setRaw("due", std::to_string(kNow + 3650 * kDay));
  EXPECT_EQ(task.getDateState("due"), Task::dueSoon);
  task.setRaw("due", std::to_string(kToday - 1));
  EXPECT_EQ(task.getDateState("due"), Task::dueBeforeToday);
}

// The stored number is the instant, whatever its year; the date parser, which takes only the
// epoch numbers a user might type, is never asked. Text that is no number reads as get_date
// reads it, as the list's date column and urgency do.
TEST_F(TaskPredicates, DateStateReadsStoredSecondsOfAnyYear) {
  // Lifts the upper limit, so that the far future rows read as soon instead of not due.
  context.config.set("due", 0);
  // The rows from 2039 on exceed 2147483647, the largest signed 32-bit value, so they would break
  // if the seconds passed through a 32-bit integer. 20270115 looks like a calendar date but is
  // taken as seconds, which falls in August 1970.
  const struct {
    const char* value;
    Task::dateState expected;
  } cases[] = {
      {"157766400", Task::dueBeforeToday},  // 1975-01-01
      {"315532799", Task::dueBeforeToday},  // 1979-12-31 23:59:59
      {"2145830400", Task::dueSoon},        // 2037-12-31
      {"2177452800", Task::dueSoon},        // 2039-01-01
      {"4103654400", Task::dueSoon},        // 2100-01-15
      {"20270115", Task::dueBeforeToday},   // seconds in 1970, not 15 January 2027
      {"banana", Task::dueBeforeToday},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Task task;
    task.setRaw("status", "pending");
    task.setRaw("due", c.value);
    EXPECT_EQ(task.getDateState("due"), c.expected);
    // These two equalities hold because no row falls on today. A date earlier today is both due
    // and overdue for a pending task, as the status table below shows.
    EXPECT_EQ(task.is_overdue(), c.expected == Task::dueBeforeToday);
    EXPECT_EQ(task.is_due(), c.expected == Task::dueSoon);
  }
}

TEST_F(TaskPredicates, DuePredicatesByStatus) {
  // Today's dates count as due even when their time has passed, but a date before today is overdue
  // and no longer due. Recurring tasks can be due yet are not overdue, and completed or deleted
  // ones are neither. The 30-day row lies beyond the 7-day window.
  const struct {
    const char* status;
    time_t due;
    bool due_, today, overdue;
  } cases[] = {
      {"pending", kNow - 60, true, true, true},
      {"waiting", kNow - 60, true, true, true},
      {"recurring", kNow - 60, true, true, false},
      {"completed", kNow - 60, false, false, false},
      {"deleted", kNow - 60, false, false, false},
      {"completed", kToday - 5 * kDay, false, false, false},
      {"pending", kToday - 5 * kDay, false, false, true},
      {"recurring", kToday - 5 * kDay, false, false, false},
      {"pending", kNow + 60, true, true, false},
      {"pending", kToday + 3 * kDay, true, false, false},
      {"pending", kToday + 30 * kDay, false, false, false},
  };
  for (const auto& c : cases) {
    // Labels the row with its distance from now in seconds, for example "pending -60".
    SCOPED_TRACE(std::string(c.status) + " " + std::to_string(c.due - kNow));
    const Task task = make(c.status, c.due);
    EXPECT_EQ(task.is_due(), c.due_);
    EXPECT_EQ(task.is_duetoday(), c.today);
    EXPECT_EQ(task.is_overdue(), c.overdue);
  }
}

TEST_F(TaskPredicates, CalendarPredicates) {
  // With 10 June a Wednesday and weeks starting on Sunday, the week runs from 7 June 00:00 up to,
  // but not including, 14 June 00:00. Month and year bounds are half-open in the same way: 1 June
  // is inside and 1 July outside. Past dates within the period count too, so these predicates are
  // not limited to what is still to come.
  const struct {
    const char* what;
    time_t due;
    bool yesterday, tomorrow, week, month, year;
  } cases[] = {
      {"yesterday noon", kToday - kDay / 2, true, false, true, true, true},
      {"tomorrow 23:00", kToday + kDay + 23 * 3600, false, true, true, true, true},
      {"Sunday 00:00", kToday - 3 * kDay, false, false, true, true, true},
      {"Saturday 23:59:59", kToday + 4 * kDay - 1, false, false, true, true, true},
      {"next Sunday", kToday + 4 * kDay, false, false, false, true, true},
      {"Saturday before", kToday - 3 * kDay - 1, false, false, false, true, true},
      {"1 June", kToday - 9 * kDay, false, false, false, true, true},
      {"31 May 23:59:59", kToday - 9 * kDay - 1, false, false, false, false, true},
      {"1 July", kToday + 21 * kDay, false, false, false, false, true},
      {"1 January 2016", 1451606400, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Task task = make("pending", c.due);
    EXPECT_EQ(task.is_dueyesterday(), c.yesterday);
    EXPECT_EQ(task.is_duetomorrow(), c.tomorrow);
    EXPECT_EQ(task.is_dueweek(), c.week);
    EXPECT_EQ(task.is_duemonth(), c.month);
    EXPECT_EQ(task.is_dueyear(), c.year);
  }
}

// The calendar bounds are kept between calls: a change of clock or zone must still show in the
// very next answer.
TEST_F(TaskPredicates, CalendarBoundsFollowClockAndZone) {
  // Due 11 June at 01:00. As the clock moves on, the same task is due tomorrow, then today, then
  // yesterday, so bounds left over from an earlier call would give a wrong answer at one of these
  // steps.
  const Task nextDay = make("pending", kToday + kDay + 3600);
  EXPECT_TRUE(nextDay.is_duetomorrow());
  setNowForTesting(kNow + kDay);
  EXPECT_FALSE(nextDay.is_duetomorrow());
  EXPECT_FALSE(nextDay.is_dueyesterday());
  setNowForTesting(kNow + 2 * kDay);
  EXPECT_TRUE(nextDay.is_dueyesterday());

  // 31 December 2015 23:30 UTC is already 2016 ten hours east.
  setNowForTesting(1451604600);
  const Task newYear = make("pending", 1451606400);
  EXPECT_FALSE(newYear.is_dueyear());
  // In a POSIX zone string a negative offset lies east of Greenwich, so this is UTC+10. The clock
  // is not touched here; local time becomes 09:30 on 1 January 2016, the day on which the task is
  // due.
  ZoneScope zone("TEN-10");
  EXPECT_TRUE(newYear.is_dueyear());
}

TEST_F(TaskPredicates, ClosedTasksAreNeverDue) {
  for (const char* status : {"completed", "deleted"}) {
    SCOPED_TRACE(status);
    // Due right now, so an open task would be due today, this week, this month and this year; the
    // status is what turns those answers to false.
    const Task task = make(status, kNow);
    EXPECT_FALSE(task.is_due());
    EXPECT_FALSE(task.is_dueyesterday());
    EXPECT_FALSE(task.is_duetomorrow());
    EXPECT_FALSE(task.is_dueweek());
    EXPECT_FALSE(task.is_duemonth());
    EXPECT_FALSE(task.is_dueyear());
  }
}

TEST_F(TaskPredicates, WithoutDueTheStatusIsNotRead) {
  // With no due date the predicates answer false before looking at the status, so the missing
  // status does no harm. Once a due date exists the status matters, and an empty one throws.
  Task task;
  EXPECT_FALSE(task.is_due());
  EXPECT_FALSE(task.is_overdue());
  EXPECT_FALSE(task.is_dueweek());
  EXPECT_FALSE(task.is_dueyear());
  task.setRaw("due", std::to_string(kNow));
  EXPECT_EQ(thrown([&] { task.is_due(); }), "The status '' is not valid.");
}

TEST_F(TaskPredicates, Ready) {
  Task task;
  task.setRaw("status", "pending");
  EXPECT_TRUE(task.is_ready());
  // The scheduled time must lie strictly before now: equal to now is not yet ready, one second
  // earlier is.
  task.setRaw("scheduled", std::to_string(kNow));
  EXPECT_FALSE(task.is_ready());
  task.setRaw("scheduled", std::to_string(kNow - 1));
  EXPECT_TRUE(task.is_ready());
  task.blocked = true;
  EXPECT_FALSE(task.is_ready());
  task.blocked = false;
  task.setRaw("status", "waiting");
  EXPECT_FALSE(task.is_ready());
  task.setRaw("status", "?");
  EXPECT_EQ(thrown([&] { task.is_ready(); }), "The status '?' is not valid.");
}

TEST_F(TaskPredicates, VirtualTagsOfState) {
  // A bare pending task carries UNBLOCKED, PENDING and READY, and none of the tags in the list.
  Task task;
  task.setRaw("status", "pending");
  const char* virtualTags[] = {"BLOCKED",   "BLOCKING",  "ACTIVE",    "SCHEDULED", "CHILD",
                               "UNTIL",     "ANNOTATED", "TAGGED",    "PARENT",    "WAITING",
                               "COMPLETED", "DELETED",   "PROJECT",   "PRIORITY",  "DUE",
                               "DUETODAY",  "TODAY",     "YESTERDAY", "TOMORROW",  "OVERDUE",
                               "WEEK",      "MONTH",     "YEAR"};
  for (const char* tag : virtualTags) {
    SCOPED_TRACE(tag);
    EXPECT_FALSE(task.hasTag(tag));
  }
  EXPECT_TRUE(task.hasTag("UNBLOCKED"));
  EXPECT_TRUE(task.hasTag("PENDING"));
  EXPECT_TRUE(task.hasTag("READY"));

  task.blocked = true;
  task.blocking = true;
  // ANNOTATED follows this counter; the task has no annotation attribute here.
  task.annotationCount = 1;
  // Empty values are enough: these tags ask whether an attribute is present, not what it holds.
  for (const char* name :
       {"start", "scheduled", "parent", "until", "tags", "mask", "project", "priority"})
    task.setRaw(name, "");
  // One minute ago, on a pending task, satisfies DUE, TODAY and OVERDUE at once, as well as the
  // week, month and year tags.
  task.setRaw("due", std::to_string(kNow - 60));
  for (const char* tag : {"BLOCKED", "BLOCKING", "ACTIVE", "SCHEDULED", "CHILD", "UNTIL",
                          "ANNOTATED", "TAGGED", "PARENT", "PROJECT", "PRIORITY", "DUE", "DUETODAY",
                          "TODAY", "OVERDUE", "WEEK", "MONTH", "YEAR"}) {
    SCOPED_TRACE(tag);
    EXPECT_TRUE(task.hasTag(tag));
  }
  EXPECT_FALSE(task.hasTag("UNBLOCKED"));
  EXPECT_FALSE(task.hasTag("READY"));
}

TEST_F(TaskPredicates, StatusTagsCompareTheWholeWord) {
  // Near misses such as "waitingx" and "c" give false. They do not throw, unlike is_ready, which
  // rejects an unknown status.
  const struct {
    const char* status;
    const char* tag;
    bool expected;
  } cases[] = {
      {"waiting", "WAITING", true},     {"waitingx", "WAITING", false},
      {"completed", "COMPLETED", true}, {"c", "COMPLETED", false},
      {"deleted", "DELETED", true},     {"pending", "DELETED", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status) + " " + c.tag);
    Task task;
    task.setRaw("status", c.status);
    EXPECT_EQ(task.hasTag(c.tag), c.expected);
  }
}

TEST_F(TaskPredicates, StoredTags) {
  Task task;
  task.setRaw("status", "pending");
  // Tags are stored joined by commas. The two adjacent commas enclose an empty tag, which is why
  // asking for "" succeeds. Matching is case sensitive and takes whole entries, so "Due" is an
  // ordinary tag while "DUE" is a virtual one.
  task.setRaw("tags", "home,DUE,Due,,work");
  EXPECT_TRUE(task.hasTag("home"));
  EXPECT_TRUE(task.hasTag("work"));
  EXPECT_TRUE(task.hasTag("Due"));
  EXPECT_TRUE(task.hasTag(""));
  EXPECT_FALSE(task.hasTag("hom"));
  EXPECT_FALSE(task.hasTag("homework"));
  EXPECT_FALSE(task.hasTag("Home"));
  // A virtual name is answered by the task's state, never by the stored tag.
  EXPECT_FALSE(task.hasTag("DUE"));
  EXPECT_FALSE(Task().hasTag("home"));
}

TEST_F(TaskPredicates, TaggedStaysAfterTheLastTagGoes) {
  // TAGGED therefore cannot be read as "has at least one tag".
  Task task;
  task.addTag("x");
  task.removeTag("x");
  EXPECT_TRUE(task.hasTag("TAGGED"));
  EXPECT_FALSE(task.hasTag("x"));
}

TEST_F(TaskPredicates, DateOrderWarning) {
  // A warning needs the first date to be strictly later than the second. Equal dates pass, and a
  // due date of 0 is treated like an absent one, although 200 is greater than 0. A null entry
  // means the attribute is left out.
  const struct {
    const char* wait;
    const char* due;
    bool warns;
  } cases[] = {
      {"200", "100", true}, {"100", "200", false},   {"100", "100", false},
      {"200", "0", false},  {"200", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.wait) + " " + (c.due ? c.due : "absent"));
    // Footnotes gather in the shared context, so those of the row before must go first.
    context.clearMessages();
    Task task;
    task.setRaw("wait", c.wait);
    if (c.due) task.setRaw("due", c.due);
    const Task before = task;
    task.validate_before("wait", "due");
    // The check only reports; it must leave the attributes as they were.
    EXPECT_EQ(task.data, before.data);
    if (c.warns)
      EXPECT_EQ(context.footnotes,
                std::vector<std::string>{"Warning: You have specified that the 'wait' date is "
                                         "after the 'due' date."});
    else
      EXPECT_TRUE(context.footnotes.empty());
  }
}

TEST_F(TaskPredicates, LatestIsTheLastIdHandedOut) {
  // The context is shared, so its next id is put back at the end. With 5 as the next id, the last
  // one handed out is 4.
  const int saved = context.tdb2.nextId;
  context.tdb2.nextId = 5;
  Task task;
  task.id = 4;
  EXPECT_TRUE(task.hasTag("LATEST"));
  task.id = 5;
  EXPECT_FALSE(task.hasTag("LATEST"));
  context.tdb2.nextId = saved;
}

// Every virtual tag from the one reading equals the tag asked by name, across statuses, due
// dates around every calendar bound, both week starts, two zones and the other flags.
TEST_F(TaskPredicates, VirtualTagsInOnePassMatchEachTagByName) {
  // Fills the shared map with column objects that this test must delete itself at the end.
  Column::factory(context.columns);
  // Makes 3 the latest id, so tasks with flag 4 carry LATEST and those with id 1 do not.
  context.tdb2.nextId = 4;
  const char* names[] = {"ACTIVE",   "ANNOTATED", "BLOCKED",   "BLOCKING",  "CHILD",   "COMPLETED",
                         "DELETED",  "DUE",       "DUETODAY",  "MONTH",     "ORPHAN",  "OVERDUE",
                         "PARENT",   "PENDING",   "READY",     "SCHEDULED", "TAGGED",  "TODAY",
                         "TOMORROW", "UDA",       "UNBLOCKED", "UNTIL",     "WAITING", "WEEK",
                         "YEAR",     "YESTERDAY", "LATEST",    "PROJECT",   "PRIORITY"};
  // The bit number is used as a shift count below, so it must not be negative. -1 is the answer
  // for a name that is no virtual tag.
  for (const char* name : names) EXPECT_GE(Task::virtualTagBit(name), 0) << name;
  EXPECT_EQ(Task::virtualTagBit("home"), -1);
  EXPECT_EQ(Task::virtualTagBit(""), -1);

  // "none" is a marker for leaving the attribute out, while "" stores an empty one. The date four
  // days on is Sunday 14 June: next week if weeks start on Sunday, still this week if they start
  // on Monday.
  const std::string dues[] = {"",
                              "none",
                              std::to_string(kToday - 40 * kDay),
                              std::to_string(kToday - kDay),
                              std::to_string(kToday - 1),
                              std::to_string(kNow - 60),
                              std::to_string(kNow + 60),
                              std::to_string(kToday + kDay),
                              std::to_string(kToday + 2 * kDay - 1),
                              std::to_string(kToday + 4 * kDay),
                              std::to_string(kToday + 6 * kDay),
                              std::to_string(kToday + 20 * kDay),
                              std::to_string(kToday + 25 * kDay),
                              std::to_string(kToday + 200 * kDay),
                              std::to_string(kToday + 400 * kDay)};
  const char* statuses[] = {"pending", "waiting", "completed", "deleted", "recurring"};
  // Runs 3 zones, 2 week starts, 5 statuses, 15 due dates and 8 flag sets: 3600 tasks, each asked
  // for 29 tags. The zones move the day bounds: at UTC+10 kNow is already 00:30 on 11 June.
  for (const char* zone : {"UTC", kDaylightZone, "TEN-10"})
    for (const char* weekstart : {"sunday", "monday"}) {
      ZoneScope scopedZone(zone);
      ISO8601d::weekstart = weekstart;
      for (const char* status : statuses)
        for (const auto& due : dues)
          for (int flags = 0; flags < 8; ++flags) {
            Task task;
            task.setRaw("status", status);
            if (due != "none") task.setRaw("due", due);
            // Bits 1 and 2 set the blocking fields independently. Bit 4 picks one of two attribute
            // sets, which differ in the scheduled time (after or before now) and in the attributes
            // present.
            task.blocked = flags & 1;
            task.blocking = flags & 2;
            task.id = flags & 4 ? 3 : 1;
            if (flags & 4) {
              task.setRaw("scheduled", std::to_string(kNow + 60));
              task.setRaw("priority", "H");
              task.setRaw("annotation_1433946000", "note");
              task.annotationCount = 1;
              task.setRaw("start", std::to_string(kNow));
              task.setRaw("tags", "home");
            } else {
              task.setRaw("scheduled", std::to_string(kNow - 60));
              task.setRaw("zzz_orphan", "x");
              task.setRaw("project", "Home");
              task.setRaw("mask", "-");
            }
            const std::uint32_t bits = task.virtualTags();
            for (const char* name : names) {
              SCOPED_TRACE(std::string(zone) + " " + weekstart + " " + status + " due:" + due +
                           " flags " + std::to_string(flags) + " " + name);
              // Reads one bit of the mask as 0 or 1. hasTag serves as the reference, so a tag
              // added to one of the two readings must be added to the other.
              EXPECT_EQ((bits >> Task::virtualTagBit(name)) & 1, task.hasTag(name) ? 1u : 0u);
            }
          }
    }
  // The week start is static and would otherwise stay "monday" for later tests.
  ISO8601d::weekstart = "sunday";
  for (auto& [name, column] : context.columns) delete column;
  context.columns.clear();
}
