// Runs the user's hook scripts around the run and around every stored task. Until scripts are
// discovered, every event passes tasks through unchanged.
#pragma once

#include <string>
#include <vector>

class Task;

class Hooks {
 public:
  /// Finds the hook scripts of the data folder.
  void initialize();
  /// Runs the on-launch scripts; throws after queuing errors when one fails.
  void onLaunch() const;
  /// Runs the on-exit scripts with the tasks changed in this run.
  void onExit() const;
  /// Passes a new task through the on-add scripts; the output replaces the task. Throws after
  /// queuing errors when a script fails.
  void onAdd(Task& task) const;
  /// Passes the prior and the new form of a changed task through the on-modify scripts.
  void onModify(const Task& before, Task& after) const;
};
