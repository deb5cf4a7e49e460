#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/clock.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/Task.h"
#include "views/columns/Column.h"

namespace {

constexpr time_t kNow = 1700000000;
// Attributes are held as text, so times the validation fills in are compared with this form.
const std::string kNowText = std::to_string(kNow);
const std::string kUuid = "a0b1c2d3-e4f5-4a6b-8c7d-9e0f1a2b3c4d";

// A registered column of the given name that accepts what the base accepts, or nothing.
class TestColumn : public Column {
 public:
  TestColumn(const std::string& name, bool acceptsAll) : _acceptsAll(acceptsAll) { _name = name; }
  // When the column is set to refuse, && stops before the base class is asked, so any value is
  // turned down.
  bool validate(std::string& value) override { return _acceptsAll && Column::validate(value); }

 private:
  bool _acceptsAll;
};

class TaskValidateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    setNowForTesting(kNow);
    addColumn("project", true);
    addColumn("due", true);
  }
  void TearDown() override {
    // The map holds plain pointers created by addColumn(), so the fixture frees them itself.
    // Clearing the map right after leaves no dangling pointers for resetContext() or a later test.
    for (auto& [name, column] : context.columns) delete column;
    context.columns.clear();
    // The defaults are static members of Task and would otherwise be applied to tasks in later
    // tests.
    Task::defaultProject.clear();
    Task::defaultDue.clear();
    clearNowForTesting();
    resetContext();
  }

  void addColumn(const std::string& name, bool acceptsAll) {
    // On first use [] creates a null entry, and deleting null does nothing. On a later call for
    // the same name the old column is freed before it is replaced, as DefaultProject does.
    delete context.columns[name];
    context.columns[name] = new TestColumn(name, acceptsAll);
  }

  // The message the validation throws, or the empty text when it passes.
  static std::string failure(Task& task, bool applyDefaults = true) {
    // The task is passed by reference, so a test can look at what the validation changed before it
    // threw.
    return thrown([&] { task.validate(applyDefaults); });
  }
};

Task described(const std::vector<std::pair<std::string, std::string>>& attributes = {}) {
  Task task;
  // Only a description is set, the one thing validation cannot supply. Status, uuid and entry are
  // left for it to fill in.
  task.setRaw("description", "d");
  for (const auto& [name, value] : attributes) task.setRaw(name, value);
  return task;
}

TEST_F(TaskValidateTest, ANewTaskIsCompleted) {
  Task task = described();
  task.validate(true);
  EXPECT_EQ(task.get("status"), "pending");
  EXPECT_EQ(task.get("uuid").size(), 36u);
  EXPECT_EQ(task.get("entry"), kNowText);
  EXPECT_EQ(task.get("modified"), kNowText);
  EXPECT_FALSE(task.has("end"));
  EXPECT_TRUE(context.footnotes.empty());
}

TEST_F(TaskValidateTest, ExistingBookkeepingIsKept) {
  Task task = described({{"uuid", kUuid}, {"entry", "1600000000"}, {"modified", "1650000000"}});
  task.validate(false);
  EXPECT_EQ(task.get("uuid"), kUuid);
  EXPECT_EQ(task.get("entry"), "1600000000");
  EXPECT_EQ(task.get("modified"), "1650000000");
}

TEST_F(TaskValidateTest, EmptyBookkeepingIsFilled) {
  Task task = described({{"uuid", ""}, {"entry", ""}, {"modified", ""}, {"status", ""}});
  // An empty value is treated like a missing one. The bookkeeping is filled in even with false,
  // which turns off only the defaults.
  task.validate(false);
  EXPECT_EQ(task.get("uuid").size(), 36u);
  EXPECT_EQ(task.get("entry"), kNowText);
  EXPECT_EQ(task.get("modified"), kNowText);
  EXPECT_EQ(task.get("status"), "pending");
}

TEST_F(TaskValidateTest, StatusIsDerived) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> attributes;
    const char* status;
    bool hasEnd;
  };
  // Due and recur without a parent make a recurring template, and with a parent the task is an
  // instance and stays pending. An empty recur counts as present, whereas an empty parent or wait
  // counts as absent. A completed task keeps its status even with a wait date.
  const std::vector<Case> cases = {
      {"completed gets an end", {{"status", "completed"}}, "completed", true},
      {"deleted gets an end", {{"status", "deleted"}}, "deleted", true},
      {"pending with an end keeps it", {{"status", "pending"}, {"end", "1"}}, "pending", true},
      {"read by its first letter", {{"status", "wobbly"}}, "waiting", false},
      {"due and recur make a template",
       {{"status", "pending"}, {"due", "1700100000"}, {"recur", "weekly"}},
       "recurring",
       false},
      {"any recur text counts", {{"due", "1700100000"}, {"recur", ""}}, "recurring", false},
      {"an instance stays pending",
       {{"due", "1700100000"}, {"recur", "weekly"}, {"parent", kUuid}},
       "pending",
       false},
      {"an empty parent is none",
       {{"due", "1700100000"}, {"recur", "weekly"}, {"parent", ""}},
       "recurring",
       false},
      {"wait makes it waiting", {{"wait", "1700100000"}}, "waiting", false},
      {"an empty wait does not", {{"wait", ""}}, "pending", false},
      {"completed stays completed",
       {{"status", "completed"}, {"wait", "1700100000"}},
       "completed",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Task task = described(c.attributes);
    task.validate(false);
    EXPECT_EQ(task.get("status"), c.status);
    EXPECT_EQ(task.has("end"), c.hasEnd);
    // Builds the case's task again to see whether it brought its own end. If it did not, the end
    // must be the pinned now, while a given end such as "1" is not compared with it.
    if (c.hasEnd && !described(c.attributes).has("end")) {
      EXPECT_EQ(task.get("end"), kNowText);
    }
  }
}

