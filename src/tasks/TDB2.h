// The task database of one run: the four data files of the data folder (pending.data,
// completed.data, undo.data, backlog.data), each a TF2 that reads its file on first use, queues
// what the run adds or changes, and writes it back once at the end. Rewrites replace a file
// through a synced temporary file, appends are rolled back when they fail, and with `locking` on
// every read and every commit holds the folder's lock file "<data>/.lock", so a crash or a
// concurrent run never leaves a data file empty, cut short or missing a task.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/FS.h"
#include "tasks/Task.h"

class TDB2;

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

/// What a file was on disk (device, inode, size, change and modification times), to tell
/// whether another run changed or replaced it since this run read it.
struct FileStamp {
  /// False when the file did not exist.
  bool present{false};
  /// Device and inode: a replaced file has new ones.
  dev_t device{0};
  ino_t inode{0};
  /// Size in bytes.
  off_t size{0};
  /// Modification and status-change times in nanoseconds.
  long long mtime{0};
  long long ctime{0};

  /// The stamp of the path as it is now.
  static FileStamp of(const std::string& path);
  /// The stamp of the open file.
  static FileStamp of(int descriptor);
  /// True when every field is equal.
  bool operator==(const FileStamp& other) const;
  /// The negation of ==.
  bool operator!=(const FileStamp& other) const { return !(*this == other); }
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

/// Working ids to uuids and uuids to working ids, as loading and additions recorded them; a
/// later record for an id or a uuid replaces the earlier one. Loading records every task, so
/// the uuids are kept back to back in one text and found through a flat hash table: a node and
/// two copies of each uuid cost a good part of a report. Many runs never ask for a uuid's id,
/// so the table is built from the records when one is first asked for.
class IdIndex {
 public:
  /// Room for about `count` more records.
  void reserve(std::size_t count);
  /// Records that the id names the uuid and the uuid the id. Ids are never negative; a
  /// negative one is not recorded.
  void set(int id, std::string_view uuid);
  /// As set, with the uuid's `std::hash` already computed.
  void set(int id, std::string_view uuid, std::size_t hash);
  /// Makes room for `count` records of uuids of kUuidLength bytes, the highest id `last`, for
  /// place to fill.
  void reserveRun(std::size_t count, int last);
  /// Fills record k of the room reserveRun made, as the k-th of `count` calls of set would.
  /// Each k once; several threads may place different records at once.
  void place(std::size_t k, int id, std::string_view uuid, std::size_t hash);
  static constexpr std::size_t kUuidLength = 36;
  /// The uuid last recorded for the id, or the empty text.
  std::string uuid(int id) const;
  /// The id last recorded for the uuid (matched exactly), or 0. Safe on several threads at
  /// once, though not beside set or clear.
  int id(std::string_view uuid) const;
  /// Forgets every record.
  void clear();

 private:
  // Sixteen bytes a record and a slot: fresh memory is dear.
  static constexpr std::uint32_t kAbsent = static_cast<std::uint32_t>(-1);
  struct Text {
    std::uint32_t offset{kAbsent};
    std::uint32_t length{0};
  };
  struct Slot {
    Text text;
    std::uint32_t hash{0};  // the hash's low bits, which also place the slot
    int id{0};
  };

  std::string_view view(const Text& text) const {
    return {_texts.data() + text.offset, text.length};
  }
  std::size_t find(std::string_view uuid, std::size_t hash) const;
  // Enters the records not yet in the table.
  void index() const;
  void grow(std::size_t size) const;

