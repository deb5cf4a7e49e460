/*
 * Checks what the columns share: the two factories, the header, the wrapping helper and the
 * reading of attribute values. One factory fills a map with the registered columns and queues
 * errors about user-defined attributes; the other makes a single column from a spec of name and
 * style. The later tests compare fast paths with plain ones: wrapping in one pass against separate
 * steps, a cell drawn from its kept text against one drawn from the task, and a walk along the
 * attributes against a map search. Configuration and context are global, so the fixtures set them
 * up before each test.
 */
#include "views/columns/Column.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "support/ColumnTesting.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/AttributeValue.h"
#include "tasks/Task.h"
#include "views/Color.h"
#include "views/columns/ColDate.h"
#include "views/columns/ColDescription.h"
#include "views/columns/ColUDA.h"

namespace {

// The map holds raw pointers and owns the columns behind them. Emptying it after the deletes
// leaves no dangling pointer, so a second call does nothing.
void clearRegistry(std::map<std::string, Column*>& registry) {
  for (auto& entry : registry) delete entry.second;
  registry.clear();
}

class ColumnRegistry : public ::testing::Test {
 protected:
  void SetUp() override { resetContext(); }
  // This also runs after a failed assertion or an error caught from the factory, so columns
  // registered up to that point are still freed.
  void TearDown() override {
    clearRegistry(registry);
    resetContext();
  }
  std::map<std::string, Column*> registry;
};

class ColumnFactory : public ColumnTest {
 protected:
  static std::unique_ptr<Column> make(const std::string& spec, const std::string& report = "") {
    return fromFactory(spec, report);
  }
};

class ColumnHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    context.determineColorUse = false;
    context.verbosity = {"label"};
  }
  void TearDown() override { resetContext(); }

  // Draws the header of a due column at width 6, with its label replaced by the given one. The
  // test has to choose context.useColor first, as it decides between one and two lines.
  std::vector<std::string> header(const std::string& label, const Color& color = Color()) {
    std::unique_ptr<Column> column(new ColumnDue());
    column->setLabel(label);
    std::vector<std::string> lines;
    column->renderHeader(lines, 6, color);
    return lines;
  }
};

}  // namespace

TEST_F(ColumnRegistry, BuiltInsAndPriorityWithTheBuiltInSettings) {
  // The priority column is itself user-defined and comes from these default settings; the other
  // names are built in. The map keeps its keys sorted, so the expected names are in alphabetical
  // order.
  context.config.setDefaults();
  Column::factory(registry);
  std::vector<std::string> names;
  for (const auto& entry : registry) names.push_back(entry.first);
  EXPECT_EQ(names,
            (std::vector<std::string>{
                "depends", "description", "due",    "end",      "entry",   "id",    "imask",
                "mask",    "modified",    "parent", "priority", "project", "recur", "scheduled",
                "start",   "status",      "tags",   "until",    "urgency", "uuid",  "wait"}));
  for (const auto& entry : registry) EXPECT_EQ(entry.second->name(), entry.first);

  EXPECT_EQ(registry.at("due")->type(), "date");
  EXPECT_EQ(registry.at("urgency")->type(), "numeric");
  EXPECT_EQ(registry.at("end")->label(), "Completed");
  EXPECT_NE(dynamic_cast<ColumnStart*>(registry.at("start")), nullptr);
  EXPECT_NE(dynamic_cast<ColumnDescription*>(registry.at("description")), nullptr);
  for (const char* fixed : {"id", "imask", "mask", "parent", "uuid"})
    EXPECT_FALSE(registry.at(fixed)->modifiable()) << fixed;
  EXPECT_TRUE(registry.at("project")->modifiable());
  // The string column can be made by name but is not registered, as it draws plain text and
  // belongs to no attribute.
  EXPECT_FALSE(registry.count("string"));

  Column* priority = registry.at("priority");
  EXPECT_TRUE(priority->is_uda());
  EXPECT_EQ(priority->type(), "string");
  EXPECT_EQ(priority->label(), "Priority");
  // The last, empty entry is what makes an empty priority valid.
  EXPECT_EQ(dynamic_cast<ColumnUDA*>(priority)->values(),
            (std::vector<std::string>{"H", "M", "L", ""}));
  EXPECT_TRUE(context.errors.empty());
}

