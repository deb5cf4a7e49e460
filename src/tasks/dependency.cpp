#include "tasks/dependency.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/Context.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

namespace {

constexpr std::size_t kUuidLength = 36;

bool isOpen(const Task& task) {
  const std::string_view status = task.get_ref("status");
  return status == "pending" || status == "waiting";
}

// A text that can only occur inside one comma-separated piece of the same length or longer.
bool isPlainKey(std::string_view text) {
  return text.size() == kUuidLength && text.find(',') == std::string_view::npos;
}

void sortUnique(std::vector<std::size_t>& positions) {
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

// The list lookups match a uuid anywhere in a depends text. Every uuid the system writes is 36
// characters without a comma, and such a text can only lie within one comma-separated piece, so
// a piece of exactly that length matches by equality and only longer pieces need a search. The
// index keeps those exact pieces and uuids by hash and the rare odd tasks in short lists, which
// gives the scan's answers without a scan per task. It is built once per run and again whenever
// pending.data's list changes shape: loading, add_task, modify_task and garbage collection each
// move a field of the signature.
class DependencyIndex {
 public:
  /// Positions, ascending, of the open tasks whose depends text contains the uuid.
  void blocked(std::string_view uuid, std::vector<std::size_t>& out) {
    const std::vector<Task>& tasks = refresh();
    out.clear();
    if (!isPlainKey(uuid)) {
      for (std::size_t position : _withDepends)
        if (tasks[position].get_ref("depends").find(uuid) != std::string_view::npos)
          out.push_back(position);
      return;
    }
    // Per thread, as in addByUuid.
    thread_local std::string key;
    key.assign(uuid);
    auto found = _byPiece.find(key);
    if (found != _byPiece.end()) out = found->second;
    for (std::size_t position : _longPieces)
      if (tasks[position].get_ref("depends").find(uuid) != std::string_view::npos)
        out.push_back(position);
    sortUnique(out);
  }

  /// Positions, ascending, of the open tasks whose uuid occurs in the depends text.
  void blocking(std::string_view depends, std::vector<std::size_t>& out) {
    const std::vector<Task>& tasks = refresh();
    out.clear();
    forEachPiece(depends, [&](std::string_view piece) {
      for (std::size_t at = 0; at + kUuidLength <= piece.size(); ++at) addByUuid(piece, at, out);
    });
    for (std::size_t position : _oddUuids)
      if (depends.find(tasks[position].get_ref("uuid")) != std::string_view::npos)
        out.push_back(position);
    sortUnique(out);
  }

 private:
  void addByUuid(std::string_view piece, std::size_t at, std::vector<std::size_t>& out) const {
    // Per thread: once built, the index is read by several at once.
    thread_local std::string key;
    key.assign(piece.data() + at, kUuidLength);
    auto found = _byUuid.find(key);
    if (found != _byUuid.end()) out.insert(out.end(), found->second.begin(), found->second.end());
  }

  const std::vector<Task>& refresh() {
    TF2& pending = context.tdb2.pending;
    const std::vector<Task>& tasks = pending.get_tasks();
    if (!_built || _data != tasks.data() || _size != tasks.size() ||
        _added != pending.addedTasks.size() || _modified != pending.modifiedTasks.size() ||
        _path != pending.file.expanded)
      rebuild(pending);
    return tasks;
  }

  void rebuild(const TF2& pending) {
    _byPiece.clear();
    _byUuid.clear();
    _longPieces.clear();
    _withDepends.clear();
    _oddUuids.clear();
    for (std::size_t position = 0; position < pending.tasks.size(); ++position) {
      const Task& task = pending.tasks[position];
      if (!isOpen(task)) continue;
      const std::string_view uuid = task.get_ref("uuid");
      if (isPlainKey(uuid)) {
        _key.assign(uuid);
        _byUuid[_key].push_back(position);
      } else {
        _oddUuids.push_back(position);
      }
      if (!task.has("depends")) continue;
      _withDepends.push_back(position);
      bool isLong = false;
      forEachPiece(task.get_ref("depends"), [&](std::string_view piece) {
        if (piece.size() > kUuidLength) isLong = true;
        if (piece.size() != kUuidLength) return;
        _key.assign(piece);
        std::vector<std::size_t>& holders = _byPiece[_key];
        if (holders.empty() || holders.back() != position) holders.push_back(position);
      });
      if (isLong) _longPieces.push_back(position);
    }
    _data = pending.tasks.data();
    _size = pending.tasks.size();
    _added = pending.addedTasks.size();
    _modified = pending.modifiedTasks.size();
    _path = pending.file.expanded;
    _built = true;
  }

  std::unordered_map<std::string, std::vector<std::size_t>> _byPiece;
  std::unordered_map<std::string, std::vector<std::size_t>> _byUuid;
  std::vector<std::size_t> _longPieces;
  std::vector<std::size_t> _withDepends;
  std::vector<std::size_t> _oddUuids;
  std::string _key;

  const Task* _data{nullptr};
  std::size_t _size{0};
  std::size_t _added{0};
  std::size_t _modified{0};
  std::string _path;
  bool _built{false};
};

DependencyIndex& dependencyIndex() {
  static DependencyIndex index;
  return index;
}

void appendTasks(const std::vector<std::size_t>& positions, std::vector<Task>& out) {
  const std::vector<Task>& tasks = context.tdb2.pending.tasks;
  out.reserve(out.size() + positions.size());
  for (std::size_t position : positions) out.push_back(tasks[position]);
}

void printTaskLines(const std::vector<Task>& tasks) {
  for (const auto& task : tasks)
    std::cout << "  " << task.id << ' ' << visibleControls(std::string(task.get_ref("description")))
              << "\n";
}

}  // namespace

void dependencyBlockedPositions(std::string_view uuid, std::vector<std::size_t>& out) {
  dependencyIndex().blocked(uuid, out);
}

void dependencyBlockingPositions(std::string_view depends, std::vector<std::size_t>& out) {
  if (depends.empty()) {
    out.clear();
    return;
  }
  dependencyIndex().blocking(depends, out);
}

void dependencyGetBlocked(const Task& task, std::vector<Task>& out) {
  std::vector<std::size_t> positions;
  dependencyBlockedPositions(task.get("uuid"), positions);
  appendTasks(positions, out);
}

void dependencyGetBlocking(const Task& task, std::vector<Task>& out) {
  std::vector<std::size_t> positions;
  dependencyBlockingPositions(task.get_ref("depends"), positions);
  appendTasks(positions, out);
}

bool dependencyIsCircular(const Task& task) {
  // A stored task's links were checked when they were made; looking tasks up while a file is
  // being read would read it again, without end.
  if (TF2::reading()) return false;
  const std::string start = task.get("uuid");
  std::vector<Task> stack{task};
  std::unordered_set<std::string> expanded;
  std::vector<std::string> uuids;
  Task found;
  while (!stack.empty()) {
    const Task current = std::move(stack.back());
    stack.pop_back();
    if (!expanded.insert(current.get("uuid")).second) continue;
    current.getDependencies(uuids);
    for (const auto& uuid : uuids) {
      // A task not stored yet, as an imported one, is found by its uuid alone.
      if (!start.empty() && uuid == start) return true;
      if (!context.tdb2.get(uuid, found)) continue;
      if (found.get_ref("uuid") == start) return true;
      stack.push_back(std::move(found));
    }
  }
  return false;
}

void dependencyChainOnComplete(Task& task) {
  std::vector<Task> blocking;
  dependencyGetBlocking(task, blocking);
  if (blocking.empty()) return;

  std::vector<Task> blocked;
  dependencyGetBlocked(task, blocked);

  const bool remind = context.config.getBoolean("dependency.reminder");
  if (remind) {
    std::cout << format("Task {1} is blocked by:", task.id) << "\n";
    printTaskLines(blocking);
  }
  if (blocked.empty()) return;
  if (remind) {
    std::cout << "and is blocking:\n";
    printTaskLines(blocked);
  }

  if (context.config.getBoolean("dependency.confirmation") &&
      !confirm("Would you like the dependency chain fixed?"))
    return;

  for (auto& left : blocked) {
    left.removeDependency(task.id);
    for (const auto& right : blocking) left.addDependency(right.id);
  }
  for (auto& left : blocked) context.tdb2.modify(left, true);
  for (auto& right : blocking) context.tdb2.modify(right, true);
}

void dependencyChainOnStart(Task& task) {
  if (!context.config.getBoolean("dependency.reminder")) return;
  std::vector<Task> blocking;
  dependencyGetBlocking(task, blocking);
  if (blocking.empty()) return;
  std::cout << format("Task {1} is blocked by:", task.id) << "\n";
  printTaskLines(blocking);
}
