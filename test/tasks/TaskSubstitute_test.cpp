/*
 * Checks text substitution in a task's description and annotations, as literal text and as a
 * regular expression. The tests build a task, call substitute with a search text, a replacement
 * and flags, and compare the stored texts afterwards. The mode and case switches are static
 * members of Task, so they act on every task and must be set before the call. Failures are checked
 * for their message and for leaving the task as it was.
 */
#include <gtest/gtest.h>

#include <map>

#include "foundation/RX.h"
#include "support/Thrown.h"
#include "tasks/Task.h"

namespace {

// Sets the two process-wide switches for one test and puts them back after.
class TaskSubstitute : public ::testing::Test {
 protected:
  // Literal and case-sensitive matching is the state the other tests start from; several of them
  // rely on it without setting either switch.
  void TearDown() override {
    Task::regex = false;
    Task::searchCaseSensitive = true;
  }

  // The stale mark is cleared last, after the setters have run, so that a mark found later must
  // come from substitute.
  static Task make(const std::string& description,
                   const std::map<std::string, std::string>& annotations = {}) {
    Task task;
    task.setRaw("description", description);
    task.setAnnotations(annotations);
    task.urgencyStale = false;
    return task;
  }

  // Returns the message of the exception and leaves the comparing to the caller. The task is taken
  // by reference so that the caller can then check that it is unchanged.
  static std::string expectFailure(Task& task, const std::string& from, const std::string& to,
                                   const std::string& flags) {
    return thrown([&] { task.substitute(from, to, flags); });
  }
};

const std::string kLoopMessage =
    "Terminated substitution because more than 1000 changes were made - infinite loop "
    "protection.";

}  // namespace

TEST_F(TaskSubstitute, DescriptionInBothModes) {
  // Replaced text is not searched again: "aaa" with a to aa gives six letters, not an endless run.
  // An empty search text without "g" matches once, at the front, giving "Xabc". The "." rows show
  // the modes apart: literally it matches just the dot, as a pattern it matches the first
  // character.
  const struct {
    bool regex;
    const char* description;
    const char* from;
    const char* to;
    // A "g" anywhere in the flags makes the change global, as the "xgx" row shows.
    const char* flags;
    const char* expected;
  } cases[] = {
      {false, "a b a", "a", "xyz", "g", "xyz b xyz"},
      {false, "a b a", "a", "xyz", "", "xyz b a"},
      {false, "aaa", "a", "aa", "g", "aaaaaa"},
      {false, "a.c abc", ".", "-", "g", "a-c abc"},
      {false, "abc", "", "X", "", "Xabc"},
      {false, "abc", "abc", "", "g", ""},
      {false, "one two", "two", "three", "xgx", "one three"},
      {true, "caaat", "a+", "b", "", "cbt"},
      {true, "a b a", "a", "xyz", "g", "xyz b xyz"},
      {true, "aaa", "a", "aa", "g", "aaaaaa"},
      {true, "ab ab ab", "b", "", "g", "a a a"},
      {true, "a.c abc", ".", "-", "", "-.c abc"},
      {true, "x1 y22 z333", "[0-9]+", "#", "g", "x# y# z#"},
      {true, "ab", "^", ">", "", ">ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.regex ? "regex " : "literal ") + c.description + " /" + c.from +
                 "/" + c.to + "/" + c.flags);
    Task::regex = c.regex;
    Task task = make(c.description);
    task.substitute(c.from, c.to, c.flags);
    EXPECT_EQ(task.get("description"), c.expected);
  }
}

TEST_F(TaskSubstitute, CaseInsensitiveInBothModes) {
  Task::searchCaseSensitive = false;
  for (bool regex : {false, true}) {
    SCOPED_TRACE(regex ? "regex" : "literal");
    Task::regex = regex;
    Task task = make("abc AbC ABX");
    task.substitute("ABC", "z", "g");
    EXPECT_EQ(task.get("description"), "z z ABX");
  }
  Task::searchCaseSensitive = true;
  // The loop above leaves regex mode on, so this case-sensitive check runs with patterns.
  Task task = make("abc ABC");
  task.substitute("ABC", "z", "g");
  EXPECT_EQ(task.get("description"), "abc z");
}

TEST_F(TaskSubstitute, NotGlobalChangesTheFirstAnnotationThatMatches) {
  for (bool regex : {false, true}) {
    SCOPED_TRACE(regex ? "regex" : "literal");
    Task::regex = regex;
    // The description is tried first, then the annotations in key order. The first text that
    // matches gets one change, at its first occurrence, and the rest stay as they are.
    Task task =
        make("nothing here",
             {{"annotation_100", "no"}, {"annotation_200", "hit hit"}, {"annotation_300", "hit"}});
    task.substitute("hit", "HIT", "");
    EXPECT_EQ(task.get("description"), "nothing here");
    EXPECT_EQ(task.get("annotation_100"), "no");
    EXPECT_EQ(task.get("annotation_200"), "HIT hit");
    EXPECT_EQ(task.get("annotation_300"), "hit");
    // The annotations keep their number, and a real change marks the urgency for recalculation.
    EXPECT_EQ(task.annotationCount, 3);
    EXPECT_TRUE(task.urgencyStale);
  }
}

