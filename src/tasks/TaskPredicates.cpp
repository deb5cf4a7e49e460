/*
 * Tells how a task's dates stand against the clock and which virtual tags hold for it. The
 * calendar limits come from namedBounds, a per-thread cache; getDateState places a date against
 * them, and the is_ predicates combine that answer with the task's status. Virtual tags are
 * reached by two routes: hasTag finds one row of kVirtualTags by name and calls its test, while
 * virtualTags works out the whole set in one pass as a bit mask, whose positions virtualTagBit
 * gives by name. The two routes state the same conditions separately, so a change to a predicate
 * has to be made in virtualTags as well.
 */
#include "tasks/Task.h"

// The date predicates of a task and the virtual tags computed from its state.

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "app/Context.h"
#include "expressions/Dates.h"
#include "expressions/ISO8601.h"
#include "expressions/Variant.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "tasks/Attribute.h"
#include "tasks/TDB2.h"

namespace {

// Seconds in a day; being a time_t, it makes the product with the configured number of days a
// time_t too.
constexpr time_t kDay = 86400;

// The named dates are the one definition of today, socw and the others; every predicate asks
// them rather than repeating their calendar arithmetic.
time_t namedDate(const char* name) {
  Variant value;
  // The lookup stands outside the assert because NDEBUG removes the assert's whole expression, and
  // the value must be filled in either way.
  [[maybe_unused]] const bool known = namedDates(name, value);
  assert(known);
  return value.get_date();
}

// The named dates the predicates compare with, worked out once per second of the clock, per
// zone and per week start: filters, colour rules and the information view ask for them for
// every task they read.
struct NamedBounds {
  // The order of the fields matters: namedBounds fills them by position. Tomorrow serves as an
  // exclusive end, whereas eocw and eocm are compared inclusively.
  time_t today;
  time_t tomorrow;
  time_t socw;
  time_t eocw;
  time_t socm;
  time_t eocm;
  ISO8601d yesterdayDate;
  ISO8601d tomorrowDate;
  int year;
  // The local calendar days of yesterdayDate and tomorrowDate, for comparing a task's day
  // without working theirs out again.
  struct tm yesterdayParts;
  struct tm tomorrowParts;
};

// localtime_r writes into the caller's own struct; localtime would share one static buffer between
// the threads.
struct tm localParts(time_t when) {
  struct tm parts {};
  localtime_r(&when, &parts);
  return parts;
}

bool sameDay(const struct tm& left, const struct tm& right) {
  return left.tm_year == right.tm_year && left.tm_mon == right.tm_mon &&
         left.tm_mday == right.tm_mday;
}

// Kept per thread: the information command tests tasks on several at once.
const NamedBounds& namedBounds() {
  // Tells a cache that was never filled from one filled when the clock read 0, the initial value
  // of the key below.
  thread_local bool known = false;
  thread_local time_t at = 0;
  thread_local std::string zone;
  // An unset TZ and an empty one both leave the zone string empty, yet they can mean different
  // zones, so this flag keeps them apart.
  thread_local bool zoneSet = false;
  thread_local std::string weekstart;
  thread_local NamedBounds bounds{};
  const time_t current = now();
  const char* currentZone = std::getenv("TZ");
  // A change in any key refills the whole set. The zone text is compared only when TZ is set,
  // since comparing a std::string with a null pointer is undefined.
  if (!known || at != current || zoneSet != (currentZone != nullptr) ||
      (currentZone && zone != currentZone) || weekstart != ISO8601d::weekstart) {
    // The two calendar-day structs start empty because they are derived from the ISO dates being
    // set in this same assignment.
    bounds = {namedDate("today"),
              namedDate("tomorrow"),
              namedDate("socw"),
              namedDate("eocw"),
              namedDate("socm"),
              namedDate("eocm"),
              ISO8601d(namedDate("yesterday")),
              ISO8601d(namedDate("tomorrow")),
              ISO8601d().year(),
              {},
              {}};
    bounds.yesterdayParts = localParts(bounds.yesterdayDate.toEpoch());
    bounds.tomorrowParts = localParts(bounds.tomorrowDate.toEpoch());
    // The keys are recorded after the dates are worked out, so an exception on the way leaves the
    // old keys and the next call tries again.
    at = current;
    zoneSet = currentZone != nullptr;
    zone = currentZone ? currentZone : "";
    weekstart = ISO8601d::weekstart;
    known = true;
  }
  // The reference points at this thread's cache: a later call on the same thread may rewrite what
  // it shows, for example when the second changes.
  return bounds;
}

// 11 is the length of the prefix. A shorter name such as "annotation" is compared whole and does
// not match.
bool isAnnotation(const std::string& name) { return name.compare(0, 11, "annotation_") == 0; }

bool sameDay(const ISO8601d& left, const ISO8601d& right) {
  return left.year() == right.year() && left.month() == right.month() && left.day() == right.day();
}

// True when the task has a due date and a status that the due predicates look at.
bool dueAndOpen(const Task& task, bool recurringCounts) {
  // An absent due date answers false before the status matters. The overdue test passes false for
  // recurringCounts, which leaves recurring tasks out; the other due predicates accept them.
  if (!task.has("due")) return false;
  const Task::status status = task.getStatus();
  if (status == Task::completed || status == Task::deleted) return false;
  return recurringCounts || status != Task::recurring;
}

// Both ends count, so a due date exactly equal to last is still inside.
bool dueBetween(const Task& task, time_t first, time_t last) {
  if (!dueAndOpen(task, true)) return false;
  const time_t due = task.get_date("due");
  return due >= first && due <= last;
}

bool dueOnDayOf(const Task& task, const ISO8601d& day) {
  if (!dueAndOpen(task, true)) return false;
  return sameDay(ISO8601d(task.get_date("due")), day);
}

// The test is a plain function pointer, to which a lambda without captures converts; that lets the
// table be constexpr.
struct VirtualTag {
  const char* name;
  bool (*holds)(const Task&);
};

// Looked up per task while filtering: a flat table scanned by first letter, no allocation.
constexpr VirtualTag kVirtualTags[] = {
    {"BLOCKED", [](const Task& t) { return t.blocked; }},
    {"UNBLOCKED", [](const Task& t) { return !t.blocked; }},
    {"BLOCKING", [](const Task& t) { return t.blocking; }},
    {"READY", [](const Task& t) { return t.is_ready(); }},
    {"DUE", [](const Task& t) { return t.is_due(); }},
    {"DUETODAY", [](const Task& t) { return t.is_duetoday(); }},
    {"TODAY", [](const Task& t) { return t.is_duetoday(); }},
    {"YESTERDAY", [](const Task& t) { return t.is_dueyesterday(); }},
    {"TOMORROW", [](const Task& t) { return t.is_duetomorrow(); }},
    {"OVERDUE", [](const Task& t) { return t.is_overdue(); }},
    {"WEEK", [](const Task& t) { return t.is_dueweek(); }},
    {"MONTH", [](const Task& t) { return t.is_duemonth(); }},
    {"YEAR", [](const Task& t) { return t.is_dueyear(); }},
    {"ACTIVE", [](const Task& t) { return t.has("start"); }},
    {"SCHEDULED", [](const Task& t) { return t.has("scheduled"); }},
    {"CHILD", [](const Task& t) { return t.has("parent"); }},
    {"UNTIL", [](const Task& t) { return t.has("until"); }},
    {"ANNOTATED", [](const Task& t) { return t.annotationCount != 0; }},
    {"TAGGED", [](const Task& t) { return t.has("tags"); }},
    {"PARENT", [](const Task& t) { return t.has("mask"); }},
    {"WAITING", [](const Task& t) { return t.get_ref("status") == "waiting"; }},
    {"PENDING", [](const Task& t) { return t.get_ref("status") == "pending"; }},
    {"COMPLETED", [](const Task& t) { return t.get_ref("status") == "completed"; }},
    {"DELETED", [](const Task& t) { return t.get_ref("status") == "deleted"; }},
    {"UDA", [](const Task& t) { return t.is_udaPresent(); }},
    {"ORPHAN", [](const Task& t) { return t.is_orphanPresent(); }},
    {"LATEST", [](const Task& t) { return t.id == context.tdb2.latest_id(); }},
    {"PROJECT", [](const Task& t) { return t.has("project"); }},
    {"PRIORITY", [](const Task& t) { return t.has("priority"); }},
};

static_assert(sizeof kVirtualTags / sizeof kVirtualTags[0] <= 32, "one bit per virtual tag");

// The bits of the table's rows, for Task::virtualTags.
enum VirtualBit : int {
  // Each enumerator equals the index of its row, so kBlocked is 0 and kDue is 4. A row added or
  // moved in the table needs the same change here: the assertion below compares the counts, not
  // the names.
  kBlocked,
  kUnblocked,
  kBlocking,
  kReady,
  kDue,
  kDueToday,
  kToday,
  kYesterday,
  kTomorrow,
  kOverdue,
  kWeek,
  kMonth,
  kYear,
  kActive,
  kScheduled,
  kChild,
  kUntil,
  kAnnotated,
  kTagged,
  kParent,
  kWaiting,
  kPending,
  kCompleted,
  kDeleted,
  kUda,
  kOrphan,
  kLatest,
  kProject,
  kPriority,
  kVirtualBits
};
static_assert(kVirtualBits == sizeof kVirtualTags / sizeof kVirtualTags[0],
              "a bit for each row of the table, in its order");

// The match is case-sensitive. An empty tag yields a null character as its first letter, which no
// row starts with, so the result is null.
const VirtualTag* findVirtualTag(const std::string& tag) {
  for (const auto& entry : kVirtualTags)
    if (entry.name[0] == tag[0] && std::strcmp(entry.name, tag.c_str()) == 0) return &entry;
  return nullptr;
}

}  // namespace