// The project column refuses empty text, unlike a user-defined attribute without a list of values,
// which accepts it.
TEST_F(ColumnRegistry, BaseValidationRefusesOnlyEmptyText) {
  Column::factory(registry);
  std::string empty;
  std::string text = "x";
  EXPECT_FALSE(registry.at("project")->validate(empty));
  EXPECT_TRUE(registry.at("project")->validate(text));
}

TEST_F(ColumnRegistry, NoColumnRewritesValues) {
  Column::factory(registry);
  for (const auto& entry : registry) {
    std::string value = "some value";
    EXPECT_FALSE(entry.second->can_modify()) << entry.first;
    EXPECT_EQ(entry.second->modify(value), "some value") << entry.first;
  }
}

// Filling the registry stops with an error on such a clash. Making a single column named due does
// not: there the built-in one simply wins.
TEST_F(ColumnRegistry, UdaWithBuiltInNameIsRefused) {
  context.config.set("uda.due.type", "string");
  EXPECT_EQ(thrown([&] { Column::factory(registry); }),
            "The UDA named 'due' is the same as a core attribute, and is not permitted.");
}

// A missing type is reported twice, once as missing and once because empty text is not one of the
// four supported types, yet the column is registered. "uda.x" has no part after the name, so it
// defines no attribute and is passed over without an error.
TEST_F(ColumnRegistry, UdaWithoutTypeIsRegisteredWithBothErrors) {
  context.config.set("uda.size.label", "Size");
  context.config.set("uda.x", "ignored");
  Column::factory(registry);
  ASSERT_TRUE(registry.count("size"));
  EXPECT_FALSE(registry.count("x"));
  EXPECT_EQ(registry.at("size")->type(), "");
  EXPECT_EQ(registry.at("size")->label(), "Size");
  EXPECT_EQ(context.errors,
            (std::vector<std::string>{
                "uda.size.type not found. The UDA 'size' must have a type specified.",
                "User defined attributes may only be of type 'string', 'date', 'duration' or "
                "'numeric'."}));
}

// The type is present here, so only the second of the two messages is queued, and the column keeps
// its unsupported type.
TEST_F(ColumnRegistry, UdaWithUnsupportedTypeQueuesOneError) {
  context.config.set("uda.done.type", "boolean");
  Column::factory(registry);
  EXPECT_EQ(registry.at("done")->type(), "boolean");
  EXPECT_EQ(context.errors,
            (std::vector<std::string>{"User defined attributes may only be of type 'string', "
                                      "'date', 'duration' or 'numeric'."}));
}

TEST_F(ColumnRegistry, UdaWithoutValuesAcceptsAnything) {
  context.config.set("uda.phone.type", "string");
  Column::factory(registry);
  for (std::string value : {"555-1234", ""}) EXPECT_TRUE(registry.at("phone")->validate(value));
}

TEST_F(ColumnFactory, SplitsTheSpecificationAtTheFirstDot) {
  auto due = make("due");
  EXPECT_EQ(due->name(), "due");
  EXPECT_EQ(due->label(), "Due");
  EXPECT_NE(dynamic_cast<ColumnDue*>(due.get()), nullptr);

  EXPECT_EQ(make("due.countdown")->label(), "Count");

  // The entry column takes any style, so the whole rest after the first dot shows up as one
  // style when a task is measured.
  auto entry = make("entry.b.c");
  Task task;
  task.set("entry", 1426932000LL);
  unsigned int minimum = 0, ideal = 0;
  EXPECT_EQ(thrown([&] { entry->measure(task, minimum, ideal); }),
            "Unrecognized column format 'entry.b.c'");
}

