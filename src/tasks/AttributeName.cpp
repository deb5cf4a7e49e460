#include "tasks/AttributeName.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// Held names are never freed: every task of the run points at them, to the very end. The
// blocks stay reachable from one list, so that leak checks see them as held.
const AttributeName::Held* AttributeName::intern(std::string_view name) {
  static_assert(commonIndexMatchesTable(), "commonIndex and kCommon disagree");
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
