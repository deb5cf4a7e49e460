// One task as it lives in memory during a run: every attribute as text, ordered by name, plus
// bookkeeping that never reaches the data files (working id, urgency cache, flags).
// The class is a value: the database, the commands, the filter and the hooks work on copies.
// Its members are spread over several sources: Task.cpp (record, tags, annotations,
// dependencies), TaskPredicates.cpp (dates, virtual tags), TaskSubstitute.cpp, TaskFormat.cpp
// (data-file line), TaskJSON.cpp, TaskUrgency.cpp, TaskValidate.cpp and TaskModify.cpp.
#pragma once

#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/bytescan.h"
#include "tasks/AttributeMap.h"

namespace json {
class object;
}

class Task {
 public:
  /// The status values; the `status` attribute stores their words.
  enum status { pending, completed, deleted, recurring, waiting };
  /// What `modify` does with the free words of the command line.
  enum modType { modReplace, modPrepend, modAppend, modAnnotate };
  /// How a date attribute stands relative to today; colour rules compare the numbers.
  enum dateState { notDue, dueSoon, dueLaterToday, dueEarlierToday, dueBeforeToday };

  /// An empty task: no attributes, id 0, urgency 0.0 and stale, no flags, no annotations.
  Task() = default;
  // The two reading constructors are inline so that code using only the record does not
  // pull the line and JSON readers into its link.
  /// An empty task, then `parse(line)`; parse failures propagate.
  explicit Task(const std::string& line) { parse(line); }
  /// An empty task, then `parseJSON(object)`.
  explicit Task(const json::object* object) { parseJSON(object); }
  /// Copies and moves carry the attributes and every bookkeeping member.
  Task(const Task&) = default;
  Task& operator=(const Task&) = default;
  Task(Task&&) = default;
  Task& operator=(Task&&) = default;

  /// Same attribute count and, for each attribute of this task except uuid, the same value in
  /// the other (absent reads as empty). Not symmetric when only one side has a uuid.
  bool operator==(const Task& other) const;

  // Status.

  /// The status word of a status value; any other value gives "pending".
  static std::string statusToText(status s);
  /// The status named by the first character of the text; throws
  /// "The status '{1}' is not valid." for any other, the empty text included.
  static status textToStatus(std::string_view text);
  /// The status whose word is the whole text, for a status the user gives (stored lines are
  /// read with textToStatus); throws "The status '{1}' is not valid." for any other text.
  static status wordToStatus(std::string_view text);
  /// The status attribute read with textToStatus; throws as textToStatus.
  status getStatus() const;
  /// Sets the status attribute to the status word.
  void setStatus(status s);
  /// True when the stored status word is one of a finished task ("completed", "deleted").
  bool isClosed() const;
  /// True when the stored status word is one that draws a working id ("pending", "recurring",
  /// "waiting").
  bool drawsWorkingId() const;

  // Attribute access. Every change marks the urgency stale.

  /// The value, or the empty text when absent.
  std::string get(std::string_view name) const;
  /// A view of the stored value, or of an empty text when absent; like a reference into the
  /// attributes, it lasts until the value changes or an attribute is added or removed. The
  /// text viewed is followed by a zero byte.
  std::string_view get_ref(std::string_view name) const;
  /// The value's leading decimal integer (white space and a sign accepted); 0 when absent.
  int get_int(std::string_view name) const;
  /// The value's leading decimal integer as an unsigned long; 0 when absent.
  unsigned long get_ulong(std::string_view name) const;
  /// The value's leading decimal number as a float; 0 when absent.
  float get_float(std::string_view name) const;
  /// The value's leading decimal digits as epoch seconds; 0 when absent.
  time_t get_date(std::string_view name) const;
  /// A stored date's text (a value, or the digits of an annotation's name) read as get_date
  /// reads it. Stored dates are read this way, never through the date parser, which takes
  /// only the epoch numbers a user might type. The text must be followed by a zero byte, as
  /// every stored value and string is.
  static time_t storedDate(std::string_view text) {
    return static_cast<time_t>(decimalPrefix(text.data(), text.size()));
  }
  /// True when the attribute is present, even with an empty value.
  bool has(std::string_view name) const;
  /// Stores the text after undoing its JSON escapes (`json::decode`): for fresh outside text.
  void set(const std::string& name, const std::string& value);
  /// Stores the integer in decimal.
  void set(const std::string& name, long long value);
  /// Stores the text exactly as given, without unescaping: for text that is already decoded
  /// (a stored value re-stored, joined lists, substitution results).
  void setRaw(const std::string& name, std::string_view value);
  /// Stores the current time (`now()`) as decimal epoch seconds.
  void setAsNow(const std::string& name);
  /// Removes the attribute when present.
  void remove(std::string_view name);
  /// The names of all attributes, in name order.
  std::vector<std::string> all() const;

