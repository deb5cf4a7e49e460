#include "tasks/recur.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "foundation/Parallel.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/feedback.h"

namespace {

constexpr time_t kDay = 86400;
// A million years of months: far beyond any real period, yet safe for the calendar arithmetic.
constexpr long long kMaxMonths = 12LL * 1000000;

// The status as its first letter, the way Task::textToStatus reads it, without throwing for a
// damaged status: recurrence must not stop every report over one bad line.
char statusLetter(const Task& task) {
  const std::string_view status = task.get_ref("status");
  return status.empty() ? '\0' : status[0];
}

// The mask character of an instance's status.
char maskCharacter(const Task& task) {
  switch (statusLetter(task)) {
    case 'p':
      return '-';
    case 'c':
      return '+';
    case 'd':
      return 'X';
    case 'w':
      return 'W';
    default:
      return '?';
  }
}

// Sets the mask character at the position, padding with "?" for positions never recorded.
void setMaskCharacter(std::string& mask, std::string::size_type position, char character) {
  if (position < mask.size()) {
    mask[position] = character;
    return;
  }
  mask.append(position - mask.size(), '?');
  mask += character;
}

bool startsWithDigit(const std::string& text) {
  return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

// "P", digits, "M".
bool isMonthsDesignator(const std::string& period) {
  if (period.size() < 3 || period[0] != 'P' || period.back() != 'M') return false;
  for (std::string::size_type i = 1; i + 1 < period.size(); ++i)
    if (period[i] < '0' || period[i] > '9') return false;
  return true;
}

// Longer than a daily recurrence could grow in thousands of years.
constexpr long long kMaxMask = 1LL << 20;

long long leadingNumber(const std::string& text, std::string::size_type from = 0) {
  return std::strtoll(text.c_str() + from, nullptr, 10);
}

// Local midnight of the day that many months later, moved back to the month's last day when
// the day does not exist there.
ISO8601d addMonths(const ISO8601d& current, long long months) {
  long long month = current.month() + months;
  const long long year = current.year() + (month - 1) / 12;
  month = (month - 1) % 12 + 1;
  int day = current.day();
  const int last = ISO8601d::daysInMonth(static_cast<int>(month), static_cast<int>(year));
  if (day > last) day = last;
  return ISO8601d(static_cast<int>(month), day, static_cast<int>(year));
}

// Local midnight of the same month and day that many years later; 29 February gives 28.
ISO8601d addYears(const ISO8601d& current, int years) {
  const int month = current.month();
  int day = current.day();
  if (month == 2 && day == 29) day = 28;
  return ISO8601d(month, day, current.year() + years);
}

// A recurrence period as read from its text: a step of calendar months or years, to the next
// weekday, or of a fixed number of seconds. Read once per template, stepped per date; reading
// it needs no date, so a template's period is checked without the calendar's cost.
struct Period {
  enum class Kind { months, years, weekdays, seconds };
  Kind kind{Kind::seconds};
  long long count{0};
};

// Throws "The recurrence value '{1}' is not valid." for a text that is no period.
Period readPeriod(const std::string& period) {
  const auto invalid = [&period] {
    return format("The recurrence value '{1}' is not valid.", period);
  };
  // count * factor months; a count beyond any calendar is not a valid period.
  const auto months = [&](long long count, long long factor) {
    if (count > kMaxMonths / factor) throw invalid();
    return Period{Period::Kind::months, count * factor};
  };
  if (period == "monthly" || period == "P1M") return months(1, 1);
  if (period == "weekdays") return Period{Period::Kind::weekdays, 1};
  if (startsWithDigit(period) && period.back() == 'm') return months(leadingNumber(period), 1);
  if (isMonthsDesignator(period)) {
    const long long count = leadingNumber(period, 1);
    // P0M is no duration, as P0D is not: a step that stays in place is no period.
    if (count == 0) throw invalid();
    return months(count, 1);
  }
  if (period == "quarterly" || period == "P3M") return months(3, 1);
  if (startsWithDigit(period) && period.back() == 'q') return months(leadingNumber(period), 3);
  if (period == "semiannual" || period == "P6M") return months(6, 1);
  if (period == "bimonthly" || period == "P2M") return months(2, 1);
  if (period == "biannual" || period == "biyearly" || period == "P2Y")
    return Period{Period::Kind::years, 2};
  if (period == "annual" || period == "yearly" || period == "P1Y")
    return Period{Period::Kind::years, 1};

  ISO8601p duration;
  std::string::size_type position = 0;
  if (!duration.parse(period, position)) throw invalid();
  return Period{Period::Kind::seconds, static_cast<long long>(static_cast<time_t>(duration))};
}

// The date one period after the given one.
ISO8601d stepBy(const ISO8601d& current, const Period& period) {
  switch (period.kind) {
    case Period::Kind::months:
      return addMonths(current, period.count);
    case Period::Kind::years:
      return addYears(current, static_cast<int>(period.count));
    case Period::Kind::weekdays: {
      const int dow = current.dayOfWeek();
      const time_t days = dow == 5 ? 3 : dow == 6 ? 2 : 1;
      return current + days * kDay;
    }
    case Period::Kind::seconds:
      break;
  }
  return current + static_cast<time_t>(period.count);
}

// The due dates of the template's instances, as generateDueDates lists them, seen from
// `current` with `limit` dates ahead: handleRecurrence reads both once for every template.
bool dueDatesAt(const Task& parent, std::vector<ISO8601d>& allDue, const ISO8601d& current,
                int limit) {
  allDue.clear();
  ISO8601d date(parent.get_date("due"));
  if (date.toEpoch() == 0) return false;

  const bool hasEnd = !parent.get_ref("until").empty();
  const ISO8601d end(parent.get_date("until"));

  const std::string recur = parent.get("recur");
  const std::string_view mask = parent.get_ref("mask");
  int future = 0;
  // The period is read even when the first date is the only one: a template whose period is
  // no period must be refused here, before instances are made that carry it.
  const Period step = readPeriod(recur);

  while (true) {
    allDue.push_back(date);
    if (hasEnd && date > end)
      return !(mask.size() == allDue.size() && mask.find('-') == std::string_view::npos);
    if (date > current) ++future;
    if (future >= limit) return true;

    const ISO8601d next = stepBy(date, step);
    // A period that does not move the date forward (0d, -1d, 0m) would never reach the limit;
    // the list stops at the dates it has.
    if (next <= date) return true;
    date = next;
  }
}

// Deletes the task (read fresh, so that changes made earlier in this run survive) and queues
// the expiry footnote.
// The working id where the task has one, else its uuid.
std::string describeTask(const Task& task) {
  return task.id != 0 ? std::to_string(task.id) : task.get("uuid");
}

void expire(const Task& task) {
  Task stored;
  if (!context.tdb2.get(task.get("uuid"), stored)) stored = task;
  stored.setStatus(Task::deleted);
  context.tdb2.modify(stored, true);
  context.footnote(onExpiration(stored));
}

// Creates the instances for the due dates beyond the template's mask and stores the template
// with its extended mask. Returns whether any instance was created.
bool createInstances(const Task& templ, const std::vector<ISO8601d>& dates) {
  const std::string_view mask = templ.get_ref("mask");
  const bool waits = !templ.get_ref("wait").empty();
  const time_t waitOffset = templ.get_date("wait") - templ.get_date("due");
  std::vector<std::pair<std::string::size_type, char>> created;

  for (std::string::size_type i = mask.size(); i < dates.size(); ++i) {
    Task instance = templ;
    // Nothing depends on the new uuid yet, whatever depends on the template; the instance's
    // own depends are the template's, so being blocked is shared.
    instance.blocking = false;
    instance.urgencyStale = true;
    instance.id = context.tdb2.next_id();
    instance.setRaw("uuid", uuid());
    instance.setRaw("parent", templ.get_ref("uuid"));
    instance.setAsNow("entry");
    instance.setRaw("due", dates[i].toEpochString());
    if (waits) {
      instance.set("wait", static_cast<long long>(dates[i].toEpoch() + waitOffset));
      instance.setStatus(Task::waiting);
      created.emplace_back(i, 'W');
    } else {
      instance.setStatus(Task::pending);
      created.emplace_back(i, '-');
    }
    instance.set("imask", static_cast<long long>(i));
    instance.remove("mask");
    context.tdb2.add(instance, true);
  }
  if (created.empty()) return false;

  // The template is read again: storing the copy taken before the loop would undo changes that
  // other steps of this run made to it.
  Task fresh;
  if (!context.tdb2.get(templ.get("uuid"), fresh)) fresh = templ;
  std::string extended = fresh.get("mask");
  for (const auto& [position, character] : created) setMaskCharacter(extended, position, character);
  fresh.setRaw("mask", extended);
  context.tdb2.modify(fresh, true);
  return true;
}

}  // namespace

void handleRecurrence() {
  if (!context.config.getBoolean("recurrence")) return;

  // By position over the tasks there before this step: the instances it adds are appended, so
  // they are never visited, but adding may move the list, so a task is re-read at each step and
  // copied only when it is a template.
  const std::vector<Task>& tasks = context.tdb2.pending.get_tasks();
  const std::size_t count = tasks.size();
  const ISO8601d current;
  std::vector<ISO8601d> dates;

  // Only templates and tasks past their until date have anything to do here.
  const auto hasStep = [&current](const Task& task) {
    const char status = statusLetter(task);
    return status == 'r' || ((status == 'p' || status == 'w') && !task.get_ref("until").empty() &&
                             ISO8601d(task.get_date("until")) < current);
  };
  // True when the step may have changed a task of the list.
  const int limit = context.config.getInteger("recurrence.limit");
  const auto step = [&](std::size_t i) {
    const Task& task = tasks[i];
    const char status = statusLetter(task);
    if (status == 'r') {
      Task templ = task;
      bool live = false;
      // One template with a bad period or until date must not stop every report: it is named
      // and left as it is.
      try {
        live = dueDatesAt(templ, dates, current, limit);
      } catch (const std::string& message) {
        context.error(format("Task {1} '{2}' is left as it is: {3}", describeTask(templ),
                             templ.get_ref("description"), message));
        return false;
      }
      if (!live) {
        expire(templ);
        return true;
      }
      if (!createInstances(templ, dates)) return false;
      if (context.verbose("recur"))
        context.footnote(
            format("Creating recurring task instance '{1}'", templ.get_ref("description")));
      return true;
    }
    if (hasStep(task)) {
      // Completed and deleted tasks still in pending.data are left alone: expiry must never
      // turn a finished task into a deleted one.
      expire(task);
      return true;
    }
    return false;
  };

  // Finding them reads every task, on the pool: each chunk the tasks its thread parsed. Once a
  // step has changed a task, the rest of the list is walked as it then stands.
  std::vector<std::vector<std::size_t>> found(parallel::chunksFor(count));
  parallel::forChunks(count, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i)
      if (hasStep(tasks[i])) found[chunk].push_back(i);
  });
  for (const auto& chunk : found)
    for (const std::size_t i : chunk) {
      if (i >= tasks.size() || !step(i)) continue;
      for (std::size_t next = i + 1; next < count && next < tasks.size(); ++next) step(next);
      return;
    }
}

