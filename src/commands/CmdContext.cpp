/*
 * Manages named filters stored in the configuration file and tests each definition before storing
 * it. CmdContext::execute picks a handler by the first word, and the handlers write messages to a
 * shared stream and return the exit status. Reads go through the settings in context.config, while
 * changes go through CmdConfig, which rewrites the file. Testing a definition temporarily replaces
 * the global command line context.cli2, so that object must be restored before anything else
 * relies on it.
 */
#include "commands/CmdContext.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "app/Context.h"
#include "commands/CmdConfig.h"
#include "expressions/Filter.h"
#include "expressions/Lexer.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

// The final dot matters: it keeps the setting "context", which names the active context, out of
// the run of definitions.
const std::string kPrefix = "context.";

// The context command takes only plain words, so its own command line cannot carry a filter.
// The definition is analysed on a copy of the command line (known words and aliases kept)
// whose command takes a filter and no context, and the filter reads that copy while it runs.
class ProbeLine {
 public:
  // The command line is saved in the initialiser, before the body starts to alter it.
  explicit ProbeLine(const std::string& definition) : _saved(context.cli2) {
    CLI2& probe = context.cli2;
    const A2 program =
        probe._original_args.empty() ? A2("orv", Lexer::Type::word) : probe._original_args.front();
    probe._original_args.clear();
    probe._original_args.push_back(program);
    probe.add("_uuids");
    try {
      probe.addFilter(definition);
    } catch (...) {
      // A destructor does not run for an object whose constructor throws, so the saved command
      // line has to be put back here as well.
      context.cli2 = std::move(_saved);
      throw;
    }
  }
  ~ProbeLine() { context.cli2 = std::move(_saved); }
  // Copying is barred because a second object would also restore the command line when it is
  // destroyed.
  ProbeLine(const ProbeLine&) = delete;
  ProbeLine& operator=(const ProbeLine&) = delete;

 private:
  CLI2 _saved;
};

std::size_t countMatches(const std::string& definition) {
  const std::vector<Task>& pending = context.tdb2.pending.get_tasks();
  std::vector<Task> matching;
  try {
    // The probe must outlive the filter run. It is declared before the filter and inside the try
    // block, so the real command line is back before the handler below runs or the count is
    // returned.
    ProbeLine probe(definition);
    Filter filter;
    // With no task the filter would never be evaluated, and a broken one would be stored and
    // break every report once active: a blank task puts it to the test, matching or not.
    if (pending.empty()) {
      // The blank task only forces an evaluation. The result is 0 even if that task matches, since
      // no pending task did.
      filter.subset(std::vector<Task>(1), matching);
      return 0;
    }
    filter.subset(pending, matching);
  } catch (const std::string& error) {
    throw format("Filter validation failed: {1}", error);
  }
  return matching.size();
}

}  // namespace

CmdContext::CmdContext() : Command("context") {}

int CmdContext::execute(std::string& output) {
  const std::vector<std::string> words = context.cli2.getWords();
  std::stringstream out;
  int status = 0;
  if (!words.empty()) {
    // The fixed subcommands are compared first, so only some other word reaches setContext as a
    // context name.
    const std::string& subcommand = words[0];
    if (subcommand == "define")
      status = defineContext(words, out);
    else if (subcommand == "delete")
      status = deleteContext(words, out);
    else if (subcommand == "list")
      status = listContexts(out);
    else if (subcommand == "none")
      status = unsetContext(out);
    else if (subcommand == "show")
      status = showContext(out);
    else
      status = setContext(words, out);
  }
  // Output is assigned only after the handler returns; if one throws, the caller's string keeps
  // its former content.
  output = out.str();
  return status;
}

std::vector<std::string> CmdContext::getContexts() {
  std::vector<std::string> names;
  // The store is ordered by name, so the context settings are one run starting at the prefix.
  for (auto it = context.config.lower_bound(kPrefix);
       it != context.config.end() && it->first.compare(0, kPrefix.size(), kPrefix) == 0; ++it)
    names.push_back(it->first.substr(kPrefix.size()));
  return names;
}