TEST_F(TaskValidateTest, Uuids) {
  struct Case {
    const char* uuid;
    bool valid;
  };
  // A uuid may be shortened to a leading part of at least 8 characters: a0b1c2d3 passes and the 7
  // of a0b1c2d do not. What is there must fit the pattern, so an x where the first dash belongs
  // fails, and so does a text of the full 36 characters that is not hexadecimal.
  const std::vector<Case> cases = {
      {"a0b1c2d3-e4f5-4a6b-8c7d-9e0f1a2b3c4d", true},
      {"a0b1c2d3", true},
      {"a0b1c2d3-e4", true},
      {"abc", false},
      {"a0b1c2d", false},
      {"a0b1c2d3x", false},
      {"not-a-uuid-at-all-but-long-enough-xx", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uuid);
    Task task = described({{"uuid", c.uuid}});
    EXPECT_EQ(failure(task), c.valid ? "" : "Not a valid UUID '" + std::string(c.uuid) + "'.");
    // Neither outcome rewrites the value: a short uuid stays short and a refused one stays as
    // given.
    EXPECT_EQ(task.get("uuid"), c.uuid);
  }
}

TEST_F(TaskValidateTest, Refusals) {
  struct Case {
    const char* name;
    Task task;
    const char* message;
  };
  Task noDescription;
  Task blank;
  blank.setRaw("description", "");
  // The status is read by its first letter, so 'xyz' is refused although "wobbly" passes as
  // waiting in StatusIsDerived. A missing description and an empty one have different messages,
  // which is why two separate tasks are built above.
  const std::vector<Case> cases = {
      {"bad status", described({{"status", "xyz"}}), "The status 'xyz' is not valid."},
      {"no description", noDescription, "A task must have a description."},
      {"blank description", blank, "Cannot add a task that is blank."},
      {"recur without due", described({{"recur", "weekly"}}),
       "A recurring task must also have a 'due' date."},
      {"recur with an empty due", described({{"recur", "weekly"}, {"due", ""}}),
       "A recurring task must also have a 'due' date."},
      {"recur not a duration", described({{"recur", "often"}, {"due", "1700100000"}}),
       "The recurrence value 'often' is not valid."},
  };
  // Copied on purpose: validate() changes the task, and the table is const.
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failure(c.task), c.message);
  }
}

// Status, uuid and entry are filled in before the description is checked, and the exception does
// not undo them. A caller that catches it holds a changed task.
TEST_F(TaskValidateTest, EarlierStepsStayDoneWhenRefused) {
  Task task;
  task.setRaw("description", "");
  EXPECT_EQ(failure(task), "Cannot add a task that is blank.");
  EXPECT_EQ(task.get("status"), "pending");
  EXPECT_EQ(task.get("entry"), kNowText);
  EXPECT_EQ(task.get("uuid").size(), 36u);
}

TEST_F(TaskValidateTest, RecurrenceValues) {
  // Short forms, ISO 8601 durations and an empty text all pass as long as there is a due date.
  for (const char* recur : {"weekly", "3d", "P1M", ""}) {
    SCOPED_TRACE(recur);
    Task task = described({{"recur", recur}, {"due", "1700100000"}});
    EXPECT_EQ(failure(task), "");
  }
}

