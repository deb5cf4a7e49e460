#include "tasks/TDB2.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <new>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/FS.h"
#include "foundation/Parallel.h"
#include "foundation/Timer.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "tasks/LineFormat.h"

bool TDB2::debug_mode = false;

namespace {

// Un-waits a waiting task whose wait date has passed; true when it did.
bool unwait(Task& task, time_t when) {
  if (task.get_date("wait") >= when) return false;
  task.setStatus(Task::pending);
  task.remove("wait");
  if (context.verbose("unwait"))
    context.footnote(format("Un-waiting task '{1}'", task.get("description")));
  return true;
}

std::string epochNow() { return ISO8601d().toEpochString(); }

// Of two differing copies of one task, one in each task file, the one modified later is kept
// (the pending copy when neither is later), and the user is told.
bool keepsCompletedCopy(const Task& pendingCopy, const Task& completedCopy) {
  if (pendingCopy == completedCopy) return false;
  context.footnote(
      format("Task {1} was stored twice, differently; the copy modified later is kept.",
             completedCopy.get_ref("uuid")));
  return completedCopy.get_date("modified") > pendingCopy.get_date("modified");
}

}  // namespace

TDB2::TDB2() {
  for (TF2* file : {&pending, &completed, &undo, &backlog}) file->_owner = this;
  pending.has_ids();
  pending.auto_dep_scan();
}

void TDB2::set_location(const std::string& dir) {
  location = dir;
  pending.target(dir + "/pending.data");
  completed.target(dir + "/completed.data");
  undo.target(dir + "/undo.data");
  backlog.target(dir + "/backlog.data");
}

void TDB2::add(Task& task, bool addToBacklog) {
  task.validate(addToBacklog);
  const std::string uuid = task.get("uuid");
  if (!uniqueForAddition(uuid))
    throw format("Cannot add task because the uuid '{1}' is not unique.", uuid);
  if (addToBacklog) context.hooks.onAdd(task);
  update(task, addToBacklog, true);
}

void TDB2::modify(Task& task, bool addToBacklog) {
  task.validate(false);
  if (addToBacklog) {
    Task original;
    get(task.get("uuid"), original);
    context.hooks.onModify(original, task);
  }
  update(task, addToBacklog, false);
}

void TDB2::update(Task& task, bool addToBacklog, bool addition) {
  task.validate(false);
  if (!addition) {
    const std::string uuid = task.get("uuid");
    Task original;
    if (pending.get(uuid, original) || completed.get(uuid, original)) {
      if (task == original) return;
      if (addToBacklog) task.setAsNow("modified");
      // The lookup forgives case and the import map; the replacement needs the exact uuid. A
      // change stored nowhere must not reach undo.data and backlog.data.
      if (!pending.modify_task(task) && !completed.modify_task(task))
        throw format("Cannot modify task '{1}' because no data file holds it.", uuid);
      undo.add_line("time " + epochNow() + "\n");
      undo.add_line("old " + original.composeF4() + "\n");
      undo.add_line("new " + task.composeF4() + "\n");
      undo.add_line("---\n");
    } else {
      addition = true;
    }
  }
  if (addition) {
    if (task.isClosed())
      completed.add_task(task);
    else
      pending.add_task(task);
    undo.add_line("time " + epochNow() + "\n");
    undo.add_line("new " + task.composeF4() + "\n");
    undo.add_line("---\n");
  }
  if (addToBacklog) backlog.add_line(task.composeJSON(false) + "\n");
}

void TDB2::commit() {
  SignalsIgnored quiet;
  dump();
  try {
    ScopedTimer timing(context.timerCommit);
    gather_changes();
    // One lock over the whole commit: every re-read and every write of the four files.
    DataLock lock(pending.folder(), context.config.getBoolean("locking"));
    if (lock.held() && changing()) removeLeftovers();
    // New journal lines must not follow a record of a change that never happened.
    if (changing()) settleJournals();
    commitFiles();
  } catch (...) {
    _afterCommit.clear();
    throw;
  }
  std::vector<std::function<void()>> steps = std::move(_afterCommit);
  _afterCommit.clear();
  for (const auto& step : steps) step();
}

