/*
 * Fills in the steps and wording for removing a task's start attribute and lets runLifecycle apply
 * them; the task's status is not touched.
 */
#include "commands/CmdStop.h"

#include "app/Context.h"
#include "commands/CmdDone.h"
#include "tasks/Task.h"
#include "tasks/dependency.h"

CmdStop::CmdStop() : Command("stop") {}

int CmdStop::execute(std::string&) {
  LifecycleSteps steps;
  // The reverse of the start command's check: only a task that has the attribute passes.
  steps.precheck = [](const Task& task) { return task.has("start"); };
  steps.change = [](Task& task) {
    task.remove("start");
    if (context.config.getBoolean("journal.time"))
      task.addAnnotation(context.config.get("journal.time.stop.annotation"));
  };
  steps.followUp = [](Task& task) { dependencyChainOnStart(task); };
  steps.refusal = "Task {1} '{2}' not started.";
  steps.question = "Stop task {1} '{2}'?";
  steps.affected = "Stopping task {1} '{2}'.";
  steps.declined = "Task not stopped.";
  steps.countOne = "Stopped {1} task.";
  steps.countMany = "Stopped {1} tasks.";
  return runLifecycle(*this, steps);
}
