/*
 * Checks which changes to a task's recurrence and due date checkConsistency accepts. Each case
 * builds a task before and a task after the change from attribute maps, then expects either no
 * exception or the exact message thrown.
 */
#include "commands/CmdModify.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/Thrown.h"
#include "tasks/Task.h"

namespace {

Task taskWith(const std::map<std::string, std::string>& attributes) {
  Task task;
  for (const auto& [name, value] : attributes) task.set(name, value);
  return task;
}

}  // namespace

TEST(CmdModify, ConsistencyOfRecurrence) {
  // A due date set to empty text and one left out of the after map both count as removed, so those
  // two cases share one message. Changing recurrence and due date together is allowed as long as
  // both keep a value.
  struct Case {
    std::map<std::string, std::string> before;
    std::map<std::string, std::string> after;
    const char* error;  // nullptr: the change is allowed
  } cases[] = {
      {{}, {{"recur", "weekly"}}, "You cannot specify a recurring task without a due date."},
      {{}, {{"recur", "weekly"}, {"due", "1781524800"}}, nullptr},
      {{{"due", "1781524800"}}, {{"recur", "weekly"}}, nullptr},
      {{{"recur", "weekly"}, {"due", "1781524800"}},
       {{"recur", "weekly"}, {"due", ""}},
       "You cannot remove the due date from a recurring task."},
      {{{"recur", "weekly"}, {"due", "1781524800"}},
       {{"recur", "weekly"}},
       "You cannot remove the due date from a recurring task."},
      {{{"recur", "weekly"}, {"due", "1781524800"}},
       {{"recur", ""}, {"due", "1781524800"}},
       "You cannot remove the recurrence from a recurring task."},
      {{{"recur", "weekly"}, {"due", "1781524800"}},
       {{"recur", "daily"}, {"due", "1781600000"}},
       nullptr},
      {{{"due", "1781524800"}}, {}, nullptr},
  };
  CmdModify command;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error ? c.error : "allowed");
    Task before = taskWith(c.before);
    Task after = taskWith(c.after);
    if (!c.error) {
      EXPECT_NO_THROW(command.checkConsistency(before, after));
      continue;
    }
    EXPECT_EQ(thrown([&] { command.checkConsistency(before, after); }), c.error);
  }
}
