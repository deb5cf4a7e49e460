/*
 * Runs real shell scripts, written into a scratch hooks folder, through the hook runner and
 * compares what each side receives. Tasks go to a script as JSON lines on its input; what it
 * prints comes back either as JSON that replaces the task or as feedback text. Feedback ends up in
 * context.footnotes on success and in context.errors on failure, where the runner also throws the
 * integer 0. All of this passes through the global context, so the fixture redirects it to the
 * scratch folder and puts it back afterwards. A test writes its scripts first and then calls
 * found(), because discovery sees only what is in the folder at that moment.
 */
#include "app/Hooks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CLI2.h"
#include "app/Config.h"
#include "app/Context.h"
#include "foundation/FS.h"
#include "foundation/JSON.h"
#include "foundation/Timer.h"
#include "support/DataFiles.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kUuid = uuidOf(1);

// The id serves as a marker: it is still 7 when the runner left the task alone and 0 once the task
// was rebuilt from a script's JSON reply.
Task sampleTask() {
  Task task;
  task.setRaw("description", "Buy milk");
  task.setRaw("entry", "1700000000");
  task.setRaw("modified", "1700000000");
  task.setRaw("status", "pending");
  task.setRaw("uuid", kUuid);
  task.id = 7;
  return task;
}

// The JSON line of the sample task with one member's text replaced, for scripts that answer
// with a fixed line.
std::string replyWith(const std::string& description, const std::string& uuid = kUuid,
                      const std::string& extra = "") {
  // The extra text lands between two members, so it has to end with its own comma, as in
  // "recur":"weekly", for example. Nothing is escaped here, and callers wrap the result in single
  // quotes for the shell, so no argument may contain a quote of either kind.
  return "{\"description\":\"" + description + "\",\"entry\":\"1700000000\"," + extra +
         "\"modified\":\"1700000000\",\"status\":\"pending\",\"uuid\":\"" + uuid + "\"}";
}

class HooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first, because the values saved and the settings made below belong to the
    // fresh context. Both saves must precede useDataFolder, which overwrites context.dataDir.
    resetContext();
    savedData = context.dataDir;
    savedRc = context.rcFile;
    useDataFolder(dir.path());
    context.rcFile = File(dir.file("orvrc"));
    context.config.set("hooks", "on");
  }

  void TearDown() override {
    context.dataDir = savedData;
    context.rcFile = savedRc;
    context.tdb2.clear();
    resetContext();
  }

  // A test may call this again to move to another folder; script() and the expected paths then
  // follow through the data member. The parent is made first, since mkdir creates one level only,
  // and for a folder that already exists the call just fails and changes nothing.
  void useDataFolder(const std::string& path) {
    data = path;
    mkdir(data.c_str(), 0755);
    mkdir((data + "/hooks").c_str(), 0755);
    context.dataDir = Path(data);
  }

  // Writes a shell script into the hooks folder and returns its path.
  std::string script(const std::string& name, const std::string& body, mode_t mode = 0755) {
    const std::string path = data + "/hooks/" + name;
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    // An explicit chmod gives exactly the requested mode, whatever the umask. With 0644 the file
    // can be found but not executed.
    chmod(path.c_str(), mode);
    return path;
  }

  // A hook runner that has found the scripts written so far.
  Hooks found() {
    Hooks hooks;
    hooks.initialize();
    return hooks;
  }

  // The file where a script can leave what it saw, outside the hooks folder.
  std::string seen(const std::string& name = "seen") const { return dir.file(name); }

  ScratchDir dir;
  // The data folder in use, without a trailing slash; script() and the expected paths append
  // "/hooks/" to it.
  std::string data;
  Path savedData;
  File savedRc;
};

// Runs the call and expects the integer 0 thrown after queuing exactly the errors.
template <typename Call>
void expectHookFailure(Call call, const Lines& errors) {
  // A thrown string is told apart from the integer because some failures do arrive as text, such
  // as a script ended by a signal. The error list is compared as a whole, so a loop over several
  // cases has to clear the messages before each one.
  try {
    call();
    ADD_FAILURE() << "no failure";
  } catch (int code) {
    EXPECT_EQ(code, 0);
  } catch (const std::string& text) {
    ADD_FAILURE() << "threw text: " << text;
  }
  EXPECT_EQ(context.errors, errors);
}

}  // namespace

