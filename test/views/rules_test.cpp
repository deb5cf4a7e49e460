/*
 * Exercises the colouring of task rows and messages: settings are expanded into the gsColor and
 * gsPrecedence tables, and autoColorize and the colorize functions then turn those tables into
 * colours. Most tests write settings into the global context, call initializeColorRules, and
 * compare the resulting colour as text. A changed setting is followed by another
 * initializeColorRules before its effect is checked. The context, the two tables and the faked
 * clock are shared by all tests, so the fixture sets them up and clears them around each one.
 */
#include "views/rules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/clock.h"
#include "support/TestEnv.h"
#include "tasks/Task.h"

namespace {

// Wednesday 10 June 2015, 14:30:00 UTC; the tests run with TZ=UTC.
constexpr time_t kNow = 1433946600;
// Midnight at the start of kNow's day: kNow - kToday is 52200 seconds, which is 14 h 30 min. Date
// rules that work by whole days are tested from here, those that work by the moment from kNow.
constexpr time_t kToday = 1433894400;
constexpr time_t kDay = 86400;

using Attributes = std::initializer_list<std::pair<std::string, std::string>>;

// Blocked and blocking are fields of the task and not attributes, so they are passed separately.
// Values go in through setRaw as plain text, which lets a test store a status or date that cannot
// be read.
Task makeTask(Attributes attributes, bool blocked = false, bool blocking = false) {
  Task task;
  for (const auto& [name, value] : attributes) task.setRaw(name, value);
  task.blocked = blocked;
  task.blocking = blocking;
  return task;
}

std::string when(time_t epoch) { return std::to_string(epoch); }

// Holds the global state steady around each test and offers the two helpers that most tests are
// made of: build to load settings, colourOf to colour one task.
class ColorRules : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    colourOn(true);
    setNowForTesting(kNow);
  }
  // Colour is switched off before initializeColorRules because that call, with colour off, leaves
  // both rule tables empty. In the other order the rules of this test would stay loaded for the
  // next one.
  void TearDown() override {
    colourOn(false);
    initializeColorRules();
    clearNowForTesting();
    resetContext();
  }

  static void colourOn(bool on) {
    context.determineColorUse = false;
    context.useColor = on;
  }

  // Only the given settings, so each test sees exactly the rules it names.
  static void build(Attributes settings) {
    context.config.clear();
    // The due window is set before the loop, so a test can replace the 7 days by passing its own
    // "due".
    context.config.set("due", 7);
    for (const auto& [name, value] : settings) context.config.set(name, value);
    initializeColorRules();
  }

  // Takes the task by value, so const tasks and temporaries can be passed and autoColorize still
  // gets a modifiable object. A row that no rule colours comes back as an empty string.
  static std::string colourOf(Task task) {
    Color color;
    autoColorize(task, color);
    return std::string(color);
  }
};

}  // namespace

TEST_F(ColorRules, PrecedenceExpansion) {
  // Each precedence entry is tried as an exact name first and as a prefix only if that fails. With
  // color.due set, "due" gives just color.due; without it, the same entry reaches color.due.today.
  // An empty entry is a prefix of every colour name, so "tag.a," lists color.tag.a twice: once by
  // name, once through the empty entry.
  const struct {
    const char* what;
    const char* precedence;
    bool withDue;
    std::vector<std::string> expected;
  } cases[] = {
      {"prefix brings every match in name order", "tag.", true, {"color.tag.a", "color.tag.b"}},
      {"exact name alone", "due", true, {"color.due"}},
      {"prefix when the exact name is missing", "due", false, {"color.due.today"}},
      {"highest first, as listed",
       "uda.,tag.b,due.today",
       true,
       {"color.uda.x", "color.tag.b", "color.due.today"}},
      {"no setting matches", "nothing", true, {}},
      {"empty entry matches every colour setting",
       "tag.a,",
       false,
       {"color.tag.a", "color.due.today", "color.header", "color.tag.a", "color.tag.b",
        "color.uda.x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    build({{"color.tag.a", "red"},
           {"color.tag.b", "blue"},
           {"color.due.today", "green"},
           {"color.uda.x", "cyan"},
           {"color.header", "color3"},
           {"rule.precedence.color", c.precedence}});
    // color.due is added after build has already expanded the tables, so they have to be built
    // again to include it.
    if (c.withDue) {
      context.config.set("color.due", "yellow");
      initializeColorRules();
    }
    EXPECT_EQ(gsPrecedence, c.expected);
    // gsColor holds every colour setting, even one the precedence list does not mention. Messages
    // such as headers get their colour this way.
    EXPECT_EQ(gsColor.count("color.header"), 1u);
  }
}