  std::string _texts;
  std::vector<Text> _byId;
  std::vector<Slot> _records;
  // Where the room of the last reserveRun begins.
  std::size_t _runRecords{0};
  std::size_t _runTexts{0};
  mutable std::vector<Slot> _slots;
  mutable std::size_t _used{0};
  mutable std::atomic<std::size_t> _indexed{0};
  mutable std::mutex _indexing;
};

/// The first position of each uuid in a task list, for lookups that ignore case and match a
/// uuid by its first 36 characters (a 36-character text also abbreviates any longer uuid it
/// begins). One flat table of hashes and positions, without a text per task: an entry is
/// confirmed against the list's own uuid when it is found.
class UuidIndex {
 public:
  /// Forgets every entry.
  void clear();
  /// Replaces the entries by the uuids of the list, in one pass.
  void build(const std::vector<Task>& tasks);
  /// As build, with the keys' hashes (hashOf) of the first positions already computed.
  void build(const std::vector<Task>& tasks, const std::vector<std::size_t>& hashes);
  /// The hash an entry is filed under: that of the uuid's key.
  static std::size_t hashOf(std::string_view uuid);
  /// Records the uuid at the position unless an earlier position holds its key.
  void add(std::string_view uuid, std::size_t position);
  /// The recorded position of the uuid's key, or `kNone`. `stale` is set when an entry that
  /// looked like it no longer fits the list: the list changed since, and wants a rebuild.
  std::size_t find(std::string_view uuid, const std::vector<Task>& tasks, bool& stale) const;
  /// True when the two uuids have the same key.
  static bool sameKey(std::string_view a, std::string_view b);

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

 private:
  struct Slot {
    std::size_t hash{0};
    std::size_t position{kNone};
  };
  void grow();

  std::vector<Slot> _slots;
  std::size_t _used{0};
};

class HashFilter;

/// One data file: its raw lines and the tasks parsed from them, both read on first use, plus
/// what this run added and changed, written back by `commit`.
class TF2 {
 public:
  /// Every flag false, empty containers, empty path.
  TF2() = default;
  /// In debug mode, notes a file left with unwritten changes on standard output.
  ~TF2();
  TF2(const TF2&) = delete;
  TF2& operator=(const TF2&) = delete;

  /// Points the file at the path; `readOnly` when it exists and is not writable.
  void target(const std::string& path);
  /// Tasks of this file get working ids when loaded.
  void has_ids();
  /// Loading runs the dependency scan.
  void auto_dep_scan();

  /// The task list itself, loaded first when needed. Callers read the tasks and change one only
  /// through modify_task (or replace the list): a rewrite writes every task that modify_task did
  /// not touch as the line it was read from, and a debug build asserts that it still composes
  /// to that line.
  std::vector<Task>& get_tasks();
  /// The line list itself, read first when needed; the lines a parse on the pool left in the
  /// file are read back.
  std::vector<std::string>& get_lines();
  /// Calls `test` with each of the file's lines (without its newline) until one returns true;
  /// true when one did. Loaded lines are walked as they stand. Otherwise the file is read under
  /// the lock, as get_lines reads it, a piece at a time and keeping nothing: the scan is not a
  /// read of the lines, which a later get_lines or load_tasks makes afresh.
  bool anyRawLine(const std::function<bool(std::string_view)>& test);
  /// Calls `visit` with the file's lines as views, a block at a time, until it returns true,
  /// for scans that test the lines of a block on several threads: the loaded lines in one block
  /// when they are loaded, else the file read under the lock as get_lines reads it, keeping
  /// nothing (the scan is not a read of the lines). `stopped` tells whether visit returned true;
  /// false, visiting nothing, when the file cannot be opened. `stamp`, when given, gets the
  /// stamp of the file read.
  bool rawBlocks(const std::function<bool(const std::vector<std::string_view>&)>& visit,
                 bool& stopped, FileStamp* stamp = nullptr);
  /// For an addition to a file not yet read: counts, from the raw lines under the lock, the
  /// tasks that loading would give working ids, and whether one of them has the uuid. False,
  /// deciding nothing, when a line is not one as this program writes it.
  bool scanForAddition(const std::string& uuid, int& idCount, bool& taken);

  /// Copies the task with the working id into `out`, searching from position id-1 onwards;
  /// false for an id of 0 or below or when none has it.
  bool get(int id, Task& out);
  /// Copies the first task whose uuid the text abbreviates (ignoring case) into `out`; with the
  /// import map filled and a 36-character text, only an exact map entry counts.
  bool get(const std::string& uuid, Task& out);
  /// True when a task has exactly this uuid.
  bool has(const std::string& uuid);
  /// The uuid the id map holds for the working id, or the empty text.
  std::string uuid(int id);
  /// The working id the id map holds for the uuid, or 0.
  int id(std::string_view uuid);
  /// The position in `tasks` of the first task with exactly this uuid, or -1; uses an index.
  int indexOf(std::string_view uuid);

