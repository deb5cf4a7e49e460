#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Context.h"
#include "commands/Command.h"
#include "support/TestEnv.h"

namespace {

using C = Command::Category;

struct Expected {
  const char* keyword;
  C category;
  bool readOnly, showsIds, confirms, gc, usesContext, filter, modifications, miscellaneous;
};

// Category and behaviour flags of every built-in command:
// read-only, shows ids, needs confirmation, needs gc, uses context, filter, mods, misc.
// clang-format off
const Expected kBuiltins[] = {
    {"_aliases",         C::internal,  1, 0, 0, 0, 0, 0, 0, 0},
    {"_columns",         C::internal,  1, 0, 0, 0, 0, 0, 0, 0},
    {"_commands",        C::internal,  1, 0, 0, 0, 0, 0, 0, 0},
    {"_config",          C::internal,  1, 0, 0, 0, 0, 0, 0, 0},
    {"_context",         C::internal,  1, 0, 0, 0, 0, 0, 0, 0},
    {"_get",             C::internal,  1, 0, 0, 0, 0, 0, 0, 1},
    {"_ids",             C::internal,  1, 1, 0, 1, 0, 1, 0, 0},
    {"_projects",        C::internal,  1, 0, 0, 1, 0, 1, 0, 0},
    {"_show",            C::internal,  1, 0, 0, 1, 0, 0, 0, 0},
    {"_tags",            C::internal,  1, 0, 0, 1, 0, 1, 0, 0},
    {"_udas",            C::internal,  1, 0, 0, 0, 0, 0, 0, 0},
    {"_unique",          C::internal,  1, 1, 0, 1, 0, 1, 0, 1},
    {"_urgency",         C::internal,  1, 0, 0, 1, 1, 1, 0, 0},
    {"_uuids",           C::internal,  1, 0, 0, 1, 0, 1, 0, 0},
    {"_version",         C::internal,  1, 0, 0, 0, 0, 0, 0, 0},
    {"_zshattributes",   C::internal,  1, 0, 0, 0, 0, 0, 0, 0},
    {"_zshcommands",     C::internal,  1, 0, 0, 0, 0, 0, 0, 0},
    {"_zshids",          C::internal,  1, 1, 0, 1, 0, 1, 0, 0},
    {"_zshuuids",        C::internal,  1, 0, 0, 1, 1, 1, 0, 0},
    {"add",              C::operation, 0, 0, 0, 0, 0, 0, 1, 0},
    {"annotate",         C::operation, 0, 0, 0, 0, 0, 1, 1, 0},
    {"append",           C::operation, 0, 0, 0, 0, 0, 1, 1, 0},
    {"burndown.daily",   C::graphs,    1, 0, 0, 1, 1, 1, 0, 0},
    {"burndown.monthly", C::graphs,    1, 0, 0, 1, 1, 1, 0, 0},
    {"burndown.weekly",  C::graphs,    1, 0, 0, 1, 1, 1, 0, 0},
    {"calc",             C::misc,      1, 0, 0, 0, 0, 0, 0, 1},
    {"calendar",         C::graphs,    1, 1, 0, 1, 1, 0, 0, 1},
    {"colors",           C::misc,      1, 0, 0, 0, 0, 0, 0, 1},
    {"columns",          C::config,    1, 0, 0, 0, 0, 0, 0, 1},
    {"commands",         C::metadata,  1, 0, 0, 0, 0, 0, 0, 0},
    {"config",           C::config,    1, 0, 0, 0, 0, 0, 0, 1},
    {"context",          C::context,   1, 0, 0, 0, 0, 0, 0, 1},
    {"count",            C::metadata,  1, 0, 0, 1, 1, 1, 0, 0},
    {"delete",           C::operation, 0, 0, 1, 0, 1, 1, 1, 0},
    {"denotate",         C::operation, 0, 0, 0, 0, 1, 1, 0, 1},
    {"diagnostics",      C::misc,      1, 0, 0, 0, 0, 0, 0, 0},
    {"done",             C::operation, 0, 0, 0, 0, 1, 1, 1, 0},
    {"duplicate",        C::operation, 0, 0, 0, 0, 1, 1, 1, 0},
    {"edit",             C::operation, 0, 0, 0, 0, 1, 1, 0, 0},
    {"execute",          C::misc,      1, 0, 0, 0, 0, 0, 0, 1},
    {"export",           C::migration, 1, 1, 0, 1, 0, 1, 0, 0},
    {"ghistory.annual",  C::graphs,    1, 0, 0, 0, 1, 1, 0, 0},
    {"ghistory.monthly", C::graphs,    1, 0, 0, 0, 1, 1, 0, 0},
    {"help",             C::misc,      1, 0, 0, 0, 0, 0, 0, 0},
    {"history.annual",   C::graphs,    1, 0, 0, 0, 1, 1, 0, 0},
    {"history.monthly",  C::graphs,    1, 0, 0, 0, 1, 1, 0, 0},
    {"ids",              C::metadata,  1, 1, 0, 1, 0, 1, 0, 0},
    {"import",           C::migration, 0, 0, 0, 0, 0, 0, 0, 1},
    {"information",      C::metadata,  1, 0, 0, 0, 0, 1, 0, 0},
    {"log",              C::operation, 0, 0, 0, 0, 0, 0, 1, 0},
    {"logo",             C::misc,      1, 0, 0, 0, 0, 0, 0, 0},
    {"modify",           C::operation, 0, 0, 0, 0, 0, 1, 1, 0},
    {"prepend",          C::operation, 0, 0, 0, 0, 1, 1, 1, 0},
    {"projects",         C::metadata,  1, 0, 0, 1, 1, 1, 0, 0},
    {"reports",          C::config,    1, 0, 0, 0, 0, 0, 0, 0},
    {"show",             C::config,    1, 0, 0, 0, 0, 0, 0, 1},
    {"start",            C::operation, 0, 0, 0, 0, 1, 1, 1, 0},
    {"stats",            C::metadata,  1, 0, 0, 1, 1, 1, 0, 0},
    {"stop",             C::operation, 0, 0, 0, 0, 1, 1, 1, 0},
    {"summary",          C::graphs,    1, 0, 0, 1, 1, 1, 0, 0},
    {"synchronize",      C::migration, 0, 0, 0, 0, 0, 0, 0, 1},
    {"tags",             C::metadata,  1, 0, 0, 1, 1, 1, 0, 0},
    {"timesheet",        C::graphs,    1, 0, 0, 1, 0, 0, 0, 1},
    {"udas",             C::config,    1, 0, 0, 0, 0, 0, 0, 0},
    {"undo",             C::operation, 0, 0, 0, 0, 0, 0, 0, 0},
    {"uuids",            C::metadata,  1, 0, 0, 1, 0, 1, 0, 0},
    {"version",          C::misc,      1, 0, 0, 0, 0, 0, 0, 0},
};
// clang-format on

// The 17 reports of the built-in default settings.
const char* const kDefaultReports[] = {
    "active",  "all",   "blocked",   "blocking",  "completed", "list",
    "long",    "ls",    "minimal",   "newest",    "next",      "oldest",
    "overdue", "ready", "recurring", "unblocked", "waiting",
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { resetContext(); }
  void TearDown() override {
    for (auto& entry : registry) delete entry.second;
    registry.clear();
    resetContext();
  }

  void build(const std::vector<std::string>& settings) {
    for (const auto& name : settings) context.config.set(name, "id");
    Command::factory(registry);
  }

  std::set<std::string> reportKeywords() const {
    std::set<std::string> names;
    for (const auto& entry : registry)
      if (entry.second->category() == C::report) names.insert(entry.first);
    return names;
  }

  std::string thrown(const std::vector<std::string>& settings) {
    try {
      build(settings);
    } catch (const std::string& message) {
      return message;
    }
    return "";
  }

  std::map<std::string, Command*> registry;
};

}  // namespace

