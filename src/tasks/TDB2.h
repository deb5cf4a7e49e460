// The task database of one run: the four data files of the data folder (pending.data,
// completed.data, undo.data, backlog.data), each a TF2 that reads its file on first use, queues
// what the run adds or changes, and writes it back once at the end. Rewrites replace a file
// through a synced temporary file, appends are rolled back when they fail, and with `locking` on
// every read and every commit holds the folder's lock file "<data>/.lock", so a crash or a
// concurrent run never leaves a data file empty, cut short or missing a task.
#pragma once

#include <csignal>
#include <cstddef>
#include <ctime>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "tasks/TF2.h"
#include "tasks/Task.h"

/// Holds the exclusive lock of "<folder>/.lock" while it lives (blocking fcntl lock, the file
/// created when missing). Guards on the same folder nest within the process and share one
/// descriptor, so an inner guard never drops the outer one's lock. A disabled guard, or one
/// whose lock file cannot be opened (a read-only folder), holds nothing.
class DataLock {
 public:
  /// Locks the folder when `enabled`; waits for other processes.
  DataLock(const std::string& folder, bool enabled);
  /// Releases this guard's share of the lock.
  ~DataLock();
  DataLock(const DataLock&) = delete;
  DataLock& operator=(const DataLock&) = delete;

  /// True when this guard holds (a share of) the lock.
  bool held() const { return _held; }

 private:
  std::string _folder;
  bool _held{false};
};

/// Ignores the signals that would cut the writing of the data files short (hang-up, interrupt,
/// broken pipe, terminate, the two user signals, a file-size limit reached) while it lives, then
/// sets them back to their default action, however the writing ends. Past a size limit the write
/// then fails with its error and is cut back like any other failed write.
class SignalsIgnored {
 public:
  SignalsIgnored() {
    for (int signal : kSignals) std::signal(signal, SIG_IGN);
  }
  ~SignalsIgnored() {
    for (int signal : kSignals) std::signal(signal, SIG_DFL);
  }
  SignalsIgnored(const SignalsIgnored&) = delete;
  SignalsIgnored& operator=(const SignalsIgnored&) = delete;

 private:
  static constexpr int kSignals[] = {SIGHUP, SIGINT, SIGPIPE, SIGTERM, SIGUSR1, SIGUSR2, SIGXFSZ};
};

/// A set of hashes in one flat table (open addressing), cheaper to fill and to ask than a set
/// of nodes. It may answer yes for a hash never added (0 and 1 are kept as one), never no for
/// one added: for a check that an exact lookup follows.
class HashFilter {
 public:
  /// Room for `count` hashes before the table grows.
  explicit HashFilter(std::size_t count) { reset(count); }
  void insert(std::size_t hash) {
    if ((_count + 1) * 2 > _slots.size()) grow();
    place(stored(hash));
  }
  bool mayContain(std::size_t hash) const {
    const std::size_t value = stored(hash);
    for (std::size_t i = value & _mask;; i = (i + 1) & _mask) {
      if (_slots[i] == value) return true;
      if (_slots[i] == 0) return false;
    }
  }
  bool empty() const { return _count == 0; }

 private:
  static std::size_t stored(std::size_t hash) { return hash ? hash : 1; }
  void reset(std::size_t count) {
    std::size_t size = 16;
    while (size < count * 2) size *= 2;
    _slots.assign(size, 0);
    _mask = size - 1;
    _count = 0;
  }
  void place(std::size_t value) {
    for (std::size_t i = value & _mask;; i = (i + 1) & _mask) {
      if (_slots[i] == value) return;
      if (_slots[i] == 0) {
        _slots[i] = value;
        ++_count;
        return;
      }
    }
  }
  void grow() {
    const std::vector<std::size_t> old = std::move(_slots);
    reset(old.size());
    for (const std::size_t value : old)
      if (value) place(value);
  }

  std::vector<std::size_t> _slots;
  std::size_t _mask{0};
  std::size_t _count{0};
};

/// The task database of the run: the four data files, the working-id counter and the tasks
/// changed in this run. A member of the context.
class TDB2 {
 public:
  /// Four empty files; pending.data assigns ids and scans dependencies; `nextId` is 1.
  TDB2();
  TDB2(const TDB2&) = delete;
  TDB2& operator=(const TDB2&) = delete;

