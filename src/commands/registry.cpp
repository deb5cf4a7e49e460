// The command registry: one row per built-in command, and the reports named in the settings.
// A command whose class is not built yet is registered as a placeholder made from its row, so
// the command line already knows every keyword and its behaviour flags; replacing the
// placeholder by the real class changes the row's last field and adds the class's include. The
// row is the only description of a built-in command: its class's constructor reads it.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/Context.h"
#include "commands/CmdAdd.h"
#include "commands/CmdCount.h"
#include "commands/CmdCustom.h"
#include "commands/CmdDone.h"
#include "commands/CmdExport.h"
#include "commands/CmdGet.h"
#include "commands/CmdModify.h"
#include "commands/CmdStart.h"
#include "commands/CmdStop.h"
#include "commands/CmdVersion.h"
#include "commands/Command.h"
#include "foundation/text.h"

namespace {

using Category = Command::Category;

// Behaviour flags of a row, one bit each. A bit left out of a row turns its flag off.
enum Flag : unsigned {
  // The row of undo uses it. The row still takes part in the assignments of Command's constructor,
  // so each of its flags is switched off rather than left at a default.
  kNone = 0,
  // No row that takes kMods carries this bit. The rows of config, context and execute do carry it,
  // although their descriptions speak of changing settings or running external commands, so it is
  // no promise that nothing at all gets written.
  kReadOnly = 1u << 0,
  // Each row with this bit also has kGc; a new row that shows IDs should be checked against that
  // pairing.
  kShowsIds = 1u << 1,
  // Only the row of delete sets it.
  kConfirm = 1u << 2,
  // In the table it stands only beside kReadOnly; rows that take modifications leave it out.
  kGc = 1u << 3,
  // Independent of kFilter: calendar has this bit and no filter, while export and modify have a
  // filter and leave this bit out.
  kContext = 1u << 4,
  kFilter = 1u << 5,
  // No row combines this with kMisc: the words after a command are either modifications or free
  // arguments. For example, modify is kFilter | kMods, 32 + 64 = 96, while denotate takes a
  // pattern and is kContext | kFilter | kMisc, 16 + 32 + 128 = 176.
  kMods = 1u << 6,
  kMisc = 1u << 7,
};

// Declared ahead because the two types refer to each other: Create takes a Row, and a Row holds a
// Create.
struct Row;
using Create = Command* (*)(const Row&);

// A plain aggregate of literals and constants, so that the whole table can be constexpr and
// checked by the static_asserts below. The initialisers in the table are positional: a new or
// moved field has to be matched in every row. The texts are string literals, so pointers to them
// stay valid for the whole run.
struct Row {
  // Serves three purposes: the sort key of the table, the value findRow searches for, and the key
  // of the command in the registry. Renaming a command can therefore also mean moving its row.
  const char* keyword;
  // Rows without a filter pad the gap with blanks, so that the keyword starts after 13 characters
  // either way: "orv <filter> " is 3 + 1 + 8 + 1, and "orv" with ten blanks is 3 + 10.
  const char* usage;
  const char* description;
  Category category;
  // Kept as unsigned rather than Flag, because joining enumerators with | gives an unsigned value
  // that would need a cast to become a Flag again.
  unsigned flags;
  // A function rather than an object, so the table itself allocates nothing; commands come into
  // being when Command::factory calls this with the row it belongs to.
  Create create;
};

// Stands in for a command whose class is not built yet: it carries the row's texts, flags and
// category, so analysis and listings treat it like the real command, and refuses to run.
class Placeholder : public Command {
 public:
  // Hands on only the keyword: Command's constructor looks the row up again and copies its texts,
  // flags and category. Since keywords are unique in the table, that search ends at this same row.
  explicit Placeholder(const Row& row) : Command(row.keyword) {}

