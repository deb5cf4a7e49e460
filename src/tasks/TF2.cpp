#include "tasks/TF2.h"

// One data file: reading, working ids, lookups and the dependency scan. Writing lives in
// TF2Write.cpp.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "app/Context.h"
#include "foundation/Parallel.h"
#include "foundation/Timer.h"
#include "foundation/pages.h"
#include "foundation/text.h"
#include "tasks/FileDisplay.h"
#include "tasks/LineFormat.h"
#include "tasks/TDB2.h"

namespace {

bool lockingOn() { return context.config.getBoolean("locking"); }

bool importing() { return context.cli2.getCommand(true) == "import"; }

// Calls visit with each uuid of a depends value, as getDependencies lists them.
template <typename Visit>
void forEachListed(std::string_view list, Visit visit) {
  if (!list.empty()) forEachPiece(list, visit);
}

// Calls visit with each uuid of the task's depends.
template <typename Visit>
void forEachDependency(const Task& task, Visit visit) {
  forEachListed(task.get_ref("depends"), visit);
}

bool closedCode(char code) { return code == 'c' || code == 'd'; }

// What loading notes of one task while it is at hand: the `std::hash` of its uuid, the hash of
// its index key (UuidIndex::hashOf), its status letter, whether it depends on others.
struct TaskNote {
  std::size_t hash{0};
  std::size_t key{0};
  char status{'?'};
  bool depends{false};
};

// The depends values of one chunk's tasks that have the attribute, in line order: value k ends
// at ends[k] in `text` and belongs to line lines[k].
struct DependencyNotes {
  std::vector<std::size_t> lines;
  std::vector<std::size_t> ends;
  std::string text;
};

// What a parse on the pool notes of each line, so that numbering the tasks afterwards reads no
// task: its TaskNote, and its uuid when that is 36 bytes long (`uuidNoted`), 36 bytes a line in
// `uuids`. When the file's dependencies are scanned, each chunk's depends values too;
// `dependenciesNoted` is false when a chunk could not note them.
struct LineNotes {
  static constexpr std::size_t kUuidLength = IdIndex::kUuidLength;
  std::vector<TaskNote> tasks;
  std::vector<char> uuidNoted;
  std::unique_ptr<char[]> uuids;
  std::vector<DependencyNotes> dependencies;
  bool dependenciesNoted{false};

  // The uuid noted for line i, which uuidNoted must mark.
  std::string_view uuid(std::size_t i) const {
    return std::string_view(uuids.get() + i * kUuidLength, kUuidLength);
  }
};

// The dependency scan of a load, from the depends values the parse noted: the named uuids are
// found as the tasks are numbered, by the uuids at hand there, so that the scan reads no task
// but to mark it. A file parsed on the pool from its first line, every line by a worker.
class NotedDependencies {
 public:
  static constexpr std::size_t kUnseen = static_cast<std::size_t>(-1);

  explicit NotedDependencies(const std::vector<DependencyNotes>& chunks)
      : _chunks(chunks), _hashes(count(chunks) * 2) {
    forEachValue([&](std::size_t, std::string_view list) {
      forEachListed(list, [&](std::string_view uuid) {
        if (_named.emplace(uuid, kUnseen).second)
          _hashes.insert(std::hash<std::string_view>()(uuid));
      });
    });
    _unresolved = _named.size();
  }

  /// The hashes of the uuids named: offering a task whose uuid's `std::hash` it lacks does
  /// nothing.
  const HashFilter& wanted() const { return _hashes; }

  /// The task at the position, in list order, with its uuid and that uuid's `std::hash`.
  void offer(std::size_t position, std::string_view uuid, std::size_t hash) {
    if (_unresolved == 0 || !_hashes.mayContain(hash)) return;
    auto found = _named.find(uuid);
    if (found != _named.end() && found->second == kUnseen) {
      found->second = position;
      --_unresolved;
    }
  }

  /// Marks blocked and blocking tasks; `dependents` are the positions of the noted tasks, in
  /// order. False, marking nothing, when they are not the tasks noted.
  bool settle(std::vector<Task>& tasks, const std::vector<std::size_t>& dependents,
              const std::vector<char>& statuses) const {
    if (count(_chunks) != dependents.size()) return false;
    forEachValue([&](std::size_t k, std::string_view list) {
      const std::size_t i = dependents[k];
      forEachListed(list, [&](std::string_view uuid) {
        const std::size_t position = _named.find(uuid)->second;
        if (position == kUnseen) return;
        if (closedCode(statuses[i]) || closedCode(statuses[position])) return;
        tasks[i].blocked = true;
        tasks[position].blocking = true;
      });
    });
    return true;
  }

 private:
  // Calls visit(k, value) with the k-th noted depends value, k counting over all chunks.
  template <typename Visit>
  void forEachValue(Visit visit) const {
    std::size_t k = 0;
    for (const auto& chunk : _chunks) {
      const std::string_view text = chunk.text;
      std::size_t begin = 0;
      for (const std::size_t end : chunk.ends) {
        visit(k++, text.substr(begin, end - begin));
        begin = end;
      }
    }
  }

  static std::size_t count(const std::vector<DependencyNotes>& chunks) {
    std::size_t total = 0;
    for (const auto& chunk : chunks) total += chunk.ends.size();
    return total;
  }

  const std::vector<DependencyNotes>& _chunks;
  std::unordered_map<std::string_view, std::size_t> _named;
  HashFilter _hashes;
  std::size_t _unresolved{0};
};

TaskNote noteOf(const Task& task) {
  const std::string_view uuid = task.get_ref("uuid");
  return {std::hash<std::string_view>()(uuid), UuidIndex::hashOf(uuid), TF2::statusCode(task),
          task.has("depends")};
}

[[noreturn]] void refuseDamaged(const std::string& problem) {
  throw "This task line is damaged: " + problem;
}

}  // namespace

std::vector<std::string> TF2::dateNames() {
  std::vector<std::string> names;
  for (const auto& [name, type] : Task::attributes)
    if (type == "date") names.push_back(name);
  return names;
}

namespace {

// What checking stored tasks found of the names at an attribute map's fixed places, held by one
// reader from task to task: the same few names come back in every task.
class NameChecks {
 public:
  enum Found : char { unseen, undated, date, refused };