TEST_F(TaskSubstitute, NotGlobalStopsAtTheDescription) {
  // The match in the description uses up the single change, so the annotation keeps its text.
  Task task = make("hit", {{"annotation_100", "hit"}});
  task.substitute("hit", "HIT", "");
  EXPECT_EQ(task.get("description"), "HIT");
  EXPECT_EQ(task.get("annotation_100"), "hit");
}

TEST_F(TaskSubstitute, GlobalChangesEveryText) {
  for (bool regex : {false, true}) {
    SCOPED_TRACE(regex ? "regex" : "literal");
    Task::regex = regex;
    Task task =
        make("x x", {{"annotation_100", "x"}, {"annotation_200", "y"}, {"annotation_300", "xx"}});
    task.substitute("x", "z", "g");
    EXPECT_EQ(task.get("description"), "z z");
    EXPECT_EQ(task.get("annotation_100"), "z");
    EXPECT_EQ(task.get("annotation_200"), "y");
    EXPECT_EQ(task.get("annotation_300"), "zz");
  }
}

TEST_F(TaskSubstitute, NoMatchLeavesTheTaskUntouched) {
  for (bool regex : {false, true}) {
    SCOPED_TRACE(regex ? "regex" : "literal");
    Task::regex = regex;
    Task task = make("abc", {{"annotation_100", "def"}});
    // An arbitrary value that shows the cached urgency survives a substitution that finds nothing.
    task.cachedUrgency = 3.0f;
    const Task before = task;
    task.substitute("zzz", "y", "g");
    EXPECT_EQ(task.data, before.data);
    EXPECT_FALSE(task.urgencyStale);
    EXPECT_EQ(task.cachedUrgency, 3.0f);
  }
}

TEST_F(TaskSubstitute, ReplacementIsNotUnescapedAgain) {
  // In memory the replacement holds a backslash followed by t and another followed by n. Both must
  // arrive as typed, not as a tab and a newline, and backslashes already stored must survive a
  // change elsewhere in the text.
  Task task = make("path X", {{"annotation_100", "X"}});
  task.substitute("X", "C:\\temp\\n", "g");
  EXPECT_EQ(task.get("description"), "path C:\\temp\\n");
  EXPECT_EQ(task.get("annotation_100"), "C:\\temp\\n");

  Task stored = make("C:\\temp a");
  stored.substitute("a", "b", "");
  EXPECT_EQ(stored.get("description"), "C:\\temp b");
}

TEST_F(TaskSubstitute, LiteralLoopGuard) {
  // Exactly 1000 changes are allowed; the 1001st throws.
  Task ok = make(std::string(1000, 'a'));
  ok.substitute("a", "b", "g");
  EXPECT_EQ(ok.get("description"), std::string(1000, 'b'));

  Task tooMany = make(std::string(1001, 'a'), {{"annotation_1", "a"}});
  const Task before = tooMany;
  EXPECT_EQ(expectFailure(tooMany, "a", "b", "g"), kLoopMessage);
  // The changes are not kept when the limit is hit, so neither the description nor the annotation
  // is left half done.
  EXPECT_EQ(tooMany.data, before.data);
  EXPECT_FALSE(tooMany.urgencyStale);

  // An empty search text matches without using up any characters, so with "g" the limit is what
  // ends the search.
  Task empty = make("abc");
  EXPECT_EQ(expectFailure(empty, "", "x", "g"), kLoopMessage);
  EXPECT_EQ(empty.get("description"), "abc");
}

TEST_F(TaskSubstitute, LoopGuardCountsAnnotationsTogether) {
  // 1000 in the description and 1000 across the annotations are each within the limit.
  Task ok = make(std::string(1000, 'a'), {{"annotation_1", std::string(600, 'a')},
                                          {"annotation_2", std::string(400, 'a')}});
  ok.substitute("a", "b", "g");
  EXPECT_EQ(ok.get("annotation_2"), std::string(400, 'b'));

  // The annotations share one count: 600 and 401 make 1001, though neither exceeds the limit
  // alone. By then the first annotation has been gone through, yet it too must keep its old text.
  Task tooMany =
      make("", {{"annotation_1", std::string(600, 'a')}, {"annotation_2", std::string(401, 'a')}});
  const Task before = tooMany;
  EXPECT_EQ(expectFailure(tooMany, "a", "b", "g"), kLoopMessage);
  EXPECT_EQ(tooMany.data, before.data);
}

TEST_F(TaskSubstitute, RegexHasNoLimit) {
  Task::regex = true;
  // 1500 matches, well past the literal limit of 1000, are all replaced in regex mode.
  Task task = make(std::string(1500, 'a'));
  task.substitute("a", "b", "g");
  EXPECT_EQ(task.get("description"), std::string(1500, 'b'));
}

TEST_F(TaskSubstitute, BadPatternLeavesTheTaskUnchanged) {
  Task::regex = true;
  Task task = make("abc");
  const Task before = task;
  // The pattern compiler's own text, whatever the C library words it as.
  EXPECT_EQ(thrown([&] { task.substitute("(", "x", "g"); }), thrown([] { RX bad("(", true); }));
  EXPECT_EQ(task.data, before.data);
}