TEST_F(ColorRules, EachRuleOnSmallTasks) {
  const time_t tomorrow = kToday + kDay;
  const time_t yesterday = kToday - kDay;
  // Cases sit on both sides of each rule's edge. With kNow at 14:30, a task due a minute ago is
  // still due.today, and overdue begins only with earlier days. Tomorrow falls within the 7-day
  // due window, while kToday + 8 * kDay (18 June, 00:00) lies beyond kNow plus 7 days (17 June,
  // 14:30). A tag must match whole, but a project matches by plain prefix, so "Homework" satisfies
  // project.Home. tag.OVERDUE matches a task with no stored tags, since it is worked out from
  // status and due date.
  const struct {
    const char* rule;
    Task task;
    bool expected;
  } cases[] = {
      {"blocked", makeTask({}, true, false), true},
      {"blocked", makeTask({}), false},
      {"blocking", makeTask({}, false, true), true},
      {"blocking", makeTask({}), false},
      {"tagged", makeTask({{"tags", "a"}}), true},
      {"tagged", makeTask({{"tags", ""}}), false},
      {"active", makeTask({{"start", when(kNow)}}), true},
      {"active", makeTask({{"start", when(kNow)}, {"end", when(kNow)}}), false},
      {"scheduled", makeTask({{"scheduled", when(kNow)}}), true},
      {"scheduled", makeTask({{"scheduled", when(kNow + 1)}}), false},
      {"until", makeTask({{"until", when(tomorrow)}}), true},
      {"until", makeTask({}), false},
      {"project.none", makeTask({}), true},
      {"project.none", makeTask({{"project", ""}}), true},
      {"project.none", makeTask({{"project", "A"}}), false},
      {"tag.none", makeTask({}), true},
      {"tag.none", makeTask({{"tags", "a"}}), false},
      {"due", makeTask({{"status", "pending"}, {"due", when(tomorrow)}}), true},
      {"due", makeTask({{"status", "waiting"}, {"due", when(tomorrow)}}), true},
      {"due", makeTask({{"status", "pending"}, {"due", when(kNow + 60)}}), false},
      {"due", makeTask({{"status", "pending"}, {"due", when(kToday + 8 * kDay)}}), false},
      {"due", makeTask({{"status", "completed"}, {"due", when(tomorrow)}}), false},
      {"due", makeTask({{"status", "deleted"}, {"due", when(tomorrow)}}), false},
      {"due.today", makeTask({{"status", "pending"}, {"due", when(kNow + 60)}}), true},
      {"due.today", makeTask({{"status", "pending"}, {"due", when(kNow - 60)}}), true},
      {"due.today", makeTask({{"status", "pending"}, {"due", when(tomorrow)}}), false},
      {"overdue", makeTask({{"status", "pending"}, {"due", when(yesterday)}}), true},
      {"overdue", makeTask({{"status", "pending"}, {"due", when(kNow - 60)}}), false},
      {"overdue", makeTask({{"status", "completed"}, {"due", when(yesterday)}}), false},
      {"recurring", makeTask({{"recur", "weekly"}}), true},
      {"completed", makeTask({{"status", "completed"}, {"due", when(yesterday)}}), true},
      {"completed", makeTask({{"status", "pending"}}), false},
      {"deleted", makeTask({{"status", "deleted"}}), true},
      {"tag.home", makeTask({{"tags", "work,home"}}), true},
      {"tag.home", makeTask({{"tags", "homework"}}), false},
      {"tag.OVERDUE", makeTask({{"status", "pending"}, {"due", when(yesterday)}}), true},
      {"project.Home", makeTask({{"project", "Home"}}), true},
      {"project.Home", makeTask({{"project", "Home.Garden"}}), true},
      {"project.Home", makeTask({{"project", "Homework"}}), true},
      {"project.Home", makeTask({{"project", "home"}}), false},
      {"project.Home", makeTask({{"project", "Hom"}}), false},
      {"keyword.milk", makeTask({{"description", "Buy milk"}}), true},
      {"keyword.milk",
       makeTask({{"description", "Shopping"}, {"annotation_1433900000", "and milk"}}), true},
      {"keyword.milk", makeTask({{"description", "Shopping"}, {"project", "milk"}}), false},
      {"uda.priority", makeTask({{"priority", "H"}}), true},
      {"uda.priority", makeTask({}), false},
      {"uda.priority.H", makeTask({{"priority", "H"}}), true},
      {"uda.priority.H", makeTask({{"priority", "HH"}}), false},
      {"uda.priority.H", makeTask({}), false},
      {"uda.priority.none", makeTask({}), true},
      {"uda.priority.none", makeTask({{"priority", "H"}}), false},
      {"uda.size.1.5", makeTask({{"size", "1.5"}}), true},
      {"uda.size.1.5", makeTask({{"size", "1"}}), false},
      // Colour settings that are no rule never colour a row.
      {"due.tomorrow", makeTask({{"status", "pending"}, {"due", when(tomorrow)}}), false},
      {"header", makeTask({}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.rule) + " on " + c.task.composeJSON());
    // Only the rule under test has a colour and a place in the precedence list, so "red" can come
    // from nothing else.
    build({{std::string("color.") + c.rule, "red"}, {"rule.precedence.color", c.rule}});
    EXPECT_EQ(colourOf(c.task), c.expected ? "red" : "");
  }
}