TEST_F(RegistryTest, EveryBuiltInHasTheFlagsAndCategoryOfItsRow) {
  build({});
  ASSERT_EQ(registry.size(), std::size(kBuiltins));
  for (const auto& row : kBuiltins) {
    SCOPED_TRACE(row.keyword);
    ASSERT_EQ(registry.count(row.keyword), 1u);
    const Command& command = *registry.at(row.keyword);
    EXPECT_EQ(command.keyword(), row.keyword);
    EXPECT_EQ(command.category(), row.category);
    EXPECT_EQ(command.read_only(), row.readOnly);
    EXPECT_EQ(command.displays_id(), row.showsIds);
    EXPECT_EQ(command.needs_gc(), row.gc);
    EXPECT_EQ(command.uses_context(), row.usesContext);
    EXPECT_EQ(command.accepts_filter(), row.filter);
    EXPECT_EQ(command.accepts_modifications(), row.modifications);
    EXPECT_EQ(command.accepts_miscellaneous(), row.miscellaneous);
  }
}

// The confirmation flag has no accessor: a single change asks exactly when it is set.
TEST_F(RegistryTest, OnlyCommandsThatNeedConfirmationAskAboutOneTask) {
  build({});
  context.config.set("confirmation", "on");
  context.config.set("bulk", "3");
  StdinFrom input("");
  for (const auto& row : kBuiltins) {
    SCOPED_TRACE(row.keyword);
    testing::internal::CaptureStdout();
    const bool granted = registry.at(row.keyword)->permission("Go?", 1);
    const std::string asked = testing::internal::GetCapturedStdout();
    EXPECT_EQ(granted, !row.confirms);
    EXPECT_EQ(asked, row.confirms ? "Go? (yes/no) " : "");
  }
}

