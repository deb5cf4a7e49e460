// The undo command's side of the task database: taking the last transaction off undo.data,
// showing it, and putting the prior line back into the data files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/FS.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/ChangeDisplay.h"
#include "tasks/LineFormat.h"
#include "tasks/TDB2.h"
#include "tasks/feedback.h"

namespace {

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// True when the line's uuid field is exactly the uuid; the plain search first keeps the walk to
// the few candidate lines.
bool holdsUuid(std::string_view line, const std::string& uuid) {
  std::string_view value;
  return line.find(uuid) != std::string_view::npos && lineFormat::lastValue(line, "uuid", value) &&
         value == uuid;
}

std::size_t firstHolding(const std::vector<std::string>& lines, const std::string& uuid) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (holdsUuid(lines[i], uuid)) return i;
  return std::string::npos;
}

bool belongsInPending(const std::string& line) {
  std::string_view status;
  return TF2::fieldValue(line, "status", status) && lineFormat::drawsWorkingId(status);
}

// Cuts the file to the bytes of its first lines as given and syncs it; false, leaving the file
// as it was, when it is shorter than they are or cannot be opened.
bool cutAfter(const std::string& path, const std::vector<std::string>& lines) {
  off_t length = 0;
  for (const auto& line : lines) length += static_cast<off_t>(line.size() + 1);
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat status;
  if (::fstat(descriptor, &status) != 0 || status.st_size < length) {
    ::close(descriptor);
    return false;
  }
  const bool cut = ::ftruncate(descriptor, length) == 0 && ::fsync(descriptor) == 0;
  ::close(descriptor);
  if (!cut) throw format("Could not write '{1}': {2}.", path, std::strerror(errno));
  return true;
}

// True when the lines changed.
bool revertPendingLines(std::vector<std::string>& pendingLines, const std::string& uuid,
                        const std::string& prior, std::ostream& out) {
  const std::size_t found = firstHolding(pendingLines, uuid);
  if (found == std::string::npos) return false;
  context.debug("TDB::revert - task found in pending.data");
  if (!prior.empty()) {
    pendingLines[found] = prior;
    out << "Modified task reverted.\n";
  } else {
    pendingLines.erase(pendingLines.begin() + static_cast<std::ptrdiff_t>(found));
    out << "Task removed.\n";
  }
  return true;
}

// True when the completed lines changed.
bool revertCompletedLines(std::vector<std::string>& pendingLines,
                          std::vector<std::string>& completedLines, const std::string& uuid,
                          const std::string& prior, std::ostream& out) {
  const std::size_t found = firstHolding(completedLines, uuid);
  if (found == std::string::npos) return false;
  context.debug("TDB::revert_completed - task found in completed.data");
  const auto position = completedLines.begin() + static_cast<std::ptrdiff_t>(found);
  if (prior.empty()) {
    completedLines.erase(position);
    out << "Modified task reverted.\n";
    context.debug("TDB::revert_completed - task removed");
  } else if (!belongsInPending(prior)) {
    *position = prior;
    out << "Modified task reverted.\n";
    context.debug("TDB::revert_completed - task belongs in completed.data");
  } else {
    completedLines.erase(position);
    pendingLines.push_back(prior);
    out << "Modified task reverted.\n";
    context.debug("TDB::revert_completed - task belongs in pending.data");
  }
  out << "Undo complete.\n";
  return true;
}

// A data file's place must hold a regular file (or a link to one), or nothing, which the undo
// creates: a folder, a FIFO or a dangling link there cannot take the undo, which is refused
// before anything is read or written, as a commit refuses it.
void refuseUnwritable(const std::string& path) {
  struct stat status;
  if (::lstat(path.c_str(), &status) != 0) return;
  int error = 0;
  if (::stat(path.c_str(), &status) != 0)
    error = errno;
  else if (S_ISDIR(status.st_mode))
    error = EISDIR;
  else if (!S_ISREG(status.st_mode))
    error = EINVAL;
  if (error != 0)
    throw format("Could not write '{1}': {2}. The file is unchanged.", path, std::strerror(error));
}

