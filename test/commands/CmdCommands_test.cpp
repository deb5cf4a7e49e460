#include "commands/CmdCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "support/TestEnv.h"

namespace {

using Category = Command::Category;

class CmdCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetContext(); }
  void TearDown() override { resetContext(); }
};

}  // namespace

// Categories sort by number, not by word: report (2) before config (6), misc (8) before
// internal (9); within one, keywords in byte order ("_" after upper case, before lower case).
TEST(ZshCommand, OrdersByCategoryNumberThenKeywordBytes) {
  std::vector<ZshCommand> lines = {
      {Category::internal, "_zshids", "z"}, {Category::misc, "version", "v"},
      {Category::config, "columns", "c"},   {Category::report, "next", "n"},
      {Category::report, "Next", "N"},      {Category::report, "_next", "_"},
      {Category::metadata, "tags", "t"},
  };
  std::sort(lines.begin(), lines.end());
  std::vector<std::string> keywords;
  for (const auto& line : lines) keywords.push_back(line.keyword);
  EXPECT_EQ(keywords, (std::vector<std::string>{"tags", "Next", "_next", "next", "columns",
                                                "version", "_zshids"}));
}

TEST(ZshCommand, DescriptionDecidesOnlyBetweenEqualKeys) {
  const ZshCommand a{Category::misc, "x", "a"};
  const ZshCommand b{Category::misc, "x", "b"};
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(b < a);
  EXPECT_FALSE(a < a);
}

// Only names that begin "alias." count, "alias." alone gives an empty line, and the lines are
// appended to what the output held.
TEST_F(CmdCommandsTest, AliasesListTheNamesAfterThePrefixInNameOrder) {
  for (const char* name :
       {"alias", "alias.", "alias.rm", "alias.foo", "aliasx.no", "alias_x", "report.alias.columns"})
    context.config.set(name, "value");
  CmdCompletionAliases aliases;
  std::string output = "kept\n";
  EXPECT_EQ(aliases.execute(output), 0);
  EXPECT_EQ(output, "kept\n\nfoo\nrm\n");
}
