// The modify command: applies the command line's modifications to the chosen tasks, keeping
// recurrence consistent and carrying a change to related recurring tasks. Its consistency check
// and its store step serve the import command too.
#pragma once

#include <map>
#include <string>

#include "commands/Command.h"

class Task;

/// The modify command.
class CmdModify : public Command {
 public:
  /// Project name to progress text, ordered by name.
  using ProjectChanges = std::map<std::string, std::string>;

  /// Takes its row of the command table.
  CmdModify();
  /// Modifies every matching task; returns 0, or 1 when nothing matched or a change was
  /// declined. Throws the texts of the checks, the task model and the database.
  int execute(std::string& output) override;

  /// Throws when the change from `before` to `after` would leave recurrence inconsistent.
  void checkConsistency(Task& before, Task& after);
  /// Stores `after` with feedback, records project progress in the map when one is given, and
  /// carries the change to related recurring tasks; returns the number of tasks stored.
  int modifyAndUpdate(Task& before, Task& after, ProjectChanges* projectChanges);
  /// The storing step of modifyAndUpdate alone: `after` stored with feedback and its project
  /// progress recorded, nothing carried to related tasks.
  void storeChange(Task& before, Task& after, ProjectChanges* projectChanges);
  /// Carries the modifications of an instance to its pending siblings and its parent when
  /// allowed; returns the number of siblings stored.
  int modifyRecurrenceSiblings(Task& task, ProjectChanges* projectChanges);
  /// Carries the modifications of a recurring parent to its pending instances when allowed;
  /// returns the number of instances stored.
  int modifyRecurrenceParent(Task& task, ProjectChanges* projectChanges);
};