// The whole file, or false; a missing file is empty.
bool readWhole(const std::string& path, std::string& text) {
  text.clear();
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno == ENOENT;
  struct stat status;
  bool read = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  if (read) {
    text.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t piece = readAt(descriptor, &text[got], text.size() - got, got);
      if (piece <= 0) break;
      got += static_cast<std::size_t>(piece);
    }
    text.resize(got);
  }
  ::close(descriptor);
  return read;
}

// A task file's text, mapped rather than copied: a commit looks into it once.
struct StoredText {
  std::unique_ptr<MappedText> mapping;
  std::string copy;
  std::string_view text;
  // False when the file cannot be read; a missing one is empty.
  bool read(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return errno == ENOENT;
    mapping = std::make_unique<MappedText>(descriptor);
    ::close(descriptor);
    if (mapping->mapped()) {
      text = mapping->text();
      return true;
    }
    if (!readWhole(path, copy)) return false;
    text = copy;
    return true;
  }
};

// The line of the text holding the uuid's field, or an empty view.
std::string_view lineHolding(std::string_view text, const std::string& uuid) {
  const std::string needle = "uuid:\"" + uuid + "\"";
  for (std::size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + 1)) {
    const std::size_t start = text.rfind('\n', at);
    const std::size_t begin = start == std::string_view::npos ? 0 : start + 1;
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(begin, end - begin);
    if (holdsUuid(line, uuid)) return line;
  }
  return {};
}

// One transaction of undo.data: where its "time" line begins, its uuid, and its lines without
// their prefixes ("old" empty for an addition).
struct Transaction {
  std::size_t start{0};
  std::string uuid;
  std::string old;
  std::string current;
};

// The complete transactions of the text, which begins at a line start, in file order; false
// when the last lines do not end a transaction.
bool transactionsOf(std::string_view text, std::size_t offset, std::vector<Transaction>& found) {
  std::vector<std::pair<std::size_t, std::string_view>> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(offset + at, text.substr(at, end - at));
    at = end + 1;
  }
  std::size_t i = lines.size();
  std::vector<Transaction> backwards;
  while (i >= 3) {
    if (lines[i - 1].second != "---" || lines[i - 2].second.compare(0, 4, "new ") != 0) break;
    Transaction transaction;
    transaction.current = std::string(lines[i - 2].second.substr(4));
    std::size_t time = i - 3;
    if (lines[time].second.compare(0, 4, "old ") == 0) {
      transaction.old = std::string(lines[time].second.substr(4));
      if (time == 0) break;
      --time;
    }
    if (lines[time].second.compare(0, 5, "time ") != 0) break;
    std::string_view uuid;
    if (!TF2::fieldValue(transaction.current, "uuid", uuid)) break;
    transaction.uuid = std::string(uuid);
    transaction.start = lines[time].first;
    backwards.push_back(std::move(transaction));
    i = time;
  }
  if (backwards.empty()) return false;
  found.assign(std::make_move_iterator(backwards.rbegin()),
               std::make_move_iterator(backwards.rend()));
  return true;
}

// True when the stored line holds the task the journal line describes.
bool sameTask(std::string_view stored, const std::string& journal) {
  if (stored == journal) return true;
  try {
    return Task(std::string(stored)) == Task(journal);
  } catch (const std::string&) {
    return false;  // a damaged line tells nothing
  }
}

// Refuses a last transaction that is not "time", an optional "old", "new" and "---".
[[noreturn]] void refuseDamaged() {
  throw std::string("Cannot undo because the last transaction in undo.data is incomplete.");
}

// Constant-initialised, so it is valid before any dynamic initialiser that installs one.
const ChangeDisplay* installedDisplay = nullptr;

}  // namespace

const ChangeDisplay* changeDisplay() { return installedDisplay; }