  /// Queues a new task; a new pending, recurring or waiting task gets the next working id.
  void add_task(Task& task);
  /// Replaces the first stored task with the same uuid; false, changing nothing, when none has
  /// it.
  bool modify_task(const Task& task);
  /// Queues a line (the caller ends it with "\n").
  void add_line(const std::string& line);
  /// Empties the line list and marks the file for rewriting.
  void clear_lines();
  /// At commit, under the lock, replaces the file by what `rewrite` makes of the lines it holds
  /// then (lines queued by this run follow them): lines that other runs appended since this run
  /// read the file are the rewrite's to keep.
  void rewrite_at_commit(
      std::function<std::vector<std::string>(const std::vector<std::string>&)> rewrite);

  /// Writes this run's changes: appends when only additions are queued, else rewrites the file
  /// through a temporary file. A file that another run changed since it was read is read again
  /// and this run's changes are applied to it by uuid. Throws a text when writing fails, leaving
  /// the file as it was and the object dirty.
  void commit();

  /// Parses the lines into tasks (reading them first when needed); parse failures are thrown
  /// with " in FILE at line N" added.
  void load_tasks();
  /// Reads the file's lines into `lines` (under the lock when `locking` is on).
  void load_lines();
  /// True while lines of a data file are being parsed into tasks: the stored dependencies are
  /// taken as they are, and nothing may look tasks up (that would load the file again).
  static bool reading();
  /// The names of the attributes that hold dates, sorted, for `readStored`.
  static std::vector<std::string> dateNames();
  /// Reads one stored line into `task`; false for a blank line, which holds no task. A line this
  /// program could not have written (unreadable, a name the writer refuses, a date that is not
  /// one) is refused as damaged.
  static bool readStored(const std::string& line, const std::vector<std::string>& dates,
                         Task& task);
  /// Parses the bracketed and blank lines, in parallel, into tasks[base + i] for line i, the
  /// list grown to hold them; returns per line whether it was blank, a task, or is left to be
  /// read again on the calling thread (any other line, a failure, the rest of its chunk).
  /// What a load notes of each task while it is at hand, in list order: the `std::hash` of its
  /// uuid and a letter for its status ('p', 'r', 'w', 'c' and 'd' for pending, recurring,
  /// waiting, completed and deleted, '?' for any other value).
  struct LoadNotes {
    std::vector<std::size_t> hashes;
    std::vector<char> statuses;
  };
  /// The status letter of LoadNotes for the task.
  static char statusCode(const Task& task);
  /// The notes of the last load, given once: only right after that load do they still tell the
  /// tasks' state, so only the caller that made it load may take them. Empty when the list's
  /// length no longer matches.
  LoadNotes takeLoadNotes();
  /// What loading notes of one task while it is at hand: the `std::hash` of its uuid, the
  /// hash of its index key (UuidIndex::hashOf), its status letter, whether it depends on others.
  struct TaskNote {
    std::size_t hash{0};
    std::size_t key{0};
    char status{'?'};
    bool depends{false};
  };
  /// The depends values of one chunk's tasks that have the attribute, in line order: value k
  /// ends at ends[k] in `text` and belongs to line lines[k].
  struct DependencyNotes {
    std::vector<std::size_t> lines;
    std::vector<std::size_t> ends;
    std::string text;
  };
  /// What a parse on the pool notes of each line, so that numbering the tasks afterwards reads
  /// no task: its TaskNote, and its uuid when that is 36 bytes long (`uuidNoted`), 36 bytes a
  /// line in `uuids`. When the file's dependencies are scanned, each chunk's depends values
  /// too; `dependenciesNoted` is false when a chunk could not note them.
  struct LineNotes {
    static constexpr std::size_t kUuidLength = IdIndex::kUuidLength;
    std::vector<TaskNote> tasks;
    std::vector<char> uuidNoted;
    std::unique_ptr<char[]> uuids;
    std::vector<DependencyNotes> dependencies;
    bool dependenciesNoted{false};

