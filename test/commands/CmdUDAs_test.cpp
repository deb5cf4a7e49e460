/*
 * Checks how names are drawn from settings that begin with "uda." and how the completion command
 * prints them. Both read the shared context configuration, so the fixture resets it before and
 * after each test.
 */
#include "commands/CmdUDAs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "support/TestEnv.h"

namespace {

class CmdUDAsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetContext(); }
  void TearDown() override { resetContext(); }
};

}  // namespace

TEST_F(CmdUDAsTest, DeclaredNamesFollowTheTypeSettingRule) {
  struct Case {
    std::vector<std::string> settings;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{"uda.priority.type", "uda.priority.label"}, {"priority"}},
      // ".type" anywhere in the name counts, also as a prefix of a longer word.
      {{"uda.size.typeface"}, {"size"}},
      {{"uda.a.label.type"}, {"a"}},
      // No dot after the name: skipped.
      {{"uda.type"}, {}},
      // Not made unique; settings order.
      {{"uda.x.type", "uda.x.type.old", "uda.b.type"}, {"b", "x", "x"}},
      {{"udax.y.type", "report.uda.z.type", "uda.q.label"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings.front());
    // The cases share one context, so settings left from the previous case would add their names
    // to this one.
    context.config.clear();
    for (const auto& setting : c.settings) context.config.set(setting, "string");
    EXPECT_EQ(declaredUDAs(), c.names);
  }
}

TEST_F(CmdUDAsTest, CompletionListsSortedNamesOrNothing) {
  CmdCompletionUDAs udas;
  std::string output = "stale";
  EXPECT_EQ(udas.execute(output), 0);
  // The old text must go even when there is nothing to list.
  EXPECT_EQ(output, "");

  context.config.set("uda.size.type", "numeric");
  // Set after size but listed before it, which shows the sorting.
  context.config.set("uda.Area.type", "string");
  EXPECT_EQ(udas.execute(output), 0);
  EXPECT_EQ(output, "Area\nsize\n");
}