bool TDB2::changing() const {
  return pending.dirty || completed.dirty || undo.dirty || backlog.dirty;
}

void TDB2::after_commit(std::function<void()> step) { _afterCommit.push_back(std::move(step)); }

// The journal appends, checked here and then written and synced in file order on a thread
// beside what follows: a task file's temporary copy changes no task file until its rename, so
// it can be written meanwhile. A kill right after one journal finds the next one untouched.
class TDB2::Journals {
 public:
  Journals() = default;
  ~Journals() { await(std::nothrow); }
  Journals(const Journals&) = delete;
  Journals& operator=(const Journals&) = delete;

  void commit(TF2& file) {
    // Checking a missing journal creates it, which must wait until the journals before it are
    // durable: those are appended here first.
    if (_next < _count && ::access(file.file.expanded.c_str(), F_OK) != 0) {
      appendRest();
      rethrow();
    }
    Entry& entry = _entries[_count];
    entry.text = file.commitJournal();
    entry.path = file.file.expanded;
    entry.file = &file;
    ++_count;
  }

  // Starts the appends not made yet.
  void start() {
    if (_started || _next == _count) return;
    _started = true;
    try {
      _appending.start([this] { appendRest(); });
    } catch (const std::system_error&) {
      appendRest();  // no thread to spare: appended here, as without the overlap
    }
  }

  // Waits for the appends, started if they were not yet; the failure, if one failed, is thrown
  // now and at every later call.
  void await() {
    await(std::nothrow);
    rethrow();
  }

 private:
  struct Entry {
    TF2* file{nullptr};
    std::string path;
    std::string text;
    off_t before{-1};
    std::exception_ptr failure;
  };

  // Appends in file order what is not appended yet; the first failure stops every later one.
  void appendRest() {
    for (; _next < _count; ++_next) {
      Entry& entry = _entries[_next];
      try {
        entry.before = TF2::append_journal(entry.path, entry.text);
      } catch (...) {
        entry.failure = std::current_exception();
        _next = _count;
        return;
      }
    }
  }

  void rethrow() const {
    for (std::size_t i = 0; i < _count; ++i)
      if (_entries[i].failure) std::rethrow_exception(_entries[i].failure);
  }

  void await(std::nothrow_t) {
    if (_awaited) return;
    start();
    _awaited = true;
    _appending.finish();
    for (std::size_t i = 0; i < _count; ++i)
      if (_entries[i].before >= 0) _entries[i].file->journalAppended(_entries[i].before);
  }

  Entry _entries[2];
  std::size_t _count{0};
  std::size_t _next{0};
  parallel::Beside _appending;
  bool _started{false};
  bool _awaited{false};
};

void TDB2::awaitJournals() {
  if (_journals) _journals->await();
}

// The record of a change is written first, as appends to undo.data and backlog.data that are
// cut back should the task files fail: a change is then never stored without its undo record
// or its backlog line, and a failure before the task files leaves nothing changed. Rewrites of
// those two files cannot be cut back and follow the task files.
void TDB2::commitFiles() {
  for (TF2* file : {&pending, &completed, &undo, &backlog}) {
    file->_written = false;
    file->_appendedAt = -1;
  }
  // A rewrite onto what another run stored meanwhile merges first, and the journals tell it.
  pending.mergeBeforeJournals();
  completed.mergeBeforeJournals();
  if (!pending._merged.empty() || !completed._merged.empty()) journalMerges();
  std::vector<TF2*> first;
  std::vector<TF2*> last;
  for (TF2* file : {&undo, &backlog})
    if (file->dirty) (file->appends() ? first : last).push_back(file);

  // The journals' appends run beside a task file's rewrite, which waits for them before its
  // rename (TF2::awaitRecord). An append to a task file would only wait for them, so without
  // a rewrite everything stays on this thread.
  auto rewrites = [](const TF2& file) { return file.dirty && !file.appends(); };
  const bool overlap = !first.empty() && (rewrites(pending) || rewrites(completed));
  Journals journals;
  auto cutBack = [&first]() {
    for (TF2* file : first) file->cut_back();
  };
  // A journal that failed is reported ahead of anything that failed after its check, as when
  // each journal was written before the next file was looked at.
  auto journalFailureFirst = [&]() {
    _journals = nullptr;
    try {
      journals.await();
    } catch (...) {
      cutBack();
      throw;
    }
  };
  try {
    for (TF2* file : first) overlap ? journals.commit(*file) : file->commit();
    journals.start();
    _journals = &journals;
    commitTaskFiles();
    _journals = nullptr;
    journals.await();
  } catch (const std::string& message) {
    journalFailureFirst();
    std::string stored;
    for (const TF2* file : {&pending, &completed})
      if (file->_written) stored = file->file.expanded;
    if (stored.empty()) {
      cutBack();
      throw;
    }
    throw message + format(" The change was stored in '{1}'.", stored);
  } catch (...) {
    journalFailureFirst();
    cutBack();
    throw;
  }
  try {
    for (TF2* file : last) file->commit();
  } catch (const std::string& message) {
    throw message + " The change itself was stored.";
  }
}

