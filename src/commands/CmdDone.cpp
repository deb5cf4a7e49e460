#include "commands/CmdDone.h"

#include <iostream>
#include <map>
#include <vector>

#include "app/Context.h"
#include "commands/feedback.h"
#include "expressions/Filter.h"
#include "foundation/text.h"
#include "tasks/Task.h"
#include "tasks/dependency.h"
#include "tasks/recur.h"

namespace {

// The stored version of a task: an earlier step of this run (a repaired dependency chain, a
// recurrence mask update) may have changed it since the list was taken.
void refresh(Task& task) {
  Task current;
  if (context.tdb2.get(task.get("uuid"), current) && current.get("uuid") == task.get("uuid"))
    task = current;
}

}  // namespace

int runLifecycle(Command& command, const LifecycleSteps& steps) {
  std::vector<Task> filtered;
  Filter filter;
  filter.subset(filtered);
  if (filtered.empty()) {
    context.footnote("No tasks specified.");
    return 1;
  }

  int rc = 0;
  int count = 0;
  std::map<std::string, std::string> projectChanges;
  for (Task& task : filtered) {
    refresh(task);
    if (!steps.precheck(task)) {
      std::cout << format(steps.refusal, task.id, visibleControls(task.get("description"))) << "\n";
      rc = 1;
      continue;
    }

    Task before = task;
    std::string question =
        format(steps.question, task.id, visibleControls(task.get("description")));
    task.modify(Task::modAnnotate);
    steps.change(task);

    if (command.permission(taskDifferences(before, task) + question,
                           static_cast<unsigned int>(filtered.size()))) {
      updateRecurrenceMask(task);
      context.tdb2.modify(task, true);
      ++count;
      feedback_affected(steps.affected, task);
      steps.followUp(task);
      if (context.verbose("project"))
        projectChanges[task.get("project")] = onProjectChange(task, steps.projectScope);
    } else {
      std::cout << steps.declined << "\n";
      rc = 1;
      if (command.answeredQuit()) break;
    }
  }

  for (const auto& [project, message] : projectChanges)
    if (!project.empty()) context.footnote(message);

  feedback_affected(count == 1 ? steps.countOne : steps.countMany, count);
  return rc;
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
    if (task.has("start")) {
      task.remove("start");
      if (context.config.getBoolean("journal.time"))
        task.addAnnotation(context.config.get("journal.time.stop.annotation"));
    }
  };
  steps.followUp = [&nagged](Task& task) {
    feedback_unblocked(task);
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
