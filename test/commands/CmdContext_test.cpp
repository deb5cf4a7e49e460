/*
 * Checks two static helpers of CmdContext: joinWords, which joins part of a word list with single
 * blanks, and getContexts, which collects context names from the settings.
 */
#include "commands/CmdContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "support/TestEnv.h"

TEST(CmdContext, JoinWordsTakesAHalfOpenRange) {
  const std::vector<std::string> words{"define", "work", "+work", "or", "+office"};
  struct Case {
    unsigned int start;
    unsigned int end;
    const char* joined;
  };
  // An end of 0 means up to the last word, and an end past the list is cut back, so {2, 9} equals
  // {2, 0}.
  const Case cases[] = {
      {2, 0, "+work or +office"}, {0, 2, "define work"},
      {4, 0, "+office"},          {5, 0, ""},
      {2, 9, "+work or +office"}, {3, 3, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.end));
    EXPECT_EQ(CmdContext::joinWords(words, c.start, c.end), c.joined);
  }
}

TEST(CmdContext, ContextsAreTheSettingsUnderTheExactPrefix) {
  resetContext();
  context.config.set("context", "home");
  context.config.set("context.work", "+work");
  context.config.set("context.", "");
  context.config.set("context.home", "project:Home");
  context.config.set("contexts.x", "no");
  context.config.set("xcontext.y", "no");
  // Names come back sorted, and "context." yields the empty one.
  EXPECT_EQ(CmdContext::getContexts(), (std::vector<std::string>{"", "home", "work"}));
  resetContext();
}
