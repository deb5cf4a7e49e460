/*
 * Checks that compressIds joins consecutive ids into hyphenated ranges and parts the pieces with
 * one space, so {1, 2, 3, 5, 7, 8} reads "1-3 5 7-8".
 */
#include "commands/CmdIDs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CmdIDsTest, CompressIdsWritesRunsAndSingleIds) {
  struct Case {
    std::vector<int> ids;
    std::string text;
  };
  const Case cases[] = {
      {{}, ""},
      {{4}, "4"},
      {{4, 5}, "4-5"},
      {{1, 2, 3, 5, 7, 8}, "1-3 5 7-8"},
      {{1, 3, 5}, "1 3 5"},
      {{2, 3, 4, 10, 11, 12, 13}, "2-4 10-13"},
      {{9, 10, 100}, "9-10 100"},
  };
  for (const auto& c : cases) EXPECT_EQ(CmdIDs::compressIds(c.ids), c.text);
}
