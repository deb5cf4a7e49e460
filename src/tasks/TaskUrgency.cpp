// Urgency: a weighted sum of per-task terms, the user's coefficients for projects, tags,
// keywords and attribute values, and optionally the urgency inherited from blocked tasks.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "foundation/Parallel.h"
#include "foundation/bytescan.h"
#include "foundation/clock.h"
#include "tasks/TDB2.h"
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

// The attribute's text, or null when the task lacks it: one lookup where has() and a getter
// take two.
const AttributeValue* attributeOf(const Task& task, std::string_view name) {
  const auto found = task.data.find(name);
  return found == task.data.end() ? nullptr : &found->second;
}

time_t epochOf(const AttributeValue& text) { return Task::storedDate(text.view()); }

// One of the user's coefficients with its setting name taken apart. Parsing the names is
// done once per change of Task::coefficients instead of once per task and name.
struct UserCoefficient {
  enum Test { projectPrefix, tag, keyword, udaPresent, udaValue };
  Test test;
  /// The attribute read: "project", "description" or the uda's name; unused for a tag.
  std::string attribute;
  /// The project prefix, tag, keyword or uda value looked for.
  std::string key;
  /// Into the map's node, so that a write through a reference from operator[] is seen.
  const float* coefficient;
  /// Neighbours reading the same attribute share a number, and with it one lookup per task
  /// (the values of one uda sort together).
  int lookup;
};

// In the map's order, which is the order the single-precision sum adds them in. Names that
// can never apply (no ".coefficient", no known kind) are left out.
std::vector<UserCoefficient> parseCoefficients(const Task::CoefficientMap& settings) {
  constexpr std::string_view kProject = "urgency.user.project.";
  constexpr std::string_view kTag = "urgency.user.tag.";
  constexpr std::string_view kKeyword = "urgency.user.keyword.";
  constexpr std::string_view kUda = "urgency.uda.";

  std::vector<UserCoefficient> parsed;
  int lookups = 0;
  for (const auto& [setting, coefficient] : settings) {
    const std::string_view name = setting;
    const std::string_view::size_type end = name.find(".coefficient");
    if (end == std::string_view::npos) continue;
    // The key runs from the prefix to the first ".coefficient".
    auto keyAfter = [&](std::string_view prefix, std::string_view& key) {
      if (!startsWith(name, prefix) || end < prefix.size()) return false;
      key = name.substr(prefix.size(), end - prefix.size());
      return true;
    };

    UserCoefficient entry{UserCoefficient::tag, {}, {}, &coefficient, 0};
    std::string_view key;
    if (keyAfter(kProject, key)) {
      entry.test = UserCoefficient::projectPrefix;
      entry.attribute = "project";
      entry.key = key;
    } else if (keyAfter(kTag, key)) {
      entry.test = UserCoefficient::tag;
      entry.key = key;
    } else if (keyAfter(kKeyword, key)) {
      entry.test = UserCoefficient::keyword;
      entry.attribute = "description";
      entry.key = key;
    } else if (keyAfter(kUda, key)) {
      const std::string_view::size_type dot = key.find('.');
      entry.attribute = key.substr(0, dot);
      if (dot == std::string_view::npos) {
        entry.test = UserCoefficient::udaPresent;
      } else {
        entry.test = UserCoefficient::udaValue;
        entry.key = key.substr(dot + 1);
      }
    } else {
      continue;
    }

    const bool shared = !parsed.empty() && entry.test != UserCoefficient::tag &&
                        parsed.back().test != UserCoefficient::tag &&
                        parsed.back().attribute == entry.attribute;
    entry.lookup = shared ? parsed.back().lookup : ++lookups;
    parsed.push_back(std::move(entry));
  }
  return parsed;
}

const std::vector<UserCoefficient>& userCoefficients() {
  static std::vector<UserCoefficient> parsed;
  static unsigned long long generation = 0;
  static bool current = false;
  if (!current || generation != Task::coefficients.generation()) {
    parsed = parseCoefficients(Task::coefficients);
    generation = Task::coefficients.generation();
    current = true;
  }
  return parsed;
}

