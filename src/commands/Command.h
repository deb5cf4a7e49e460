// The base of every command: keyword, usage, description, the behaviour flags that decide how
// the command line is analysed and what runs before the command, its category, and the shared
// bulk confirmation question.
#pragma once

#include <map>
#include <string>

class Command {
 public:
  enum class Category {
    unassigned,
    metadata,
    report,
    operation,
    context,
    graphs,
    config,
    migration,
    misc,
    internal,
    undocumented,
  };

  Command() = default;
  virtual ~Command() = default;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  std::string keyword() const { return _keyword; }
  std::string usage() const { return _usage; }
  std::string description() const { return _description; }
  /// The command never changes task data.
  bool read_only() const { return _read_only; }
  /// The command's output shows working ids.
  bool displays_id() const { return _displays_id; }
  /// Garbage collection runs before the command.
  bool needs_gc() const { return _needs_gc; }
  /// The active context's filter is added to the command line.
  bool uses_context() const { return _uses_context; }
  bool accepts_filter() const { return _accepts_filter; }
  bool accepts_modifications() const { return _accepts_modifications; }
  bool accepts_miscellaneous() const { return _accepts_miscellaneous; }
  Category category() const { return _category; }

  /// Runs the command, leaves its output in the argument, returns the exit status.
  virtual int execute(std::string& output) = 0;

  /// True when a change to `quantity` tasks may go ahead; may ask the user, and remembers
  /// "all" and "quit" answers for the rest of the command.
  bool permission(const std::string& question, unsigned int quantity);

  /// Display names of the categories.
  static const std::map<Category, std::string> categoryNames;

 protected:
  std::string _keyword;
  std::string _usage;
  std::string _description;
  bool _read_only{true};
  bool _displays_id{true};
  bool needs_confirmation{false};
  bool _needs_gc{true};
  bool _uses_context{false};
  bool _accepts_filter{false};
  bool _accepts_modifications{false};
  bool _accepts_miscellaneous{false};
  Category _category{Category::unassigned};

 private:
  bool answered_quit{false};
  bool answered_all{false};
  bool first_prompt{true};
};