  // Tags (the comma-separated `tags` attribute).

  /// The tags value split at commas (empty pieces kept); the list is cleared first.
  void getTags(std::vector<std::string>& tags) const;
  /// The number of pieces of the tags value; 0 when absent or empty.
  int getTagCount() const;
  /// True when the task carries the tag; an upper-case tag naming a virtual tag (BLOCKED,
  /// DUE, ...) is answered from the task's state instead. May throw as getStatus.
  bool hasTag(const std::string& tag) const;
  /// The bit of the named virtual tag in virtualTags(), or -1 for a name hasTag does not answer
  /// from the task's state.
  static int virtualTagBit(const std::string& name);
  /// Every virtual tag the task has, one bit each as virtualTagBit numbers them: what hasTag
  /// gives for each name, read from the task once. May throw as getStatus.
  std::uint32_t virtualTags() const;
  /// Appends the tag (JSON-unescaped once) unless it is one of the pieces already.
  void addTag(const std::string& tag);
  /// Replaces all tags with the list, in order; duplicates collapse.
  void addTags(const std::vector<std::string>& tags);
  /// Removes the first piece equal to the tag; the emptied attribute stays present.
  void removeTag(const std::string& tag);

  // Annotations (attributes "annotation_" + entry epoch seconds).

  /// Adds the text (JSON-unescaped) under "annotation_" + now, moving one second on while
  /// that name is taken.
  void addAnnotation(const std::string& text);
  /// Copies every "annotation_" attribute into the map (cleared first).
  void getAnnotations(std::map<std::string, std::string>& annotations) const;
  /// Replaces all annotations with the map's entries, stored as given.
  void setAnnotations(const std::map<std::string, std::string>& annotations);
  /// Removes every annotation attribute.
  void removeAnnotations();
  /// True when the annotation count is not 0.
  bool hasAnnotations() const;

  // Dependencies (the comma-separated uuids of `depends`).

  /// Adds a dependency on the pending task with the working id; throws
  /// "Could not create a dependency on task {1} - not found." for an unknown id, and as the
  /// uuid form. An existing dependency queues a footnote and changes nothing.
  void addDependency(int id);
  /// Adds a dependency on the uuid; throws "A task cannot be dependent on itself." or
  /// "Circular dependency detected and disallowed." (the latter after extending depends).
  void addDependency(const std::string& uuid);
  /// Throws as addDependency when depends names the task's own uuid or leads back to it; for a
  /// task whose depends was filled before its uuid was known, as a JSON object's is.
  void checkDependencies() const;
  /// Removes the dependency on the pending task with the working id; throws
  /// "Could not delete a dependency on task {1} - not found." with the id.
  void removeDependency(int id);
  /// Removes the dependency on the uuid; throws
  /// "Could not delete a dependency on task {1} - not found." with the uuid.
  void removeDependency(const std::string& uuid);
  /// The uuids of depends, in order; the list is cleared first.
  void getDependencies(std::vector<std::string>& uuids) const;
  /// The working ids in pending.data of the uuids of depends, 0 for none; cleared first.
  void getDependencies(std::vector<int>& ids) const;

  // User-defined attributes and attributes without a column.

  /// True when the task has an attribute whose registered column is user-defined.
  bool is_udaPresent() const;
  /// True when an attribute other than the annotations has no registered column.
  bool is_orphanPresent() const;
  /// Appends (without clearing) the names of the attributes without a column, in name order.
  void getUDAOrphans(std::vector<std::string>& names) const;

  // Data-file line form.

