// Ordering of task lists for reports: a sort specification such as "urgency-,project+,due+"
// orders a list of positions into a task list, field by field, each attribute kind by its own
// rule (numbers, dates with missing ones last, dependencies by blocking id, durations by length,
// user-defined values by their configured order).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tasks/Task.h"

/// Stable-sorts `order` (positions into `data`) by the comma-separated fields of `keys`, each
/// "name+", "name-" or "name", optionally followed by "/". Tasks are not moved; their urgencies
/// may be computed and cached. Throws "The '{1}' column is not a valid sort field." when a
/// comparison reaches a field that names no column, leaving `order` unchanged. Timed by
/// `context.timerSort`.
void sort_tasks(std::vector<Task>& data, std::vector<int>& order, const std::string& keys);
/// As above, over tasks held elsewhere. With `rows` above 0, only the first `rows` positions of
/// `order` are sure to hold what the full sort puts there; the rest may stand in any order.
void sort_tasks(std::vector<Task*>& data, std::vector<int>& order, const std::string& keys,
                std::size_t rows = 0);
