/*
 * Checks how a task's urgency score is computed: first the single terms, then their weighted sum,
 * the user-defined coefficients, the cached value, inheritance from blocked tasks and the
 * computation on a thread pool. The coefficients are static members of Task, so the fixture loads
 * a known set before a test and zeroes it afterwards. The clock is pinned to one instant, which
 * lets dates be written as offsets with exact expected scores. The inheritance tests go further
 * and load a real pending.data into the global context, because the tasks that wait on a given one
 * are looked up there.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <map>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/Parallel.h"
#include "foundation/clock.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

namespace {

// The instant the clock is pinned to. Dates in the tests are offsets from it, so at(-kDay) is
// exactly one day ago however long the run takes.
constexpr time_t kNow = 1700000000;
constexpr time_t kDay = 86400;

std::string at(time_t offset) { return std::to_string(kNow + offset); }

// The built-in coefficients, as start-up copies them from the default settings.
void builtInCoefficients() {
  // These are statics shared by all tasks, so a test that changes one affects whatever is computed
  // after it until the fixture sets them again.
  Task::urgencyProjectCoefficient = 1.0f;
  Task::urgencyActiveCoefficient = 4.0f;
  Task::urgencyScheduledCoefficient = 5.0f;
  Task::urgencyWaitingCoefficient = -3.0f;
  Task::urgencyBlockedCoefficient = -5.0f;
  Task::urgencyAnnotationsCoefficient = 1.0f;
  Task::urgencyTagsCoefficient = 1.0f;
  Task::urgencyDueCoefficient = 12.0f;
  Task::urgencyBlockingCoefficient = 8.0f;
  Task::urgencyAgeCoefficient = 2.0f;
  Task::urgencyAgeMax = 365.0f;
  Task::coefficients = {{"urgency.user.tag.next.coefficient", 15.0f},
                        {"urgency.uda.priority.H.coefficient", 6.0f},
                        {"urgency.uda.priority.M.coefficient", 3.9f},
                        {"urgency.uda.priority.L.coefficient", 1.8f}};
}

void noCoefficients() {
  // Zeroing urgencyAgeMax makes the age term read 1 (see AgeRamp), but the age coefficient is
  // zeroed too, so age still adds nothing to a sum.
  for (float* c :
       {&Task::urgencyProjectCoefficient, &Task::urgencyActiveCoefficient,
        &Task::urgencyScheduledCoefficient, &Task::urgencyWaitingCoefficient,
        &Task::urgencyBlockedCoefficient, &Task::urgencyAnnotationsCoefficient,
        &Task::urgencyTagsCoefficient, &Task::urgencyDueCoefficient,
        &Task::urgencyBlockingCoefficient, &Task::urgencyAgeCoefficient, &Task::urgencyAgeMax})
    *c = 0.0f;
  Task::coefficients.clear();
}

class TaskUrgencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pinned clock and the coefficients are process-wide state, so TearDown undoes them for
    // tests that run later.
    resetContext();
    setNowForTesting(kNow);
    builtInCoefficients();
  }
  void TearDown() override {
    noCoefficients();
    clearNowForTesting();
    resetContext();
  }
};

// A pending task entered now: every term but the ones under test is 0.
Task fresh(const std::vector<std::pair<std::string, std::string>>& attributes = {}) {
  Task task;
  task.setRaw("description", "d");
  task.setRaw("status", "pending");
  task.setRaw("entry", at(0));
  // Applied last, so a case can replace the defaults above: {"status", "waiting"} overwrites
  // pending.
  for (const auto& [name, value] : attributes) task.setRaw(name, value);
  return task;
}

TEST_F(TaskUrgencyTest, PresenceTerms) {
  struct Case {
    const char* name;
    // A pointer to the member function under test, so one table can drive several terms.
    float (Task::*term)() const;
    std::vector<std::pair<std::string, std::string>> attributes;
    float expected;
  };
  // Project asks only whether the attribute exists, so an empty one scores 1. Scheduled needs a
  // date strictly before now: one second ago counts, this very second does not.
  const std::vector<Case> cases = {
      {"project absent", &Task::urgency_project, {}, 0.0f},
      {"project empty still counts", &Task::urgency_project, {{"project", ""}}, 1.0f},
      {"active", &Task::urgency_active, {{"start", at(-10)}}, 1.0f},
      {"not active", &Task::urgency_active, {}, 0.0f},
      {"scheduled in the past", &Task::urgency_scheduled, {{"scheduled", at(-1)}}, 1.0f},
      {"scheduled exactly now", &Task::urgency_scheduled, {{"scheduled", at(0)}}, 0.0f},
      {"scheduled later", &Task::urgency_scheduled, {{"scheduled", at(1)}}, 0.0f},
      {"waiting", &Task::urgency_waiting, {{"status", "waiting"}}, 1.0f},
      {"pending is not waiting", &Task::urgency_waiting, {}, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The parentheses are needed because a call binds tighter than .*, so without them c.term
    // itself would be called.
    EXPECT_FLOAT_EQ((fresh(c.attributes).*c.term)(), c.expected);
  }
}

TEST_F(TaskUrgencyTest, FlagTermsFollowTheDependencyFlags) {
  Task task = fresh();
  EXPECT_EQ(task.urgency_blocked(), 0.0f);
  EXPECT_EQ(task.urgency_blocking(), 0.0f);
  // The flags are plain fields set by hand here. No dependency exists, which shows that the two
  // terms read the flags and nothing else.
  task.blocked = true;
  task.blocking = true;
  EXPECT_EQ(task.urgency_blocked(), 1.0f);
  EXPECT_EQ(task.urgency_blocking(), 1.0f);
}

TEST_F(TaskUrgencyTest, CountRamps) {
  // One item gives 0.8, two give 0.9 and three or more give 1, so the seventh tag adds nothing
  // over the third. Tags and annotations share this ramp.
  const std::vector<std::pair<int, float>> cases = {
      {0, 0.0f}, {1, 0.8f}, {2, 0.9f}, {3, 1.0f}, {7, 1.0f}};
  for (const auto& [count, expected] : cases) {
    SCOPED_TRACE(count);
    Task task = fresh();
    std::string tags;
    for (int i = 0; i < count; ++i) tags += (i ? ",t" : "t") + std::to_string(i);
    // Builds "t0,t1,t2" for a count of 3. For 0 the attribute is left out altogether rather than
    // set to an empty text.
    if (count) task.setRaw("tags", tags);
    // The annotation term goes by this counter, so no annotation attributes have to be added.
    task.annotationCount = count;
    EXPECT_FLOAT_EQ(task.urgency_tags(), expected);
    EXPECT_FLOAT_EQ(task.urgency_annotations(), expected);
  }
}

TEST_F(TaskUrgencyTest, DueRamp) {
  struct Case {
    const char* name;
    time_t dueOffset;
    float expected;
  };
  // The term runs in a straight line from 0.2 at fourteen days ahead to 1.0 at seven days overdue,
  // a span of 21 days, and is flat outside it. Due now lies 14 days into the span: 0.2 + 0.8 * 14
  // / 21 = 0.7333. Three and a half days ahead lies 10.5 days in: 0.2 + 0.8 * 0.5 = 0.6.
  const std::vector<Case> cases = {
      {"due now", 0, 0.73333335f},
      {"seven days overdue", -7 * kDay, 1.0f},
      {"a year overdue", -365 * kDay, 1.0f},
      {"just under seven days overdue", -7 * kDay + 1, 0.99999958f},
      {"fourteen days ahead", 14 * kDay, 0.2f},
      {"thirty days ahead", 30 * kDay, 0.2f},
      {"three and a half days ahead", 3 * kDay + kDay / 2, 0.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(fresh({{"due", at(c.dueOffset)}}).urgency_due(), c.expected, 1e-6);
  }
  // Without a due date the term is 0, not the 0.2 that a far-off date gets.
  EXPECT_EQ(fresh().urgency_due(), 0.0f);
}

TEST_F(TaskUrgencyTest, AgeRamp) {
  struct Case {
    const char* name;
    float ageMax;
    bool hasEntry;
    time_t entryOffset;
    float expected;
  };
  // The term is whole days of age divided by the maximum, capped at 1: 73 / 365 = 0.2, while 86399
  // seconds are 0 days. Without an entry the age is counted from time 0, some 19675 days, which
  // hits the cap. There is no lower cap, so an entry 73 days ahead gives -0.2.
  const std::vector<Case> cases = {
      {"entered now", 365.0f, true, 0, 0.0f},
      {"under a day counts as none", 365.0f, true, -kDay + 1, 0.0f},
      {"73 days of 365", 365.0f, true, -73 * kDay, 0.2f},
      {"exactly the maximum", 365.0f, true, -365 * kDay, 1.0f},
      {"past the maximum", 365.0f, true, -400 * kDay, 1.0f},
      {"no entry counts from the epoch", 365.0f, false, 0, 1.0f},
      {"maximum 0 gives full age", 0.0f, true, 0, 1.0f},
      {"future entry is negative", 365.0f, true, 73 * kDay, -0.2f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Overwrites the shared static. SetUp puts 365 back before the next test of this fixture.
    Task::urgencyAgeMax = c.ageMax;
    Task task = fresh();
    // fresh() has already set an entry of now, so the case without one must remove it.
    if (c.hasEntry)
      task.setRaw("entry", at(c.entryOffset));
    else
      task.remove("entry");
    EXPECT_FLOAT_EQ(task.urgency_age(), c.expected);
  }
}

TEST_F(TaskUrgencyTest, WeightedSums) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> attributes;
    float expected;
  };
  // Each sum is coefficient times term. Due now gives 12 * 0.7333 = 8.8 and thirty days ahead 12 *
  // 0.2 = 2.4. The overdue case adds 12 for due, 0.8 for having one tag, 15 for that tag being
  // next and 6 for priority H, which makes 33.8. Waiting and active cancel to -3 + 4 = 1.
  const std::vector<Case> cases = {
      {"a new task scores 0", {}, 0.0f},
      {"a new task with a project", {{"project", "home"}}, 1.0f},
      {"due now", {{"due", at(0)}}, 8.8f},
      {"seven days overdue", {{"due", at(-7 * kDay)}}, 12.0f},
      {"thirty days ahead", {{"due", at(30 * kDay)}}, 2.4f},
      {"overdue, tag next, priority H",
       {{"due", at(-7 * kDay)}, {"tags", "next"}, {"priority", "H"}},
       33.8f},
      {"waiting and active", {{"status", "waiting"}, {"start", at(-5)}}, 1.0f},
      {"priority M", {{"priority", "M"}}, 3.9f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(fresh(c.attributes).urgency_c(), c.expected);
  }
}

TEST_F(TaskUrgencyTest, FlagsAndAnnotationsWeighIn) {
  Task task = fresh();
  task.blocked = true;
  task.annotationCount = 1;
  // Blocked takes 5 away and a single annotation gives 1.0 * 0.8, so the score is -4.2. The
  // blocking flag then lifts it by 8 to 3.8.
  EXPECT_FLOAT_EQ(task.urgency_c(), -5.0f + 0.8f);
  task.blocking = true;
  EXPECT_FLOAT_EQ(task.urgency_c(), -5.0f + 0.8f + 8.0f);
}

TEST_F(TaskUrgencyTest, NegligibleCoefficientsDisableTheirTerm) {
  noCoefficients();
  const Task task = fresh({{"project", "p"}});
  const std::vector<std::pair<float, float>> cases = {
      {0.000001f, 0.0f}, {-0.000001f, 0.0f}, {0.000002f, 0.000002f}, {-0.000002f, -0.000002f}};
  for (const auto& [coefficient, expected] : cases) {
    SCOPED_TRACE(coefficient);
    // The previous round left its project.p coefficient in the map, which would add to the
    // built-in term tested next.
    Task::coefficients.clear();
    Task::urgencyProjectCoefficient = coefficient;
    EXPECT_FLOAT_EQ(task.urgency_c(), expected);
    // Switches the built-in project term off, so the second check sees the same number through a
    // user coefficient alone.
    Task::urgencyProjectCoefficient = 0.0f;
    Task::coefficients = {{"urgency.user.project.p.coefficient", coefficient}};
    EXPECT_FLOAT_EQ(task.urgency_c(), expected);
  }
}

TEST_F(TaskUrgencyTest, UserCoefficients) {
  noCoefficients();
  struct Case {
    const char* name;
    const char* setting;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool applies;
  };
  // The kinds match differently. A project matches by prefix, so Home also covers Homework. A tag
  // must be equal as a whole, and virtual tags such as OVERDUE work too. A keyword may sit
  // anywhere in the description, with case respected. A uda key without a value asks only for the
  // attribute, and one with a value needs that exact value, dots included.
  const std::vector<Case> cases = {
      {"project itself", "urgency.user.project.Home.coefficient", {{"project", "Home"}}, true},
      {"sub-project", "urgency.user.project.Home.coefficient", {{"project", "Home.Garden"}}, true},
      {"longer name", "urgency.user.project.Home.coefficient", {{"project", "Homework"}}, true},
      {"not a prefix", "urgency.user.project.Home.coefficient", {{"project", "MyHome"}}, false},
      {"no project", "urgency.user.project.Home.coefficient", {}, false},
      {"tag", "urgency.user.tag.work.coefficient", {{"tags", "a,work"}}, true},
      {"tag prefix only", "urgency.user.tag.work.coefficient", {{"tags", "workday"}}, false},
      {"virtual tag", "urgency.user.tag.OVERDUE.coefficient", {{"due", at(-2 * kDay)}}, true},
      {"virtual tag not held", "urgency.user.tag.OVERDUE.coefficient", {{"due", at(kDay)}}, false},
      {"keyword inside a word",
       "urgency.user.keyword.pay.coefficient",
       {{"description", "repay loan"}},
       true},
      {"keyword is case-sensitive",
       "urgency.user.keyword.pay.coefficient",
       {{"description", "Pay bill"}},
       false},
      {"uda of any value", "urgency.uda.estimate.coefficient", {{"estimate", "x"}}, true},
      {"uda absent", "urgency.uda.estimate.coefficient", {}, false},
      {"uda value", "urgency.uda.priority.H.coefficient", {{"priority", "H"}}, true},
      {"uda other value", "urgency.uda.priority.H.coefficient", {{"priority", "HH"}}, false},
      {"uda value with a dot", "urgency.uda.size.x.y.coefficient", {{"size", "x.y"}}, true},
      {"unknown kind", "urgency.user.other.p.coefficient", {{"project", "p"}}, false},
      {"no .coefficient", "urgency.user.project.p", {{"project", "p"}}, false},
      {"key ends at the first .coefficient",
       "urgency.user.tag.a.coefficient.coefficient",
       {{"tags", "a"}},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The built-in coefficients are zero in this test, so the score is 2.5 if the setting matched
    // and 0 if it did not.
    Task::coefficients = {{c.setting, 2.5f}};
    EXPECT_FLOAT_EQ(fresh(c.attributes).urgency_c(), c.applies ? 2.5f : 0.0f);
  }
}

TEST_F(TaskUrgencyTest, SeveralUserCoefficientsAdd) {
  // Adding through [] keeps the built-in entries, so the next tag still brings its 15. Project
  // "ab" is covered because it starts with "a".
  Task::coefficients["urgency.user.project.a.coefficient"] = 2.0f;
  Task::coefficients["urgency.user.keyword.x.coefficient"] = -0.5f;
  // 1.0 project + 2.0 project a + 15.0 next - 0.5 keyword + 0.8 one tag.
  EXPECT_FLOAT_EQ(fresh({{"project", "ab"}, {"tags", "next"}, {"description", "x"}}).urgency_c(),
                  18.3f);
}

TEST_F(TaskUrgencyTest, ManyUserCoefficientsOfEveryKind) {
  noCoefficients();
  // Exact binary values, so the expected sums hold whatever the rounding.
  Task::coefficients = {
      {"urgency.uda.estimate.coefficient", 1.0f},    // present
      {"urgency.uda.estimate.3.coefficient", 2.0f},  // the value
      {"urgency.uda.estimate.4.coefficient", 4.0f},
      // Negligible ahead of more values of the same uda: the next one must still read it.
      {"urgency.uda.priority.H.coefficient", 1e-7f},
      {"urgency.uda.priority.L.coefficient", 8.0f},
      {"urgency.uda.priority.M.coefficient", 16.0f},
      {"urgency.uda.priority.coefficient", 32.0f},
      {"urgency.uda.size..coefficient", 64.0f},  // the empty value: absent reads as empty
      {"urgency.uda.size.coefficient", 128.0f},
      {"urgency.user.keyword.rent.coefficient", 0.5f},
      {"urgency.user.keyword.Rent.coefficient", 0.25f},
      {"urgency.user.other.x.coefficient", 1000.0f},
      {"urgency.user.project.Garden.coefficient", 5.0f},
      {"urgency.user.project.Home.Garden.Pond.coefficient", 9.0f},
      {"urgency.user.project.Home.coefficient", 3.0f},
      {"urgency.user.tag.TAGGED.coefficient", 12.0f},
      {"urgency.user.tag.call.coefficient", 6.0f},
      {"urgency.user.tag.next", 256.0f},
      {"urgency.user.tag.next.coefficient", -7.0f},
      {"urgency.user.tag.work.coefficient", 10.0f},
  };
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> attributes;
    float expected;
  };
  // In the first case tag.next without the .coefficient ending, the keyword Rent, the unknown kind
  // "other" and the longer project Home.Garden.Pond add nothing, and the rest comes to 129.5. In
  // the last case size is "x", so the 64 for the empty value drops out and the 128 for having a
  // size comes in, for a total of 190.
  const std::vector<Case> cases = {
      {"most apply",
       {{"project", "Home.Garden"},
        {"tags", "next,call"},
        {"description", "pay the rent"},
        {"priority", "M"},
        {"estimate", "3"}},
       1.0f + 2.0f + 16.0f + 32.0f + 64.0f + 0.5f + 3.0f + 12.0f + 6.0f - 7.0f},
      {"a bare task: only the empty uda value", {}, 64.0f},
      {"other values",
       {{"priority", "L"}, {"size", "x"}, {"tags", "work"}},
       8.0f + 32.0f + 128.0f + 12.0f + 10.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fresh(c.attributes).urgency_c(), c.expected);
  }
}

TEST_F(TaskUrgencyTest, UserCoefficientsAddInTheOrderOfTheirNames) {
  noCoefficients();
  // In single precision 1e8 + 1 rounds back to 1e8, so the order of addition shows.
  const Task task = fresh({{"project", "p"}, {"tags", "t"}, {"description", "k"}, {"u", "x"}});
  struct Case {
    const char* name;
    // A std::map iterates in key order, so "urgency.uda." comes before "urgency.user.", and
    // keyword before project before tag.
    std::map<std::string, float> coefficients;
    float expected;
  };
  // First case: 1 + 1e8 is rounded to 1e8, and taking 1e8 away leaves 0, so the 1 is lost. Second
  // case: 1e8 - 1e8 is 0, and the 1 added last survives. Summing in another order, or in double
  // precision, would change one of these results.
  const std::vector<Case> cases = {
      {"the small one first",
       {{"urgency.uda.u.coefficient", 1.0f},
        {"urgency.user.project.p.coefficient", 1e8f},
        {"urgency.user.tag.t.coefficient", -1e8f}},
       0.0f},
      {"the small one last",
       {{"urgency.user.keyword.k.coefficient", 1e8f},
        {"urgency.user.project.p.coefficient", -1e8f},
        {"urgency.user.tag.t.coefficient", 1.0f}},
       1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Task::coefficients = c.coefficients;
    // Exact comparison, because the rounding itself is what is being tested.
    EXPECT_EQ(task.urgency_c(), c.expected);
  }
}

TEST_F(TaskUrgencyTest, CoefficientChangesAfterAComputationAreSeen) {
  noCoefficients();
  const Task task = fresh({{"project", "Home"}, {"tags", "next"}, {"priority", "H"}});
  Task::coefficients = {{"urgency.user.project.Home.coefficient", 1.0f}};
  // A first computation must happen before any change, so that whatever is derived from the
  // coefficients exists and could go out of date. urgency_c() is used because urgency() would
  // return its cached value.
  ASSERT_EQ(task.urgency_c(), 1.0f);

  // Each step follows a computation with the previous step's coefficients.
  struct Step {
    const char* name;
    // The lambdas capture nothing, as the coefficients are static, so they convert to plain
    // function pointers.
    void (*change)();
    float expected;
  };
  // The steps build on each other. [] adds to the set: 1 + 2 = 3, then 4 + 2 = 6. An assignment
  // replaces the whole set, so after the list only priority H counts with 8. The keyword d matches
  // the description "d" that fresh() sets.
  const std::vector<Step> steps = {
      {"adding through []", [] { Task::coefficients["urgency.user.tag.next.coefficient"] = 2.0f; },
       3.0f},
      {"changing through []",
       [] { Task::coefficients["urgency.user.project.Home.coefficient"] = 4.0f; }, 6.0f},
      {"assigning a list",
       [] {
         Task::coefficients = {{"urgency.uda.priority.H.coefficient", 8.0f}};
       },
       8.0f},
      {"assigning a map",
       [] {
         Task::coefficients =
             std::map<std::string, float>{{"urgency.user.keyword.d.coefficient", 16.0f}};
       },
       16.0f},
      {"assigning another set",
       [] {
         Task::CoefficientMap other;
         other["urgency.user.tag.next.coefficient"] = 32.0f;
         Task::coefficients = other;
       },
       32.0f},
      {"clearing", [] { Task::coefficients.clear(); }, 0.0f},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    EXPECT_EQ(task.urgency_c(), step.expected);
  }

  // A reference from [] kept across a computation still reaches the sum.
  float& held = Task::coefficients["urgency.user.project.Home.coefficient"];
  held = 1.0f;
  EXPECT_EQ(task.urgency_c(), 1.0f);
  // This write goes straight through the reference, with no call on the map since the last sum. A
  // sum that relied on [] or an assignment to announce changes would still give 1.
  held = 5.0f;
  EXPECT_EQ(task.urgency_c(), 5.0f);
}

TEST_F(TaskUrgencyTest, UrgencyIsCachedUntilTheTaskChanges) {
  Task task = fresh({{"project", "p"}});
  // A new task has no cached score yet. The first call of urgency() computes it and clears the
  // flag.
  EXPECT_TRUE(task.urgencyStale);
  EXPECT_FLOAT_EQ(task.urgency(), 1.0f);
  EXPECT_FALSE(task.urgencyStale);

  // The cache does not see a new coefficient, and a copy carries the cache along.
  Task::urgencyProjectCoefficient = 3.0f;
  EXPECT_FLOAT_EQ(task.urgency(), 1.0f);
  Task copy = task;
  EXPECT_FLOAT_EQ(copy.urgency(), 1.0f);
  EXPECT_FLOAT_EQ(task.urgency_c(), 3.0f);

  // Changing an attribute marks the cache stale, so the next call also picks up the coefficient
  // changed earlier: 3 for the project, 0.8 for one tag and 15 for next. remove() has the same
  // effect.
  task.setRaw("tags", "next");
  EXPECT_TRUE(task.urgencyStale);
  EXPECT_FLOAT_EQ(task.urgency(), 3.0f + 0.8f + 15.0f);
  task.remove("tags");
  EXPECT_FLOAT_EQ(task.urgency(), 3.0f);
}

// Inheritance reads the tasks of pending.data, so these tests write one.
class TaskUrgencyInheritTest : public TaskUrgencyTest {
 protected:
  // The base goes first, because it loads the built-in coefficients that noCoefficients() then
  // zeroes. After that a score is made up of the u value and what is inherited.
  void SetUp() override {
    TaskUrgencyTest::SetUp();
    noCoefficients();
    context.config.set("urgency.inherit", "on");
    // Each task's own urgency is the value of its attribute u.
    for (const char* value : {"-3", "-1", "2", "5", "9"})
      Task::coefficients[std::string("urgency.uda.u.") + value + ".coefficient"] = std::stof(value);
    context.tdb2.clear();
  }
  void TearDown() override {
    // The store belongs to the global context and outlives the test, so its tasks are dropped
    // before the base class cleans up.
    context.tdb2.clear();
    TaskUrgencyTest::TearDown();
  }

  // Writes the lines as pending.data and loads it; task n of the file is tasks()[n - 1].
  void load(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    // The file has to exist before get_tasks() runs. That call is made for its effect of filling
    // pending.tasks, and its result is not used.
    writeFile(dir.file("pending.data"), text);
    context.tdb2.set_location(dir.path());
    context.tdb2.pending.get_tasks();
  }
  // Gives the live store and not a copy, so the tests see what modify_task() and add_task() do to
  // it.
  std::vector<Task>& tasks() { return context.tdb2.pending.tasks; }

  // googletest creates a new fixture object for each test, so each one gets its own directory.
  ScratchDir dir;
};

std::string own(const std::string& value) { return "u:\"" + value + "\""; }
std::string dependsOn(int n) { return "depends:\"" + uuidOf(n) + "\""; }

// Task 1 scores 2 itself and blocks tasks scoring 9 and 5. It inherits the larger one, and
// urgency_c() adds 0.01 on top, which ranks it just above the task it holds up. With the setting
// off its own 2 is left.
TEST_F(TaskUrgencyInheritTest, BlockingTaskTakesTheHighestBlockedUrgency) {
  load({taskLine(1, "pending", "", own("2")), taskLine(2, "pending", dependsOn(1), own("9")),
        taskLine(3, "pending", dependsOn(1), own("5"))});
  ASSERT_TRUE(tasks()[0].blocking);
  EXPECT_FLOAT_EQ(tasks()[0].urgency_inherit(), 9.0f);
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 9.01f);

  context.config.set("urgency.inherit", "off");
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 2.0f);
}

// The inherited 5 does not exceed the task's own 9, so the score stays at 9 and no 0.01 is added.
TEST_F(TaskUrgencyInheritTest, OwnHigherUrgencyIsKept) {
  load({taskLine(1, "pending", "", own("9")), taskLine(2, "pending", dependsOn(1), own("5"))});
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 9.0f);
}

// FLT_MIN is the smallest positive normal float, not the most negative one. The search for the
// highest score starts from it, so a blocked task at -3 never replaces it. It is still above the
// task's own -1, which makes the score FLT_MIN + 0.01, or 0.01 in single precision.
TEST_F(TaskUrgencyInheritTest, NegativeBlockedUrgenciesInheritTheFloor) {
  load({taskLine(1, "pending", "", own("-1")), taskLine(2, "pending", dependsOn(1), own("-3"))});
  EXPECT_EQ(tasks()[0].urgency_inherit(), FLT_MIN);
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 0.01f);
}

// The recurring task's 9 is passed over, while the waiting task's 5 counts and gives 5.01.
// Completion is covered in ChangedTasksAreSeen.
TEST_F(TaskUrgencyInheritTest, ClosedAndRecurringTasksAreNotInherited) {
  load({taskLine(1, "pending", "", own("2")),
        taskLine(2, "recurring", dependsOn(1) + " due:\"1700000000\"",
                 own("9") + " recur:\"weekly\""),
        taskLine(3, "waiting", dependsOn(1), own("5"))});
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 5.01f);
}

TEST_F(TaskUrgencyInheritTest, InheritsAlongAChain) {
  // 3 depends on 2, 2 on 1: 1 inherits 3's urgency through 2.
  load({taskLine(1, "pending", "", own("-1")), taskLine(2, "pending", dependsOn(1), own("2")),
        taskLine(3, "pending", dependsOn(2), own("9"))});
  // Task 2 takes 9 + 0.01 from task 3, and task 1 takes that 9.01 + 0.01. Each link of the chain
  // adds its own 0.01.
  EXPECT_FLOAT_EQ(tasks()[1].urgency_c(), 9.01f);
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 9.02f);
}

TEST_F(TaskUrgencyInheritTest, ACopyOfAStoredTaskInheritsToo) {
  load({taskLine(1, "pending", "", own("2")), taskLine(2, "pending", dependsOn(1), own("9"))});
  // The copy is not an element of the store, so the tasks it blocks must be found from what it
  // carries itself, not from its position in tasks().
  Task copy = tasks()[0];
  EXPECT_FLOAT_EQ(copy.urgency(), 9.01f);
}

TEST_F(TaskUrgencyInheritTest, ACycleFromTheDataFileTerminates) {
  // 1 depends on 3, 2 on 1 and 3 on 2: every task blocks the next round the ring.
  load({taskLine(1, "pending", dependsOn(3), own("2")),
        taskLine(2, "pending", dependsOn(1), own("9")),
        taskLine(3, "pending", dependsOn(2), own("5"))});
  // Checks that loading kept the whole ring. If a dependency had been dropped, the walks below
  // would end for another reason and prove nothing about cycles.
  for (const auto& task : tasks()) ASSERT_TRUE(task.blocking && task.blocked);
  // Each walk stops where it comes back to its start, so the result depends on where it began.
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 9.01f);
  // From 1 the walk goes to 2 and 3. Task 2 keeps its 9 over 3's 5, so task 1 gets 9.01. From 3 it
  // goes to 1 and 2, where task 1 rises to 9.01 and task 3 gets 9.02.
  EXPECT_FLOAT_EQ(tasks()[2].urgency_c(), 9.02f);
  // From 2 the walk goes to 3 and 1. Task 1 ends it with 2 and task 3 keeps its 5, so nothing
  // exceeds task 2's own 9.
  EXPECT_FLOAT_EQ(tasks()[1].urgency_c(), 9.0f);
}

TEST_F(TaskUrgencyInheritTest, ASelfDependencyTerminates) {
  load({taskLine(1, "pending", dependsOn(1), own("2"))});
  ASSERT_TRUE(tasks()[0].blocking);
  // Exactly 2, not 2.01: a task does not gain by inheriting from itself.
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 2.0f);
}

TEST_F(TaskUrgencyInheritTest, ADiamondIsWalkedOnce) {
  // 2 and 3 depend on 1; 4 depends on 2 and 3.
  load({taskLine(1, "pending", "", own("-1")), taskLine(2, "pending", dependsOn(1), own("2")),
        taskLine(3, "pending", dependsOn(1), own("5")),
        taskLine(4, "pending", "depends:\"" + uuidOf(2) + "," + uuidOf(3) + "\"", own("9"))});
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 9.02f);
}

TEST_F(TaskUrgencyInheritTest, ChangedTasksAreSeen) {
  load({taskLine(1, "pending", "", own("2")), taskLine(2, "pending", dependsOn(1), own("5"))});
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 5.01f);

  // The change is made on a copy and handed to modify_task(), so it goes through the store's own
  // way of updating. Task 1 is not touched, yet its score must follow.
  Task raised = tasks()[1];
  raised.setRaw("u", "9");
  ASSERT_TRUE(context.tdb2.pending.modify_task(raised));
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 9.01f);

  Task finished = tasks()[1];
  finished.setRaw("status", "completed");
  ASSERT_TRUE(context.tdb2.pending.modify_task(finished));
  // A completed task no longer passes on its urgency, so task 1 falls back to its own 2.
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 2.0f);

  // Copied from the finished task, so it still depends on task 1 and carries u 9. A new uuid and
  // the pending status make it a separate blocked task.
  Task added = tasks()[1];
  added.setRaw("uuid", uuidOf(7));
  added.setRaw("status", "pending");
  context.tdb2.pending.add_task(added);
  // tasks() is indexed again for each check, because adding to a vector may move its elements and
  // leave an older reference dangling.
  EXPECT_FLOAT_EQ(tasks()[0].urgency_c(), 9.01f);
}

}  // namespace

namespace {

// Tasks with every term in play, varied by n.
std::vector<Task> variedTasks() {
  std::vector<Task> tasks;
  // The attributes depend only on n and the pinned clock, so two calls return equal lists. The
  // comparison of pooled and single results rests on that.
  for (int n = 0; n < 300; ++n) {
    Task task;
    task.setRaw("description", "task " + std::to_string(n));
    task.setRaw("entry", at(-kDay * (n % 400)));
    task.setRaw("status", n % 5 == 0 ? "waiting" : "pending");
    task.setRaw("uuid", uuidOf(n));
    if (n % 2) task.setRaw("project", "p" + std::to_string(n % 3));
    // With n a multiple of 3 this runs from 15 days overdue to 12 days ahead, which covers the
    // flat overdue end of the ramp as well as its slope.
    if (n % 3 == 0) task.setRaw("due", at(kDay * (n % 30 - 15)));
    // Multiples of 8 get three tags and reach the full tag term. The other multiples of 4 get
    // next, which has a coefficient of its own.
    if (n % 4 == 0) task.setRaw("tags", n % 8 ? "next" : "a,b,c");
    if (n % 6 == 0) task.setRaw("priority", n % 12 ? "H" : "L");
    if (n % 7 == 0) task.setRaw("scheduled", at(-kDay));
    if (n % 9 == 0) task.setRaw("start", at(-kDay));
    task.blocked = n % 10 == 0;
    task.blocking = n % 11 == 0;
    tasks.push_back(task);
  }
  return tasks;
}

}  // namespace

TEST_F(TaskUrgencyTest, UrgenciesComputedOnThePoolEqualTheOnesComputedOneByOne) {
  // The threshold is shared by the whole process, so it is kept here and put back at the end.
  const std::size_t saved = parallel::threshold();
  // With 0, the lists used here are not held back from the pool for being short.
  parallel::setThreshold(0);
  for (const bool inheriting : {false, true}) {
    SCOPED_TRACE(inheriting);
    context.config.set("urgency.inherit", inheriting ? "on" : "off");
    std::vector<Task> alone = variedTasks();
    std::vector<Task> pooled = variedTasks();
    // The pointers refer to elements of pooled, which must not grow or shrink while they are in
    // use.
    std::vector<Task*> pointers;
    std::vector<int> positions;
    for (auto& task : pooled) {
      // Taken before the push, so the positions run 0, 1, 2 and so on, each one naming the pointer
      // added right after it.
      positions.push_back(static_cast<int>(pointers.size()));
      pointers.push_back(&task);
    }
    Task::computeUrgencies(pointers, positions);
    for (std::size_t i = 0; i < alone.size(); ++i) {
      SCOPED_TRACE(i);
      // Inheriting tasks are left to urgency(), which walks the tasks they block.
      EXPECT_EQ(pooled[i].urgencyStale, inheriting && pooled[i].blocking);
      // A stale task would compute its score inside urgency(), and the check would compare the
      // sequential way with itself. Without the stale flag the value read is the one
      // computeUrgencies() stored, and it must match exactly.
      if (!pooled[i].urgencyStale) {
        EXPECT_EQ(pooled[i].urgency(), alone[i].urgency());
      }
    }
  }
  // A coefficient on a virtual tag sends the whole list the sequential way.
  context.config.set("urgency.inherit", "off");
  Task::coefficients["urgency.user.tag.OVERDUE.coefficient"] = 2.0f;
  std::vector<Task> pooled = variedTasks();
  std::vector<Task*> pointers{&pooled[0], &pooled[1]};
  Task::computeUrgencies(pointers, {0, 1});
  // The flag is still set, so computeUrgencies() stored no score here and the next call of
  // urgency() will compute it.
  EXPECT_TRUE(pooled[0].urgencyStale);
  // The checks above use EXPECT macros, which do not leave the test when they fail, so this line
  // is reached in that case too.
  parallel::setThreshold(saved);
}