TEST_F(RegistryTest, UsageLinesNameTheKeywordAfterTheFilterOrTenBlanks) {
  build({});
  for (const auto& [keyword, command] : registry) {
    SCOPED_TRACE(keyword);
    const std::string lead =
        (command->accepts_filter() ? "orv <filter> " : "orv          ") + keyword;
    const std::string usage = command->usage();
    EXPECT_EQ(usage.substr(0, lead.size()), lead);
    EXPECT_TRUE(usage.size() == lead.size() || usage[lead.size()] == ' ');
    EXPECT_FALSE(command->description().empty());
  }
}

TEST_F(RegistryTest, DefaultReportsMakeEightyFourCommands) {
  std::vector<std::string> settings;
  for (const char* name : kDefaultReports)
    settings.push_back(std::string("report.") + name + ".columns");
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
  ASSERT_EQ(registry.count("mine"), 1u);
  EXPECT_EQ(registry.at("mine")->description(), "");
  EXPECT_EQ(registry.at("mine")->usage(), "orv <filter> mine");
  EXPECT_EQ(registry.size(), 68u);
}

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
    TearDown();
    build(c.settings);
    EXPECT_EQ(reportKeywords(), c.reports);
  }
}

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
    EXPECT_EQ(thrown(c.settings), c.message);
    EXPECT_EQ(registry.size(), 67u + c.reports.size());
    EXPECT_EQ(reportKeywords(), c.reports);
  }
}

// Commands whose classes are not built yet refuse to run, naming themselves.
TEST_F(RegistryTest, PlaceholdersRefuseToRun) {
  build({});
  for (const std::string keyword : {"synchronize"}) {
    SCOPED_TRACE(keyword);
    std::string output;
    try {
      registry.at(keyword)->execute(output);
      ADD_FAILURE() << "no error";
    } catch (const std::string& message) {
      EXPECT_EQ(message, "The '" + keyword + "' command is not available in this build.");
    }
  }
}

TEST_F(RegistryTest, VersionRowsBuildTheRealCommands) {
  build({});
  std::string output;
  EXPECT_EQ(registry.at("_version")->execute(output), 0);
  EXPECT_EQ(output, "2.5.0\n");
  EXPECT_EQ(registry.at("version")->execute(output), 0);
  EXPECT_NE(output.find("orv 2.5.0 built for linux"), std::string::npos);
}