  Found found(int slot) const { return _bySlot[static_cast<std::size_t>(slot)]; }
  void record(int slot, Found found) { _bySlot[static_cast<std::size_t>(slot)] = found; }

 private:
  std::array<Found, AttributeName::kSlots> _bySlot{};
};

// Refuses a task read from a stored line that this program could not have written: a name the
// writer would refuse, or a date that is not epoch seconds.
void checkStored(const Task& task, const std::vector<std::string>& dates, NameChecks& checks) {
  for (const auto& [name, value] : task.data) {
    const int slot = name.slot();
    NameChecks::Found found = slot >= 0 ? checks.found(slot) : NameChecks::unseen;
    if (found == NameChecks::unseen) {
      // The dates are in name order, as the texts compare.
      found = !lineFormat::writableName(name)                              ? NameChecks::refused
              : std::binary_search(dates.begin(), dates.end(), name.str()) ? NameChecks::date
                                                                           : NameChecks::undated;
      if (slot >= 0) checks.record(slot, found);
    }
    if (found == NameChecks::refused) refuseDamaged(format("'{1}' is not an attribute name", name));
    if (found == NameChecks::date && !value.empty() && !lineFormat::isEpoch(value))
      refuseDamaged(format("the {1} date '{2}' is not a date", name, value));
  }
}

}  // namespace

bool TF2::readStored(const std::string& line, const std::vector<std::string>& dates, Task& task) {
  if (lineFormat::blank(line)) return false;
  try {
    task.parse(line);
  } catch (const std::string&) {
    // Only the other characters open the lines of the old formats.
    if (line[0] == '[' || line[0] == '{')
      throw std::string("This task line is damaged and cannot be read");
    throw;
  }
  NameChecks checks;
  checkStored(task, dates, checks);
  return true;
}

TF2::~TF2() {
  forgetDisk();
  if (dirty && TDB2::debug_mode)
    std::cout << format("Exiting with unwritten changes to {1}", file.expanded) << "\n";
}

void TF2::target(const std::string& path) {
  file = File(path);
  readOnly = file.exists() && !file.writable();
}

void TF2::has_ids() { assignsIds = true; }

void TF2::auto_dep_scan() { scansDependencies = true; }

std::vector<Task>& TF2::get_tasks() {
  if (!tasksLoaded) load_tasks();
  return tasks;
}

std::vector<std::string>& TF2::get_lines() {
  if (!linesLoaded) readLines();
  holdLines();
  return lines;
}

bool TF2::get(int id, Task& out) {
  if (!tasksLoaded) load_tasks();
  if (id <= 0) return false;
  for (std::size_t i = static_cast<std::size_t>(id) - 1; i < tasks.size(); ++i) {
    if (tasks[i].id == id) {
      out = tasks[i];
      return true;
    }
  }
  return false;
}

bool TF2::get(const std::string& uuid, Task& out) {
  if (!tasksLoaded) load_tasks();
  if (!tasksByUuid.empty() && uuid.size() == 36) {
    auto found = tasksByUuid.find(uuid);
    if (found == tasksByUuid.end()) return false;
    out = found->second;
    return true;
  }
  if (uuid.size() == 36) {
    const std::size_t position = firstWithKey(uuid);
    if (position == kNone) return false;
    out = tasks[position];
    return true;
  }
  for (const auto& task : tasks) {
    // A stored value's text is followed by a zero byte.
    const std::string_view stored = task.get_ref("uuid");
    if (closeEnough(stored.data(), stored.size(), uuid, static_cast<unsigned int>(uuid.size()))) {
      out = task;
      return true;
    }
  }
  return false;
}

bool TF2::has(const std::string& uuid) {
  if (!tasksLoaded) load_tasks();
  return findExact(uuid) != kNone;
}

std::string TF2::uuid(int id) {
  if (!tasksLoaded) load_tasks();
  return ids.uuid(id);
}

int TF2::id(std::string_view uuid) {
  // Before the file is read the map holds only this run's additions, numbered as committed.
  if (!tasksLoaded) {
    const int added = ids.id(uuid);
    if (added != 0) return added;
    // The text may lie in a task that loading replaces.
    const std::string copy(uuid);
    load_tasks();
    return ids.id(copy);
  }
  return ids.id(uuid);
}

int TF2::indexOf(std::string_view uuid) {
  std::string copy;
  if (!tasksLoaded) {
    // The text may lie in a task that loading replaces.
    copy = uuid;
    uuid = copy;
    load_tasks();
  }
  const std::size_t position = findExact(uuid);
  return position == kNone ? -1 : static_cast<int>(position);
}

void TF2::add_task(Task& task) {
  if (tasksLoaded)
    ++_addedAfterLoad;
  else
    _reshaped = true;
  tasks.push_back(task);
  if (_indexValid && _indexedCount + 1 == tasks.size()) {
    _positions.add(task.get_ref("uuid"), tasks.size() - 1);
    _indexedCount = tasks.size();
  }
  addedTasks.push_back(task);
  if (importing()) tasksByUuid.emplace(task.get("uuid"), task);

  if (task.id == 0 && task.drawsWorkingId()) {
    task.id = nextWorkingId();
    if (!tasksLoaded && assignsIds) _idsBeforeLoad = true;
  }
  const std::string uuid = task.get("uuid");
  ids.set(task.id, uuid);
  dirty = true;
}

bool TF2::modify_task(const Task& task) {
  const std::string uuid = task.get("uuid");
  if (importing()) {
    auto found = tasksByUuid.find(uuid);
    if (found != tasksByUuid.end()) found->second = task;
  }
  const std::size_t position = findExact(uuid);
  if (position == kNone) return false;
  tasks[position] = task;
  if (_changed.size() <= position) _changed.resize(tasks.size());
  _changed[position] = 1;
  modifiedTasks.push_back(task);
  dirty = true;
  return true;
}

void TF2::add_line(const std::string& line) {
  lines.push_back(line);
  addedLines.push_back(line);
  dirty = true;
}

void TF2::clear_lines() {
  lines.clear();
  forgetDisk();
  _reshaped = true;
  _fileLineCount = 0;
  dirty = true;
}

int TF2::_readingDepth = 0;

