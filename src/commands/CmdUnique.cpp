#include "commands/CmdUnique.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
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

  // Looked up by view, so that a value is copied only the first time it is met.
  std::set<std::string, std::less<>> values;
  for (const Task* task : matches) {
    if (task->has(attribute)) {
      const std::string_view value = task->get_ref(attribute);
      if (values.find(value) == values.end()) values.emplace(value);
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
