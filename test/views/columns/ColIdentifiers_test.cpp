/*
 * Checks the columns that show identifiers and recurrence masks: id, uuid, parent, mask and imask.
 * A spec such as uuid.short passes through create, which picks the column class by name, and then
 * through configure, which applies the style; the tests measure and render the result against
 * tables of literals. All five refuse an unknown style while being made, and none may be modified.
 * They differ in justification and in what they draw for a task without the attribute.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/Config.h"
#include "app/Context.h"
#include "support/ColumnTesting.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"
#include "tasks/Task.h"
#include "views/Color.h"
#include "views/columns/ColID.h"
#include "views/columns/ColIMask.h"
#include "views/columns/ColMask.h"
#include "views/columns/ColParent.h"
#include "views/columns/ColUUID.h"

namespace {

// The column of the attribute named before the first dot.
std::unique_ptr<Column> create(const std::string& spec) {
  // Without a dot find returns npos, and substr then takes the whole spec, so "id" and "id.number"
  // give the same name.
  const std::string name = spec.substr(0, spec.find('.'));
  if (name == "id") return std::make_unique<ColumnID>();
  if (name == "uuid") return std::make_unique<ColumnUUID>();
  if (name == "parent") return std::make_unique<ColumnParent>();
  if (name == "mask") return std::make_unique<ColumnMask>();
  if (name == "imask") return std::make_unique<ColumnIMask>();
  ADD_FAILURE() << "no column " << name;
  // ADD_FAILURE does not stop the test, so a plain Column is returned to keep configure from
  // receiving a null pointer.
  return std::make_unique<Column>();
}

// The short uuid style shows the first eight characters of this value, the short parent style the
// last eight.
const std::string kUuid = "f30cb9c3-3fc0-483f-bfb2-3bf134f00694";

class IdentifierColumns : public ColumnTest {
 protected:
  static std::unique_ptr<Column> make(const std::string& spec) {
    return configure(create(spec), spec, "list");
  }

  // make runs inside the lambda so that the error it raises is caught and compared as text; a spec
  // that is accepted fails the comparison.
  static void expectRefused(const std::string& spec, const std::string& text) {
    EXPECT_EQ(thrown([&] { make(spec); }), text);
  }
};

}  // namespace

TEST_F(IdentifierColumns, Configuration) {
  ColumnID id;
  ColumnUUID uuid;
  ColumnParent parent;
  ColumnMask mask;
  ColumnIMask imask;
  struct Case {
    // A reference lets one table hold columns of five classes without slicing them to Column.
    Column& column;
    const char* name;
    const char* type;
    const char* label;
    Lines styles;
    Lines examples;
  } cases[] = {
      {id, "id", "numeric", "ID", {"number"}, {"123"}},
      {uuid, "uuid", "string", "UUID", {"long", "short"}, {kUuid, "f30cb9c3"}},
      {parent, "parent", "string", "Parent task", {"long", "short"}, {kUuid, "34f00694"}},
      {mask, "mask", "string", "Mask", {"default"}, {"++++---"}},
      {imask, "imask", "numeric", "Mask Index", {"number"}, {"12"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.column.name(), c.name);
    EXPECT_EQ(c.column.type(), c.type);
    EXPECT_EQ(c.column.label(), c.label);
    EXPECT_FALSE(c.column.modifiable());
    EXPECT_FALSE(c.column.is_uda());
    EXPECT_EQ(c.column.styles(), c.styles);
    EXPECT_EQ(c.column.examples(), c.examples);
  }
}

TEST_F(IdentifierColumns, UnknownStylesAreRefusedWhenMade) {
  expectRefused("id.short", "Unrecognized column format 'id.short'");
  expectRefused("uuid.middle", "Unrecognized column format 'uuid.middle'");
  expectRefused("parent.foo", "Unrecognized column format 'parent.foo'");
  expectRefused("mask.long", "Unrecognized column format 'mask.long'");
  expectRefused("imask.foo", "Unrecognized column format 'imask.foo'");
}

// The cases sit on both sides of the powers of ten, where one more digit is needed. Id 0 also
// measures 1, because it is drawn as a single dash.
TEST_F(IdentifierColumns, IdMeasuresItsDigits) {
  struct Case {
    int id;
    unsigned int width;
  } cases[] = {{0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {99999, 5}, {100000, 6}, {1234567, 7}};
  for (const char* spec : {"id", "id.default", "id.number"}) {
    auto column = make(spec);
    for (const auto& c : cases) {
      SCOPED_TRACE(spec + std::string(" of ") + std::to_string(c.id));
      Task task;
      task.id = c.id;
      EXPECT_EQ(measure(*column, task), std::make_pair(c.width, c.width));
    }
  }
}

TEST_F(IdentifierColumns, IdRendersRightJustifiedWithADashForNone) {
  auto column = make("id");
  Task task;
  EXPECT_EQ(render(*column, task, 3), (Lines{"  -"}));
  task.id = 42;
  EXPECT_EQ(render(*column, task, 3), (Lines{" 42"}));
  const Color red("red");
  EXPECT_EQ(render(*column, task, 4, red), (Lines{red.colorize("  42")}));
}

// A missing uuid still takes its full width and is drawn as blanks, whereas a missing parent
// measures 0 and draws no line. The expected cells are two columns wider than the value, so the
// padding on the right is checked as well.
TEST_F(IdentifierColumns, UuidAndParentPerStyle) {
  Task instance;
  instance.set("uuid", kUuid);
  instance.set("parent", kUuid);
  Task bare;
  struct Case {
    const char* spec;
    Task& task;
    unsigned int width;
    Lines lines;
  } cases[] = {
      {"uuid", instance, 36, {kUuid + "  "}},
      {"uuid.short", instance, 8, {"f30cb9c3  "}},
      {"uuid", bare, 36, {std::string(38, ' ')}},
      {"uuid.short", bare, 8, {std::string(10, ' ')}},
      {"parent", instance, 36, {kUuid + "  "}},
      {"parent.default", instance, 36, {kUuid + "  "}},
      {"parent.short", instance, 8, {"34f00694  "}},
      {"parent", bare, 0, {}},
      {"parent.short", bare, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec);
    auto column = make(c.spec);
    EXPECT_EQ(measure(*column, c.task), std::make_pair(c.width, c.width));
    // The cell width is taken from the expected line. Its size in bytes equals its columns only
    // because these values are plain ASCII.
    const int cell = static_cast<int>(c.lines.empty() ? 0 : c.lines[0].size());
    EXPECT_EQ(render(*column, c.task, cell), c.lines);
  }
}

// The short parent style skips 28 characters and shows up to 8 columns of the rest: 30 letters
// leave two, and 28 or fewer leave a blank cell. Of the five double-width characters four fit into
// 8 columns. The short uuid style counts from the start in the same way, so nine accented letters
// are cut to eight.
TEST_F(IdentifierColumns, ShortStylesCutWholeCharactersAndKeepTheWidth) {
  // Values the program never writes: the cell still fills exactly its column.
  struct Case {
    const char* spec;
    const char* attribute;
    std::string value;
    std::string cell;
  } cases[] = {
      {"parent.short", "parent", "abc", "          "},
      {"parent.short", "parent", std::string(28, 'x'), "          "},
      {"parent.short", "parent", std::string(30, 'x'), "xx        "},
      {"parent.short", "parent",
       std::string(28, 'x') + "\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5",
       "\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5  "},
      {"uuid.short", "uuid",
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9  "},
      {"uuid.short", "uuid", "\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5x",
       "\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5\xe6\x97\xa5  "},
      {"uuid.short", "uuid", "abc", "abc       "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spec + std::string(" of ") + c.value);
    Task task;
    task.set(c.attribute, c.value);
    // Width 10 is the 8 columns of the short style plus two of padding, for each value in the
    // table.
    EXPECT_EQ(render(*make(c.spec), task, 10), (Lines{c.cell}));
  }
}

// The mask is text and is padded on the right, the imask is numeric and is padded on the left.
// Without their attribute both measure 0 and draw no line at all, not a blank one.
TEST_F(IdentifierColumns, MaskAndImask) {
  Task parent;
  parent.set("mask", "++++---");
  Task instance;
  instance.set("imask", "12");
  Task bare;

  auto mask = make("mask");
  EXPECT_EQ(measure(*mask, parent), std::make_pair(7u, 7u));
  EXPECT_EQ(render(*mask, parent, 10), (Lines{"++++---   "}));
  EXPECT_EQ(measure(*mask, bare), std::make_pair(0u, 0u));
  EXPECT_TRUE(render(*mask, bare, 10).empty());

  auto imask = make("imask");
  EXPECT_EQ(measure(*imask, instance), std::make_pair(2u, 2u));
  EXPECT_EQ(render(*imask, instance, 10), (Lines{"        12"}));
  EXPECT_EQ(measure(*imask, bare), std::make_pair(0u, 0u));
  EXPECT_TRUE(render(*imask, bare, 10).empty());

  const Color cyan("cyan");
  EXPECT_EQ(render(*mask, parent, 8, cyan), (Lines{cyan.colorize("++++--- ")}));
}
