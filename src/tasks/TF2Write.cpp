#include "tasks/TF2.h"

// Writing the data files: the folder's lock, file stamps, replacing a file through a synced
// temporary file, checked appends, and a file's commit with the re-application of this run's
// changes onto what another run committed meanwhile.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "app/Context.h"
#include "foundation/FS.h"
#include "foundation/Parallel.h"
#include "foundation/text.h"
#include "tasks/LineFormat.h"
#include "tasks/TDB2.h"

namespace {

struct HeldLock {
  int descriptor;
  int depth;
};

// fcntl locks belong to the process and vanish when any descriptor of the file is closed, so
// nested guards must share the one descriptor instead of opening the lock file again.
std::map<std::string, HeldLock>& heldLocks() {
  static std::map<std::string, HeldLock> held;
  return held;
}

// A collection reads completed.data on a thread of its own while pending.data loads: both take
// their share of the lock.
std::mutex& heldLocksMutex() {
  static std::mutex mutex;
  return mutex;
}

FileStamp stampOf(const struct stat& status) {
  FileStamp stamp;
  stamp.present = true;
  stamp.device = status.st_dev;
  stamp.inode = status.st_ino;
  stamp.size = status.st_size;
  stamp.mtime =
      static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
  stamp.ctime =
      static_cast<long long>(status.st_ctim.tv_sec) * 1000000000LL + status.st_ctim.tv_nsec;
  return stamp;
}

std::string failure(const std::string& path, int error) {
  return format("Could not write '{1}': {2}. The file is unchanged.", path, std::strerror(error));
}

// Gathers text and writes it in large chunks, so that a long file is never held whole in
// memory; the first failure is kept and what comes after it is dropped.
class ChunkedOutput {
 public:
  explicit ChunkedOutput(int descriptor) : _descriptor(descriptor) { _buffer.reserve(kChunk); }
  ChunkedOutput(const ChunkedOutput&) = delete;
  ChunkedOutput& operator=(const ChunkedOutput&) = delete;

  void add(std::string_view text) {
    if (_buffer.size() + text.size() > kChunk) {
      flush();
      if (text.size() > kChunk) {
        emit(text, true);
        return;
      }
    }
    _buffer += text;
  }
  void add(char c) {
    if (_buffer.size() == kChunk) flush();
    _buffer += c;
  }
  // Writes what is left; the errno of the first failure, or 0.
  int finish() {
    flush(false);
    return _error;
  }

 private:
  static constexpr std::size_t kChunk = 1 << 20;

  // `more`: not the last chunk.
  void flush(bool more = true) {
    emit(_buffer, more);
    _buffer.clear();
  }

  void emit(std::string_view text, [[maybe_unused]] bool more) {
    if (_error != 0 || text.empty()) return;
    if (!writeAll(_descriptor, text.data(), text.size())) {
      _error = errno;
      return;
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // The disk starts on each chunk while the next one is built, so that the sync at the end
    // waits for the last one only. A failure here shows again at that sync.
    if (more)
      ::sync_file_range(_descriptor, _offset, static_cast<off_t>(text.size()),
                        SYNC_FILE_RANGE_WRITE);
#endif
    _offset += static_cast<off_t>(text.size());
  }

  int _descriptor;
  int _error{0};
  off_t _offset{0};
  std::string _buffer;
};

void addLines(ChunkedOutput& out, const std::vector<std::string>& lines) {
  for (const auto& line : lines) {
    out.add(line);
    out.add('\n');
  }
}

// Data files are private whatever the umask: the data folder also holds the hook scripts.
constexpr mode_t kNewFileMode = 0600;

std::string parentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A rename is durable only once its folder is synced; the new content is already safe, so a
// folder that cannot be synced is no reason to report failure.
void syncFolder(const std::string& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// The name a data file goes by in the test hooks: the last part of its path.
[[maybe_unused]] bool named(const std::string& path, const char* name) {
  const auto slash = path.rfind('/');
  return path.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, name) == 0;
}

// Syncs the descriptor of the data file at `path`; test builds can make it fail for one file,
// as a failing disk would.
int syncData(int descriptor, [[maybe_unused]] const std::string& path) {
#ifdef ORV_TEST_CLOCK
  if (const char* failing = std::getenv("ORV_TEST_FAIL_SYNC"))
    if (named(path, failing)) {
      errno = EIO;
      return -1;
    }
#endif
  return ::fsync(descriptor);
}

// Test builds can be killed right after writing one file, to show what a kill there leaves.
void killIfAfter([[maybe_unused]] const std::string& path) {
#ifdef ORV_TEST_CLOCK
  if (const char* killing = std::getenv("ORV_TEST_KILL_AFTER"))
    if (named(path, killing)) ::kill(::getpid(), SIGKILL);
#endif
}

// Replaces the file at `path` by what `fill` writes: a temporary file in the same folder,
// synced, then renamed over the file (over a link's target, so that the link stays). The rename
// comes only once `ready` has returned. Any failure, a throwing `fill` or `ready` included,
// removes the temporary file and leaves the old one.
template <typename Fill>
void replaceFile(const std::string& path, Fill fill, const std::function<void()>& ready = nullptr) {
  std::string target = path;
  struct stat old;
  const bool existed = ::stat(path.c_str(), &old) == 0;
  if (existed) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const std::string folder = parentOf(target);
  const auto slash = target.rfind('/');
  const std::string pattern =
      folder + "/." + (slash == std::string::npos ? target : target.substr(slash + 1)) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) throw failure(path, errno);
  const std::string temporary = name.data();

