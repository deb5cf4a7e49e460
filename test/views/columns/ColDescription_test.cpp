/*
 * Checks how the description column lays out a task's text and its annotations in each style. The
 * fixture fixes the clock and prepares one task with two annotations and one without; the tests
 * build a column through the factory, measure it, and render it at chosen widths. Settings for
 * indent, date format and hyphenation are changed before the column is made, so that the new
 * column works with them. Later tests cover truncation with accented and double-width characters.
 */
#include "views/columns/ColDescription.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/clock.h"
#include "foundation/utf8.h"
#include "support/ColumnTesting.h"
#include "support/TestEnv.h"
#include "tasks/Task.h"
#include "views/Color.h"

namespace {

constexpr time_t kFirst = 1426932000;   // 2015-03-21 10:00:00 UTC
constexpr time_t kSecond = 1427023800;  // 2015-03-22 11:30:00 UTC

class DescriptionColumn : public ColumnTest {
 protected:
  void SetUp() override {
    ColumnTest::SetUp();
    // The clock stands one hour after the second annotation, still on 22 March, which is the date
    // the column's examples print as 22.03.
    setNowForTesting(kSecond + 3600);
    plain.set("description", "Buy milk");
    annotated.set("description", "Buy milk");
    // The number in the key is the annotation's time in epoch seconds, and the date drawn before
    // the note comes from it.
    annotated.setAnnotations({{"annotation_" + std::to_string(kFirst), "two litres"},
                              {"annotation_" + std::to_string(kSecond), "semi-skimmed"}});
  }

  static std::unique_ptr<Column> make(const std::string& spec) { return fromFactory(spec, "list"); }

  Task plain;
  Task annotated;
};

}  // namespace

TEST_F(DescriptionColumn, Configuration) {
  ColumnDescription column;
  EXPECT_EQ(column.name(), "description");
  EXPECT_EQ(column.type(), "string");
  EXPECT_EQ(column.label(), "Description");
  EXPECT_EQ(column.styles(),
            (Lines{"combined", "desc", "oneline", "truncated", "count", "truncated_count"}));
  EXPECT_TRUE(column.modifiable());
  EXPECT_FALSE(column.is_uda());
}

// The date format has to be set before the constructor runs, because the examples are built there.
TEST_F(DescriptionColumn, ExamplesUseTheAnnotationFormatAtConstruction) {
  context.config.set("dateformat.annotation", "D.M");
  ColumnDescription column;
  const std::string d = "Move your clothes down on to the lower peg";
  const Lines& examples = column.examples();
  ASSERT_EQ(examples.size(), 6u);
  EXPECT_EQ(examples[0], d + "\n  22.03 Immediately before your lunch"
                             "\n  22.03 If you are playing in the match this afternoon"
                             "\n  22.03 Before you write your letter home"
                             "\n  22.03 If you're not getting your hair cut");
  EXPECT_EQ(examples[1], d);
  EXPECT_EQ(examples[2], d + " 22.03 Immediately before your lunch"
                             " 22.03 If you are playing in the match this afternoon"
                             " 22.03 Before you write your letter home"
                             " 22.03 If you're not getting your hair cut");
  // The first 20 characters are kept and followed by the three dots.
  EXPECT_EQ(examples[3], "Move your clothes do...");
  EXPECT_EQ(examples[4], d + " [4]");
  EXPECT_EQ(examples[5], "Move your clothes do... [4]");
}

