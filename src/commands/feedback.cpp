/*
 * Builds and prints the texts that tell a user what a change does. The feedback functions write to
 * standard output or queue a footnote, each behind a verbosity token, whereas the project and
 * difference functions return their text. Both difference functions sort attributes into deleted,
 * added and changed, one for a preview and the other for a journal row, where lastStart passes
 * from row to row.
 */
#include "commands/feedback.h"

#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/AttributeMap.h"
#include "tasks/AttributeValue.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/dependency.h"

namespace {

// A task's name in feedback lines: its working id, or its uuid when it has none.
std::string taskName(const Task& task) {
  return task.id ? std::to_string(task.id) : task.get("uuid");
}

std::vector<std::string> attributeNames(const Task& task) {
  std::vector<std::string> names;
  for (const auto& item : task.data) names.push_back(item.first);
  return names;
}

std::string dependencyIds(const Task& task) {
  std::vector<int> ids;
  task.getDependencies(ids);
  std::vector<std::string> texts;
  for (int id : ids) texts.push_back(std::to_string(id));
  std::string result;
  join(result, ", ", texts);
  return result;
}

// A name shorter than the 11 characters of the prefix compares unequal, so no length check is
// needed.
bool isAnnotation(const std::string& name) { return name.compare(0, 11, "annotation_") == 0; }

}  // namespace

void feedback_affected(const std::string& effect) {
  if (context.verbose("affected")) std::cout << effect << "\n";
}

void feedback_affected(const std::string& effect, int quantity) {
  if (context.verbose("affected")) std::cout << format(effect, quantity) << "\n";
}

void feedback_affected(const std::string& effect, const Task& task) {
  if (context.verbose("affected"))
    std::cout << format(effect, taskName(task), visibleControls(task.get("description"))) << "\n";
}

void feedback_unblocked(const Task& task) {
  if (!context.verbose("affected")) return;
  std::vector<Task> blocked;
  dependencyGetBlocked(task, blocked);
  // A dependent may have other blockers, so each one's remaining blockers are looked up and it is
  // reported only when none is left.
  for (const Task& dependent : blocked) {
    std::vector<Task> blocking;
    dependencyGetBlocking(dependent, blocking);
    if (blocking.empty())
      std::cout << format("Unblocked {1} '{2}'.", taskName(dependent),
                          visibleControls(dependent.get("description")))
                << "\n";
  }
}

void feedback_backlog() {
  if (context.config.get("orvd.server").empty() || !context.verbose("sync")) return;
  for (const std::string& line : context.tdb2.backlog.get_lines()) {
    // Only lines that start with a brace count as changes; the first one found is enough, so the
    // footnote is queued once at most.
    if (line.compare(0, 1, "{") == 0) {
      context.footnote("There are local changes.  Sync required.");
      return;
    }
  }
}

std::string onProjectChange(Task& task, bool scope) {
  std::string project = task.get("project");
  if (project.empty()) return "";

  std::string text;
  const std::string shown = visibleControls(project);
  // The two blanks separate this sentence from the progress that follows on the same line.
  if (scope) text = format("The project '{1}' has changed.", shown) + "  ";

  int remaining = 0;
  int done = 0;
  // Only the project's tasks count: the raw lines tell, unless a line needs parsing.
  if (!context.tdb2.projectProgress(project, remaining, done)) {
    // The failed scan may have left partial counts, so both restart at zero.
    remaining = done = 0;
    for (const Task& other : context.tdb2.all_tasks()) {
      // The whole name has to match: a task in Home.Garden does not count for Home.
      if (other.get("project") != project) continue;
      // Tasks of any other status, such as deleted ones, count neither as remaining nor as done.
      Task::status status = other.getStatus();
      if (status == Task::pending || status == Task::waiting)
        ++remaining;
      else if (status == Task::completed)
        ++done;
    }
  }

  int percentage = 0;
  // Integer division rounds down: 1 done and 2 remaining give 100 / 3 = 33, and 199 done with 1
  // remaining give 99, so 100 appears only when nothing remains. With nothing done the division is
  // skipped, which also avoids dividing by zero when no task was counted.
  if (done) percentage = remaining ? done * 100 / (remaining + done) : 100;
  text += format("Project '{1}' is {2}% complete", shown, percentage) + " ";
  if (remaining == 1 && done == 0)
    text += format("({1} task remaining).", 1);
  else
    text += format("({1} of {2} tasks remaining).", remaining, remaining + done);
  return text;
}

std::string onProjectChange(Task& before, Task& after) {
  if (before.get("project") == after.get("project")) return onProjectChange(before, false);
  std::string first = onProjectChange(before, true);
  std::string second = onProjectChange(after, true);
  if (!first.empty() && !second.empty()) return first + "\n" + second;
  // At most one text is non-empty here, as when a task gains its first project, so the sum is that
  // text without a stray newline.
  return first + second;
}