int CmdContext::defineContext(const std::vector<std::string>& words, std::ostream& out) {
  const bool confirmation = context.config.getBoolean("confirmation");
  if (words.size() < 3) {
    out << "Both context name and its definition must be provided.\n";
    return 1;
  }

  const std::string& name = words[1];
  // The bare name is checked here because setConfigVariable sees it only behind the prefix: a
  // leading blank in " work" would be an inner one in "context. work" and pass.
  CmdConfig::checkName(name, "context");
  // Words 0 and 1 are the subcommand and the name. From "define", "home", "+house", "or",
  // "+garden" the definition becomes "+house or +garden".
  const std::string definition = joinWords(words, 2);

  // The count comes first in the condition, so a broken filter is rejected even when confirmation
  // is off. Only the question about zero matches depends on that setting.
  if (countMatches(definition) == 0 && confirmation &&
      !confirm(
          format("The filter '{1}' matches 0 pending tasks. Do you wish to continue?", definition)))
    throw std::string("Context definition aborted.");

  if (CmdConfig::setConfigVariable(kPrefix + name, definition, confirmation)) {
    out << format("Context '{1}' defined. Use 'orv context {1}' to activate.", name) << "\n";
    return 0;
  }
  out << format("Context '{1}' not defined.", name) << "\n";
  return 1;
}

int CmdContext::deleteContext(const std::vector<std::string>& words, std::ostream& out) {
  if (words.size() < 2) {
    out << "Context name needs to be specified.\n";
    return 1;
  }

  const std::string& name = words[1];
  const bool confirmation = context.config.getBoolean("confirmation");
  // The result is 0 for removed, 1 for declined and 2 for no such line. The last two share one
  // message below, but the exit status keeps them apart.
  const int result = CmdConfig::unsetConfigVariable(kPrefix + name, confirmation);

  // A deleted context cannot stay active, whether or not its own line went.
  if (context.config.get("context") == name) CmdConfig::unsetConfigVariable("context", false);

  out << format(result == 0 ? "Context '{1}' deleted." : "Context '{1}' not deleted.", name)
      << "\n";
  return result;
}

int CmdContext::listContexts(std::ostream& out) {
  std::vector<std::string> names = getContexts();
  if (names.empty()) {
    out << "No contexts defined.\n";
    return 1;
  }
  std::sort(names.begin(), names.end());

  ViewText view;
  view.setWidth(context.getWidth());
  view.addColumn(Column::factory("string", "Name"));
  view.addColumn(Column::factory("string", "Definition"));
  view.addColumn(Column::factory("string", "Active"));
  const Color label(context.config.get("color.label"));
  if (context.color()) view.setHeaderColor(label);

  const std::string active = context.config.get("context");
  for (const auto& name : names) {
    const int row = view.addRow();
    view.set(row, 0, name);
    view.set(row, 1, context.config.get(kPrefix + name));
    // If the active setting names a context that has no definition, every row says "no".
    view.set(row, 2, name == active ? "yes" : "no");
  }

  out << optionalBlankLine() << view.render() << optionalBlankLine();
  return 0;
}

int CmdContext::setContext(const std::vector<std::string>& words, std::ostream& out) {
  const std::string& name = words[0];
  const std::vector<std::string> names = getContexts();
  // The name must match a defined context exactly. Checking before the write keeps the active
  // setting from naming a context that has no filter.
  if (std::find(names.begin(), names.end(), name) == names.end())
    throw format("Context '{1}' not found.", name);

  if (CmdConfig::setConfigVariable("context", name, false)) {
    out << format("Context '{1}' set. Use 'orv context none' to remove.", name) << "\n";
    return 0;
  }
  out << format("Context '{1}' not applied.", name) << "\n";
  return 1;
}

int CmdContext::showContext(std::ostream& out) {
  const std::string active = context.config.get("context");
  if (active.empty())
    out << "No context is currently applied.\n";
  else
    out << format("Context '{1}' with filter '{2}' is currently applied.", active,
                  context.config.get(kPrefix + active))
        << "\n";
  return 0;
}

int CmdContext::unsetContext(std::ostream& out) {
  // With confirmation off nothing can be declined, so a nonzero result means that no line held the
  // setting; that case returns 1.
  if (CmdConfig::unsetConfigVariable("context", false) == 0) {
    out << "Context unset.\n";
    return 0;
  }
  out << "Context not unset.\n";
  return 1;
}

std::string CmdContext::joinWords(const std::vector<std::string>& words, unsigned int start,
                                  unsigned int end) {
  // An end of 0 or one past the last word is cut to the word count. A start at or beyond the end
  // then gives an empty string.
  if (end == 0 || end > words.size()) end = static_cast<unsigned int>(words.size());
  std::string joined;
  for (unsigned int i = start; i < end; ++i) {
    // The blank depends on the position, not on whether text has been gathered, so an empty first
    // word still leaves its separator: "" and "a" give " a".
    if (i > start) joined += ' ';
    joined += words[i];
  }
  return joined;
}

CmdCompletionContext::CmdCompletionContext() : Command("_context") {}

int CmdCompletionContext::execute(std::string& output) {
  // Output is not cleared first, so whatever the caller's string already holds stays in front of
  // the names.
  for (const auto& name : CmdContext::getContexts()) output += name + "\n";
  return 0;
}
