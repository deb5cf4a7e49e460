#include "commands/Chart.h"

// The chart's data: the periods, the stepping between them and the counting of the tasks.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Context.h"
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
  _current = cursor.toEpoch();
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

// Periods outside the bars count nothing, so the walk starts at the oldest bar and ends after
// the current one: a task years old costs no more than a new one.
void Chart::count(int Bar::*field, ISO8601d& from, const ISO8601d& limit) {
  if (bars.empty() || !(from < limit)) return;
  if (from < earliest) from = earliest;
  while (from < limit && from.toEpoch() <= _current) {
    auto bar = bars.find(from.toEpoch());
    if (bar != bars.end()) ++(bar->second.*field);
    from = increment(from);
  }
}

void Chart::scan(std::vector<Task*>& tasks) {
  generateBars();
  const ISO8601d now;

  for (Task* task : tasks) {
    ISO8601d from = quantize(ISO8601d(task->get_date("entry")));
    auto entered = bars.find(from.toEpoch());
    if (entered != bars.end()) ++entered->second.added;

    const Task::status status = task->getStatus();
    const bool started = task->has("start");
    const ISO8601d start = started ? quantize(ISO8601d(task->get_date("start"))) : ISO8601d();

    if (status == Task::pending || status == Task::waiting) {
      if (started) {
        count(&Bar::pending, from, start);
        count(&Bar::started, from, now);
      } else {
        count(&Bar::pending, from, now);
      }
    } else if (status == Task::completed || status == Task::deleted) {
      const ISO8601d end = quantize(ISO8601d(task->get_date("end")));
      auto removed = bars.find(end.toEpoch());
      if (removed != bars.end()) ++removed->second.removed;

      if (end < earliest) {
        if (status == Task::completed) ++carryover_done;
        continue;
      }
      if (started) {
        count(&Bar::pending, from, start);
        count(&Bar::started, from, end);
      } else {
        count(&Bar::pending, from, end);
      }
      if (status == Task::completed) count(&Bar::done, from, now);
    }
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
