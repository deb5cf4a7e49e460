// Recurrence: a recurring task is stored once as a template (status recurring, with due, recur
// and optionally until and wait); before reports run, the instances that are due are created as
// ordinary pending tasks linked to it by parent and imask, and the template's mask records which
// instances exist and what became of them. Tasks past their until date are deleted here too.
// The nag, a reminder that more urgent tasks wait, lives here as well.
#pragma once

#include <string>
#include <vector>

#include "expressions/ISO8601.h"

class Task;

/// Creates the due instances of every template of pending.data and deletes the pending and
/// waiting tasks (templates included) whose until date has passed; does nothing when the setting
/// recurrence is off. Throws what getNextRecurrence and the database throw.
void handleRecurrence();

/// Replaces the list by the due dates of the template's instances: every date up to now plus
/// recurrence.limit dates after it, or up to the first date after until. Returns false when the
/// template has run out (no due date, or every date up to until is done); true otherwise.
/// Throws what getNextRecurrence throws for the template's period, however many dates there are.
bool generateDueDates(Task& parent, std::vector<ISO8601d>& allDue);

/// The date one period after the given one; calendar periods give local midnight. Throws
/// "The recurrence value '{1}' is not valid." for a period that is neither a known word nor a
/// duration, P0M among them.
ISO8601d getNextRecurrence(const ISO8601d& current, const std::string& period);

/// Records the instance's status in its template's mask and stores the template; does nothing
/// for a task without a parent or whose template is not found.
void updateRecurrenceMask(Task& task);

/// Queues the setting nag as a footnote when a pending or waiting task is more urgent than this
/// one (not for a task tagged nonag); true when it did.
bool nag(Task& task);
