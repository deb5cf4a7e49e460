// The undo command's side of the task database: taking the last transaction off undo.data,
// showing it, and putting the prior line back into the data files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/FS.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/ChangeDisplay.h"
#include "tasks/TDB2.h"
#include "tasks/feedback.h"

namespace {

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// True when the line's uuid field is exactly the uuid; the plain search first keeps the walk to
// the few candidate lines.
bool holdsUuid(const std::string& line, const std::string& uuid) {
  std::string_view value;
  return line.find(uuid) != std::string::npos && TF2::fieldValue(line, "uuid", value) &&
         value == uuid;
}

std::size_t firstHolding(const std::vector<std::string>& lines, const std::string& uuid) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (holdsUuid(lines[i], uuid)) return i;
  return std::string::npos;
}

bool belongsInPending(const std::string& line) {
  std::string_view status;
  return TF2::fieldValue(line, "status", status) &&
         (status == "pending" || status == "waiting" || status == "recurring");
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
  else if (::access(path.c_str(), R_OK | W_OK) != 0)
    error = EACCES;
  if (error != 0)
    throw format("Could not write '{1}': {2}. The file is unchanged.", path, std::strerror(error));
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

void TDB2::revert() {
  // One lock from the first read to the last write, so that no other run commits in between
  // and has its change overwritten by these copies.
  DataLock lock = lock_data();
  for (const TF2* file : {&pending, &completed, &backlog, &undo})
    refuseUnwritable(file->file.expanded);
  // Copies that killed rewrites left go, as at every commit.
  if (lock.held()) removeLeftovers();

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
