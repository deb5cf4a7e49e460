// Urgency: a weighted sum of per-task terms, the user's coefficients for projects, tags,
// keywords and attribute values, and optionally the urgency inherited from blocked tasks.
#include <cfloat>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/Context.h"
#include "foundation/clock.h"
#include "tasks/Task.h"
#include "tasks/dependency.h"

namespace {

constexpr float kNegligible = 1e-6f;
constexpr double kDay = 86400.0;

bool matters(float coefficient) { return std::fabs(coefficient) > kNegligible; }

// 0, 0.8, 0.9 and 1.0 for none, one, two and three or more.
float countRamp(int count) {
  if (count >= 3) return 1.0f;
  if (count == 2) return 0.9f;
  if (count == 1) return 0.8f;
  return 0.0f;
}

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Scratch buffer for the attribute and tag lookups of the coefficient walk: it runs once per
// task, and re-assigning the buffer reuses its storage instead of allocating each time.
std::string lookupName;

// True when the coefficient named `name` (".coefficient" at `end`) applies to the task.
bool coefficientApplies(const Task& task, std::string_view name, std::string::size_type end) {
  constexpr std::string_view kProject = "urgency.user.project.";
  constexpr std::string_view kTag = "urgency.user.tag.";
  constexpr std::string_view kKeyword = "urgency.user.keyword.";
  constexpr std::string_view kUda = "urgency.uda.";

  auto keyAfter = [&](std::string_view prefix, std::string_view& key) {
    if (!startsWith(name, prefix) || end < prefix.size()) return false;
    key = name.substr(prefix.size(), end - prefix.size());
    return true;
  };

  std::string_view key;
  if (keyAfter(kProject, key)) return startsWith(task.get_ref("project"), key);
  if (keyAfter(kTag, key)) {
    lookupName.assign(key);
    return task.hasTag(lookupName);
  }
  if (keyAfter(kKeyword, key))
    return std::string_view(task.get_ref("description")).find(key) != std::string_view::npos;
  if (keyAfter(kUda, key)) {
    const std::string_view::size_type dot = key.find('.');
    lookupName.assign(key.substr(0, dot));
    if (dot == std::string_view::npos) return task.has(lookupName);
    return task.get_ref(lookupName) == key.substr(dot + 1);
  }
  return false;
}

// Adds to the running sum one coefficient at a time, as single-precision sums round.
void addUserCoefficients(const Task& task, float& sum) {
  for (const auto& [name, coefficient] : Task::coefficients) {
    if (!matters(coefficient)) continue;
    const std::string::size_type end = name.find(".coefficient");
    if (end == std::string::npos) continue;
    if (coefficientApplies(task, name, end)) sum += coefficient;
  }
}

float ownUrgency(const Task& task) {
  struct Term {
    float coefficient;
    float (Task::*term)() const;
  };
  const Term terms[] = {
      {Task::urgencyProjectCoefficient, &Task::urgency_project},
      {Task::urgencyActiveCoefficient, &Task::urgency_active},
      {Task::urgencyScheduledCoefficient, &Task::urgency_scheduled},
      {Task::urgencyWaitingCoefficient, &Task::urgency_waiting},
      {Task::urgencyBlockedCoefficient, &Task::urgency_blocked},
      {Task::urgencyAnnotationsCoefficient, &Task::urgency_annotations},
      {Task::urgencyTagsCoefficient, &Task::urgency_tags},
      {Task::urgencyDueCoefficient, &Task::urgency_due},
      {Task::urgencyBlockingCoefficient, &Task::urgency_blocking},
      {Task::urgencyAgeCoefficient, &Task::urgency_age},
  };
  float sum = 0.0f;
  for (const Term& term : terms) {
    // A disabled term is not computed at all: it saves the date arithmetic.
    const float contribution =
        matters(term.coefficient) ? (task.*term.term)() * term.coefficient : 0.0f;
    sum += contribution;
  }
  addUserCoefficients(task, sum);
  return sum;
}

bool inherits(const Task& task) {
  return task.blocking && context.config.getBoolean("urgency.inherit");
}

// One inheritance walk from one task. Urgencies found on the way are remembered by position, so
// a task reached along several paths is computed once. A task still being computed is on the
// current path: reaching it again means a cycle (one that came in through an import or a hook),
// and it then contributes nothing instead of recursing for ever.
class Inheritance {
 public:
  explicit Inheritance(const Task& root) {
    const int position = context.tdb2.pending.indexOf(root.get_ref("uuid"));
    if (position >= 0) _memo[static_cast<std::size_t>(position)];
  }

  /// The urgency with inheritance.
  float total(const Task& task) {
    float urgency = ownUrgency(task);
    if (inherits(task)) {
      const float inherited = highestBlocked(task);
      if (urgency < inherited) urgency = inherited + 0.01f;
    }
    return urgency;
  }

  /// The highest urgency among the open tasks that depend on the task; FLT_MIN for none.
  float highestBlocked(const Task& task) {
    float highest = FLT_MIN;
    std::vector<std::size_t> positions;
    dependencyBlockedPositions(task.get_ref("uuid"), positions);
    const std::vector<Task>& tasks = context.tdb2.pending.tasks;
    for (const std::size_t position : positions) {
      const Task& blocked = tasks[position];
      // Unordered-map references survive the rehashing that the recursion may cause.
      auto [entry, fresh] = _memo.try_emplace(position);
      Visit& visit = entry->second;
      if (fresh) {
        visit.urgency = blocked.urgencyStale ? total(blocked) : blocked.cachedUrgency;
        visit.done = true;
      }
      if (visit.done && visit.urgency > highest) highest = visit.urgency;
    }
    return highest;
  }

 private:
  struct Visit {
    float urgency{0.0f};
    bool done{false};
  };
  std::unordered_map<std::size_t, Visit> _memo;
};

}  // namespace

float Task::urgency() {
  if (urgencyStale) {
    cachedUrgency = urgency_c();
    urgencyStale = false;
  }
  return cachedUrgency;
}

float Task::urgency_c() const {
  if (!inherits(*this)) return ownUrgency(*this);
  return Inheritance(*this).total(*this);
}

float Task::urgency_inherit() const { return Inheritance(*this).highestBlocked(*this); }

float Task::urgency_project() const { return has("project") ? 1.0f : 0.0f; }

float Task::urgency_active() const { return has("start") ? 1.0f : 0.0f; }

float Task::urgency_scheduled() const {
  return has("scheduled") && now() > get_date("scheduled") ? 1.0f : 0.0f;
}

float Task::urgency_waiting() const { return get_ref("status") == "waiting" ? 1.0f : 0.0f; }

float Task::urgency_blocked() const { return blocked ? 1.0f : 0.0f; }

float Task::urgency_annotations() const { return countRamp(annotationCount); }

float Task::urgency_tags() const { return countRamp(getTagCount()); }

float Task::urgency_due() const {
  if (!has("due")) return 0.0f;
  const float overdue = static_cast<float>(static_cast<double>(now() - get_date("due")) / kDay);
  if (overdue >= 7.0f) return 1.0f;
  if (overdue >= -14.0f) return static_cast<float>(((overdue + 14.0) * 0.8 / 21.0) + 0.2);
  return 0.2f;
}

float Task::urgency_blocking() const { return blocking ? 1.0f : 0.0f; }

float Task::urgency_age() const {
  const long long age = static_cast<long long>(now() - get_date("entry")) / 86400;
  if (urgencyAgeMax == 0.0f) return 1.0f;
  if (static_cast<float>(age) > urgencyAgeMax) return 1.0f;
  return static_cast<float>(static_cast<double>(age) / urgencyAgeMax);
}
