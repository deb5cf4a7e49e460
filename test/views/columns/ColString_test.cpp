/*
 * Checks the string column, which works on plain text cells instead of task attributes: the specs
 * and labels it takes, the widths a text asks for and the lines it draws. The make helper builds a
 * configured column from a spec such as string.right, and the tables then hand texts to measure
 * and render and compare the results. The left and right styles wrap, pad and colour, while the
 * fixed styles keep a text such as Hello world on one line. Widths count what shows on screen, so
 * colour escapes take no room.
 */
#include "views/columns/ColString.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/Config.h"
#include "app/Context.h"
#include "support/ColumnTesting.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

const std::string kRed = Color("red").colorize("red");  // "red" with its own escapes

class StringColumn : public ColumnTest {
 protected:
  static std::unique_ptr<Column> make(const std::string& spec, const std::string& label = "") {
    return configure(std::make_unique<ColumnString>(), spec, label);
  }
};

}  // namespace

TEST_F(StringColumn, Configuration) {
  ColumnString column;
  EXPECT_EQ(column.name(), "string");
  EXPECT_EQ(column.type(), "string");
  EXPECT_EQ(column.label(), "");
  EXPECT_TRUE(column.modifiable());
  EXPECT_EQ(column.styles(), (Lines{"left", "right", "left_fixed", "right_fixed"}));
  EXPECT_EQ(column.examples(), (Lines{"Hello (wrapped)           ", "           Hello (wrapped)",
                                      "Hello (no-wrap)           ", "           Hello (no-wrap)"}));
}

TEST_F(StringColumn, FactoryTakesTheReportTextAsLabel) {
  auto column = make("string.right", "Count");
  EXPECT_EQ(column->label(), "Count");
  EXPECT_EQ(render(*column, "7", 5), (Lines{"    7"}));
  EXPECT_EQ(make("string", "Name")->label(), "Name");
}

TEST_F(StringColumn, UnknownStyleIsRefusedWhenMade) {
  // The bad style is reported while the column is being made, before any text is measured with it.
  EXPECT_EQ(thrown([&] { make("string.center"); }), "Unrecognized column format 'string.center'");
}

// For the wrapping styles the minimum is the longest word and the ideal is the longest line,
// trailing blank included: "abcdefgh \nab" gives 8 and 9. The accented word counts 4 although it
// takes 5 bytes. The fixed styles do not break the text, so both numbers are its full width, 11
// for Hello world.
TEST_F(StringColumn, MeasurePerStyle) {
  struct Case {
    const char* spec;
    std::string text;
    unsigned int minimum;
    unsigned int ideal;
  } cases[] = {
      {"string", "Hello world", 5, 11},          {"string.left", "abcdefgh \nab", 8, 9},
      {"string.right", "Hello world", 5, 11},    {"string.left", "caf\xc3\xa9 ok", 4, 7},
      {"string.left", "a " + kRed, 3, 5},        {"string.left_fixed", "Hello world", 11, 11},
      {"string.right_fixed", kRed + "  ", 5, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec + std::string(" of ") + c.text);
    EXPECT_EQ(measure(*make(c.spec), c.text), std::make_pair(c.minimum, c.ideal));
  }
  for (const char* spec :
       {"string.left", "string.right", "string.left_fixed", "string.right_fixed"}) {
    SCOPED_TRACE(spec);
    EXPECT_EQ(measure(*make(spec), ""), std::make_pair(0u, 0u));
  }
}

// Padding is worked out from the visible width: coloured red followed by ab is 5 wide, so a width
// of 12 puts 7 blanks in front. A word too long for its line gives up the last column to a hyphen,
// which is why abcdef at width 4 becomes "abc-" and "def ".
TEST_F(StringColumn, RenderPerStyle) {
  struct Case {
    const char* spec;
    std::string text;
    int width;
    Lines lines;
  } cases[] = {
      {"string.left", "Hello world", 5, {"Hello", "world"}},
      {"string", "Hello world", 7, {"Hello  ", "world  "}},
      {"string.right", "Hello world", 7, {"  Hello", "  world"}},
      {"string.left_fixed", "Hello world", 11, {"Hello world"}},
      {"string.left_fixed", "Hello world", 13, {"Hello world  "}},
      {"string.right_fixed", "Hello world", 13, {"  Hello world"}},
      {"string.left_fixed", kRed, 5, {kRed + "  "}},
      {"string.right_fixed", kRed, 5, {"  " + kRed}},
      // Narrower than the text, which the tables never ask for: the text comes back whole.
      {"string.left_fixed", "Hello world", 5, {"Hello world"}},
      {"string.right_fixed", "Hello world", 5, {"Hello world"}},
      {"string.left", "", 5, {}},
      // One plain line that fits is drawn whole; anything else is wrapped.
      {"string.left", "Hello", 5, {"Hello"}},
      {"string.right", "Hi", 5, {"   Hi"}},
      {"string.left", " ab ", 5, {" ab  "}},
      {"string.right", "ab ", 3, {"ab "}},
      {"string.left", "Hello world", 11, {"Hello world"}},
      {"string.left", "Hello world", 10, {"Hello     ", "world     "}},
      {"string.right", "ab\ncd", 3, {" ab", " cd"}},
      {"string.left", "ab\n", 3, {"ab "}},
      {"string.left", "a\tb", 3, {"a\tb  "}},  // a tab counts -1
      {"string.left", "caf\xc3\xa9", 5, {"caf\xc3\xa9 "}},
      {"string.right", kRed + "ab", 12, {"       " + kRed + "ab"}},
      {"string.left", "abcdef", 4, {"abc-", "def "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec + std::string(" of ") + c.text);
    EXPECT_EQ(render(*make(c.spec), c.text, c.width), c.lines);
  }
}

// The wrapping styles colour the line after padding it, so the blanks are green too. The fixed
// styles pass the text's own escapes through, add plain blanks and drop the cell colour.
TEST_F(StringColumn, WrappingStylesApplyTheCellColourAndFixedStylesDoNot) {
  const Color green("green");
  EXPECT_EQ(render(*make("string.left"), "ab", 4, green), (Lines{green.colorize("ab  ")}));
  EXPECT_EQ(render(*make("string.right"), "ab", 4, green), (Lines{green.colorize("  ab")}));
  EXPECT_EQ(render(*make("string.left_fixed"), kRed, 4, green), (Lines{kRed + " "}));
  EXPECT_EQ(render(*make("string.right_fixed"), kRed, 4, green), (Lines{" " + kRed}));
}

TEST_F(StringColumn, TaskFormsDrawNothing) {
  Task task;
  task.set("description", "x");
  auto column = make("string");
  // Both start at zero because a task form that leaves them alone would otherwise have the
  // comparison read indeterminate values.
  unsigned int minimum = 0, ideal = 0;
  column->measure(task, minimum, ideal);
  EXPECT_EQ(std::make_pair(minimum, ideal), std::make_pair(0u, 0u));
  Lines lines;
  Color none;
  column->render(lines, task, 5, none);
  EXPECT_TRUE(lines.empty());
}
