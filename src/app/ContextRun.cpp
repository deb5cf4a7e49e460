// The run sequence of one invocation: start-up, dispatch, commit, hooks and the print phase.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

#include "app/CLI2.h"
#include "app/Config.h"
#include "app/Context.h"
#include "app/Hooks.h"
#include "commands/Command.h"
#include "expressions/Eval.h"
#include "expressions/ISO8601.h"
#include "expressions/Lexer.h"
#include "expressions/Variant.h"
#include "foundation/FS.h"
#include "foundation/Timer.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "foundation/util.h"
#include "foundation/version.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "views/columns/Column.h"
#include "views/rules.h"

// The count is fixed in the header's declaration too, so adding a word means changing 21 in both
// places. A count larger than the list would leave null pointers at the end, and loadRegistries
// hands every element to the analyser.
const std::array<const char*, 21> modifierNames = {
    "before", "under",      "below",  "after",    "over",  "above", "none",
    "any",    "is",         "equals", "isnt",     "not",   "has",   "contains",
    "hasnt",  "startswith", "left",   "endswith", "right", "word",  "noword"};

namespace {

// Runs one guarded step sequence, turning what it throws into queued errors and a status.
template <typename Steps>
int guarded(Steps steps) {
  // The type thrown picks the status. A std::string carries a message that is still to be queued;
  // an int means the thrower has queued its errors already, as the hooks do, so nothing is added
  // and its value is ignored. Everything else ends in the last handler, including a bare string
  // literal, which is a const char*, and the std::out_of_range of a failed map lookup.
  try {
    return steps();
  } catch (const std::string& error) {
    context.error(error);
    return 2;
  } catch (int) {
    return 4;
  } catch (...) {
    context.error("Unknown error. Please report.");
    return 3;
  }
}

// Pairs each stopwatch with its label by position, so both arrays and the loop bound of 8 must
// change together. It is called after timerTotal is stopped and before printing, so the figures
// leave out the print phase.
std::string performanceLine() {
  const uint64_t parts[] = {context.timerInit.total(),   context.timerLoad.total(),
                            context.timerGc.total(),     context.timerFilter.total(),
                            context.timerCommit.total(), context.timerSort.total(),
                            context.timerRender.total(), context.timerHooks.total()};
  const char* labels[] = {
      " init:", " load:", " gc:", " filter:", " commit:", " sort:", " render:", " hooks:"};
  uint64_t total = context.timerTotal.total();
  uint64_t other = total;
  std::string line = std::string("Perf orv ") + kVersion + " - " + ISO8601d().toISO();
  for (std::size_t i = 0; i < 8; ++i) {
    line += labels[i] + std::to_string(parts[i]);
    // The subtraction is unsigned and would wrap round if the parts added up to more than the
    // total, so it stops at 0. With a total of 100 and parts of 30 and 80, the rest goes from 100
    // to 70 and then to 0.
    other = parts[i] > other ? 0 : other - parts[i];
  }
  line += " other:" + std::to_string(other) + " total:" + std::to_string(total) + "\n";
  return line;
}

// Whatever reached standard output, earlier prompts and feedback included, is flushed and
// checked: a full disk or a closed pipe must not pass for success.
bool flushOutput(std::string& reason) {
  // Cleared first, so that a stale error number from an earlier call is not reported as the
  // reason. If the stream failed before this point, errno may stay 0, and the general text "write
  // error" is used.
  errno = 0;
  std::cout.flush();
  const bool flushed = std::fflush(stdout) == 0;
  // Both stream states are sticky, so a write that failed long before this flush is still noticed
  // here even when the flush itself succeeds.
  if (std::cout && flushed && !std::ferror(stdout)) return true;
  reason = errno ? std::strerror(errno) : "write error";
  return false;
}

}  // namespace

bool Context::mayStreamOutput() { return !tdb2.changing() && !config.getBoolean("debug"); }