TEST_F(HooksTest, DiscoveryListsEveryEntryButPicksOnlyExecutableFilesByNamePrefix) {
  const std::string onAdd = script("on-add.sh", "cat");
  script("on-add-old", "cat", 0644);
  const std::string readme = script("README", "");
  // Picked for "on-add" as well, because the event name only has to be a prefix of the file name.
  const std::string addition = script("on-addition", "cat");
  const std::string hidden = script(".on-add", "cat");
  const std::string modify = script("on-modify", "tail -n 1");
  mkdir((data + "/hooks/on-launch.d").c_str(), 0755);
  // Set before discovery, since the messages checked below are queued while the folder is read.
  context.config.set("debug.hooks", 1);

  Hooks hooks = found();

  const std::string folder = data + "/hooks/";
  // The order is by character code: '.' sorts before 'R', and 'R' before 'o'. Among the similar
  // names, '-' comes before '.', which comes before 'i', giving on-add-old, on-add.sh,
  // on-addition. The file without execute permission and the subfolder are listed too, but neither
  // is picked below.
  EXPECT_EQ(hooks.list(), (Lines{hidden, folder + "README", folder + "on-add-old", onAdd, addition,
                                 folder + "on-launch.d", modify}));
  EXPECT_EQ(hooks.scripts("on-add"), (Lines{onAdd, addition}));
  EXPECT_EQ(hooks.scripts("on-modify"), Lines{modify});
  EXPECT_EQ(hooks.scripts("on-launch"), Lines{});
  EXPECT_EQ(hooks.scripts("on-exit"), Lines{});
  EXPECT_EQ(context.debugMessages,
            (Lines{"Found misnamed hook script " + hidden, "Found misnamed hook script " + readme,
                   "Found hook script " + folder + "on-add-old", "Found hook script " + onAdd,
                   "Found hook script " + addition, "Found hook script " + folder + "on-launch.d",
                   "Found hook script " + modify}));
}

TEST_F(HooksTest, EventNameInTheFolderPathPicksNothing) {
  // The full path of helper now contains "on-exit". If matching looked at more than the file name,
  // the script would run and its exit status of 1 would make onExit throw.
  useDataFolder(dir.file("on-exit-data"));
  script("helper", "exit 1");
  Hooks hooks = found();
  EXPECT_EQ(hooks.list().size(), 1u);
  EXPECT_EQ(hooks.scripts("on-exit"), Lines{});
  EXPECT_NO_THROW(hooks.onExit());
}

TEST_F(HooksTest, HooksFolderIsTheDataFolderInUse) {
  // This setting points elsewhere while context.dataDir still names the scratch folder, and
  // discovery has to follow the latter.
  context.config.set("data.location", dir.file("elsewhere"));
  const std::string path = script("on-launch", "exit 0");
  EXPECT_EQ(found().list(), Lines{path});
}

TEST_F(HooksTest, MissingFolderIsReportedOnlyAsDebugAndRunsNothing) {
  context.dataDir = Path(dir.file("absent"));
  context.config.set("debug.hooks", 1);
  Hooks hooks = found();
  EXPECT_EQ(hooks.list(), Lines{});
  EXPECT_EQ(context.debugMessages,
            Lines{"Hook directory not readable: " + dir.file("absent") + "/hooks"});

  Task task = sampleTask();
  hooks.onAdd(task);
  EXPECT_EQ(task.id, 7) << "without scripts the task must not go through JSON";
}

TEST_F(HooksTest, SwitchedOffRunsNoScriptButStillLists) {
  const std::string path = script("on-launch", "exit 1");
  context.config.set("hooks", "off");
  Hooks hooks = found();
  EXPECT_EQ(hooks.list(), Lines{path});
  EXPECT_NO_THROW(hooks.onLaunch());
  EXPECT_TRUE(context.errors.empty());

  // The false fits the state before the call, not a refusal: right afterwards the script does run,
  // and its exit status of 1 surfaces as the thrown integer.
  EXPECT_FALSE(hooks.enable(true));
  EXPECT_THROW(hooks.onLaunch(), int);
}

