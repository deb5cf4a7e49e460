// The base of every command: keyword, usage, description, the behaviour flags that decide how
// the command line is analysed and what runs before the command, its category, and the shared
// bulk confirmation question.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

class Task;

class Command {
 public:
  /// The kinds of command.
  enum class Category {
    unassigned,
    metadata,
    report,
    operation,
    contexts,
    graphs,
    config,
    migration,
    misc,
    internal,
    undocumented,
  };

  /// Releases the texts.
  virtual ~Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  /// The word that selects the command.
  std::string keyword() const { return _keyword; }
  /// The usage line shown by help.
  std::string usage() const { return _usage; }
  /// The one-line description.
  std::string description() const { return _description; }
  /// The command never changes task data.
  bool read_only() const { return _read_only; }
  /// The command's output shows working ids.
  bool displays_id() const { return _displays_id; }
  /// Garbage collection runs before the command.
  bool needs_gc() const { return _needs_gc; }
  /// The active context's filter is added to the command line.
  bool uses_context() const { return _uses_context; }
  /// Other words may be filter words.
  bool accepts_filter() const { return _accepts_filter; }
  /// Other words may be modifications.
  bool accepts_modifications() const { return _accepts_modifications; }
  /// Other words may be plain miscellaneous words.
  bool accepts_miscellaneous() const { return _accepts_miscellaneous; }
  /// The kind of command, as the command listing groups them.
  Category category() const { return _category; }

  /// Runs the command, leaves its output in the argument, returns the exit status.
  virtual int execute(std::string& output) = 0;

  /// True when a change to `quantity` tasks may go ahead; may ask the user, and remembers
  /// "all" and "quit" answers for the rest of the command.
  bool permission(const std::string& question, unsigned int quantity);

  /// Enters a new object of every built-in command, then one report command per report named
  /// in the settings, into the registry; the caller owns and deletes them. Throws when a
  /// report's name is already taken; the commands entered before stay in the registry.
  static void factory(std::map<std::string, Command*>& registry);

  /// True once the user answered "quit" to this command's bulk question.
  bool answeredQuit() const { return answered_quit; }

  /// Display names of the categories.
  static const std::map<Category, std::string> categoryNames;

 protected:
  /// Empty texts, read-only, shows ids and needs garbage collection on, the rest off: for
  /// commands that describe themselves (configured reports).
  Command() = default;
  /// Takes keyword, usage, description, category and every flag from the built-in command
  /// table's row for `keyword`, the one description of a built-in command.
  explicit Command(std::string_view keyword);

  /// Set by the constructors; read through the accessors above.
  std::string _keyword;
  /// See usage().
  std::string _usage;
  /// See description().
  std::string _description;
  /// See read_only().
  bool _read_only{true};
  /// See displays_id().
  bool _displays_id{true};
  /// A single change is confirmed too when the setting confirmation is on.
  bool needs_confirmation{false};
  /// See needs_gc().
  bool _needs_gc{true};
  /// See uses_context().
  bool _uses_context{false};
  /// See accepts_filter().
  bool _accepts_filter{false};
  /// See accepts_modifications().
  bool _accepts_modifications{false};
  /// See accepts_miscellaneous().
  bool _accepts_miscellaneous{false};
  /// See category().
  Category _category{Category::unassigned};

 private:
  /// The user answered quit: later changes are refused silently.
  bool answered_quit{false};
  /// The user answered all: later changes go ahead silently.
  bool answered_all{false};
  /// No four-way question has been asked yet.
  bool first_prompt{true};
};

/// Fills `selected` with copies of the tasks the command line's filter selects; false, with the
/// footnote "No tasks specified.", when there are none. Throws what the filter throws.
bool selectTasks(std::vector<Task>& selected);

/// Pointers to the stored tasks of pending.data, then of completed.data when `withCompleted`,
/// in file order: the lists as a filter's candidates, without copying a task.
std::vector<Task*> storedTasks(bool withCompleted);
