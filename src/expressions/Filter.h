// The task filter: compiles the FILTER arguments of the command line once and keeps the tasks
// for which they evaluate true. Also holds the task that filter and modification expressions
// are evaluated against (`contextTask`) and the value source that reads it (`domSource`), and
// decides whether completed.data must be read at all and whether a changing command may run
// without a filter.
#pragma once

#include <string>
#include <vector>

#include "tasks/Task.h"

class Variant;

/// A handle on the task under evaluation. It either points at a task kept elsewhere, which the
/// filter does for each stored task so that nothing is copied, or holds a copy of its own.
class ContextTask {
 public:
  /// Holds an empty task of its own.
  ContextTask() = default;
  ContextTask(const ContextTask&) = delete;
  ContextTask& operator=(const ContextTask&) = delete;

  /// Copies the task into the handle's own storage and refers to that; returns the handle.
  ContextTask& operator=(const Task& task);
  /// Refers to the task without copying it; the caller keeps it alive and unmoved until the
  /// handle is pointed elsewhere, assigned or detached.
  void point(const Task& task) { _task = &task; }
  /// Copies the task referred to into the handle's own storage, so that the handle no longer
  /// depends on it.
  void detach();

  /// The task under evaluation.
  const Task& operator*() const { return *_task; }
  /// The task under evaluation.
  const Task* operator->() const { return _task; }

 private:
  Task _own;
  const Task* _task{&_own};
};

/// The task under evaluation, for the whole process; empty at first.
extern ContextTask contextTask;

/// A value source for the evaluator: resolves the name with `context.dom` against
/// `contextTask`, recording the name as the value's source. False, value untouched, when the
/// name is not known; throws what the name lookup throws.
bool domSource(const std::string& name, Variant& value);

/// Selects the tasks that match the command line's filter. A short-lived local of a command.
class Filter {
 public:
  /// Counts 0, safety on.
  Filter();
  /// Nothing to release.
  ~Filter();

  /// Appends the tasks of input that match to output; with no FILTER argument output becomes a
  /// copy of input. Throws the evaluator's texts; tasks already appended stay.
  void subset(const std::vector<Task>& input, std::vector<Task>& output);
  /// As subset(input, output), with the tasks in place: pointers in and pointers out.
  void subset(const std::vector<Task*>& input, std::vector<Task*>& output);
  /// With FILTER arguments, replaces output by the matching tasks of pending.data and then,
  /// unless `pendingOnly`, of completed.data. Without, runs `safety` and appends every stored
  /// task. Throws the safety texts and the evaluator's texts.
  void subset(std::vector<Task>& output);
  /// As subset(output), giving the matching tasks in place: pointers into the database's lists,
  /// valid until a list changes shape. For reading commands, which need no copies.
  void subset(std::vector<Task*>& output);

  /// True when any command-line argument is tagged FILTER.
  bool hasFilter() const;
  /// True when any command-line argument is tagged MODIFICATION.
  bool hasModifications() const;
  /// True when any command-line argument is tagged MISCELLANEOUS.
  bool hasMiscellaneous() const;

  /// True when the filter can only match tasks of pending.data, so completed.data may stay
  /// unread.
  bool pendingOnly() const;
  /// Stops a changing command that has no filter: throws
  /// "You did not specify a filter, and with the 'allow.empty.filter' value, no action is
  /// taken." or "Command prevented from running.", unless the user confirms.
  void safety() const;
  /// Lets `safety` pass everything for the life of this filter.
  void disableSafety();

 private:
  template <typename Output>
  void select(Output& output);
  // Both list forms: tasks or pointers to them, in and out.
  template <typename Item>
  void listSubset(const std::vector<Item>& input, std::vector<Item>& output);

  /// Number of tasks the last subset looked at.
  int _startCount{0};
  /// Number of tasks the last subset returned.
  int _endCount{0};
  /// Whether `safety` checks anything.
  bool _safety{true};
};