TEST_F(HooksTest, ScriptGetsItsPathAndTheSixArgumentsWithoutAShell) {
  // A blank in the path and shell syntax in the words reach the script as they are.
  useDataFolder(dir.file("my data"));
  // The script prints its own path and then each argument on a line of its own. As none of these
  // lines is JSON, they all come back as footnotes and can be compared in order.
  const std::string path = script("on-launch", "printf '%s\\n' \"$0\" \"$@\"");
  for (const char* word : {"orv", "ad", "Buy", "$(touch pwned)", " milk "}) context.cli2.add(word);
  // The user typed "ad", and the canonical attribute holds the full name. The script is expected
  // to see "command:add", while the args line keeps the typed word.
  A2 command("ad", Lexer::Type::identifier);
  command.attribute("canonical", "add");
  command.tag("CMD");
  context.cli2._args.push_back(command);

  found().onLaunch();

  EXPECT_EQ(context.footnotes,
            (Lines{path, "api:2", "args:orv ad Buy $(touch pwned) milk", "command:add",
                   "rc:" + dir.file("orvrc"), "data:" + data, "version:2.5.0"}));
  // Had a shell expanded the substitution, touch would have left a file behind; both the hooks
  // folder and the scratch folder are checked for it.
  EXPECT_FALSE(Path(data + "/hooks/pwned").exists());
  EXPECT_FALSE(Path(dir.file("pwned")).exists());
}

TEST_F(HooksTest, NoCommandGivesAnEmptyCommandArgument) {
  // The command is the third argument. It is passed even when empty, so the arguments after it
  // keep their positions.
  script("on-launch", "printf '%s\\n' \"$3\"");
  found().onLaunch();
  EXPECT_EQ(context.footnotes, Lines{"command:"});
}

TEST_F(HooksTest, AddScriptGetsTheTaskAndItsFeedbackBecomesFootnotes) {
  // tee records the input and also sends it back as the reply. Of the feedback, the empty line is
  // dropped, while the line of two blanks is kept as a footnote.
  script("on-add", "tee '" + seen() + "'; echo OK; echo; echo '  '");
  Task task = sampleTask();
  // Taken before the call, because onAdd replaces the task with the one read from the reply.
  const std::string sent = task.composeJSON(false);

  found().onAdd(task);

  EXPECT_EQ(readFile(seen()), sent + "\n");
  EXPECT_EQ(task.composeJSON(false), sent);
  EXPECT_EQ(task.id, 0) << "the task comes back through its JSON form";
  EXPECT_EQ(context.footnotes, (Lines{"OK", "  "}));
  EXPECT_TRUE(context.errors.empty());
}

TEST_F(HooksTest, AddScriptsChainAndTheLastReplyReplacesTheTask) {
  // The closing brace at the end of the line is replaced by a project member and a new brace, so
  // the reply is still one valid JSON line.
  script("on-add.1", "sed 's/}$/,\"project\":\"one\"}/'; echo first");
  script("on-add.2", "tee '" + seen() +
                         "' | sed 's/\"description\":\"[^\"]*\"/\"description\":\"two\"/'; "
                         "echo second");
  Task task = sampleTask();

  found().onAdd(task);

  // The project member was added by the first script, so finding it in the second one's input
  // shows that replies are handed on along the chain.
  EXPECT_NE(readFile(seen()).find("\"project\":\"one\""), std::string::npos);
  EXPECT_EQ(task.get("project"), "one");
  EXPECT_EQ(task.get("description"), "two");
  EXPECT_EQ(task.get("uuid"), kUuid);
  EXPECT_EQ(context.footnotes, (Lines{"first", "second"}));
}

TEST_F(HooksTest, ReplyWithoutFinalLineFeedIsRead) {
  // printf '%s' adds no line feed, so the reply ends with the closing brace.
  script("on-add", "read line; printf '%s' '" + replyWith("changed") + "'");
  Task task = sampleTask();
  found().onAdd(task);
  EXPECT_EQ(task.get("description"), "changed");
}

