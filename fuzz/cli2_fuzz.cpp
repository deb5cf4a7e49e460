// Feeds argument vectors to the command-line analyser with the program's own commands,
// columns, modifiers, operators and a few aliases registered. The bytes are split at NUL into
// the arguments after the program name. Beyond crashes, hangs and undefined behaviour, it checks
// that analysis finds a known command and that a found command keeps its CMD word through the
// filter preparation. Refusals are thrown texts; nothing else may be thrown.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CLI2.h"
#include "app/Config.h"
#include "app/Context.h"
#include "commands/Command.h"
#include "expressions/Eval.h"
#include "foundation/clock.h"
#include "views/columns/Column.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// The registered tables and the settings, as the program builds them at start-up; analysis
// may store pseudo-attributes in the settings, so every input starts from this copy.
CLI2 registered;
Config settings;

std::vector<std::string> arguments(const uint8_t* data, size_t size) {
  std::vector<std::string> list{"orv"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\0') {
      list.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (size > 0) list.push_back(current);
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setNowForTesting(1781524800);
  context.config.setDefaults();
  context.config.set("alias.rm", "delete");
  context.config.set("alias.hot", "list +hot due.before:eow");
  context.config.set("alias.loop", "loop");
  context.config.set("report.list.filter", "status:pending");
  context.staticInitialization();

  Command::factory(context.commands);
  for (const auto& entry : context.commands) context.cli2.entity("cmd", entry.first);
  Column::factory(context.columns);
  for (const auto& entry : context.columns) context.cli2.entity("attribute", entry.first);
  context.cli2.entity("pseudo", "limit");
  for (const char* modifier : modifierNames) context.cli2.entity("modifier", modifier);
  for (const auto& op : Eval::getOperators()) context.cli2.entity("operator", op);
  for (const auto& op : Eval::getBinaryOperators()) context.cli2.entity("binary_operator", op);
  context.loadAliases();
  registered = context.cli2;
  settings = context.config;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  context.cli2 = registered;
  context.config = settings;
  context.clearMessages();
  for (const auto& argument : arguments(data, size)) context.cli2.add(argument);
  try {
    context.cli2.analyze();
  } catch (const std::string&) {
    return 0;
  }
  const std::string command = context.cli2.getCommand(true);
  check(command.empty() || context.commands.count(command) == 1);
  try {
    context.cli2.prepareFilter();
  } catch (const std::string&) {
    return 0;
  }
  check(context.cli2.getCommand(true) == command);
  context.cli2.getWords();
  context.cli2.dump();
  return 0;
}