bool TF2::reading() { return _readingDepth > 0; }

namespace {

// What a worker made of one line; `later` lines are read again on the calling thread, in file
// order, so that a failure is reported as the sequential read reports it.
enum class Parsed : char { blank, task, later };

// A line read where it lies, as readStored reads it, when it is blank or a bracketed line of
// this program; any other, or one that readStored would refuse, is left for later.
Parsed readInPlace(std::string_view line, const std::vector<std::string>& dates, NameChecks& checks,
                   Task& task) {
  if (lineFormat::blank(line)) return Parsed::blank;
  if (!task.parseBracketed(line)) return Parsed::later;
  checkStored(task, dates, checks);
  return Parsed::task;
}

}  // namespace

// One load of the file, step by step: read or map the lines; parse them, one after the other
// here or on the pool; number the tasks; settle their dependencies. What numbering, the
// dependency scan and collection need of each task is noted while the task is at hand, in list
// order: reading it again later costs a cache miss or two a task. A file without ids or
// dependencies to settle (completed.data) needs none of it.
class TF2::Loader {
 public:
  explicit Loader(TF2& file) : _file(file), _noting(file.assignsIds || file.scansDependencies) {}

  // Reads the lines, or maps a large file so that each line is read where it lies by the thread
  // that parses it, instead of copied into fresh memory here first; the lock is then held until
  // every line is read. While mapped, `lines` holds only the lines that follow the file's.
  void read();
  // Below the pool's threshold the lines are parsed one after the other on this thread.
  bool pooled() const { return _pooled; }
  // Notes the tasks held before the file is read (this run's additions) and readies the lists.
  void prepare();
  // Parses each line and numbers its task before the next line is read.
  void parseSerially();
  // Parses the lines on the pool into their final places.
  void parseOnPool();
  // Numbers, in file order, the tasks the pool parsed, reading the lines it left here.
  void numberPooled();
  // Lets the file go, writes the ids drawn into the tasks and numbers the additions made before
  // the file was read after them.
  void finish();
  void settleDependencies();
  // After a damaged line: leaves what the one-by-one read would hold, the tasks before that
  // line, numbered, and gives the message with the file and the line.
  std::string failed(const std::string& message);

 private:
  // Maps the file, under its lock, for a parse on the pool: `lines` gets an empty place for each
  // line, which the parse copies in from `_unread` while `_lock` and `_mapping` live. False,
  // doing nothing, when the file is too small to share out or cannot be mapped.
  bool mapLines();
  // Mapping serves a parse on the pool; a file read otherwise holds its lines.
  void holdMapped();
  // Parses the bracketed and blank lines, in parallel, into tasks[base + i] for line i, the list
  // grown to hold them, and the notes of line i's task to position i; per line whether it was
  // blank, a task, or is left to be read again on this thread (any other line, a failure, the
  // rest of its chunk).
  void parseInPlace();
  // True when the workers read the file whole, every line a task with a uuid of the usual
  // length: the tasks are then numbered on the pool as well.
  bool parsedWhole() const;
  // Numbers the tasks the pool parsed from every line of the file, each with its uuid noted:
  // each chunk draws its ids after those of the chunks before it. The ids `_drawn` and the notes
  // of each, as numbering them one by one gives, and in `offers` the lines, in order, whose
  // uuid's hash `wanted` may hold.
  void numberTogether(const HashFilter* wanted, std::vector<std::size_t>& offers);
  // Numbers the task at `_kept`, the next one in list order, and notes it.
  void number(const TaskNote& note, std::string_view uuid);
  // Draws `count` working ids in a row; the first of them.
  int drawWorkingIds(std::size_t count);
  void writeIds();
  // The dependency scan when the parse noted no depends values to settle it with: only the
  // uuids that some task names are looked for, by the hashes of all uuids noted while each task
  // was at hand, so that a pass over a large list reads each task's attributes once.
  void scanDependencies();

  TF2& _file;
  const bool _noting;
  std::unique_ptr<DataLock> _lock;
  std::unique_ptr<MappedText> _mapping;
  std::vector<std::string_view> _unread;
  // Tasks held before the file is read: this run's additions.
  std::size_t _base{0};
  std::size_t _count{0};
  bool _pooled{false};
  bool _import{false};
  bool _gcRuns{false};
  std::size_t _kept{0};
  int _lineNumber{0};
  // Additions made before the file was read drew ids already; the file's tasks come first in
  // the file, so they are numbered from 1 and the additions after them.
  std::size_t _early{0};
  // The working ids drawn, by position from `_base`, are written into the tasks afterwards: the
  // pass over the notes then touches no task.
  std::vector<int> _drawn;
  std::vector<std::size_t> _dependents;
  std::vector<std::size_t> _keyHashes;
  std::vector<std::string> _dates;
  LineNotes _lineNotes;
  std::vector<char> _kinds;
  std::unique_ptr<NotedDependencies> _noted;
};

void TF2::load_tasks() {
  ScopedTimer timing(context.timerLoad);
  Reading parsing;
  Loader loader(*this);
  loader.read();
  try {
    loader.prepare();
    if (loader.pooled()) {
      loader.parseOnPool();
      loader.numberPooled();
    } else {
      loader.parseSerially();
    }
    loader.finish();
    loader.settleDependencies();
  } catch (const std::string& message) {
    throw loader.failed(message);
  }
  tasksLoaded = true;
}

void TF2::Loader::read() {
  TF2& f = _file;
  if (!f.linesLoaded) {
    if (!mapLines()) f.readLines();
    f.lines.insert(f.lines.end(), f.addedLines.begin(), f.addedLines.end());
  }
  _base = f.tasks.size();
  _kept = _base;
  _count = _unread.size() + f.lines.size();
  _pooled = parallel::chunksFor(_count) > 1;
}