const ChangeDisplay* installChangeDisplay(const ChangeDisplay* display) {
  const ChangeDisplay* previous = installedDisplay;
  installedDisplay = display;
  return previous;
}

void TDB2::revert_undo(std::vector<std::string>& lines, std::string& uuid, std::string& when,
                       std::string& current, std::string& prior) {
  const std::size_t size = lines.size();
  if (size < 3) throw std::string("There are no recorded transactions to undo.");

  // Checked whole before the list is touched.
  if (lines[size - 1] != "---" || !startsWith(lines[size - 2], "new ")) refuseDamaged();
  const bool change = !startsWith(lines[size - 3], "time ");
  if (change &&
      (!startsWith(lines[size - 3], "old ") || size < 4 || !startsWith(lines[size - 4], "time ")))
    refuseDamaged();

  lines.pop_back();
  current = lines.back().substr(4);
  lines.pop_back();
  if (change) {
    prior = lines.back().substr(4);
    lines.pop_back();
  } else {
    prior.clear();
  }
  when = lines.back().substr(5);
  lines.pop_back();

  std::string_view found;
  if (!TF2::fieldValue(current, "uuid", found) || found.size() < 36)
    throw std::string("Cannot locate UUID in task to undo.");
  uuid.assign(found.data(), 36);
}

void TDB2::show_diff(const std::string& current, const std::string& prior,
                     const std::string& when) {
  const ChangeDisplay* display = changeDisplay();
  if (!display) return;
  const time_t moment = static_cast<time_t>(std::strtoll(when.c_str(), nullptr, 10));
  const std::string style = context.config.get("undo.style");
  if (style == "side")
    display->side(current, prior, moment);
  else if (style == "diff")
    display->unified(current, prior, moment);
}

void TDB2::revert_pending(std::vector<std::string>& pendingLines, const std::string& uuid,
                          const std::string& prior) {
  revertPendingLines(pendingLines, uuid, prior, std::cout);
}

void TDB2::revert_completed(std::vector<std::string>& pendingLines,
                            std::vector<std::string>& completedLines, const std::string& uuid,
                            const std::string& prior) {
  revertCompletedLines(pendingLines, completedLines, uuid, prior, std::cout);
}

void TDB2::revert_backlog(std::vector<std::string>& backlogLines, const std::string& uuid,
                          const std::string& current, const std::string& prior) {
  const std::string needle = "\"uuid\":\"" + uuid + "\"";
  for (std::size_t i = backlogLines.size(); i-- > 0;) {
    if (backlogLines[i].find(needle) == std::string::npos) continue;
    context.debug("TDB::revert_backlog - task found in backlog.data");
    if (!current.empty() && prior.empty())
      backlogLines.erase(backlogLines.begin() + static_cast<std::ptrdiff_t>(i));
    else
      backlogLines.push_back(Task(prior).composeJSON(false));
    return;
  }
  throw std::string(
      "Cannot undo change because the task was already synced.  Modify the task instead.");
}

