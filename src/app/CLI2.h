// The command-line analyser. Every program argument becomes an `A2`: a lexical type, the tags
// that record what the analysis decided about it, and named text attributes. `CLI2` holds the
// known words and aliases, finds the command, sorts the other words into filter,
// modifications and plain words by the command's flags, and rewrites the filter words into one
// infix expression for the evaluator.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "expressions/Lexer.h"

class File;
class Path;

/// One command-line argument: a value type, copied freely between lists.
class A2 {
 public:
  /// An argument of the type with no tags; sets raw, which decomposes it.
  A2(const std::string& raw, Lexer::Type type);

  /// True when the tag is present.
  bool hasTag(const std::string& tag) const;
  /// Appends the tag unless present.
  void tag(const std::string& tag);
  /// Removes the tag if present, keeping the order of the others.
  void unTag(const std::string& tag);

  /// Stores the value under the name; setting raw decomposes the argument again.
  void attribute(const std::string& name, const std::string& value);
  /// The stored value, or the empty text when absent (nothing is created).
  const std::string& attribute(const std::string& name) const;

  /// The canonical attribute when present (even if empty), else raw.
  const std::string& getToken() const;

  /// Derives name/modifier/separator/value, name/sign, from/to/flags or pattern/flags from raw
  /// according to the type; tags an rc pair RC or CONFIG.
  void decompose();

  /// One coloured line of debug text: type, attributes, tags.
  std::string dump() const;

  /// The lexical kind; analysis steps may demote it in place.
  Lexer::Type _lexer_type;
  /// Tag names, each at most once, in the order they were added.
  std::vector<std::string> _tags;
  /// Attribute name to text value, in name order.
  std::map<std::string, std::string> _attributes;
};

/// The analysed command line of one run; `Context::cli2` is the only instance in the program.
class CLI2 {
 public:
  /// Shortest accepted abbreviation of commands, attributes and other known words.
  static int minimumMatchLength;

  /// Empty tables and lists.
  CLI2() = default;

  /// Registers a known name under a category unless that exact pair is held.
  void entity(const std::string& category, const std::string& name);
  /// Adds an alias; the first replacement of a name stays.
  void alias(const std::string& name, const std::string& value);

  /// Appends one program argument, trimmed of spaces, as an ORIGINAL word; empties `_args`.
  void add(const std::string& argument);
  /// Inserts words right after the program name, with the tag when one is given (it stays on
  /// the words analysis makes of them); empties `_args`.
  void add(const std::vector<std::string>& arguments, const std::string& tag = std::string());

  /// Rebuilds `_args` from `_original_args`. Throws when no command can be found, when a
  /// command refuses a word, and what the lexer throws.
  void analyze();

  /// Puts the lexed filter text, in parentheses, in front of the user's words, with the tag
  /// when one is given, and analyses again; an empty text does nothing. Throws what analyze
  /// throws.
  void addFilter(const std::string& text, const std::string& tag = std::string());
  /// Adds the active context's filter once, unless ids or uuids are given; its words are
  /// tagged CONTEXT.
  void addContextFilter();
  /// Rewrites the FILTER arguments into one infix expression and fills `_id_ranges` and
  /// `_uuid_list`. Throws "Error: unrecognized attribute modifier '{1}'.".
  void prepareFilter();

  /// The raw texts of the MISCELLANEOUS arguments, in order.
  std::vector<std::string> getWords() const;
  /// True, with the full name in canonical, when value is a name of the category or a unique
  /// abbreviation of one of at least minimumMatchLength bytes; canonical untouched otherwise.
  bool canonicalize(std::string& canonical, const std::string& category,
                    const std::string& value) const;
  /// True when the table holds exactly that pair.
  bool exactMatch(const std::string& category, const std::string& name) const;
  /// The raw text of the first analysed argument; empty when there is none.
  std::string getBinary() const;
  /// The keyword of the argument tagged CMD (as typed when canonical is false); empty if none.
  std::string getCommand(bool canonical = true) const;
  /// Multi-line coloured debug text of every list under the title.
  std::string dump(const std::string& title = "CLI2") const;

