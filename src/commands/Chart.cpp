#include "commands/Chart.h"

// The chart's data: the periods, the stepping between them and the counting of the tasks.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/text.h"
#include "tasks/Task.h"

namespace {

std::string twoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%02d", value);
  return text;
}

int digits(long value) {
  return value > 0 ? static_cast<int>(std::log10(static_cast<double>(value))) + 1 : 0;
}

}  // namespace

Chart::Chart(char kind)
    : width(context.getWidth()),
      height(context.getHeight() - 1),
      graph_width(width - 15),
      graph_height(context.getHeight() - 8),
      estimated_bars((width - 15) / 3),
      period(kind) {
  std::string words;
  join(words, " ", context.cli2.getWords());
  title = "(" + words + ")";
}

ISO8601d Chart::quantize(const ISO8601d& date) const {
  if (period == 'D') return date.startOfDay();
  if (period == 'W') return date.startOfWeek();
  return date.startOfMonth();
}

ISO8601d Chart::increment(const ISO8601d& date) const {
  int month = date.month();
  int day = date.day();
  int year = date.year();
  const int days = ISO8601d::daysInMonth(month, year);

  if (period == 'M') {
    day = 1;
    if (++month > 12) month = 1, ++year;
  } else {
    day += period == 'W' ? 7 : 1;
    if (day > days) {
      day = period == 'W' ? day - days : 1;
      if (++month > 12) month = 1, ++year;
    }
  }
  return ISO8601d(month, day, year, 0, 0, 0);
}

ISO8601d Chart::decrement(const ISO8601d& date) const {
  int month = date.month();
  int day = date.day();
  int year = date.year();

  if (period == 'M') {
    day = 1;
    if (--month < 1) month = 12, --year;
  } else {
    day -= period == 'W' ? 7 : 1;
    if (day <= 0) {
      if (--month < 1) month = 12, --year;
      day = period == 'W' ? day + ISO8601d::daysInMonth(month, year)
                          : ISO8601d::daysInMonth(month, year);
    }
  }
  return ISO8601d(month, day, year, 0, 0, 0);
}

void Chart::generateBars() {
  ISO8601d cursor = quantize(ISO8601d());
  for (int i = 0; i < estimated_bars; ++i) {
    Bar bar;
    bar.offset = i;
    if (period == 'D') {
      bar.major_label = ISO8601d::monthName(cursor.month()).substr(0, 3);
      bar.minor_label = twoDigits(cursor.day());
    } else {
      bar.major_label = std::to_string(cursor.year());
      bar.minor_label = twoDigits(period == 'M' ? cursor.month() : cursor.weekOfYear(0));
    }
    bars[cursor.toEpoch()] = bar;
    earliest = cursor;
    cursor = decrement(cursor);
  }
}

void Chart::scan(std::vector<Task*>& tasks) {
  generateBars();

  // A task counts into a run of consecutive bars, so each run is marked at its two ends and
  // the runs are summed once at the end: the cost per task does not grow with the bars.
  std::vector<time_t> starts;
  starts.reserve(bars.size());
  for (const auto& entry : bars) starts.push_back(entry.first);
  const std::size_t size = starts.size();
  std::vector<int> pending(size + 1), started(size + 1), done(size + 1);

  // The bars are the periods from the oldest to the current one, back to back, so a moment
  // lies in the last bar starting at or before it: no zone conversion per task.
  const time_t after = size ? increment(ISO8601d(starts.back())).toEpoch() : 0;
  auto inside = [&](time_t when) { return size && starts.front() <= when && when < after; };
  // The bar holding a moment: 0 before the oldest bar, size after the current one.
  auto place = [&](time_t when) -> std::size_t {
    if (!size || when < starts.front()) return 0;
    if (when >= after) return size;
    return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), when) -
                                    starts.begin()) -
           1;
  };
  // Counts the bars from `from` up to the bar `to`, leaving `from` where it stopped.
  auto count = [](std::vector<int>& field, std::size_t& from, std::size_t to) {
    if (from >= to) return;
    ++field[from];
    --field[to];
    from = to;
  };

  // The bars that start before now: all of them, unless the current one starts this second.
  const time_t now = ISO8601d().toEpoch();
  const std::size_t untilNow = static_cast<std::size_t>(
      std::lower_bound(starts.begin(), starts.end(), now) - starts.begin());
  for (Task* task : tasks) {
    const time_t entry = task->get_date("entry");
    if (inside(entry)) ++bars[starts[place(entry)]].added;
    std::size_t from = place(entry);

    const Task::status status = task->getStatus();
    const bool hasStart = task->has("start");
    const std::size_t start = hasStart ? place(task->get_date("start")) : 0;

    if (status == Task::pending || status == Task::waiting) {
      if (hasStart) {
        count(pending, from, start);
        count(started, from, untilNow);
      } else {
        count(pending, from, untilNow);
      }
    } else if (status == Task::completed || status == Task::deleted) {
      const time_t ended = task->get_date("end");
      if (inside(ended)) ++bars[starts[place(ended)]].removed;

      const bool carried = size ? ended < starts.front() : quantize(ISO8601d(ended)) < earliest;
      if (carried) {
        if (status == Task::completed) ++carryover_done;
        continue;
      }
      const std::size_t end = place(ended);
      if (hasStart) {
        count(pending, from, start);
        count(started, from, end);
      } else {
        count(pending, from, end);
      }
      if (status == Task::completed) count(done, from, untilNow);
    }
  }

  int runningPending = 0, runningStarted = 0, runningDone = 0;
  std::size_t index = 0;
  for (auto& entry : bars) {
    entry.second.pending = runningPending += pending[index];
    entry.second.started = runningStarted += started[index];
    entry.second.done = runningDone += done[index];
    ++index;
  }

  maxima();
}

void Chart::maxima() {
  max_value = 0;
  max_label = 1;
  for (const auto& entry : bars) {
    const Bar& bar = entry.second;
    const long total = static_cast<long>(bar.pending) + bar.started + bar.done + carryover_done;
    if (total > max_value) max_value = static_cast<int>(total);
    if (digits(total) > max_label) max_label = digits(total);
  }
  graph_width = width - max_label - 14;
  actual_bars = graph_width / 3;
}

unsigned int Chart::round_up_to(unsigned int n, unsigned int step) { return n + step - (n % step); }

unsigned int Chart::burndown_size(unsigned int n) {
  if (n < 20) return (n & ~1u) + 2;
  if (n >= 1000000000u) return 4294967295u;

  // Bounds alternate between 5 and 10 times a power of ten; the step is a tenth of the bound
  // from 1,000 on.
  static constexpr unsigned int kSteps[][2] = {
      {50, 10},
      {100, 20},
      {500, 50},
      {1000, 100},
      {5000, 500},
      {10000, 1000},
      {50000, 5000},
      {100000, 10000},
      {500000, 50000},
      {1000000, 100000},
      {5000000, 500000},
      {10000000, 1000000},
      {50000000, 5000000},
      {100000000, 10000000},
      {500000000, 50000000},
      {1000000000, 100000000},
  };
  for (const auto& step : kSteps)
    if (n < step[0]) return round_up_to(n, step[1]);
  return 4294967295u;
}