  /// Sets `location` and the paths and read-only flags of the four files.
  void set_location(const std::string& dir);
  /// Validates (with defaults), runs the on-add hooks when `addToBacklog`, and stores a new
  /// task. Throws "Cannot add task because the uuid '{1}' is not unique." for a uuid that holds
  /// a working id in pending.data.
  void add(Task& task, bool addToBacklog = true);
  /// Validates, runs the on-modify hooks when `addToBacklog`, and stores a changed task.
  void modify(Task& task, bool addToBacklog = true);
  /// The storing step of add and modify: the task in its file, the undo lines and, when
  /// `addToBacklog`, the backlog line. Throws when a change finds the stored task in neither
  /// file's list.
  void update(Task& task, bool addToBacklog, bool addition);
  /// Writes the four files; signals that would interrupt it are ignored meanwhile.
  void commit();
  /// True when a file has changes waiting for the next commit.
  bool changing() const;
  /// Runs the step once the next commit has written every file (not when it fails), for what
  /// may only be said of a stored change, such as the id the file gave a new task.
  void after_commit(std::function<void()> step);
  /// Fills `changes` with this run's additions and changes.
  void gather_changes();
  /// Replaces `out` by `changes`.
  void get_changes(std::vector<Task>& out);
  /// Garbage collection: moves tasks between the two task files by status, un-waits tasks whose
  /// wait date has passed and renumbers the pending tasks. Returns 0. When the command will
  /// read the task lists anyway (`listsWillBeRead`), the raw check that nothing would move,
  /// which spares other commands the parse, is skipped as a cost of its own.
  int gc(bool listsWillBeRead = false);
  /// The task with the working id, pending.data first; false when none has it.
  bool get(int id, Task& out);
  /// The first task whose uuid the text abbreviates, pending.data first.
  bool get(const std::string& uuid, Task& out);
  /// True when a task of either file has exactly this uuid.
  bool has(const std::string& uuid);
  /// Every task of pending.data, then of completed.data.
  std::vector<Task> all_tasks();
  /// The open tasks of pending.data with the same parent, other than the task.
  std::vector<Task> siblings(Task& task);
  /// The open tasks of pending.data whose parent is the task.
  std::vector<Task> children(Task& task);
  /// The uuid of a working id, or the empty text.
  std::string uuid(int id);
  /// The working id of a uuid, or 0.
  int id(const std::string& uuid);
  /// As verifyUniqueUUID, for an addition: the first one of a run answers from the raw lines
  /// when it can, setting `nextId` as loading pending.data would.
  bool uniqueForAddition(const std::string& uuid);
  /// The counts of the project's open (pending, waiting) and completed tasks over both files
  /// and this run's additions, from the raw lines of a file not yet parsed; false when a line
  /// or a status cannot be read so, and the tasks must be parsed.
  bool projectProgress(const std::string& project, int& remaining, int& done);
  /// True when no task of pending.data holds a working id under this uuid.
  bool verifyUniqueUUID(const std::string& uuid);
  /// Returns `nextId`, then increases it.
  int next_id();
  /// The last working id handed out.
  int latest_id();
  /// True when any of the four files is read-only.
  bool read_only();
  /// Queues the status lines of the four files as debug lines when `debug` is on.
  void dump();
  /// Forgets everything loaded or queued (the paths stay), empties `location`, resets `nextId`.
  void clear();
  /// A guard holding the data folder's lock when `locking` is on, for code that writes the data
  /// files itself.
  DataLock lock_data();

  /// The undo command: reverts the last transaction of undo.data and rewrites the files.
  void revert();
  /// Under the lock, drops the last transactions of undo.data that never reached the task files
  /// (a run killed between its journals and its task files), with their backlog.data lines:
  /// those whose task the files hold as it was before them, or not at all for an addition.
  /// Reads only the journal's tail unless its last transaction is such a leftover.
  void settleJournals();
  /// Takes the last transaction off the undo lines, giving its uuid, time, new and old lines.
  void revert_undo(std::vector<std::string>& lines, std::string& uuid, std::string& when,
                   std::string& current, std::string& prior);
  /// Shows the change in the style of the setting `undo.style`.
  void show_diff(const std::string& current, const std::string& prior, const std::string& when);
  /// Reverts the task's line in the pending.data lines.
  void revert_pending(std::vector<std::string>& pendingLines, const std::string& uuid,
                      const std::string& prior);
  /// Reverts the task's line in the completed.data lines, moving it to the pending lines when it
  /// belongs there.
  void revert_completed(std::vector<std::string>& pendingLines,
                        std::vector<std::string>& completedLines, const std::string& uuid,
                        const std::string& prior);
  /// Corrects the backlog.data lines; throws when the change was already synchronised.
  void revert_backlog(std::vector<std::string>& backlogLines, const std::string& uuid,
                      const std::string& current, const std::string& prior);