// Messages go to standard error and only the command's output to standard output, so a redirected
// report holds no headers or footnotes. A null output, as initialize passes after a failed
// start-up, skips the output part, and the result is then true.
bool Context::printQueues(const std::string* output, int& status) {
  const bool colour = color();
  if (config.getBoolean("debug"))
    for (const auto& message : debugMessages)
      std::cerr << (colour ? colorizeDebug(message) : message) << "\n";
  // Messages quote task text, which may hold terminal commands; debug lines are left whole.
  if (verbose("header"))
    for (const auto& queued : headers) {
      const std::string message = visibleControls(queued);
      std::cerr << (colour ? colorizeHeader(message) : message) << "\n";
    }
  bool written = true;
  if (output) {
    // Pushes the headers out before the first byte of output, which keeps the two streams in order
    // when they share a terminal.
    std::cerr.flush();
    std::cout << *output;
    if (streamedOutput) {
      // Moved to a local and then cleared explicitly, because a moved-from std::function is left
      // in an unspecified state. The member is empty before the call starts, so the output cannot
      // be streamed twice.
      const auto stream = std::move(streamedOutput);
      streamedOutput = nullptr;
      // This part of the command runs after the guarded sequence of run has ended, so it needs its
      // own guard or an exception would leave printQueues. Pieces written before a failure stay
      // written, and the errors queued by it are printed further down.
      const int streamed = guarded([&]() {
        stream([](const std::string& piece) { std::cout << piece; });
        return 0;
      });
      // An earlier failure keeps its status: with status 2 from the command and 3 from streaming,
      // 2 remains.
      if (status == 0) status = streamed;
    }
    std::string reason;
    written = flushOutput(reason);
    // Queued before the error loop below, which therefore still prints it.
    if (!written) error(format("Standard output could not be written: {1}.", reason));
  }
  if (verbose("footnote"))
    for (const auto& queued : footnotes) {
      const std::string message = visibleControls(queued);
      std::cerr << (colour ? colorizeFootnote(message) : message) << "\n";
    }
  // Errors are printed whatever the verbosity is, unlike headers and footnotes.
  for (const auto& queued : errors) {
    const std::string message = visibleControls(queued);
    std::cerr << (colour ? colorizeError(message) : message) << "\n";
  }
  return written;
}

// The steps build on each other: the registries read settings, the analyser needs the registered
// names to recognise words, and the hooks need the final data folder and debug levels. After a
// success the queued messages wait for run to print them; after a failure they are printed here
// without any output.
int Context::initialize(int argc, const char** argv) {
  timerTotal.start();
  ScopedTimer timing(timerInit);
  int status = guarded([&]() {
    // Words become task text, settings and file contents: bytes that are not text stop here.
    for (int i = 1; i < argc; ++i)
      if (!utf8_valid(argv[i]))
        throw format("The command line argument '{1}' is not valid UTF-8 text.",
                     utf8_repaired(argv[i]));
    loadSettings(argc, argv);
    loadRegistries();
    analyzeCommandLine(argc, argv);
    hooks.initialize();
    return 0;
  });
  if (status != 0) printQueues(nullptr, status);
  return status;
}

// Later sources win. The command line names the configuration file and ORVRC replaces it; the same
// holds for the data folder and ORVDATA.
void Context::loadSettings(int argc, const char** argv) {
  CLI2::getOverride(argc, argv, homeDir, rcFile);

  // An empty variable is treated as unset: it names no file.
  const char* rc = std::getenv("ORVRC");
  if (rc && *rc) {
    rcFile = File(rc);
    header(format("ORVRC override: {1}", rcFile.expanded));
  }

  config.clear();
  config.load(rcFile.expanded, 1);
  // Has to follow the load, or values from the file would replace those given on the command line.
  CLI2::applyOverrides(argc, argv);
  CLI2::getDataLocation(argc, argv, dataDir);

  const char* data = std::getenv("ORVDATA");
  if (data && *data) {
    dataDir = Directory(data);
    // Keeps the setting in step with dataDir, so code that reads data.location sees the folder
    // really in use.
    config.set("data.location", dataDir.expanded);
    header(format("ORVDATA override: {1}", dataDir.expanded));
  }

  tdb2.set_location(dataDir.expanded);
  // Comes after the overrides because it reads the setting "confirmation", which may be overridden
  // for this run, and after the data folder is final because it creates that folder.
  createDefaultConfig();
}

