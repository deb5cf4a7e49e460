/*
 * Tests the text form behind the edit command in both directions: formatTask writes a task as
 * labelled lines, and parseTask applies a changed form to a task, collecting notes or throwing a
 * std::string. The helper edited() makes that round trip and swaps pieces of the text in between,
 * in place of an editor, and refusal() returns the error of such a trip. The lookup functions are
 * tested on plain text, and the last test runs editFile with shell commands as the editor. The
 * fixture prepares the global context, the task store and a fixed clock.
 */
#include "commands/CmdEdit.h"

#include <gtest/gtest.h>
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
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/columns/Column.h"

namespace {

// In UTC the fixed time 1781524800 reads 2026-06-15 12:00:00 in this format. The replacements
// below search for such texts, so the format and the expected dates have to change together.
constexpr const char* kFormat = "Y-M-D H:N:S";

// A data folder with three tasks to depend on (1 and 2 pending, 3 completed) and the column
// registry holding one user-defined attribute of every type.
class EditForm : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    context.config.set("uda.estimate.type", "numeric");
    context.config.set("uda.size.type", "string");
    context.config.set("uda.review.type", "date");
    context.config.set("uda.effort.type", "duration");
    // The user-defined columns come from the uda settings, so those have to be set first. The
    // check for an empty registry keeps the columns from being added twice.
    if (context.columns.empty()) Column::factory(context.columns);
    context.runGc = false;
    // Drops tasks loaded by an earlier test before the store is pointed at this test's folder.
    context.tdb2.clear();
    writeFile(dir.file("pending.data"),
              taskLine(1, "pending") + "\n" + taskLine(2, "pending") + "\n");
    writeFile(dir.file("completed.data"), taskLine(3, "completed", "end:\"1700000100\"") + "\n");
    context.tdb2.set_location(dir.path());
    verbose("edit");
    setNowForTesting(1781524800);
  }
  void TearDown() override {
    clearNowForTesting();
    context.tdb2.clear();
    resetContext();
    context.runGc = true;
  }

  // Clears the set and the flag together with changing the setting, so that tokens from an earlier
  // call do not linger when one test switches between them.
  void verbose(const std::string& tokens) {
    context.config.set("verbose", tokens);
    context.verbosity.clear();
    context.verbosityAll = false;
  }

  // Renders the task, lets `edit` change the form, parses it back into a copy.
  Task edited(const Task& task, const std::map<std::string, std::string>& replacements,
              std::vector<std::string>& notes) {
    std::string form = command.formatTask(task, kFormat);
    // The map applies the replacements in byte order of their keys, not in the order written, each
    // to the first match in the form as changed so far. A key therefore needs enough text, leading
    // blanks included, not to hit an earlier line.
    for (const auto& [from, to] : replacements) {
      const auto at = form.find(from);
      // EXPECT is used because the fatal ASSERT macros need a function that returns void; the next
      // line then skips the replacement.
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) form.replace(at, from.size(), to);
    }
    // parseTask starts from the full task, so values that the form shows only in '#' lines, such
    // as the mask, are still there afterwards.
    Task copy = task;
    command.parseTask(copy, form, kFormat, notes);
    return copy;
  }

  // Returns the thrown message, or an empty string if the form was accepted, so that a missing
  // refusal shows up as a plain mismatch in the caller.
  std::string refusal(const Task& task, const std::map<std::string, std::string>& replacements) {
    std::vector<std::string> notes;
    try {
      edited(task, replacements, notes);
    } catch (const std::string& error) {
      return error;
    }
    return "";
  }

  ScratchDir dir;
  CmdEdit command;
};

Task taskOf(const std::map<std::string, std::string>& attributes) {
  Task task;
  for (const auto& [name, value] : attributes) task.setRaw(name, value);
  return task;
}

const std::map<std::string, std::string> kPlain = {
    {"uuid", "aaaaaaaa-0000-4000-8000-000000000001"},
    {"status", "pending"},
    {"description", "Fix the roof"},
    {"entry", "1781524800"},
};

// A value in `more` replaces the one from kPlain, which is how cases change the status.
std::map<std::string, std::string> plainWith(const std::map<std::string, std::string>& more) {
  std::map<std::string, std::string> all = kPlain;
  for (const auto& [name, value] : more) all[name] = value;
  return all;
}

}  // namespace

