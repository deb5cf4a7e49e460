/*
 * Tests the command-line analyser from the typed words to the prepared filter, with a small
 * invented set of commands and columns. The fixture installs these in the global context, and the
 * tests feed words through analyze or prepare, then compare the argument list, written as raw,
 * type and tags, or the text of the arguments tagged FILTER. Settings, queued messages and the
 * minimum abbreviation length are shared state: freshAnalyser replaces the analyser alone, so a
 * table of cases has to set the rest again for each row that depends on it.
 */
#include "app/CLI2.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "commands/Command.h"
#include "foundation/FS.h"
#include "foundation/text.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "views/columns/Column.h"

namespace {

// The table of commands fills these by position, and as they are all bool, a change of their order
// would alter the meaning of the rows without a compile error.
struct Flags {
  bool readOnly;
  bool showsId;
  bool gc;
  bool usesContext;
  bool filter;
  bool modifications;
  bool miscellaneous;
};

// Carries just what the analysis asks of a command: its keyword and the flags that become tags
// such as READONLY or ALLOWSFILTER. execute does nothing, as the tests stop before a command runs.
class FakeCommand : public Command {
 public:
  FakeCommand(const std::string& keyword, const Flags& flags) {
    _keyword = keyword;
    _read_only = flags.readOnly;
    _displays_id = flags.showsId;
    _needs_gc = flags.gc;
    _uses_context = flags.usesContext;
    _accepts_filter = flags.filter;
    _accepts_modifications = flags.modifications;
    _accepts_miscellaneous = flags.miscellaneous;
  }
  int execute(std::string&) override { return 0; }
};

// A column with a name and a type and otherwise the base values; it has no styles and draws
// nothing.
class FakeColumn : public Column {
 public:
  FakeColumn(const std::string& name, const std::string& type) {
    _name = name;
    _type = type;
  }
};

// A report reads, shows IDs and takes a filter but no modifications, so words on both sides of its
// keyword belong to the filter.
constexpr Flags kReport{true, true, true, true, true, false, false};
// A creating command accepts modifications and nothing else, so even words typed before its
// keyword become part of the new task.
constexpr Flags kCreate{false, false, false, false, false, true, false};

// Several rows depend on how these names overlap. "projects" begins with the attribute name
// "project", "ov" abbreviates "overdue" alone, and "weird" accepts a filter, modifications and
// miscellaneous words at once, a mix no other row has. A new keyword can make an abbreviation
// ambiguous and so break a case further down.
const std::vector<std::pair<const char*, Flags>> kCommands = {
    {"add", kCreate},
    {"annotate", {false, false, true, false, true, true, false}},
    {"calendar", {true, false, true, true, false, false, true}},
    {"delete", {false, false, true, true, true, true, false}},
    {"done", {false, false, true, true, true, true, false}},
    {"execute", {true, false, false, false, false, false, true}},
    {"information", {true, false, false, false, true, false, false}},
    {"list", kReport},
    {"log", kCreate},
    {"modify", {false, false, true, false, true, true, false}},
    {"next", kReport},
    {"overdue", kReport},
    {"projects", {true, false, true, true, true, false, false}},
    {"denotate", {false, false, true, true, true, false, true}},
    {"version", {true, false, false, false, false, false, false}},
    {"weird", {false, false, false, false, true, true, true}},
};

// The types go to the lexer's attribute list as well as to the columns. A date such as "due" has
// its value read as an expression, while the value of the string "project" stays whole.
const std::vector<std::pair<const char*, const char*>> kColumns = {
    {"description", "string"}, {"due", "date"},       {"entry", "date"},    {"id", "numeric"},
    {"priority", "string"},    {"project", "string"}, {"status", "string"}, {"tags", "string"},
    {"urgency", "numeric"},    {"uuid", "string"},
};

constexpr const char* kModifiers[] = {
    "before", "under",      "below",  "after",    "over",  "above", "none",
    "any",    "is",         "equals", "isnt",     "not",   "has",   "contains",
    "hasnt",  "startswith", "left",   "endswith", "right", "word",  "noword"};

// The two differ in their last digit only, so a comparison that stopped early would confuse them.
constexpr const char* kUuid = "a1b2c3d4-0000-4000-8000-000000000001";
constexpr const char* kUuid2 = "a1b2c3d4-0000-4000-8000-000000000002";

// One argument as "raw:type:TAG,TAG", so a whole list compares in one assertion.
std::string describe(const A2& arg) {
  // The tags appear in the order they were given, which makes that order part of each expectation.
  // The raw text may hold colons itself, so "due:tomorrow:pair:ORIGINAL" is best read from the
  // right.
  std::string tags;
  join(tags, ",", arg._tags);
  return arg.attribute("raw") + ":" + Lexer::typeName(arg._lexer_type) + ":" + tags;
}

std::vector<std::string> describe(const std::vector<A2>& args) {
  std::vector<std::string> out;
  for (const auto& arg : args) out.push_back(describe(arg));
  return out;
}

class CLI2Test : public ::testing::Test {
 protected:
  // The order counts: the context is reset first, the two statics are saved before they are
  // changed, and the commands and columns must exist before freshAnalyser, which registers
  // whatever it finds in the two maps.
  void SetUp() override {
    resetContext();
    context.config.set("default.command", "next");
    context.config.set("sugar", "yes");
    context.cli2 = CLI2();
    savedMinimum = CLI2::minimumMatchLength;
    savedAttributes = Lexer::attributes;
    // With 2, "mo" may abbreviate "modify" while a single letter may not. Tests about abbreviation
    // set their own value.
    CLI2::minimumMatchLength = 2;

    for (const auto& [keyword, flags] : kCommands)
      context.commands[keyword] = new FakeCommand(keyword, flags);
    Lexer::attributes.clear();
    for (const auto& [name, type] : kColumns) {
      context.columns[name] = new FakeColumn(name, type);
      Lexer::attributes[name] = type;
    }
    freshAnalyser();
  }

  // An empty analyser that knows the test's commands, attributes and modifiers, as start-up
  // would register them.
  static void freshAnalyser() {
    // Drops arguments, aliases and registered names together. An alias therefore has to be added
    // after this call, not before it.
    context.cli2 = CLI2();
    for (const auto& entry : context.commands) context.cli2.entity("cmd", entry.first);
    for (const auto& entry : context.columns) context.cli2.entity("attribute", entry.first);
    context.cli2.entity("pseudo", "limit");
    for (const char* modifier : kModifiers) context.cli2.entity("modifier", modifier);
  }

  // The maps hold plain pointers made in SetUp, so the objects are deleted here and the maps
  // emptied before resetContext could meet a dangling one. The statics live outside the context
  // and need restoring by hand, or the next test would inherit them.
  void TearDown() override {
    for (auto& entry : context.commands) delete entry.second;
    context.commands.clear();
    for (auto& entry : context.columns) delete entry.second;
    context.columns.clear();
    context.cli2 = CLI2();
    CLI2::minimumMatchLength = savedMinimum;
    Lexer::attributes = savedAttributes;
    resetContext();
  }

  // Analyses the words as given after the program name.
  void analyze(std::initializer_list<std::string> words, const std::string& program = "orv") {
    // The program name has to go in first, since the analysis takes the front argument for it.
    context.cli2.add(program);
    for (const auto& word : words) context.cli2.add(word);
    context.cli2.analyze();
  }

  // Analyses, adds a report filter the way the report command does, and prepares the filter.
  void prepare(std::initializer_list<std::string> words, const std::string& reportFilter = "") {
    analyze(words);
    // The report's filter must be added before prepareFilter, which rewrites the user's words and
    // the report's together into one expression.
    context.cli2.addFilter(reportFilter);
    context.cli2.prepareFilter();
  }

  // Joins the matching words in argument order and skips the rest. A command word in the middle of
  // a filter is therefore invisible here; allRaws shows it.
  static std::string rawsTagged(const std::string& tag) {
    std::string out;
    for (const auto& arg : context.cli2._args) {
      if (!arg.hasTag(tag)) continue;
      if (!out.empty()) out += ' ';
      out += arg.attribute("raw");
    }
    return out;
  }

  static std::string filterText() { return rawsTagged("FILTER"); }

  // Ignores tags, so it also shows where the command word stands and whether a word was removed
  // altogether.
  static std::string allRaws() {
    std::string out;
    for (const auto& arg : context.cli2._args)
      out += (out.empty() ? "" : " ") + arg.attribute("raw");
    return out;
  }

  // The first line of each debug message: the dump titles in the order they were queued.
  static std::vector<std::string> debugTitles() {
    std::vector<std::string> titles;
    for (const auto& message : context.debugMessages)
      titles.push_back(message.substr(0, message.find('\n')));
    return titles;
  }

  // The escape sequence around the title of a dump, which the titles of analysis steps carry too.
  static std::string bold(const std::string& title) { return "\033[1m" + title + "\033[0m"; }