// A rewrite killed before its rename leaves its temporary copy (".pending.data.XXXXXX") behind.
// Under the lock no other run is writing one, so every such copy is a leftover.
void TDB2::removeLeftovers() {
  forEachTemporaryCopy(pending.folder(),
                       {"pending.data", "completed.data", "undo.data", "backlog.data"},
                       [](int folder, const char* name) { ::unlinkat(folder, name, 0); });
}

// A crash between two files must never lose a task that garbage collection moves: the file
// that receives a task is written before the file that drops it. When tasks move both ways,
// completed.data is written twice, first still holding the tasks that leave it.
void TDB2::commitTaskFiles() {
  if (_movedToPending.empty()) {
    completed.commit();
    pending.commit();
  } else if (!_movedToCompleted) {
    pending.commit();
    completed.commit();
  } else {
    std::vector<Task> final = completed.tasks;
    for (const auto& uuid : _movedToPending) {
      const std::size_t position = pending.findExact(uuid);
      if (position != TF2::kNone) completed.tasks.push_back(pending.tasks[position]);
    }
    completed.commit();
    completed.replaceTasks(std::move(final));
    pending.commit();
    completed.commit();
  }
  _movedToPending.clear();
  _movedToCompleted = false;
}

void TDB2::gather_changes() {
  changes.clear();
  for (const TF2* file : {&pending, &completed}) {
    changes.insert(changes.end(), file->addedTasks.begin(), file->addedTasks.end());
    changes.insert(changes.end(), file->modifiedTasks.begin(), file->modifiedTasks.end());
  }
}

void TDB2::get_changes(std::vector<Task>& out) { out = changes; }

// One pass over each file decides every task's place; the lists are then rebuilt by moving
// tasks, and only when something changed, so a collection that finds nothing to do copies no
// task.
int TDB2::gc(bool listsWillBeRead) {
  const uint64_t loadedBefore = context.timerLoad.total();
  {
    ScopedTimer timing(context.timerGc);
    if (context.config.getBoolean("gc")) collectGarbage(listsWillBeRead);
  }
  context.timerGc.subtract(context.timerLoad.total() - loadedBefore);
  return 0;
}

namespace {

// A completed line is some 250 bytes: the file's size tells roughly how many lines it holds.
constexpr std::uintmax_t kBytesPerLine = 256;

}  // namespace

void TDB2::collectGarbage(bool listsWillBeRead) {
  const time_t when = now();
  // A command that reads no task list itself (settings, completion lists) must not pay for
  // parsing both files when nothing would move: the raw lines settle that first.
  if (!listsWillBeRead && !pending.tasksLoaded && !completed.tasksLoaded) {
    HashFilter rawHashes(0);
    if (!pendingMayChange(rawHashes, when) && !completedMayMove(rawHashes, false)) return;
  }
  GcPlan plan;
  CompletedGlance glance;
  // Loading here notes what classifying needs of each pending task while the task is at hand.
  const bool loadsPending = !pending.tasksLoaded;
  {
    // completed.data's raw lines need nothing of pending.data but its uuids, compared after:
    // they are read on another thread while pending.data loads, when both are large enough to
    // pay for a thread.
    parallel::Beside reading;
    if (!pending.tasksLoaded && !completed.tasksLoaded && !completed.linesLoaded &&
        parallel::threads() > 1 && completed.file.size() >= parallel::threshold() * kBytesPerLine) {
      const bool locking = context.config.getBoolean("locking");
      reading.start([this, &glance, locking] { glanceAtCompleted(glance, locking); });
    }
    pending.get_tasks();
    reading.finish();
  }
  HashFilter pendingHashes(pending.get_tasks().size());
  classifyPending(plan, pendingHashes, when,
                  loadsPending ? pending.takeLoadNotes() : TF2::LoadNotes());
  classifyCompleted(plan, pendingHashes, when, glance);
  rebuild(plan);
}