// Teaches the analyser its vocabulary, one category per kind of name. This must be finished before
// analyzeCommandLine adds the first word.
void Context::loadRegistries() {
  Command::factory(commands);
  for (const auto& entry : commands) cli2.entity("cmd", entry.first);

  Column::factory(columns);
  for (const auto& entry : columns) cli2.entity("attribute", entry.first);

  cli2.entity("pseudo", "limit");
  for (const char* modifier : modifierNames) cli2.entity("modifier", modifier);
  for (const auto& op : Eval::getOperators()) cli2.entity("operator", op);
  for (const auto& op : Eval::getBinaryOperators()) cli2.entity("binary_operator", op);

  // The values below are read from the settings but need the column registry.
  initializeColorRules();
  // Needs the filled column registry, as it copies each column's type into the task and lexer
  // tables.
  staticInitialization();
  propagateDebug();
  loadAliases();
}

void Context::analyzeCommandLine(int argc, const char** argv) {
  for (int i = 0; i < argc; ++i) cli2.add(argv[i]);
  cli2.analyze();

  std::string raw;
  bool defaulted = false;
  bool assumed = false;
  // Rebuilds the line from the analysed arguments, not from argv, so words the analyser put in are
  // shown as well. Raw values "orv" and "list", with one of them tagged DEFAULT, give the header
  // "[orv list]".
  for (const auto& arg : cli2._args) {
    if (!raw.empty()) raw += ' ';
    raw += arg.attribute("raw");
    defaulted = defaulted || arg.hasTag("DEFAULT");
    assumed = assumed || arg.hasTag("ASSUMED");
  }
  if (defaulted) header("[" + raw + "]");
  if (assumed) header("No command specified - assuming 'information'.");
}

// An exception in any step skips the rest: a command that throws is not followed by the commit or
// the exit hooks. A command that merely returns a non-zero status is still committed. The output
// is declared outside the guarded steps, so whatever was composed before an exception is still
// printed.
int Context::run() {
  std::string output;
  int status = guarded([&]() {
    hooks.onLaunch();
    int result = dispatch(output);
    tdb2.commit();
    // Runs after the commit, so a failing exit script changes the exit status but does not undo
    // the stored data.
    hooks.onExit();
    timerTotal.stop();
    debug(performanceLine());
    return result;
  });
  // The data is committed by now and stays so; only the status tells of the lost output.
  if (!printQueues(&output, status) && status == 0) status = 2;
  return status;
}