  /// Scans for rc:FILE (up to "--"): sets rc and home, queues a header per argument.
  static void getOverride(int argc, const char** argv, std::string& home, File& rc);
  /// Scans for rc.NAME=VALUE and rc.NAME:VALUE (up to "--") and stores each setting.
  static void applyOverrides(int argc, const char** argv);
  /// Sets data from the setting data.location, then from rc.data.location arguments.
  static void getDataLocation(int argc, const char** argv, Path& data);
  /// The raw arguments as typed, joined by spaces; when `masked`, with the values of secret
  /// overrides (rc.orvd.credentials, rc.orvd.key) masked, for debug output.
  std::string joinedArgs(bool masked) const;

  /// Category to known name; names of one category in registration order.
  std::multimap<std::string, std::string> _entities;
  /// Alias name to its replacement text.
  std::map<std::string, std::string> _aliases;
  /// The arguments as received (program name first) plus inserted words.
  std::vector<A2> _original_args;
  /// The analysed arguments.
  std::vector<A2> _args;
  /// Id ranges (first, last) as typed, from the last filter preparation.
  std::vector<std::pair<std::string, std::string>> _id_ranges;
  /// Uuids as typed, from the last filter preparation.
  std::vector<std::string> _uuid_list;
  /// Set once the active context's filter has been added; cleared by prepareFilter.
  bool _context_filter_added{false};

 private:
  /// Puts the program-name argument (and "calendar" under cal) at the head of `_args`.
  void handleArg0();
  /// Types every user argument; "--" makes the rest plain words.
  void lexArguments();
  /// Replaces alias words in both lists, up to the nesting limit.
  void aliasExpansion();
  /// Tags the first command word CMD with the command's flags; false when none is found.
  bool findCommand();
  /// Assumes "information" for bare ids and uuids, else inserts default.command.
  void defaultCommand();
  /// Makes -tag a word for add and log; takes pseudo-attributes into the settings.
  void demotion();
  /// Resolves pair names to attributes; pairs naming none become words.
  void canonicalizeNames();
  /// Tags each word FILTER, MODIFICATION or MISCELLANEOUS by the command's flags.
  void categorizeArgs();
  /// Wraps the user's own filter words in one pair of parentheses.
  void parenthesizeOriginalFilter();

  /// Splits FILTER words into their tokens.
  void lexFilterArgs();
  /// Collects id numbers and sets into `_id_ranges`.
  void findIDs();
  /// Collects uuids into `_uuid_list`.
  void findUUIDs();
  /// Replaces the ids and uuids of the filter by one clause of comparisons.
  void insertIDExpr();
  /// Makes bare filter words description matches.
  void desugarFilterPlainArgs();
  /// Under add and log, turns every FILTER argument into a modification.
  void findStrayModifications();
  /// Makes +tag and -tag tag tests.
  void desugarFilterTags();
  /// Makes name.modifier:value a comparison. Throws on an unknown modifier.
  void desugarFilterAttributes();
  /// Makes /pattern/ a description match.
  void desugarFilterPatterns();
  /// Inserts the implied "and" between filter terms.
  void insertJunctions();
  /// The FILTER-tagged tokens of a value, in parentheses when there are two or more.
  std::vector<A2> lexExpression(const std::string& value) const;

  /// A setting's value without entering an absent name; empty when absent.
  static const std::string& setting(const std::string& name);
  /// The tokens of a text as untagged arguments; throws what the lexer throws.
  static std::vector<A2> lexTokens(const std::string& text);
  /// True under the commands that create a task (add, log).
  bool createsTask() const;
  /// Queues dump(title) as a debug line when debug.parser is 2 or more.
  void trace(const std::string& title) const;
};