TEST_F(HooksTest, ModifyScriptsGetTheStoredFormFirstAndChainTheChangedForm) {
  script("on-modify.1", "read old; read new; echo '" + replyWith("first change") + "'");
  // Each modify script reads two lines, the stored task and the changed one, but may answer with
  // one only, hence the tail. The first line stays the stored form for the second script; just the
  // other line carries the first script's reply.
  script("on-modify.2", "tee '" + seen() + "' | tail -n 1 | sed 's/first/second/'");
  const Task before = sampleTask();
  Task after = sampleTask();
  after.setRaw("description", "Buy oat milk");
  const std::string old = before.composeJSON(false);

  found().onModify(before, after);

  EXPECT_EQ(readFile(seen()), old + "\n" + replyWith("first change") + "\n");
  EXPECT_EQ(after.get("description"), "second change");
  EXPECT_EQ(after.id, 0);
}

TEST_F(HooksTest, ModifyScriptMustKeepTheStoredUuid) {
  const std::string other = uuidOf(2);
  script("on-modify", "echo '" + replyWith("x", other) + "'");
  const Task before = sampleTask();
  Task after = sampleTask();
  // The changed task and the reply share the other uuid, so they agree with each other. The
  // refusal therefore shows that the reply is compared with the stored task.
  after.setRaw("uuid", other);
  expectHookFailure([&] { found().onModify(before, after); },
                    {"Hook Error: JSON must be for the same task: " + kUuid + " != " + other});
}

TEST_F(HooksTest, ExitScriptsGetTheChangedTasksAndMayNotReturnTasks) {
  context.tdb2.set_location(dir.path());
  Task first = sampleTask();
  Task second = sampleTask();
  second.setRaw("uuid", uuidOf(2));
  second.setRaw("description", "Walk dog");
  context.tdb2.add(first, false);
  context.tdb2.add(second, false);
  context.tdb2.gather_changes();
  std::vector<Task> changes;
  context.tdb2.get_changes(changes);
  // An assertion that stops the test, since both elements are indexed below.
  ASSERT_EQ(changes.size(), 2u);
  script("on-exit.1", "cat > '" + seen("one") + "'; echo bye");
  script("on-exit.2", "cat > '" + seen("two") + "'");

  found().onExit();

  const std::string expected =
      changes[0].composeJSON(false) + "\n" + changes[1].composeJSON(false) + "\n";
  EXPECT_EQ(readFile(seen("one")), expected);
  EXPECT_EQ(readFile(seen("two")), expected);
  EXPECT_EQ(context.footnotes, Lines{"bye"});

  // cat sends both task lines back, and an exit script may return none, which gives the count of 2
  // in the error.
  script("on-exit.3", "cat");
  expectHookFailure([&] { found().onExit(); }, {"Hook Error: Expected 0 JSON task(s), found 2"});
}

TEST_F(HooksTest, LaunchScriptGetsNoInput) {
  // cat finishes only at the end of its input, so the "ready" line also shows that the input was
  // closed and not left open.
  script("on-launch", "cat > '" + seen() + "'; echo ready");
  found().onLaunch();
  EXPECT_EQ(readFile(seen()), "");
  EXPECT_EQ(context.footnotes, Lines{"ready"});
}