int Context::dispatch(std::string& output) {
  const std::string keyword = cli2.getCommand(true);
  // Without a command the help runs at once, ahead of the folder check and the collection, so it
  // also works where the data folder cannot be written.
  if (keyword.empty()) return commands.at("help")->execute(output);

  updateXtermTitle();
  updateVerbosity();

  // A keyword missing from the registry makes at() throw std::out_of_range, which run reports as
  // an unknown error with status 3.
  Command* command = commands.at(keyword);
  const bool folderWritable = dataFolderWritable();
  // Tested before the command executes, so a change is refused before any of its work or feedback.
  // Read-only commands pass.
  if (!command->read_only() && !folderWritable)
    throw format("Orvane does not have the correct permissions for '{1}'.", dataDir.expanded);
  // Like read-only files, a folder that takes no new files leaves reports to run uncollected.
  if (command->needs_gc() && !tdb2.read_only() && folderWritable) {
    runGc = config.getBoolean("gc");
    // A command that takes a filter reads the task lists whatever collection finds.
    tdb2.gc(command->accepts_filter());
  } else {
    runGc = false;
  }

  if (command->accepts_modifications() && !command->accepts_filter()) cli2.prepareFilter();

  // Exactly 1 is tested, the level propagateDebug fills in when debug is on and none is set; a
  // higher level gives no dump here. The title is split into two literals because "c" is a
  // hexadecimal digit and would otherwise be read as part of the escape before it.
  if (config.getBoolean("debug") && config.getInteger("debug.parser") == 1) {
    // The "i" of "specific" is U+0456 in this title, kept as users' scripts may match it.
    const std::string dump = cli2.dump(
        "Parse Tree (before command-specif\xd1\x96"
        "c processing)");
    if (!dump.empty()) debug(dump);
  }

  return command->execute(output);
}

// Every commit writes a new copy beside each file and renames it over the old one: without the
// right to create files in the folder, a change would be announced and then fail to be stored.
bool Context::dataFolderWritable() const {
  // Creating and renaming entries in a folder takes both write and search permission. A folder
  // that does not exist also gives false. access tests the real user id, not the effective one.
  return access(dataDir.expanded.c_str(), W_OK | X_OK) == 0;
}

void Context::createDefaultConfig() {
  if (!rcFile.exists()) {
    // Only an rc:FILE argument sets the home folder; otherwise the question names the folder
    // the file would be created in, rather than nothing.
    const std::string folder = homeDir.empty() ? rcFile.parent() : homeDir;
    // With "confirmation" off the file is created without a question. A refusal throws a string,
    // so initialize queues it as an error and returns 2, and the data folder is not created
    // either.
    if (config.getBoolean("confirmation") &&
        !confirm(format("A configuration file could not be found in {1}\n\nWould you like a "
                        "sample {2} created, so Orvane can proceed?",
                        folder, rcFile.expanded)))
      throw std::string("Cannot proceed without rc file.");
    config.createDefaultRC(rcFile.expanded, dataDir.given);
  }
  config.createDefaultData(dataDir.expanded);
}