std::string taskDifferences(const Task& before, const Task& after) {
  std::vector<std::string> deleted;
  std::vector<std::string> added;
  listDiff(attributeNames(before), attributeNames(after), deleted, added);

  std::string out;
  for (const std::string& name : deleted)
    out += "  - " + format("{1} will be deleted.", ucFirst(name)) + "\n";

  for (const std::string& name : added) {
    if (name == "depends")
      out += "  - " + format("Dependencies will be set to '{1}'.", dependencyIds(after)) + "\n";
    else
      out += "  - " +
             format("{1} will be set to '{2}'.", ucFirst(name),
                    renderAttribute(name, after.get(name))) +
             "\n";
  }

  for (const auto& [name, value] : before.data) {
    // Attributes absent from after were listed as deleted above; a differing uuid is not reported.
    if (name == "uuid" || !after.has(name) || value == after.get(name)) continue;
    if (name == "depends")
      out += "  - " +
             format("Dependencies will be changed from '{1}' to '{2}'.", dependencyIds(before),
                    dependencyIds(after)) +
             "\n";
    else
      out += "  - " +
             format("{1} will be changed from '{2}' to '{3}'.", ucFirst(name),
                    renderAttribute(name, value.str()), renderAttribute(name, after.get(name))) +
             "\n";
  }

  if (out.empty()) out = "  - No changes will be made.\n";
  return out;
}

namespace {

// "{1} changed from '{2}' to '{3}'." as format writes it, put together directly where no text
// holds a brace: format fills each placeholder in the result of the one before, so a brace in
// a value can be filled too, and only format itself gives that text.
std::string changedFromTo(const std::string& name, const std::string& from, const std::string& to) {
  // The new value is filled in last, so nothing scans it again and a brace there makes no
  // difference; only the name and the old value are tested.
  if (name.find('{') != std::string::npos || from.find('{') != std::string::npos)
    return format("{1} changed from '{2}' to '{3}'.", name, from, to);
  std::string text;
  text.reserve(name.size() + from.size() + to.size() + 22);
  text += name;
  text += " changed from '";
  text += from;
  text += "' to '";
  text += to;
  text += "'.";
  return text;
}

}  // namespace

std::string taskInfoDifferences(const Task& before, const Task& after,
                                const std::string& dateformat, time_t& lastStart,
                                const time_t timestamp) {
  // Both attribute lists are sorted by name: one merge finds the deleted, the added and the
  // common attributes, in the order a name-by-name comparison would list them.
  using Entry = AttributeMap::value_type;
  std::vector<const Entry*> deletedEntries;
  std::vector<const Entry*> addedEntries;
  std::vector<std::pair<const Entry*, const Entry*>> common;
  auto left = before.data.begin();
  auto right = after.data.begin();
  // Each step takes the smaller name, or both when they are equal. With due and project before,
  // project and start after: due is deleted, project is common and start is added.
  while (left != before.data.end() || right != after.data.end()) {
    if (right == after.data.end() || (left != before.data.end() && left->first < right->first))
      deletedEntries.push_back(&*left++);
    else if (left == before.data.end() || right->first < left->first)
      addedEntries.push_back(&*right++);
    else
      common.emplace_back(&*left++, &*right++);
  }

  std::string out;
  // For a deleted start, lastStart comes from an earlier row of the same task, so rows have to be
  // passed oldest first. A start set at 1000 and deleted at 4600 gives a duration of 3600 seconds.
  for (const Entry* entry : deletedEntries) {
    const std::string& name = entry->first;
    if (name == "depends")
      out += format("Dependencies '{1}' deleted.", dependencyIds(before));
    else if (isAnnotation(name))
      out += format("Annotation '{1}' deleted.", visibleControls(before.get(name)));
    else if (name == "start")
      out +=
          format("{1} deleted (duration: {2}).", "Start", ISO8601p(timestamp - lastStart).format());
    else
      out += format("{1} deleted.", ucFirst(name));
    out += "\n";
  }

  for (const Entry* entry : addedEntries) {
    const std::string& name = entry->first;
    if (name == "depends") {
      out += format("Dependencies set to '{1}'.", dependencyIds(after));
    } else if (isAnnotation(name)) {
      out += format("Annotation of '{1}' added.", visibleControls(after.get(name)));
    } else {
      // The time of the row is kept, not the attribute's value, for the duration given when start
      // is deleted later.
      if (name == "start") lastStart = timestamp;
      out += format("{1} set to '{2}'.", ucFirst(name),
                    renderAttribute(name, after.get(name), dateformat));
    }
    out += "\n";
  }

  for (const auto& [earlier, laterEntry] : common) {
    const std::string& name = earlier->first;
    const AttributeValue& value = earlier->second;
    const AttributeValue& later = laterEntry->second;
    // The modified stamp is skipped here, though the preview reports it, so a row that changes
    // nothing else reads as no changes made.
    if (name == "uuid" || name == "modified") continue;
    // An attribute that is present but empty on either side gives no line.
    if (value == later || value.empty() || later.empty()) continue;
    if (name == "depends")
      out += format("Dependencies changed from '{1}' to '{2}'.", dependencyIds(before),
                    dependencyIds(after));
    else if (isAnnotation(name))
      out += format("Annotation changed to '{1}'.", visibleControls(later.str()));
    else
      out += changedFromTo(ucFirst(name), renderAttribute(name, value.str(), dateformat),
                           renderAttribute(name, later.str(), dateformat));
    out += "\n";
  }

  if (out.empty()) out = "No changes made.\n";
  return out;
}