    /// The uuid noted for line i, which uuidNoted must mark.
    std::string_view uuid(std::size_t i) const {
      return std::string_view(uuids.get() + i * kUuidLength, kUuidLength);
    }
  };
  /// The notes of line i's task go to position i. The first lines may still be to copy in from
  /// `unread`, as mapLines left them.
  std::vector<char> parseInPlace(const std::vector<std::string>& dates, std::size_t base,
                                 LineNotes& notes, const std::vector<std::string_view>& unread);
  /// Numbers the tasks from `base` on, which the pool parsed from every line of the file, each
  /// with its uuid noted: the ids `drawn` and the notes of each, as numbering them one by one
  /// gives, and in `offers` the lines, in order, whose uuid's hash `wanted` may hold.
  void numberTogether(std::size_t base, const LineNotes& lineNotes, const HashFilter* wanted,
                      std::vector<int>& drawn, LoadNotes& notes,
                      std::vector<std::size_t>& keyHashes, std::vector<std::size_t>& dependents,
                      std::vector<std::size_t>& offers);
  /// Marks a parse of stored lines for `reading` while it lives; nests.
  class Reading {
   public:
    Reading() { ++_readingDepth; }
    ~Reading() { --_readingDepth; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
  };

  /// One coloured status line for the database's debug output.
  std::string dump();
  /// Forgets everything loaded or queued; the path and the id/scan flags stay.
  void clear();

  /// Replaces `path` atomically by the text: a synced temporary file in the same folder renamed
  /// over it (over a link's target), keeping the old permission bits. Throws a text, leaving the
  /// old file in place, when any step fails.
  static void write_safely(const std::string& path, const std::string& contents);
  /// As write_safely, with every line followed by "\n".
  static void write_safely(const std::string& path, const std::vector<std::string>& lines);
  /// Adds the text at the end of `path` (created when missing) and syncs it. Throws a text when
  /// any step fails, cutting the file back to its old length first.
  /// Returns the length the file had before.
  static off_t append_safely(const std::string& path, const std::string& text);
  /// True when the next commit appends (only additions queued) rather than rewrites.
  bool appends() const;
  /// Cuts the file back to its length before this run's append, if it appended.
  void cut_back();

  /// The file exists and is not writable.
  bool readOnly{false};
  /// Something was added, changed or cleared since the last commit.
  bool dirty{false};
  /// The lines have been parsed into `tasks`.
  bool tasksLoaded{false};
  /// The file has been read into `lines`.
  bool linesLoaded{false};
  /// Tasks receive working ids when loaded.
  bool assignsIds{false};
  /// Loading sets the blocked and blocking flags.
  bool scansDependencies{false};
  /// The file's tasks in file order, with this run's additions.
  std::vector<Task> tasks;
  /// Exact lookups by full uuid, filled only while the command is "import".
  std::unordered_map<std::string, Task> tasksByUuid;
  /// Copies of the tasks added in this run, in order.
  std::vector<Task> addedTasks;
  /// Copies of the tasks changed in this run, one per change.
  std::vector<Task> modifiedTasks;
  /// The file's lines without line ends, followed by lines added in this run. Those of a file
  /// parsed on the pool are held only once asked for (get_lines).
  std::vector<std::string> lines;
  /// The lines added in this run, each ending in "\n".
  std::vector<std::string> addedLines;
  /// The file; opened only during a read or a write.
  File file;
  /// Working ids and uuids, both ways.
  IdIndex ids;

  /// The raw (still encoded) value of the field a parse of the bracketed data-file line keeps
  /// under the name (the last one), found by walking the fields so that a name inside another
  /// field or value never matches. False when the line has no such field or does not parse.
  static bool fieldValue(const std::string& line, std::string_view name, std::string_view& value);

 private:
  friend class TDB2;

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  static int _readingDepth;