  auto discard = [&]() {
    if (descriptor >= 0) ::close(descriptor);
    ::unlink(temporary.c_str());
  };
  auto fail = [&](int error) {
    discard();
    throw failure(path, error);
  };
  if (::fchmod(descriptor, existed ? (old.st_mode & 07777) : kNewFileMode) != 0) fail(errno);
  int error = 0;
  try {
    ChunkedOutput out(descriptor);
    fill(out);
    error = out.finish();
  } catch (...) {
    discard();
    throw;
  }
  if (error != 0) fail(error);
  if (syncData(descriptor, path) != 0) fail(errno);
  const int closed = ::close(descriptor);
  descriptor = -1;
  if (closed != 0) fail(errno);
  if (ready) {
    try {
      ready();
    } catch (...) {
      discard();
      throw;
    }
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) fail(errno);
  syncFolder(folder);
}

}  // namespace

DataLock::DataLock(const std::string& folder, bool enabled) : _folder(folder) {
  if (!enabled || folder.empty()) return;
  std::lock_guard<std::mutex> guard(heldLocksMutex());
  auto& held = heldLocks();
  auto found = held.find(folder);
  if (found != held.end()) {
    ++found->second.depth;
    _held = true;
    return;
  }
  const std::string path = folder + "/.lock";
  const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kNewFileMode);
  if (descriptor < 0) return;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  while (::fcntl(descriptor, F_SETLKW, &lock) == -1) {
    if (errno == EINTR) continue;
    ::close(descriptor);
    return;
  }
  held.emplace(folder, HeldLock{descriptor, 1});
  _held = true;
}

DataLock::~DataLock() {
  if (!_held) return;
  std::lock_guard<std::mutex> guard(heldLocksMutex());
  auto& held = heldLocks();
  auto found = held.find(_folder);
  if (found == held.end()) return;
  if (--found->second.depth == 0) {
    ::close(found->second.descriptor);
    held.erase(found);
  }
}

FileStamp FileStamp::of(int descriptor) {
  struct stat status;
  if (::fstat(descriptor, &status) != 0) return FileStamp();
  return stampOf(status);
}

FileStamp FileStamp::of(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return FileStamp();
  return stampOf(status);
}

bool FileStamp::operator==(const FileStamp& other) const {
  return present == other.present && device == other.device && inode == other.inode &&
         size == other.size && mtime == other.mtime && ctime == other.ctime;
}

void TF2::commit() {
  if (!dirty) return;
  DataLock lock(folder(), context.config.getBoolean("locking"));
  // Opening creates a missing file, which is a change.
  if (_owner && _owner->_journals && ::access(file.expanded.c_str(), F_OK) != 0) awaitRecord();
  checkWritable();
  if (_rewrite)
    writeRewritten();
  else if (appends())
    writeAppend();
  else
    writeRewrite();
  committed();
  killIfAfter(file.expanded);
}

std::string TF2::commitJournal() {
  DataLock lock(folder(), context.config.getBoolean("locking"));
  checkWritable();
  return appendText();
}

void TF2::journalAppended(off_t before) {
  _appendedAt = before;
  addedTasks.clear();
  if (!tasksLoaded) {
    tasks.clear();
    forgetIndex();
  }
  committed();
}