bool TF2::Loader::mapLines() {
  TF2& f = _file;
  // Lines run to some 250 bytes: a file too small to share out is not worth mapping.
  constexpr std::uintmax_t kShortLine = 64;
  if (parallel::chunksFor(static_cast<std::size_t>(f.file.size() / kShortLine)) < 2) return false;
  // The workers get ready while the file is locked, mapped and split.
  parallel::prepare();
  auto held = std::make_unique<DataLock>(f.folder(), lockingOn());
  if (!f.file.open()) return false;
  auto mapped = std::make_unique<MappedText>(f.file.descriptor);
  std::vector<std::string_view> views;
  if (mapped->mapped()) splitLines(mapped->text(), views);
  if (parallel::chunksFor(views.size()) < 2) {
    f.file.close();
    return false;
  }
  // The parse reads the lines where they lie and keeps none; this descriptor can read them back.
  const int disk = ::fcntl(f.file.descriptor, F_DUPFD_CLOEXEC, 0);
  if (disk < 0) {
    f.file.close();
    return false;
  }
  f.forgetDisk();
  f._disk = disk;
  f._diskLength = mapped->text().size();
  f._linesOnDisk = true;
  f._stamp = FileStamp::of(f.file.descriptor);
  f.file.close();
  f.lines.clear();
  f._fileLineCount = views.size();
  f.linesLoaded = true;
  _lock = std::move(held);
  _mapping = std::move(mapped);
  _unread = std::move(views);
  return true;
}

void TF2::Loader::prepare() {
  TF2& f = _file;
  _import = importing();
  _gcRuns = context.runGc;
  _early = f._idsBeforeLoad ? f.tasks.size() : 0;
  if (f._idsBeforeLoad) (f._owner ? *f._owner : context.tdb2).nextId = 1;
  f.tasks.reserve(f.tasks.size() + _count);
  if (f.assignsIds) f.ids.reserve(_count);
  LoadNotes& notes = f._loadNotes;
  notes = LoadNotes();
  if (_noting) {
    notes.hashes.reserve(f.tasks.capacity());
    notes.statuses.reserve(f.tasks.capacity());
    _keyHashes.reserve(f.tasks.capacity());
    for (std::size_t i = 0; i < f.tasks.size(); ++i) {
      const TaskNote note = noteOf(f.tasks[i]);
      _keyHashes.push_back(note.key);
      notes.hashes.push_back(note.hash);
      notes.statuses.push_back(note.status);
      if (f.scansDependencies && note.depends) _dependents.push_back(i);
    }
  }
  _dates = dateNames();
}

void TF2::Loader::holdMapped() {
  if (_unread.empty()) return;
  TF2& f = _file;
  std::vector<std::string> all(_unread.begin(), _unread.end());
  all.insert(all.end(), std::make_move_iterator(f.lines.begin()),
             std::make_move_iterator(f.lines.end()));
  f.lines = std::move(all);
  f.forgetDisk();
  _unread.clear();
  _mapping.reset();
  _lock.reset();
}

void TF2::Loader::parseSerially() {
  holdMapped();
  TF2& f = _file;
  _drawn.reserve(_count);
  for (std::size_t i = 0; i < _count; ++i) {
    ++_lineNumber;
    Task task;
    if (!readStored(f.lines[i], _dates, task)) continue;
    f.tasks.push_back(std::move(task));
    TaskNote note;
    if (_noting) note = noteOf(f.tasks.back());
    number(note, std::string_view());
  }
}

void TF2::Loader::number(const TaskNote& note, std::string_view uuid) {
  TF2& f = _file;
  if (_noting && uuid.empty()) uuid = f.tasks[_kept].get_ref("uuid");
  if (_noted) _noted->offer(_kept, uuid, note.hash);
  const int id = f.assignsIds && (!_gcRuns || !closedCode(note.status)) ? f.nextWorkingId() : 0;
  _drawn.push_back(id);
  if (_import) {
    f.tasks[_kept].id = id;
    f.tasksByUuid.emplace(f.tasks[_kept].get_ref("uuid"), f.tasks[_kept]);
  }
  if (id != 0) f.ids.set(id, uuid, note.hash);
  if (_noting) {
    LoadNotes& notes = f._loadNotes;
    notes.hashes.push_back(note.hash);
    notes.statuses.push_back(note.status);
    _keyHashes.push_back(note.key);
    if (f.scansDependencies && note.depends) _dependents.push_back(_kept);
  }
  ++_kept;
}

void TF2::Loader::parseOnPool() {
  parseInPlace();
  // Dependencies noted by the parse serve only a file the workers read whole from its top.
  const bool notedScan = _file.scansDependencies && _base == 0 && _lineNotes.dependenciesNoted &&
                         std::none_of(_kinds.begin(), _kinds.end(), [](char kind) {
                           return static_cast<Parsed>(kind) == Parsed::later;
                         });
  if (notedScan) _noted = std::make_unique<NotedDependencies>(_lineNotes.dependencies);
}