void TDB2::settleJournals() {
  DataLock lock = lock_data();
  const std::string& undoPath = undo.file.expanded;
  const int descriptor = ::open(undoPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat status;
  std::string tail;
  std::size_t from = 0;
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    // A transaction is two task lines and two short ones: the last few fit in the last 64 KiB.
    const std::size_t size = static_cast<std::size_t>(status.st_size);
    from = size > (std::size_t{64} << 10) ? size - (std::size_t{64} << 10) : 0;
    tail.resize(size - from);
    const ssize_t got = readAt(descriptor, tail.data(), tail.size(), from);
    tail.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  ::close(descriptor);
  if (tail.empty() || tail.back() != '\n') return;
  tail.pop_back();
  if (from > 0) {
    // The window begins inside a line.
    const std::size_t first = tail.find('\n');
    if (first == std::string::npos) return;
    tail.erase(0, first + 1);
    from += first + 1;
  }
  std::vector<Transaction> transactions;
  if (!transactionsOf(tail, from, transactions)) return;

  StoredText pendingText;
  StoredText completedText;
  bool completedRead = false;
  auto stored = [&](const std::string& uuid) {
    std::string_view line = lineHolding(pendingText.text, uuid);
    if (line.empty()) {
      if (!completedRead) {
        completedText.read(completed.file.expanded);
        completedRead = true;
      }
      line = lineHolding(completedText.text, uuid);
    }
    return line;
  };
  if (!pendingText.read(pending.file.expanded)) return;
  // Almost always the last change is stored as its journal says: nothing more to read.
  {
    const Transaction& last = transactions.back();
    const std::string_view line = stored(last.uuid);
    if (!line.empty() && sameTask(line, last.current)) return;
  }
  // A leftover: every stored task by uuid, for a walk that may look up many.
  std::unordered_map<std::string_view, std::string_view> byUuid;
  for (StoredText* source : {&pendingText, &completedText}) {
    if (source == &completedText && !completedRead) {
      completedText.read(completed.file.expanded);
      completedRead = true;
    }
    const std::string_view* text = &source->text;
    for (std::size_t at = 0; at < text->size();) {
      std::size_t end = text->find('\n', at);
      if (end == std::string::npos) end = text->size();
      const std::string_view line(text->data() + at, end - at);
      std::string_view uuid;
      if (lineFormat::lastValue(line, "uuid", uuid)) byUuid.emplace(uuid, line);
      at = end + 1;
    }
  }
  auto lookup = [&](const std::string& uuid) {
    // The index is keyed as lineHolding matches, so a uuid it lacks is in neither file: a
    // search of both would only find nothing again, once for every leftover addition.
    const auto found = byUuid.find(uuid);
    return found != byUuid.end() ? found->second : std::string_view();
  };
  if (from > 0) {
    // The whole journal may be needed to find where the leftovers begin.
    std::string whole;
    if (!readWhole(undoPath, whole) || whole.empty() || whole.back() != '\n') return;
    whole.pop_back();
    transactions.clear();
    if (!transactionsOf(whole, 0, transactions)) return;
  }

  // From the end: a transaction whose task the files hold as its "new" happened, and so did
  // everything before it. The leftovers are the longest run after it in which every task is
  // stored as it was before its first transaction there.
  std::unordered_map<std::string, bool> closed;
  std::size_t open = 0;
  std::size_t cut = transactions.size();
  for (std::size_t k = transactions.size(); k-- > 0;) {
    const Transaction& transaction = transactions[k];
    const std::string_view line = lookup(transaction.uuid);
    if (!line.empty() && sameTask(line, transaction.current)) break;
    const bool before =
        transaction.old.empty() ? line.empty() : !line.empty() && sameTask(line, transaction.old);
    auto [entry, fresh] = closed.emplace(transaction.uuid, before);
    if (fresh) {
      if (!before) ++open;
    } else if (entry->second != before) {
      entry->second = before;
      before ? --open : ++open;
    }
    if (open == 0) cut = k;
  }
  if (cut == transactions.size()) return;

  // The backlog lines the leftovers appended, at its end, go first: a kill before undo.data is
  // cut leaves the leftovers there to find again.
  std::unordered_multiset<std::string> lines;
  for (std::size_t k = cut; k < transactions.size(); ++k) try {
      lines.insert(Task(transactions[k].current).composeJSON(false));
    } catch (const std::string&) {
    }
  std::vector<std::string> backlogLines;
  File::read(backlog.file.expanded, backlogLines);
  std::size_t kept = backlogLines.size();
  while (kept > 0) {
    auto found = lines.find(backlogLines[kept - 1]);
    if (found == lines.end()) break;
    lines.erase(found);
    --kept;
  }
  // A kill from here on leaves the leftovers to be found again; nothing needs the signals held.
  if (kept < backlogLines.size()) {
    backlogLines.resize(kept);
    if (!cutAfter(backlog.file.expanded, backlogLines)) return;
  }
  const int cutting = ::open(undoPath.c_str(), O_WRONLY | O_CLOEXEC);
  if (cutting < 0) return;
  if (::ftruncate(cutting, static_cast<off_t>(transactions[cut].start)) == 0) ::fsync(cutting);
  ::close(cutting);
  // Lines read before are no longer the files'.
  for (TF2* file : {&undo, &backlog})
    if (file->linesLoaded && !file->dirty) {
      file->lines.clear();
      file->linesLoaded = false;
    }
}

void TDB2::revert() {
  // One lock from the first read to the last write, so that no other run commits in between
  // and has its change overwritten by these copies.
  DataLock lock = lock_data();
  for (const TF2* file : {&pending, &completed, &backlog, &undo})
    refuseUnwritable(file->file.expanded);
  // Copies that killed rewrites left go, as at every commit, and so does a change that never
  // reached the task files: the undo takes back the last one that did.
  if (lock.held()) removeLeftovers();
  settleJournals();

  // Lines read earlier in this run, outside the lock, may be out of date by now; a file with
  // queued changes keeps them, as the commit that follows would.
  // The lines are taken from a file that has none queued, and read again should anything
  // later need them: copies of the larger files cost more than the rest of an undo.
  auto copyOf = [](TF2& file) {
    file.get_lines();
    if (file.dirty) return file.lines;
    if (FileStamp::of(file.file.expanded) != file._stamp) {
      std::vector<std::string> fresh;
      File::read(file.file.expanded, fresh);
      return fresh;
    }
    std::vector<std::string> taken = std::move(file.lines);
    file.lines.clear();
    file.linesLoaded = false;
    return taken;
  };

  std::vector<std::string> undoLines = copyOf(undo);
  std::string uuid;
  std::string when;
  std::string current;
  std::string prior;
  revert_undo(undoLines, uuid, when, current, prior);
  show_diff(current, prior, when);

  if (context.config.getBoolean("confirmation") &&
      !confirm(
          "The undo command is not reversible.  Are you sure you want to revert to the previous "
          "state?")) {
    std::cout << "No changes made.\n";
    return;
  }

  // The result lines wait until every file is written: a failed write must not look like a
  // finished undo.
  std::ostringstream results;
  std::vector<std::string> pendingLines = copyOf(pending);
  bool pendingChanged = revertPendingLines(pendingLines, uuid, prior, results);
  std::vector<std::string> completedLines = copyOf(completed);
  const std::size_t pendingCount = pendingLines.size();
  const bool completedChanged =
      revertCompletedLines(pendingLines, completedLines, uuid, prior, results);
  if (pendingLines.size() != pendingCount) pendingChanged = true;
  std::vector<std::string> backlogLines = copyOf(backlog);
  revert_backlog(backlogLines, uuid, current, prior);

  // A rename would replace a read-only file that a plain write could not; refuse before any
  // file changes.
  for (const TF2* file : {&pending, &completed, &backlog, &undo})
    if (file->file.exists() && !file->file.writable())
      throw format("Could not write '{1}': {2}. The file is unchanged.", file->file.expanded,
                   std::strerror(EACCES));

  {
    // pending.data first, as it receives a task that leaves completed.data; undo.data last, so
    // that an interrupted undo keeps its transaction and can be run again.
    // A file the undo leaves as it is is not written: completed.data alone is most of the
    // data, and a rewrite of it costs a copy and an fsync.
    SignalsIgnored quiet;
    if (pendingChanged) TF2::write_safely(pending.file.expanded, pendingLines);
    if (completedChanged) TF2::write_safely(completed.file.expanded, completedLines);
    TF2::write_safely(backlog.file.expanded, backlogLines);
    // The lines that stay are the file's first lines, read under the lock: cutting the file
    // there is one step, where a rewrite would copy the whole history.
    if (undo.dirty || !cutAfter(undo.file.expanded, undoLines))
      TF2::write_safely(undo.file.expanded, undoLines);
  }
  std::cout << results.str();
}