  /// pending.data.
  TF2 pending;
  /// completed.data.
  TF2 completed;
  /// undo.data, used through its lines.
  TF2 undo;
  /// backlog.data, used through its lines.
  TF2 backlog;
  /// The data folder as given to set_location.
  std::string location;
  /// The next working id to hand out.
  int nextId{1};
  /// The tasks added or changed in this run, as gathered by commit.
  std::vector<Task> changes;

  /// Setting debug: notes on files destroyed with unwritten changes.
  static bool debug_mode;

 private:
  // True when a raw line of completed.data holds a task garbage collection could move: an open
  // status, a uuid that also stands in pending.data, or a line it cannot read without parsing.
  // With `confirm` off, a likely uuid match counts without the exact lookup (pending.data may
  // not be loaded yet).
  bool completedMayMove(const HashFilter& pendingHashes, bool confirm = true);
  // True when a raw line of pending.data holds a task collection would change or move (a
  // closed status, a wait that has passed, a line it cannot read without parsing); the uuid of
  // every line read goes into the filter.
  bool pendingMayChange(HashFilter& pendingHashes, time_t when);

  // What one garbage collection decided: the pending tasks that leave, the fate of each
  // completed task, and which of the two lists change.
  struct GcPlan {
    enum Fate : char { stays, movesIn, goes };
    std::vector<std::size_t> movingOut;
    // Pending copies of a uuid that completed.data holds too and whose completed copy wins:
    // dropped when that copy is closed, staying (not moving out) when it is open.
    std::vector<std::size_t> dropped;
    std::vector<std::size_t> staying;
    // The tasks of completed.data; null when collection does not need to read that file.
    std::vector<Task>* completedTasks{nullptr};
    std::vector<char> fates;
    bool pendingChanged{false};
    bool completedChanged{false};
  };
  // What the raw lines of completed.data say without pending.data: whether one may move on its
  // own (an open status, a line that needs parsing), and the hash of every other line's uuid.
  // Read on a thread of its own while pending.data loads.
  struct CompletedGlance {
    bool taken{false};
    bool mayMove{false};
    std::vector<std::size_t> hashes;
  };
  void glanceAtCompleted(CompletedGlance& glance, bool locking);
  void collectGarbage(bool listsWillBeRead);
  // Un-waits the pending tasks that are due to, notes the closed ones that leave, and hashes
  // every pending uuid.
  void classifyPending(GcPlan& plan, HashFilter& pendingHashes, time_t when,
                       const TF2::LoadNotes& notes);
  // Decides each completed task's fate, reading completed.data only when a task may move.
  void classifyCompleted(GcPlan& plan, const HashFilter& pendingHashes, time_t when,
                         const CompletedGlance& glance);
  // Settles the pending copies that lost to a completed twin; the positions that leave.
  std::vector<std::size_t> settleTwins(GcPlan& plan);
  // Moves the tasks into their new lists and renumbers pending.data when it changed.
  void rebuild(GcPlan& plan);
  void commitFiles();
  // Makes this run's journal lines of the tasks a merge changed tell what is stored: the state
  // before the commit as "old", the merged states as "new" and in the backlog.
  void journalMerges();
  void commitTaskFiles();
  // The journal appends, written and synced on a thread while a task file's new copy is
  // written; set only while the task files commit.
  class Journals;
  Journals* _journals{nullptr};
  friend class TF2;
  // Waits for those appends, throwing the failure of the one that failed.
  void awaitJournals();
  void removeLeftovers();

  // Steps run once the commit has written every file.
  std::vector<std::function<void()>> _afterCommit;

  // Uuids of tasks that garbage collection moved from completed.data into pending.data; they
  // must stay in completed.data until pending.data holds them.
  std::unordered_set<std::string> _movedToPending;
  // Garbage collection moved tasks from pending.data into completed.data.
  bool _movedToCompleted{false};
};
