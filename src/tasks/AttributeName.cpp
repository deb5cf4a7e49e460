#include "tasks/AttributeName.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// The names with fixed places, in the order of their places, then other stored names common
// enough to spare every thread its own copy.
constexpr std::string_view kCommon[] = {
    "due",      "end",      "uuid",     "wait",      "tags",        "mask",   "entry",
    "start",    "until",    "recur",    "imask",     "status",      "parent", "depends",
    "project",  "priority", "modified", "scheduled", "description", "",       "rtype",
    "template", "last",     "id",       "urgency",
};

// The position of the name in kCommon, or -1; the length settles most names before a
// character is compared.
int commonIndex(std::string_view name) noexcept {
  switch (name.size()) {
    case 0:
      return 19;
    case 2:
      return name == "id" ? 23 : -1;
    case 3:
      return name == "due" ? 0 : name == "end" ? 1 : -1;
    case 4:
      return name == "uuid"   ? 2
             : name == "wait" ? 3
             : name == "tags" ? 4
             : name == "mask" ? 5
             : name == "last" ? 22
                              : -1;
    case 5:
      return name == "entry"   ? 6
             : name == "start" ? 7
             : name == "until" ? 8
             : name == "recur" ? 9
             : name == "imask" ? 10
             : name == "rtype" ? 20
                               : -1;
    case 6:
      return name == "status" ? 11 : name == "parent" ? 12 : -1;
    case 7:
      return name == "depends" ? 13 : name == "project" ? 14 : name == "urgency" ? 24 : -1;
    case 8:
      return name == "priority" ? 15 : name == "modified" ? 16 : name == "template" ? 21 : -1;
    case 9:
      return name == "scheduled" ? 17 : -1;
    case 11:
      return name == "description" ? 18 : -1;
    default:
      return -1;
  }
}

}  // namespace

// Held names are never freed: every task of the run points at them, to the very end. The
// blocks stay reachable from one list, so that leak checks see them as held.
const AttributeName::Held* AttributeName::intern(std::string_view name) {
  static const Held* const common = [] {
    auto* held = new Held[std::size(kCommon)];
    for (std::size_t i = 0; i < std::size(kCommon); ++i)
      held[i] = {std::string(kCommon[i]), i < static_cast<std::size_t>(kSlots) ? int(i) : -1};
    return held;
  }();

  const int known = commonIndex(name);
  if (known >= 0) return common + known;

  struct Table {
    std::unordered_map<std::string_view, const Held*> byText;
    Held* block{nullptr};
    std::size_t used{0};
  };
  static constexpr std::size_t kBlock = 256;
  static std::mutex blocksMutex;
  static auto* blocks = new std::vector<Held*>;
  thread_local Table table;

  // Annotation names hold their entry time, so hardly two tasks share one: looking them up
  // would only add a table entry for each.
  static constexpr std::string_view kAnnotation = "annotation_";
  const bool annotation = name.compare(0, kAnnotation.size(), kAnnotation) == 0;
  if (!annotation) {
    const auto found = table.byText.find(name);
    if (found != table.byText.end()) return found->second;
  }
  if (!table.block || table.used == kBlock) {
    table.block = new Held[kBlock];
    table.used = 0;
    const std::lock_guard<std::mutex> lock(blocksMutex);
    blocks->push_back(table.block);
  }
  Held* held = table.block + table.used++;
  held->text.assign(name.data(), name.size());
  held->slot = -1;
  if (!annotation) table.byText.emplace(held->text, held);
  return held;
}

AttributeName::AttributeName() noexcept : _held(intern({})) {}
