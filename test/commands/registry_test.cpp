/*
 * Checks what Command::factory puts into a keyword-to-command map: which built-in keywords it
 * holds, how the commands describe themselves, and how custom reports arise from settings. Each
 * test fills the fixture's map through build, which writes settings into the global context and
 * then calls the factory, so settings must be in place before that call. The commands are then
 * asked about themselves through the map. Tests that loop over several cases empty map and context
 * between cases by calling TearDown themselves.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "commands/Command.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"

namespace {

using C = Command::Category;

// The 17 reports of the built-in default settings.
const char* const kDefaultReports[] = {
    "active",  "all",   "blocked",   "blocking",  "completed", "list",
    "long",    "ls",    "minimal",   "newest",    "next",      "oldest",
    "overdue", "ready", "recurring", "unblocked", "waiting",
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { resetContext(); }
  // The map holds raw pointers, so the commands are deleted here. Clearing it afterwards matters
  // because some tests call this between cases and the framework calls it once more at the end;
  // pointers left behind would be deleted twice.
  void TearDown() override {
    for (auto& entry : registry) delete entry.second;
    registry.clear();
    resetContext();
  }

  void build(const std::vector<std::string>& settings) {
    // Every setting gets the same value, since the tests that use this depend on the setting names
    // alone.
    for (const auto& name : settings) context.config.set(name, "id");
    Command::factory(registry);
  }

  // Picks reports out by category, so built-in commands drop out. The result is a sorted set,
  // which lets callers compare it without caring about order.
  std::set<std::string> reportKeywords() const {
    std::set<std::string> names;
    for (const auto& entry : registry)
      if (entry.second->category() == C::report) names.insert(entry.first);
    return names;
  }

  // Commands registered before the factory throws stay in the map, so callers can still inspect
  // how far it got.
  std::string refusal(const std::vector<std::string>& settings) {
    return thrown([&] { build(settings); });
  }

  std::map<std::string, Command*> registry;
};

}  // namespace

TEST_F(RegistryTest, EveryBuiltInKeywordIsRegisteredOnce) {
  build({});
  // This base count returns in later tests: 68 is 67 plus one report, and 84 is 67 plus the 17
  // default ones.
  EXPECT_EQ(registry.size(), 67u);
  for (const auto& [keyword, command] : registry) EXPECT_EQ(command->keyword(), keyword);
}

// The confirmation flag has no accessor: a single change asks exactly when it is set.
TEST_F(RegistryTest, OnlyCommandsThatNeedConfirmationAskAboutOneTask) {
  build({});
  context.config.set("confirmation", "on");
  // The count passed below is 1, under this limit, so quantity alone gives no reason to ask.
  context.config.set("bulk", "3");
  StdinFrom input("");
  for (const auto& [keyword, command] : registry) {
    SCOPED_TRACE(keyword);
    const bool confirms = keyword == "delete";
    // Capture starts and ends around each single call, so one command's prompt can't be mistaken
    // for another's.
    testing::internal::CaptureStdout();
    const bool granted = command->permission("Go?", 1);
    const std::string asked = testing::internal::GetCapturedStdout();
    EXPECT_EQ(granted, !confirms);
    EXPECT_EQ(asked, confirms ? "Go? (yes/no) " : "");
  }
}

TEST_F(RegistryTest, UsageLinesNameTheKeywordAfterTheFilterOrTenBlanks) {
  build({});
  for (const auto& [keyword, command] : registry) {
    SCOPED_TRACE(keyword);
    // Both leads are 13 characters long: "orv <filter> " on one side, "orv" and ten blanks on the
    // other. Keywords therefore line up in one column.
    const std::string lead =
        (command->accepts_filter() ? "orv <filter> " : "orv          ") + keyword;
    const std::string usage = command->usage();
    EXPECT_EQ(usage.substr(0, lead.size()), lead);
    // The keyword must end the line or be followed by a blank; otherwise a longer word that merely
    // starts with the keyword would pass.
    EXPECT_TRUE(usage.size() == lead.size() || usage[lead.size()] == ' ');
    EXPECT_FALSE(command->description().empty());
  }
}

TEST_F(RegistryTest, DefaultReportsMakeEightyFourCommands) {
  std::vector<std::string> settings;
  for (const char* name : kDefaultReports)
    settings.push_back(std::string("report.") + name + ".columns");
  // Set before build like the column settings, because the description is expected on the finished
  // command.
  context.config.set("report.next.description", "Most urgent tasks");
  build(settings);

  EXPECT_EQ(registry.size(), 84u);
  EXPECT_EQ(reportKeywords(),
            std::set<std::string>(std::begin(kDefaultReports), std::end(kDefaultReports)));
  for (const char* name : kDefaultReports) {
    SCOPED_TRACE(name);
    const Command& report = *registry.at(name);
    EXPECT_EQ(report.keyword(), name);
    EXPECT_EQ(report.usage(), std::string("orv <filter> ") + name);
    EXPECT_TRUE(report.read_only());
    EXPECT_TRUE(report.displays_id());
    EXPECT_TRUE(report.needs_gc());
    EXPECT_TRUE(report.uses_context());
    EXPECT_TRUE(report.accepts_filter());
    EXPECT_FALSE(report.accepts_modifications());
    EXPECT_FALSE(report.accepts_miscellaneous());
  }
  EXPECT_EQ(registry.at("next")->description(), "Most urgent tasks");
}

TEST_F(RegistryTest, ReportWithoutDescriptionHasAnEmptyOne) {
  build({"report.mine.columns"});
  // Stops the test here if the report is absent, as the at calls below would throw.
  ASSERT_EQ(registry.count("mine"), 1u);
  EXPECT_EQ(registry.at("mine")->description(), "");
  EXPECT_EQ(registry.at("mine")->usage(), "orv <filter> mine");
  EXPECT_EQ(registry.size(), 68u);
}

// The name is what stands between "report." and ".columns", dots included, so "report.a.b.columns"
// gives "a.b". Text after ".columns" is ignored, which is why "report.z.columnsfoo" still gives
// "z", while "report.columns" leaves no room for a name.
TEST_F(RegistryTest, ReportNamesComeFromSettingsHoldingColumns) {
  struct Case {
    std::vector<std::string> settings;
    std::set<std::string> reports;
  };
  const Case cases[] = {
      {{"report.a.b.columns"}, {"a.b"}},
      {{"report.mine.description", "report.mine.sort"}, {}},
      {{"reports.y.columns", "report.columns"}, {}},
      {{"report.z.columnsfoo", "report.w.labels"}, {"z"}},
      {{"report.p.columns", "report.q.columns"}, {"p", "q"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.front());
    // Drops the previous case's commands and settings; without it, its reports would turn up again
    // in this case.
    TearDown();
    build(c.settings);
    EXPECT_EQ(reportKeywords(), c.reports);
  }
}

// A name clashes with built-in commands and with reports already made. "report.x.columns" and
// "report.x.columns.y" both yield "x", so the second is refused with the same wording as a
// built-in clash.
TEST_F(RegistryTest, ReportNameAlreadyTakenIsRefused) {
  struct Case {
    std::vector<std::string> settings;
    std::string message;
    std::set<std::string> reports;
  };
  const Case cases[] = {
      {{"report.add.columns"}, "Custom report 'add' conflicts with built-in orv command.", {}},
      {{"report.x.columns", "report.x.columns.y"},
       "Custom report 'x' conflicts with built-in orv command.",
       {"x"}},
      // Names are walked in settings order and the first clash ends the walk.
      {{"report.a.columns", "report.add.columns", "report.zzz.columns"},
       "Custom report 'add' conflicts with built-in orv command.",
       {"a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TearDown();
    EXPECT_EQ(refusal(c.settings), c.message);
    // Reports made before the clash remain: in the last case "a" is kept, "add" stops the walk and
    // "zzz" is not reached, giving 67 + 1.
    EXPECT_EQ(registry.size(), 67u + c.reports.size());
    EXPECT_EQ(reportKeywords(), c.reports);
  }
}

TEST_F(RegistryTest, VersionRowsBuildTheRealCommands) {
  build({});
  std::string output;
  EXPECT_EQ(registry.at("_version")->execute(output), 0);
  EXPECT_EQ(output, "2.5.0\n");
  EXPECT_EQ(registry.at("version")->execute(output), 0);
  // Searches instead of comparing, so the check holds whether execute replaces the text left from
  // the first call or appends to it.
  EXPECT_NE(output.find("orv 2.5.0 built for linux"), std::string::npos);
}