void TF2::checkWritable() {
  // Opening keeps the permissions check; the write goes elsewhere. A file that cannot be
  // opened (a folder in its place, a dangling link) cannot take the change either.
  errno = 0;
  if (!file.open()) throw failure(file.expanded, errno ? errno : EIO);
  file.close();

#ifdef ORV_TEST_CLOCK
  // Test builds can make the write of one file fail, as a full disk would.
  if (const char* failing = std::getenv("ORV_TEST_FAIL_WRITE"))
    if (file.name() == failing) throw failure(file.expanded, ENOSPC);
#endif
}

void TF2::committed() {
  addedLines.clear();
  dirty = false;
  _replaced = false;
  _written = true;
}

bool TF2::appends() const {
  return !_rewrite && !_replaced && modifiedTasks.empty() &&
         (!addedTasks.empty() || !addedLines.empty());
}

void TF2::cut_back() {
  if (_appendedAt < 0) return;
  const int descriptor = ::open(file.expanded.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor >= 0) {
    if (::ftruncate(descriptor, _appendedAt) == 0) ::fsync(descriptor);
    ::close(descriptor);
  }
  _appendedAt = -1;
}

void TF2::rewrite_at_commit(
    std::function<std::vector<std::string>(const std::vector<std::string>&)> rewrite) {
  _rewrite = std::move(rewrite);
  dirty = true;
}

void TF2::writeRewritten() {
  std::vector<std::string> current;
  File::read(file.expanded, current);
  std::vector<std::string> result = _rewrite(current);
  for (const auto& line : addedLines)
    result.push_back(line.size() && line.back() == '\n' ? line.substr(0, line.size() - 1) : line);
  replaceFile(
      file.expanded, [&result](ChunkedOutput& out) { addLines(out, result); },
      [this] { awaitRecord(); });
  _rewrite = nullptr;
  forgetDisk();
  lines = std::move(result);
  linesLoaded = true;
  _stamp = FileStamp::of(file.expanded);
}

void TF2::write_safely(const std::string& path, const std::string& contents) {
  replaceFile(path, [&contents](ChunkedOutput& out) { out.add(contents); });
}

void TF2::write_safely(const std::string& path, const std::vector<std::string>& lines) {
  replaceFile(path, [&lines](ChunkedOutput& out) { addLines(out, lines); });
}

off_t TF2::append_safely(const std::string& path, const std::string& text) {
  const int descriptor =
      ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode);
  if (descriptor < 0) throw failure(path, errno);
  struct stat status;
  if (::fstat(descriptor, &status) != 0) {
    const int error = errno;
    ::close(descriptor);
    throw failure(path, error);
  }
  // A last line without its newline (a hand edit, a cut line) must not run into the first one
  // added.
  char last = '\n';
  if (status.st_size > 0 && ::pread(descriptor, &last, 1, status.st_size - 1) != 1) {
    const int error = errno ? errno : EIO;
    ::close(descriptor);
    throw failure(path, error);
  }
  const std::string ended = last == '\n' || text.empty() ? std::string() : std::string("\n");
  // A partly written append would leave a cut line behind; cut the file back to where it was.
  if (!writeAll(descriptor, ended.data(), ended.size()) ||
      !writeAll(descriptor, text.data(), text.size()) || syncData(descriptor, path) != 0) {
    const int error = errno;
    if (::ftruncate(descriptor, status.st_size) == 0) ::fsync(descriptor);
    ::close(descriptor);
    throw failure(path, error);
  }
  if (::close(descriptor) != 0) {
    const int error = errno;
    ::truncate(path.c_str(), status.st_size);
    throw failure(path, error);
  }
  return status.st_size;
}

off_t TF2::append_journal(const std::string& path, const std::string& text) {
  const off_t before = append_safely(path, text);
  killIfAfter(path);
  return before;
}

bool TF2::reapplyIfChanged() {
  if (!tasksLoaded || !linesLoaded || FileStamp::of(file.expanded) == _stamp) return false;
  reapplyOntoCurrent();
  renumberAdded(0, tasks);
  return true;
}

