#include "tasks/Task.h"

#include <cstdlib>

#include "foundation/text.h"

std::map<std::string, std::vector<std::string>> Task::customOrder;
std::map<std::string, std::string> Task::attributes;
std::string Task::defaultProject;
std::string Task::defaultDue;
bool Task::searchCaseSensitive = true;
bool Task::regex = false;

namespace {

const std::string kEmpty;

}  // namespace

bool Task::operator==(const Task& other) const {
  if (data.size() != other.data.size()) return false;
  for (const auto& [name, value] : data) {
    if (name == "uuid") continue;
    if (other.get_ref(name) != value) return false;
  }
  return true;
}

std::string Task::statusToText(status s) {
  switch (s) {
    case completed: return "completed";
    case deleted: return "deleted";
    case recurring: return "recurring";
    case waiting: return "waiting";
    default: return "pending";
  }
}

Task::status Task::textToStatus(const std::string& text) {
  switch (text.empty() ? '\0' : text[0]) {
    case 'c': return completed;
    case 'd': return deleted;
    case 'p': return pending;
    case 'r': return recurring;
    case 'w': return waiting;
    default: throw format("The status '{1}' is not valid.", text);
  }
}

Task::status Task::getStatus() const { return textToStatus(get_ref("status")); }

void Task::setStatus(status s) { set("status", statusToText(s)); }

std::string Task::get(const std::string& name) const { return get_ref(name); }

const std::string& Task::get_ref(const std::string& name) const {
  auto found = data.find(name);
  return found == data.end() ? kEmpty : found->second;
}

int Task::get_int(const std::string& name) const {
  return static_cast<int>(std::strtol(get_ref(name).c_str(), nullptr, 10));
}

bool Task::has(const std::string& name) const { return data.find(name) != data.end(); }

void Task::set(const std::string& name, const std::string& value) {
  data[name] = value;
  urgencyStale = true;
}

void Task::set(const std::string& name, long long value) { set(name, std::to_string(value)); }

void Task::remove(const std::string& name) {
  if (data.erase(name)) urgencyStale = true;
}

std::vector<std::string> Task::all() const {
  std::vector<std::string> names;
  names.reserve(data.size());
  for (const auto& entry : data) names.push_back(entry.first);
  return names;
}

void Task::getTags(std::vector<std::string>& tags) const { split(tags, get_ref("tags"), ','); }

bool Task::hasTag(const std::string& tag) const {
  std::vector<std::string> tags;
  getTags(tags);
  for (const auto& t : tags)
    if (t == tag) return true;
  return false;
}

void Task::addTag(const std::string& tag) {
  if (hasTag(tag)) return;
  const std::string& current = get_ref("tags");
  set("tags", current.empty() ? tag : current + "," + tag);
}

void Task::getAnnotations(std::map<std::string, std::string>& annotations) const {
  annotations.clear();
  for (auto it = data.lower_bound("annotation_"); it != data.end(); ++it) {
    if (it->first.compare(0, 11, "annotation_") != 0) break;
    annotations.insert(*it);
  }
}