// The name is looked up before the style, so "foo.default" complains about the name. A dot with
// nothing after it asks for an empty style and is refused, not read as the default. Names are
// matched with their case, as "Due" shows.
TEST_F(ColumnFactory, RefusesUnknownStylesAndNames) {
  struct Case {
    const char* spec;
    const char* error;
  };
  const Case cases[] = {
      {"due.", "Unrecognized column format 'due.'"},
      {"due.foo", "Unrecognized column format 'due.foo'"},
      {"description.foo", "Unrecognized column format 'description.foo'"},
      {"priority.count", "Unrecognized column format 'priority.count'"},
      {"foo", "Unrecognized column name 'foo'."},
      {"foo.default", "Unrecognized column name 'foo'."},
      {"Due", "Unrecognized column name 'Due'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(thrown([&] { make(c.spec); }), c.error);
  }
}

TEST_F(ColumnFactory, MakesUserDefinedColumnsFromTheirSettings) {
  context.config.set("uda.foo.type", "numeric");
  context.config.set("uda.foo.label", "Foo");
  auto foo = make("foo");
  EXPECT_TRUE(foo->is_uda());
  EXPECT_EQ(foo->name(), "foo");
  EXPECT_EQ(foo->type(), "numeric");
  EXPECT_EQ(foo->label(), "Foo");
  EXPECT_NO_THROW(make("foo.indicator"));
}

// The same setting that makes the registry fail is ignored here, since the built-in names are
// tried before the configured ones.
TEST_F(ColumnFactory, BuiltInNamesWinOverUserDefinedOnes) {
  context.config.set("uda.string.type", "numeric");
  context.config.set("uda.due.type", "numeric");
  EXPECT_FALSE(make("string")->is_uda());
  EXPECT_EQ(make("due")->type(), "date");
}

// The format "d/m" gives five columns, as in 19/12, so a width of 5 shows that the report's format
// reached the column by the time it measures.
TEST_F(ColumnFactory, ReportIsSetBeforeTheStyle) {
  context.config.set("report.list.dateformat", "d/m");
  auto due = make("due.formatted", "list");
  Task task;
  task.set("due", 1426932000LL);
  unsigned int minimum = 0, ideal = 0;
  due->measure(task, minimum, ideal);
  EXPECT_EQ(minimum, 5u);
  EXPECT_EQ(ideal, 5u);
}

// A due column draws tasks, not text. Given text it leaves the widths at their starting zeros and
// adds no line, even though the text looks like a date.
TEST_F(ColumnFactory, BaseFormsOfTextCellsDoNothing) {
  auto due = make("due");
  unsigned int minimum = 0, ideal = 0;
  due->measure(std::string("2015-03-21"), minimum, ideal);
  EXPECT_EQ(minimum, 0u);
  EXPECT_EQ(ideal, 0u);
  std::vector<std::string> lines;
  Color none;
  due->render(lines, std::string("2015-03-21"), 10, none);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ColumnHeader, NoLinesWithoutALabelOrTheLabelToken) {
  context.useColor = false;
  EXPECT_TRUE(header("").empty());
  // A label of blanks and tabs counts as no label.
  EXPECT_TRUE(header(" \t ").empty());
  context.verbosity = {"blank"};
  EXPECT_TRUE(header("Due").empty());
}

TEST_F(ColumnHeader, LabelAndHyphensWithoutUnderlining) {
  struct Case {
    bool color;
    const char* underline;
  };
  // Underlining needs both colour and the setting; each case lacks one of them, and both fall back
  // to a row of hyphens.
  for (const Case c : {Case{false, "yes"}, Case{true, "no"}}) {
    SCOPED_TRACE(c.underline);
    context.useColor = c.color;
    context.config.set("fontunderline", c.underline);
    EXPECT_EQ(header("Due"), (std::vector<std::string>{"Due   ", "------"}));
  }
  // The setting is still "no" from the last round of the loop, which is why switching colour on
  // does not bring underlining. Label and hyphens each get their own pair of escapes.
  context.useColor = true;
  EXPECT_EQ(header("Due", Color("red")),
            (std::vector<std::string>{"\033[31mDue   \033[0m", "\033[31m------\033[0m"}));
}

TEST_F(ColumnHeader, OneUnderlinedLineWithColourAndUnderlining) {
  context.useColor = true;
  context.config.set("fontunderline", "yes");
  EXPECT_EQ(header("Due"), (std::vector<std::string>{"\033[4mDue   \033[0m"}));
  // Underline and red are merged into a single escape, "4;31", not nested one inside the other.
  EXPECT_EQ(header("Due", Color("red")), (std::vector<std::string>{"\033[4;31mDue   \033[0m"}));
}

namespace {

// Opens the wrapping helper of the columns to the test.
struct WrappingColumn : Column {
  using Column::appendWrapped;
};

}  // namespace

// The one-pass wrapping must give exactly the lines that wrapping, justifying and colouring one
// after another gave.
TEST(ColumnWrapping, MatchesWrapJustifyAndColourInTurn) {
  // The samples cover empty text, accented and double-width characters, blank lines, outer blanks
  // and embedded escapes. The long word has 34 letters, more than the widest line tried, so it has
  // to be split at every width.
  const std::vector<std::string> texts = {
      "",
      "a",
      "buy milk",
      "review the report and call Bob about the garden door",
      "été été a/b trip Bob draft",
      "averyveryverylongwordthatcannotfit here",
      "two\nlines\n\nand a blank",
      "  leading and trailing blanks  ",
      "wide \u4e2d\u6587\u5b57 characters \u4e2d\u6587",
      "\033[31mred\033[0m text with a colour inside",
  };
  const std::vector<Color> colors = {Color(), Color("red"), Color("bold on blue")};
  for (const auto& text : texts)
    for (int width = 0; width <= 24; ++width)
      for (const bool hyphenate : {false, true})
        for (const auto& color : colors) {
          SCOPED_TRACE(text + " / " + std::to_string(width) + (hyphenate ? " hyphenate" : ""));
          std::vector<std::string> wrapped;
          wrapText(wrapped, text, width, hyphenate);
          // The entry already in the list shows that appendWrapped adds to the lines it is given
          // and does not clear them.
          std::vector<std::string> expected = {"kept"};
          for (const auto& line : wrapped)
            expected.push_back(color.colorize(leftJustify(line, width)));
          std::vector<std::string> lines = {"kept"};
          WrappingColumn::appendWrapped(lines, text, width, hyphenate, color);
          // Stops at the first difference; the trace above names the text, the width and the
          // hyphenation, but not the colour.
          ASSERT_EQ(lines, expected);
        }
}

namespace {

class KeptCellText : public ColumnTest {};

}  // namespace

// A report measures each cell once and renders it from the text measuring kept: that must draw
// exactly what rendering the task itself draws, with or without the attribute, at any width.
TEST_F(KeptCellText, RendersAsTheTaskDoes) {
  constexpr time_t kNow = 1700000000;
  // Ages and countdowns depend on the current time. Fixing it keeps a cell from changing between
  // the two drawings that are compared.
  setNowForTesting(kNow);
  // The first task has little more than a status, the second has most attributes filled, the third
  // has future dates and rarer attributes, and the fourth has empty values. The last two hold
  // single odd values, such as a project that starts with a dot.
  std::vector<Task> tasks(6);
  for (auto& task : tasks) task.setRaw("status", "pending");
  tasks[1].setRaw("due", std::to_string(kNow - 86400 * 40));
  tasks[1].setRaw("entry", std::to_string(kNow - 86400 * 400));
  tasks[1].setRaw("start", std::to_string(kNow - 3600));
  tasks[1].setRaw("tags", "next,errand,home");
  tasks[1].setRaw("project", "Home.Garden");
  tasks[1].setRaw("description", "review the report and call Bob about the garden door");
  tasks[1].addAnnotation("bring the keys");
  tasks[2].setRaw("due", std::to_string(kNow + 86400 * 3));
  tasks[2].setRaw("until", std::to_string(kNow + 7200));
  // Created a minute after the fixed time, so its age is negative.
  tasks[2].setRaw("entry", std::to_string(kNow + 60));
  tasks[2].setRaw("start", std::to_string(kNow - 60));
  tasks[2].setRaw("end", std::to_string(kNow));
  tasks[2].setRaw("tags", "solo");
  tasks[2].setRaw("project", "Work");
  tasks[2].setRaw("description", "short");
  // Attributes present with empty values.
  tasks[3].setRaw("tags", "");
  tasks[3].setRaw("project", "");
  tasks[3].setRaw("due", "");
  tasks[3].setRaw("description", "");
  tasks[4].setRaw("project", ".lead");
  tasks[4].setRaw("until", std::to_string(kNow - 5));
  tasks[5].cachedUrgency = -12.5f;
  tasks[1].setRaw("uuid", "f30cb9c3-3fc0-483f-bfb2-3bf134f00694");
  tasks[1].setRaw("recur", "weekly");
  tasks[1].setRaw("priority", "H");
  tasks[2].setRaw("status", "waiting");
  tasks[3].setRaw("recur", "");
  tasks[3].setRaw("priority", "");
  tasks[3].setRaw("uuid", "");
  tasks[4].setRaw("status", "completed");
  for (auto& task : tasks) task.id = 3;

  // One user-defined attribute of each type, so that their columns are registered too.
  context.config.set("uda.estimate.type", "numeric");
  context.config.set("uda.size.type", "string");
  context.config.set("uda.size.values", "S,M,L");
  context.config.set("uda.review.type", "date");
  context.config.set("uda.effort.type", "duration");
  tasks[1].setRaw("estimate", "2.5");
  tasks[1].setRaw("size", "M");
  tasks[1].setRaw("review", std::to_string(kNow + 86400));
  tasks[1].setRaw("effort", "PT2H");
  // Not among the values S, M and L configured above; setRaw stores it all the same, and the
  // column has to draw it.
  tasks[2].setRaw("size", "an unlisted size");
  tasks[3].setRaw("estimate", "");
  tasks[1].setRaw("scheduled", std::to_string(kNow - 7200));
  tasks[1].setRaw("wait", std::to_string(kNow + 86400 * 2));
  tasks[1].setRaw("modified", std::to_string(kNow - 10));
  tasks[2].setRaw("depends", "f30cb9c3-3fc0-483f-bfb2-3bf134f00694");
  tasks[2].setRaw("parent", "f30cb9c3-3fc0-483f-bfb2-3bf134f00694");
  tasks[2].setRaw("mask", "-+X");
  tasks[2].setRaw("imask", "3");

  // Every registered column in every style it accepts.
  std::vector<std::string> specs;
  std::map<std::string, Column*> registry;
  // The factory reads the uda settings, so they have to be written before this call. The registry
  // serves just to list names and styles; the columns under test are made afresh from each spec.
  Column::factory(registry);
  for (const auto& [name, registered] : registry) {
    for (const auto& style : registered->styles()) specs.push_back(name + "." + style);
    // Name and styles have been copied into specs by now. The map is left holding dead pointers
    // and must not be used after this loop.
    delete registered;
  }
  // Guards against passing without checking anything: if the styles came back empty, the loops
  // below would have nothing to run.
  ASSERT_GT(specs.size(), 60u);
  for (const auto& spec : specs) {
    auto column = fromFactory(spec);
    for (std::size_t t = 0; t < tasks.size(); ++t) {
      Task& task = tasks[t];
      std::string text;
      Widths kept{0, 0};
      // Fills the text and both widths in one call. The text is then drawn at five widths, so
      // drawing must not use it up.
      column->measureCell(task, text, kept.first, kept.second);
      EXPECT_EQ(kept, measure(*column, task)) << spec << " task " << t;
      for (const int width : {0, 1, 5, 12, 30}) {
        Lines lines;
        Color color("red");
        column->renderCell(lines, task, text, width, color);
        EXPECT_EQ(lines, render(*column, task, width, Color("red")))
            << spec << " task " << t << " width " << width;
        // What the column promises for the text it kept, which reports draw without it.
        const Column::KeptLine kind = column->keptLine();
        // This column makes no promise about its kept text, so comparing with the task's own
        // drawing is all there is to check.
        if (kind == Column::KeptLine::none) continue;
        Lines promised;
        if (text.empty()) {
          // For empty text a column may draw no line or a single blank one. The expected result
          // follows whichever was drawn, but a blank line has to fill the width and carry the
          // colour: five coloured blanks at width 5.
          EXPECT_LE(lines.size(), 1u) << spec << " task " << t;
          if (!lines.empty()) promised.push_back(color.colorize(std::string(width, ' ')));
        } else if (plainLineWidth(text) < 0) {
          // A negative width takes the text out of the promise, so such a cell is checked only
          // against the drawing of the task.
          continue;
        } else if (kind == Column::KeptLine::left) {
          promised.push_back(color.colorize(leftJustify(text, width)));
        } else if (kind == Column::KeptLine::right) {
          promised.push_back(color.colorize(rightJustify(text, width)));
        } else {
          // The two remaining kinds both wrap and differ only in hyphenation. Each wrapped line is
          // padded on the right before it is coloured.
          Lines wrapped;
          wrapText(wrapped, text, width, kind == Column::KeptLine::wrapHyphenated);
          for (const auto& line : wrapped)
            promised.push_back(color.colorize(leftJustify(line, width)));
        }
        EXPECT_EQ(lines, promised) << spec << " task " << t << " width " << width;
      }
    }
  }
}

namespace {

// Makes the inherited valueOf callable from the test. It is called on the type itself, so no
// column has to be built.
struct ValueReading : Column {
  using Column::valueOf;
};

}  // namespace

// Columns read a value in one walk along the task's attributes: it must find exactly what the
// map's own search finds, among names that share first letters and around an empty name.
TEST(ColumnValues, WalkFindsWhatTheSearchFinds) {
  Task task;
  // "d" begins several of the other names, and the two annotations differ only in their last
  // digit, so a walk that compares too few letters would stop at the wrong entry.
  for (const char* name : {"depends", "description", "due", "d", "entry", "annotation_1700000000",
                           "annotation_1700000001", "uuid", "urgency", "until", "project", ""})
    task.setRaw(name, std::string("value of ") + name);
  Task none;
  // The second task has no attributes, so every name must come back as null and the walk has to
  // cope with an empty map.
  for (const Task* t : {&task, &none})
    for (const std::string name : {"depends", "description", "due", "d", "de", "dues", "entry",
                                   "end", "annotation_1700000000", "annotation_", "uuid", "until",
                                   "urgency", "u", "project", "priority", "", "zzz", "A"}) {
      SCOPED_TRACE(name);
      const auto found = t->data.find(name);
      const AttributeValue* value = ValueReading::valueOf(*t, name);
      if (found == t->data.end()) {
        EXPECT_EQ(value, nullptr);
      } else {
        ASSERT_NE(value, nullptr);
        // Compares addresses, not texts: valueOf must point at the value inside the task, not at a
        // copy, so the pointer is good only while that attribute stays in place.
        EXPECT_EQ(value, &found->second);
      }
    }
}
