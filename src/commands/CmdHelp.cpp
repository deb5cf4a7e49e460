/*
 * Builds the help screen in three parts: a table of command usage, the aliases from the
 * configuration, and a fixed manual text. The table is one view filled from top to bottom, since
 * rows appear in the order they are added, and it is rendered once after the last row. Command
 * rows come from the command table held by the context, so a newly registered command shows up
 * without a change here. The manual text is a constant and has to be edited by hand when the
 * syntax it describes changes.
 */
#include "commands/CmdHelp.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/Context.h"
#include "foundation/text.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

// Adjacent literals join into one string, so a line of output ends only where \n is written; a
// literal without one continues on the next source line. The text is appended as it stands, with
// no pass through format, so braces and percent signs need no escaping. In the modifier table the
// word and noword rows look two characters too wide here because each \\b prints as \b; align the
// columns by the printed width.
constexpr const char* kHelpText =
    "Documentation for Orvane can be found using 'man orv', 'man orvrc', 'man orv-color', "
    "'man orv-sync'\n"
    "\n"
    "The general form of commands is:\n"
    "  orv [<filter>] <command> [<mods>]\n"
    "\n"
    "The <filter> consists of zero or more restrictions on which tasks to select, such as:\n"
    "  orv                                      <command> <mods>\n"
    "  orv 28                                   <command> <mods>\n"
    "  orv +weekend                             <command> <mods>\n"
    "  orv project:Home due.before:today        <command> <mods>\n"
    "  orv ebeeab00-ccf8-464b-8b58-f7f2d606edfb <command> <mods>\n"
    "\n"
    "By default, filter elements are combined with an implicit 'and' operator, but 'or' and "
    "'xor' may also be used, provided parentheses are included:\n"
    "  orv '(/[Cc]at|[Dd]og/ or /[0-9]+/)'      <command> <mods>\n"
    "\n"
    "A filter may target specific tasks using ID or UUID numbers.  To specify multiple tasks "
    "use one of these forms:\n"
    "  orv 1,2,3                                    delete\n"
    "  orv 1-3                                      info\n"
    "  orv 1,2-5,19                                 modify pri:H\n"
    "  orv 4-7 ebeeab00-ccf8-464b-8b58-f7f2d606edfb info\n"
    "\n"
    "The <mods> consist of zero or more changes to apply to the selected tasks, such as:\n"
    "  orv <filter> <command> project:Home\n"
    "  orv <filter> <command> +weekend +garden due:tomorrow\n"
    "  orv <filter> <command> Description/annotation text\n"
    "  orv <filter> <command> /from/to/     <- replace first match\n"
    "  orv <filter> <command> /from/to/g    <- replace all matches\n"
    "\n"
    "Tags are arbitrary words, any quantity:\n"
    "  +tag       The + means add the tag\n"
    "  -tag       The - means remove the tag\n"
    "\n"
    "Built-in attributes are:\n"
    "  description:    Task description text\n"
    "  status:         Status of task - pending, completed, deleted, waiting\n"
    "  project:        Project name\n"
    "  priority:       Priority\n"
    "  due:            Due date\n"
    "  recur:          Recurrence frequency\n"
    "  until:          Expiration date of a task\n"
    "  limit:          Desired number of rows in report, or 'page'\n"
    "  wait:           Date until task becomes pending\n"
    "  entry:          Date task was created\n"
    "  end:            Date task was completed/deleted\n"
    "  start:          Date task was started\n"
    "  scheduled:      Date task is scheduled to start\n"
    "  modified:       Date task was last modified\n"
    "  depends:        Other tasks that this task depends upon\n"
    "\n"
    "Attribute modifiers make filters more precise.  Supported modifiers are:\n"
    "\n"
    "  Modifiers         Example            Equivalent           Meaning\n"
    "  ----------------  -----------------  -------------------  -------------------------\n"
    "                    due:today          due = today          Fuzzy match\n"
    "  not               due.not:today      due != today         Fuzzy non-match\n"
    "  before, below     due.before:today   due < tomorrow       Exact date comparison\n"
    "  after, above      due.after:today    due >= tomorrow      Exact date comparison\n"
    "  none              project.none:      project == ''        Empty\n"
    "  any               project.any:       project !== ''       Not empty\n"
    "  is, equals        project.is:x       project == x         Exact match\n"
    "  isnt              project.isnt:x     project !== x        Exact non-match\n"
    "  has, contains     desc.has:Hello     desc ~ Hello         Pattern match\n"
    "  hasnt             desc.hasnt:Hello   desc !~ Hello        Pattern non-match\n"
    "  startswith, left  desc.left:Hel      desc ~ '^Hel'        Beginning match\n"
    "  endswith, right   desc.right:llo     desc ~ 'llo$'        End match\n"
    "  word              desc.word:Hello    desc ~ '\\bHello\\b'   Boundaried word match\n"
    "  noword            desc.noword:Hello  desc !~ '\\bHello\\b'  Boundaried word non-match\n"
    "\n"
    "Alternately algebraic expressions support:\n"
    "  and  or  xor            Logical operators\n"
    "  <  <=  =  !=  >=  >     Relational operators\n"
    "  (  )                    Precedence\n"
    "\n"
    "  orv due.before:eom priority.not:L   list\n"
    "  orv '(due < eom and priority != L)'  list\n"
    "\n"
    "The default .orvrc file can be overridden with:\n"
    "  orv ... rc:<alternate file> ...\n"
    "  orv ... rc:~/.alt_orvrc ...\n"
    "\n"
    "The values in .orvrc (or alternate) can be overridden with:\n"
    "  orv ... rc.<name>=<value> ...\n"
    "  orv rc.color=off list\n"
    "\n"
    "Any command or attribute name may be abbreviated if still unique:\n"
    "  orv list project:Home\n"
    "  orv li       pro:Home\n"
    "\n"
    "Some task descriptions need to be escaped because of the shell:\n"
    "  orv add \"quoted ' quote\"\n"
    "  orv add escaped \\' quote\n"
    "\n"
    "The argument -- tells Orvane to treat all other args as description, even if they would "
    "otherwise be attributes or tags:\n"
    "  orv add -- project:Home needs scheduling\n"
    "\n"
    "Many characters have special meaning to the shell, including:\n"
    "  $ ! ' \" ( ) ; \\ ` * ? { } [ ] < > | & % # ~\n"
    "\n";

}  // namespace