  int savedMinimum{3};
  std::map<std::string, std::string> savedAttributes;
};

using A2Test = CLI2Test;

}  // namespace

// ---------------------------------------------------------------------------------------------
// A2

TEST_F(A2Test, TagsAreHeldOnceInOrderAndRemovalKeepsTheRest) {
  A2 arg("x", Lexer::Type::word);
  arg.tag("B");
  arg.tag("A");
  // The repeated "B" is neither added again nor moved to the end.
  arg.tag("B");
  arg.tag("C");
  EXPECT_EQ(arg._tags, (std::vector<std::string>{"B", "A", "C"}));
  // Removing a tag the argument does not have changes nothing.
  arg.unTag("Z");
  arg.unTag("A");
  EXPECT_EQ(arg._tags, (std::vector<std::string>{"B", "C"}));
  EXPECT_TRUE(arg.hasTag("C"));
  EXPECT_FALSE(arg.hasTag("A"));
}

// The type handed to the constructor decides what is derived, not the look of the text: "+home" as
// a tag yields a name and a sign, as a word nothing but raw. A pair without a separator stays
// undivided as well. For "rc" the modifier decides the tag: "rc:~/other" is tagged RC,
// "rc.verbose=nothing" CONFIG, and a modifier may contain dots, as "data.location" does.
TEST_F(A2Test, DecomposesRawByType) {
  using Attributes = std::map<std::string, std::string>;
  struct Case {
    const char* raw;
    Lexer::Type type;
    Attributes attributes;
    std::vector<std::string> tags;
  };
  const Case cases[] = {
      {"+home", Lexer::Type::tag, {{"name", "home"}, {"raw", "+home"}, {"sign", "+"}}, {}},
      {"-home", Lexer::Type::tag, {{"name", "home"}, {"raw", "-home"}, {"sign", "-"}}, {}},
      {"due.before:eom",
       Lexer::Type::pair,
       {{"modifier", "before"},
        {"name", "due"},
        {"raw", "due.before:eom"},
        {"separator", ":"},
        {"value", "eom"}},
       {}},
      {"due:tomorrow",
       Lexer::Type::pair,
       {{"modifier", ""},
        {"name", "due"},
        {"raw", "due:tomorrow"},
        {"separator", ":"},
        {"value", "tomorrow"}},
       {}},
      {"rc:~/other",
       Lexer::Type::pair,
       {{"modifier", ""},
        {"name", "rc"},
        {"raw", "rc:~/other"},
        {"separator", ":"},
        {"value", "~/other"}},
       {"RC"}},
      {"rc.verbose=nothing",
       Lexer::Type::pair,
       {{"modifier", "verbose"},
        {"name", "rc"},
        {"raw", "rc.verbose=nothing"},
        {"separator", "="},
        {"value", "nothing"}},
       {"CONFIG"}},
      {"rc.data.location:/tmp/x",
       Lexer::Type::pair,
       {{"modifier", "data.location"},
        {"name", "rc"},
        {"raw", "rc.data.location:/tmp/x"},
        {"separator", ":"},
        {"value", "/tmp/x"}},
       {"CONFIG"}},
      {"/foo/bar/g",
       Lexer::Type::substitution,
       {{"flags", "g"}, {"from", "foo"}, {"raw", "/foo/bar/g"}, {"to", "bar"}},
       {}},
      {"/foo/", Lexer::Type::pattern, {{"flags", ""}, {"pattern", "foo"}, {"raw", "/foo/"}}, {}},
      {"+home", Lexer::Type::word, {{"raw", "+home"}}, {}},
      {"nopair", Lexer::Type::pair, {{"raw", "nopair"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raw);
    A2 arg(c.raw, c.type);
    EXPECT_EQ(arg._attributes, c.attributes);
    EXPECT_EQ(arg._tags, c.tags);
  }
}

TEST_F(A2Test, AbsentAttributeReadsEmptyWithoutBeingCreated) {
  A2 arg("x", Lexer::Type::word);
  EXPECT_EQ(arg.attribute("canonical"), "");
  // The one attribute is raw; reading "canonical" must not have added a second.
  EXPECT_EQ(arg._attributes.size(), 1u);
}

// getToken goes by the presence of "canonical", not by its content: once set to the empty string
// it hides the raw "pro".
TEST_F(A2Test, TokenIsCanonicalOncePresentEvenWhenEmpty) {
  A2 arg("pro", Lexer::Type::word);
  EXPECT_EQ(arg.getToken(), "pro");
  arg.attribute("canonical", "");
  EXPECT_EQ(arg.getToken(), "");
  arg.attribute("canonical", "project");
  EXPECT_EQ(arg.getToken(), "project");
}

TEST_F(A2Test, DemotionKeepsDerivedAttributesAndNewRawKeepsStaleOnes) {
  A2 arg("+home", Lexer::Type::tag);
  // Writing the type directly leaves the attributes derived for the old type in place, so the
  // former tag still knows its name.
  arg._lexer_type = Lexer::Type::word;
  EXPECT_EQ(arg.attribute("name"), "home");

  A2 pair("due.before:eom", Lexer::Type::pair);
  // A new raw text is decomposed again, and "project:x" replaces the name and empties the
  // modifier. A text that cannot be decomposed overwrites nothing, so the name "project" survives
  // from the step before.
  pair.attribute("raw", "project:x");
  EXPECT_EQ(pair.attribute("name"), "project");
  EXPECT_EQ(pair.attribute("modifier"), "");
  pair.attribute("raw", "not a pair");
  EXPECT_EQ(pair.attribute("name"), "project");
}

TEST_F(A2Test, DumpListsTypeAttributesAndColouredTags) {
  A2 arg("+x", Lexer::Type::tag);
  arg.tag("FILTER");
  arg.tag("PLAIN");
  // The attributes come in the order of their names, each value in yellow. FILTER has a colour of
  // its own, while PLAIN gets the common green.
  EXPECT_EQ(arg.dump(), Lexer::typeToString(Lexer::Type::tag) +
                            " name='\033[33mx\033[0m' raw='\033[33m+x\033[0m'"
                            " sign='\033[33m+\033[0m'"
                            " \033[1;37;42mFILTER\033[0m \033[32mPLAIN\033[0m");
}

TEST_F(A2Test, DumpColoursEachSpecialTag) {
  // ORIGINAL stands for the tags without a colour of their own and shows the common green, code
  // 32.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"BINARY", "1;37;44"},       {"CMD", "1;37;46"},           {"FILTER", "1;37;42"},
      {"MODIFICATION", "1;37;43"}, {"MISCELLANEOUS", "1;37;45"}, {"RC", "1;37;41"},
      {"CONFIG", "1;37;101"},      {"ORIGINAL", "32"},
  };
  for (const auto& [tag, colour] : cases) {
    SCOPED_TRACE(tag);
    A2 arg("w", Lexer::Type::word);
    arg.tag(tag);
    EXPECT_EQ(arg.dump(), Lexer::typeToString(Lexer::Type::word) + " raw='\033[33mw\033[0m' \033[" +
                              colour + "m" + tag + "\033[0m");
  }
}

// ---------------------------------------------------------------------------------------------
// Set-up, lookups and scans

TEST_F(CLI2Test, EntitiesAreHeldOnceAndAliasesKeepTheFirstReplacement) {
  // A local analyser starts without the names of the fixture, so the count covers what is entered
  // here. A name is held once per category, which is why "list" as command and as attribute makes
  // two.
  CLI2 cli;
  cli.entity("cmd", "list");
  cli.entity("cmd", "list");
  cli.entity("attribute", "list");
  EXPECT_EQ(cli._entities.size(), 2u);
  EXPECT_TRUE(cli.exactMatch("attribute", "list"));
  EXPECT_FALSE(cli.exactMatch("pseudo", "list"));

  cli.alias("rm", "delete");
  cli.alias("rm", "done");
  EXPECT_EQ(cli._aliases.at("rm"), "delete");
}

TEST_F(CLI2Test, CanonicalizeTakesExactNamesAndUniqueLongEnoughPrefixes) {
  CLI2 cli;
  // "month" is there to make "mo" ambiguous, and "o" to show that an exact name wins although it
  // also begins "overdue".
  for (const char* name : {"modify", "month", "o", "overdue", "projects"}) cli.entity("cmd", name);
  struct Case {
    const char* value;
    int minimum;
    bool resolves;
    const char* canonical;
  };
  // An exact name needs no minimum length, so "o" resolves with a minimum of 2. A prefix must be
  // long enough and fit one name: "mo" fits both "modify" and "month" and fails, "pr" works with 2
  // but not with 3, and "p" works with 1. Case counts, and a text longer than the name does not
  // match.
  const Case cases[] = {
      {"modify", 2, true, "modify"}, {"mod", 2, true, "modify"}, {"mo", 2, false, ""},
      {"o", 2, true, "o"},           {"ov", 2, true, "overdue"}, {"p", 2, false, ""},
      {"pr", 2, true, "projects"},   {"pr", 3, false, ""},       {"", 2, false, ""},
      {"Modify", 2, false, ""},      {"modifyx", 2, false, ""},  {"p", 1, true, "projects"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " min " + std::to_string(c.minimum));
    CLI2::minimumMatchLength = c.minimum;
    // The marker shows that a failed lookup leaves the output argument alone.
    std::string canonical = "untouched";
    EXPECT_EQ(cli.canonicalize(canonical, "cmd", c.value), c.resolves);
    EXPECT_EQ(canonical, c.resolves ? c.canonical : "untouched");
  }
}

TEST_F(CLI2Test, AddTrimsSpacesOnlyAndMarksTheWordOriginal) {
  CLI2& cli = context.cli2;
  cli.add("  orv ");
  // Blanks around a word are cut off, but tabs count as content and stay.
  cli.add("\tx\t");
  ASSERT_EQ(cli._original_args.size(), 2u);
  EXPECT_EQ(describe(cli._original_args[0]), "orv:word:ORIGINAL");
  EXPECT_EQ(cli._original_args[1].attribute("raw"), "\tx\t");
}

TEST_F(CLI2Test, AddingWordsPutsThemRightAfterTheProgramNameAndEmptiesTheAnalysis) {
  analyze({"next"});
  ASSERT_FALSE(context.cli2._args.empty());
  // The words enter behind the program name in the order given, before "next", and without the tag
  // ORIGINAL, as the user did not type them. _args is emptied because it no longer fits the
  // originals, so another analyze has to follow.
  context.cli2.add(std::vector<std::string>{"(", "a", ")"});
  EXPECT_TRUE(context.cli2._args.empty());
  EXPECT_EQ(describe(context.cli2._original_args),
            (std::vector<std::string>{"orv:word:ORIGINAL",
                                      "(:word:", "a:word:", "):word:", "next:word:ORIGINAL"}));
}

// The folder is the part before the last slash, or "." for a bare file name. An empty "rc:" is
// passed over, "--" ends the search, and with two overrides the last one counts, though each
// leaves its own header line.
TEST_F(CLI2Test, RcFileOverrideSetsTheFileAndItsFolder) {
  ScratchDir dir;
  const std::string nested = dir.file("sub/rc");
  struct Case {
    std::vector<std::string> argv;
    std::string rc;
    std::string home;
    std::vector<std::string> headers;
  };
  const std::vector<Case> cases = {
      {{"orv", "rc:"}, "", "", {}},
      {{"orv", "rc:x"}, "x", ".", {"Using alternate .orvrc file x"}},
      {{"orv", "rc:" + nested}, nested, dir.file("sub"), {"Using alternate .orvrc file " + nested}},
      {{"orv", "--", "rc:x"}, "", "", {}},
      {{"orv", "rc:" + nested, "rc:x"},
       "x",
       ".",
       {"Using alternate .orvrc file " + nested, "Using alternate .orvrc file x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv.back());
    // Headers pile up in the context, so they are cleared for each row.
    context.clearMessages();
    std::vector<const char*> argv;
    // The pointers borrow the text of c.argv, which outlives the call below.
    for (const auto& arg : c.argv) argv.push_back(arg.c_str());
    std::string home;
    File rc;
    CLI2::getOverride(static_cast<int>(argv.size()), argv.data(), home, rc);
    EXPECT_EQ(rc.expanded, c.rc);
    EXPECT_EQ(home, c.home);
    EXPECT_EQ(context.headers, c.headers);
  }
}

TEST_F(CLI2Test, SettingOverridesStoreNameAndValue) {
  struct Case {
    const char* arg;
    const char* name;
    const char* value;
  };
  // An equals sign takes precedence over a colon: "rc.a:b=c" sets "a:b" to "c". With a colon alone
  // the split is there. An empty value is stored as well and is not taken for a missing one.
  const Case cases[] = {
      {"rc.verbose=nothing", "verbose", "nothing"},
      {"rc.verbose:nothing", "verbose", "nothing"},
      {"rc.a:b=c", "a:b", "c"},
      {"rc.verbose=", "verbose", ""},
      {"rc.data.location:/tmp/x", "data.location", "/tmp/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    // Emptied so that has proves the override itself entered the name, and no earlier row did.
    context.config.clear();
    context.clearMessages();
    const char* argv[] = {"orv", c.arg};
    CLI2::applyOverrides(2, argv);
    ASSERT_TRUE(context.config.has(c.name));
    EXPECT_EQ(context.config.get(c.name), c.value);
    EXPECT_EQ(context.footnotes,
              (std::vector<std::string>{std::string("Configuration override rc.") + c.name + ":" +
                                        c.value}));
  }
}

TEST_F(CLI2Test, SettingOverridesIgnoreShortSeparatorlessAndTerminatedArguments) {
  context.config.clear();
  // "rc." has no name, "rc.color" has no separator, and what follows "--" belongs to the command,
  // so none of the arguments may touch the settings or leave a footnote.
  const char* argv[] = {"orv", "rc.", "rc.color", "--", "rc.color=off"};
  CLI2::applyOverrides(5, argv);
  EXPECT_TRUE(context.config.empty());
  EXPECT_TRUE(context.footnotes.empty());
}

// The settings receive the full values, while the footnotes show eight asterisks for the
// credentials and the key. The server is no secret and appears as typed, even with a colon in its
// value.
TEST_F(CLI2Test, OverrideFootnoteMasksSecrets) {
  const char* argv[] = {"orv", "rc.orvd.credentials=org/user/secret", "rc.orvd.key:/k.pem",
                        "rc.orvd.server=host:53589"};
  CLI2::applyOverrides(4, argv);
  EXPECT_EQ(context.config.get("orvd.credentials"), "org/user/secret");
  EXPECT_EQ(context.config.get("orvd.key"), "/k.pem");
  EXPECT_EQ(context.footnotes,
            (std::vector<std::string>{"Configuration override rc.orvd.credentials:********",
                                      "Configuration override rc.orvd.key:********",
                                      "Configuration override rc.orvd.server:host:53589"}));
}

// The path is settled in steps: the setting replaces the initial path, an argument replaces the
// setting and announces itself in a header, and an empty setting changes nothing.
TEST_F(CLI2Test, DataLocationComesFromTheSettingThenFromTheArgument) {
  context.config.set("data.location", "/from/setting");
  Path data("/initial");
  const char* plain[] = {"orv", "next"};
  CLI2::getDataLocation(2, plain, data);
  EXPECT_EQ(data.expanded, "/from/setting");
  EXPECT_TRUE(context.headers.empty());

  // The bare "rc.data.location" has no value and does not disturb the path taken before it; the
  // one after "--" is not considered.
  const char* argv[] = {"orv", "rc.data.location=/tmp/x", "rc.data.location", "--",
                        "rc.data.location=/tmp/y"};
  CLI2::getDataLocation(5, argv, data);
  EXPECT_EQ(data.expanded, "/tmp/x");
  EXPECT_EQ(context.headers, std::vector<std::string>{"Using alternate data.location /tmp/x"});

  context.config.set("data.location", "");
  Path untouched("/initial");
  CLI2::getDataLocation(2, plain, untouched);
  EXPECT_EQ(untouched.expanded, "/initial");
}

// A program called as a calendar brings the command with it: "/opt/calendar" gets a "calendar"
// argument nobody typed. A name that is neither this program's nor a calendar's is dropped, so
// with "./other-name" the first typed word moves to the front and getBinary returns it.
TEST_F(CLI2Test, ProgramNameDecidesTheLeadingArguments) {
  struct Case {
    const char* program;
    std::vector<std::string> words;
    std::vector<std::string> args;
    const char* binary;
  };
  // A typed "calendar" is an identifier tagged ORIGINAL. The one implied by the program name is a
  // plain word without that tag, as the rows below spell out.
  const char* calendar = "calendar:identifier:ORIGINAL,CMD,READONLY,RUNSGC,USESCONTEXT,ALLOWSMISC";
  const std::vector<Case> cases = {
      {"orv", {"calendar"}, {"orv:word:BINARY", calendar}, "orv"},
      {"/usr/bin/orv", {"calendar"}, {"/usr/bin/orv:word:BINARY", calendar}, "/usr/bin/orv"},
      {"cal", {"calendar"}, {"cal:word:BINARY", calendar}, "cal"},
      {"/usr/bin/cal",
       {},
       {"/usr/bin/cal:word:BINARY", "calendar:word:CMD,READONLY,RUNSGC,USESCONTEXT,ALLOWSMISC"},
       "/usr/bin/cal"},
      {"/opt/calendar",
       {"x"},
       {"/opt/calendar:word:BINARY", "calendar:word:CMD,READONLY,RUNSGC,USESCONTEXT,ALLOWSMISC",
        "x:identifier:ORIGINAL,MISCELLANEOUS"},
       "/opt/calendar"},
      {"./other-name", {"calendar"}, {calendar}, "calendar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    freshAnalyser();
    context.cli2.add(c.program);
    for (const auto& word : c.words) context.cli2.add(word);
    context.cli2.analyze();
    EXPECT_EQ(describe(context.cli2._args), c.args);
    EXPECT_EQ(context.cli2.getBinary(), c.binary);
  }
}

// A program name with a path is recorded by its last part, "ov" here, whereas the bare "ov" is
// recorded as "orv".
TEST_F(CLI2Test, BaseNameIsRecordedOnTheProgramArgument) {
  analyze({"next"}, "/usr/local/bin/ov");
  EXPECT_EQ(context.cli2._args.front().attribute("basename"), "ov");
  freshAnalyser();
  analyze({"next"}, "ov");
  EXPECT_EQ(context.cli2._args.front().attribute("basename"), "orv");
}

// "ov" with a minimum of 2 and "o" with a minimum of 1 would each be a valid abbreviation of
// "overdue". The program name must not be read that way, so the default command "next" is
// expected.
TEST_F(CLI2Test, ShortProgramNamesNeverAbbreviateACommand) {
  for (const char* program : {"ov", "o", "/usr/bin/ov"}) {
    SCOPED_TRACE(program);
    for (int minimum : {1, 2}) {
      freshAnalyser();
      CLI2::minimumMatchLength = minimum;
      analyze({}, program);
      EXPECT_EQ(context.cli2.getCommand(), "next");
      EXPECT_TRUE(context.cli2._args.front().hasTag("BINARY"));
      EXPECT_FALSE(context.cli2._args.front().hasTag("CMD"));
    }
  }
}

TEST_F(CLI2Test, DumpShowsEveryListWithItsColours) {
  analyze({"1,3", kUuid, "list"});
  context.cli2.prepareFilter();
  const std::string gray = "\033[38;5;242m\033[48;5;236m";
  const std::string off = "\033[0m";
  // The frame and the lists are written out by hand, while the _args part borrows arg.dump, whose
  // own format is checked elsewhere.
  std::string expected = "\033[1mT\033[0m\n  _original_args\n    " + gray + "orv" + off + " " +
                         gray + "1,3" + off + " " + gray + kUuid + off + " " + gray + "list" + off +
                         "\n  _args\n";
  for (const auto& arg : context.cli2._args) expected += "    " + arg.dump() + "\n";
  expected += "  _id_ranges\n    " + gray + "1" + off + " " + gray + "3" + off + " \n";
  expected += "  _uuid_list\n    " + gray + kUuid + off + " \n";
  EXPECT_EQ(context.cli2.dump("T"), expected);

  context.cli2.add(std::vector<std::string>{"x"});
  // "x" was not typed by the user, lacks ORIGINAL and is therefore drawn in other colours than its
  // neighbours.
  const std::string inserted = "\033[38;5;0m\033[48;5;131mx\033[0m";
  EXPECT_NE(context.cli2.dump("T").find(gray + "orv" + off + " " + inserted + " "),
            std::string::npos);
}

TEST_F(CLI2Test, IdRangeIsDumpedAsFirstDashLast) {
  analyze({"2-4", "list"});
  context.cli2.prepareFilter();
  // A range with different ends is printed with a dash; a single ID, stored with two equal ends,
  // is printed once, as the dump of "1,3" shows.
  EXPECT_NE(context.cli2.dump().find("  _id_ranges\n    \033[38;5;242m\033[48;5;236m2-4\033[0m \n"),
            std::string::npos);
}

TEST_F(CLI2Test, GetWordsReturnsPlainWordsAndTracesThem) {
  analyze({"1", "denotate", "call", "home"});
  // The analysis may have queued messages of its own, which would spoil the check for an empty
  // list.
  context.clearMessages();
  EXPECT_EQ(context.cli2.getWords(), (std::vector<std::string>{"call", "home"}));
  EXPECT_TRUE(context.debugMessages.empty());

  // The trace appears at level 2; the words come out in gray, each followed by a blank.
  context.config.set("debug.parser", 2);
  context.cli2.getWords();
  ASSERT_FALSE(context.debugMessages.empty());
  EXPECT_EQ(context.debugMessages.back(),
            "CLI2::getWords \033[38;5;242m\033[48;5;236mcall\033[0m "
            "\033[38;5;242m\033[48;5;236mhome\033[0m ");
}

TEST_F(CLI2Test, GetCommandGivesCanonicalOrTypedKeyword) {
  // Before any analysis there is no command, and the answer is an empty string rather than an
  // error.
  EXPECT_EQ(context.cli2.getCommand(), "");
  analyze({"mod", "priority:H"});
  EXPECT_EQ(context.cli2.getCommand(), "modify");
  // With false the keyword comes back as typed, "mod", instead of the full name it stands for.
  EXPECT_EQ(context.cli2.getCommand(false), "mod");
}

// ---------------------------------------------------------------------------------------------
// Analysis

TEST_F(CLI2Test, WorkedAnalyses) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> args;
  };
  // Four ways to arrive at a command. It is typed after the start or after an ID, it is assumed as
  // "information" for a bare ID and tagged ASSUMED, or it comes from the default setting and is
  // tagged DEFAULT. The parentheses enclose the user's own filter words, and the words of "add"
  // get none, being modifications.
  const std::vector<Case> cases = {
      {{"add", "Buy", "milk", "due:tomorrow"},
       {"orv:word:BINARY", "add:identifier:ORIGINAL,CMD,ALLOWSMODIFICATIONS",
        "Buy:identifier:ORIGINAL,MODIFICATION", "milk:identifier:ORIGINAL,MODIFICATION",
        "due:tomorrow:pair:ORIGINAL,MODIFICATION"}},
      {{"12", "done"},
       {"orv:word:BINARY", "(:op:ORIGINAL,FILTER", "12:number:ORIGINAL,FILTER",
        "):op:ORIGINAL,FILTER",
        "done:identifier:ORIGINAL,CMD,RUNSGC,USESCONTEXT,ALLOWSFILTER,ALLOWSMODIFICATIONS"}},
      {{"12"},
       {"orv:word:BINARY", "(:op:ORIGINAL,FILTER", "12:number:ORIGINAL,FILTER",
        "):op:ORIGINAL,FILTER", "information:word:ASSUMED,CMD,READONLY,ALLOWSFILTER"}},
      {{},
       {"orv:word:BINARY",
        "next:identifier:DEFAULT,CMD,READONLY,SHOWSID,RUNSGC,USESCONTEXT,ALLOWSFILTER"}},
  };
  for (const auto& c : cases) {
    std::string joined;
    join(joined, " ", c.words);
    SCOPED_TRACE(joined);
    freshAnalyser();
    // The helper analyze takes an initializer_list, which cannot be made from a vector, so the
    // words are added one at a time.
    context.cli2.add("orv");
    for (const auto& word : c.words) context.cli2.add(word);
    context.cli2.analyze();
    EXPECT_EQ(describe(context.cli2._args), c.args);
  }
}

TEST_F(CLI2Test, WorkedAnalysisAttributes) {
  analyze({"add", "Buy", "due:tomorrow"});
  const auto& args = context.cli2._args;
  ASSERT_EQ(args.size(), 4u);
  EXPECT_EQ(args[0].attribute("basename"), "orv");
  EXPECT_EQ(args[1].attribute("canonical"), "add");
  // The canonical name joins the parts derived from the text, and raw keeps what was typed. The
  // modifier is present but empty, which differs from being absent in this comparison of whole
  // maps.
  EXPECT_EQ(args[3]._attributes, (std::map<std::string, std::string>{{"canonical", "due"},
                                                                     {"modifier", ""},
                                                                     {"name", "due"},
                                                                     {"raw", "due:tomorrow"},
                                                                     {"separator", ":"},
                                                                     {"value", "tomorrow"}}));
}

// Where a word ends up depends on its place and on what the command accepts. Before "annotate" it
// is a filter, after it a modification, and for "denotate" or "execute" the words behind go to the
// miscellaneous ones. "next" takes no modifications, so "+home" is a filter on either side, and
// "add" takes no filter, so words in front of it are modifications. The rc overrides belong to
// none of the three.
TEST_F(CLI2Test, WordsAreCategorisedByTheCommandsFlagsAndPlace) {
  struct Case {
    std::vector<std::string> words;
    const char* filter;
    const char* modifications;
    const char* miscellaneous;
  };
  const std::vector<Case> cases = {
      {{"+home", "next"}, "( +home )", "", ""},
      {{"next", "+home"}, "( +home )", "", ""},
      {{"1", "annotate", "call", "home"}, "( 1 )", "call home", ""},
      {{"1", "denotate", "x"}, "( 1 )", "", "x"},
      {{"execute", "ls", "-l"}, "", "", "ls -l"},
      {{"Buy", "milk", "add"}, "", "Buy milk", ""},
      {{"1", "modify", "pri:H"}, "( 1 )", "pri:H", ""},
      {{"version", "rc.color=off", "rc:x"}, "", "", ""},
  };
  for (const auto& c : cases) {
    std::string joined;
    join(joined, " ", c.words);
    SCOPED_TRACE(joined);
    freshAnalyser();
    context.cli2.add("orv");
    for (const auto& word : c.words) context.cli2.add(word);
    context.cli2.analyze();
    EXPECT_EQ(filterText(), c.filter);
    EXPECT_EQ(rawsTagged("MODIFICATION"), c.modifications);
    EXPECT_EQ(rawsTagged("MISCELLANEOUS"), c.miscellaneous);
  }
}

// The first two rows find no command, once without a default and once with a default that names
// none. "version" accepts no words at all, and the message gives its full name even when "vers"
// was typed. "weird" accepts everything, a combination that ends in the general message.
TEST_F(CLI2Test, AnalysisFailures) {
  struct Case {
    std::vector<std::string> words;
    const char* defaultCommand;
    const char* error;
  };
  const std::vector<Case> cases = {
      {{}, "", "You must specify a command or a task to modify."},
      {{"+home"}, "nosuchcommand", "You must specify a command or a task to modify."},
      {{"version", "foo"}, "next", "The 'version' command does not allow 'foo'."},
      {{"vers", "foo"}, "next", "The 'version' command does not allow 'foo'."},
      {{"weird", "x"}, "next", "Unknown error. Please report."},
  };
  for (const auto& c : cases) {
    std::string joined;
    join(joined, " ", c.words);
    SCOPED_TRACE(joined);
    freshAnalyser();
    // Set in every row, because freshAnalyser leaves the settings of the row before.
    context.config.set("default.command", c.defaultCommand);
    context.cli2.add("orv");
    for (const auto& word : c.words) context.cli2.add(word);
    EXPECT_EQ(thrown([&] { context.cli2.analyze(); }), c.error);
  }
}

// One ID or one UUID asks for details of a single task. A list such as "1,2" or a range such as
// "1-3" may mean several and goes to the default command, still as a filter.
TEST_F(CLI2Test, OnlyBareIdsAndUuidsAssumeInformation) {
  struct Case {
    const char* word;
    const char* command;
  };
  const Case cases[] = {
      {"12", "information"}, {kUuid, "information"}, {"1,2", "next"},
      {"1-3", "next"},       {"+home", "next"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    freshAnalyser();
    analyze({c.word});
    EXPECT_EQ(context.cli2.getCommand(), c.command);
    EXPECT_EQ(filterText(), std::string("( ") + c.word + " )");
  }
}

TEST_F(CLI2Test, DefaultCommandWordsAreInsertedIntoBothLists) {
  // The setting may hold more than a keyword. Its words are placed behind the program name, and
  // "+work" then serves as a filter next to what the user typed.
  context.config.set("default.command", "next +work");
  analyze({"+home"});
  EXPECT_EQ(describe(context.cli2._original_args),
            (std::vector<std::string>{"orv:word:ORIGINAL",
                                      "next:identifier:", "+work:tag:", "+home:word:ORIGINAL"}));
  EXPECT_EQ(allRaws(), "orv next +work ( +home )");
  EXPECT_TRUE(context.cli2._args[1].hasTag("DEFAULT"));
  EXPECT_TRUE(context.cli2._args[2].hasTag("DEFAULT"));
  // "+work" lacks ORIGINAL and stays outside the parentheses, which hold the user's words alone.
  EXPECT_EQ(filterText(), "+work ( +home )");

  // A second analysis finds the inserted words as an ordinary command.
  context.cli2.analyze();
  EXPECT_FALSE(context.cli2._args[1].hasTag("DEFAULT"));
  EXPECT_EQ(context.cli2.getCommand(), "next");
}

TEST_F(CLI2Test, CommandSearchPrefersExactNamesAndSkipsAttributeNames) {
  struct Case {
    std::vector<std::string> words;
    int minimum;
    const char* command;
  };
  // "project" would abbreviate "projects" but is an attribute name, so the search goes on to the
  // next word. "proj" has four letters: enough with a minimum of 4, too short with 5, where the
  // default command steps in. In "1 do list" the abbreviation "do" comes first and wins over the
  // exact "list" behind it.
  const std::vector<Case> cases = {
      {{"project", "projects"}, 2, "projects"},
      {{"proj"}, 4, "projects"},
      {{"proj"}, 5, "next"},
      {{"mod", "1"}, 2, "modify"},
      {{"1", "mo"}, 2, "modify"},
      {{"1", "do", "list"}, 2, "done"},
  };
  for (const auto& c : cases) {
    std::string joined;
    join(joined, " ", c.words);
    SCOPED_TRACE(joined);
    freshAnalyser();
    // Set after freshAnalyser, which does not touch it, and left at this value until the next row.
    CLI2::minimumMatchLength = c.minimum;
    context.cli2.add("orv");
    for (const auto& word : c.words) context.cli2.add(word);
    context.cli2.analyze();
    EXPECT_EQ(context.cli2.getCommand(), c.command);
  }
}

// The first "--" is the separator; a second one is a word like the rest. Behind it "+x" is no tag,
// "due:x" no pair and the alias "rm" is not expanded, yet "add" is still recognised as the
// command. The words are tagged TERMINATED as a sign that they must not be interpreted.
TEST_F(CLI2Test, SeparatorMakesLaterWordsPlainButACommandIsStillFound) {
  context.cli2.alias("rm", "delete");
  analyze({"--", "add", "+x", "rm", "due:x", "--"});
  EXPECT_EQ(describe(context.cli2._args),
            (std::vector<std::string>{"orv:word:BINARY", "--:separator:TERMINATED,ORIGINAL",
                                      "add:word:TERMINATED,ORIGINAL,CMD,ALLOWSMODIFICATIONS",
                                      "+x:word:TERMINATED,ORIGINAL,MODIFICATION",
                                      "rm:word:TERMINATED,ORIGINAL,MODIFICATION",
                                      "due:x:word:TERMINATED,ORIGINAL,MODIFICATION",
                                      "--:word:TERMINATED,ORIGINAL,MODIFICATION"}));
}

// A new task has no tags to remove, so "-foo" is taken as text of its description, while "+foo"
// remains a tag. For "modify" the same "-foo" is a real removal and keeps the type tag.
TEST_F(CLI2Test, NegativeTagIsTextForAddAndLogOnly) {
  analyze({"add", "-foo"});
  EXPECT_EQ(context.cli2._args[2]._lexer_type, Lexer::Type::word);
  freshAnalyser();
  analyze({"log", "-foo"});
  EXPECT_EQ(context.cli2._args[2]._lexer_type, Lexer::Type::word);
  freshAnalyser();
  analyze({"add", "+foo"});
  EXPECT_EQ(context.cli2._args[2]._lexer_type, Lexer::Type::tag);
  freshAnalyser();
  analyze({"1", "modify", "-foo"});
  EXPECT_EQ(describe(context.cli2._args.back()), "-foo:tag:ORIGINAL,MODIFICATION");
}

// "limit" names no attribute of a task. The pair is moved into the settings and vanishes from the
// arguments, so it adds nothing to the filter. An abbreviation shorter than the minimum, "lim"
// with 4, is not recognised and stays as a filter word.
TEST_F(CLI2Test, PseudoAttributeGoesIntoTheSettings) {
  struct Case {
    const char* word;
    int minimum;
    bool taken;
  };
  const Case cases[] = {{"limit:5", 2, true}, {"lim:5", 3, true}, {"lim:5", 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    freshAnalyser();
    // Emptied for each row, or the "5" stored by the previous one would still be there.
    context.config.set("limit", "");
    CLI2::minimumMatchLength = c.minimum;
    analyze({"next", c.word});
    EXPECT_EQ(context.config.get("limit"), c.taken ? "5" : "");
    EXPECT_EQ(allRaws(), c.taken ? "orv next" : std::string("orv next ( ") + c.word + " )");
  }
}

// "pro" abbreviates "project": the raw text stays and the full name goes into "canonical". "foo"
// fits no attribute, so its pair is demoted to a word. The rc override is neither resolved nor
// demoted and remains a pair tagged CONFIG.
TEST_F(CLI2Test, PairNamesResolveToAttributesOrBecomeWords) {
  analyze({"add", "pro:Home", "foo:bar", "rc.x=1"});
  const auto& args = context.cli2._args;
  EXPECT_EQ(describe(args[2]), "pro:Home:pair:ORIGINAL,MODIFICATION");
  EXPECT_EQ(args[2].attribute("canonical"), "project");
  EXPECT_EQ(describe(args[3]), "foo:bar:word:ORIGINAL,MODIFICATION");
  EXPECT_EQ(describe(args[4]), "rc.x=1:pair:CONFIG,ORIGINAL");
  EXPECT_EQ(args[4].attribute("canonical"), "");
}

TEST_F(CLI2Test, AliasesAreExpandedInBothListsAndLoseTheirOriginalTag) {
  context.cli2.alias("rm", "delete");
  // An alias may stand for several words, which are then split and typed one by one: a tag and a
  // pair here.
  context.cli2.alias("hot", "+urgent pri:H");
  analyze({"1", "hot", "rm"});
  EXPECT_EQ(context.cli2.getCommand(), "delete");
  EXPECT_EQ(describe(context.cli2._original_args),
            (std::vector<std::string>{"orv:word:ORIGINAL", "1:word:ORIGINAL",
                                      "+urgent:tag:", "pri:H:pair:", "delete:identifier:"}));
  // Alias words are not the user's own, so they stay outside the parentheses.
  EXPECT_EQ(filterText(), "( 1 ) +urgent pri:H");
}

// Each expansion of "x" puts one "x" back and adds one "y", so the number of "y" tells how many
// expansions took place: eleven until the limit stops them. Without a limit this would go on for
// ever.
TEST_F(CLI2Test, SelfReferringAliasStopsAtTheNestingLimit) {
  context.cli2.alias("x", "x y");
  analyze({"x", "list"});
  int ys = 0;
  // The comparison counts as 1 or 0, so the sum is the number of matches.
  for (const auto& arg : context.cli2._args) ys += arg.attribute("raw") == "y";
  EXPECT_EQ(ys, 11);
  EXPECT_EQ(context.debugMessages,
            (std::vector<std::string>{"Nested alias limit of 10 reached.", "No context."}));
}

// An argument with blanks cannot come from a single token, so it is kept whole and tagged QUOTED.
// A pair stays a pair with its full value, "buy milk". The empty argument survives as an empty
// word without that tag, and a backslash followed by t turns into a real tab.
TEST_F(CLI2Test, ArgumentsThatAreNotOneTokenBecomeQuotedWords) {
  analyze({"add", "buy milk", "it's done", "description:buy milk", "", "a\\tb c"});
  EXPECT_EQ(describe(context.cli2._args),
            (std::vector<std::string>{
                "orv:word:BINARY",
                "add:identifier:ORIGINAL,CMD,ALLOWSMODIFICATIONS",
                "buy milk:word:QUOTED,ORIGINAL,MODIFICATION",
                "it's done:word:QUOTED,ORIGINAL,MODIFICATION",
                "description:buy milk:pair:QUOTED,ORIGINAL,MODIFICATION",
                ":word:ORIGINAL,MODIFICATION",
                "a\tb c:word:QUOTED,ORIGINAL,MODIFICATION",
            }));
  EXPECT_EQ(context.cli2._args[4].attribute("value"), "buy milk");
}

TEST_F(CLI2Test, ParserTraceTitlesNameTheStepsThatChangedSomething) {
  context.config.set("debug.parser", 2);
  // Nothing here needs an alias, a demotion or a canonical name, so the trace holds no title for
  // those steps.
  analyze({"add", "foo"});
  EXPECT_EQ(debugTitles(),
            (std::vector<std::string>{bold("CLI2::analyze"), bold("CLI2::analyze lexArguments"),
                                      bold("CLI2::analyze findCommand"),
                                      bold("CLI2::analyze categorizeArgs")}));

  context.clearMessages();
  freshAnalyser();
  context.cli2.alias("rm", "delete");
  // Every word triggers a step of its own: "rm" the alias expansion, "limit:3" and "due:x" the
  // handling of names, and "1" the parentheses around the user's filter.
  analyze({"1", "rm", "limit:3", "due:x"});
  EXPECT_EQ(
      debugTitles(),
      (std::vector<std::string>{
          bold("CLI2::analyze"), bold("CLI2::analyze lexArguments"),
          bold("CLI2::analyze aliasExpansion"), bold("CLI2::analyze findCommand"),
          bold("CLI2::analyze demotion"), bold("CLI2::analyze canonicalizeNames"), "No context.",
          bold("CLI2::analyze categorizeArgs"), bold("CLI2::analyze parenthesizeOriginalFilter")}));

  context.clearMessages();
  freshAnalyser();
  analyze({"12"});
  const std::vector<std::string> titles = debugTitles();
  // Stops the test before the indexing below could run past the end of a short list.
  ASSERT_GE(titles.size(), 4u);
  EXPECT_EQ(titles[2], bold("CLI2::analyze defaultCommand"));
  EXPECT_EQ(titles[3], bold("CLI2::analyze findCommand"));
}

// Level 1 is too low for traces. The two "No context." messages are not part of the trace and
// appear regardless of the level.
TEST_F(CLI2Test, NoTraceWithoutDebugParser) {
  context.config.set("debug.parser", 1);
  prepare({"+a", "b", "list"}, "status:pending");
  EXPECT_EQ(context.debugMessages, (std::vector<std::string>{"No context.", "No context."}));
}

// ---------------------------------------------------------------------------------------------
// Filter preparation

TEST_F(CLI2Test, WorkedFilterPreparations) {
  struct Case {
    std::vector<std::string> words;
    const char* context;
    const char* reportFilter;
    const char* filter;
  };
  // The user's words, the report's filter and the context each get parentheses of their own and
  // are joined by "and". What is added later stands further in front, so the report's filter comes
  // before the context, and the context before the words typed. IDs are expanded into comparisons,
  // "1-3,5" into a range and a single number joined by "or".
  const std::vector<Case> cases = {
      {{"project:Home", "+next", "list"},
       "",
       "status:pending",
       "( status = pending ) and ( project = Home and tags _hastag_ next )"},
      {{"due.before:eow", "list"}, "", "status:pending", "( status = pending ) and ( due < eow )"},
      {{"milk", "/store/", "list"},
       "",
       "status:pending",
       "( status = pending ) and ( description ~ milk and description ~ store )"},
      {{"1-3,5", "done"}, "", "", "( ( ( id >= 1 and id <= 3 ) or ( id == 5 ) ) )"},
      {{"+home", "list"},
       "work",
       "status:pending",
       "( status = pending ) and ( project = Work ) and ( tags _hastag_ home )"},
      {{"+home", "done"}, "work", "", "( project = Work ) and ( ( tags _hastag_ home ) )"},
  };
  for (const auto& c : cases) {
    std::string joined;
    join(joined, " ", c.words);
    SCOPED_TRACE(joined + " / context " + c.context);
    freshAnalyser();
    // Written even when empty, since "work" from one row would otherwise stay active in the next.
    context.config.set("context", c.context);
    context.config.set("context.work", "project:Work");
    context.cli2.add("orv");
    for (const auto& word : c.words) context.cli2.add(word);
    context.cli2.analyze();
    context.cli2.addFilter(c.reportFilter);
    context.cli2.prepareFilter();
    EXPECT_EQ(filterText(), c.filter);
  }
}

// Attribute names become dom, operators op and values string. The token of "pro" is its canonical
// name "project", although the filter text elsewhere still shows "pro" as typed.
TEST_F(CLI2Test, FilterTokensCarryTheTypesAndCanonicalNamesTheEvaluatorNeeds) {
  prepare({"pro:Home", "+x", "milk", "list"});
  std::vector<std::string> tokens;
  for (const auto& arg : context.cli2._args)
    if (arg.hasTag("FILTER"))
      tokens.push_back(arg.getToken() + ":" + Lexer::typeName(arg._lexer_type));
  EXPECT_EQ(tokens,
            (std::vector<std::string>{"(:op", "project:dom", "=:op", "Home:string", "and:op",
                                      "tags:dom", "_hastag_:op", "x:string", "and:op",
                                      "description:dom", "~:op", "milk:string", "):op"}));
  // Index 2 is the attribute "pro", behind the program name and the opening parenthesis.
  EXPECT_EQ(context.cli2._args[2].attribute("modifier"), "");
}

// The IDs and UUIDs of a command line form one group joined by "or". The ends of a range are put
// in order, so "5-2" tests 2 to 5, while a number keeps its spelling, as "03" shows. A number next
// to an operator is an operand: in "3 urgency > 5" only the 3 is an ID.
TEST_F(CLI2Test, IdAndUuidClauses) {
  struct Case {
    std::vector<std::string> words;
    std::string filter;
    std::string modifications;
  };
  const std::string u = kUuid;
  const std::string v = kUuid2;
  // For "modify" the side matters. With no filter in front, an ID behind the keyword selects the
  // task; in "2 modify 3" the 2 has done so already and the 3 stays a modification. "1.5" and
  // "1e5" are numbers but not IDs. "add" and "log" select no tasks, so whatever looks like an ID
  // there remains text.
  const std::vector<Case> cases = {
      {{"3", "list"}, "( ( ( id == 3 ) ) )", ""},
      {{"1-3,5", "list"}, "( ( ( id >= 1 and id <= 3 ) or ( id == 5 ) ) )", ""},
      {{"5-2", "list"}, "( ( ( id >= 2 and id <= 5 ) ) )", ""},
      {{"4-7", u, "list"}, "( ( ( id >= 4 and id <= 7 ) or ( uuid = " + u + " ) ) )", ""},
      {{u, v, "list"}, "( ( ( uuid = " + u + " ) or ( uuid = " + v + " ) ) )", ""},
      {{"03", "list"}, "( ( ( id == 03 ) ) )", ""},
      {{"3", "urgency", ">", "5", "list"}, "( ( ( id == 3 ) ) and urgency > 5 )", ""},
      {{"2", "modify", "3"}, "( ( ( id == 2 ) ) )", "3"},
      {{"modify", "3", "priority:H"}, "( ( id == 3 ) )", "priority:H"},
      {{"modify", "1,2"}, "( ( id == 1 ) or ( id == 2 ) )", ""},
      {{"modify", "1.5"}, "", "1.5"},
      {{"modify", "1e5"}, "", "1e5"},
      {{"modify", u, "priority:H"}, "( ( uuid = " + u + " ) )", "priority:H"},
      {{"add", "3", "cats"}, "", "3 cats"},
      {{"add", "review", "1a2b3c4d"}, "", "review 1a2b3c4d"},
      {{"log", u}, "", u},
  };
  for (const auto& c : cases) {
    std::string joined;
    join(joined, " ", c.words);
    SCOPED_TRACE(joined);
    freshAnalyser();
    context.cli2.add("orv");
    for (const auto& word : c.words) context.cli2.add(word);
    context.cli2.analyze();
    context.cli2.prepareFilter();
    EXPECT_EQ(filterText(), c.filter);
    EXPECT_EQ(rawsTagged("MODIFICATION"), c.modifications);
  }
}

TEST_F(CLI2Test, IdListsRecordRangesAsTyped) {
  const std::string u = kUuid;
  // The recorded ranges keep the typed order, {"5", "2"} included; the ends are swapped when the
  // expression is written. A single ID has the same value at both ends.
  prepare({"1,4-6", "5-2", u, "list"});
  EXPECT_EQ(context.cli2._id_ranges,
            (std::vector<std::pair<std::string, std::string>>{{"1", "1"}, {"4", "6"}, {"5", "2"}}));
  EXPECT_EQ(context.cli2._uuid_list, std::vector<std::string>{u});
}

// With sugar off a lone ID turns into a plain comparison "id = 3" and nothing is recorded in the
// two lists. A list such as "1,2" is left as it is, an operand such as the 5 stays a number, and
// an ID behind "modify" is not moved into the filter.
TEST_F(CLI2Test, WithoutSugarIdsAndUuidsBecomePairs) {
  const std::string u = kUuid;
  struct Case {
    std::vector<std::string> words;
    std::string filter;
  };
  const std::vector<Case> cases = {
      {{"3", "list"}, "( id = 3 )"},
      {{"1,2", "list"}, "( 1,2 )"},
      {{"urgency", ">", "5", "list"}, "( urgency > 5 )"},
      {{u, "list"}, "( uuid = " + u + " )"},
      {{"modify", "3"}, ""},
  };
  for (const auto& c : cases) {
    std::string joined;
    join(joined, " ", c.words);
    SCOPED_TRACE(joined);
    freshAnalyser();
    // Set again in each row, after the analyser is replaced and before the words are analysed.
    context.config.set("sugar", "off");
    context.cli2.add("orv");
    for (const auto& word : c.words) context.cli2.add(word);
    context.cli2.analyze();
    context.cli2.prepareFilter();
    EXPECT_EQ(filterText(), c.filter);
    EXPECT_TRUE(context.cli2._id_ranges.empty());
    EXPECT_TRUE(context.cli2._uuid_list.empty());
  }
}

TEST_F(CLI2Test, CreatingCommandsKeepEveryWordAsTyped) {
  const std::string u = kUuid;
  for (const char* command : {"add", "log"}) {
    SCOPED_TRACE(command);
    freshAnalyser();
    // The words cover each form that could be mistaken for a selection: a short and a full UUID,
    // an ID and a list of IDs.
    analyze({command, "review", "1a2b3c4d", u, "7", "1,2"});
    // Taken between the two steps, so that the comparison covers types and tags too and shows that
    // preparing changed nothing.
    const std::vector<std::string> before = describe(context.cli2._args);
    context.cli2.prepareFilter();
    EXPECT_EQ(describe(context.cli2._args), before);
    EXPECT_TRUE(context.cli2._uuid_list.empty());
    EXPECT_TRUE(context.cli2._id_ranges.empty());
  }
}

// Several modifiers share one operator, as "before", "under" and "below" all give "<". The text
// searches differ in the pattern built around the value: "^x" for the start, "x$" for the end and
// "\bx\b" for a whole word. A date value that is an expression is split and put in parentheses, "(
// eom + 1d )", while the string "a+b" stays in one piece. An unknown name such as "foo" leaves the
// pair untouched.
TEST_F(CLI2Test, AttributeModifiersBecomeComparisons) {
  struct Case {
    const char* word;
    const char* filter;
  };
  const Case cases[] = {
      {"project:", "( project = '' )"},
      {"due.none:", "( due == '' )"},
      {"due.any:", "( due !== '' )"},
      {"due.before:eom", "( due < eom )"},
      {"due.under:eom", "( due < eom )"},
      {"due.below:eom", "( due < eom )"},
      {"due.after:eom", "( due > eom )"},
      {"due.over:eom", "( due > eom )"},
      {"due.above:eom", "( due > eom )"},
      {"project.is:x", "( project == x )"},
      {"project.equals:x", "( project == x )"},
      {"project.not:x", "( project != x )"},
      {"project.isnt:x", "( project !== x )"},
      {"project.has:x", "( project ~ x )"},
      {"project.contains:x", "( project ~ x )"},
      {"project.hasnt:x", "( project !~ x )"},
      {"project.startswith:x", "( project ~ ^x )"},
      {"project.left:x", "( project ~ ^x )"},
      {"project.endswith:x", "( project ~ x$ )"},
      {"project.right:x", "( project ~ x$ )"},
      {"project.word:x", "( project ~ \\bx\\b )"},
      {"project.noword:x", "( project !~ \\bx\\b )"},
      {"pro:Home", "( pro = Home )"},
      {"foo:bar", "( foo:bar )"},
      {"project:a+b", "( project = a+b )"},
      {"due:eom+1d", "( due = ( eom + 1d ) )"},
      {"due.before:now-1d", "( due < ( now - 1d ) )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    freshAnalyser();
    prepare({c.word, "list"});
    EXPECT_EQ(filterText(), c.filter);
  }
}

TEST_F(CLI2Test, ComparisonOperandsAreTypedAndNamed) {
  prepare({"pro.is:Home", "due:entry", "foo:bar", "list"});
  std::vector<std::string> parts;
  for (const auto& arg : context.cli2._args)
    if (arg.hasTag("FILTER") && !arg.hasTag("ORIGINAL")) parts.push_back(describe(arg));
  // "entry" is the value of "due" but also an attribute name, so it is typed dom and not string.
  // "foo:bar" was demoted to a word earlier and passes through.
  EXPECT_EQ(parts,
            (std::vector<std::string>{"pro:dom:FILTER", "==:op:FILTER", "Home:string:FILTER",
                                      "and:op:FILTER", "due:dom:FILTER", "=:op:FILTER",
                                      "entry:dom:FILTER", "and:op:FILTER", "foo:bar:word:FILTER"}));
  const A2& lhs = context.cli2._args[2];
  EXPECT_EQ(lhs.attribute("canonical"), "project");
  // The left side keeps the modifier it was built from, even though the operator now expresses it.
  EXPECT_EQ(lhs.attribute("modifier"), "is");
}

// Attribute names may be shortened but modifiers may not: "bef" is refused although it could only
// mean "before".
TEST_F(CLI2Test, UnknownModifierIsRefusedUnabbreviated) {
  analyze({"due.bef:eow", "+x", "list"});
  EXPECT_EQ(thrown([&] { context.cli2.prepareFilter(); }),
            "Error: unrecognized attribute modifier 'bef'.");
  // The steps before the failing one have done their work; nothing is lost.
  EXPECT_EQ(filterText(), "( due.bef:eow tags _hastag_ x )");
}

TEST_F(CLI2Test, PlainWordsPatternsAndTags) {
  struct Case {
    std::vector<std::string> words;
    const char* filter;
  };
  // Two terms side by side are joined by "and" unless an operator already stands between them. A
  // quoted "buy milk" is split into two searches. "+x" behind "--" was made a word by the analysis
  // but still acts as a tag in a filter, and in "description ~ foo" the operands of a typed
  // operator are not expanded again.
  const std::vector<Case> cases = {
      {{"foo", "bar", "list"}, "( description ~ foo and description ~ bar )"},
      {{"foo", "or", "bar", "list"}, "( description ~ foo or description ~ bar )"},
      {{"buy milk", "list"}, "( description ~ buy and description ~ milk )"},
      {{"-home", "list"}, "( tags _notag_ home )"},
      {{"+home", "list"}, "( tags _hastag_ home )"},
      {{"--", "+x", "list"}, "( tags _hastag_ x )"},
      {{"/a.b/", "list"}, "( description ~ a.b )"},
      {{"description", "~", "foo", "list"}, "( description ~ foo )"},
      {{"(", "+a", "or", "+b", ")", "+c", "list"},
       "( ( tags _hastag_ a or tags _hastag_ b ) and tags _hastag_ c )"},
  };
  for (const auto& c : cases) {
    std::string joined;
    join(joined, " ", c.words);
    SCOPED_TRACE(joined);
    freshAnalyser();
    context.cli2.add("orv");
    for (const auto& word : c.words) context.cli2.add(word);
    context.cli2.analyze();
    context.cli2.prepareFilter();
    EXPECT_EQ(filterText(), c.filter);
  }
}

TEST_F(CLI2Test, DescriptionMatchesAreMarkedAndPatternsKeepTheirFlags) {
  // Both the operator and the value carry PLAIN, which tells a search made from a bare word apart
  // from one the user wrote out.
  prepare({"milk", "list"});
  for (const auto& arg : context.cli2._args) {
    if (arg.attribute("raw") == "milk" || arg.attribute("raw") == "~") {
      EXPECT_TRUE(arg.hasTag("PLAIN"));
    }
  }

  freshAnalyser();
  prepare({"/a/", "list"});
  // Index 4 follows the program name, the parenthesis, "description" and the operator.
  const A2& value = context.cli2._args[4];
  EXPECT_EQ(describe(value), "a:string:FILTER");
  EXPECT_TRUE(value._attributes.count("flags"));
  EXPECT_EQ(context.cli2._args[2].attribute("canonical"), "");
}

// The keyword stays in its place among the arguments, between the two terms. The "and" goes
// directly before the second term, not directly behind the first, and so ends up after "list".
TEST_F(CLI2Test, JunctionGoesRightBeforeTheTermEvenAcrossTheCommandWord) {
  prepare({"+a", "list", "+b"});
  EXPECT_EQ(allRaws(), "orv ( tags _hastag_ a list and tags _hastag_ b )");
}

TEST_F(CLI2Test, SecondPreparationLeavesTheExpressionAndEmptiesTheLists) {
  // One word of each kind the preparation rewrites, plus a report filter, so that a step which
  // expanded its own result again would show.
  prepare({"3", "pro:Home", "foo:bar", "+x", "/y/", "z", "list"}, "status:pending");
  const std::string first = filterText();
  EXPECT_FALSE(context.cli2._id_ranges.empty());
  context.cli2.prepareFilter();
  EXPECT_EQ(filterText(), first);
  // The lists are rebuilt by each preparation. The typed ID has become an expression by then, so
  // the second run finds nothing to record.
  EXPECT_TRUE(context.cli2._id_ranges.empty());
  EXPECT_TRUE(context.cli2._uuid_list.empty());
}

TEST_F(CLI2Test, FilterFootnoteShowsTheTypedNames) {
  // The footnote needs the verbosity token "filter". It shows "pro" as typed, not the canonical
  // name.
  context.config.set("verbose", "filter");
  prepare({"pro:Home", "list"});
  EXPECT_EQ(context.footnotes, std::vector<std::string>{"Filter: ( pro = Home )"});

  context.clearMessages();
  freshAnalyser();
  prepare({"list"});
  // Without filter words there is nothing to show, and no empty "Filter:" line appears.
  EXPECT_TRUE(context.footnotes.empty());
}

// An explicit ID is a choice the context must not narrow, even when it stands behind the keyword.
// A context without a definition is reported and otherwise ignored. "modify" does not use contexts
// at all and stays silent, whereas an empty setting gives "No context.".
TEST_F(CLI2Test, ContextIsSkippedForIdsAndUndefinedContexts) {
  struct Case {
    std::vector<std::string> words;
    const char* active;
    std::vector<std::string> debug;
    const char* filter;
  };
  const std::vector<Case> cases = {
      {{"3", "done"},
       "work",
       {"UUID/ID argument found '3', not applying context."},
       "( ( ( id == 3 ) ) )"},
      {{"done", "1,2"},
       "work",
       {"UUID/ID argument found '1,2', not applying context."},
       "( ( id == 1 ) or ( id == 2 ) )"},
      {{"+x", "done"},
       "home",
       {"Applying context: home", "Context 'home' not defined."},
       "( tags _hastag_ x )"},
      {{"+x", "modify"}, "work", {}, "( tags _hastag_ x )"},
      {{"+x", "done"}, "", {"No context."}, "( tags _hastag_ x )"},
  };
  for (const auto& c : cases) {
    std::string joined;
    join(joined, " ", c.words);
    SCOPED_TRACE(joined);
    freshAnalyser();
    // Needed because the debug messages are compared as a whole list and pile up from row to row.
    context.clearMessages();
    context.config.set("context", c.active);
    context.config.set("context.work", "project:Work");
    context.cli2.add("orv");
    for (const auto& word : c.words) context.cli2.add(word);
    context.cli2.analyze();
    context.cli2.prepareFilter();
    EXPECT_EQ(context.debugMessages, c.debug);
    EXPECT_EQ(filterText(), c.filter);
    // Looking for the definition of "home" must not create an empty setting of that name.
    EXPECT_FALSE(context.config.has("context.home"));
  }
}

TEST_F(CLI2Test, ContextFootnoteNeedsItsVerbosityToken) {
  context.config.set("context", "work");
  context.config.set("context.work", "project:Work");
  // The tokens form a list, so "context" has to be found behind another one.
  context.config.set("verbose", "affected,context");
  analyze({"list"});
  EXPECT_EQ(context.footnotes,
            std::vector<std::string>{"Context 'work' set. Use 'orv context none' to remove."});
}

// addFilter analyses the originals anew, and these already hold the context of the first analysis.
// Each addition goes in right behind the program name, so read from the right the text tells the
// history: the context first, then the report's filter, then the context once more.
TEST_F(CLI2Test, AnalysisAfterPreparationAddsTheContextAgain) {
  context.config.set("context", "work");
  context.config.set("context.work", "project:Work");
  analyze({"list"});
  context.cli2.prepareFilter();
  context.cli2.addFilter("status:pending");
  std::string originals;
  for (const auto& arg : context.cli2._original_args)
    originals += (originals.empty() ? "" : " ") + arg.attribute("raw");
  EXPECT_EQ(originals, "orv ( project:Work ) ( status:pending ) ( project:Work ) list");
}

TEST_F(CLI2Test, PreparationTraceTitlesAndValueTokens) {
  analyze({"1", "due:eom+1d", "+x", "/y/", "z", "list"});
  // Raised after the analysis, and the messages are cleared, so that the list holds the steps of
  // the preparation alone.
  context.config.set("debug.parser", 2);
  context.clearMessages();
  context.cli2.prepareFilter();

  // Rebuilds the dump of an operator tagged FILTER, with the two blanks of indentation such a line
  // has in the trace.
  auto filterToken = [](const char* text) {
    A2 arg(text, Lexer::Type::op);
    arg.tag("FILTER");
    return "  " + arg.dump();
  };
  const std::vector<std::string> titles = debugTitles();
  // Five titles, five tokens of the expression "( eom + 1d )" and four closing entries make 14.
  // The exact count is asserted because the lines below index into the list.
  ASSERT_EQ(titles.size(), 14u);
  EXPECT_EQ(std::vector<std::string>(titles.begin(), titles.begin() + 5),
            (std::vector<std::string>{
                bold("CLI2::prepareFilter findIDs"), bold("CLI2::prepareFilter insertIDExpr"),
                bold("CLI2::prepareFilter desugarFilterPlainArgs"),
                bold("CLI2::prepareFilter desugarFilterTags"), "CLI2::lexExpression due:eom+1d"}));
  EXPECT_EQ(titles[5], filterToken("("));
  EXPECT_EQ(titles[7], filterToken("+"));
  EXPECT_EQ(titles[9], filterToken(")"));
  EXPECT_EQ(std::vector<std::string>(titles.begin() + 10, titles.end()),
            (std::vector<std::string>{" ", bold("CLI2::prepareFilter desugarFilterAttributes"),
                                      bold("CLI2::prepareFilter desugarFilterPatterns"),
                                      bold("CLI2::prepareFilter insertJunctions")}));
}

// The quoted argument has to be broken into tokens before anything else can be done with it, so
// this step comes first. The previous test has no quoted word, and its trace starts with the IDs
// instead.
TEST_F(CLI2Test, LexingTheFilterWordsIsTraced) {
  analyze({"buy milk", "list"});
  context.config.set("debug.parser", 2);
  context.clearMessages();
  context.cli2.prepareFilter();
  ASSERT_FALSE(context.debugMessages.empty());
  EXPECT_EQ(debugTitles().front(), bold("CLI2::prepareFilter lexFilterArgs"));
}