Task::dateState Task::getDateState(const std::string& name) const {
  const std::string_view value = get_ref(name);
  // A missing or empty attribute counts as not due, so callers need not test for it first.
  if (value.empty()) return notDue;

  const time_t date = storedDate(value);
  const time_t current = now();
  const NamedBounds& bounds = namedBounds();
  const time_t today = bounds.today;
  if (date < today) return dueBeforeToday;
  // From the start of today to that of tomorrow is the day of now.
  if (date < bounds.tomorrow) return date < current ? dueEarlierToday : dueLaterToday;

  // Dates that get this far lie at or after the start of tomorrow. The window counts days from the
  // start of today, and 0 removes the limit, making any later date due soon.
  const int window = context.config.getInteger("due");
  if (window == 0) return dueSoon;
  // With a window of 7 the limit is today + 604800 seconds; a date exactly on it is already
  // outside.
  return date < today + window * kDay ? dueSoon : notDue;
}

void Task::validate_before(const std::string& left, const std::string& right) const {
  if (!has(left) || !has(right)) return;
  const time_t earlier = get_date(left);
  const time_t later = get_date(right);
  // Equal dates pass, and a later date of 0 is treated as no date. The result is a footnote; the
  // task itself is left unchanged.
  if (earlier > later && later != 0)
    context.footnote(format(
        "Warning: You have specified that the '{1}' date is after the '{2}' date.", left, right));
}