CmdHelp::CmdHelp() : Command("help") {}

int CmdHelp::execute(std::string& output) {
  ViewText view;
  view.setWidth(context.getWidth());
  // The first column carries just the "Usage:" label of the opening row, the second the usage or
  // alias name, the third the description. All three have an empty heading.
  for (int i = 0; i < 3; ++i) view.addColumn(Column::factory("string.left", ""));

  // The opening row describes the program run with no command at all. The variable is reused for
  // each later row, also inside the lambda below, which captures it by reference.
  int row = view.addRow();
  view.set(row, 0, "Usage:");
  view.set(row, 1, "orv");
  view.set(row, 2, "Runs rc.default.command, if specified.");

  // The keywords are copied out and sorted, so the listing does not depend on the order in which
  // the command table yields them.
  std::vector<std::string> keywords;
  keywords.reserve(context.commands.size());
  for (const auto& entry : context.commands) keywords.push_back(entry.first);
  std::sort(keywords.begin(), keywords.end());

  // Internal commands sort first by byte order, but are of least interest to a reader.
  auto addCommands = [&](bool internal) {
    // Each call walks the whole sorted list and keeps one of the two groups, so the order within a
    // group stays alphabetical by byte.
    for (const auto& keyword : keywords) {
      // With internal false, "_get" gives true != false and is skipped, while "export" gives false
      // != false and is listed; with internal true it is the reverse. An empty keyword counts as
      // public.
      if ((!keyword.empty() && keyword[0] == '_') != internal) continue;
      // The keyword was read from this same table, so the lookup finds it.
      const Command* command = context.commands.at(keyword);
      row = view.addRow();
      view.set(row, 1, command->usage());
      view.set(row, 2, command->description());
    }
  };
  // The two calls split the list without overlap: each keyword passes the test in exactly one of
  // them.
  addCommands(false);
  addCommands(true);

  // A row holding a single blank parts the commands from the aliases. It is added even when no
  // alias is configured.
  row = view.addRow();
  view.set(row, 1, " ");

  // Aliases are listed in the order the configuration yields them; unlike the commands they are
  // not sorted here.
  for (const auto& [name, value] : context.config) {
    // Comparing at most the first six characters is a prefix test that also copes with shorter
    // names: "alias" without the dot is simply unequal. The 6 is the length of "alias." and must
    // match the substr below, which turns "alias.rm" into "rm".
    if (name.compare(0, 6, "alias.") != 0) continue;
    row = view.addRow();
    view.set(row, 1, name.substr(6));
    view.set(row, 2, format("Aliased to '{1}'", value));
  }

  // Assignment, not appending: whatever output held before is dropped.
  output = "\n" + view.render() + "\n" + kHelpText;
  return 0;
}
