/*
 * Checks the shared context object: its message queues, verbosity choices, limits, terminal size
 * and colour decision. Tests set entries in context.config and then call the method that
 * interprets them. Because the object is global and remembers results such as the colour decision,
 * it is reset around each test, and within a test where a fresh decision is needed.
 */
#include "app/Context.h"

#include <gtest/gtest.h>

#include "app/Config.h"
#include "support/TestEnv.h"

namespace {

// Resetting beforehand shields a test from what ran earlier in the process; resetting afterwards
// keeps its settings from reaching later ones.
class ContextTest : public ::testing::Test {
 protected:
  void SetUp() override { resetContext(); }
  void TearDown() override { resetContext(); }
};

}  // namespace

TEST_F(ContextTest, QueuesDropEmptyAndRepeatedTextsButDebugKeepsRepeats) {
  context.footnote("a");
  context.footnote("a");
  context.footnote("");
  context.header("h");
  context.header("h");
  context.error("");
  context.error("e");
  context.error("e");
  context.debug("d");
  context.debug("d");
  context.debug("");
  EXPECT_EQ(context.footnotes, std::vector<std::string>{"a"});
  EXPECT_EQ(context.headers, std::vector<std::string>{"h"});
  EXPECT_EQ(context.errors, std::vector<std::string>{"e"});
  EXPECT_EQ(context.debugMessages, (std::vector<std::string>{"d", "d"}));
}

TEST_F(ContextTest, ClearMessagesForgetsWhatWasQueued) {
  context.footnote("a");
  context.clearMessages();
  context.footnote("a");
  // The list would be empty if clearing emptied the queue but the text were still treated as a
  // repeat.
  EXPECT_EQ(context.footnotes, std::vector<std::string>{"a"});
}

TEST_F(ContextTest, VerbosityTokens) {
  struct Case {
    const char* setting;
    const char* token;
    bool on;
  };
  // 'no' still leaves a few tokens on, whereas 'nothing' turns off those tried here, and 'yes' or
  // 'on' accepts even unknown words. A list matches its own words literally, and 'affected' brings
  // footnote with it but not header. A list with an empty first entry answers like 'no' for header
  // and blank.
  const Case cases[] = {
      {"no", "blank", true},
      {"no", "label", true},
      {"no", "new-id", true},
      {"no", "edit", true},
      {"no", "footnote", true},
      {"no", "header", false},
      {"no", "affected", false},
      {"nothing", "header", false},
      {"nothing", "footnote", false},
      {"yes", "anything", true},
      {"on", "header", true},
      {"affected", "footnote", true},
      {"affected", "header", false},
      {"", "header", false},
      {",header", "header", false},
      {",header", "blank", true},
      {"blank,frobnicate", "frobnicate", true},
      {"blank,frobnicate", "header", false},
      {"blank,header,footnote,label,new-id,new-uuid,affected,edit,special,project,sync,unwait,"
       "recur",
       "filter", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " / " + c.token);
    // Each row starts fresh so that nothing derived from the previous setting can affect the
    // answer.
    resetContext();
    context.config.set("verbose", c.setting);
    EXPECT_EQ(context.verbose(c.token), c.on);
  }
}

TEST_F(ContextTest, SortFields) {
  struct Case {
    const char* field;
    const char* key;
    bool ascending;
    bool breaks;
  };
  // Suffixes are read from the end: 'project-/' loses the slash, which sets breaks, then the
  // minus, which makes it descending, leaving 'project'. With no sign the order is ascending.
  const Case cases[] = {
      {"due+", "due", true, false},
      {"project-/", "project", false, true},
      {"project/", "project", true, true},
      {"urgency", "urgency", true, false},
      {"", "", true, false},
      {"-", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // The starting values are the opposite of what a plain field gives, so an output left
    // unwritten shows up.
    std::string key = "stale";
    bool ascending = false;
    bool breaks = true;
    Context::decomposeSortField(c.field, key, ascending, breaks);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(ascending, c.ascending);
    EXPECT_EQ(breaks, c.breaks);
  }
}

TEST_F(ContextTest, LimitsFromTheSetting) {
  context.config.set("defaultheight", "40");
  // With detection off, 'page' takes its line count from defaultheight, here 40.
  context.config.set("detection", "off");
  struct Case {
    const char* limit;
    int rows;
    int lines;
  };
  // A row limit is a count: negative ones limit nothing, and none wraps past the largest.
  const Case cases[] = {{"", 0, 0},
                        {"page", 0, 40},
                        {"25", 25, 0},
                        {"abc", 0, 0},
                        {" 7x", 7, 0},
                        {"-1", 0, 0},
                        {"4294967298", 2147483647, 0},
                        {"-4294967298", 0, 0},
                        {"99999999999999999999", 2147483647, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    context.config.set("limit", c.limit);
    // Both outputs must be written every time, even when the result is zero.
    int rows = -1;
    int lines = -1;
    context.getLimits(rows, lines);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(lines, c.lines);
  }
}

TEST_F(ContextTest, WidthAndHeight) {
  // A default of zero yields 65536 rather than a width or height of nothing.
  context.config.set("defaultwidth", "0");
  context.config.set("defaultheight", "0");
  EXPECT_EQ(context.getWidth(), 65536);
  EXPECT_EQ(context.getHeight(), 65536);

  context.config.set("defaultwidth", "80");
  context.config.set("defaultheight", "24");
  context.config.set("detection", "off");
  // Has no effect while detection is off, so the width stays 80. Once a detected width is used,
  // one column is given up and 120 becomes 119; the height is not reduced.
  context.config.set("avoidlastcolumn", "on");
  EXPECT_EQ(context.getWidth(), 80);
  EXPECT_EQ(context.getHeight(), 24);

  context.config.set("detection", "on");
  // Presetting the size lets the detection path run without a real terminal.
  context.terminalWidth = 120;
  context.terminalHeight = 40;
  EXPECT_EQ(context.getWidth(), 119);
  EXPECT_EQ(context.getHeight(), 40);
}

TEST_F(ContextTest, UnreadableTerminalSizeFallsBackToTheDefaults) {
  // Under ctest standard output is not a terminal, so the size query fails.
  context.config.set("defaultwidth", "80");
  context.config.set("defaultheight", "24");
  context.config.set("detection", "on");
  EXPECT_EQ(context.getWidth(), 80);
  EXPECT_EQ(context.getHeight(), 24);
}

TEST_F(ContextTest, ColourDecisionIsMadeOnceAndHonoursForceColor) {
  // Standard output is a pipe or file under ctest.
  context.config.set("color", "on");
  context.config.set("detection", "on");
  // The call also rewrites the settings: without a terminal it turns both color and detection off,
  // so later readers of the config agree with the decision.
  EXPECT_FALSE(context.color());
  EXPECT_EQ(context.config.get("detection"), "off");
  EXPECT_EQ(context.config.get("color"), "off");
  context.config.set("_forcecolor", "on");
  EXPECT_FALSE(context.color());  // cached

  // Only a reset drops the remembered answer; now _forcecolor is in place before the first call
  // and wins although output is not a terminal.
  resetContext();
  context.config.set("_forcecolor", "on");
  EXPECT_TRUE(context.color());
  EXPECT_EQ(context.config.get("color"), "on");
  EXPECT_EQ(context.config.get("detection"), "off");
}
