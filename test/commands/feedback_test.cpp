/*
 * Checks the messages that follow a change to tasks: printed lines, footnotes, project progress,
 * and the preview and journal texts for two versions of a task. Tests that need stored tasks write
 * data files into a scratch folder and point context.tdb2 at it. Messages depend on the verbose
 * setting in the global context, so tests reset that context and drop the tokens it holds. When
 * files are rewritten within a test, tdb2 is cleared and given its location again before the next
 * read.
 */
#include "commands/feedback.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/text.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/columns/Column.h"

TEST(feedback, ReservedTagsAreRefused) {
  for (const char* tag : {"ACTIVE", "YESTERDAY", "UDA", "PRIORITY"}) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(thrown([&] { feedback_reserved_tags(tag); }),
              std::string("Virtual tags (including '") + tag +
                  "') are reserved and may not be added or removed.");
  }
  // The check respects case: "ACTIVE" is refused above, while "active" passes like an ordinary
  // tag.
  EXPECT_NO_THROW(feedback_reserved_tags("active"));
  EXPECT_NO_THROW(feedback_reserved_tags("home"));
}

TEST(feedback, SpecialTagsAreExplainedWhenAsked) {
  resetContext();
  context.config.set("verbose", "special");
  Task task;
  testing::internal::CaptureStdout();
  feedback_special_tags(task, "nonag");
  // An ordinary tag prints nothing, so the captured text holds the nonag line alone.
  feedback_special_tags(task, "home");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The 'nonag' special tag will prevent nagging when this task is modified.\n");

  context.config.set("verbose", "nothing");
  // The context holds the tokens taken from verbose, and without this the earlier "special" could
  // still count.
  context.verbosity.clear();
  testing::internal::CaptureStdout();
  feedback_special_tags(task, "next");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  resetContext();
}

TEST(feedback, Expiration) {
  resetContext();
  context.config.set("verbose", "affected");
  Task task;
  task.id = 3;
  task.set("description", "Buy milk");
  EXPECT_EQ(onExpiration(task), "Task 3 'Buy milk' expired and was deleted.");
  resetContext();
  context.config.set("verbose", "nothing");
  EXPECT_EQ(onExpiration(task), "");
  resetContext();
}

namespace {

// A scratch data folder whose files the test writes, with the column registry filled so that
// date attributes are known.
class FeedbackData : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    // Filled only when empty, so that later tests in the same process reuse the registered
    // columns.
    if (context.columns.empty()) Column::factory(context.columns);
    context.runGc = false;
    // Emptied before it gets the new folder, so that no task of an earlier test lingers.
    context.tdb2.clear();
    context.tdb2.set_location(dir.path());
    context.config.set("dateformat", "Y-M-D");
    verbose("affected");
  }
  void TearDown() override {
    context.tdb2.clear();
    resetContext();
    // Set after the reset, so that later tests find the flag on again.
    context.runGc = true;
  }

  // Besides changing the setting, drops the tokens and the all flag held in the context, so that
  // the next message is judged by the new value.
  void verbose(const std::string& tokens) {
    context.config.set("verbose", tokens);
    context.verbosity.clear();
    context.verbosityAll = false;
  }

  // An empty list gives an empty file, which wipes what an earlier case wrote under the same name.
  void write(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    writeFile(dir.file(name), text);
  }

  // The fixture is built anew for each test, so each gets its own folder, ready before SetUp and
  // kept until TearDown is done.
  ScratchDir dir;
};

// The uuid derives from n alone, so tasks in one case need different numbers, across the pending
// and completed files too.
std::string projectLine(int n, const std::string& status, const std::string& project) {
  return "[description:\"task " + std::to_string(n) + "\" entry:\"1700000000\" project:\"" +
         project + "\" status:\"" + status + "\" uuid:\"" + uuidOf(n) + "\"]";
}

Task withProject(const std::string& project) {
  Task task;
  if (!project.empty()) task.set("project", project);
  return task;
}

}  // namespace

