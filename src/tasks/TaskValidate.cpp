// Validation: completes a task just before it is stored (status, uuid, bookkeeping dates,
// defaults) and refuses one that cannot be stored.
#include <vector>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "expressions/Lexer.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "foundation/util.h"
#include "tasks/Attribute.h"
#include "tasks/Task.h"

namespace {

struct DatePair {
  const char* earlier;
  const char* later;
};

// The pairs of dates that warn when they stand in the wrong order, in the order they are checked.
constexpr DatePair kDateOrder[] = {
    {"wait", "due"},        {"entry", "start"},   {"entry", "end"},     {"wait", "scheduled"},
    {"scheduled", "start"}, {"scheduled", "due"}, {"scheduled", "end"},
};

bool missingOrEmpty(const Task& task, const std::string& name) {
  return task.get_ref(name).empty();
}

// Whether the registered column of the attribute accepts the text; no column accepts nothing.
bool columnAccepts(const std::string& name, const std::string& value) {
  Attribute* attribute = attributeCatalogue().find(name);
  if (!attribute) return false;
  std::string candidate = value;
  return attribute->validate(candidate);
}

void checkUuid(Task& task) {
  const std::string text = task.get("uuid");
  if (text.empty()) {
    task.setRaw("uuid", uuid());
    return;
  }
  Lexer lexer(text);
  std::string token;
  Lexer::Type type;
  if (!lexer.isUUID(token, type, true)) throw format("Not a valid UUID '{1}'.", text);
}

Task::status derivedStatus(const Task& task, Task::status status) {
  if (status != Task::pending) return status;
  if (task.has("due") && task.has("recur") && missingOrEmpty(task, "parent"))
    return Task::recurring;
  if (!missingOrEmpty(task, "wait")) return Task::waiting;
  return status;
}

void applyDefaultDue(Task& task) {
  const ISO8601p duration(Task::defaultDue);
  const time_t seconds = static_cast<time_t>(duration);
  if (seconds != 0) {
    task.set("due", static_cast<long long>(now() + seconds));
    return;
  }
  const ISO8601d date(Task::defaultDue, "");
  task.set("due", static_cast<long long>(date.toEpoch()));
}

// The names NAME of the settings uda.NAME.default..., in setting order.
std::vector<std::string> udaDefaultNames() {
  std::vector<std::string> names;
  for (auto it = context.config.lower_bound("uda."); it != context.config.end(); ++it) {
    const std::string& setting = it->first;
    if (setting.compare(0, 4, "uda.") != 0) break;
    if (setting.find(".default") == std::string::npos) continue;
    // The dot must come after the first character of the name: "uda..default" names nothing.
    const std::string::size_type dot = setting.find('.', 5);
    if (dot == std::string::npos) continue;
    names.push_back(setting.substr(4, dot - 4));
  }
  return names;
}

void fillDefaults(Task& task) {
  if (!Task::defaultProject.empty() && !task.has("project") &&
      columnAccepts("project", Task::defaultProject))
    task.setRaw("project", Task::defaultProject);

  if (!Task::defaultDue.empty() && !task.has("due") && columnAccepts("due", Task::defaultDue))
    applyDefaultDue(task);

  for (const auto& name : udaDefaultNames()) {
    auto setting = context.config.find("uda." + name + ".default");
    if (setting == context.config.end() || setting->second.empty()) continue;
    if (missingOrEmpty(task, name)) task.setRaw(name, setting->second);
  }
}

void checkRecurrence(const Task& task) {
  if (!task.has("recur")) return;
  if (missingOrEmpty(task, "due"))
    throw std::string("A recurring task must also have a 'due' date.");
  const std::string recur = task.get("recur");
  if (recur.empty()) return;
  ISO8601p period;
  std::string::size_type position = 0;
  if (!period.parse(recur, position))
    throw format("The recurrence value '{1}' is not valid.", recur);
}

}  // namespace

void Task::validate(bool applyDefaults) {
  status current = missingOrEmpty(*this, "status") ? pending : getStatus();

  checkUuid(*this);

  current = derivedStatus(*this, current);
  setStatus(current);

  if (missingOrEmpty(*this, "entry")) setAsNow("entry");
  if ((current == completed || current == deleted) && missingOrEmpty(*this, "end")) setAsNow("end");
  if (missingOrEmpty(*this, "modified")) setAsNow("modified");

  // A recurrence instance takes its values from the template, not from the defaults.
  if (applyDefaults && missingOrEmpty(*this, "parent")) fillDefaults(*this);

  for (const auto& [earlier, later] : kDateOrder) validate_before(earlier, later);

  if (!has("description")) throw std::string("A task must have a description.");
  if (get_ref("description").empty()) throw std::string("Cannot add a task that is blank.");

  checkRecurrence(*this);
}

void Task::validateText() const {
  for (const auto& [name, value] : data)
    if (!utf8_valid(name) || !utf8_valid(value))
      throw format("The attribute '{1}' of task {2} is not valid UTF-8 text.", utf8_repaired(name),
                   utf8_repaired(get("uuid")));
}