void TF2::writeRewrite() {
  reapplyIfChanged();

  // Lines left in the file are read back in one piece and looked at where they lie.
  DiskText kept;
  std::vector<std::string_view> stored;
  if (_linesOnDisk && !readDisk(kept, stored)) holdLines();  // reports a change in place
  stored.insert(stored.end(), lines.begin(), lines.end());

  // Tasks read from the file and not changed since are paired with the lines they came from.
  const bool paired = !_reshaped && tasksLoaded && linesLoaded && _addedAfterLoad <= tasks.size();
  const std::size_t read = paired ? tasks.size() - _addedAfterLoad : 0;
  std::vector<const std::string_view*> sources(read, nullptr);
  std::size_t next = 0;
  for (std::size_t i = 0; i < read && next < stored.size(); ++i) {
    while (next < stored.size() && lineFormat::blank(stored[next])) ++next;
    if (next < stored.size()) sources[i] = &stored[next++];
  }
  // A task this run did not change is written as the line it was read from when the line alone
  // shows that composing the task gives it back; otherwise the line read at the same position is
  // checked against the task, which costs less than composing it. Only a changed or moved task,
  // or a line the reader had to normalise, is composed. Each line is judged on its own, and
  // reading them whole is most of a rewrite's work: on the thread pool.
  enum Source : char { composed, asRead, samePosition };
  std::vector<char> source(tasks.size(), composed);
  parallel::forChunks(tasks.size(), [&](std::size_t, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      if (i < read && sources[i] && writesAsRead(i, *sources[i]))
        source[i] = asRead;
      else if (i < stored.size() && tasks[i].composesTo(stored[i]))
        source[i] = samePosition;
    }
  });
  replaceFile(
      file.expanded,
      [&](ChunkedOutput& out) {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
          if (source[i] == asRead)
            out.add(*sources[i]);
          else if (source[i] == samePosition)
            out.add(stored[i]);
          else
            out.add(tasks[i].composeF4());
          out.add('\n');
        }
        for (const auto& line : addedLines) out.add(line);
      },
      [this] { awaitRecord(); });
  _stamp = FileStamp::of(file.expanded);
  // The lines are no longer the file's, so they pair with nothing.
  _reshaped = true;
}

bool TF2::writesAsRead(std::size_t position, std::string_view line) const {
  if (position < _changed.size() && _changed[position]) return false;
  std::string_view uuid;
  // The uuid confirms the pairing; the task is the one parsed from the line.
  const bool asRead =
      Task::isComposedLine(line, uuid) && !uuid.empty() && tasks[position].get_ref("uuid") == uuid;
  // Only modify_task may change a loaded task: one changed in place would be written as it was
  // read, its change lost.
  assert(!asRead || tasks[position].composesTo(line));
  return asRead;
}

// The record of a change must be durable before any task file changes, so that a crash never
// leaves a change without it. A task file changes only at its rename, its append or its
// creation; its temporary copy is not the task file and goes if the record fails, so writing
// and syncing the copy may overlap the journals' appends, and only those steps wait here.
void TF2::awaitRecord() {
  if (_owner) _owner->awaitJournals();
}

std::string TF2::appendText() const {
  std::string contents;
  for (const auto& task : addedTasks) {
    contents += task.composeF4();
    contents += '\n';
  }
  for (const auto& line : addedLines) contents += line;
  return contents;
}

void TF2::writeAppend() {
  const std::string contents = appendText();
  // Another run appended since this one read the file: the added tasks follow its lines.
  int before = -1;
  if (assignsIds && !addedTasks.empty() && FileStamp::of(file.expanded) != _stamp) {
    std::vector<std::string> current;
    File::read(file.expanded, current);
    before = 0;
    for (const auto& line : current)
      if (takesId(line)) ++before;
  }
  // An append changes the task file itself.
  awaitRecord();
  _appendedAt = append_safely(file.expanded, contents);
  if (before >= 0) renumberAdded(before, addedTasks);
  addedTasks.clear();
  // Unread, the file now holds the additions: a later load reads them there.
  if (!tasksLoaded) {
    tasks.clear();
    forgetIndex();
  }
}

bool TF2::takesId(const std::string& line) {
  if (lineFormat::blank(line)) return false;
  if (!context.runGc) return true;
  std::string_view status;
  return !fieldValue(line, "status", status) || !lineFormat::closedStatus(status);
}