void TDB2::classifyPending(GcPlan& plan, HashFilter& pendingHashes, time_t when,
                           const TF2::LoadNotes& notes) {
  std::vector<Task>& pendingTasks = pending.get_tasks();
  const bool noted = notes.hashes.size() == pendingTasks.size();
  for (std::size_t i = 0; i < pendingTasks.size(); ++i) {
    Task& task = pendingTasks[i];
    pendingHashes.insert(noted ? notes.hashes[i]
                               : std::hash<std::string_view>()(task.get_ref("uuid")));
    const char status = noted ? notes.statuses[i] : TF2::statusCode(task);
    if (status == 'p' || status == 'r') continue;
    if (status == 'w') {
      if (unwait(task, when)) plan.pendingChanged = true;
      continue;
    }
    plan.movingOut.push_back(i);
    plan.pendingChanged = plan.completedChanged = true;
  }
}

void TDB2::classifyCompleted(GcPlan& plan, const HashFilter& pendingHashes, time_t when,
                             const CompletedGlance& glance) {
  // Parsing completed.data is most of the cost of a run, and collection rarely needs it: only
  // when a task leaves pending.data, or when a raw line shows a task that could move back. A
  // glance's uuid that pending.data may hold is a twin to settle by parsing, as the exact
  // lookup would find (hashes of different uuids agreeing aside, which costs only the parse).
  if (plan.movingOut.empty() && !completed.tasksLoaded) {
    if (!glance.taken) {
      if (!completedMayMove(pendingHashes)) return;
    } else if (!glance.mayMove &&
               !parallel::anyOf(glance.hashes.size(), [&](std::size_t, std::size_t i) {
                 return pendingHashes.mayContain(glance.hashes[i]);
               })) {
      return;
    }
  }
  std::vector<Task>& pendingTasks = pending.get_tasks();
  std::vector<Task>& completedTasks = completed.get_tasks();
  plan.completedTasks = &completedTasks;
  plan.fates.assign(completedTasks.size(), GcPlan::stays);
  for (std::size_t i = 0; i < completedTasks.size(); ++i) {
    Task& task = completedTasks[i];
    const std::string_view uuid = task.get_ref("uuid");
    // A crash between the two files of a commit can leave a task in both.
    if (pendingHashes.mayContain(std::hash<std::string_view>()(uuid))) {
      const std::size_t twin = pending.findExact(uuid);
      if (twin != TF2::kNone) {
        plan.completedChanged = true;
        if (keepsCompletedCopy(pendingTasks[twin], task)) {
          if (task.isClosed()) {
            // The pending copy goes and this one stays.
            plan.dropped.push_back(twin);
            plan.pendingChanged = true;
            continue;
          }
          const int id = pendingTasks[twin].id;
          pendingTasks[twin] = task;
          pendingTasks[twin].id = id;
          if (std::binary_search(plan.movingOut.begin(), plan.movingOut.end(), twin))
            plan.staying.push_back(twin);
          _movedToPending.insert(std::string(uuid));
          plan.pendingChanged = true;
        }
        plan.fates[i] = GcPlan::goes;
        continue;
      }
    }
    if (task.drawsWorkingId()) {
      // Noted first: un-waiting changes the task the views look into.
      _movedToPending.insert(std::string(uuid));
      if (task.get_ref("status") == "waiting") unwait(task, when);
      plan.fates[i] = GcPlan::movesIn;
      plan.pendingChanged = plan.completedChanged = true;
    }
  }
}

