/*
 * Counts the tags on the matching tasks and prints them, as a table with footnotes or as bare
 * lines for completion. Both commands take their tasks from matchingTasks and pass them to tally,
 * which counts into a map whose key order becomes the output order. Each has its own setting for
 * whether completed.data is searched too.
 */
#include "commands/CmdTags.h"

#include <map>
#include <vector>

#include "app/Context.h"
#include "commands/Command.h"
#include "expressions/Filter.h"
#include "foundation/text.h"
#include "tasks/Task.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

// Tags that the table shows in bold when colour is on.
const char* const kSpecialTags[] = {"nocolor", "nonag", "nocal", "next"};

// Offered for completion whether any task carries them or not.
const char* const kCompletionTags[] = {"nocolor",   "nonag",   "nocal",    "next",  "ACTIVE",
                                       "ANNOTATED", "BLOCKED", "BLOCKING", "CHILD", "COMPLETED",
                                       "DELETED",   "DUE",     "DUETODAY", "MONTH", "ORPHAN",
                                       "OVERDUE",   "PARENT",  "PENDING",  "READY", "SCHEDULED",
                                       "TAGGED",    "TODAY",   "TOMORROW", "UDA",   "UNBLOCKED",
                                       "UNTIL",     "WAITING", "WEEK",     "YEAR",  "YESTERDAY"};

bool isSpecial(const std::string& tag) {
  for (const char* special : kSpecialTags)
    if (tag == special) return true;
  return false;
}

// The tasks of pending.data, and of completed.data when `everything`, that pass the filter, in
// place; `gathered` is how many were looked at.
std::vector<Task*> matchingTasks(bool everything, int& gathered) {
  const std::vector<Task*> candidates = storedTasks(everything);
  // Taken before the filter runs, so the footnote's task count can be larger than the number of
  // matches.
  gathered = static_cast<int>(candidates.size());
  Filter filter;
  std::vector<Task*> matches;
  filter.subset(candidates, matches);
  return matches;
}

// Adds to the counts already in the map. One vector serves all the tasks, so the result depends on
// getTags replacing its contents at each call.
void tally(const std::vector<Task*>& matches, std::map<std::string, int>& counts) {
  std::vector<std::string> tags;
  for (const Task* task : matches) {
    task->getTags(tags);
    for (const auto& tag : tags) ++counts[tag];
  }
}

}  // namespace

CmdTags::CmdTags() : Command("tags") {}

int CmdTags::execute(std::string& output) {
  int gathered = 0;
  const std::vector<Task*> matches =
      matchingTasks(context.config.getBoolean("list.all.tags"), gathered);
  std::map<std::string, int> counts;
  tally(matches, counts);

  // Tested before the view is built: the message goes out as a footnote and the output stays
  // empty.
  if (counts.empty()) {
    context.footnote("No tags.");
    output.clear();
    return 1;
  }

  ViewText view;
  view.setWidth(context.getWidth());
  view.addColumn(Column::factory("string", "Tag"));
  view.addColumn(Column::factory("string.right", "Count"));
  view.setHeaderColor(Color(context.config.get("color.label")));

  const bool color = context.color();
  const Color bold("bold");
  for (const auto& [tag, count] : counts) {
    // A default Color leaves the cell plain; both cells of a row share the same one.
    const Color cell = color && isSpecial(tag) ? bold : Color();
    const int row = view.addRow();
    view.setText(row, 0, tag, cell);
    view.set(row, 1, count, cell);
  }

  output = optionalBlankLine() + view.render() + optionalBlankLine();
  const int tagCount = static_cast<int>(counts.size());
  context.footnote(tagCount == 1 ? std::string("1 tag") : format("{1} tags", tagCount));
  context.footnote(gathered == 1 ? std::string("(1 task)") : format("({1} tasks)", gathered));
  output += "\n";
  return 0;
}

CmdCompletionTags::CmdCompletionTags() : Command("_tags") {}

int CmdCompletionTags::execute(std::string& output) {
  int gathered = 0;
  const std::vector<Task*> matches =
      matchingTasks(context.config.getBoolean("complete.all.tags"), gathered);
  std::map<std::string, int> counts;
  tally(matches, counts);
  // emplace leaves an existing entry alone, so a tag such as next that a task also carries is
  // still listed once. The zero count is never printed.
  for (const char* word : kCompletionTags) counts.emplace(word, 0);

  output.clear();
  for (const auto& entry : counts) output += entry.first + "\n";
  return 0;
}
