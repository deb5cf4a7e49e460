// One task as it lives in memory during a run: every attribute as text in a map ordered by
// name, plus bookkeeping that never reaches the data files (working id, urgency cache, flags).
#pragma once

#include <map>
#include <string>
#include <vector>

class Task {
 public:
  enum status { pending, completed, deleted, recurring, waiting };

  /// An empty task: no attributes, id 0, stale urgency.
  Task() = default;

  bool operator==(const Task& other) const;

  /// The status word of a status value; any other value gives "pending".
  static std::string statusToText(status s);
  /// The status named by the first character of the text; throws for any other.
  static status textToStatus(const std::string& text);
  /// The status attribute read with textToStatus.
  status getStatus() const;
  /// Sets the status attribute to the status word.
  void setStatus(status s);

  /// The value, or the empty text when absent.
  std::string get(const std::string& name) const;
  /// A reference to the stored value, or to one shared empty text when absent.
  const std::string& get_ref(const std::string& name) const;
  /// The value's leading decimal integer; 0 when absent.
  int get_int(const std::string& name) const;
  /// True when the attribute is present, even with an empty value.
  bool has(const std::string& name) const;
  /// Stores the text as given.
  void set(const std::string& name, const std::string& value);
  /// Stores the integer in decimal.
  void set(const std::string& name, long long value);
  /// Removes the attribute when present.
  void remove(const std::string& name);
  /// The names of all attributes, in name order.
  std::vector<std::string> all() const;

  /// The tags value split at commas; empty for no tags.
  void getTags(std::vector<std::string>& tags) const;
  /// True when the task carries the tag.
  bool hasTag(const std::string& tag) const;
  /// Appends the tag unless it is there already.
  void addTag(const std::string& tag);

  /// Copies every "annotation_" attribute into the map (cleared first).
  void getAnnotations(std::map<std::string, std::string>& annotations) const;

  /// Every attribute, ordered by name.
  std::map<std::string, std::string> data;
  int id{0};
  float cachedUrgency{0.0f};
  bool urgencyStale{true};
  bool blocked{false};
  bool blocking{false};
  int annotationCount{0};

  /// For each user-defined attribute with a list of values, the values in reverse order, so
  /// that a later position means a greater value.
  static std::map<std::string, std::vector<std::string>> customOrder;
  /// Attribute name to value type ("string", "date", "duration", "numeric").
  static std::map<std::string, std::string> attributes;
  static std::string defaultProject;
  static std::string defaultDue;
  static bool searchCaseSensitive;
  static bool regex;
};