// Loading gives ids in file order; `before` ids go to the lines in front of `list`.
void TF2::renumberAdded(int before, const std::vector<Task>& list) {
  if (!assignsIds || addedTasks.empty()) return;
  // Views into the additions, which stay as they are meanwhile.
  std::unordered_set<std::string_view> added;
  for (const auto& task : addedTasks) added.insert(task.get_ref("uuid"));
  const bool gcRuns = context.runGc;
  int next = before;
  for (const auto& task : list) {
    if (gcRuns && task.isClosed()) continue;
    ++next;
    if (!added.count(task.get_ref("uuid"))) continue;
    // Only tasks that received an id when added are numbered again.
    if (ids.id(task.get_ref("uuid")) != 0) ids.set(next, task.get_ref("uuid"));
  }
}

namespace {

// Parses lines into tasks, naming the file and line of a failure as loading does.
std::vector<Task> parseAll(const std::vector<std::string>& lines, std::size_t count,
                           const std::string& path) {
  TF2::Reading parsing;
  std::vector<Task> parsed;
  parsed.reserve(count);
  const std::vector<std::string> dates = TF2::dateNames();
  std::size_t number = 0;
  try {
    for (; number < count; ++number) {
      Task task;
      if (TF2::readStored(lines[number], dates, task)) parsed.push_back(std::move(task));
    }
  } catch (const std::string& message) {
    throw message + format(" in {1} at line {2}", path, static_cast<unsigned long>(number + 1));
  }
  return parsed;
}

// The comma-separated list `stored` with the items that went from `was` to `now` applied:
// those `was` had and `now` lacks removed, those `now` added appended.
std::string mergeList(const std::string& stored, const std::string& was, const std::string& now) {
  std::vector<std::string> items;
  std::vector<std::string> before;
  std::vector<std::string> after;
  split(items, stored, ',');
  split(before, was, ',');
  split(after, now, ',');
  const std::unordered_set<std::string> had(before.begin(), before.end());
  const std::unordered_set<std::string> has(after.begin(), after.end());
  std::vector<std::string> merged;
  std::unordered_set<std::string> kept;
  for (auto& item : items)
    if (!item.empty() && (!had.count(item) || has.count(item)) && kept.insert(item).second)
      merged.push_back(std::move(item));
  for (auto& item : after)
    if (!item.empty() && !had.count(item) && kept.insert(item).second)
      merged.push_back(std::move(item));
  std::string joined;
  join(joined, ",", merged);
  return joined;
}

// Applies what this run changed in a task, from `was` (as read) to `now`, onto `stored` (as
// another run committed it): each attribute set or removed here, and tags and dependencies
// added or removed one by one. Where both runs set an attribute, this later commit wins.
void mergeChange(const Task& was, const Task& now, Task& stored) {
  static const AttributeValue none;
  auto a = was.data.begin();
  auto b = now.data.begin();
  while (a != was.data.end() || b != now.data.end()) {
    const bool takeA = b == now.data.end() || (a != was.data.end() && a->first <= b->first);
    const bool takeB = a == was.data.end() || (b != now.data.end() && b->first <= a->first);
    const std::string& name = takeA ? a->first : b->first;
    const AttributeValue& before = takeA ? a->second : none;
    const AttributeValue& after = takeB ? b->second : none;
    if (before != after) {
      std::string value =
          name == "tags" || name == "depends"
              ? mergeList(std::string(stored.get_ref(name)), before.str(), after.str())
              : after.str();
      if (value.empty())
        stored.remove(name);
      else
        stored.setRaw(name, value);
    }
    if (takeA) ++a;
    if (takeB) ++b;
  }
  int annotations = 0;
  for (const auto& entry : stored.data)
    if (entry.first.compare(0, 11, "annotation_") == 0) ++annotations;
  stored.annotationCount = annotations;
  stored.urgencyStale = true;
}

}  // namespace

void TF2::mergeBeforeJournals() {
  _merged.clear();
  if (!dirty || _rewrite || appends() || !reapplyIfChanged()) return;
  // What the merge read is the file as it stands under the lock.
  _stamp = FileStamp::of(file.expanded);
}

namespace {

// The uuid field of a journal line, as loading reads the line; empty when it has none.
std::string_view uuidOf(std::string_view line) {
  const auto open = line.find('[');
  std::string_view uuid;
  if (open == std::string_view::npos || !lineFormat::lastValue(line.substr(open), "uuid", uuid))
    return {};
  return uuid;
}

}  // namespace

