/*
 * Checks the tags column, which turns the comma-separated tags attribute of a task into a sorted
 * list, a single indicator or a bracketed count. The tagged helper builds a task with given tags,
 * make builds a column from a spec, and measure and render are then compared per style. The style
 * also shortens the column's own label, and a task without the attribute gets no cell whatever the
 * style is.
 */
#include "views/columns/ColTags.h"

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

class TagsColumn : public ColumnTest {
 protected:
  static std::unique_ptr<Column> make(const std::string& spec) {
    return configure(std::make_unique<ColumnTags>(), spec, "list");
  }

  static Task tagged(const std::string& tags) {
    Task task;
    task.set("tags", tags);
    return task;
  }
};

}  // namespace

TEST_F(TagsColumn, Configuration) {
  // The "#" among the examples below comes from this setting, so it has to be in place before they
  // are read.
  context.config.set("tag.indicator", "#");
  ColumnTags column;
  EXPECT_EQ(column.name(), "tags");
  EXPECT_EQ(column.type(), "string");
  EXPECT_EQ(column.label(), "Tags");
  EXPECT_TRUE(column.modifiable());
  EXPECT_FALSE(column.is_uda());
  EXPECT_EQ(column.styles(), (Lines{"list", "indicator", "count"}));
  EXPECT_EQ(column.examples(), (Lines{"home @chore next", "#", "[2]"}));
}

// The label is cut to the width of the cell: an indicator of "++" leaves "Ta", an empty one leaves
// nothing, and five characters keep all four letters. The count style cuts to three, the width of
// "[2]".
TEST_F(TagsColumn, StyleShortensOnlyTheOwnLabel) {
  struct Case {
    const char* spec;
    const char* indicator;
    const char* label;
  } cases[] = {
      {"tags", "+", "Tags"},
      {"tags.list", "+", "Tags"},
      {"tags.indicator", "+", "T"},
      {"tags.indicator", "++", "Ta"},
      {"tags.indicator", "+++++", "Tags"},
      {"tags.indicator", "", ""},
      {"tags.count", "+", "Tag"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec + std::string(" with ") + c.indicator);
    context.config.set("tag.indicator", c.indicator);
    EXPECT_EQ(make(c.spec)->label(), c.label);
  }

  // The label is set before the style here, so setStyle gets its chance to shorten it and must
  // leave a foreign label whole.
  ColumnTags relabelled;
  relabelled.setLabel("Labels");
  relabelled.setStyle("count");
  EXPECT_EQ(relabelled.label(), "Labels");

  // The opposite order: a label given after the style has done its shortening is kept as it is.
  auto configured = make("tags.indicator");
  configured->setLabel("Marked");
  EXPECT_EQ(configured->label(), "Marked");
}

// Tags are sorted before drawing, capitals first, so "B,a,C" becomes "B C a". The three words need
// 6 + 1 + 4 + 1 + 4 = 16 columns on one line and 6 for the longest. An attribute that is present
// but empty still counts as "[0]", unlike a missing one.
TEST_F(TagsColumn, MeasureAndRenderPerStyle) {
  struct Case {
    const char* spec;
    const char* tags;
    unsigned int minimum;
    unsigned int ideal;
    int width;
    Lines lines;
  } cases[] = {
      {"tags", "next,home,errand", 6, 16, 18, {"errand home next  "}},
      {"tags.default", "next,home,errand", 6, 16, 16, {"errand home next"}},
      {"tags.list", "next,home,errand", 6, 16, 11, {"errand home", "next       "}},
      {"tags.list", "solo", 4, 4, 6, {"solo  "}},
      {"tags.list", "", 0, 0, 4, {}},
      {"tags.list", "B,a,C", 1, 5, 5, {"B C a"}},
      {"tags.list", "caf\xc3\xa9,x", 4, 6, 7, {"caf\xc3\xa9 x "}},
      {"tags.indicator", "a,b", 1, 1, 3, {"  +"}},
      {"tags.count", "a,b", 3, 3, 4, {" [2]"}},
      {"tags.count", "", 3, 3, 3, {"[0]"}},
      {"tags.count", "a,b,c,d,e,f,g,h,i,j", 4, 4, 4, {"[10]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec + std::string(" of ") + c.tags);
    auto column = make(c.spec);
    Task task = tagged(c.tags);
    EXPECT_EQ(measure(*column, task), std::make_pair(c.minimum, c.ideal));
    EXPECT_EQ(render(*column, task, c.width), c.lines);
  }
}

TEST_F(TagsColumn, TaskWithoutTagsHasNoCellEvenInAnUnknownStyle) {
  ColumnTags unknown;
  // setStyle takes a name the column does not know without complaint; the missing attribute is
  // then noticed before the style is looked at.
  unknown.setStyle("foo");
  for (const char* spec : {"tags", "tags.indicator", "tags.count"}) {
    SCOPED_TRACE(spec);
    Task task;
    auto column = make(spec);
    EXPECT_EQ(measure(*column, task), std::make_pair(0u, 0u));
    EXPECT_TRUE(render(*column, task, 5).empty());
  }
  Task task;
  EXPECT_EQ(measure(unknown, task), std::make_pair(0u, 0u));
}

// Measuring is where the unknown style surfaces; rendering the same task leaves the lines empty
// without an error.
TEST_F(TagsColumn, UnknownStyleFailsOnATaskWithTagsAndDrawsNothing) {
  ColumnTags column;
  column.setStyle("foo");
  Task task = tagged("home");
  EXPECT_EQ(thrown([&] { measure(column, task); }), "Unrecognized column format 'tags.foo'");
  EXPECT_TRUE(render(column, task, 5).empty());
}

TEST_F(TagsColumn, LinesAreColouredWithTheirPadding) {
  const Color red("red");
  struct Case {
    const char* spec;
    const char* plain;
  } cases[] = {
      {"tags", "a b  "},
      {"tags.indicator", "    +"},
      {"tags.count", "  [2]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    auto column = make(c.spec);
    Task task = tagged("b,a");
    EXPECT_EQ(render(*column, task, 5, red), (Lines{red.colorize(c.plain)}));
  }
}

// With hyphens a line of 5 holds four letters and the hyphen; without them it holds five letters.
// A new column is made after each change of the setting.
TEST_F(TagsColumn, OverlongTagIsHyphenatedByTheSetting) {
  Task task = tagged("abcdefgh");
  context.config.set("hyphenate", "on");
  EXPECT_EQ(render(*make("tags"), task, 5), (Lines{"abcd-", "efgh "}));
  context.config.set("hyphenate", "off");
  EXPECT_EQ(render(*make("tags"), task, 5), (Lines{"abcde", "fgh  "}));
}