// Pending copies that lost to a completed twin: a closed winner stays in completed.data and
// the copy leaves pending.data; an open winner took the copy's place, which then stays. The
// result is the sorted positions that leave pending.data.
std::vector<std::size_t> TDB2::settleTwins(GcPlan& plan) {
  if (plan.dropped.empty() && plan.staying.empty()) return plan.movingOut;
  std::sort(plan.dropped.begin(), plan.dropped.end());
  std::sort(plan.staying.begin(), plan.staying.end());
  std::vector<std::size_t> leaving;
  std::set_union(plan.dropped.begin(), plan.dropped.end(), plan.staying.begin(), plan.staying.end(),
                 std::back_inserter(leaving));
  std::vector<std::size_t> moving;
  std::set_difference(plan.movingOut.begin(), plan.movingOut.end(), leaving.begin(), leaving.end(),
                      std::back_inserter(moving));
  plan.movingOut = std::move(moving);
  std::vector<std::size_t> skipped;
  std::set_union(plan.movingOut.begin(), plan.movingOut.end(), plan.dropped.begin(),
                 plan.dropped.end(), std::back_inserter(skipped));
  return skipped;
}

void TDB2::rebuild(GcPlan& plan) {
  std::vector<Task>& pendingTasks = pending.get_tasks();
  const std::vector<std::size_t> skipped = settleTwins(plan);
  // A change to completed.data means a task left pending.data or the file was classified, so
  // its tasks are loaded.
  if (plan.completedChanged) {
    std::vector<Task>& completedTasks = *plan.completedTasks;
    std::vector<Task> newCompleted;
    newCompleted.reserve(plan.movingOut.size() + completedTasks.size());
    for (std::size_t i : plan.movingOut) newCompleted.push_back(std::move(pendingTasks[i]));
    for (std::size_t i = 0; i < completedTasks.size(); ++i)
      if (plan.fates[i] == GcPlan::stays) newCompleted.push_back(std::move(completedTasks[i]));
    if (plan.pendingChanged) {
      std::vector<Task> newPending;
      newPending.reserve(pendingTasks.size() - skipped.size() + _movedToPending.size());
      std::size_t next = 0;
      for (std::size_t i = 0; i < pendingTasks.size(); ++i) {
        if (next < skipped.size() && skipped[next] == i) {
          ++next;
          continue;
        }
        newPending.push_back(std::move(pendingTasks[i]));
      }
      for (std::size_t i = 0; i < completedTasks.size(); ++i)
        if (plan.fates[i] == GcPlan::movesIn) newPending.push_back(std::move(completedTasks[i]));
      pending.replaceTasks(std::move(newPending));
    }
    completed.replaceTasks(std::move(newCompleted));
  } else if (plan.pendingChanged) {
    pending.replaceTasks(std::move(pendingTasks));
  }

  if (plan.pendingChanged) {
    _movedToCompleted = !plan.movingOut.empty();
    nextId = 1;
    for (auto& task : pending.tasks) task.id = next_id();
  }
}