void TF2::Loader::parseInPlace() {
  TF2& f = _file;
  std::vector<Task>& tasks = f.tasks;
  const std::vector<std::string>& lines = f.lines;
  const std::vector<std::string_view>& unread = _unread;
  const std::vector<std::string>& dates = _dates;
  const std::size_t base = _base;
  const std::size_t count = _count;
  LineNotes& notes = _lineNotes;
  const bool scansDependencies = f.scansDependencies;
  _kinds.assign(count, static_cast<char>(Parsed::later));
  std::vector<char>& kinds = _kinds;
  // Constructed here a page fault at a time, hundreds of thousands of tasks took longer than
  // parsing them on the pool: their room is backed on the pool first.
  tasks.reserve(base + count);
  prefaultPages(tasks.data() + tasks.size(), tasks.data() + base + count);
  tasks.resize(base + count);
  const bool noting = _noting;
  if (noting) {
    notes.tasks.resize(count);
    notes.uuidNoted.assign(count, 0);
    // Left unset here: each worker touches the part it fills.
    notes.uuids.reset(new char[count * LineNotes::kUuidLength]);
  }
  std::atomic<bool> dependenciesNoted{scansDependencies};
  if (scansDependencies) notes.dependencies.resize(parallel::chunksFor(count));
  parallel::forChunks(count, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    DependencyNotes* noted = nullptr;
    if (scansDependencies) {
      if (chunk < notes.dependencies.size())
        noted = &notes.dependencies[chunk];
      else
        dependenciesNoted = false;
    }
    NameChecks checks;
    // The mapped pages read are given back as the chunk goes: left mapped, a whole file of them
    // would count towards the run's memory. In steps well below a chunk's share of a large file,
    // or every chunk holds all of its share until it ends.
    constexpr std::size_t kReleaseStep = std::size_t{1} << 18;
    const char* unreleased = begin < unread.size() ? unread[begin].data() : nullptr;
    bool failed = false;
    for (std::size_t i = begin; i < end; ++i) {
      const std::string_view line =
          i < unread.size() ? unread[i] : std::string_view(lines[i - unread.size()]);
      // Lines that may take paths that consult settings, and after a failure the rest of the
      // chunk (the calling thread stops at the failing line), are left to the calling thread.
      Parsed kind = Parsed::later;
      if (!failed) {
        try {
          kind = readInPlace(line, dates, checks, tasks[base + i]);
          failed = kind == Parsed::later && !line.empty() && line[0] == '[';
        } catch (...) {
          failed = true;
        }
      }
      if (i < unread.size()) {
        const char* read = line.data() + line.size();
        if (static_cast<std::size_t>(read - unreleased) >= kReleaseStep || i + 1 == end ||
            i + 1 == unread.size()) {
          MappedText::release(unreleased, read);
          unreleased = read;
        }
      }
      if (kind == Parsed::later) continue;
      try {
        Task& task = tasks[base + i];
        const bool parsed = kind == Parsed::task;
        // Noted while the task is at hand, for the id map, the dependency scan and collection.
        if (parsed && noting) {
          notes.tasks[i] = noteOf(task);
          if (noted && notes.tasks[i].depends) {
            noted->text += task.get_ref("depends");
            noted->lines.push_back(i);
            noted->ends.push_back(noted->text.size());
          }
          const std::string_view uuid = task.get_ref("uuid");
          if (uuid.size() == LineNotes::kUuidLength) {
            std::memcpy(notes.uuids.get() + i * LineNotes::kUuidLength, uuid.data(),
                        LineNotes::kUuidLength);
            notes.uuidNoted[i] = 1;
          }
        }
        kinds[i] = static_cast<char>(parsed ? Parsed::task : Parsed::blank);
      } catch (...) {
        failed = true;
      }
    }
  });
  notes.dependenciesNoted = dependenciesNoted;
}

bool TF2::Loader::parsedWhole() const {
  return !_import &&
         std::all_of(_kinds.begin(), _kinds.end(),
                     [](char kind) { return static_cast<Parsed>(kind) == Parsed::task; }) &&
         (!_noting || std::all_of(_lineNotes.uuidNoted.begin(), _lineNotes.uuidNoted.end(),
                                  [](char uuidNoted) { return uuidNoted != 0; }));
}

void TF2::Loader::numberPooled() {
  TF2& f = _file;
  _drawn.reserve(_count);
  // Only the offers to the dependency scan, few and in order, are made here.
  if (parsedWhole()) {
    std::vector<std::size_t> offers;
    numberTogether(_noted ? &_noted->wanted() : nullptr, offers);
    for (const std::size_t i : offers)
      _noted->offer(_base + i, _lineNotes.uuid(i), _lineNotes.tasks[i].hash);
    _kept = _base + _count;
    _lineNumber = static_cast<int>(_count);
    return;
  }
  for (std::size_t i = 0; i < _count; ++i) {
    ++_lineNumber;
    const auto kind = static_cast<Parsed>(_kinds[i]);
    if (kind == Parsed::blank) continue;
    Task& slot = f.tasks[_base + i];
    if (kind == Parsed::later &&
        !readStored(i < _unread.size() ? std::string(_unread[i]) : f.lines[i - _unread.size()],
                    _dates, slot))
      continue;
    TaskNote note;
    std::string_view uuid;
    if (_noting && kind == Parsed::task) {
      note = _lineNotes.tasks[i];
      if (_lineNotes.uuidNoted[i]) uuid = _lineNotes.uuid(i);
    }
    if (_kept != _base + i) f.tasks[_kept] = std::move(slot);
    if (_noting && kind == Parsed::later) note = noteOf(f.tasks[_kept]);
    number(note, uuid);
  }
}

void TF2::Loader::numberTogether(const HashFilter* wanted, std::vector<std::size_t>& offers) {
  TF2& f = _file;
  const std::size_t base = _base;
  const std::size_t count = f.tasks.size() - base;
  const LineNotes& lineNotes = _lineNotes;
  const bool assignsIds = f.assignsIds;
  const bool scansDependencies = f.scansDependencies;
  const bool noting = _noting;
  const bool gcRuns = _gcRuns;
  const auto takesId = [&](std::size_t i) {
    return assignsIds && (!gcRuns || !closedCode(lineNotes.tasks[i].status));
  };
  // The chunks of both passes are the same: one count, one split.
  const std::size_t chunks = parallel::chunksFor(count);
  std::vector<std::size_t> before(chunks + 1, 0);
  if (assignsIds)
    parallel::forChunks(count, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
      std::size_t drawing = 0;
      for (std::size_t i = begin; i < end; ++i) drawing += takesId(i) ? 1 : 0;
      before[chunk + 1] = drawing;
    });
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) before[chunk + 1] += before[chunk];
  const std::size_t drawing = before[chunks];
  const int first = drawing > 0 ? drawWorkingIds(drawing) : 0;
  IdIndex& ids = f.ids;
  if (drawing > 0) ids.reserveRun(drawing, first + static_cast<int>(drawing) - 1);

  std::vector<int>& drawn = _drawn;
  LoadNotes& notes = f._loadNotes;
  std::vector<std::size_t>& keyHashes = _keyHashes;
  drawn.assign(count, 0);
  if (noting) {
    notes.hashes.resize(base + count);
    notes.statuses.resize(base + count);
    keyHashes.resize(base + count);
  }
  std::vector<std::vector<std::size_t>> dependentsOf(chunks);
  std::vector<std::vector<std::size_t>> offersOf(chunks);
  if (noting)
    parallel::forChunks(count, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
      std::size_t next = before[chunk];
      for (std::size_t i = begin; i < end; ++i) {
        const TaskNote& note = lineNotes.tasks[i];
        if (takesId(i)) {
          const int id = first + static_cast<int>(next);
          ids.place(next++, id, lineNotes.uuid(i), note.hash);
          drawn[i] = id;
        }
        notes.hashes[base + i] = note.hash;
        notes.statuses[base + i] = note.status;
        keyHashes[base + i] = note.key;
        if (scansDependencies && note.depends) dependentsOf[chunk].push_back(base + i);
        if (wanted && wanted->mayContain(note.hash)) offersOf[chunk].push_back(i);
      }
    });
  for (const auto& chunk : dependentsOf)
    _dependents.insert(_dependents.end(), chunk.begin(), chunk.end());
  for (const auto& chunk : offersOf) offers.insert(offers.end(), chunk.begin(), chunk.end());
}