// Adds to the running sum one coefficient at a time, as single-precision sums round.
void addUserCoefficients(const Task& task, float& sum) {
  int loaded = 0;  // lookup numbers start at 1
  bool present = false;
  std::string_view text;
  for (const UserCoefficient& entry : userCoefficients()) {
    const float coefficient = *entry.coefficient;
    if (!matters(coefficient)) continue;
    if (entry.test != UserCoefficient::tag && entry.lookup != loaded) {
      // An absent attribute reads as empty text, as get_ref gives it.
      const AttributeValue* value = attributeOf(task, entry.attribute);
      present = value != nullptr;
      text = present ? std::string_view(*value) : std::string_view();
      loaded = entry.lookup;
    }
    bool applies = false;
    switch (entry.test) {
      case UserCoefficient::projectPrefix:
        applies = startsWith(text, entry.key);
        break;
      case UserCoefficient::tag:
        applies = task.hasTag(entry.key);
        break;
      case UserCoefficient::keyword:
        applies = text.find(entry.key) != std::string_view::npos;
        break;
      case UserCoefficient::udaPresent:
        applies = present;
        break;
      case UserCoefficient::udaValue:
        applies = text == entry.key;
        break;
    }
    if (applies) sum += coefficient;
  }
}

// A disabled term is not computed at all: it saves the date arithmetic.
template <typename Term>
void addTerm(float& sum, float coefficient, Term term) {
  const float contribution = matters(coefficient) ? term() * coefficient : 0.0f;
  sum += contribution;
}

float ownUrgency(const Task& task) {
  float sum = 0.0f;
  addTerm(sum, Task::urgencyProjectCoefficient, [&] { return task.urgency_project(); });
  addTerm(sum, Task::urgencyActiveCoefficient, [&] { return task.urgency_active(); });
  addTerm(sum, Task::urgencyScheduledCoefficient, [&] { return task.urgency_scheduled(); });
  addTerm(sum, Task::urgencyWaitingCoefficient, [&] { return task.urgency_waiting(); });
  addTerm(sum, Task::urgencyBlockedCoefficient, [&] { return task.urgency_blocked(); });
  addTerm(sum, Task::urgencyAnnotationsCoefficient, [&] { return task.urgency_annotations(); });
  addTerm(sum, Task::urgencyTagsCoefficient, [&] { return task.urgency_tags(); });
  addTerm(sum, Task::urgencyDueCoefficient, [&] { return task.urgency_due(); });
  addTerm(sum, Task::urgencyBlockingCoefficient, [&] { return task.urgency_blocking(); });
  addTerm(sum, Task::urgencyAgeCoefficient, [&] { return task.urgency_age(); });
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

bool Task::prepareConcurrentUrgency() {
  // What the workers read is settled here first: the parsed coefficients, a cache filled on
  // first use.
  for (const UserCoefficient& entry : userCoefficients())
    // A virtual tag may keep caches of its own; such a rare list is left to the sequential path.
    if (entry.test == UserCoefficient::tag && matters(*entry.coefficient) && !entry.key.empty() &&
        entry.key[0] >= 'A' && entry.key[0] <= 'Z')
      return false;
  return true;
}

void Task::computeUrgencies(const std::vector<Task*>& tasks, const std::vector<int>& positions) {
  if (parallel::chunksFor(positions.size()) == 1) return;
  const bool inheriting = context.config.getBoolean("urgency.inherit");
  if (!prepareConcurrentUrgency()) return;
  parallel::forChunks(positions.size(), [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      Task& task = *tasks[static_cast<std::size_t>(positions[i])];
      if (!task.urgencyStale || (inheriting && task.blocking)) continue;
      task.cachedUrgency = ownUrgency(task);
      task.urgencyStale = false;
    }
  });
}

float Task::urgency_inherit() const { return Inheritance(*this).highestBlocked(*this); }

float Task::urgency_project() const { return has("project") ? 1.0f : 0.0f; }

float Task::urgency_active() const { return has("start") ? 1.0f : 0.0f; }

float Task::urgency_scheduled() const {
  const AttributeValue* scheduled = attributeOf(*this, "scheduled");
  return scheduled && now() > epochOf(*scheduled) ? 1.0f : 0.0f;
}

float Task::urgency_waiting() const { return get_ref("status") == "waiting" ? 1.0f : 0.0f; }

float Task::urgency_blocked() const { return blocked ? 1.0f : 0.0f; }

float Task::urgency_annotations() const { return countRamp(annotationCount); }

float Task::urgency_tags() const { return countRamp(getTagCount()); }

float Task::urgency_due() const {
  const AttributeValue* due = attributeOf(*this, "due");
  if (!due) return 0.0f;
  const float overdue = static_cast<float>(static_cast<double>(now() - epochOf(*due)) / kDay);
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