TEST(EditLookup, FindsValuesAtLineStarts) {
  // The labels searched for begin with a line break, so that they match only at the start of a
  // line. The "# x" line gives the first field the line break it needs.
  const std::string text =
      "# x\n  Project:   home \n  Tags:\t\ta b\t\n  Description: one\ntwo \n  Created: x\n"
      "  Annotation: first\n  Annotation:   second  \n  Annotation: cut";
  struct Case {
    const char* label;
    const char* value;
  } cases[] = {
      {"\n  Project:", "home"},
      {"\n  Tags:", "a b"},
      {"\n  Missing:", ""},
      {"\n  Annotation: cut", ""},  // no line end after it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(CmdEdit::findValue(text, c.label), c.value);
  }
  // A multi-line value runs up to the next label and keeps its inner line breaks, while blanks at
  // its ends are dropped. Without the closing label the result is empty, not the rest of the text.
  EXPECT_EQ(CmdEdit::findMultilineValue(text, "\n  Description:", "\n  Created:"), "one\ntwo");
  EXPECT_EQ(CmdEdit::findMultilineValue(text, "\n  Description:", "\n  Nowhere:"), "");
  // The third annotation has no line end and is left out. In a real form the closing "# End" line
  // makes sure that the fields before it are complete.
  EXPECT_EQ(CmdEdit::findValues(text, "\n  Annotation:"),
            (std::vector<std::string>{"first", "second"}));
}

TEST_F(EditForm, UnchangedFormChangesNothing) {
  // These tasks hold what a round trip could easily lose: quotes, slashes, tabs and line breaks,
  // annotations one second apart, dependencies out of number order, a number written as 1.5e3,
  // attributes without a column, and statuses with their dates.
  const std::vector<std::map<std::string, std::string>> tasks = {
      kPlain,
      plainWith({{"project", "home.roof"},
                 {"tags", "one,two"},
                 {"due", "1781611200"},
                 {"scheduled", "1781600000"},
                 {"start", "1781525000"}}),
      plainWith({{"description", "Line one\nline two"}}),
      plainWith({{"annotation_1781524800", "says \"hi\" / \\ back\nand more\ttab"},
                 {"annotation_1781524801", "same second"}}),
      plainWith({{"depends", uuidOf(1) + "," + uuidOf(3) + "," + uuidOf(2)}}),
      plainWith({{"estimate", "1.5e3"},
                 {"size", "large"},
                 {"review", "1781700000"},
                 {"effort", "5400"},
                 {"orphan", "kept value"},
                 {"x", "1"}}),
      plainWith({{"status", "completed"}, {"end", "1781530000"}}),
      plainWith({{"status", "waiting"}, {"wait", "1781700000"}}),
      plainWith({{"status", "recurring"},
                 {"due", "1781611200"},
                 {"recur", "weekly"},
                 {"mask", "-+"},
                 {"until", "1790000000"}}),
      plainWith({{"parent", "bbbbbbbb-0000-4000-8000-000000000002"},
                 {"imask", "3"},
                 {"due", "1781611200"},
                 {"recur", "weekly"}}),
  };
  for (const std::string tokens : {"edit", "nothing"}) {
    verbose(tokens);
    for (const auto& attributes : tasks) {
      const Task task = taskOf(attributes);
      SCOPED_TRACE(tokens + ": " + task.composeF4());
      std::vector<std::string> notes;
      const Task after = edited(task, {}, notes);
      // An empty list of notes shows that parseTask saw no change, and the composed texts show
      // that no attribute differs.
      EXPECT_EQ(notes, std::vector<std::string>{});
      EXPECT_EQ(after.composeF4(), task.composeF4());
    }
  }
}

TEST_F(EditForm, LayoutOfFieldsAndAttributes) {
  // Without the "edit" token the help text is left out, as the last check here confirms.
  verbose("nothing");
  Task task = taskOf(plainWith({{"estimate", "2"}, {"x", "y"}, {"depends", uuidOf(2)}}));
  task.id = 7;
  const std::string form = command.formatTask(task, "Y-M-D");
  EXPECT_EQ(form.substr(0, form.find("  Project:")),
            "# Name               Editable details\n"
            "# -----------------  ----------------------------------------------------\n"
            "# ID:                7\n"
            "# UUID:              aaaaaaaa-0000-4000-8000-000000000001\n"
            "# Status:            Pending\n"
            "# Mask:              \n"
            "# iMask:             \n");
  EXPECT_NE(form.find("\n  Created:           2026-06-15\n  Started:           \n"),
            std::string::npos);
  // An empty annotation line is there for a new note, and the dependency shows as the task number
  // 2 instead of its uuid.
  EXPECT_NE(form.find("\n  Annotation:        2026-06-15 -- \n  Dependencies:      2\n"),
            std::string::npos);
  // The user-defined fields come in name order, effort before estimate, and one without a value
  // still gets its line.
  EXPECT_NE(form.find("\n# User Defined Attributes\n  UDA effort:        \n"
                      "  UDA estimate:      2\n"),
            std::string::npos);
  // No uda setting gives x a type, so it has no column and is listed as an orphan.
  EXPECT_NE(form.find("\n# User Defined Attribute Orphans\n  UDA Orphan x:      y\n# End\n"),
            std::string::npos);
  EXPECT_EQ(form.find("# Separate"), std::string::npos);
}

