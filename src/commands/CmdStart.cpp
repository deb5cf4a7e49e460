/*
 * Describes starting a task as checks, edits and wording, and hands them to runLifecycle, whose
 * result is the exit code.
 */
#include "commands/CmdStart.h"

#include "app/Context.h"
#include "commands/CmdDone.h"
#include "tasks/Task.h"
#include "tasks/dependency.h"
#include "tasks/recur.h"

CmdStart::CmdStart() : Command("start") {}

int CmdStart::execute(std::string&) {
  bool nagged = false;
  LifecycleSteps steps;
  steps.precheck = [](const Task& task) { return !task.has("start"); };
  steps.change = [](Task& task) {
    task.setAsNow("start");
    Task::status status = task.getStatus();
    // Starting a completed or deleted task reopens it as pending; a task of another status keeps
    // it.
    if (status == Task::completed || status == Task::deleted) task.setStatus(Task::pending);
    if (context.config.getBoolean("journal.time"))
      task.addAnnotation(context.config.get("journal.time.start.annotation"));
  };
  // The flag outlives the single call, so once nag returns true it is not called for later tasks.
  steps.followUp = [&nagged](Task& task) {
    if (!nagged) nagged = nag(task);
    dependencyChainOnStart(task);
  };
  steps.refusal = "Task {1} '{2}' already started.";
  steps.question = "Start task {1} '{2}'?";
  steps.affected = "Starting task {1} '{2}'.";
  steps.declined = "Task not started.";
  steps.countOne = "Started {1} task.";
  steps.countMany = "Started {1} tasks.";
  return runLifecycle(*this, steps);
}