  // Leaves the output string untouched and never returns normally; the caller learns of the
  // refusal by the exception.
  int execute(std::string&) override {
    // The keyword was copied from the row by the base constructor and fills the {1}, so undo
    // reports "The 'undo' command is not available in this build."
    throw format("The '{1}' command is not available in this build.", _keyword);
  }
};

// The create function of rows without a class. It needs its argument, unlike make, because one
// Placeholder class serves many keywords and has to be told which one it stands for.
Command* unbuilt(const Row& row) { return new Placeholder(row); }

// The create function of rows with a class of their own. The row is ignored and the parameter
// stays unnamed; it is there so that the signature fits Create. T needs a default constructor and
// must derive from Command. Because the class names its own keyword to Command, that keyword has
// to agree with the row listing the class, or the command would be registered under one name and
// described by another row.
template <typename T>
Command* make(const Row&) {
  return new T;
}

// The report command of a report named in the settings.
Command* makeReport(const std::string& name, const std::string& usage,
                    const std::string& description) {
  // A report's name comes from the settings and has no row to look up, so its texts are passed in
  // here instead of being read from the table.
  return new CmdCustom(name, usage, description);
}

// clang-format off
constexpr Row kBuiltins[] = {
  {"_aliases",         "orv          _aliases",                                 "Generates a list of all aliases, for autocompletion purposes",         Category::internal,  kReadOnly,                                      unbuilt},
  {"_columns",         "orv          _columns",                                 "Displays only a list of supported columns",                            Category::internal,  kReadOnly,                                      unbuilt},
  {"_commands",        "orv          _commands",                                "Generates a list of all commands, for autocompletion purposes",        Category::internal,  kReadOnly,                                      unbuilt},
  {"_config",          "orv          _config",                                  "Lists all supported configuration variables, for completion purposes", Category::internal,  kReadOnly,                                      unbuilt},
  {"_context",         "orv          _context",                                 "Lists all supported contexts, for completion purposes",                Category::internal,  kReadOnly,                                      unbuilt},
  {"_get",             "orv          _get <DOM> [<DOM> ...]",                   "DOM Accessor",                                                         Category::internal,  kReadOnly | kMisc,                              make<CmdGet>},
  {"_ids",             "orv <filter> _ids",                                     "Shows the IDs of matching tasks, in the form of a list",               Category::internal,  kReadOnly | kShowsIds | kGc | kFilter,          unbuilt},
  {"_projects",        "orv <filter> _projects",                                "Shows only a list of all project names used",                          Category::internal,  kReadOnly | kGc | kFilter,                      unbuilt},
  {"_show",            "orv          _show",                                    "Shows all configuration settings in a machine-readable format",        Category::internal,  kReadOnly | kGc,                                unbuilt},
  {"_tags",            "orv <filter> _tags",                                    "Shows only a list of all tags used, for autocompletion purposes",      Category::internal,  kReadOnly | kGc | kFilter,                      unbuilt},
  {"_udas",            "orv          _udas",                                    "Shows the defined UDAs for completion purposes",                       Category::internal,  kReadOnly,                                      unbuilt},
  {"_unique",          "orv <filter> _unique <attribute>",                      "Generates lists of unique attribute values",                           Category::internal,  kReadOnly | kShowsIds | kGc | kFilter | kMisc,  unbuilt},
  {"_urgency",         "orv <filter> _urgency",                                 "Displays the urgency measure of a task",                               Category::internal,  kReadOnly | kGc | kContext | kFilter,           unbuilt},
  {"_uuids",           "orv <filter> _uuids",                                   "Shows the UUIDs of matching tasks, as a list",                         Category::internal,  kReadOnly | kGc | kFilter,                      unbuilt},
  {"_version",         "orv          _version",                                 "Shows only the Orvane version number",                                 Category::internal,  kReadOnly,                                      make<CmdCompletionVersion>},
  {"_zshattributes",   "orv          _zshattributes",                           "Generates a list of all attributes, for zsh autocompletion purposes",  Category::internal,  kReadOnly,                                      unbuilt},
  {"_zshcommands",     "orv          _zshcommands",                             "Generates a list of all commands, for zsh autocompletion purposes",    Category::internal,  kReadOnly,                                      unbuilt},
  {"_zshids",          "orv <filter> _zshids",                                  "Shows the IDs and descriptions of matching tasks",                     Category::internal,  kReadOnly | kShowsIds | kGc | kFilter,          unbuilt},
  {"_zshuuids",        "orv <filter> _zshuuids",                                "Shows the UUIDs and descriptions of matching tasks",                   Category::internal,  kReadOnly | kGc | kContext | kFilter,           unbuilt},
  {"add",              "orv          add <mods>",                               "Adds a new task",                                                      Category::operation, kMods,                                          make<CmdAdd>},
  {"annotate",         "orv <filter> annotate <mods>",                          "Adds an annotation to an existing task",                               Category::operation, kFilter | kMods,                                unbuilt},
  {"append",           "orv <filter> append <mods>",                            "Appends text to an existing task description",                         Category::operation, kFilter | kMods,                                unbuilt},
  {"burndown.daily",   "orv <filter> burndown.daily",                           "Shows a graphical burndown chart, by day",                             Category::graphs,    kReadOnly | kGc | kContext | kFilter,           unbuilt},
  {"burndown.monthly", "orv <filter> burndown.monthly",                         "Shows a graphical burndown chart, by month",                           Category::graphs,    kReadOnly | kGc | kContext | kFilter,           unbuilt},
  {"burndown.weekly",  "orv <filter> burndown.weekly",                          "Shows a graphical burndown chart, by week",                            Category::graphs,    kReadOnly | kGc | kContext | kFilter,           unbuilt},
  {"calc",             "orv          calc <expression>",                        "Calculator",                                                           Category::misc,      kReadOnly | kMisc,                              unbuilt},
  {"calendar",         "orv          calendar [due|<month> <year>|<year>] [y]", "Shows a calendar, with due tasks marked",                              Category::graphs,    kReadOnly | kShowsIds | kGc | kContext | kMisc, unbuilt},
  {"colors",           "orv          colors [sample | legend]",                 "All colors, a sample, or a legend",                                    Category::misc,      kReadOnly | kMisc,                              unbuilt},
  {"columns",          "orv          columns [substring]",                      "All supported columns and formatting styles",                          Category::config,    kReadOnly | kMisc,                              unbuilt},
  {"commands",         "orv          commands",                                 "Generates a list of all commands, with behavior details",              Category::metadata,  kReadOnly,                                      unbuilt},
  {"config",           "orv          config [name [value | '']]",               "Change settings in the orv configuration",                             Category::config,    kReadOnly | kMisc,                              unbuilt},
  {"context",          "orv          context [<name> | <subcommand>]",          "Set and define contexts (default filters)",                            Category::context,   kReadOnly | kMisc,                              unbuilt},
  {"count",            "orv <filter> count",                                    "Counts matching tasks",                                                Category::metadata,  kReadOnly | kGc | kContext | kFilter,           make<CmdCount>},
  {"delete",           "orv <filter> delete <mods>",                            "Deletes the specified task",                                           Category::operation, kConfirm | kContext | kFilter | kMods,          unbuilt},
  {"denotate",         "orv <filter> denotate <pattern>",                       "Deletes an annotation",                                                Category::operation, kContext | kFilter | kMisc,                     unbuilt},
  {"diagnostics",      "orv          diagnostics",                              "Platform, build and environment details",                              Category::misc,      kReadOnly,                                      unbuilt},
  {"done",             "orv <filter> done <mods>",                              "Marks the specified task as completed",                                Category::operation, kContext | kFilter | kMods,                     make<CmdDone>},
  {"duplicate",        "orv <filter> duplicate <mods>",                         "Duplicates the specified tasks",                                       Category::operation, kContext | kFilter | kMods,                     unbuilt},
  {"edit",             "orv <filter> edit",                                     "Launches an editor to modify a task directly",                         Category::operation, kContext | kFilter,                             unbuilt},
  {"execute",          "orv          execute <external command>",               "Executes external commands and scripts",                               Category::misc,      kReadOnly | kMisc,                              unbuilt},
  {"export",           "orv <filter> export",                                   "Exports tasks in JSON format",                                         Category::migration, kReadOnly | kShowsIds | kGc | kFilter,          make<CmdExport>},
  {"ghistory.annual",  "orv <filter> ghistory.annual",                          "Shows a graphical report of task history, by year",                    Category::graphs,    kReadOnly | kContext | kFilter,                 unbuilt},
  {"ghistory.monthly", "orv <filter> ghistory.monthly",                         "Shows a graphical report of task history, by month",                   Category::graphs,    kReadOnly | kContext | kFilter,                 unbuilt},
  {"help",             "orv          help",                                     "Displays this usage help text",                                        Category::misc,      kReadOnly,                                      unbuilt},
  {"history.annual",   "orv <filter> history.annual",                           "Shows a report of task history, by year",                              Category::graphs,    kReadOnly | kContext | kFilter,                 unbuilt},
  {"history.monthly",  "orv <filter> history.monthly",                          "Shows a report of task history, by month",                             Category::graphs,    kReadOnly | kContext | kFilter,                 unbuilt},
  {"ids",              "orv <filter> ids",                                      "Shows the IDs of matching tasks, as a range",                          Category::metadata,  kReadOnly | kShowsIds | kGc | kFilter,          unbuilt},
  {"import",           "orv          import [<file> ...]",                      "Imports JSON files",                                                   Category::migration, kMisc,                                          unbuilt},
  {"information",      "orv <filter> information",                              "Shows all data and metadata",                                          Category::metadata,  kReadOnly | kFilter,                            unbuilt},
  {"log",              "orv          log <mods>",                               "Adds a new task that is already completed",                            Category::operation, kMods,                                          make<CmdLog>},
  {"logo",             "orv          logo",                                     "Displays the Orvane logo",                                             Category::misc,      kReadOnly,                                      unbuilt},
  {"modify",           "orv <filter> modify <mods>",                            "Modifies the existing task with provided arguments.",                  Category::operation, kFilter | kMods,                                make<CmdModify>},
  {"prepend",          "orv <filter> prepend <mods>",                           "Prepends text to an existing task description",                        Category::operation, kContext | kFilter | kMods,                     unbuilt},
  {"projects",         "orv <filter> projects",                                 "Shows all project names used",                                         Category::metadata,  kReadOnly | kGc | kContext | kFilter,           unbuilt},
  {"reports",          "orv          reports",                                  "Lists all supported reports",                                          Category::config,    kReadOnly,                                      unbuilt},
  {"show",             "orv          show [all | substring]",                   "Shows all configuration variables or subset",                          Category::config,    kReadOnly | kMisc,                              unbuilt},
  {"start",            "orv <filter> start <mods>",                             "Marks specified task as started",                                      Category::operation, kContext | kFilter | kMods,                     make<CmdStart>},
  {"stats",            "orv <filter> stats",                                    "Shows task database statistics",                                       Category::metadata,  kReadOnly | kGc | kContext | kFilter,           unbuilt},
  {"stop",             "orv <filter> stop <mods>",                              "Removes the 'start' time from a task",                                 Category::operation, kContext | kFilter | kMods,                     make<CmdStop>},
  {"summary",          "orv <filter> summary",                                  "Shows a report of task status by project",                             Category::graphs,    kReadOnly | kGc | kContext | kFilter,           unbuilt},
  {"synchronize",      "orv          synchronize [initialize]",                 "Synchronizes data with the Orvserver",                                 Category::migration, kMisc,                                          unbuilt},
  {"tags",             "orv <filter> tags",                                     "Shows a list of all tags used",                                        Category::metadata,  kReadOnly | kGc | kContext | kFilter,           unbuilt},
  {"timesheet",        "orv          timesheet [weeks]",                        "Weekly summary of completed and started tasks",                        Category::graphs,    kReadOnly | kGc | kMisc,                        unbuilt},
  {"udas",             "orv          udas",                                     "Shows all the defined UDA details",                                    Category::config,    kReadOnly,                                      unbuilt},
  {"undo",             "orv          undo",                                     "Reverts the most recent change to a task",                             Category::operation, kNone,                                          unbuilt},
  {"uuids",            "orv <filter> uuids",                                    "Shows the UUIDs of matching tasks, as a comma-separated list",         Category::metadata,  kReadOnly | kGc | kFilter,                      unbuilt},
  {"version",          "orv          version",                                  "Shows the Orvane version number",                                      Category::misc,      kReadOnly,                                      make<CmdVersion>},
};
// clang-format on

constexpr bool before(const char* left, const char* right) {
  while (*left && *left == *right) ++left, ++right;
  // Reached at the first difference or at the end of the left text. The terminating zero is
  // smaller than any other byte, so a prefix sorts first: "log" comes before "logo" because 0 is
  // less than 'o'. Equal texts compare zero with zero and give false. The casts make the order
  // that of std::string_view, which compares bytes as unsigned; with a signed char, bytes above
  // 127 would sort differently here than in findRow.
  return static_cast<unsigned char>(*left) < static_cast<unsigned char>(*right);
}

// Comparing neighbours is enough, as the order is transitive. Two equal neighbours fail as well,
// so success also proves that no keyword appears twice.
constexpr bool strictlyAscending() {
  // Starts at 1 because each step looks back at row i - 1.
  for (std::size_t i = 1; i < std::size(kBuiltins); ++i)
    if (!before(kBuiltins[i - 1].keyword, kBuiltins[i].keyword)) return false;
  return true;
}

// Adding or removing a row means changing this number too, so a row lost by accident, for instance
// in a merge, stops the build.
static_assert(std::size(kBuiltins) == 67, "every built-in command has one row");
// The binary search in findRow relies on this order; a row out of place could make some keywords
// impossible to find. A repeated keyword would make the factory replace the first command in the
// registry with the second. Note that '_' (95) sorts before the lower-case letters (from 97),
// which is why the underscore commands lead the table.
static_assert(strictlyAscending(), "rows are in byte order of their keywords, each keyword once");

// Finds a row by its exact keyword and returns a pointer into the static table, or null when there
// is none. Abbreviations are not resolved: "mod" lands on the row of "modify", which is then
// rejected because the texts differ.
const Row* findRow(std::string_view keyword) {
  const Row* end = std::end(kBuiltins);
  // The lambda compares a C string with a string_view, so the characters are compared and not the
  // pointers. The search yields the first row that is not less than the keyword, which may be a
  // different keyword or the end of the table.
  const Row* row = std::lower_bound(std::begin(kBuiltins), end, keyword,
                                    [](const Row& r, std::string_view k) { return r.keyword < k; });
  // The end test must come first: a keyword sorting after "version" yields the end pointer, which
  // must not be dereferenced.
  return row != end && row->keyword == keyword ? row : nullptr;
}

// Report names in settings-name order; a name repeats when several of its settings carry
// ".columns" (report.x.columns and report.x.columns.y), which the caller reports as a clash.
std::vector<std::string> reportNames() {
  static const std::string prefix = "report.";
  std::vector<std::string> settings;
  // Reads the settings of the global context, so they have to be loaded before Command::factory
  // runs; reports set later are not registered.
  context.config.all(settings);
  std::vector<std::string> names;
  for (const auto& setting : settings) {
    // For a name shorter than the prefix, compare uses the characters that exist and reports a
    // difference, so no length check is needed.
    if (setting.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = setting.substr(prefix.size());
    // The first match ends the report name, which may itself contain dots. "report.next.columns"
    // leaves "next.columns", the match is at 4 and the name is "next"; "report.a.b.columns" gives
    // "a.b". A setting called "report.columns" leaves "columns", which has no dot in front and is
    // passed over.
    const auto columns = rest.find(".columns");
    // It is the columns setting that makes a report exist: one with nothing but a description or a
    // filter is not collected.
    if (columns != std::string::npos) names.push_back(rest.substr(0, columns));
  }
  return names;
}

}  // namespace

// Fills the common fields of a built-in command from its row. Both placeholders and real classes
// come through here, so a change to a row takes effect without touching the class. The keyword is
// needed only during the call, since the texts are copied from the row.
Command::Command(std::string_view keyword) {
  const Row* row = findRow(keyword);
  // The string literal is always true and only puts the explanation into the assertion's message.
  assert(row && "every built-in command has a row");
  // With NDEBUG defined the assert above vanishes, and this keeps a null row from being
  // dereferenced. The command then keeps its default texts, flags and category.
  if (!row) return;
  _keyword = row->keyword;
  _usage = row->usage;
  _description = row->description;
  // Every flag is assigned: the defaults turn some on that most commands want off.
  _read_only = row->flags & kReadOnly;
  // Each test yields zero or the value of the bit itself. The flags of count are 1 + 8 + 16 + 32 =
  // 57: 57 & 2 is 0, so it shows no IDs, while 57 & 8 is 8, which counts as on for the
  // next-but-one assignment. A new Flag needs a line of its own here, or setting it in a row has
  // no effect.
  _displays_id = row->flags & kShowsIds;
  needs_confirmation = row->flags & kConfirm;
  _needs_gc = row->flags & kGc;
  _uses_context = row->flags & kContext;
  _accepts_filter = row->flags & kFilter;
  _accepts_modifications = row->flags & kMods;
  _accepts_miscellaneous = row->flags & kMisc;
  _category = row->category;
}

// Fills the registry with newly allocated commands, held there as raw pointers: first the built-in
// ones, then the reports from the settings. The order matters, because the clash test for reports
// works by looking at what is already registered. When a clash throws, the caller's map keeps the
// commands entered up to that point.
void Command::factory(std::map<std::string, Command*>& registry) {
  for (const Row& row : kBuiltins) {
    // Calls the row's own function: unbuilt makes a Placeholder for this row, make<T> the real
    // class.
    Command* command = row.create(row);
    registry[row.keyword] = command;
  }

  // The vector returned by reportNames lives until the loop ends, so the references to its names
  // stay valid.
  for (const auto& name : reportNames()) {
    // Catches two cases with one test. "report.count.columns" gives "count", which the table has
    // already registered. With "report.x.columns" and "report.x.columns.y", the name "x" comes
    // twice, and its second turn meets the entry made by the first.
    if (registry.count(name))
      throw format("Custom report '{1}' conflicts with built-in orv command.", name);
    // Puts back the prefix that reportNames removed: for "next" the key is
    // "report.next.description".
    const std::string description = context.config.get("report." + name + ".description");
    // The usage has the form of the table's filter commands, such as "orv <filter> next", so
    // reports line up with them in a listing.
    registry[name] = makeReport(name, "orv <filter> " + name, description);
  }
}
