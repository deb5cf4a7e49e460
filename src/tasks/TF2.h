// One data file of the database: its raw lines and the tasks parsed from them, both read on
// first use, what this run adds and changes, and the indexes that find its tasks by working id
// and by uuid. Reading lives in TF2.cpp, writing in TF2Write.cpp.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/FS.h"
#include "tasks/Task.h"

class TDB2;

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
  /// Marks a parse of stored lines for `reading` while it lives; nests.
  class Reading {
   public:
    Reading() { ++_readingDepth; }
    ~Reading() { --_readingDepth; }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
  };

  /// The file's status line for the database's debug output, as the installed display draws it;
  /// empty without one.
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
  std::string folder() const;
  void readLines();
  // One load of the file, in the steps load_tasks runs; defined beside it.
  class Loader;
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
  void replaceTasks(std::vector<Task>&& list);
  void reapplyOntoCurrent();
  // Under the lock: a file another run committed since this run read it gets this run's
  // changes applied to its current content, rather than a stale list written over it. True
  // when it had changed.
  bool reapplyIfChanged();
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