TEST_F(HooksTest, LaunchFailures) {
  struct Case {
    const char* body;
    Lines errors;
  };
  const Case cases[] = {
      // The count is checked before the status.
      {"echo '{\"a\":1}'; exit 0", {"Hook Error: Expected 0 JSON task(s), found 1"}},
      {"echo '{\"a\":1}'; echo bad; exit 1", {"Hook Error: Expected 0 JSON task(s), found 1"}},
      {"echo bad; echo; echo worse; exit 2", {"bad", "worse"}},
      {"echo ' '; exit 1", {"Hook Error: Expected feedback from a failing hook script."}},
      {"exit 1", {"Hook Error: Expected feedback from a failing hook script."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Messages pile up in the context, so each case starts from empty lists. The script is
    // rewritten under the same name, and found() discovers it anew.
    context.clearMessages();
    script("on-launch", c.body);
    expectHookFailure([&] { found().onLaunch(); }, c.errors);
    EXPECT_TRUE(context.footnotes.empty());
  }
}

TEST_F(HooksTest, AddFailures) {
  const std::string other = uuidOf(2);
  // Starts and ends with braces, so it counts as a JSON line and reaches the parser, which rejects
  // the comma before the closing brace.
  const std::string trailingComma = "{\"description\":\"x\",\"uuid\":\"" + kUuid + "\",}";
  struct Case {
    std::string body;
    Lines errors;
  };
  // A reply has to pass several checks in turn: exit status, number of JSON lines, syntax,
  // required members, same uuid, and finally the rules for a storable task. A leading blank
  // already keeps a line from counting as JSON, so that case fails on the number with 0 found.
  const Case cases[] = {
      {"exit 0", {"Hook Error: Expected 1 JSON task(s), found 0"}},
      {"read line; echo \"$line\"; echo \"$line\"",
       {"Hook Error: Expected 1 JSON task(s), found 2"}},
      {"cat; echo Rejected; exit 1", {"Rejected"}},
      // The status is checked before the count.
      {"exit 1", {"Hook Error: Expected feedback from a failing hook script."}},
      {"printf 'first\\n\\nsecond\\n'; exit 3", {"first", "second"}},
      {"echo ' " + replyWith("x") + "'", {"Hook Error: Expected 1 JSON task(s), found 0"}},
      {"echo '{\"uuid\":\"" + kUuid + "\"}'",
       {"Hook Error: JSON Object missing 'description' attribute."}},
      {"echo '{\"description\":\"x\"}'", {"Hook Error: JSON Object missing 'uuid' attribute."}},
      {"echo '" + trailingComma + "'", {"Hook Error: JSON syntax error in: " + trailingComma}},
      {"echo '" + replyWith("x", other) + "'",
       {"Hook Error: JSON must be for the same task: " + kUuid + " != " + other}},
      {"echo '{\"description\":\"x\",\"uuid\":5}'",
       {"Hook Error: JSON must be for the same task: " + kUuid}},
      // A reply the program itself would refuse to store.
      {"echo '" + replyWith("") + "'", {"Hook Error: Cannot add a task that is blank."}},
      {"echo '" + replyWith("x", kUuid, "\"recur\":\"weekly\",") + "'",
       {"Hook Error: A recurring task must also have a 'due' date."}},
      {"echo '{\"description\":\"x\",\"status\":\"bogus\",\"uuid\":\"" + kUuid + "\"}'",
       {"Hook Error: The status 'bogus' is not valid."}},
      // Feedback of a script whose reply fails a check is not queued.
      {"echo note; echo '{\"description\":\"x\"}'",
       {"Hook Error: JSON Object missing 'uuid' attribute."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    context.clearMessages();
    script("on-add", c.body);
    Task task = sampleTask();
    expectHookFailure([&] { found().onAdd(task); }, c.errors);
    EXPECT_TRUE(context.footnotes.empty());
    // A refused reply must leave the caller's task as it was, even where the reply was well formed
    // and carried another description.
    EXPECT_EQ(task.get("description"), "Buy milk");
    EXPECT_EQ(task.id, 7);
  }
}

TEST_F(HooksTest, FailureStopsTheChain) {
  script("on-add.1", "echo no; exit 1");
  // Would leave a file behind if it ran, which is how the test notices a chain that goes on after
  // a failure.
  script("on-add.2", "cat; touch '" + seen() + "'");
  Task task = sampleTask();
  expectHookFailure([&] { found().onAdd(task); }, {"no"});
  EXPECT_FALSE(Path(seen()).exists());
}

TEST_F(HooksTest, SyntaxErrorWithDebugLevelAddsTheParserText) {
  const std::string line = "{\"description\":\"x\",\"uuid\":\"" + kUuid + "\",}";
  // The expected wording is taken from the parser itself, so the test does not depend on how it
  // phrases the error.
  const std::string parserText =
      thrown([&] { std::unique_ptr<json::value> ignored(json::parse(line)); });
  ASSERT_FALSE(parserText.empty());
  script("on-add", "echo '" + line + "'");
  // A negative level turns the extra line on too; without a level, only the first of the two
  // errors is queued.
  context.config.set("debug.hooks", -1);
  Task task = sampleTask();
  expectHookFailure([&] { found().onAdd(task); }, {"Hook Error: JSON syntax error in: " + line,
                                                   "Hook Error: JSON " + parserText});
}

TEST_F(HooksTest, ValidJSONCheckRefusesNonObjects) {
  Hooks hooks;
  // Called directly, without discovery or a script, because the check needs only the lines. An
  // array is valid JSON but not an object.
  expectHookFailure([&] { hooks.assertValidJSON({"[1]"}); },
                    {"Hook Error: JSON Object '{...}' expected."});
}

TEST_F(HooksTest, JSONLineTest) {
  // The test is on the outer characters and the length, not on the syntax: "{}" is too short,
  // while "{ }" with its three characters passes. Anything before the first brace or after the
  // last, even a carriage return, makes the line plain feedback.
  const std::pair<const char*, bool> cases[] = {
      {"{}", false},          {"{ }", true}, {"{\"a\":1}", true}, {" {\"a\":1}", false},
      {"{\"a\":1}\r", false}, {"", false},   {"x}", false},
  };
  for (const auto& [line, json] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Hooks::isJSON(line), json);
  }
}

TEST_F(HooksTest, ScriptThatCannotStartIsReportedWithTheReason) {
  const std::string path = data + "/hooks/on-launch";
  // Written without script(), which would put its own "#!/bin/sh" line first. The system reports a
  // missing interpreter as a missing file, although the script itself exists.
  writeFile(path, "#!/nonexistent/interpreter\n");
  chmod(path.c_str(), 0755);
  expectHookFailure([&] { found().onLaunch(); },
                    {"Hook Error: The hook script '" + path +
                     "' could not be started: No such file or directory."});
}

TEST_F(HooksTest, ScriptEndedBySignalPassesTheTextOn) {
  // The shell kills itself, so there is no exit status to read. This surfaces as a thrown text and
  // not as the integer 0, which is why expectHookFailure is not used.
  script("on-launch", "kill -9 $$");
  EXPECT_EQ(thrown([&] { found().onLaunch(); }), "Error: Could not get Hook exit status!");
}

TEST_F(HooksTest, DebugLevelTwoShowsTheWholeExchange) {
  const std::string path = script("on-modify", "tail -n 1; echo hello");
  context.config.set("debug.hooks", 2);
  Hooks hooks = found();
  // Drops the messages queued by discovery, leaving only the exchange itself.
  context.clearMessages();
  const Task before = sampleTask();
  Task after = sampleTask();
  const std::string line = before.composeJSON(false);

  hooks.onModify(before, after);

  // Both tasks are identical, so the same line appears twice as input and once as output. "TIMER"
  // marks the place of a message whose seconds differ from run to run; only its beginning and end
  // are compared.
  const Lines expected{"Hook: Calling " + path,
                       "Hook: input",
                       "  " + line,
                       "  " + line,
                       "Hooks: args",
                       "  api:2",
                       "  args:",
                       "  command:",
                       "  rc:" + dir.file("orvrc"),
                       "  data:" + data,
                       "  version:2.5.0",
                       "TIMER",
                       "Hook: output",
                       "  " + line,
                       "  hello",
                       "Hook: Completed with status 0",
                       " "};
  // Messages that begin with "Task::parseJSON" come from reading the reply and are left out, so
  // that the positions match the expected list.
  std::vector<std::string> debug;
  for (const auto& message : context.debugMessages)
    if (message.rfind("Task::parseJSON", 0) != 0) debug.push_back(message);
  ASSERT_EQ(debug.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    if (expected[i] == "TIMER") {
      const std::string head = "Timer Hooks::execute (" + path + ") ";
      EXPECT_EQ(debug[i].rfind(head, 0), 0u) << debug[i];
      EXPECT_EQ(debug[i].substr(debug[i].size() - 4), " sec") << debug[i];
    } else
      EXPECT_EQ(debug[i], expected[i]);
  }
}

TEST_F(HooksTest, TimeInEventsCountsAsHookTime) {
  script("on-launch", "exit 0");
  Hooks hooks = found();
  // Read after discovery, so the increase can come only from running the event.
  const auto before = context.timerHooks.total();
  hooks.onLaunch();
  EXPECT_GT(context.timerHooks.total(), before);
}
