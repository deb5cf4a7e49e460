#include "tasks/TDB2.h"

// Answers that the raw lines of a task file give without parsing them into tasks: whether an
// addition's uuid is free and which working id it gets, and a project's progress. Each answer
// needs every line to be one as this program writes it; on any doubt the caller parses, so
// that a damaged line is reported as loading reports it.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "foundation/FS.h"
#include "foundation/Parallel.h"
#include "foundation/bytescan.h"
#include "tasks/LineFormat.h"
#include "tasks/Task.h"

namespace {

enum class RawLine { blank, task, doubtful };

// Walks a bracketed line whose fields are in strict name order and whose dates are epoch
// numbers: such a line parses into exactly these names, and into these values where they hold
// no escape or entity (`field` refuses those where it reads a value, by returning false).
// `dates` is sorted, as dateNames gives it, so one walk beside the names finds them.
template <typename Field>
RawLine writtenFields(std::string_view line, const std::vector<std::string>& dates, Field field) {
  if (lineFormat::blank(line)) return RawLine::blank;
  auto date = dates.begin();
  std::string_view previous;
  // A name the writer refuses, an old one, or one out of order needs the parse to tell it.
  const bool read = lineFormat::walkWrittenLine(line, [&](const lineFormat::Field& walked) {
    const std::string_view name = walked.name;
    if (!sortsAfter(name, previous) || lineFormat::legacyName(name)) return false;
    // Escapes decode without fail; only a date must be plain digits.
    while (date != dates.end() && sortsAfter(name, *date)) ++date;
    if (date != dates.end() && name == *date && !walked.value.empty() &&
        !lineFormat::isEpoch(walked.value))
      return false;
    previous = name;
    return field(name, walked);
  });
  return read ? RawLine::task : RawLine::doubtful;
}

// The status and one other field of a line, when writtenFields reads the line as written.
RawLine statusAnd(std::string_view line, const std::vector<std::string>& dates,
                  std::string_view other, std::string_view& status, std::string_view& value) {
  return writtenFields(line, dates, [&](std::string_view name, const lineFormat::Field& field) {
    if (name == "status")
      status = field.value;
    else if (name == other)
      value = field.value;
    else
      return true;
    return field.literal();
  });
}

}  // namespace

bool TF2::scanForAddition(const std::string& uuid, int& idCount, bool& taken) {
  idCount = 0;
  taken = false;
  if (tasksLoaded || linesLoaded || !tasks.empty()) return false;
  const std::vector<std::string> dates = dateNames();
  const bool gcRuns = context.runGc;
  // Counted per chunk and summed in order; a doubtful line anywhere settles the answer alone.
  struct Tally {
    int count{0};
    bool taken{false};
  };
  FileStamp stamp;
  bool doubtful = false;
  std::vector<Tally> tallies;
  auto block = [&](const std::vector<std::string_view>& raw) {
    tallies.assign(parallel::chunksFor(raw.size()), Tally());
    const bool doubt = parallel::anyOf(raw.size(), [&](std::size_t chunk, std::size_t i) {
      std::string_view status;
      std::string_view found;
      const RawLine kind = statusAnd(raw[i], dates, "uuid", status, found);
      if (kind == RawLine::blank) return false;
      if (kind == RawLine::doubtful) return true;
      // Loading gives an id to every task but, while garbage collection runs, a closed one.
      if (gcRuns && lineFormat::closedStatus(status)) return false;
      ++tallies[chunk].count;
      if (found == uuid) tallies[chunk].taken = true;
      return false;
    });
    for (const Tally& tally : tallies) {
      idCount += tally.count;
      taken = taken || tally.taken;
    }
    return doubt;
  };
  if (!rawBlocks(block, doubtful, &stamp)) return true;
  if (doubtful) {
    idCount = 0;
    taken = false;
    return false;
  }
  // The append at commit counts the lines again only if another run changed the file since.
  _stamp = stamp;
  return true;
}

bool TDB2::uniqueForAddition(const std::string& uuid) {
  int count = 0;
  bool taken = false;
  // The first addition of a run that has parsed no pending task answers from the raw lines.
  if (nextId == 1 && pending.addedTasks.empty() && pending.scanForAddition(uuid, count, taken)) {
    if (!taken) nextId = count + 1;
    return !taken;
  }
  pending.get_tasks();
  return pending.id(uuid) == 0;
}

bool TDB2::projectProgress(const std::string& project, int& remaining, int& done) {
  remaining = done = 0;
  auto count = [](std::string_view status, int& open, int& closed) {
    if (status == "pending" || status == "waiting")
      ++open;
    else if (status == "completed")
      ++closed;
    else
      return status == "deleted" || status == "recurring";
    return true;
  };
  const std::vector<std::string> dates = TF2::dateNames();
  for (TF2* file : {&pending, &completed}) {
    // Tasks of a file not yet read are this run's additions, which its lines lack.
    for (const Task& task : file->tasks)
      if (task.get_ref("project") == project && !count(task.get_ref("status"), remaining, done))
        return false;
    if (file->tasksLoaded) continue;
    bool doubt = false;
    file->rawBlocks(
        [&](const std::vector<std::string_view>& raw) {
          // Counted per chunk and summed afterwards; a doubt anywhere settles the answer alone.
          std::vector<std::pair<int, int>> counts(parallel::chunksFor(raw.size()));
          const bool any = parallel::anyOf(raw.size(), [&](std::size_t chunk, std::size_t i) {
            std::string_view status;
            std::string_view named;
            const RawLine kind = statusAnd(raw[i], dates, "project", status, named);
            if (kind == RawLine::blank) return false;
            return kind == RawLine::doubtful ||
                   (named == project && !count(status, counts[chunk].first, counts[chunk].second));
          });
          for (const auto& [open, closed] : counts) {
            remaining += open;
            done += closed;
          }
          return any;
        },
        doubt);
    if (doubt) return false;
  }
  return true;
}