// A date before today is overdue rather than due. One from earlier today is both: at 15:00, a task
// due at 09:00 passes this test, is_duetoday and, unless recurring, is_overdue.
bool Task::is_due() const {
  if (!dueAndOpen(*this, true)) return false;
  const dateState state = getDateState("due");
  return state == dueSoon || state == dueLaterToday || state == dueEarlierToday;
}

bool Task::is_duetoday() const {
  if (!dueAndOpen(*this, true)) return false;
  const dateState state = getDateState("due");
  return state == dueLaterToday || state == dueEarlierToday;
}

bool Task::is_overdue() const {
  if (!dueAndOpen(*this, false)) return false;
  const dateState state = getDateState("due");
  return state == dueEarlierToday || state == dueBeforeToday;
}

bool Task::is_dueyesterday() const { return dueOnDayOf(*this, namedBounds().yesterdayDate); }

bool Task::is_duetomorrow() const { return dueOnDayOf(*this, namedBounds().tomorrowDate); }

bool Task::is_dueweek() const {
  const NamedBounds& bounds = namedBounds();
  return dueBetween(*this, bounds.socw, bounds.eocw);
}

bool Task::is_duemonth() const {
  const NamedBounds& bounds = namedBounds();
  return dueBetween(*this, bounds.socm, bounds.eocm);
}