  int nextWorkingId();
  // Draws `count` working ids in a row; the first of them.
  int drawWorkingIds(std::size_t count);
  std::string folder() const;
  void readLines();
  // Maps the file, under its lock, for a parse on the pool: `lines` gets an empty place for each
  // line, which the parse copies in from `unread` while `lock` and `mapping` live. False, doing
  // nothing, when the file is too small to share out or cannot be mapped.
  bool mapLines(std::unique_ptr<DataLock>& lock, std::unique_ptr<MappedText>& mapping,
                std::vector<std::string_view>& unread);
  // A file parsed on the pool keeps none of its lines: what a later step asks of them is read
  // back from the file as this run read it, through a descriptor held open for the purpose
  // (renames and appends by other runs leave those bytes as they were).
  void holdLines();
  // The bytes of the file as this run read it, mapped or else copied.
  struct DiskText {
    std::unique_ptr<MappedText> mapping;
    std::string copy;
  };
  // Reads the bytes of the file as read into `disk` and views of its lines into `lines`; false
  // when they are no longer all there.
  bool readDisk(DiskText& disk, std::vector<std::string_view>& lines) const;
  void forgetDisk();
  std::size_t lineCount() const { return (_linesOnDisk ? _fileLineCount : 0) + lines.size(); }
  void rebuildIndex();
  void forgetIndex();
  std::size_t firstWithKey(std::string_view uuid);
  // The journal commit: checked as commit() does, giving the text to append with
  // append_journal (on any thread); journalAppended(before) then marks it committed.
  std::string commitJournal();
  static off_t append_journal(const std::string& path, const std::string& text);
  void journalAppended(off_t before);
  void checkWritable();
  void committed();
  // Waits until the record of the change is durable; before a task file changes.
  void awaitRecord();
  void writeRewritten();
  std::function<std::vector<std::string>(const std::vector<std::string>&)> _rewrite;
  std::size_t findExact(std::string_view uuid);
  void scanDependencies(const std::vector<std::size_t>& hashes,
                        const std::vector<std::size_t>& dependents,
                        const std::vector<char>* statuses = nullptr);
  void replaceTasks(std::vector<Task>&& list);
  void reapplyOntoCurrent();
  // Under the lock, before the journals are written: a rewrite that finds the file changed by
  // another run merges this run's changes into it now, so that the journals can record what is
  // stored. The stored tasks that took a merge, as this run read them and as they were stored.
  void mergeBeforeJournals();
  std::vector<std::pair<Task, Task>> _merged;
  void writeRewrite();
  bool writesAsRead(std::size_t position, std::string_view line) const;
  std::string appendText() const;
  void writeAppend();
  bool takesId(const std::string& line);
  void renumberAdded(int before, const std::vector<Task>& list);

  // The database whose id counter this file draws from; none for a file on its own, which then
  // uses the context's database.
  TDB2* _owner{nullptr};
  // The file as this run last read or wrote it, and how many leading entries of `lines` came
  // from it.
  FileStamp _stamp;
  std::size_t _fileLineCount{0};
  // Additions drew working ids before the file was read: loading numbers the file's tasks
  // from 1 and the additions after them.
  bool _idsBeforeLoad{false};
  // Garbage collection replaced the task list, so the commit must rewrite the file.
  bool _replaced{false};
  // The length before this run's append, or -1; and whether a commit wrote the file.
  off_t _appendedAt{-1};
  bool _written{false};
  // What the rewrite needs to write an unchanged task as the line it was read from: the
  // tasks are those parsed from the non-blank entries of `lines`, in order, followed by
  // `_addedAfterLoad` additions, and only `modify_task` changed any of them, at the positions
  // marked in `_changed`. Anything that breaks that (an addition before loading, a replaced
  // or cleared list, lines taken or rewritten) sets `_reshaped` until `clear`.
  bool _reshaped{false};
  std::size_t _addedAfterLoad{0};
  std::vector<char> _changed;
  // First position of each uuid (lower-cased, at most 36 characters) in `tasks`.
  UuidIndex _positions;
  // The index keys' hashes of the tasks at the first positions, as loading computed them on the
  // parsing threads; positions shift only where the index is forgotten, which drops them too.
  std::vector<std::size_t> _keyHashes;
  LoadNotes _loadNotes;
  // While `_linesOnDisk`, the file's `_fileLineCount` lines are the first `_diskLength` bytes of
  // `_disk`, and `lines` holds only those that follow them.
  bool _linesOnDisk{false};
  int _disk{-1};
  std::size_t _diskLength{0};
  std::size_t _indexedCount{0};
  bool _indexValid{false};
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
