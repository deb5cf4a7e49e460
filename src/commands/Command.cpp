/*
 * Holds what commands share: the category names, the question asked before changes, and two ways
 * to reach stored tasks. In permission, an answer of all or quit is kept in the command object and
 * settles later calls without a prompt.
 */
#include "commands/Command.h"

#include <iostream>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

const std::map<Command::Category, std::string> Command::categoryNames = {
    {Category::unassigned, "unassigned"},
    {Category::metadata, "metadata"},
    {Category::report, "report"},
    {Category::operation, "operation"},
    {Category::contexts, "context"},
    {Category::graphs, "graphs"},
    {Category::config, "config"},
    {Category::migration, "migration"},
    {Category::misc, "misc"},
    {Category::internal, "internal"},
    {Category::undocumented, "undocumented"},
};

bool Command::permission(const std::string& question, unsigned int quantity) {
  if (_read_only) return true;
  if (answered_all) return true;
  // A quit refuses everything that follows, single changes included, because it is tested before
  // the quantity.
  if (answered_quit) return false;

  bool confirmation = context.config.getBoolean("confirmation");
  unsigned int bulk = static_cast<unsigned int>(context.config.getInteger("bulk"));

  if (quantity == 1) {
    if (needs_confirmation && confirmation) return confirm(question);
    return true;
  }

  // With bulk 3, a change to 3 tasks asks even with confirmation off, while 2 tasks ask only when
  // the command needs confirmation and the setting is on; bulk 0 turns the size test off.
  if (!((bulk != 0 && quantity >= bulk) || (needs_confirmation && confirmation))) return true;

  if (context.verbose("blank") && !first_prompt) std::cout << "\n";
  int answer = confirm4(question);
  first_prompt = false;
  switch (answer) {
    case 2:
      answered_all = true;
      return true;
    case 3:
      answered_quit = true;
      return false;
    case 1:
      return true;
    // Any other answer declines this change alone.
    default:
      return false;
  }
}

std::vector<Task*> storedTasks(bool withCompleted) {
  std::vector<Task*> tasks;
  for (Task& task : context.tdb2.pending.get_tasks()) tasks.push_back(&task);
  if (withCompleted)
    for (Task& task : context.tdb2.completed.get_tasks()) tasks.push_back(&task);
  return tasks;
}

bool selectTasks(std::vector<Task>& selected) {
  Filter filter;
  filter.subset(selected);
  if (!selected.empty()) return true;
  context.footnote("No tasks specified.");
  return false;
}
