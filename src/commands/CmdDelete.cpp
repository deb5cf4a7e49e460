/*
 * Marks tasks as deleted and gives them an end date, leaving the walk over the selection to
 * runLifecycle, which calls the steps set up here. Once a chosen task is stored, deleteRelated
 * looks for its recurrence relatives: an instance leads to its siblings and parent, a task without
 * a parent to its children. The ChangedTasks set passed along keeps a task reached by two ways
 * from being handled twice.
 */
#include "commands/CmdDelete.h"

#include <string>
#include <vector>

#include "app/Context.h"
#include "commands/CmdDone.h"
#include "commands/feedback.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/dependency.h"
#include "tasks/recur.h"

namespace {

const char* const kRecurrenceQuestion =
    "This is a recurring task.  Do you want to delete all pending recurrences of this same task?";
const char* const kDeletingRecurring = "Deleting recurring task {1} '{2}'.";

void markDeleted(Task& task) {
  task.setStatus(Task::deleted);
  // An end date already present is kept.
  if (!task.has("end")) task.setAsNow("end");
}

// A recurring task reached through the one chosen: it takes the command line's words too.
void deleteRecurrence(Task& task) {
  task.modify(Task::modAnnotate);
  markDeleted(task);
  updateRecurrenceMask(task);
}

void reportUnblocked(Task& task) { feedback_unblocked(task); }

int deleteRelated(Task& task, ChangedTasks& changed) {
  if (task.has("parent")) {
    if (!carryToSiblings(kRecurrenceQuestion)) return 0;
    int count = changeRecurrences(context.tdb2.siblings(task), deleteRecurrence, kDeletingRecurring,
                                  reportUnblocked, changed);
    // The parent is stored but not counted: with two siblings changed this returns 2, and
    // runLifecycle's own 1 makes the closing count 3.
    changeRecurringParent(task, markDeleted, changed);
    return count;
  }

  std::vector<Task> instances = context.tdb2.children(task);
  if (instances.empty()) return 0;
  // A setting that reads as true skips the question; otherwise the user is asked, whereas
  // carryToSiblings takes a false setting other than "prompt" as a refusal.
  if (!context.config.getBoolean("recurrence.confirmation") && !confirm(kRecurrenceQuestion))
    return 0;
  return changeRecurrences(std::move(instances), deleteRecurrence, kDeletingRecurring,
                           reportUnblocked, changed);
}

}  // namespace

CmdDelete::CmdDelete() : Command("delete") {}

int CmdDelete::execute(std::string&) {
  LifecycleSteps steps;
  steps.precheck = [](const Task& task) { return task.getStatus() != Task::deleted; };
  steps.change = markDeleted;
  steps.followUp = [](Task& task) {
    feedback_unblocked(task);
    dependencyChainOnComplete(task);
  };
  steps.propagate = deleteRelated;
  steps.refusal = "Task {1} '{2}' is not deletable.";
  steps.question = "Delete task {1} '{2}'?";
  steps.uuidWhenNoId = true;
  steps.showDifferences = false;
  steps.affected = "Deleting task {1} '{2}'.";
  steps.declined = "Task not deleted.";
  steps.countOne = "Deleted {1} task.";
  steps.countMany = "Deleted {1} tasks.";
  steps.projectScope = true;
  return runLifecycle(*this, steps);
}
