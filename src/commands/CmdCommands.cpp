/*
 * Lists the program's commands, aliases and attribute names, once as a formatted table and
 * otherwise as plain lines. The command listings walk the shared context.commands table and ask
 * each entry for its properties; the alias and attribute listings read the settings and the column
 * registry instead. The plain lists that need a fixed order sort their own copies, leaving the
 * shared tables as they are.
 */
#include "commands/CmdCommands.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/Context.h"
#include "foundation/text.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

// Compares field by field, moving on only when the earlier fields are equal, which gives std::sort
// the strict ordering it requires. Any new field that should affect the order needs its own step
// here.
bool ZshCommand::operator<(const ZshCommand& other) const {
  if (category != other.category) return category < other.category;
  if (keyword != other.keyword) return keyword < other.keyword;
  return description < other.description;
}

CmdCommands::CmdCommands() : Command("commands") {}

int CmdCommands::execute(std::string& output) {
  ViewText view;
  view.setWidth(context.getWidth());
  view.addColumn(Column::factory("string", "Command"));
  view.addColumn(Column::factory("string", "Category"));
  view.addColumn(Column::factory("string.right", "R/W"));
  view.addColumn(Column::factory("string.right", "ID"));
  view.addColumn(Column::factory("string.right", "GC"));
  view.addColumn(Column::factory("string.right", "Context"));
  view.addColumn(Column::factory("string.right", "Filter"));
  view.addColumn(Column::factory("string.right", "Mods"));
  view.addColumn(Column::factory("string.right", "Misc"));
  view.addColumn(Column::factory("string.left", "Description"));

  if (context.color()) {
    view.setHeaderColor(Color(context.config.get("color.label")));
    const Color alternate(context.config.get("color.alternate"));
    view.setOddRowColor(alternate);
    view.setColumnPaddingColors(alternate, Color());
  }
  view.setIndent(context.config.getInteger("indent.report"));
  view.setRowPadding(context.config.getInteger("row.padding"));
  view.setColumnPadding(context.config.getInteger("column.padding"));

  // Rows follow the iteration order of context.commands; nothing here sorts them.
  for (const auto& entry : context.commands) {
    const Command& command = *entry.second;
    const int row = view.addRow();
    view.set(row, 0, entry.first);
    // The lookup is checked, so a category without an entry in categoryNames throws instead of
    // printing a wrong word. A new category needs its name added there.
    view.set(row, 1, Command::categoryNames.at(command.category()));
    // This column always carries a word, while the flags after it stay blank when they do not
    // apply.
    view.set(row, 2, command.read_only() ? "RO" : "RW");
    view.set(row, 3, command.displays_id() ? "ID" : "");
    view.set(row, 4, command.needs_gc() ? "GC" : "");
    view.set(row, 5, command.uses_context() ? "Ctxt" : "");
    view.set(row, 6, command.accepts_filter() ? "Filt" : "");
    view.set(row, 7, command.accepts_modifications() ? "Mods" : "");
    view.set(row, 8, command.accepts_miscellaneous() ? "Misc" : "");
    view.set(row, 9, command.description());
  }

  output = optionalBlankLine() + view.render() + optionalBlankLine() + "\n";
  return 0;
}

CmdCompletionCommands::CmdCompletionCommands() : Command("_commands") {}

int CmdCompletionCommands::execute(std::string& output) {
  std::vector<std::string> keywords;
  keywords.reserve(context.commands.size());
  // Copying the keywords out and sorting them makes the result independent of how context.commands
  // orders its entries.
  for (const auto& entry : context.commands) keywords.push_back(entry.first);
  std::sort(keywords.begin(), keywords.end());

  output.clear();
  for (const auto& keyword : keywords) output += keyword + "\n";
  return 0;
}

CmdZshCommands::CmdZshCommands() : Command("_zshcommands") {}

int CmdZshCommands::execute(std::string& output) {
  std::vector<ZshCommand> lines;
  lines.reserve(context.commands.size());
  for (const auto& entry : context.commands)
    lines.push_back({entry.second->category(), entry.first, entry.second->description()});
  // Sorting uses the category's number, not the word printed for it, so the groups need not come
  // out alphabetically. Within one category, "add" comes before "log".
  std::sort(lines.begin(), lines.end());

  output.clear();
  for (const auto& line : lines)
    output += line.keyword + ":" + Command::categoryNames.at(line.category) + ":" +
              line.description + "\n";
  return 0;
}

CmdCompletionAliases::CmdCompletionAliases() : Command("_aliases") {}

int CmdCompletionAliases::execute(std::string& output) {
  static const std::string prefix = "alias.";
  // The settings are name-ordered, so the aliases form one run starting at the prefix.
  const Config& config = context.config;
  // The end test must come first because the iterator is dereferenced next. The walk stops at the
  // first name without the prefix; "alias.rm" loses its six leading characters and is listed as
  // "rm".
  for (auto it = config.lower_bound(prefix);
       it != config.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    output += it->first.substr(prefix.size()) + "\n";
  return 0;
}

CmdZshAttributes::CmdZshAttributes() : Command("_zshattributes") {}

int CmdZshAttributes::execute(std::string& output) {
  std::vector<std::string> names = context.getColumns();
  std::sort(names.begin(), names.end());

  output.clear();
  // The name fills both halves of the line, so "due" gives "due:due".
  for (const auto& name : names) output += name + ":" + name + "\n";
  return 0;
}
