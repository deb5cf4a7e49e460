// "calendar": months side by side with weekends, holidays, today and due days marked, and below
// them a legend, the report of the tasks due in the span and the holidays in it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "commands/Command.h"

class ISO8601d;
class Task;

/// "calendar": a span of month grids.
class CmdCalendar : public Command {
 public:
  /// What marks the days of the grids, gathered once per run: keys are year × 10000 + month ×
  /// 100 + day.
  struct DayMarks {
    /// Days that a holiday setting names.
    std::unordered_map<int, bool> holidays;
    /// Due days of the pending tasks shown, with the due state of the first such task.
    std::unordered_map<int, int> due;
  };

  /// Takes its row of the command table.
  CmdCalendar();
  /// Replaces output with the calendar and returns 0. Throws for an argument it does not
  /// recognise, an invalid setting, a details report that is not a read-only command, and what
  /// running that report throws; output is then unchanged.
  int execute(std::string& output) override;

  /// One line of months: the grids of `count` months from the month and year side by side.
  /// Throws the week-start message and what the colour parser throws.
  std::string renderMonths(int firstMonth, int firstYear, const ISO8601d& today,
                           const DayMarks& marks, int count);

  /// The marks of the pending tasks and the holiday settings; empty parts when colour is off
  /// or the marking is turned off. May set `due` to 0 for the rest of the run, so that every
  /// later day counts as due. Throws for a holiday date that does not parse and a task whose
  /// status is not valid.
  static DayMarks gatherMarks(const std::vector<Task>& tasks);
};
