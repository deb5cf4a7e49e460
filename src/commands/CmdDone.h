// The done command, and the per-task loop that the change commands share: select, pre-check,
// change, confirm, store, report, carry to related recurring tasks.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "commands/Command.h"
#include "tasks/Task.h"

/// Uuids of the tasks that received the command's change in this run: each gets it once.
using ChangedTasks = std::unordered_set<std::string>;

/// What one of the lifecycle commands does and says in the shared loop.
struct LifecycleSteps {
  /// True when the task may be changed.
  std::function<bool(const Task&)> precheck;
  /// The command's own change, made after the modifications.
  std::function<void(Task&)> change;
  /// Calls made after a change is stored and reported.
  std::function<void(Task&)> followUp;
  /// Written with the id and description when the pre-check fails.
  std::string refusal;
  /// The confirmation question, with the id and description.
  std::string question;
  /// The line for each stored task, with the id (or uuid) and description.
  std::string affected;
  /// Written when the user declines a change.
  std::string declined;
  /// The closing count, for exactly one task and for any other number.
  std::string countOne;
  /// See countOne.
  std::string countMany;
  /// Announce the project change in the progress text.
  bool projectScope{false};
  /// How the command line's modifications apply, and whether they must give some text.
  Task::modType mode{Task::modAnnotate};
  /// See mode.
  bool textRequired{false};
  /// The question is preceded by the preview of the change.
  bool showDifferences{true};
  /// The question names a task without working id by its uuid.
  bool uuidWhenNoId{false};
  /// The task's status is recorded in its recurring parent's mask before it is stored.
  bool updatesMask{true};
  /// Written, instead of asking, when the change leaves the task as it was; empty: not checked.
  std::string unchanged;
  /// After a stored task is reported: carries the change to related recurring tasks, recording
  /// each in the set; returns how many of them count.
  std::function<int(Task&, ChangedTasks&)> propagate;
};

/// Runs the shared loop of the change commands on the command line's tasks for the command;
/// returns 0, or 1 when nothing matched or a task was refused, left unchanged or declined. A
/// task already changed in this run is passed over. Throws the texts of the filter, the task
/// model and the database.
int runLifecycle(Command& command, const LifecycleSteps& steps);

/// Whether a change to an instance of a recurring task goes on to its siblings and parent:
/// recurrence.confirmation "prompt" asks the question, any other value goes on when true.
bool carryToSiblings(const std::string& question);

/// Applies `change` to each task not yet changed in this run, stores it, writes `affected` for
/// it and then calls `followUp` (when set); returns how many were stored.
int changeRecurrences(std::vector<Task> tasks, const std::function<void(Task&)>& change,
                      const std::string& affected, const std::function<void(Task&)>& followUp,
                      ChangedTasks& changed);

/// Applies `change` to the instance's recurring parent as stored now and stores it silently;
/// nothing when the parent is in neither data file or was already changed in this run.
void changeRecurringParent(const Task& instance, const std::function<void(Task&)>& change,
                           ChangedTasks& changed);

/// The done command.
class CmdDone : public Command {
 public:
  /// Takes its row of the command table.
  CmdDone();
  /// Completes every matching pending or waiting task; returns 0 or 1.
  int execute(std::string& output) override;
};