TEST_F(ColorRules, ProjectAndKeywordIgnoreCaseWhenSearchIsInsensitive) {
  build({{"search.case.sensitive", "no"},
         {"color.project.Home", "red"},
         {"color.keyword.MILK", "on blue"},
         {"rule.precedence.color", "project.,keyword."}});
  EXPECT_EQ(colourOf(makeTask({{"project", "home.garden"}})), "red");
  EXPECT_EQ(colourOf(makeTask({{"description", "buy Milk"}})), "on blue");
}

TEST_F(ColorRules, MergingBlendsFromLowestPrecedenceUp) {
  // Uses the default settings in place of build, so the expected colours and ranking below depend
  // on the default values.
  context.config.setDefaults();
  context.config.set("rule.color.merge", "yes");
  initializeColorRules();
  // Scheduled in the past and due tomorrow: scheduled ("on rgb001") outranks due ("color1").
  const Task task = makeTask(
      {{"status", "pending"}, {"scheduled", when(kNow - kDay)}, {"due", when(kToday + kDay)}});
  // rgb001 is palette entry 16 + 36*0 + 6*0 + 1 = 17. Scheduled sets only a background, so the
  // foreground of the lower-ranked due rule shows through.
  EXPECT_EQ(colourOf(task), "color1 on color17");

  context.config.set("rule.color.merge", "no");
  initializeColorRules();
  // Without merging, the highest-ranked match is used alone, and the foreground from due is gone.
  EXPECT_EQ(colourOf(task), "on color17");
}

TEST_F(ColorRules, MergingAccumulatesAttributes) {
  const Task task = makeTask({{"tags", "a,b"}});
  // rule.color.merge is left unset here, and blending is still expected. The lower tag.b goes on
  // first as "underline red"; tag.a then replaces the foreground with blue but leaves the
  // underline, as it says nothing about it.
  build({{"color.tag.a", "blue"},
         {"color.tag.b", "underline red"},
         {"rule.precedence.color", "tag.a,tag.b"}});
  EXPECT_EQ(colourOf(task), "underline blue");

  context.config.set("rule.color.merge", "no");
  initializeColorRules();
  EXPECT_EQ(colourOf(task), "blue");
}

TEST_F(ColorRules, NocolorTagAndColourOffGiveTheEmptyColour) {
  context.config.setDefaults();
  initializeColorRules();
  const Task overdue = makeTask({{"status", "pending"}, {"due", when(kToday - kDay)}});
  EXPECT_EQ(colourOf(overdue), "color9");

  Task exempt = overdue;
  exempt.setRaw("tags", "nocolor");
  // Starts from a bold colour to show that autoColorize clears what the caller passed in, and does
  // not merely leave it untouched.
  Color color("bold");
  autoColorize(exempt, color);
  EXPECT_FALSE(color.nontrivial());

  colourOn(false);
  initializeColorRules();
  EXPECT_TRUE(gsColor.empty());
  EXPECT_TRUE(gsPrecedence.empty());
  Task plain = overdue;
  color = Color("bold");
  autoColorize(plain, color);
  EXPECT_FALSE(color.nontrivial());
  EXPECT_EQ(colorizeError("oops"), "oops");
  EXPECT_EQ(colorizeHeader("head"), "head");
}

TEST_F(ColorRules, MessageColours) {
  build({{"color.header", "color3"},
         {"color.footnote", ""},
         {"color.error", "white on red"},
         {"color.debug", "color4"}});
  // A numbered colour is written in the 38;5;N form, while the named pair "white on red" below
  // uses the short codes 37 and 41. The empty footnote colour adds no escape codes at all, not
  // even the reset.
  EXPECT_EQ(colorizeHeader("h"), "\033[38;5;3mh\033[0m");
  EXPECT_EQ(colorizeFootnote("f"), "f");
  EXPECT_EQ(colorizeError("e"), "\033[37;41me\033[0m");
  EXPECT_EQ(colorizeDebug("d"), "\033[38;5;4md\033[0m");
}