TEST_F(FeedbackData, AffectedNamesTaskByIdOrUuid) {
  Task task;
  task.set("description", "Buy milk");
  task.set("uuid", uuidOf(7));
  testing::internal::CaptureStdout();
  // The task has no id yet, so {1} becomes its uuid; after the id is set below, the same call
  // prints 4.
  feedback_affected("Modifying task {1} '{2}'.", task);
  task.id = 4;
  feedback_affected("Modifying task {1} '{2}'.", task);
  feedback_affected("Modified {1} tasks.", 0);
  // With no further argument the text is printed as it stands, placeholder included.
  feedback_affected("plain {1}");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Modifying task " + uuidOf(7) +
                " 'Buy milk'.\nModifying task 4 'Buy milk'.\nModified 0 tasks.\nplain {1}\n");

  verbose("nothing");
  testing::internal::CaptureStdout();
  feedback_affected("Modified {1} tasks.", 3);
  feedback_affected("Modifying task {1} '{2}'.", task);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(FeedbackData, ProjectProgressCountsOnlyExactOpenAndCompletedTasks) {
  // Pending and waiting tasks count as open and completed ones as done, while recurring and
  // deleted ones count as neither, which gives 0 of 0 and 0% instead of a division by zero. In the
  // last case "home.garden" and "Home" are other projects, so 1 of 3 tasks is done and 33% is
  // shown.
  struct Case {
    std::vector<std::string> pending;
    std::vector<std::string> completed;
    const char* expected;
  } cases[] = {
      {{projectLine(1, "pending", "home")},
       {},
       "Project 'home' is 0% complete (1 task remaining)."},
      {{projectLine(1, "pending", "home")},
       {projectLine(2, "completed", "home")},
       "Project 'home' is 50% complete (1 of 2 tasks remaining)."},
      {{},
       {projectLine(1, "completed", "home"), projectLine(2, "completed", "home"),
        projectLine(3, "completed", "home")},
       "Project 'home' is 100% complete (0 of 3 tasks remaining)."},
      {{projectLine(1, "recurring", "home")},
       {projectLine(2, "deleted", "home")},
       "Project 'home' is 0% complete (0 of 0 tasks remaining)."},
      {{projectLine(1, "waiting", "home"), projectLine(2, "pending", "home"),
        projectLine(3, "pending", "home.garden"), projectLine(4, "pending", "Home")},
       {projectLine(5, "completed", "home")},
       "Project 'home' is 33% complete (2 of 3 tasks remaining)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // The next files take the same names in the same folder, so tdb2 has to forget what it loaded
    // for the previous case.
    context.tdb2.clear();
    context.tdb2.set_location(dir.path());
    write("pending.data", c.pending);
    write("completed.data", c.completed);
    Task task = withProject("home");
    // The flag only puts a sentence in front; the progress part is the same either way.
    EXPECT_EQ(onProjectChange(task, false), c.expected);
    EXPECT_EQ(onProjectChange(task, true),
              std::string("The project 'home' has changed.  ") + c.expected);
  }
  Task none;
  EXPECT_EQ(onProjectChange(none, true), "");
}

TEST_F(FeedbackData, ProjectChangeBetweenVersions) {
  write("pending.data", {projectLine(1, "pending", "a"), projectLine(2, "pending", "b")});
  Task a = withProject("a");
  Task b = withProject("b");
  Task none;
  // Two different projects give one report each, the old one first, joined by a newline with none
  // at the end.
  EXPECT_EQ(onProjectChange(a, b),
            "The project 'a' has changed.  Project 'a' is 0% complete (1 task remaining).\n"
            "The project 'b' has changed.  Project 'b' is 0% complete (1 task remaining).");
  EXPECT_EQ(onProjectChange(a, none),
            "The project 'a' has changed.  Project 'a' is 0% complete (1 task remaining).");
  Task a2 = withProject("a");
  // With the project unchanged, the progress is still reported but the sentence about a change is
  // dropped.
  EXPECT_EQ(onProjectChange(a, a2), "Project 'a' is 0% complete (1 task remaining).");
  EXPECT_EQ(onProjectChange(none, none), "");
}

TEST_F(FeedbackData, UnblockedListsOnlyTasksNothingElseBlocks) {
  // Task 3 depends only on the completed task 1 and is free now. Task 4 also depends on task 2,
  // which is still pending, so it must not be listed.
  write("pending.data",
        {taskLine(1, "completed"), taskLine(2, "pending"),
         taskLine(3, "pending", "depends:\"" + uuidOf(1) + "\""),
         taskLine(4, "pending", "depends:\"" + uuidOf(1) + "," + uuidOf(2) + "\"")});
  Task done;
  // The completed task still sits in pending.data, so it can be fetched by its id.
  ASSERT_TRUE(context.tdb2.get(1, done));
  testing::internal::CaptureStdout();
  feedback_unblocked(done);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unblocked 3 'task 3'.\n");
}

TEST_F(FeedbackData, BacklogFootnoteOnlyWithServerAndChangedTasks) {
  verbose("sync");
  write("backlog.data", {"{\"uuid\":\"x\"}", "{\"uuid\":\"y\"}"});
  feedback_backlog();
  EXPECT_TRUE(context.footnotes.empty());

  // The same two backlog lines now give a footnote, since a server is set.
  context.config.set("orvd.server", "host:53589");
  feedback_backlog();
  EXPECT_EQ(context.footnotes,
            std::vector<std::string>{"There are local changes.  Sync required."});

  // Removes the footnote raised above, which would otherwise fail the last check.
  context.clearMessages();
  context.tdb2.clear();
  context.tdb2.set_location(dir.path());
  // A backlog holding just this line, which is no task in braces, counts as having no local
  // changes.
  write("backlog.data", {"a1b2c3d4-key"});
  feedback_backlog();
  EXPECT_TRUE(context.footnotes.empty());
}

TEST_F(FeedbackData, DifferencesPreview) {
  write("pending.data", {taskLine(3, "pending")});
  Task before;
  before.set("description", "d");
  before.set("uuid", uuidOf(9));
  before.set("tags", "a");
  before.set("wait", "1781524800");

  Task after = before;
  EXPECT_EQ(taskDifferences(before, after), "  - No changes will be made.\n");

  after.remove("wait");
  after.set("due", "1781524800");
  after.set("tags", "a,b");
  // Dependencies are shown by id. The task with uuidOf(3) is the only one in pending.data and so
  // has id 1; uuidOf(8) is not stored and reads as 0.
  after.set("depends", uuidOf(3) + "," + uuidOf(8));
  // The expected preview says nothing of this, so a changed uuid is left out.
  after.set("uuid", uuidOf(10));
  after.set("annotation_1781524800", "note");
  // Deletions come first, then the set and changed attributes together in name order.
  EXPECT_EQ(taskDifferences(before, after),
            "  - Wait will be deleted.\n"
            "  - Annotation_1781524800 will be set to 'note'.\n"
            "  - Dependencies will be set to '1, 0'.\n"
            "  - Due will be set to '2026-06-15'.\n"
            "  - Tags will be changed from 'a' to 'a,b'.\n");

  Task emptied = before;
  emptied.set("tags", "");
  EXPECT_EQ(taskDifferences(before, emptied), "  - Tags will be changed from 'a' to ''.\n");
}

TEST_F(FeedbackData, DifferencesJournal) {
  Task before;
  before.set("description", "d");
  before.set("modified", "1700000000");
  before.set("annotation_1700000000", "old note");
  // Carries the start time between calls: the call that sees start appear stores it, and the call
  // that sees it vanish measures the duration from it.
  time_t lastStart = 0;
  EXPECT_EQ(taskInfoDifferences(before, before, "Y-M-D", lastStart, 1700000000),
            "No changes made.\n");

  Task started = before;
  started.set("start", "1781524800");
  // A new modified time is not reported as a change.
  started.set("modified", "1700000500");
  started.remove("annotation_1700000000");
  started.set("annotation_1700000100", "new note");
  // The date follows the format passed in, not the configured Y-M-D.
  EXPECT_EQ(taskInfoDifferences(before, started, "D.M.Y", lastStart, 1781524800),
            "Annotation 'old note' deleted.\n"
            "Annotation of 'new note' added.\n"
            "Start set to '15.06.2026'.\n");
  EXPECT_EQ(lastStart, 1781524800);

  Task stopped = started;
  stopped.remove("start");
  // Emptying the description adds no line to the journal text, whereas the preview above does
  // report tags changed to ''.
  stopped.set("description", "");
  // The final argument lies 3661 seconds after lastStart, which is 3600 + 60 + 1 and so reads
  // PT1H1M1S.
  EXPECT_EQ(taskInfoDifferences(started, stopped, "Y-M-D", lastStart, 1781524800 + 3661),
            "Start deleted (duration: PT1H1M1S).\n");

  Task renamed = started;
  renamed.set("description", "e");
  EXPECT_EQ(taskInfoDifferences(started, renamed, "Y-M-D", lastStart, 0),
            "Description changed from 'd' to 'e'.\n");
}

// Deleted, added and changed names interleave in the sorted attributes: each kind comes out in
// name order, deletions first, and a name present on both sides is never taken for either.
TEST_F(FeedbackData, DifferencesJournalInterleavedNames) {
  Task before;
  before.set("aa", "1");
  before.set("cc", "old");
  before.set("ee", "gone");
  before.set("gg", "same");
  before.set("zz", "last");
  Task after;
  after.set("bb", "new");
  after.set("cc", "changed");
  after.set("dd", "added");
  after.set("gg", "same");
  after.set("hh", "x");
  after.set("zz", "later");
  time_t lastStart = 0;
  // aa and ee exist only before, bb, dd and hh only after; cc and zz differ, and gg is equal and
  // stays silent. zz closes both lists, so a walk that stops one name early would miss it.
  EXPECT_EQ(taskInfoDifferences(before, after, "Y-M-D", lastStart, 0),
            "Aa deleted.\n"
            "Ee deleted.\n"
            "Bb set to 'new'.\n"
            "Dd set to 'added'.\n"
            "Hh set to 'x'.\n"
            "Cc changed from 'old' to 'changed'.\n"
            "Zz changed from 'last' to 'later'.\n");
  EXPECT_EQ(taskInfoDifferences(Task(), after, "Y-M-D", lastStart, 0),
            "Bb set to 'new'.\nCc set to 'changed'.\nDd set to 'added'.\nGg set to 'same'.\n"
            "Hh set to 'x'.\nZz set to 'later'.\n");
  EXPECT_EQ(taskInfoDifferences(before, Task(), "Y-M-D", lastStart, 0),
            "Aa deleted.\nCc deleted.\nEe deleted.\nGg deleted.\nZz deleted.\n");
}

// A changed value reads as the general formatter writes it, braces in the values included.
TEST_F(FeedbackData, DifferencesJournalChangedValuesAsFormatted) {
  // Values that look like placeholders are the hard cases, since filling in one value after
  // another could expand a "{3}" that arrived inside a value. The expected text comes from format
  // itself, so both have to agree on each pair.
  const std::pair<const char*, const char*> cases[] = {
      {"Home", "Work"}, {"a {3} b", "c"}, {"{2}", "{1}"}, {"x", "{3}{2}"}, {"{", "}"},
  };
  for (const auto& [from, to] : cases) {
    SCOPED_TRACE(std::string(from) + " -> " + to);
    Task before;
    before.set("project", from);
    Task after;
    after.set("project", to);
    time_t lastStart = 0;
    const std::string expected =
        format("{1} changed from '{2}' to '{3}'.", "Project", from, to) + "\n";
    EXPECT_EQ(taskInfoDifferences(before, after, "Y-M-D", lastStart, 0), expected);
  }
}

TEST_F(FeedbackData, RenderAttributeFormatsOnlyDates) {
  // Asking for a name such as annotation_1 must not add a column to the registry, which the count
  // at the end confirms.
  std::size_t registered = context.columns.size();
  // 1781524800 is noon UTC on 15 June 2026, which keeps the local date the same in zones less than
  // 12 hours from UTC.
  EXPECT_EQ(renderAttribute("due", "1781524800"), "2026-06-15");
  // A format given in the call wins over the configured one.
  EXPECT_EQ(renderAttribute("due", "1781524800", "M/D/Y"), "06/15/2026");
  EXPECT_EQ(renderAttribute("due", ""), "");
  // The same digits stay as they are, because the name decides whether a value is a date.
  EXPECT_EQ(renderAttribute("project", "1781524800"), "1781524800");
  EXPECT_EQ(renderAttribute("annotation_1", "1781524800"), "1781524800");
  EXPECT_EQ(context.columns.size(), registered);
}