void TDB2::journalMerges() {
  for (TF2* file : {&pending, &completed}) {
    for (const auto& [read, current] : file->_merged) {
      const std::string uuid(read.get_ref("uuid"));
      const std::size_t position = file->findExact(uuid);
      if (position == TF2::kNone) continue;
      const Task& written = file->tasks[position];
      // Each state this run gave the task, merged as the stored one was.
      std::vector<std::size_t> news;
      for (std::size_t i = 0; i < undo.addedLines.size(); ++i) {
        const std::string& line = undo.addedLines[i];
        if ((line.compare(0, 4, "new ") == 0 || line.compare(0, 4, "old ") == 0) &&
            line.find(uuid) != std::string::npos && uuidOf(line) == uuid)
          news.push_back(i);
      }
      std::vector<Task> merged;
      std::string before = current.composeF4();
      for (const std::size_t i : news) {
        std::string& line = undo.addedLines[i];
        if (line.compare(0, 4, "old ") == 0) {
          line = "old " + before + "\n";
          continue;
        }
        Task state(line.substr(4, line.size() - 5));
        Task result = current;
        mergeChange(read, state, result);
        merged.push_back(std::move(result));
        before = merged.back().composeF4();
        line = "new " + before + "\n";
      }
      if (merged.empty()) continue;
      // The last state is the one written.
      merged.back() = written;
      undo.addedLines[news.back()] = "new " + written.composeF4() + "\n";
      const std::string needle = "\"uuid\":\"" + uuid + "\"";
      std::vector<std::size_t> lines;
      for (std::size_t i = 0; i < backlog.addedLines.size(); ++i)
        if (backlog.addedLines[i].find(needle) != std::string::npos) lines.push_back(i);
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const Task& state = lines.size() == merged.size() ? merged[k] : merged.back();
        backlog.addedLines[lines[k]] = state.composeJSON(false) + "\n";
      }
    }
    file->_merged.clear();
  }
}

void TF2::reapplyOntoCurrent() {
  holdLines();
  // What this run read, by uuid (first occurrence).
  const std::vector<Task> read =
      parseAll(lines, std::min(_fileLineCount, lines.size()), file.expanded);
  // Keyed by views into `read` and `tasks`, which stay as they are until the end.
  std::unordered_map<std::string_view, const Task*> before;
  before.reserve(read.size());
  for (const auto& task : read) before.emplace(task.get_ref("uuid"), &task);

  // What this run holds now.
  std::unordered_map<std::string_view, const Task*> ours;
  ours.reserve(tasks.size());
  for (const auto& task : tasks) ours.emplace(task.get_ref("uuid"), &task);

  std::vector<std::string> currentLines;
  File::read(file.expanded, currentLines);
  std::vector<Task> current = parseAll(currentLines, currentLines.size(), file.expanded);

  // A task this run left as it read it keeps the other run's version; one this run changed or
  // added takes this run's; one this run dropped goes, unless the other run changed it since.
  auto changedHere = [&before](const Task& task) {
    auto found = before.find(task.get_ref("uuid"));
    return found == before.end() || !(task == *found->second);
  };
  std::vector<Task> merged;
  merged.reserve(current.size() + tasks.size());
  // Views into `tasks`: the tasks of `current` move on.
  std::unordered_set<std::string_view> placed;
  for (auto& task : current) {
    const std::string_view uuid = task.get_ref("uuid");
    auto mine = ours.find(uuid);
    if (mine == ours.end()) {
      auto old = before.find(uuid);
      if (old != before.end() && task == *old->second) continue;
      merged.push_back(std::move(task));
      continue;
    }
    if (!placed.insert(mine->first).second) continue;
    if (changedHere(*mine->second)) {
      auto old = before.find(uuid);
      if (old == before.end()) {
        task = *mine->second;
      } else {
        // Another run changed it too: the journals must record the merge, not this run's copy.
        if (!(task == *old->second)) _merged.emplace_back(*old->second, task);
        mergeChange(*old->second, *mine->second, task);
      }
    }
    merged.push_back(std::move(task));
  }
  for (const auto& task : tasks) {
    const std::string_view uuid = task.get_ref("uuid");
    if (placed.count(uuid) || !changedHere(task)) continue;
    placed.insert(uuid);
    merged.push_back(task);
  }

  tasks = std::move(merged);
  _reshaped = true;
  forgetIndex();
  forgetDisk();
  lines = std::move(currentLines);
  _fileLineCount = lines.size();
}