bool generateDueDates(Task& parent, std::vector<ISO8601d>& allDue) {
  return dueDatesAt(parent, allDue, ISO8601d(), context.config.getInteger("recurrence.limit"));
}

ISO8601d getNextRecurrence(const ISO8601d& current, const std::string& period) {
  return stepBy(current, readPeriod(period));
}

void updateRecurrenceMask(Task& task) {
  const std::string parent = task.get("parent");
  if (parent.empty()) return;
  Task templ;
  if (!context.tdb2.get(parent, templ)) return;

  const long long position = leadingNumber(task.get("imask"));
  if (position < 0) return;
  // A hand-edited or imported position must not grow the template's mask without bound.
  if (position >= kMaxMask)
    throw format(
        "The task {1} has an imask of '{2}', which is not a position in a recurrence mask.",
        task.get_ref("uuid"), task.get_ref("imask"));
  std::string mask = templ.get("mask");
  setMaskCharacter(mask, static_cast<std::string::size_type>(position), maskCharacter(task));
  templ.setRaw("mask", mask);
  context.tdb2.modify(templ, true);
}

bool nag(Task& task) {
  if (task.hasTag("nonag")) return false;
  auto setting = context.config.find("nag");
  if (setting == context.config.end() || setting->second.empty()) return false;

  const float own = task.urgency();
  for (const Task& other : context.tdb2.pending.get_tasks()) {
    const char status = statusLetter(other);
    if ((status == 'p' || status == 'w') && other.urgency_c() > own) {
      context.footnote(setting->second);
      return true;
    }
  }
  return false;
}