int TF2::Loader::drawWorkingIds(std::size_t count) {
  TDB2& owner = _file._owner ? *_file._owner : context.tdb2;
  const int first = owner.nextId;
  owner.nextId += static_cast<int>(count);
  return first;
}

void TF2::Loader::writeIds() {
  TF2& f = _file;
  // Tasks read fresh carry no id: a file without ids has nothing to write.
  if (!f.assignsIds) return;
  parallel::forChunks(_drawn.size(), [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) f.tasks[_base + k].id = _drawn[k];
  });
}

void TF2::Loader::finish() {
  TF2& f = _file;
  _mapping.reset();
  _lock.reset();
  if (_pooled) f.tasks.resize(_kept);
  writeIds();
  // The stored copies of additions carry no id; the map holds the ones they drew.
  for (std::size_t i = 0; i < _early; ++i) {
    const std::string_view uuid = f.tasks[i].get_ref("uuid");
    if (f.ids.id(uuid) != 0) f.ids.set(f.nextWorkingId(), uuid);
  }
  f._idsBeforeLoad = false;
  f.forgetIndex();
  f._keyHashes = std::move(_keyHashes);
}

void TF2::Loader::settleDependencies() {
  TF2& f = _file;
  if (!f.scansDependencies) return;
  const LoadNotes& notes = f._loadNotes;
  if (!(_noted && _noted->settle(f.tasks, _dependents, notes.statuses))) scanDependencies();
}

void TF2::Loader::scanDependencies() {
  std::vector<Task>& tasks = _file.tasks;
  const std::vector<std::size_t>& hashes = _file._loadNotes.hashes;
  const std::vector<char>& statuses = _file._loadNotes.statuses;
  const std::vector<std::size_t>& dependents = _dependents;
  const auto closed = [&](std::size_t position) { return closedCode(statuses[position]); };
  // The uuids are views into the depends values, which nothing changes during the scan.
  std::unordered_map<std::string_view, std::size_t> named;
  HashFilter namedHashes(dependents.size() * 2);
  for (const std::size_t i : dependents) {
    forEachDependency(tasks[i], [&](std::string_view uuid) {
      namedHashes.insert(std::hash<std::string_view>()(uuid));
      named.emplace(uuid, kNone);
    });
  }
  if (named.empty()) return;

  std::size_t unresolved = named.size();
  for (std::size_t i = 0; i < hashes.size() && unresolved > 0; ++i) {
    if (!namedHashes.mayContain(hashes[i])) continue;
    auto found = named.find(tasks[i].get_ref("uuid"));
    if (found != named.end() && found->second == kNone) {
      found->second = i;
      --unresolved;
    }
  }

  for (const std::size_t i : dependents) {
    Task& task = tasks[i];
    forEachDependency(task, [&](std::string_view uuid) {
      const std::size_t position = named[uuid];
      if (position == kNone) return;
      if (closed(i) || closed(position)) return;
      task.blocked = true;
      tasks[position].blocking = true;
    });
  }
}

std::string TF2::Loader::failed(const std::string& message) {
  TF2& f = _file;
  if (_pooled && f.tasks.size() > _kept) f.tasks.resize(_kept);
  writeIds();
  f._loadNotes = LoadNotes();
  f._keyHashes.clear();
  return message + format(" in {1} at line {2}", f.file.expanded, _lineNumber);
}

void TF2::load_lines() { readLines(); }

char TF2::statusCode(const Task& task) {
  const std::string_view status = task.get_ref("status");
  if (status == "pending") return 'p';
  if (status == "recurring") return 'r';
  if (status == "waiting") return 'w';
  if (status == "completed") return 'c';
  if (status == "deleted") return 'd';
  return '?';
}

TF2::LoadNotes TF2::takeLoadNotes() {
  LoadNotes notes = std::move(_loadNotes);
  _loadNotes = LoadNotes();
  if (notes.hashes.size() != tasks.size() || notes.statuses.size() != tasks.size())
    return LoadNotes();
  return notes;
}

namespace {

// Constant-initialised, so it is valid before any dynamic initialiser that installs one.
const FileDisplay* installedFileDisplay = nullptr;

}  // namespace

const FileDisplay* fileDisplay() { return installedFileDisplay; }

const FileDisplay* installFileDisplay(const FileDisplay* display) {
  const FileDisplay* previous = installedFileDisplay;
  installedFileDisplay = display;
  return previous;
}

std::string TF2::dump() {
  const FileDisplay* display = fileDisplay();
  if (!display) return std::string();
  FileStatus status;
  const std::string& path = file.expanded;
  const auto slash = path.rfind('/');
  if (slash != std::string::npos) status.name = path.substr(slash + 1);
  status.readable = file.readable();
  status.writable = file.writable();
  status.dirty = dirty;
  status.tasks = tasks.size();
  status.addedTasks = addedTasks.size();
  status.modifiedTasks = modifiedTasks.size();
  status.lines = lineCount();
  status.addedLines = addedLines.size();
  return display->line(status);
}

void TF2::clear() {
  readOnly = false;
  dirty = false;
  tasksLoaded = false;
  linesLoaded = false;
  tasks.clear();
  // The import map goes too: it would otherwise answer lookups for tasks no longer held.
  tasksByUuid.clear();
  addedTasks.clear();
  modifiedTasks.clear();
  lines.clear();
  forgetDisk();
  addedLines.clear();
  ids.clear();
  _loadNotes = LoadNotes();
  _stamp = FileStamp();
  _fileLineCount = 0;
  _replaced = false;
  _idsBeforeLoad = false;
  _appendedAt = -1;
  _written = false;
  _reshaped = false;
  _addedAfterLoad = 0;
  _changed.clear();
  forgetIndex();
}

