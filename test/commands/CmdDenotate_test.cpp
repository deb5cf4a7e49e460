#include "commands/CmdDenotate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

TEST(CmdDenotate, ChoosesExactBeforePartialAndOldestFirst) {
  const std::map<std::string, std::string> annotations{
      {"annotation_1781000000", "call Bob"},
      {"annotation_1781000100", "Bob"},
      {"annotation_1781000200", "ask bob"},
      {"annotation_1781000300", ""},
  };
  struct Case {
    const char* pattern;
    bool sensitive;
    const char* chosen;  // empty: none
  } cases[] = {
      {"Bob", true, "annotation_1781000100"},   // exact beats the older partial match
      {"Bob", false, "annotation_1781000100"},  // exact still wins without case
      {"bob", true, "annotation_1781000200"},   // partial, case counts
      {"bob", false, "annotation_1781000000"},  // partial without case: the oldest
      {"BOB", true, ""},                        // nothing
      {"call bob", true, ""},                   // exact always counts case
      {"call bob", false, "annotation_1781000000"},
      {"", true, "annotation_1781000300"},   // an empty pattern equals the empty text
      {"o", true, "annotation_1781000000"},  // several partial matches: the oldest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + (c.sensitive ? " sensitive" : " insensitive"));
    EXPECT_EQ(CmdDenotate::chooseAnnotation(annotations, c.pattern, c.sensitive), c.chosen);
  }
}

TEST(CmdDenotate, EmptyPatternTakesTheOldestWithoutAnEmptyText) {
  const std::map<std::string, std::string> annotations{{"annotation_1781000000", "first"},
                                                       {"annotation_1781000100", "second"}};
  EXPECT_EQ(CmdDenotate::chooseAnnotation(annotations, "", true), "annotation_1781000000");
  EXPECT_EQ(CmdDenotate::chooseAnnotation(annotations, "", false), "annotation_1781000000");
  EXPECT_EQ(CmdDenotate::chooseAnnotation({}, "x", true), "");
}