namespace {

constexpr std::string_view kStatusUuid[] = {"status", "uuid"};
constexpr std::string_view kWait[] = {"wait"};

// The fields of a raw line that collection decides by, as a load keeps them. Read from the
// line's end, where the writer puts them, or walked where that cannot tell. False when a parse
// would refuse the line (a line a load refuses for its names may be passed: the next load of
// the file refuses it).
template <std::size_t N>
bool glance(std::string_view line, const std::string_view (&names)[N],
            lineFormat::Field (&found)[N]) {
  return lineFormat::storedFieldsFromEnd(line, names, found) ||
         lineFormat::lastFields(line, names, found);
}

// The uuid of the fields glanced at, when it stands there as it reads (no escape or entity).
bool literalUuid(const lineFormat::Field& field, std::string_view& uuid) {
  if (field.name.empty() || field.value.empty() || !field.literal()) return false;
  uuid = field.value;
  return true;
}

// A completed.data line whose task stays where it is unless pending.data holds its uuid: a
// closed status, read from the raw line. `uuid` gets its uuid, or stays empty when that does
// not read as it stands.
bool closedLine(std::string_view line, std::string_view& uuid) {
  lineFormat::Field found[2];
  uuid = std::string_view();
  if (!glance(line, kStatusUuid, found) || !lineFormat::closedStatus(found[0].value)) return false;
  literalUuid(found[1], uuid);
  return true;
}

// Whether collection would change or move the task of one raw line of pending.data; the uuid's
// hash goes into `hashes`.
bool pendingLineMayChange(std::string_view line, time_t when, std::vector<std::size_t>& hashes) {
  lineFormat::Field found[2];
  std::string_view uuid;
  if (!glance(line, kStatusUuid, found) || found[0].name.empty() || !literalUuid(found[1], uuid))
    return true;
  hashes.push_back(std::hash<std::string_view>()(uuid));
  const std::string_view status = found[0].value;
  // An open task stays, and only a waiting one may change: its wait may have passed.
  if (status != "waiting") return !lineFormat::drawsWorkingId(status);
  lineFormat::Field wait[1];
  if (!glance(line, kWait, wait) || wait[0].name.empty()) return true;
  long long until = 0;
  const std::string_view value = wait[0].value;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), until);
  return error != std::errc() || end != value.data() + value.size() || until < when;
}

}  // namespace

bool TDB2::pendingMayChange(HashFilter& pendingHashes, time_t when) {
  bool found = false;
  pending.rawBlocks(
      [&](const std::vector<std::string_view>& lines) {
        // Each chunk notes its own hashes; the filter takes them afterwards, on this thread.
        std::vector<std::vector<std::size_t>> hashes(parallel::chunksFor(lines.size()));
        const bool any = parallel::anyOf(lines.size(), [&](std::size_t chunk, std::size_t i) {
          return pendingLineMayChange(lines[i], when, hashes[chunk]);
        });
        for (const auto& chunk : hashes)
          for (const std::size_t hash : chunk) pendingHashes.insert(hash);
        return any;
      },
      found);
  return found;
}

void TDB2::glanceAtCompleted(CompletedGlance& glance, bool locking) {
  glance.taken = true;
  DataLock lock(completed.folder(), locking);
  File reading(completed.file.expanded);
  if (!reading.open()) return;
  // The blocks are small: they touch less fresh memory, which costs as much as the scan. The
  // hashes' room is taken once, generously: pages are touched only as it fills.
  const std::uint64_t size = completed.file.size();
  glance.hashes.reserve(static_cast<std::size_t>(size / 128) + 64);
  constexpr std::size_t kBlock = std::size_t{256} << 10;
  const auto noting = [](std::vector<std::size_t>& hashes) {
    return [&hashes](const std::vector<std::string_view>& lines) {
      for (const std::string_view line : lines) {
        std::string_view uuid;
        if (!closedLine(line, uuid) || uuid.empty()) return true;
        hashes.push_back(std::hash<std::string_view>()(uuid));
      }
      return false;
    };
  };
  // A long file, four times what starts the glance, is read in two halves at once: that takes
  // it off the path of a load of pending.data as long. A line starts each half.
  const std::uint64_t halves = 4 * parallel::threshold() * kBytesPerLine;
  constexpr std::uint64_t kToTheEnd = std::numeric_limits<std::uint64_t>::max();
  const std::uint64_t middle =
      size > 0 && size >= halves ? lineStartFrom(reading.descriptor, size / 2) : 0;
  if (middle == 0 || middle >= size) {
    glance.mayMove = reading.scanBlocks(noting(glance.hashes), kBlock);
  } else {
    std::vector<std::size_t> later;
    later.reserve(glance.hashes.capacity() / 2);
    bool laterMayMove = false;
    const auto readLater = [&] {
      laterMayMove = scanBlocksAt(reading.descriptor, middle, kToTheEnd, noting(later), kBlock);
    };
    parallel::Beside second;
    bool beside = true;
    try {
      second.start(readLater);
    } catch (const std::system_error&) {
      beside = false;  // no thread to spare: both halves are read here
    }
    const bool mayMove = scanBlocksAt(reading.descriptor, 0, middle, noting(glance.hashes), kBlock);
    if (!beside) readLater();
    second.finish();
    glance.mayMove = mayMove || laterMayMove;
    glance.hashes.insert(glance.hashes.end(), later.begin(), later.end());
  }
  reading.close();
}