int TF2::nextWorkingId() { return _owner ? _owner->next_id() : context.tdb2.next_id(); }

std::string TF2::folder() const { return file.expanded.empty() ? std::string() : file.parent(); }

bool TF2::readDisk(DiskText& disk, std::vector<std::string_view>& views) const {
  views.clear();
  // Mapped again rather than copied into fresh memory: only appends can follow these bytes.
  auto mapped = std::make_unique<MappedText>(_disk);
  if (mapped->mapped() && mapped->text().size() >= _diskLength) {
    disk.mapping = std::move(mapped);
    splitLines(disk.mapping->text().substr(0, _diskLength), views);
    return views.size() == _fileLineCount;
  }
  std::string& text = disk.copy;
  text.assign(_diskLength, '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t got = readAt(_disk, text.data() + done, text.size() - done, done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (done == text.size()) splitLines(text, views);
  return views.size() == _fileLineCount;
}

void TF2::holdLines() {
  if (!_linesOnDisk) return;
  DiskText disk;
  std::vector<std::string_view> views;
  // Only a change made in place, which this program never makes, can fail it.
  if (!readDisk(disk, views))
    throw format("Could not read {1} again: it was changed in place during this run.",
                 file.expanded);
  std::vector<std::string> held(views.begin(), views.end());
  held.insert(held.end(), std::make_move_iterator(lines.begin()),
              std::make_move_iterator(lines.end()));
  lines = std::move(held);
  forgetDisk();
}

void TF2::forgetDisk() {
  if (_disk >= 0) ::close(_disk);
  _disk = -1;
  _diskLength = 0;
  _linesOnDisk = false;
}

void TF2::readLines() {
  forgetDisk();
  DataLock lock(folder(), lockingOn());
  if (!file.open()) return;
  file.read(lines);
  _stamp = FileStamp::of(file.descriptor);
  file.close();
  _fileLineCount = lines.size();
  linesLoaded = true;
}

bool TF2::anyRawLine(const std::function<bool(std::string_view)>& test) {
  if (linesLoaded) {
    holdLines();
    for (const auto& line : lines)
      if (test(line)) return true;
    return false;
  }
  DataLock lock(folder(), lockingOn());
  if (!file.open()) return false;
  const bool found = file.scanLines(test);
  file.close();
  return found;
}

bool TF2::rawBlocks(const std::function<bool(const std::vector<std::string_view>&)>& visit,
                    bool& stopped, FileStamp* stamp) {
  stopped = false;
  if (linesLoaded) {
    holdLines();
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    stopped = visit(views);
    return true;
  }
  DataLock lock(folder(), lockingOn());
  if (!file.open()) return false;
  stopped = file.scanBlocks(visit);
  if (stamp) *stamp = FileStamp::of(file.descriptor);
  file.close();
  return true;
}

void TF2::rebuildIndex() {
  if (_keyHashes.size() > tasks.size()) _keyHashes.clear();
  _positions.build(tasks, _keyHashes);
  _indexedCount = tasks.size();
  _indexValid = true;
}

void TF2::forgetIndex() {
  _positions.clear();
  _keyHashes.clear();
  _indexedCount = 0;
  _indexValid = false;
}

std::size_t TF2::firstWithKey(std::string_view uuid) {
  if (!_indexValid || _indexedCount != tasks.size()) rebuildIndex();
  bool stale = false;
  const std::size_t position = _positions.find(uuid, tasks, stale);
  if (!stale) return position;
  // The list is handed out by reference; an entry that no longer fits means it was reshaped,
  // and the hashes loading noted may no longer stand where they were.
  _keyHashes.clear();
  rebuildIndex();
  return _positions.find(uuid, tasks, stale);
}

std::size_t TF2::findExact(std::string_view uuid) {
  const std::size_t first = firstWithKey(uuid);
  if (first == kNone) return kNone;
  // Every exact match shares the key, so none stands before the first holder of the key.
  for (std::size_t i = first; i < tasks.size(); ++i)
    if (tasks[i].get_ref("uuid") == uuid) return i;
  return kNone;
}

void TF2::replaceTasks(std::vector<Task>&& list) {
  if (&list != &tasks) tasks = std::move(list);
  _reshaped = true;
  forgetIndex();
  tasksLoaded = true;
  dirty = true;
  _replaced = true;
}

bool TF2::fieldValue(const std::string& line, std::string_view name, std::string_view& value) {
  return lineFormat::lastValue(line, name, value);
}

void IdIndex::reserve(std::size_t count) {
  _texts.reserve(_texts.size() + count * 36);
  _byId.reserve(_byId.size() + count + 1);
  _records.reserve(_records.size() + count);
}

std::size_t IdIndex::find(std::string_view uuid, std::size_t hash) const {
  const std::size_t mask = _slots.size() - 1;
  const auto low = static_cast<std::uint32_t>(hash);
  for (std::size_t i = low & mask;; i = (i + 1) & mask) {
    const Slot& slot = _slots[i];
    if (slot.text.offset == kAbsent || (slot.hash == low && view(slot.text) == uuid)) return i;
  }
}

void IdIndex::set(int id, std::string_view uuid) {
  set(id, uuid, std::hash<std::string_view>()(uuid));
}

void IdIndex::set(int id, std::string_view uuid, std::size_t hash) {
  if (id < 0) return;
  const Text text{static_cast<std::uint32_t>(_texts.size()),
                  static_cast<std::uint32_t>(uuid.size())};
  _texts.append(uuid);
  _records.push_back({text, static_cast<std::uint32_t>(hash), id});
  const auto position = static_cast<std::size_t>(id);
  if (position >= _byId.size()) _byId.resize(position + 1);
  _byId[position] = text;
}

void IdIndex::reserveRun(std::size_t count, int last) {
  _runRecords = _records.size();
  _runTexts = _texts.size();
  _records.resize(_records.size() + count);
  _texts.resize(_texts.size() + count * kUuidLength);
  if (last >= 0 && static_cast<std::size_t>(last) >= _byId.size())
    _byId.resize(static_cast<std::size_t>(last) + 1);
}

void IdIndex::place(std::size_t k, int id, std::string_view uuid, std::size_t hash) {
  const Text text{static_cast<std::uint32_t>(_runTexts + k * kUuidLength),
                  static_cast<std::uint32_t>(kUuidLength)};
  std::memcpy(&_texts[text.offset], uuid.data(), kUuidLength);
  _records[_runRecords + k] = {text, static_cast<std::uint32_t>(hash), id};
  _byId[static_cast<std::size_t>(id)] = text;
}

std::string IdIndex::uuid(int id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= _byId.size()) return std::string();
  const Text& text = _byId[static_cast<std::size_t>(id)];
  return text.offset == kAbsent ? std::string() : std::string(view(text));
}