  /// The task as one data-file line, without a newline.
  std::string composeF4() const;
  /// True when composeF4 would give exactly the line (without a newline): a stored line that
  /// passes can be written again as it stands.
  bool composesTo(std::string_view line) const;
  /// True when the line (without a newline) is exactly what composeF4 writes for the task that
  /// parsing it gives, judged from the line alone; `uuid` is then the raw value of its uuid
  /// field, empty when it has none. It may refuse a line that would compose to itself, never
  /// accepts one that would not.
  static bool isComposedLine(std::string_view line, std::string_view& uuid);
  /// Replaces all attributes with those read from a data-file line or a JSON object text;
  /// throws a text when the line cannot be read.
  void parse(const std::string& line);
  /// Replaces all attributes with those of a bracketed data-file line (its line end ignored);
  /// false, leaving the task empty, when the line is not one or cannot be read that way, which
  /// `parse` then tells.
  bool parseBracketed(std::string_view line);
  /// Refuses a line of an old format or of no format with a thrown text.
  void parseLegacy(const std::string& line);
  /// The format number of a line: 1 to 4, or 0 when it is none of these.
  static int determineVersion(const std::string& line);
  /// The text with "[" and "]" written as entities.
  std::string encode(const std::string& text) const;
  /// The text with the entities of `encode` resolved.
  std::string decode(const std::string& text) const;

  // JSON form.

  /// The task as one JSON object on one line; `decorate` adds "id" first and "urgency" last.
  std::string composeJSON(bool decorate = false) const;
  /// True when composeJSON(true) may run on a worker: every stored date is bare digits (others
  /// are read through the date settings) and the urgency is the task's own (with `inheriting`,
  /// a blocking task's reads other tasks). Needs prepareConcurrentUrgency first.
  bool composesJSONConcurrently(bool inheriting) const;
  /// Sets attributes from the object's members; does not clear the task first.
  void parseJSON(const json::object* object);
  /// Parses the text (failures pass on) and reads it when it is an object.
  void parseJSON(const std::string& text);

  // Urgency.

  /// The cached urgency, computed first when stale.
  float urgency();
  /// The urgency computed from scratch.
  float urgency_c() const;
  /// Fills the urgency cache of the tasks at the given positions, on the thread pool when they
  /// are many (each task is written by one worker); tasks whose urgency inherits from others,
  /// and lists below the pool's threshold, are left to urgency() as it is asked.
  static void computeUrgencies(const std::vector<Task*>& tasks, const std::vector<int>& positions);
  /// Settles what computing a task's own urgency reads, so that workers may compute it: false
  /// when the coefficients name a virtual tag, which only the calling thread may test.
  static bool prepareConcurrentUrgency();
  /// The highest urgency among the tasks this task blocks.
  float urgency_inherit() const;
  /// The project term: 1.0 with a project.
  float urgency_project() const;
  /// The active term: 1.0 when started.
  float urgency_active() const;
  /// The scheduled term: 1.0 when the scheduled date has passed.
  float urgency_scheduled() const;
  /// The waiting term: 1.0 for a waiting task.
  float urgency_waiting() const;
  /// The blocked term: 1.0 when blocked.
  float urgency_blocked() const;
  /// The annotations term, by the annotation count.
  float urgency_annotations() const;
  /// The tags term, by the tag count.
  float urgency_tags() const;
  /// The due term, by how near or past the due date is.
  float urgency_due() const;
  /// The blocking term: 1.0 when blocking.
  float urgency_blocking() const;
  /// The age term, by the entry date against urgencyAgeMax.
  float urgency_age() const;

  // Validation and modification.

  /// Completes and checks the task before it is stored, applying defaults when asked;
  /// throws a text for a refused task and may queue warning footnotes.
  void validate(bool applyDefaults = true);
  /// Throws a text naming the task and the attribute when a name or value is not valid UTF-8.
  /// For text from outside (imports, hook scripts); stored tasks are not held to it.
  void validateText() const;
  /// Queues the date-order warning when the left date is after a non-zero right date.
  void validate_before(const std::string& left, const std::string& right) const;
  /// Applies the command line's MODIFICATION arguments; throws on the first refused one.
  void modify(modType type, bool textRequired = false);
  /// Replaces from with to in the description and then, by the flags ("g": global) and the
  /// description's matches, in the annotations; literal or regular expression by `regex`.
  void substitute(const std::string& from, const std::string& to, const std::string& flags);

  // Date predicates. Those on due are false without a due attribute and read the status
  // otherwise (throwing as getStatus).

  /// The state of a date attribute relative to now and the setting due.
  dateState getDateState(const std::string& name) const;
  /// Due within the imminence window or today; not completed or deleted.
  bool is_due() const;
  /// Due today; not completed or deleted.
  bool is_duetoday() const;
  /// Due earlier today or before; not completed, deleted or recurring.
  bool is_overdue() const;
  /// Due on the day of "yesterday"; not completed or deleted.
  bool is_dueyesterday() const;
  /// Due on the day of "tomorrow"; not completed or deleted.
  bool is_duetomorrow() const;
  /// Due within the current week; not completed or deleted.
  bool is_dueweek() const;
  /// Due within the current month; not completed or deleted.
  bool is_duemonth() const;
  /// Due within the current year; not completed or deleted.
  bool is_dueyear() const;
  /// Pending, not blocked, and not scheduled for now or later.
  bool is_ready() const;

