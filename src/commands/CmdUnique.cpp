#include "commands/CmdUnique.h"

#include <set>
#include <vector>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "tasks/Task.h"

CmdUnique::CmdUnique() : Command("_unique") {}

int CmdUnique::execute(std::string& output) {
  Filter filter;
  filter.disableSafety();
  std::vector<Task*> matches;
  filter.subset(matches);

  const std::vector<std::string> words = context.cli2.getWords();
  if (words.empty()) throw std::string("An attribute must be specified.  See 'orv _columns'.");
  std::string attribute;
  if (!context.cli2.canonicalize(attribute, "attribute", words[0]))
    throw std::string("You must specify an attribute or UDA.");

  std::set<std::string> values;
  for (const Task* task : matches) {
    if (task->has(attribute)) {
      values.insert(task->get_ref(attribute));
    } else if (attribute == "id") {
      const Task::status status = task->getStatus();
      if (status != Task::completed && status != Task::deleted)
        values.insert(std::to_string(task->id));
    }
  }
  for (const auto& value : values) output += value + "\n";

  // A list for completion: nothing may come before it.
  context.headers.clear();
  return 0;
}