TEST_F(DescriptionColumn, MeasureByStyle) {
  // L is 10 (Y-M-D), the indent 2; "semi-skimmed" is 12 wide and "Buy milk" 8.
  struct Case {
    const char* style;
    std::pair<unsigned int, unsigned int> annotatedWidths;
    std::pair<unsigned int, unsigned int> plainWidths;
  };
  // With annotations the combined minimum is indent plus date, 2 + 10 = 12, and the ideal adds a
  // space and the longest note: 12 + 1 + 12 = 25. Oneline adds everything up: 8 + (1 + 10 + 1 +
  // 10) + (1 + 10 + 1 + 12) = 54. Count adds " [2]" to the 8 of the description, giving 12.
  const Case cases[] = {
      {"default", {12, 25}, {4, 8}},
      {"combined", {12, 25}, {4, 8}},
      {"desc", {4, 8}, {4, 8}},
      {"oneline", {4, 54}, {4, 8}},
      {"truncated", {4, 8}, {4, 8}},
      {"count", {4, 12}, {4, 8}},
      {"truncated_count", {4, 12}, {4, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    auto column = make(std::string("description.") + c.style);
    EXPECT_EQ(measure(*column, annotated), c.annotatedWidths);
    EXPECT_EQ(measure(*column, plain), c.plainWidths);
  }
}

TEST_F(DescriptionColumn, RenderByStyle) {
  struct Case {
    const char* style;
    int width;
    Lines lines;
  };
  // At width 7 the dots take 3 columns and leave 4 for "Buy ". In truncated_count the " [2]" is
  // set aside first, so width 11 leaves the same 7 columns for the text. Oneline wraps after "two"
  // because "litres" would bring the line to 30 columns.
  const Case cases[] = {
      {"default",
       25,
       {"Buy milk                 ", "  2015-03-21 two litres  ", "  2015-03-22 semi-skimmed"}},
      {"combined",
       25,
       {"Buy milk                 ", "  2015-03-21 two litres  ", "  2015-03-22 semi-skimmed"}},
      {"desc", 10, {"Buy milk  "}},
      {"oneline",
       26,
       {"Buy milk 2015-03-21 two   ", "litres 2015-03-22         ", "semi-skimmed              "}},
      {"count", 12, {"Buy milk [2]"}},
      {"truncated", 10, {"Buy milk  "}},
      {"truncated", 7, {"Buy ..."}},
      {"truncated_count", 12, {"Buy milk [2]"}},
      {"truncated_count", 11, {"Buy ... [2]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.style) + " " + std::to_string(c.width));
    EXPECT_EQ(render(*make(std::string("description.") + c.style), annotated, c.width), c.lines);
  }
}

// A task with no annotations gets no "[0]" behind its description, so the counting styles show
// just the text.
TEST_F(DescriptionColumn, WithoutAnnotationsTheStylesAgree) {
  for (const char* style : {"combined", "desc", "oneline", "count"}) {
    SCOPED_TRACE(style);
    EXPECT_EQ(render(*make(std::string("description.") + style), plain, 10), Lines{"Buy milk  "});
  }
  EXPECT_EQ(render(*make("description.truncated_count"), plain, 8), Lines{"Buy milk"});
}

// The description's line is kept even when it is empty, so the annotation is still drawn on the
// second line. Width 17 is exactly indent 2, date 10, a space and the 4 of "note".
TEST_F(DescriptionColumn, ATaskWithoutDescriptionStartsWithABlankLine) {
  Task bare;
  bare.setAnnotations({{"annotation_" + std::to_string(kFirst), "note"}});
  EXPECT_EQ(render(*make("description"), bare, 17),
            (Lines{"                 ", "  2015-03-21 note"}));
}

// The colour starts and ends on each line, with the padding inside it, so no colour runs into a
// neighbouring cell.
TEST_F(DescriptionColumn, LinesAreColouredOneByOne) {
  EXPECT_EQ(
      render(*make("description"), annotated, 25, Color("red")),
      (Lines{"\033[31mBuy milk                 \033[0m", "\033[31m  2015-03-21 two litres  \033[0m",
             "\033[31m  2015-03-22 semi-skimmed\033[0m"}));
}

TEST_F(DescriptionColumn, IndentAndAnnotationDateFormatComeFromTheSettings) {
  context.config.set("indent.annotation", "4");
  context.config.set("dateformat.annotation", "D.M");
  auto column = make("description");
  // D.M makes the date 5 wide, so the minimum is 4 + 5 = 9 and the ideal 9 + 1 + 12 = 22.
  EXPECT_EQ(measure(*column, annotated), std::make_pair(9u, 22u));
  EXPECT_EQ(render(*column, annotated, 22),
            (Lines{"Buy milk              ", "    21.03 two litres  ", "    22.03 semi-skimmed"}));
}

TEST_F(DescriptionColumn, ANegativeIndentCountsAsNone) {
  context.config.set("indent.annotation", "-3");
  auto column = make("description");
  // With the indent taken as 0 the widths are 10 and 10 + 1 + 12 = 23.
  EXPECT_EQ(measure(*column, annotated), std::make_pair(10u, 23u));
  EXPECT_EQ(
      render(*column, annotated, 23),
      (Lines{"Buy milk               ", "2015-03-21 two litres  ", "2015-03-22 semi-skimmed"}));
}

// A hyphen takes one of the 8 columns, so the 20 letters split as 7, 7 and 6; without hyphens they
// split as 8, 8 and 4. The column is made anew after the setting changes.
TEST_F(DescriptionColumn, HyphenationFollowsTheSetting) {
  Task task;
  task.set("description", "Supercalifragilistic");
  EXPECT_EQ(render(*make("description.desc"), task, 8),
            (Lines{"Superca-", "lifragi-", "listic  "}));
  context.config.set("hyphenate", "off");
  EXPECT_EQ(render(*make("description.desc"), task, 8),
            (Lines{"Supercal", "ifragili", "stic    "}));
}

TEST_F(DescriptionColumn, TruncationKeepsWholeCharactersAndFillsTheWidth) {
  Task task;
  task.set("description", "Café naïve résumé");
  struct Case {
    const char* style;
    int width;
    const char* line;
  };
  // Widths count characters, not bytes: the whole text is 17 wide, and at 16 the dots leave room
  // for 13 characters, up to "ré".
  const Case cases[] = {
      {"truncated", 17, "Café naïve résumé"},
      {"truncated", 16, "Café naïve ré..."},
      {"truncated", 7, "Café..."},
      {"truncated", 6, "Caf..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width));
    const Lines lines = render(*make(std::string("description.") + c.style), task, c.width);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.line);
    EXPECT_EQ(utf8_width(lines[0]), static_cast<unsigned int>(c.width));
  }

  Task wide;
  wide.set("description", "日本語の本");
  // Each of these characters is two columns wide. The dots leave 5 columns, which hold two
  // characters but not a third, and the odd column is filled with a blank at the end.
  EXPECT_EQ(render(*make("description.truncated"), wide, 8), Lines{"日本... "});
}

TEST_F(DescriptionColumn, TruncatedCountWithTwelveAnnotationsFillsTheColumnExactly) {
  Task task;
  task.set("description", "Prepare the quarterly report for the board");
  std::map<std::string, std::string> notes;
  // Each note gets its own second, since equal keys would overwrite one another in the map.
  for (int i = 0; i < 12; ++i)
    notes["annotation_" + std::to_string(kFirst + i)] = "note " + std::to_string(i);
  task.setAnnotations(notes);
  const Lines lines = render(*make("description.truncated_count"), task, 20);
  // " [12]" takes 5 of the 20 columns and the dots 3, which leaves 12 for "Prepare the ".
  EXPECT_EQ(lines, Lines{"Prepare the ... [12]"});
  // The ideal is 42 for the description plus 5 for the count. The minimum is 4 although the
  // longest word has 9 letters, since this style cuts the text instead of wrapping it.
  EXPECT_EQ(measure(*make("description.truncated_count"), task), std::make_pair(4u, 47u));
  // Narrower than the count text: the count stays whole behind the ellipsis.
  EXPECT_EQ(render(*make("description.truncated_count"), task, 4), Lines{"... [12]"});
}
