// The done command, and the per-task loop that done, start and stop share: select, pre-check,
// change, confirm, store, report.
#pragma once

#include <functional>
#include <string>

#include "commands/Command.h"

class Task;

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
};

/// Runs the shared loop of done, start and stop on the command line's tasks for the command;
/// returns 0, or 1 when nothing matched or a task was refused or declined. Throws the texts of
/// the filter, the task model and the database.
int runLifecycle(Command& command, const LifecycleSteps& steps);

/// The done command.
class CmdDone : public Command {
 public:
  /// Takes its row of the command table.
  CmdDone();
  /// Completes every matching pending or waiting task; returns 0 or 1.
  int execute(std::string& output) override;
};