TEST_F(ColorRules, BadColourIsQueuedAndStopsRowColours) {
  // Settings are loaded in name order and loading stops at the first bad one. color.debug comes
  // before color.due and keeps its colour; error, footnote, header and overdue come after it and
  // are never loaded, though their own values are valid.
  build({{"color.debug", "color4"},
         {"color.due", "chartreuse"},
         {"color.error", "white on red"},
         {"color.footnote", "color3"},
         {"color.header", "color3"},
         {"color.overdue", "color9"},
         {"rule.precedence.color", "overdue,due"}});
  EXPECT_EQ(context.errors, std::vector<std::string>{"The color 'chartreuse' is not recognized."});
  EXPECT_TRUE(gsPrecedence.empty());
  // This task would match overdue, but with an empty precedence list no row rule is tried.
  EXPECT_EQ(colourOf(makeTask({{"status", "pending"}, {"due", when(kToday - kDay)}})), "");
  EXPECT_EQ(colorizeDebug("d"), "\033[38;5;4md\033[0m");
  EXPECT_EQ(colorizeError("e"), "e");
  EXPECT_EQ(colorizeHeader("h"), "h");
  EXPECT_EQ(colorizeFootnote("f"), "f");
}

// A row whose status or due date cannot be read loses only the rules that need them.
TEST_F(ColorRules, UnreadableStatusDoesNotAbortColouring) {
  build({{"color.tagged", "rgb031"},
         {"color.tag.OVERDUE", "underline"},
         {"color.overdue", "color9"},
         {"color.completed", "red"},
         {"color.tag.next", "rgb440"},
         {"rule.precedence.color", "completed,tag.,overdue,tagged"}});
  // Both tag.next and tagged need only the tags, so they still apply. tag.next ranks higher and
  // its foreground wins: rgb440 is 16 + 36*4 + 6*4 + 0 = 184. A match on completed would give red,
  // and one on tag.OVERDUE would add an underline.
  const Task badStatus =
      makeTask({{"status", "bogus"}, {"due", when(kToday - kDay)}, {"tags", "next"}});
  std::string colour;
  // The result is assigned to a variable declared outside the macro, so the colour can be checked
  // after the check for exceptions.
  EXPECT_NO_THROW(colour = colourOf(badStatus));
  EXPECT_EQ(colour, "color184");
}

// A stored date is the stored seconds, whatever its year: the date parser, which reads only
// the epoch numbers a user might type, never decides the colour.
TEST_F(ColorRules, StoredDatesOfAnyYearAreColouredDueOrOverdue) {
  // The "due" of 0 replaces the 7 from build and removes the far end of the window. With 7 days,
  // the dates from 2037 onwards would get no colour instead of color1.
  build({{"color.overdue", "color9"},
         {"color.due", "color1"},
         {"due", "0"},
         {"rule.precedence.color", "overdue,due"}});
  const struct {
    const char* due;
    const char* colour;
  } cases[] = {{"157766400", "color9"},   // 1975-01-01
               {"2145830400", "color1"},  // 2037-12-31
               {"2177452800", "color1"},  // 2039-01-01
               {"4103654400", "color1"},  // 2100-01-15
               {"soon", "color9"}};       // read as 0, as the date column reads it
  for (const auto& c : cases) {
    SCOPED_TRACE(c.due);
    EXPECT_EQ(colourOf(makeTask({{"status", "pending"}, {"due", c.due}})), c.colour);
  }
}

TEST_F(ColorRules, ApplyColorBlendsOrReplaces) {
  Color color("underline red");
  applyColor(Color("on blue"), color, true);
  EXPECT_EQ(std::string(color), "underline red on blue");
  // With merging off the new colour replaces the old one entirely, so the underline and the blue
  // background go as well as the red.
  applyColor(Color("green"), color, false);
  EXPECT_EQ(std::string(color), "green");
}

TEST_F(ColorRules, RebuildingStartsAfresh) {
  build({{"color.tagged", "red"}, {"rule.precedence.color", "tagged"}});
  EXPECT_EQ(colourOf(makeTask({{"tags", "a"}})), "red");
  // The second build drops color.tagged but still names it in the precedence list. A table that
  // kept its earlier entries would go on colouring the tagged task red.
  build({{"rule.precedence.color", "tagged"}});
  EXPECT_TRUE(gsColor.empty());
  EXPECT_EQ(colourOf(makeTask({{"tags", "a"}})), "");
}