TEST_F(EditForm, ChangesAreAppliedWithTheirNotes) {
  const Task task = taskOf(plainWith({{"project", "home"}, {"tags", "a"}, {"estimate", "3"}}));
  std::vector<std::string> notes;
  const Task after =
      edited(task,
             {{"  Project:           home", "  Project:           work"},
              {"  Tags:              a", "  Tags:              b  c "},
              {"  Due:               ", "  Due:               2026-07-01 08:00:00"},
              {" -- \n", " -- fix \\\"it\\\"\n"},
              {"  Dependencies:      ", "  Dependencies:      2,,1,"},
              {"  UDA estimate:      3", "  UDA estimate:      "},
              {"  Description:       Fix the roof", "  Description:       Fix the\nwhole roof"}},
             notes);
  // The notes follow parseTask's own order, not that of the replacements. The changed tags,
  // dependencies and annotation leave no note.
  EXPECT_EQ(notes, (std::vector<std::string>{"Project modified.", "Description modified.",
                                             "Due date modified.", "UDA estimate deleted."}));
  EXPECT_EQ(after.get("project"), "work");
  // Tags are separated by blanks in the form, and a run of them counts as one: "b  c " is stored
  // as "b,c".
  EXPECT_EQ(after.get("tags"), "b,c");
  EXPECT_EQ(after.get("description"), "Fix the\nwhole roof");
  EXPECT_EQ(after.get("due"), "1782892800");
  // Empty entries are skipped and the typed order is kept, so "2,,1," gives tasks 2 and 1.
  EXPECT_EQ(after.get("depends"), uuidOf(2) + "," + uuidOf(1));
  // Quotes stand behind a backslash in the form, which is taken off on reading.
  EXPECT_EQ(after.get("annotation_1781524800"), "fix \"it\"");
  EXPECT_FALSE(after.has("estimate"));
}

TEST_F(EditForm, StatusFollowsTheDates) {
  // No case edits the status itself. Clearing Ended reopens a completed task, a wait date after
  // the fixed clock makes the task waiting, and a recurrence makes it recurring when it has a due
  // date. A deleted task that is given an end date stays deleted.
  struct Case {
    std::map<std::string, std::string> task;
    std::map<std::string, std::string> edit;
    const char* status;
  } cases[] = {
      // An emptied Scheduled date leaves a closed task closed.
      {plainWith({{"status", "completed"}, {"end", "1781530000"}, {"scheduled", "1781600000"}}),
       {{"  Scheduled:         2026-06-16 08:53:20", "  Scheduled:         "}},
       "completed"},
      {plainWith({{"status", "deleted"}, {"end", "1781530000"}, {"scheduled", "1781600000"}}),
       {{"  Scheduled:         2026-06-16 08:53:20", "  Scheduled:         "}},
       "deleted"},
      {plainWith({{"scheduled", "1781600000"}}),
       {{"  Scheduled:         2026-06-16 08:53:20", "  Scheduled:         "}},
       "pending"},
      {plainWith({{"status", "completed"}, {"end", "1781530000"}}),
       {{"  Ended:             2026-06-15 13:26:40", "  Ended:             "}},
       "pending"},
      {kPlain, {{"  Wait until:        ", "  Wait until:        2026-07-01 00:00:00"}}, "waiting"},
      {plainWith({{"due", "1781611200"}}),
       {{"  Recur:             ", "  Recur:             weekly"}},
       "recurring"},
      {plainWith({{"status", "deleted"}}),
       {{"  Ended:             ", "  Ended:             2026-07-01 00:00:00"}},
       "deleted"},
  };
  for (const auto& c : cases) {
    const Task task = taskOf(c.task);
    SCOPED_TRACE(task.composeF4());
    std::vector<std::string> notes;
    EXPECT_EQ(edited(task, c.edit, notes).get("status"), c.status);
  }
}