  /// Every attribute, ordered by name.
  AttributeMap data;
  /// Working id in pending.data; 0 for none. Never stored.
  int id{0};
  /// Urgency from the last computation.
  float cachedUrgency{0.0f};
  /// True when the urgency must be computed again.
  bool urgencyStale{true};
  /// Set by the dependency scan: depends on an open task.
  bool blocked{false};
  /// Set by the dependency scan: an open task depends on this one.
  bool blocking{false};
  /// Number of annotation attributes, kept by the annotation operations and the parsers.
  int annotationCount{0};

  // Process-wide values, filled once at start-up from the settings and the column registry.

  /// Setting default.project.
  static std::string defaultProject;
  /// Setting default.due.
  static std::string defaultDue;
  /// Attribute name to value type ("string", "date", "duration", "numeric").
  static std::map<std::string, std::string> attributes;
  /// Setting name to number, as a map, plus a generation that every change moves on: urgency
  /// keeps the names parsed and parses them again only when the generation differs.
  class CoefficientMap {
   public:
    using map_type = std::map<std::string, float>;
    using const_iterator = map_type::const_iterator;

    CoefficientMap() = default;
    CoefficientMap(const CoefficientMap&) = default;
    /// Moves this map's own generation on: taking the other's could match one already parsed.
    CoefficientMap& operator=(const CoefficientMap& other) { return assign(other._map); }
    CoefficientMap& operator=(const map_type& map) { return assign(map); }
    CoefficientMap& operator=(std::initializer_list<map_type::value_type> entries) {
      _map = entries;
      ++_generation;
      return *this;
    }

    /// Counts as a change even when it only reads: the reference may be written through.
    float& operator[](const std::string& name) {
      ++_generation;
      return _map[name];
    }
    float& operator[](std::string&& name) {
      ++_generation;
      return _map[std::move(name)];
    }
    void clear() noexcept {
      _map.clear();
      ++_generation;
    }

    // Read-only iteration, so that no change can bypass the generation.
    const_iterator begin() const noexcept { return _map.begin(); }
    const_iterator end() const noexcept { return _map.end(); }

    unsigned long long generation() const noexcept { return _generation; }

   private:
    CoefficientMap& assign(const map_type& map) {
      _map = map;
      ++_generation;
      return *this;
    }

    map_type _map;
    unsigned long long _generation{0};
  };
  /// The urgency.user.* and urgency.uda.* settings as numbers.
  static CoefficientMap coefficients;
  /// For each user-defined attribute with a list of values, the values in reverse order, so
  /// that a later position means a greater value.
  static std::map<std::string, std::vector<std::string>> customOrder;
  /// Setting search.case.sensitive.
  static bool searchCaseSensitive;
  /// Setting regex: substitution patterns are regular expressions.
  static bool regex;
  /// Setting urgency.project.coefficient.
  static float urgencyProjectCoefficient;
  /// Setting urgency.active.coefficient.
  static float urgencyActiveCoefficient;
  /// Setting urgency.scheduled.coefficient.
  static float urgencyScheduledCoefficient;
  /// Setting urgency.waiting.coefficient.
  static float urgencyWaitingCoefficient;
  /// Setting urgency.blocked.coefficient.
  static float urgencyBlockedCoefficient;
  /// Setting urgency.annotations.coefficient.
  static float urgencyAnnotationsCoefficient;
  /// Setting urgency.tags.coefficient.
  static float urgencyTagsCoefficient;
  /// Setting urgency.due.coefficient.
  static float urgencyDueCoefficient;
  /// Setting urgency.blocking.coefficient.
  static float urgencyBlockingCoefficient;
  /// Setting urgency.age.coefficient.
  static float urgencyAgeCoefficient;
  /// Setting urgency.age.max: the age in days that gives the full age term.
  static float urgencyAgeMax;

 private:
  /// True when one comma-separated piece of the list equals the piece; no allocation.
  static bool hasPiece(std::string_view list, std::string_view piece);
  /// addDependency without the cycle check; false when the dependency was there already.
  bool extendDependencies(const std::string& uuid);
};
