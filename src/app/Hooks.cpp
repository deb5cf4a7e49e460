/*
 * Finds hook scripts, feeds them tasks as text and checks what they answer before it reaches the
 * task data. initialize must run first, since it fills the script list, the debug level and the
 * on/off switch that the event methods read. Each event method picks its scripts and passes them
 * to runWithoutReply or runWithReply, which call callHookScript for one script at a time, sort its
 * output and apply the assert methods. A failed check queues its errors in the global context and
 * throws the integer 0, which ends the event at once and which the run turns into status 4.
 */
#include "app/Hooks.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "app/CLI2.h"
#include "app/Config.h"
#include "app/Context.h"
#include "expressions/DOM.h"
#include "expressions/Variant.h"
#include "foundation/FS.h"
#include "foundation/JSON.h"
#include "foundation/Timer.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "foundation/util.h"
#include "foundation/version.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

namespace {

// Serves only the debug report that tells hook scripts from misnamed ones; which scripts run is
// decided in scripts() by the event name passed in. Both compare the start of the name, so
// "on-add.py" and "on-add-check" belong to on-add.
constexpr const char* kEvents[] = {"on-add", "on-modify", "on-launch", "on-exit"};

std::string fileName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool startsWith(const std::string& text, const std::string& prefix) {
  // compare cuts the range at the end of a shorter text, so "on" against "on-add" is simply
  // unequal and needs no length test.
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool isEventName(const std::string& name) {
  return std::any_of(std::begin(kEvents), std::end(kEvents),
                     [&](const char* event) { return startsWith(name, event); });
}

// Links are followed: a link to a script in another folder is a script.
bool isRegularExecutable(const std::string& path) {
  const File file(path);
  // A folder can carry the execute bit as well, so the file type is tested along with the
  // permission.
  return S_ISREG(file.mode()) && file.executable();
}

// The message is queued before the throw because the handler of an int adds none. The attribute
// tells the compiler that control does not come back, which is why readBack needs no return after
// calling it.
[[noreturn]] void fail(const std::string& message) {
  context.error(message);
  throw 0;
}

void queueFootnotes(const std::vector<std::string>& feedback) {
  for (const auto& line : feedback) context.footnote(line);
}

// The task a script handed back, held to the rules every stored task obeys, so that a script
// cannot slip in a task the program itself would refuse.
Task readBack(const std::string& line) {
  // The checks report a problem by throwing a string; it is turned into a queued hook error and
  // the integer 0 here, so a refused task ends the run like every other hook failure.
  try {
    Task task(line);
    task.validateText();
    task.validate(false);
    return task;
  } catch (const std::string& problem) {
    fail("Hook Error: " + problem);
  }
}

}  // namespace

void Hooks::initialize() {
  // Read ahead of the listing, whose debug lines depend on it.
  debugLevel = context.config.getInteger("debug.hooks");

  Directory folder(context.dataDir);
  folder += "hooks";
  if (folder.is_directory() && folder.readable()) {
    scriptPaths = folder.list();
    // Fixes the order in which scripts run, and so whose reply the next one receives. The order is
    // by bytes: "on-add.10" comes before "on-add.2".
    std::sort(scriptPaths.begin(), scriptPaths.end());
    if (debugLevel > 0) {
      for (const auto& path : scriptPaths) {
        // Misnamed entries are reported but stay in the list, so list() returns them too;
        // scripts() leaves them out.
        if (isEventName(fileName(path)))
          context.debug("Found hook script " + path);
        else
          context.debug("Found misnamed hook script " + path);
      }
    }
  } else if (debugLevel > 0) {
    context.debug("Hook directory not readable: " + folder.expanded);
  }

  // The folder is listed even when this turns out false, so list() works with hooks switched off.
  enabled = context.config.getBoolean("hooks");
}

bool Hooks::enable(bool value) {
  const bool previous = enabled;
  enabled = value;
  return previous;
}

std::vector<std::string> Hooks::list() const { return scriptPaths; }

std::vector<std::string> Hooks::scripts(const std::string& event) const {
  std::vector<std::string> matching;
  // The names date from initialize, but the file type and permission are looked up at each event,
  // so a script that loses its execute bit during the run is skipped.
  for (const auto& path : scriptPaths)
    if (startsWith(fileName(path), event) && isRegularExecutable(path)) matching.push_back(path);
  return matching;
}

void Hooks::onLaunch() const {
  if (!enabled) return;
  ScopedTimer timing(context.timerHooks);
  runWithoutReply(scripts("on-launch"), {});
}

void Hooks::onExit() const {
  if (!enabled) return;
  ScopedTimer timing(context.timerHooks);
  const auto found = scripts("on-exit");
  // The changes are collected and composed only when a script will read them. With no changes the
  // scripts still run, on empty input.
  if (!found.empty()) {
    std::vector<Task> changes;
    context.tdb2.get_changes(changes);
    std::vector<std::string> input;
    input.reserve(changes.size());
    for (const auto& task : changes) input.push_back(task.composeJSON(false));
    runWithoutReply(found, input);
  }
}

void Hooks::onAdd(Task& task) const {
  if (!enabled) return;
  ScopedTimer timing(context.timerHooks);
  const auto found = scripts("on-add");
  // The assignment comes last: if a script fails or its task is refused, the exception leaves the
  // caller's task as it was.
  if (!found.empty()) task = readBack(runWithReply(found, {task.composeJSON(false)}, 0, task));
}

void Hooks::onModify(const Task& before, Task& after) const {
  if (!enabled) return;
  ScopedTimer timing(context.timerHooks);
  const auto found = scripts("on-modify");
  // Scripts read two lines, the stored form and then the changed one, and slot 1 makes each reply
  // replace the second. The stored form is the reference, so a reply has to keep its uuid.
  if (!found.empty())
    after = readBack(
        runWithReply(found, {before.composeJSON(false), after.composeJSON(false)}, 1, before));
}

void Hooks::runWithoutReply(const std::vector<std::string>& paths,
                            const std::vector<std::string>& input) const {
  for (const auto& script : paths) {
    std::vector<std::string> output;
    const int status = callHookScript(script, input, output);
    std::vector<std::string> replies;
    std::vector<std::string> feedback;
    separateOutput(output, replies, feedback);
    // A JSON line is an error for these events even when the script exits with 0. This count comes
    // before the exit status, so a failing script that printed JSON is reported for the JSON and
    // its feedback is not queued.
    assertNTasks(replies, 0);
    if (status != 0) assertFeedback(feedback);
    queueFootnotes(feedback);
  }
}

// Chains the scripts through a private copy of the input. For on-modify the first script reads the
// stored and changed forms; if it replies R1, the second reads the stored form and R1. The paths
// must not be empty, or the unchanged input line would come back as if it were a reply.
std::string Hooks::runWithReply(const std::vector<std::string>& paths,
                                std::vector<std::string> input, std::size_t slot,
                                const Task& reference) const {
  for (const auto& script : paths) {
    std::vector<std::string> output;
    const int status = callHookScript(script, input, output);
    std::vector<std::string> replies;
    std::vector<std::string> feedback;
    separateOutput(output, replies, feedback);
    // Comes before the reply is examined, so a script that rejects the task need not print JSON,
    // only feedback. The count check after it guarantees that replies[0] exists.
    if (status != 0) assertFeedback(feedback);
    assertNTasks(replies, 1);
    assertValidJSON(replies);
    assertSameTask(replies, reference);
    input[slot] = replies[0];
    queueFootnotes(feedback);
  }
  return input[slot];
}

bool Hooks::isJSON(const std::string& line) {
  // The length test keeps front() and back() off an empty line and makes "{}" feedback. Nothing is
  // trimmed, so a leading space or a trailing carriage return also turns a JSON line into
  // feedback.
  return line.size() >= 3 && line.front() == '{' && line.back() == '}';
}

void Hooks::separateOutput(const std::vector<std::string>& output, std::vector<std::string>& lines,
                           std::vector<std::string>& feedback) {
  for (const auto& line : output) (isJSON(line) ? lines : feedback).push_back(line);
}

void Hooks::assertFeedback(const std::vector<std::string>& feedback) const {
  // Looks for a line with content instead of counting lines, because empty output lines are sorted
  // into the feedback too.
  const bool said = std::any_of(feedback.begin(), feedback.end(),
                                [](const std::string& line) { return nontrivial(line); });
  if (!said) fail("Hook Error: Expected feedback from a failing hook script.");
  for (const auto& line : feedback) context.error(line);
  throw 0;
}

void Hooks::assertNTasks(const std::vector<std::string>& lines, unsigned int n) const {
  if (lines.size() != n)
    fail(format("Hook Error: Expected {1} JSON task(s), found {2}", n,
                static_cast<unsigned long>(lines.size())));
}

void Hooks::assertValidJSON(const std::vector<std::string>& lines) const {
  for (const auto& line : lines) {
    if (!isJSON(line)) fail("Hook Error: JSON Object '{...}' expected.");

    std::unique_ptr<json::value> root;
    // The brace test sees only the two ends of a line, so the parser decides whether it is JSON.
    // The integer thrown in the first handler is not caught by the one after it, since handlers of
    // one try block do not cover each other. The parser's own message is added only when a debug
    // level is set.
    try {
      root.reset(json::parse(line));
    } catch (const std::string& problem) {
      context.error("Hook Error: JSON syntax error in: " + line);
      if (debugLevel != 0) context.error("Hook Error: JSON " + problem);
      throw 0;
    } catch (...) {
      fail("Hook Error: JSON failed to parse: " + line);
    }

    if (!root || root->type() != json::j_object) fail("Hook Error: JSON Object '{...}' expected.");
    // The cast relies on the type test just above. Only the presence of the two members is checked
    // here; readBack judges their values.
    const auto& members = static_cast<const json::object&>(*root).members;
    if (members.find("description") == members.end())
      fail("Hook Error: JSON Object missing 'description' attribute.");
    if (members.find("uuid") == members.end())
      fail("Hook Error: JSON Object missing 'uuid' attribute.");
  }
}

void Hooks::assertSameTask(const std::vector<std::string>& lines, const Task& task) const {
  const std::string uuid = task.get("uuid");
  for (const auto& line : lines) {
    // The line is parsed again because assertValidJSON keeps no result. `member` points into this
    // tree and is valid only while `root` lives, that is, within one turn of the loop.
    const std::unique_ptr<json::value> root(json::parse(line));
    const json::value* member = nullptr;
    if (root && root->type() == json::j_object) {
      const auto& members = static_cast<const json::object&>(*root).members;
      const auto found = members.find("uuid");
      if (found != members.end()) member = found->second;
    }
    if (!member || member->type() != json::j_string)
      fail(format("Hook Error: JSON must be for the same task: {1}", uuid));

    // Decoded first, so that a uuid written with escapes still compares equal; the comparison
    // itself is exact, letter case included.
    const std::string given = json::decode(static_cast<const json::string*>(member)->text);
    if (given != uuid)
      fail(format("Hook Error: JSON must be for the same task: {1} != {2}", uuid, given));
  }
}

std::vector<std::string>& Hooks::buildHookScriptArgs(std::vector<std::string>& args) const {
  Variant arguments;
  context.dom.get("context.args", arguments);
  args.push_back("api:2");
  // callHookScript recognises this entry by its "args:" prefix when it masks secrets in the debug
  // output, so the two must change together.
  args.push_back("args:" + arguments.get_string());
  args.push_back("command:" + context.cli2.getCommand(true));
  args.push_back("rc:" + context.rcFile.expanded);
  args.push_back("data:" + context.dataDir.expanded);
  args.push_back(std::string("version:") + kVersion);
  return args;
}

int Hooks::callHookScript(const std::string& script, const std::vector<std::string>& input,
                          std::vector<std::string>& output) const {
  if (debugLevel > 0) context.debug("Hook: Calling " + script);
  if (debugLevel > 1) {
    context.debug("Hook: input");
    for (const auto& line : input) context.debug("  " + line);
  }

  std::string inputText;
  // Each line gets its own line feed, the last one included, so a script can read line by line; no
  // input lines give an empty text.
  for (const auto& line : input) inputText += line + '\n';

  std::vector<std::string> args;
  buildHookScriptArgs(args);
  if (debugLevel > 1) {
    context.debug("Hooks: args");
    // The script gets the arguments as typed; the debug output masks the secrets among them.
    for (const auto& arg : args)
      context.debug(
          "  " + (arg.compare(0, 5, "args:") == 0 ? "args:" + context.cli2.joinedArgs(true) : arg));
  }

  std::string outputText;
  int status;
  {
    // The stopwatch queues its line when it goes out of scope, right after the script ends.
    std::optional<Timer> timer;
    if (debugLevel > 1) timer.emplace("Hooks::execute (" + script + ")");
    std::string notStarted;
    // A script that could not be started is told apart from one that ran and failed. Without this
    // the caller would see only a status, and could complain about missing feedback instead of
    // naming the cause.
    status = execute(script, args, inputText, outputText, &notStarted);
    if (!notStarted.empty())
      fail(format("Hook Error: The hook script '{1}' could not be started: {2}.", script,
                  notStarted));
  }

  // Its lines become tasks and messages: bytes that are not text must not get that far.
  if (!utf8_valid(outputText))
    fail(format("Hook Error: The output of hook script '{1}' is not valid UTF-8 text.", script));
  split(output, outputText, '\n');

  if (debugLevel > 1) {
    context.debug("Hook: output");
    for (const auto& line : output)
      if (!line.empty()) context.debug("  " + line);
    context.debug(format("Hook: Completed with status {1}", status));
    context.debug(" ");
  }
  // The status is passed on without being judged, because the callers weigh it against the JSON
  // replies in different orders.
  return status;
}
