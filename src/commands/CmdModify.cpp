/*
 * Applies the requested modifications to each selected task and stores those that change something
 * and are accepted. For each task the command takes the stored version, keeps a copy from before
 * the change, checks recurrence, asks permission and hands both versions to modifyAndUpdate, which
 * stores the task and then follows its parent link or its recurring status to related tasks.
 * Project messages gather in one map passed through all these steps, and are shown with the count
 * after the commit.
 */
#include "commands/CmdModify.h"

#include <iostream>
#include <vector>

#include "app/Context.h"
#include "commands/feedback.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/recur.h"

namespace {

const char* const kRecurrenceQuestion =
    "This is a recurring task.  Do you want to modify all pending recurrences of this same task?";

// Entries are keyed by the new project name, so when several tasks land in one project only the
// message of the last one is kept.
void noteProject(Task& before, Task& after, CmdModify::ProjectChanges* projectChanges) {
  if (projectChanges && context.verbose("project"))
    (*projectChanges)[after.get("project")] = onProjectChange(before, after);
}

// The stored version of a task: an earlier step of this run (a propagated recurrence change, a
// repaired dependency chain) may have changed it since the list was taken.
void refresh(Task& task) {
  Task current;
  // The task from the list stays as it was unless the lookup yields one with exactly the same
  // uuid.
  if (context.tdb2.get(task.get("uuid"), current) && current.get("uuid") == task.get("uuid"))
    task = current;
}

}  // namespace

CmdModify::CmdModify() : Command("modify") {}

int CmdModify::execute(std::string&) {
  std::vector<Task> filtered;
  if (!selectTasks(filtered)) return 1;

  int rc = 0;
  int count = 0;
  ProjectChanges projectChanges;
  for (Task& task : filtered) {
    refresh(task);
    Task before = task;
    task.modify(Task::modReplace);
    // A task the modifications leave unchanged is passed over without a question, a store or a
    // place in the count.
    if (task.data == before.data) continue;

    checkConsistency(before, task);
    // A task whose id is 0 is named by its uuid instead.
    std::string question = task.id ? format("Modify task {1} '{2}'?", task.id,
                                            visibleControls(task.get("description")))
                                   : format("Modify task {1} '{2}'?", task.get("uuid"),
                                            visibleControls(task.get("description")));

    if (permission(taskDifferences(before, task) + question,
                   static_cast<unsigned int>(filtered.size()))) {
      count += modifyAndUpdate(before, task, &projectChanges);
    } else {
      std::cout << "Task not modified.\n";
      rc = 1;
      // Quitting ends only the loop: tasks accepted earlier stay modified, and their messages and
      // count are still registered below.
      if (answeredQuit()) break;
    }
  }

  // Said only of a stored change: a commit that fails reports its error alone.
  context.tdb2.after_commit([projectChanges, count]() {
    for (const auto& [project, message] : projectChanges)
      if (!project.empty()) context.footnote(message);
    feedback_affected(count == 1 ? "Modified {1} task." : "Modified {1} tasks.", count);
  });
  return rc;
}

void CmdModify::checkConsistency(Task& before, Task& after) {
  if (after.has("recur") && !after.has("due") && !before.has("due"))
    throw std::string("You cannot specify a recurring task without a due date.");
  // The new version is read with get, so a due date that is present but blank counts as removed
  // too. The same holds for recur below.
  if (before.has("recur") && before.has("due") && after.get("due").empty())
    throw std::string("You cannot remove the due date from a recurring task.");
  if (before.has("recur") && after.get("recur").empty())
    throw std::string("You cannot remove the recurrence from a recurring task.");
}

int CmdModify::modifyAndUpdate(Task& before, Task& after, ProjectChanges* projectChanges) {
  storeChange(before, after, projectChanges);
  // The parent link is tested first, so a task that has one is treated as an instance whatever its
  // status. The 1 added is the task itself, already stored.
  if (after.has("parent")) return 1 + modifyRecurrenceSiblings(after, projectChanges);
  if (after.get("status") == "recurring") return 1 + modifyRecurrenceParent(after, projectChanges);
  return 1;
}

void CmdModify::storeChange(Task& before, Task& after, ProjectChanges* projectChanges) {
  updateRecurrenceMask(after);
  feedback_affected("Modifying task {1} '{2}'.", after);
  feedback_unblocked(after);
  context.tdb2.modify(after, true);
  noteProject(before, after, projectChanges);
}

int CmdModify::modifyRecurrenceSiblings(Task& task, ProjectChanges* projectChanges) {
  std::string setting = context.config.get("recurrence.confirmation");
  // Only the exact value "prompt" asks the question; any other value is read as a plain yes or no.
  bool proceed = setting == "prompt" ? confirm(kRecurrenceQuestion)
                                     : context.config.getBoolean("recurrence.confirmation");
  if (!proceed) return 0;

  int count = 0;
  for (Task& sibling : context.tdb2.siblings(task)) {
    Task before = sibling;
    // The same modifications are applied afresh to each sibling, rather than copying attributes
    // from the task, so the siblings keep their own differences.
    sibling.modify(Task::modReplace);
    updateRecurrenceMask(sibling);
    ++count;
    feedback_affected("Modifying recurring task {1} '{2}'.", sibling);
    feedback_unblocked(sibling);
    context.tdb2.modify(sibling, true);
    noteProject(before, sibling, projectChanges);
  }

  // Read after the siblings: their mask updates stored the parent meanwhile.
  Task parent;
  // The parent receives the modifications too but is not part of the returned count: a task with
  // two pending siblings adds 2 here, and modifyAndUpdate returns 3.
  if (context.tdb2.get(task.get("parent"), parent)) {
    parent.modify(Task::modReplace);
    context.tdb2.modify(parent, true);
  }
  return count;
}

int CmdModify::modifyRecurrenceParent(Task& task, ProjectChanges* projectChanges) {
  std::vector<Task> children = context.tdb2.children(task);
  if (children.empty()) return 0;
  // A setting that reads as true goes ahead without a question; otherwise the user decides.
  if (!context.config.getBoolean("recurrence.confirmation") && !confirm(kRecurrenceQuestion))
    return 0;

  int count = 0;
  for (Task& instance : children) {
    Task before = instance;
    instance.modify(Task::modReplace);
    updateRecurrenceMask(instance);
    context.tdb2.modify(instance, true);
    noteProject(before, instance, projectChanges);
    ++count;
    feedback_affected("Modifying recurring task {1} '{2}'.", instance);
  }
  return count;
}