TEST_F(EditForm, RefusedValues) {
  // Each edit puts a single bad value into a form that is otherwise accepted. The two Recur cases
  // differ: "weekly" is a duration but kPlain has no due date, while "often" is no duration at
  // all.
  struct Case {
    std::map<std::string, std::string> task;
    std::map<std::string, std::string> edit;
    const char* error;
  } cases[] = {
      {kPlain,
       {{"  Description:       Fix the roof", "  Description:       "}},
       "Cannot remove description."},
      {kPlain,
       {{"  Created:           2026-06-15 12:00:00", "  Created:"}},
       "Cannot remove creation date."},
      {kPlain,
       {{"  Ended:             ", "  Ended:             2026-07-01 00:00:00"}},
       "Cannot set a done date on a pending task."},
      {kPlain,
       {{"  Recur:             ", "  Recur:             weekly"}},
       "A recurring task must have a due date."},
      {kPlain,
       {{"  Recur:             ", "  Recur:             often"}},
       "Not a valid recurrence duration."},
      {kPlain,
       {{"  Due:               ", "  Due:               soon-ish"}},
       "'soon-ish' is not a valid date in the 'Y-M-D H:N:S' format."},
      {plainWith({{"estimate", "1"}}),
       {{"  UDA estimate:      1", "  UDA estimate:      12abc"}},
       "The value '12abc' is not a valid numeric value."},
      {kPlain,
       {{"  Dependencies:      ", "  Dependencies:      99"}},
       "Could not create a dependency on task 99 - not found."},
      // Orphan lines reach only attributes that have no field of their own.
      {kPlain,
       {{"# End", "  UDA Orphan uuid: " + uuidOf(1) + "\n# End"}},
       "The attribute 'uuid' cannot be set on an orphan line."},
      {kPlain,
       {{"# End", "  UDA Orphan status: deleted\n# End"}},
       "The attribute 'status' cannot be set on an orphan line."},
      {kPlain,
       {{"# End", "  UDA Orphan mask: +\n# End"}},
       "The attribute 'mask' cannot be set on an orphan line."},
      {kPlain,
       {{"# End", "  UDA Orphan annotation_5: x\n# End"}},
       "The attribute 'annotation_5' cannot be set on an orphan line."},
      {kPlain,
       {{"# End", "  UDA Orphan  : x\n# End"}},
       "The attribute '' cannot be set on an orphan line."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(refusal(taskOf(c.task), c.edit), c.error);
  }
}

TEST_F(EditForm, OrphansAndAnnotationsFromTheForm) {
  const Task task = taskOf(plainWith({{"old", "1"}, {"gone", "2"}}));
  std::vector<std::string> notes;
  const Task after = edited(task,
                            {{"  UDA Orphan gone:   2", "  UDA Orphan gone:"},
                             {"# End", "  UDA Orphan fresh: new value\n# End"},
                             {"2026-06-15 12:00:00 -- \n",
                              "2026-06-15 12:00:00 -- one\n  Annotation: 2026-06-15 12:00:00 -- "
                              "two\n"}},
                            notes);
  EXPECT_EQ(after.get("old"), "1");
  // An orphan line left without a value removes its attribute, and a new orphan line adds one.
  EXPECT_FALSE(after.has("gone"));
  EXPECT_EQ(after.get("fresh"), "new value");
  EXPECT_EQ(after.get("annotation_1781524800"), "one");
  // Both lines carry the same time, but an annotation's key is made from its second. The later one
  // moves to the next free second, from 1781524800 to 1781524801, so it does not overwrite the
  // first.
  EXPECT_EQ(after.get("annotation_1781524801"), "two");
  EXPECT_EQ(notes, std::vector<std::string>{});
}

TEST_F(EditForm, EditCycleRestoresTheWorkingFolderAndTheForm) {
  context.config.set("data.location", dir.path());
  context.config.set("dateformat.edit", kFormat);
  // The form's name holds the first part of the task's uuid.
  const std::string form = dir.file("orv.aaaaaaaa.orv");
  const std::string before = Directory::cwd();
  Task task = taskOf(kPlain);
  // "true" succeeds without touching the form, so the result is 2 and the form is removed. "exit
  // 3;" fails, which gives 0 and keeps the form; its semicolon separates exit from whatever
  // follows on the command line. The failing case has to come last, since a kept form blocks the
  // next edit.
  struct Case {
    const char* editor;
    int result;
    bool formKept;
  } cases[] = {
      {"true", 2, false},
      {"exit 3;", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.editor);
    context.config.set("editor", c.editor);
    // Keeps what editFile prints out of the test output; the captured text is not checked.
    testing::internal::CaptureStdout();
    EXPECT_EQ(command.editFile(task), c.result);
    testing::internal::GetCapturedStdout();
    // The working folder belongs to the whole process, so a change left behind would affect
    // relative paths in later tests.
    EXPECT_EQ(Directory::cwd(), before);
    EXPECT_EQ(access(form.c_str(), F_OK) == 0, c.formKept);
  }

  // The kept form blocks the next edit, and that refusal too leaves the folder as it was.
  try {
    command.editFile(task);
    ADD_FAILURE() << "not refused";
  } catch (const std::string& error) {
    EXPECT_EQ(error,
              "Task is already being edited. If no editor has it open, remove '" + form + "'.");
  }
  EXPECT_EQ(Directory::cwd(), before);
  // The refused edit must not delete the form, which still holds the text of the earlier one.
  EXPECT_EQ(access(form.c_str(), F_OK), 0);
}