TEST_F(TaskValidateTest, DateOrderWarnings) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::string> footnotes;
  };
  const auto warning = [](const std::string& earlier, const std::string& later) {
    return "Warning: You have specified that the '" + earlier + "' date is after the '" + later +
           "' date.";
  };
  // A pair is reported when the first date is greater than the second, so equal dates pass, and a
  // second date of 0 counts as not set. The last case breaks seven pairs at once, for example wait
  // 800 after scheduled 700, and fixes the order in which the warnings appear.
  const std::vector<Case> cases = {
      {"in order", {{"wait", "100"}, {"due", "200"}, {"scheduled", "150"}}, {}},
      {"wait after due", {{"wait", "300"}, {"due", "200"}}, {warning("wait", "due")}},
      {"equal dates are fine", {{"wait", "200"}, {"due", "200"}}, {}},
      {"a zero later date is ignored", {{"wait", "300"}, {"due", "0"}}, {}},
      {"start before entry", {{"entry", "500"}, {"start", "400"}}, {warning("entry", "start")}},
      {"all pairs in order",
       {{"entry", "900"},
        {"start", "100"},
        {"end", "100"},
        {"wait", "800"},
        {"due", "100"},
        {"scheduled", "700"},
        {"status", "completed"}},
       {warning("wait", "due"), warning("entry", "start"), warning("entry", "end"),
        warning("wait", "scheduled"), warning("scheduled", "start"), warning("scheduled", "due"),
        warning("scheduled", "end")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Footnotes pile up in the context, so those of the previous case have to go before this one
    // is compared.
    context.clearMessages();
    Task task = described(c.attributes);
    // Validation would otherwise fill in the pinned now, which is far later than the small dates
    // used in the table.
    if (!task.has("entry")) task.setRaw("entry", "1");
    // A wrong order only warns, so the validation must still pass.
    EXPECT_EQ(failure(task), "");
    EXPECT_EQ(context.footnotes, c.footnotes);
  }
}

TEST_F(TaskValidateTest, DefaultProject) {
  Task::defaultProject = "home";
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool applyDefaults;
    const char* project;
  };
  // The default needs three things: it was asked for, the task has no project attribute, and it is
  // not an instance with a parent. An empty project counts as having one. get() gives an empty
  // text for a missing attribute too, so "" here covers both.
  const std::vector<Case> cases = {
      {"applied", {}, true, "home"},
      {"not asked for", {}, false, ""},
      {"own project kept", {{"project", "work"}}, true, "work"},
      {"an empty project is a project", {{"project", ""}}, true, ""},
      {"an instance gets none", {{"parent", kUuid}}, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Task task = described(c.attributes);
    task.validate(c.applyDefaults);
    EXPECT_EQ(task.get("project"), c.project);
  }

  // Now the column refuses the value. The default is dropped without an exception, and the task
  // ends up with no project at all.
  addColumn("project", false);
  Task refused = described();
  refused.validate(true);
  EXPECT_FALSE(refused.has("project"));
}

TEST_F(TaskValidateTest, DefaultDue) {
  struct Case {
    const char* setting;
    std::string due;
  };
  // A duration is added to now, so 1w becomes 1700000000 + 604800 = 1700604800. A date stands for
  // itself, and 1893456000 is midnight UTC on that day.
  const std::vector<Case> cases = {
      {"1w", std::to_string(kNow + 7 * 86400)},
      {"P2D", std::to_string(kNow + 2 * 86400)},
      {"2030-01-01", "1893456000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Task::defaultDue = c.setting;
    Task task = described();
    task.validate(true);
    EXPECT_EQ(task.get("due"), c.due);

    Task own = described({{"due", "1700000100"}});
    own.validate(true);
    EXPECT_EQ(own.get("due"), "1700000100");
  }

  // Unlike a refused project, a due default that cannot be read stops the validation. It is only
  // read when defaults are asked for, so the second task passes.
  Task::defaultDue = "nonsense";
  Task task = described();
  EXPECT_EQ(failure(task), "'nonsense' is not a valid date in the '' format.");
  Task withoutDefaults = described();
  EXPECT_EQ(failure(withoutDefaults, false), "");
}

TEST_F(TaskValidateTest, DefaultsOfUserDefinedAttributes) {
  context.config.set("uda.size.default", "M");
  context.config.set("uda.size.values", "S,L");
  context.config.set("uda.size.label", "Size");
  // None of the next three settings may create an attribute: an empty default supplies nothing, an
  // empty name is no attribute, and "defaultish" is not the ending "default".
  context.config.set("uda.empty.default", "");
  context.config.set("uda..default", "x");
  context.config.set("uda.colour.defaultish", "ignored");
  context.config.set("uda.colour.default", "red");

  Task task = described();
  task.validate(true);
  // M is applied although uda.size.values lists only S and L, so the default is not checked
  // against that list.
  EXPECT_EQ(task.get("size"), "M");
  EXPECT_EQ(task.get("colour"), "red");
  EXPECT_FALSE(task.has("empty"));
  EXPECT_FALSE(task.has(""));

  // An empty colour is replaced by its default, whereas an empty project is kept in
  // DefaultProject.
  Task own = described({{"size", "S"}, {"colour", ""}});
  own.validate(true);
  EXPECT_EQ(own.get("size"), "S");
  EXPECT_EQ(own.get("colour"), "red");

  // An instance gets no uda defaults either, the same rule as for the project.
  Task instance = described({{"parent", kUuid}});
  instance.validate(true);
  EXPECT_FALSE(instance.has("size"));
}

}  // namespace
