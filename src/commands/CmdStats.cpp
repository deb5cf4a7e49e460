#include "commands/CmdStats.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "app/Context.h"
#include "commands/journal.h"
#include "expressions/Filter.h"
#include "expressions/ISO8601.h"
#include "foundation/FS.h"
#include "foundation/Parallel.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/AttributeValue.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

// The leading decimal number of the text, as strtoll reads it (0 for none).
long long decimal(const AttributeValue& text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stored dates are bare digits; anything else, an overflow included, takes the general path.
  if (error == std::errc() && end == text.data() + text.size()) return value;
  return std::strtoll(text.c_str(), nullptr, 10);
}

// The values the statistics read of a task, found in one walk along its sorted attributes.
struct Values {
  const AttributeValue* description{&kNone};
  const AttributeValue* end{&kNone};
  const AttributeValue* entry{&kNone};
  const AttributeValue* project{&kNone};
  const AttributeValue* status{&kNone};
  const AttributeValue* tags{&kNone};
  inline static const AttributeValue kNone;

  explicit Values(const Task& task) {
    using namespace std::string_view_literals;
    for (const auto& [key, value] : task.data) {
      // Compared as views: lengths first, and most names are none of these.
      const std::string_view name(key);
      switch (name.empty() ? '\0' : name[0]) {
        case 'd':
          if (name == "description"sv) description = &value;
          break;
        case 'e':
          if (name == "end"sv)
            end = &value;
          else if (name == "entry"sv)
            entry = &value;
          break;
        case 'p':
          if (name == "project"sv) project = &value;
          break;
        case 's':
          if (name == "status"sv) status = &value;
          break;
        case 't':
          if (name == "tags"sv) tags = &value;
          break;
        default:
          break;
      }
    }
  }
};

// Seconds that fit an int: a far-off entry date must not make the conversion undefined.
int clampedSeconds(float seconds) {
  if (!(seconds > static_cast<float>(std::numeric_limits<int>::min()))) return 0;
  if (seconds >= static_cast<float>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(seconds);
}

// What the tasks add up to. The pending days are kept per task and summed in list order, since
// single-precision sums round by the order they are taken in.
struct Tally {
  long long earliest{0};
  long long latest{1};
  int total{0};
  int pending{0};
  int waiting{0};
  int recurring{0};
  int completed{0};
  int deleted{0};
  int blocked{0};
  int blocking{0};
  int tagged{0};
  int annotations{0};
  int descriptionLength{0};
  std::vector<double> days;
  // The distinct names, as views into the tasks' own values, which outlive the count.
  std::unordered_set<std::string_view> tags;
  std::unordered_set<std::string_view> projects;
};

// Adds the task to the tally; throws as textToStatus for a status that cannot be read.
void addTo(Tally& tally, const Task& task, time_t now) {
  ++tally.total;
  const Values values(task);
  const Task::status status = Task::textToStatus(*values.status);
  switch (status) {
    case Task::pending:
      ++tally.pending;
      break;
    case Task::completed:
      ++tally.completed;
      break;
    case Task::deleted:
      ++tally.deleted;
      break;
    case Task::recurring:
      ++tally.recurring;
      break;
    case Task::waiting:
      ++tally.waiting;
      break;
  }
  if (task.blocked) ++tally.blocked;
  if (task.blocking) ++tally.blocking;

  const long long entry = decimal(*values.entry);
  if (entry < tally.earliest) tally.earliest = entry;
  if (entry > tally.latest) tally.latest = entry;

  if (status == Task::completed)
    tally.days.push_back(static_cast<double>(decimal(*values.end) - entry) / 86400);
  else if (status == Task::pending)
    tally.days.push_back(static_cast<double>(now - entry) / 86400);

  tally.descriptionLength += static_cast<int>(values.description->size());
  tally.annotations += task.annotationCount;

  // Each comma-separated piece counts, an empty one included, as the tag list gives them.
  const AttributeValue& tagText = *values.tags;
  if (!tagText.empty()) {
    ++tally.tagged;
    forEachPiece(tagText, [&tally](std::string_view tag) { tally.tags.insert(tag); });
  }
  const AttributeValue& project = *values.project;
  if (!project.empty()) tally.projects.insert(project);
}

// The tallies of the chunks added up in order; `pendingDays` gets the days' sum.
Tally sumOf(const std::vector<Tally>& tallies, time_t now, float& pendingDays) {
  Tally sum;
  sum.earliest = now;
  pendingDays = 0.0f;
  for (const Tally& tally : tallies) {
    sum.earliest = std::min(sum.earliest, tally.earliest);
    sum.latest = std::max(sum.latest, tally.latest);
    sum.total += tally.total;
    sum.pending += tally.pending;
    sum.waiting += tally.waiting;
    sum.recurring += tally.recurring;
    sum.completed += tally.completed;
    sum.deleted += tally.deleted;
    sum.blocked += tally.blocked;
    sum.blocking += tally.blocking;
    sum.tagged += tally.tagged;
    sum.annotations += tally.annotations;
    sum.descriptionLength += tally.descriptionLength;
    for (const double days : tally.days)
      pendingDays = static_cast<float>(static_cast<double>(pendingDays) + days);
    sum.tags.insert(tally.tags.begin(), tally.tags.end());
    sum.projects.insert(tally.projects.begin(), tally.projects.end());
  }
  return sum;
}

// The tally of the tasks, a chunk of them at a time: on the pool for a long list, each chunk
// into a tally of its own. A status that cannot be read stops its chunk; the first such task
// in the list is reported.
Tally tallyOf(const std::vector<Task*>& matches, time_t now, float& pendingDays) {
  std::vector<Tally> tallies(parallel::chunksFor(matches.size()));
  for (Tally& tally : tallies) tally.earliest = now;
  parallel::forChunks(matches.size(), [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) addTo(tallies[chunk], *matches[i], now);
  });
  return sumOf(tallies, now, pendingDays);
}

}  // namespace

