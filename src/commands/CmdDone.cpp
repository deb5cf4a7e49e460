/*
 * Applies a command's change to the selected tasks one at a time, with the differences between
 * commands passed in as LifecycleSteps. runLifecycle edits a copy, asks, stores it, and then runs
 * the follow-up and the step that can carry the change to related recurrences through
 * changeRecurrences and changeRecurringParent. These share one set of changed uuids, so a task
 * reached by two ways is changed once. The closing messages wait for the commit. The done command
 * at the end is one such set of steps.
 */
#include "commands/CmdDone.h"

#include <iostream>
#include <map>
#include <vector>

#include "app/Context.h"
#include "commands/feedback.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/dependency.h"
#include "tasks/recur.h"

namespace {

// The stored version of a task: an earlier step of this run (a repaired dependency chain, a
// recurrence mask update) may have changed it since the list was taken.
void refresh(Task& task) {
  Task current;
  // A lookup that fails or yields a task with another uuid leaves the listed version in use.
  if (context.tdb2.get(task.get("uuid"), current) && current.get("uuid") == task.get("uuid"))
    task = current;
}

}  // namespace

int runLifecycle(Command& command, const LifecycleSteps& steps) {
  std::vector<Task> filtered;
  if (!selectTasks(filtered)) return 1;

  int rc = 0;
  int count = 0;
  ChangedTasks changed;
  // Keyed by project, so ten tasks of one project leave one footnote, the one made after the last
  // of them.
  std::map<std::string, std::string> projectChanges;
  for (Task& task : filtered) {
    // Reached already through a related recurring task chosen earlier.
    if (changed.count(task.get("uuid"))) continue;
    refresh(task);
    if (steps.precheck && !steps.precheck(task)) {
      std::cout << format(steps.refusal, task.id, visibleControls(task.get("description"))) << "\n";
      rc = 1;
      continue;
    }

    // Taken before any edit, as the comparison and the preview need the old data; the question
    // below likewise shows the description from before the command line's changes.
    Task before = task;
    std::string question =
        steps.uuidWhenNoId && !task.id
            ? format(steps.question, task.get("uuid"), visibleControls(task.get("description")))
            : format(steps.question, task.id, visibleControls(task.get("description")));
    task.modify(steps.mode, steps.textRequired);
    if (steps.change) steps.change(task);
    if (!steps.unchanged.empty() && task.data == before.data) {
      std::cout << steps.unchanged << "\n";
      rc = 1;
      continue;
    }

    std::string preview = steps.showDifferences ? taskDifferences(before, task) : "";
    // Up to here the edits were made to the local copy, so declining leaves the stored task as it
    // was.
    if (command.permission(preview + question, static_cast<unsigned int>(filtered.size()))) {
      if (steps.updatesMask) updateRecurrenceMask(task);
      context.tdb2.modify(task, true);
      // Entered before propagate runs, so that changeRecurrences passes over this task if it turns
      // up among its own siblings.
      changed.insert(task.get("uuid"));
      ++count;
      if (!steps.affected.empty()) feedback_affected(steps.affected, task);
      if (steps.followUp) steps.followUp(task);
      if (context.verbose("project"))
        projectChanges[task.get("project")] = onProjectChange(task, steps.projectScope);
      if (steps.propagate) count += steps.propagate(task, changed);
    } else {
      std::cout << steps.declined << "\n";
      rc = 1;
      // Quitting ends the loop but not the function: tasks stored so far still get their closing
      // messages.
      if (command.answeredQuit()) break;
    }
  }

  // Said only of a stored change: a commit that fails reports its error alone.
  context.tdb2.after_commit(
      [projectChanges, count, one = steps.countOne, many = steps.countMany]() {
        // The closure owns copies, since it may run after this function's locals are gone.
        for (const auto& [project, message] : projectChanges)
          if (!project.empty()) context.footnote(message);
        feedback_affected(count == 1 ? one : many, count);
      });
  return rc;
}

bool carryToSiblings(const std::string& question) {
  // The value "prompt" is tested first because it calls for a question; other values are read as a
  // boolean and nothing is asked.
  if (context.config.get("recurrence.confirmation") == "prompt") return confirm(question);
  return context.config.getBoolean("recurrence.confirmation");
}

int changeRecurrences(std::vector<Task> tasks, const std::function<void(Task&)>& change,
                      const std::string& affected, const std::function<void(Task&)>& followUp,
                      ChangedTasks& changed) {
  int count = 0;
  for (Task& task : tasks) {
    if (!changed.insert(task.get("uuid")).second) continue;
    change(task);
    context.tdb2.modify(task, true);
    feedback_affected(affected, task);
    if (followUp) followUp(task);
    ++count;
  }
  return count;
}

void changeRecurringParent(const Task& instance, const std::function<void(Task&)>& change,
                           ChangedTasks& changed) {
  // Read now, not from the list: storing the instances may have stored it meanwhile.
  const std::string uuid = instance.get("parent");
  Task parent;
  if (!context.tdb2.get(uuid, parent) || parent.get("uuid") != uuid) return;
  if (!changed.insert(uuid).second) return;
  change(parent);
  context.tdb2.modify(parent, true);
}

CmdDone::CmdDone() : Command("done") {}

int CmdDone::execute(std::string&) {
  bool nagged = false;
  LifecycleSteps steps;
  steps.precheck = [](const Task& task) {
    Task::status status = task.getStatus();
    return status == Task::pending || status == Task::waiting;
  };
  steps.change = [](Task& task) {
    task.setStatus(Task::completed);
    if (!task.has("end")) task.setAsNow("end");
    // A started task is stopped as well, and the journal annotation is added only when there was a
    // start to end.
    if (task.has("start")) {
      task.remove("start");
      if (context.config.getBoolean("journal.time"))
        task.addAnnotation(context.config.get("journal.time.stop.annotation"));
    }
  };
  steps.followUp = [&nagged](Task& task) {
    feedback_unblocked(task);
    // Once nag has returned true it is not called again in this run; the flag lives outside the
    // lambda because the lambda runs once per stored task.
    if (!nagged) nagged = nag(task);
    dependencyChainOnComplete(task);
  };
  steps.refusal = "Task {1} '{2}' is neither pending nor waiting.";
  steps.question = "Complete task {1} '{2}'?";
  steps.affected = "Completed task {1} '{2}'.";
  steps.declined = "Task not completed.";
  steps.countOne = "Completed {1} task.";
  steps.countMany = "Completed {1} tasks.";
  steps.projectScope = true;
  return runLifecycle(*this, steps);
}
