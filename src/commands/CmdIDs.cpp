/*
 * Writes the ids or uuids of the tasks matching the filter, in some lists with their descriptions.
 * Each execute takes its tasks from selection(), builds the whole list as one string and passes it
 * to finish(), which replaces the output and clears the headers. Only the two id lists for
 * completion drop tasks through open(); "ids" drops those with id 0 instead, and the uuid lists
 * keep every match.
 */
#include "commands/CmdIDs.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "foundation/Parallel.h"
#include "foundation/text.h"
#include "tasks/Task.h"
#include "tasks/recur.h"

const std::string zshColonReplacement = ",";

namespace {

// Recurrence is handled before the filter runs, so that its changes are in place when tasks are
// matched.
std::vector<Task*> selection() {
  handleRecurrence();
  Filter filter;
  std::vector<Task*> matches;
  filter.subset(matches);
  return matches;
}

bool open(const Task& task) {
  const Task::status status = task.getStatus();
  return status != Task::completed && status != Task::deleted;
}

// A list for scripts and completion: nothing may come before it.
int finish(std::string& output, std::string&& list) {
  output = std::move(list);
  context.headers.clear();
  return 0;
}

std::vector<std::string> sortedUuids(const std::vector<Task*>& tasks) {
  std::vector<std::string> uuids;
  uuids.reserve(tasks.size());
  for (const Task* task : tasks) uuids.emplace_back(task->get_ref("uuid"));
  std::sort(uuids.begin(), uuids.end());
  return uuids;
}

// The colons of the description are replaced while it is copied into the line, which spares
// each task a copy of its own.
std::string zshLine(std::string_view key, const Task& task) {
  const std::string_view description = task.get_ref("description");
  std::string line;
  // The 2 covers the separator and the newline; the replacement is as long as the colon it stands
  // for, so the line never outgrows this room.
  line.reserve(key.size() + description.size() + 2);
  line += key;
  line += ':';
  // Key "7" with description "call: Bob" becomes "7:call, Bob", leaving the first colon as the
  // only separator.
  for (const char c : description)
    if (c == ':')
      line += zshColonReplacement;
    else
      line += c;
  line += '\n';
  return line;
}

}  // namespace

CmdIDs::CmdIDs() : Command("ids") {}

// Expects ascending ids: 1, 2, 3, 5 gives "1-3 5". A repeated id ends the run, so 4, 4 gives "4
// 4"; no ids give an empty text.
std::string CmdIDs::compressIds(const std::vector<int>& ids) {
  std::string result;
  for (std::size_t start = 0; start < ids.size();) {
    std::size_t end = start;
    while (end + 1 < ids.size() && ids[end + 1] == ids[end] + 1) ++end;
    if (!result.empty()) result += " ";
    result += std::to_string(ids[start]);
    if (end > start) result += "-" + std::to_string(ids[end]);
    start = end + 1;
  }
  return result;
}

int CmdIDs::execute(std::string& output) {
  std::vector<int> ids;
  for (const Task* task : selection())
    if (task->id) ids.push_back(task->id);
  std::sort(ids.begin(), ids.end());
  return finish(output, compressIds(ids) + "\n");
}

CmdCompletionIds::CmdCompletionIds() : Command("_ids") {}

int CmdCompletionIds::execute(std::string& output) {
  const std::vector<Task*> matches = selection();
  // A status is a lookup in memory not touched since the load, for every task of both lists:
  // looked up on the pool, each chunk keeping its ids in order.
  std::vector<std::vector<int>> parts(parallel::chunksFor(matches.size()));
  // Each chunk appends only to its own part, so the threads need no lock.
  parallel::forChunks(matches.size(), [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      if (open(*matches[i])) parts[chunk].push_back(matches[i]->id);
  });
  std::vector<int> ids;
  for (const auto& part : parts) ids.insert(ids.end(), part.begin(), part.end());
  // Parts are joined in selection order, which is sorted only when the ids are not already
  // ascending.
  if (!std::is_sorted(ids.begin(), ids.end())) std::sort(ids.begin(), ids.end());
  std::string list;
  join(list, "\n", ids);
  list += '\n';
  return finish(output, std::move(list));
}

CmdZshCompletionIds::CmdZshCompletionIds() : Command("_zshids") {}

int CmdZshCompletionIds::execute(std::string& output) {
  std::string list;
  for (const Task* task : selection())
    if (open(*task)) list += zshLine(std::to_string(task->id), *task);
  // Without a match the output is empty, with no lone newline as in the joined lists.
  return finish(output, std::move(list));
}

CmdUUIDs::CmdUUIDs() : Command("uuids") {}

int CmdUUIDs::execute(std::string& output) {
  std::string list;
  join(list, " ", sortedUuids(selection()));
  return finish(output, list + "\n");
}

CmdCompletionUuids::CmdCompletionUuids() : Command("_uuids") {}

int CmdCompletionUuids::execute(std::string& output) {
  std::string list;
  join(list, "\n", sortedUuids(selection()));
  return finish(output, list + "\n");
}

CmdZshCompletionUuids::CmdZshCompletionUuids() : Command("_zshuuids") {}

int CmdZshCompletionUuids::execute(std::string& output) {
  std::string list;
  // Completed and deleted tasks stay in, unlike in "_zshids".
  for (const Task* task : selection()) list += zshLine(task->get_ref("uuid"), *task);
  return finish(output, std::move(list));
}