CmdStats::CmdStats() : Command("stats") {}

int CmdStats::execute(std::string& output) {
  const std::string dateFormat = context.config.get("dateformat");
  TDB2& tdb2 = context.tdb2;

  // Sizes first: reading a missing file creates it. A missing file counts 0.
  const uint64_t dataSize = tdb2.pending.file.size() + tdb2.completed.file.size() +
                            tdb2.undo.file.size() + tdb2.backlog.file.size();

  // Counted from the raw lines: the history can be a hundred thousand lines that nothing else
  // here reads.
  Journal::Counter transactions;
  tdb2.undo.anyRawLine([&transactions](std::string_view line) {
    transactions.add(line);
    return false;
  });
  const std::size_t undoCount = transactions.count();

  int backlogCount = 0;
  tdb2.backlog.anyRawLine([&backlogCount](std::string_view line) {
    if (!line.empty() && line[0] == '{') ++backlogCount;
    return false;
  });

  Filter filter;
  std::vector<Task*> matches;
  filter.subset(matches);

  const time_t now = ISO8601d().toEpoch();
  float pendingDays = 0.0f;
  const Tally sum = tallyOf(matches, now, pendingDays);

  ViewText view;
  view.setWidth(context.getWidth());
  view.setColumnPadding(2);
  view.addColumn(Column::factory("string", "Category"));
  view.addColumn(Column::factory("string", "Data"));
  view.setHeaderColor(Color(context.config.get("color.label")));

  auto row = [&view](const std::string& label, const std::string& value) {
    const int at = view.addRow();
    view.set(at, 0, label);
    view.set(at, 1, value);
  };
  row("Pending", std::to_string(sum.pending));
  row("Waiting", std::to_string(sum.waiting));
  row("Recurring", std::to_string(sum.recurring));
  row("Completed", std::to_string(sum.completed));
  row("Deleted", std::to_string(sum.deleted));
  row("Total", std::to_string(sum.total));
  row("Annotations", std::to_string(sum.annotations));
  row("Unique tags", std::to_string(sum.tags.size()));
  row("Projects", std::to_string(sum.projects.size()));
  row("Blocked tasks", std::to_string(sum.blocked));
  row("Blocking tasks", std::to_string(sum.blocking));
  row("Data size", formatBytes(dataSize));
  row("Undo transactions", std::to_string(undoCount));
  row("Sync backlog transactions", std::to_string(backlogCount));

  const long long span = sum.latest - sum.earliest;
  if (sum.total) {
    std::ostringstream percent;
    percent.precision(3);
    percent << sum.tagged * 100.0 / sum.total << "%";
    row("Tasks tagged", percent.str());
  }
  if (!matches.empty()) {
    row("Oldest task", ISO8601d(static_cast<time_t>(sum.earliest)).toString(dateFormat));
    row("Newest task", ISO8601d(static_cast<time_t>(sum.latest)).toString(dateFormat));
    row("Task used for", ISO8601p(static_cast<time_t>(span)).formatVague());
  }
  if (sum.total)
    row("Task added every", ISO8601p(static_cast<time_t>(span / sum.total)).formatVague());
  if (sum.completed)
    row("Task completed every", ISO8601p(static_cast<time_t>(span / sum.completed)).formatVague());
  if (sum.deleted)
    row("Task deleted every", ISO8601p(static_cast<time_t>(span / sum.deleted)).formatVague());
  if (sum.pending + sum.completed) {
    const float seconds = pendingDays / static_cast<float>(sum.pending + sum.completed) * 86400.0f;
    row("Average time pending", ISO8601p(clampedSeconds(seconds)).formatVague());
  }
  if (sum.total)
    row("Average desc length", format("{1} characters", sum.descriptionLength / sum.total));

  if (context.color()) {
    const Color alternate(context.config.get("color.alternate"));
    if (alternate.nontrivial()) {
      view.setOddRowColor(alternate);
      view.setColumnPaddingColors(alternate, Color());
      view.setRowPaddingColors(alternate, Color());
    }
  }

  output = optionalBlankLine() + view.render() + optionalBlankLine();
  return 0;
}