bool TDB2::completedMayMove(const HashFilter& pendingHashes, bool confirm) {
  const bool checkUuids = !pendingHashes.empty();
  bool found = false;
  completed.rawBlocks(
      [&](const std::vector<std::string_view>& lines) {
        // The lookup that confirms a likely twin reshapes pending.data's index, so the chunks
        // only collect the candidates, and they are confirmed here afterwards.
        std::vector<std::vector<std::string_view>> candidates(parallel::chunksFor(lines.size()));
        const bool any = parallel::anyOf(lines.size(), [&](std::size_t chunk, std::size_t i) {
          std::string_view uuid;
          if (!closedLine(lines[i], uuid)) return true;
          if (!checkUuids) return false;
          if (uuid.empty()) return true;
          // The two hashes agree by definition, so the text is copied only on a likely match.
          if (!pendingHashes.mayContain(std::hash<std::string_view>()(uuid))) return false;
          if (!confirm) return true;
          candidates[chunk].push_back(uuid);
          return false;
        });
        if (any) return true;
        for (const auto& chunk : candidates)
          for (const std::string_view uuid : chunk)
            if (pending.findExact(std::string(uuid)) != TF2::kNone) return true;
        return false;
      },
      found);
  return found;
}

bool TDB2::get(int id, Task& out) { return pending.get(id, out) || completed.get(id, out); }

bool TDB2::get(const std::string& uuid, Task& out) {
  return pending.get(uuid, out) || completed.get(uuid, out);
}

bool TDB2::has(const std::string& uuid) { return pending.has(uuid) || completed.has(uuid); }

std::vector<Task> TDB2::all_tasks() {
  const std::vector<Task>& first = pending.get_tasks();
  const std::vector<Task>& second = completed.get_tasks();
  std::vector<Task> all;
  all.reserve(first.size() + second.size());
  all.insert(all.end(), first.begin(), first.end());
  all.insert(all.end(), second.begin(), second.end());
  return all;
}

std::vector<Task> TDB2::siblings(Task& task) {
  std::vector<Task> results;
  if (!task.has("parent")) return results;
  const std::string_view parent = task.get_ref("parent");
  for (const auto& candidate : pending.get_tasks())
    if (candidate.id != task.id && !candidate.isClosed() && candidate.get_ref("parent") == parent)
      results.push_back(candidate);
  return results;
}

std::vector<Task> TDB2::children(Task& task) {
  std::vector<Task> results;
  const std::string_view uuid = task.get_ref("uuid");
  for (const auto& candidate : pending.get_tasks())
    if (candidate.id != task.id && !candidate.isClosed() && candidate.get_ref("parent") == uuid)
      results.push_back(candidate);
  return results;
}

std::string TDB2::uuid(int id) {
  std::string found = pending.uuid(id);
  return found.empty() ? completed.uuid(id) : found;
}

int TDB2::id(const std::string& uuid) {
  const int found = pending.id(uuid);
  return found == 0 ? completed.id(uuid) : found;
}

bool TDB2::verifyUniqueUUID(const std::string& uuid) {
  pending.get_tasks();
  return pending.id(uuid) == 0;
}

int TDB2::next_id() { return nextId++; }

int TDB2::latest_id() { return nextId - 1; }

bool TDB2::read_only() {
  return pending.readOnly || completed.readOnly || undo.readOnly || backlog.readOnly;
}

void TDB2::dump() {
  if (!context.config.getBoolean("debug")) return;
  for (TF2* file : {&pending, &completed, &undo, &backlog}) context.debug(file->dump());
  context.debug(" ");
}

void TDB2::clear() {
  for (TF2* file : {&pending, &completed, &undo, &backlog}) file->clear();
  location.clear();
  nextId = 1;
  _movedToPending.clear();
  _movedToCompleted = false;
  _afterCommit.clear();
}

DataLock TDB2::lock_data() {
  return DataLock(pending.folder(), context.config.getBoolean("locking"));
}