void Context::staticInitialization() {
  const int minimum = config.getInteger("abbreviation.minimum");
  CLI2::minimumMatchLength = minimum;
  // The lexer's length is unsigned, where -1 would turn into a huge number, so a negative setting
  // becomes 0 for it. The other two receive the number as read.
  Lexer::minimumMatchLength = static_cast<std::string::size_type>(minimum < 0 ? 0 : minimum);
  ISO8601d::minimumMatchLength = minimum;

  Task::defaultProject = config.get("default.project");
  Task::defaultDue = config.get("default.due");

  // One value is shared by both classes, so expressions and task searches treat letter case alike;
  // the next statement does the same for regular expressions.
  Variant::searchCaseSensitive = Task::searchCaseSensitive =
      config.getBoolean("search.case.sensitive");
  Variant::searchUsingRegex = Task::regex = config.getBoolean("regex");

  Variant::dateFormat = config.get("dateformat");
  Lexer::dateFormat = Variant::dateFormat;

  ISO8601d::isoEnabled = ISO8601p::isoEnabled = config.getBoolean("date.iso");
  TDB2::debug_mode = config.getBoolean("debug");
  ISO8601d::weekstart = config.get("weekstart");

  std::vector<std::string> names;
  config.all(names);
  for (const auto& name : names) {
    // The 11 is the 4 characters of "uda." plus the 7 of ".values"; a longer name guarantees at
    // least one character between them. For "uda.size.values", with 15 characters, the key below
    // is substr(4, 4), which is "size".
    if (name.size() > 11 && name.compare(0, 4, "uda.") == 0 &&
        name.compare(name.size() - 7, 7, ".values") == 0) {
      std::vector<std::string> values;
      split(values, config.at(name), ',');
      if (values.empty()) continue;
      auto& order = Task::customOrder[name.substr(4, name.size() - 11)];
      // Stored in reverse: "H,M,L" becomes L, M, H. The values are appended to a process-wide
      // table, so a second call would add them again.
      order.insert(order.end(), values.rbegin(), values.rend());
    }
  }

  for (const auto& entry : columns) {
    Task::attributes[entry.first] = entry.second->type();
    Lexer::attributes[entry.first] = entry.second->type();
  }

  struct Coefficient {
    const char* setting;
    float* value;
  };
  // Pairs each setting with the static it fills, so a further fixed coefficient takes one more row
  // and no other change here.
  const Coefficient coefficients[] = {
      {"urgency.project.coefficient", &Task::urgencyProjectCoefficient},
      {"urgency.active.coefficient", &Task::urgencyActiveCoefficient},
      {"urgency.scheduled.coefficient", &Task::urgencyScheduledCoefficient},
      {"urgency.waiting.coefficient", &Task::urgencyWaitingCoefficient},
      {"urgency.blocked.coefficient", &Task::urgencyBlockedCoefficient},
      {"urgency.annotations.coefficient", &Task::urgencyAnnotationsCoefficient},
      {"urgency.tags.coefficient", &Task::urgencyTagsCoefficient},
      {"urgency.due.coefficient", &Task::urgencyDueCoefficient},
      {"urgency.blocking.coefficient", &Task::urgencyBlockingCoefficient},
      {"urgency.age.coefficient", &Task::urgencyAgeCoefficient},
      {"urgency.age.max", &Task::urgencyAgeMax},
  };
  for (const auto& c : coefficients) *c.value = static_cast<float>(config.getReal(c.setting));

  // The lengths 13 and 12 are those of the two prefixes and must change with them. These
  // coefficients are stored under the full setting name, prefix included.
  for (const auto& name : names)
    if (name.compare(0, 13, "urgency.user.") == 0 || name.compare(0, 12, "urgency.uda.") == 0)
      Task::coefficients[name] = static_cast<float>(config.getReal(name));
}

// Has to run before hooks.initialize, which reads debug.hooks. With debug on, only levels that are
// not set are filled in, so an explicit 0 stays 0. With debug off, a non-zero hook or parser level
// switches debug on and leaves the other levels as they are.
void Context::propagateDebug() {
  if (config.getBoolean("debug")) {
    if (!config.has("debug.tls")) config.set("debug.tls", 2);
    if (!config.has("debug.hooks")) config.set("debug.hooks", 1);
    if (!config.has("debug.parser")) config.set("debug.parser", 1);
  } else if ((config.has("debug.hooks") && config.getInteger("debug.hooks")) ||
             (config.has("debug.parser") && config.getInteger("debug.parser"))) {
    config.set("debug", 1);
  }
}

void Context::loadAliases() {
  for (const auto& setting : config)
    if (setting.first.compare(0, 6, "alias.") == 0)
      cli2.alias(setting.first.substr(6), setting.second);
}

void Context::updateVerbosity() {
  const std::string command = cli2.getCommand(true);
  // Commands whose name starts with an underscore are the internal ones. printQueues tests
  // verbosity only when it prints, so a change made here comes in time for headers queued during
  // start-up.
  if (!command.empty() && command[0] == '_') verbosity = {"nothing"};
}

void Context::updateXtermTitle() {
  // The terminal test keeps the escape sequence out of files and pipes, where it would be mixed
  // into the command's output.
  if (!config.getBoolean("xterm.title") || !isatty(STDOUT_FILENO)) return;
  std::string title = "\x1b]0;orv " + cli2.getCommand(true) + " ";
  bool first = true;
  for (const auto& arg : cli2._args) {
    if (!first) title += ' ';
    title += arg.attribute("raw");
    first = false;
  }
  std::cout << title << '\a';
}