int IdIndex::id(std::string_view uuid) const {
  index();
  if (_slots.empty()) return 0;
  const Slot& slot = _slots[find(uuid, std::hash<std::string_view>()(uuid))];
  return slot.text.offset == kAbsent ? 0 : slot.id;
}

void IdIndex::index() const {
  if (_indexed.load(std::memory_order_acquire) == _records.size()) return;
  // The sort keys of a report ask for ids on several threads.
  std::lock_guard<std::mutex> guard(_indexing);
  const std::size_t from = _indexed.load(std::memory_order_relaxed);
  if (from == _records.size()) return;
  std::size_t size = _slots.empty() ? 16 : _slots.size();
  while (size < (_used + _records.size() - from) * 2) size *= 2;
  // One table of the final size: doubling up to it would fill every smaller one on the way.
  if (size != _slots.size()) grow(size);
  for (std::size_t r = from; r < _records.size(); ++r) {
    const Slot& record = _records[r];
    Slot& slot = _slots[find(view(record.text), record.hash)];
    if (slot.text.offset == kAbsent) {
      slot.text = record.text;
      slot.hash = record.hash;
      ++_used;
    }
    slot.id = record.id;
  }
  _indexed.store(_records.size(), std::memory_order_release);
}

void IdIndex::clear() {
  _texts.clear();
  _byId.clear();
  _records.clear();
  _slots.clear();
  _used = 0;
  _indexed.store(0, std::memory_order_relaxed);
}

void IdIndex::grow(std::size_t size) const {
  std::vector<Slot> old = std::move(_slots);
  _slots.assign(size, Slot());
  const std::size_t mask = _slots.size() - 1;
  for (const Slot& entry : old) {
    if (entry.text.offset == kAbsent) continue;
    std::size_t i = entry.hash & mask;
    while (_slots[i].text.offset != kAbsent) i = (i + 1) & mask;
    _slots[i] = entry;
  }
}

namespace {

// Index keys: uuids compare without regard to case, and a 36-character text also abbreviates any
// longer uuid it begins, so the key is the lower-cased first 36 characters.
constexpr std::size_t kKeyLength = 36;

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool UuidIndex::sameKey(std::string_view a, std::string_view b) {
  const std::size_t length = std::min(a.size(), kKeyLength);
  if (std::min(b.size(), kKeyLength) != length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (a[i] != b[i] && lowered(a[i]) != lowered(b[i])) return false;
  return true;
}

std::size_t UuidIndex::hashOf(std::string_view uuid) {
  char key[kKeyLength];
  const std::size_t length = std::min(uuid.size(), kKeyLength);
  for (std::size_t i = 0; i < length; ++i) key[i] = lowered(uuid[i]);
  return std::hash<std::string_view>()(std::string_view(key, length));
}

void UuidIndex::clear() {
  _slots.clear();
  _used = 0;
}

void UuidIndex::build(const std::vector<Task>& tasks) { build(tasks, {}); }

void UuidIndex::build(const std::vector<Task>& tasks, const std::vector<std::size_t>& hashes) {
  std::size_t size = 16;
  while (size < tasks.size() * 2) size *= 2;
  _slots.assign(size, Slot());
  _used = 0;
  const std::size_t mask = size - 1;
  for (std::size_t position = 0; position < tasks.size(); ++position) {
    const std::size_t hash =
        position < hashes.size() ? hashes[position] : hashOf(tasks[position].get_ref("uuid"));
    std::size_t i = hash & mask;
    // A later task with the key of an earlier one is not recorded: the first one is found.
    // The task's own uuid is read only when another entry has the same hash.
    while (_slots[i].position != kNone &&
           (_slots[i].hash != hash ||
            !sameKey(tasks[_slots[i].position].get_ref("uuid"), tasks[position].get_ref("uuid"))))
      i = (i + 1) & mask;
    if (_slots[i].position != kNone) continue;
    _slots[i] = {hash, position};
    ++_used;
  }
}

void UuidIndex::add(std::string_view uuid, std::size_t position) {
  if ((_used + 1) * 2 > _slots.size()) grow();
  const std::size_t hash = hashOf(uuid);
  const std::size_t mask = _slots.size() - 1;
  std::size_t i = hash & mask;
  // Equal hashes stand for equal keys here: the earlier position stays.
  while (_slots[i].position != kNone) {
    if (_slots[i].hash == hash) return;
    i = (i + 1) & mask;
  }
  _slots[i] = {hash, position};
  ++_used;
}

std::size_t UuidIndex::find(std::string_view uuid, const std::vector<Task>& tasks,
                            bool& stale) const {
  stale = false;
  if (_slots.empty()) return kNone;
  const std::size_t hash = hashOf(uuid);
  const std::size_t mask = _slots.size() - 1;
  for (std::size_t i = hash & mask; _slots[i].position != kNone; i = (i + 1) & mask) {
    const Slot& slot = _slots[i];
    if (slot.hash != hash) continue;
    if (slot.position < tasks.size() && sameKey(tasks[slot.position].get_ref("uuid"), uuid))
      return slot.position;
    // Another key with the same hash, or an entry the list no longer fits.
    stale = true;
  }
  return kNone;
}

void UuidIndex::grow() {
  std::vector<Slot> old = std::move(_slots);
  _slots.assign(old.empty() ? 16 : old.size() * 2, Slot());
  const std::size_t mask = _slots.size() - 1;
  for (const Slot& entry : old) {
    if (entry.position == kNone) continue;
    std::size_t i = entry.hash & mask;
    while (_slots[i].position != kNone) i = (i + 1) & mask;
    _slots[i] = entry;
  }
}