bool Task::is_dueyear() const {
  if (!dueAndOpen(*this, true)) return false;
  return ISO8601d(get_date("due")).year() == namedBounds().year;
}

// The scheduled moment must have passed: a task scheduled for exactly now is not ready yet.
bool Task::is_ready() const {
  return getStatus() == pending && !blocked && (!has("scheduled") || now() > get_date("scheduled"));
}

// Subtracting the start of the table turns the row into its index, so "DUE" gives 4. An unknown or
// empty name gives -1, which must be ruled out before shifting by the result.
int Task::virtualTagBit(const std::string& name) {
  const VirtualTag* found = name.empty() ? nullptr : findVirtualTag(name);
  return found ? static_cast<int>(found - kVirtualTags) : -1;
}

std::uint32_t Task::virtualTags() const {
  std::uint32_t bits = 0;
  // The shifted one is unsigned, so even bit 31 could be set without touching a sign bit.
  auto put = [&bits](int bit, bool holds) {
    if (holds) bits |= std::uint32_t{1} << bit;
  };
  // Both forms of the status are needed: the readiness and due tests use the parsed state, while
  // the four status tags compare the stored text, as their table rows do.
  const std::string_view statusText = get_ref("status");
  const status state = textToStatus(statusText);
  put(kBlocked, blocked);
  put(kUnblocked, !blocked);
  put(kBlocking, blocking);
  const bool scheduled = has("scheduled");
  put(kReady, state == pending && !blocked && (!scheduled || now() > get_date("scheduled")));

  // The due tags share one reading of the date and of its state.
  if (has("due") && state != completed && state != deleted) {
    const dateState dueState = getDateState("due");
    const time_t due = get_date("due");
    // The local calendar day of the due date, worked out once for the day and year tags.
    const struct tm dueParts = localParts(due);
    const NamedBounds& bounds = namedBounds();
    const bool today = dueState == dueLaterToday || dueState == dueEarlierToday;
    put(kDue, today || dueState == dueSoon);
    put(kDueToday, today);
    put(kToday, today);
    put(kYesterday, sameDay(dueParts, bounds.yesterdayParts));
    put(kTomorrow, sameDay(dueParts, bounds.tomorrowParts));
    put(kOverdue,
        state != recurring && (dueState == dueEarlierToday || dueState == dueBeforeToday));
    put(kWeek, due >= bounds.socw && due <= bounds.eocw);
    put(kMonth, due >= bounds.socm && due <= bounds.eocm);
    // tm_year counts from 1900, so 2025 is held as 125.
    put(kYear, dueParts.tm_year + 1900 == bounds.year);
  }

  put(kActive, has("start"));
  put(kScheduled, scheduled);
  put(kChild, has("parent"));
  put(kUntil, has("until"));
  put(kAnnotated, annotationCount != 0);
  put(kTagged, has("tags"));
  put(kParent, has("mask"));
  put(kWaiting, statusText == "waiting");
  put(kPending, statusText == "pending");
  put(kCompleted, statusText == "completed");
  put(kDeleted, statusText == "deleted");

  // One catalogue lookup per attribute answers both: a user-defined one, and one no column
  // knows (annotations aside).
  bool uda = false;
  bool orphan = false;
  for (const auto& entry : data) {
    const bool annotation = isAnnotation(entry.first);
    // Once a user-defined attribute is found, an annotation can change neither flag, so its lookup
    // is skipped.
    if (uda && (orphan || annotation)) continue;
    const Attribute* attribute = attributeCatalogue().find(entry.first);
    uda = uda || (attribute && attribute->is_uda());
    orphan = orphan || (!annotation && !attribute);
    if (uda && orphan) break;
  }
  put(kUda, uda);
  put(kOrphan, orphan);
  put(kLatest, id == context.tdb2.latest_id());
  put(kProject, has("project"));
  put(kPriority, has("priority"));
  return bits;
}

// A virtual name is answered from the table alone, so a stored tag spelled "DUE" has no say. Other
// names in capitals, such as "WORK", find no row and fall through to the stored tags.
bool Task::hasTag(const std::string& tag) const {
  if (!tag.empty() && tag[0] >= 'A' && tag[0] <= 'Z')
    if (const VirtualTag* found = findVirtualTag(tag)) return found->holds(*this);
  return hasPiece(get_ref("tags"), tag);
}
