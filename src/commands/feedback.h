// Feedback texts that commands give about changes: per-task lines, unblocked tasks, project
// progress, the synchronisation reminder and the differences between two versions of a task.
// The texts the task model gives itself (tags, expiry, displayed values) come from
// tasks/feedback.h, included here so that commands need this header alone.
#pragma once

#include <ctime>
#include <string>

#include "tasks/feedback.h"

class Task;

/// Prints the text on standard output when the verbosity token "affected" is on.
void feedback_affected(const std::string& effect);
/// Prints the text with "{1}" replaced by the count when the token "affected" is on.
void feedback_affected(const std::string& effect, int quantity);
/// Prints the text with "{1}" replaced by the task's id (its uuid when 0) and "{2}" by its
/// description when the token "affected" is on.
void feedback_affected(const std::string& effect, const Task& task);
/// Prints "Unblocked {1} '{2}'." for each task that the task blocked and nothing blocks any
/// more, as pending.data stands now; only when the token "affected" is on.
void feedback_unblocked(const Task& task);
/// Queues the footnote about unsent local changes when a server is configured, the token "sync"
/// is on and backlog.data holds a changed task.
void feedback_backlog();
/// The progress text of the task's project, counted over every stored task, with the sentence
/// announcing a change first when `scope` is true; empty for a task without project. May throw
/// as Task::getStatus.
std::string onProjectChange(Task& task, bool scope);
/// The progress text for a change from `before` to `after`: one text for an unchanged project,
/// else the announcing texts of both projects, the non-empty ones joined by a newline.
std::string onProjectChange(Task& before, Task& after);
/// The preview of a change, one "  - " line per deleted, set and changed attribute, or the line
/// saying that nothing will change.
std::string taskDifferences(const Task& before, const Task& after);
/// One journal row for a recorded change, dates written in `dateformat`; `lastStart` carries the
/// time start was last set between the rows of one task.
std::string taskInfoDifferences(const Task& before, const Task& after,
                                const std::string& dateformat, time_t& lastStart,
                                const time_t timestamp);
