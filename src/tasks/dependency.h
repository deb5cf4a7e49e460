// Following the depends links between tasks: which open tasks a task blocks and which block it,
// refusing a dependency cycle, and reminding the user of (and repairing) a chain when a task in
// its middle is started or finished. The lists read pending.data through the context's database.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class Task;

/// Fills `out` (cleared first) with the positions in `context.tdb2.pending.tasks`, ascending, of
/// the tasks `dependencyGetBlocked` gives for a task with this uuid. Answered from an index of
/// pending.data that is built once and again only after the list changed.
void dependencyBlockedPositions(std::string_view uuid, std::vector<std::size_t>& out);

/// Fills `out` (cleared first) with the positions in `context.tdb2.pending.tasks`, ascending, of
/// the tasks `dependencyGetBlocking` gives for a task with this depends text.
void dependencyBlockingPositions(std::string_view depends, std::vector<std::size_t>& out);

/// Appends to `out`, in pending.data order, the pending or waiting tasks of pending.data whose
/// depends text contains the task's uuid.
void dependencyGetBlocked(const Task& task, std::vector<Task>& out);

/// Appends to `out`, in pending.data order, the pending or waiting tasks of pending.data whose
/// uuid occurs in the task's depends text; nothing when that text is empty.
void dependencyGetBlocking(const Task& task, std::vector<Task>& out);

/// True when following depends from the task (as it is now, stored or not) leads back to it.
bool dependencyIsCircular(const Task& task);

/// For a task being completed or deleted that is blocked: shows the chain (setting
/// `dependency.reminder`), asks whether to fix it (setting `dependency.confirmation`) and makes
/// the tasks it blocked depend on its blockers, storing them with `TDB2::modify`. Throws what
/// `Task::addDependency` and `Task::removeDependency` throw.
void dependencyChainOnComplete(Task& task);

/// For a task being started or stopped: lists its open blockers when `dependency.reminder` is
/// on.
void dependencyChainOnStart(Task& task);
