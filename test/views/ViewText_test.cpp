/*
 * Checks the text a table view renders, character for character: column widths, headers, wrapping,
 * trimming, limits, colours and reuse. A test adds columns, then rows, then cell values by row and
 * column index, sets the layout and compares the string that render returns. Probe columns serve
 * where widths must be fixed or observed, and columns from Column::factory show the stock text
 * styles. Forwarding columns hide such a text column from the table, so a view that draws its
 * cells directly can be compared with one that goes through the column. Tests of the view share
 * the global context, which the fixture resets before and after them.
 */
#include "views/ViewText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "support/TestEnv.h"

namespace {

// A text column whose widths a test can pin. Unpinned, it measures like a wrapping text
// column (longest word, longest line); pinned, every non-empty cell measures the pinned pair.
// It remembers the width it was last asked to draw at.
class Probe : public Column {
 public:
  explicit Probe(const std::string& label, unsigned int minimum = 0, unsigned int ideal = 0,
                 const std::string& type = "string")
      : _minimum(minimum), _ideal(ideal) {
    _name = "probe";
    _type = type;
    setLabel(label);
  }
  using Column::measure;
  using Column::render;

  // An empty value returns before either output is written, so the caller's widths stay as they
  // were. A non-zero ideal is what marks a probe as pinned: with a minimum of 10 and an ideal of 0
  // it would still measure the text.
  void measure(const std::string& value, unsigned int& minimum, unsigned int& ideal) override {
    if (value.empty()) return;
    minimum = _ideal ? _minimum : static_cast<unsigned int>(longestWord(value));
    ideal = _ideal ? _ideal : static_cast<unsigned int>(longestLine(value));
  }

  // Each wrapped line is padded to the full width before it is coloured, so the colour covers the
  // padding too. Any trailing blanks missing from a rendered table were therefore removed by the
  // view, not left out here.
  void render(std::vector<std::string>& lines, const std::string& value, int width,
              Color& color) override {
    drawnWidth = width;
    std::vector<std::string> wrapped;
    wrapText(wrapped, value, width, false);
    for (const auto& line : wrapped) lines.push_back(color.colorize(leftJustify(line, width)));
  }

  // Stays -1 until the first render, so a column that was never drawn is not mistaken for one
  // drawn at width 0.
  int drawnWidth{-1};

 private:
  unsigned int _minimum;
  unsigned int _ideal;
};

const std::string ESC = "\033";

class ViewTextTest : public ::testing::Test {
 protected:
  // Tests start with headers on and colour off. The label verbosity brings the header lines, and a
  // test that wants rows alone replaces it with "nothing". The reset comes first so that the
  // settings made after it hold.
  void SetUp() override {
    resetContext();
    context.verbosity = {"label"};
    colour(false);
  }
  void TearDown() override { resetContext(); }

  // Colour is a setting of the context, not of a view, so one call gives two views under
  // comparison the same state. Tests that expect escapes must call this with true themselves.
  static void colour(bool on) {
    context.determineColorUse = false;
    context.useColor = on;
  }

  // A table of two text columns, "Name" and "Size" unless labelled otherwise, with the rows
  // given as pairs.
  static void fill(ViewText& view, const std::vector<std::pair<std::string, std::string>>& rows,
                   const std::string& first = "Name", const std::string& second = "Size") {
    // Columns are numbered in the order they are added, so the first label belongs to index 0 and
    // the second to index 1. Nothing here deletes them once the view has them.
    view.addColumn(new Probe(first));
    view.addColumn(new Probe(second));
    for (const auto& [name, size] : rows) {
      const int row = view.addRow();
      view.set(row, 0, name);
      view.set(row, 1, size);
    }
  }
};

// Rendered text ends in a line break, which can leave one empty piece after the split. Only that
// last piece is dropped, so "a\n\nb\n" still gives three lines and blank lines inside the table
// stay countable.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  split(lines, text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

// The two rows have no cells to draw and must not leave line breaks behind either.
TEST_F(ViewTextTest, WithoutColumnsRendersNothing) {
  ViewText view;
  view.addRow();
  view.addRow();
  view.setWidth(80);
  EXPECT_EQ(view.render(), "");
}

TEST_F(ViewTextTest, WithoutRowsRendersHeadersOnly) {
  ViewText view;
  fill(view, {});
  view.setWidth(80);
  EXPECT_EQ(view.render(), "Name Size\n---- ----\n");

  // The same view is drawn again after the setting changes, so the header choice has to be read at
  // each render and not kept from the first one.
  context.verbosity = {"nothing"};
  EXPECT_EQ(view.render(), "");
}

// The available width is the table width less the indent, the row padding on both sides and the
// gaps between columns. For width 40, indent 2, row padding 1 and column padding 2 that is 40 - 2
// - 2 - 4 = 32, or 7 above the minimum total of 25. B already has its ideal 5, so the 7 goes to A
// and C in turn, the odd one to A: 10 + 4 and 10 + 3.
TEST_F(ViewTextTest, FitsColumnsBetweenMinimumAndIdeal) {
  struct Case {
    int width, indent, rowPadding, columnPadding;
    int a, b, c;
  };
  // Columns never grow past their ideals: at width 80 the 3 columns left over from 78 - 75 stay
  // unused.
  const Case cases[] = {
      {80, 0, 0, 1, 30, 5, 40},  // available 78 >= ideal 75
      {75 + 2, 0, 0, 1, 30, 5, 40},
      {40, 0, 0, 1, 17, 5, 16},  // spare 13: the last partial pass reaches the first column
      {41, 0, 0, 1, 17, 5, 17},
      {20, 0, 0, 1, 10, 5, 10},  // below the minimum: minimum widths, no message
      {0, 0, 0, 1, 10, 5, 10},
      {40, 2, 1, 2, 14, 5, 13},  // available 32, spare 7
      {27, 0, 0, 1, 10, 5, 10},  // available 25 exactly the minimum
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.width);
    ViewText view;
    // The pointers are kept so that the drawn widths can be read back after rendering, while the
    // view is still in scope.
    auto* a = new Probe("A", 10, 30);
    auto* b = new Probe("B", 5, 5);
    auto* c = new Probe("C", 10, 40);
    view.addColumn(a);
    view.addColumn(b);
    view.addColumn(c);
    const int row = view.addRow();
    // The cells must not be empty, because a probe reports its pinned widths only for a non-empty
    // value.
    for (int col = 0; col < 3; ++col) view.set(row, col, "x");
    view.setWidth(test.width);
    view.setIndent(test.indent);
    view.setRowPadding(test.rowPadding);
    view.setColumnPadding(test.columnPadding);

    const auto lines = linesOf(view.render());
    EXPECT_EQ(a->drawnWidth, test.a);
    EXPECT_EQ(b->drawnWidth, test.b);
    EXPECT_EQ(c->drawnWidth, test.c);
    const std::string gap(static_cast<std::size_t>(test.columnPadding), ' ');
    const std::string outside(static_cast<std::size_t>(test.indent + test.rowPadding), ' ');
    ASSERT_EQ(lines.size(), 3u);
    // The dash line shows the layout best, as dashes fill each column completely. The indent and
    // row padding appear on the left only, since the padding on the right is trimmed.
    EXPECT_EQ(lines[1], outside + std::string(test.a, '-') + gap + std::string(test.b, '-') + gap +
                            std::string(test.c, '-'));
  }
  // Checked after all the cases, so it also covers widths 20 and 0, where the columns need more
  // room than there is.
  EXPECT_TRUE(context.errors.empty());
}

// With every negative value taken as 0, all 20 columns are available. The minimums take 10 + 5,
// and the spare 5 goes to the first column because the second is at its ideal. No gap is left
// between them, hence 20 dashes in one run.
TEST_F(ViewTextTest, NegativeMarginsAndPaddingCountAsNone) {
  ViewText view;
  auto* a = new Probe("A", 10, 30);
  auto* b = new Probe("B", 5, 5);
  view.addColumn(a);
  view.addColumn(b);
  const int row = view.addRow();
  view.set(row, 0, "x");
  view.set(row, 1, "y");
  view.setWidth(20);
  view.setIndent(-4);
  view.setRowPadding(-2);
  view.setColumnPadding(-3);
  const auto lines = linesOf(view.render());
  EXPECT_EQ(a->drawnWidth, 15);
  EXPECT_EQ(b->drawnWidth, 5);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], std::string(20, '-'));
}

// The left margin is 2 + 1 blanks and stays, while blanks after the last visible character go. The
// lone 7 sits behind 3 + 5 + 1 = 9 blanks, which belong to the margin, the empty first cell and
// the gap. The row of two empty cells gives no line at all.
TEST_F(ViewTextTest, LinesCarryNoTrailingSpaces) {
  ViewText view;
  fill(view, {{"alpha", ""}, {"", "7"}, {"", ""}, {"b", "12"}});
  view.setIndent(2);
  view.setRowPadding(1);
  view.setWidth(80);
  EXPECT_EQ(view.render(),
            "   Name  Size\n"
            "   ----- ----\n"
            "   alpha\n"
            "         7\n"
            "   b     12\n");
}

TEST_F(ViewTextTest, ColouredPaddingKeepsItsSpaces) {
  colour(true);
  ViewText view;
  fill(view, {{"a", ""}});
  context.verbosity = {"nothing"};
  view.setRowPadding(1);
  // The first colour is for odd rows and the second for even ones. Rows count from 0, so this
  // single row is padded in blue. The escape after the last blank also protects the blanks before
  // it: 3 to fill the first cell, 1 for the gap and 4 for the empty cell.
  view.setRowPaddingColors(Color("red"), Color("blue"));
  EXPECT_EQ(view.render(), ESC + "[34m " + ESC + "[0ma        " + ESC + "[34m " + ESC + "[0m\n");
}

TEST_F(ViewTextTest, WrapsCellsAndFillsShortCellsWithBlanks) {
  ViewText view;
  fill(view, {{"one two three", "4"}});
  view.setWidth(12);  // available 11: Name gets its minimum 5 plus the spare 2
  EXPECT_EQ(view.render(),
            "Name    Size\n"
            "------- ----\n"
            "one two 4\n"
            "three\n");
}

// The limit counts the header lines as well. Two of the three go to the header, leaving one for
// the first row, so its second line "three" is cut off.
TEST_F(ViewTextTest, LineLimitStopsInsideARow) {
  ViewText view;
  fill(view, {{"one two three", "4"}, {"five", "6"}});
  view.setWidth(12);
  view.setLineLimit(3);
  EXPECT_EQ(view.render(), "Name    Size\n------- ----\none two 4\n");
}

// The limit can split the header too: the labels are drawn, but the dashes and the row are not.
TEST_F(ViewTextTest, LineLimitWithinTheHeader) {
  ViewText view;
  fill(view, {{"a", "b"}});
  view.setLineLimit(1);
  EXPECT_EQ(view.render(), "Name Size\n");
}

// The first row takes two lines but counts once, and the header does not count, so "five" still
// fits within the limit of 2 and "seven" does not.
TEST_F(ViewTextTest, RowLimitCountsRowsNotLines) {
  ViewText view;
  fill(view, {{"one two three", "4"}, {"five", "6"}, {"seven", "8"}});
  view.setWidth(12);
  view.setRowLimit(2);
  EXPECT_EQ(view.render(),
            "Name    Size\n"
            "------- ----\n"
            "one two 4\n"
            "three\n"
            "five    6\n");
}

// The empty row draws nothing yet uses up one of the two allowed rows, which is why "b" is
// missing.
TEST_F(ViewTextTest, RowWithoutLinesStillCountsAsARow) {
  ViewText view;
  fill(view, {{"", ""}, {"a", "1"}, {"b", "2"}});
  view.setRowLimit(2);
  EXPECT_EQ(view.render(), "Name Size\n---- ----\na    1\n");
}

// The limit of 3 stops the first render after one row. The second render must start counting
// afresh and begin again at the header, or it would give different text.
TEST_F(ViewTextTest, RenderingAgainGivesTheSameText) {
  ViewText view;
  fill(view, {{"a", "1"}, {"b", "2"}});
  view.setLineLimit(3);
  const std::string first = view.render();
  EXPECT_EQ(view.render(), first);
}

TEST_F(ViewTextTest, CellColoursAreIgnoredWithColourOff) {
  ViewText view;
  fill(view, {{"a", "1"}});
  // This form sets the colour alone and keeps the value "a". The next one replaces the value as
  // well, so the last expectation shows 2 where fill had put 1.
  view.set(0, 0, Color("red"));
  view.set(0, 1, "2", Color("green"));
  EXPECT_EQ(view.render().find(ESC), std::string::npos);

  // So are the header and row colours, which callers set from the settings alone.
  view.setHeaderColor(Color("yellow"));
  view.setOddRowColor(Color("on blue"));
  view.setEvenRowColor(Color("on green"));
  EXPECT_EQ(view.render(), "Name Size\n---- ----\na    2\n");
}

// Rows 0 and 2 are even and drawn on blue, row 1 is odd and drawn on green, and the gap between
// cells takes the row's colour. The cell colour is laid over the row's instead of replacing it:
// bold red on a blue row becomes 1;31;44 in a single escape.
TEST_F(ViewTextTest, RowsAlternateAndCellColoursBlendOver) {
  colour(true);
  context.verbosity = {"nothing"};
  ViewText view;
  fill(view, {{"a", "1"}, {"b", "2"}, {"c", "3"}}, "N", "S");
  view.setEvenRowColor(Color("on blue"));
  view.setOddRowColor(Color("on green"));
  view.set(2, 1, Color("bold red"));

  const std::string onBlue = ESC + "[44m";
  const std::string onGreen = ESC + "[42m";
  const std::string reset = ESC + "[0m";
  EXPECT_EQ(view.render(), onBlue + "a" + reset + onBlue + " " + reset + onBlue + "1" + reset +
                               "\n" + onGreen + "b" + reset + onGreen + " " + reset + onGreen +
                               "2" + reset + "\n" + onBlue + "c" + reset + onBlue + " " + reset +
                               ESC + "[1;31;44m3" + reset + "\n");
}

// The available width is 3 - 1 = 2, so "a b" wraps onto two lines while the second cell has only
// one. Its missing line is drawn as a red blank, and the escape behind that blank keeps it from
// being trimmed.
TEST_F(ViewTextTest, ShortCellsAreFilledInTheirCellColour) {
  colour(true);
  context.verbosity = {"nothing"};
  ViewText view;
  fill(view, {{"a b", "1"}}, "N", "S");
  view.setWidth(3);  // each column at its minimum 1
  view.set(0, 1, Color("red"));
  EXPECT_EQ(view.render(), "a " + ESC + "[31m1" + ESC + "[0m\nb " + ESC + "[31m " + ESC + "[0m\n");
}

TEST_F(ViewTextTest, ColumnPaddingColoursFollowRowParity) {
  colour(true);
  context.verbosity = {"nothing"};
  ViewText view;
  fill(view, {{"a", "1"}, {"b", "2"}}, "N", "S");
  // As with the row padding, the odd colour comes first. Row 0 therefore gets the cyan gap (46)
  // and row 1 the red one (41).
  view.setColumnPaddingColors(Color("on red"), Color("on cyan"));
  EXPECT_EQ(view.render(), "a" + ESC + "[46m " + ESC + "[0m1\nb" + ESC + "[41m " + ESC + "[0m2\n");
}

// An empty label still takes part in both header lines. Its cells are blanks as wide as the
// column, here 3 for "abc", and they carry the header colour, so the next label stays in place and
// no dashes stand over a column without a name.
TEST_F(ViewTextTest, HeaderlessColumnGetsBlankHeaderCells) {
  colour(true);
  context.config.set("fontunderline", "off");
  ViewText view;
  view.addColumn(new Probe(""));
  view.addColumn(new Probe("Size"));
  const int row = view.addRow();
  view.set(row, 0, "abc");
  view.set(row, 1, 5);
  view.setHeaderColor(Color("red"));
  EXPECT_EQ(view.render(), ESC + "[31m   " + ESC + "[0m " + ESC + "[31mSize" + ESC + "[0m\n" + ESC +
                               "[31m   " + ESC + "[0m " + ESC + "[31m----" + ESC +
                               "[0m\n"
                               "abc 5\n");
}

// Each letter becomes an x and the blank between the words stays, so the masked text keeps its
// length and its wrapping points. The number is left alone because its column's type is not
// "string".
TEST_F(ViewTextTest, ObfuscationMasksStringColumnsOnly) {
  context.config.set("obfuscate", "on");
  context.verbosity = {"nothing"};
  ViewText view;
  view.addColumn(new Probe("Name"));
  view.addColumn(new Probe("Count", 0, 0, "numeric"));
  const int row = view.addRow();
  view.set(row, 0, "secret plan");
  view.set(row, 1, 42);
  view.setWidth(80);
  EXPECT_EQ(view.render(), "xxxxxx xxxx 42\n");
}

// Width is counted in terminal columns, not bytes or characters. The two wide characters fill 4
// columns, so "a" needs 3 blanks to fill its cell and 1 for the gap.
TEST_F(ViewTextTest, MeasuringCountsWideCharactersAndLabels) {
  context.verbosity = {"nothing"};
  ViewText view;
  fill(view, {{"日本", "1"}, {"a", "1"}}, "N", "S");
  view.setWidth(80);
  EXPECT_EQ(view.render(), "日本 1\na    1\n");
}

// The right style aligns its cells to the widest entry, which here is the label "Count": 12 gets 3
// blanks in front and 7 gets 4. The row number from addRow is used directly, then repeated as 0
// and 1 for the second column.
TEST_F(ViewTextTest, LaysOutTheGenericTextColumns) {
  ViewText view;
  view.addColumn(Column::factory("string", "Project"));
  view.addColumn(Column::factory("string.right", "Count"));
  view.set(view.addRow(), 0, "Home");
  view.set(0, 1, 12);
  view.set(view.addRow(), 0, "Work");
  view.set(1, 1, 7);
  view.setWidth(80);
  EXPECT_EQ(view.render(),
            "Project Count\n"
            "------- -----\n"
            "Home       12\n"
            "Work        7\n");
}

// Lines are assembled and trimmed in the output itself: trailing blanks of the last cells go,
// blanks inside a line stay, and a line of nothing but blanks is left empty.
TEST_F(ViewTextTest, LaysOutWrappedAndAsciiCellsOfTheTextColumns) {
  context.verbosity = {"nothing"};
  // Cases that leave out the last member get a plain string column as the second one. Where the
  // width is 4, the columns share 4 - 1 = 3, so "aa bb" is held to its longest word of 2 and
  // wraps.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> rows;
    int width;
    int indent;
    std::string expected;
    const char* second = "string";
  } cases[] = {
      {"ASCII cells that fit", {{"ab", "x"}, {"a", "xyz"}}, 80, 0, "ab x\na  xyz\n"},
      {"a right column", {{"a", "1"}, {"b", "22"}}, 80, 0, "a  1\nb 22\n", "string.right"},
      {"a wrapped first cell", {{"aa bb", "1"}}, 4, 0, "aa 1\nbb\n"},
      {"a wrapped last cell", {{"a", "bb cc"}}, 4, 0, "a bb\n  cc\n"},
      {"an empty first cell", {{"", "x"}, {"abc", "y"}}, 80, 0, "    x\nabc y\n"},
      {"a row without lines", {{"", ""}, {"a", "b"}}, 80, 0, "a b\n"},
      {"a margin", {{"a", "b"}}, 80, 3, "   a b\n"},
      {"blanks of a cell's own", {{" a ", "b  "}}, 80, 0, " a  b\n"},
      {"lines of their own", {{"a\nbb", "1\n2\n3"}}, 80, 0, "a  1\nbb 2\n   3\n"},
      {"wide characters",
       {{"\xe6\xbc\xa2\xe5\xad\x97", "x"}, {"a", "y"}},
       80,
       0,
       "\xe6\xbc\xa2\xe5\xad\x97 x\na    y\n"},
      // A control character from task text is shown as U+FFFD, one column wide.
      {"a tab",
       {{"a\tb", "x"}, {"abc", "y"}},
       80,
       0,
       "a\xef\xbf\xbd"
       "b x\nabc y\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ViewText view;
    view.addColumn(Column::factory("string", "A"));
    view.addColumn(Column::factory(c.second, "B"));
    for (const auto& [a, b] : c.rows) {
      const int row = view.addRow();
      view.set(row, 0, a);
      view.set(row, 1, b);
    }
    view.setWidth(c.width);
    view.setIndent(c.indent);
    EXPECT_EQ(view.render(), c.expected);
  }
}

// setText and set differ in how they treat an escape sequence. Through setText the escape
// character itself is shown as U+FFFD and "[31m" becomes ordinary text, while set passes the
// sequence on, even with colour off as it is here.
TEST_F(ViewTextTest, TaskTextShowsItsColourSequencesToo) {
  context.verbosity = {"nothing"};
  const std::string text = "p" + ESC + "[31mq\x07";
  ViewText view;
  view.setWidth(80);
  view.addColumn(Column::factory("string.left_fixed", "A"));
  view.setText(view.addRow(), 0, text);
  EXPECT_EQ(view.render(), "p\xef\xbf\xbd[31mq\xef\xbf\xbd\n");
  // Text of the caller's own keeps its colours; the bell is still shown.
  view.clearRows();
  view.set(view.addRow(), 0, text);
  const std::string kept = view.render();
  EXPECT_NE(kept.find(ESC + "[31m"), std::string::npos);
  EXPECT_EQ(kept.find('\x07'), std::string::npos);
}

TEST_F(ViewTextTest, ClearedRowsLeaveTheColumnsForTheNextFilling) {
  colour(true);
  ViewText reused;
  fill(reused, {{"a long name", "1"}, {"b", "2"}});
  reused.setWidth(80);
  reused.setOddRowColor(Color("on blue"));
  // A cell colour, unlike the row colour and the width, belongs to the rows and must go with them.
  // Left behind, it would turn the 3 of the next filling red.
  reused.set(0, 1, Color("red"));
  // Drawing before the clear means that anything a render stores, such as widths grown for "a long
  // name", is put to the test as well.
  reused.render();

  reused.clearRows();
  EXPECT_EQ(reused.render(), "Name Size\n---- ----\n");
  for (const auto& [name, size] :
       std::vector<std::pair<std::string, std::string>>{{"c", "3"}, {"d", "4"}}) {
    const int row = reused.addRow();
    reused.set(row, 0, name);
    reused.set(row, 1, size);
  }

  ViewText fresh;
  fill(fresh, {{"c", "3"}, {"d", "4"}});
  fresh.setWidth(80);
  fresh.setOddRowColor(Color("on blue"));
  EXPECT_EQ(reused.render(), fresh.render());
}

// A refill with fewer and shorter rows than before: rows and cells kept from the earlier filling
// must neither be drawn nor widen a column, and a cell left unset is empty again.
TEST_F(ViewTextTest, RefilledRowsForgetTheEarlierFilling) {
  colour(true);
  ViewText reused;
  fill(reused, {{"first", "one\ntwo"}, {"second", "2"}, {"a much longer third name", "3"}});
  reused.setWidth(80);
  reused.set(0, 0, Color("red"));
  reused.render();

  reused.clearRows();
  // Only the first cell is set. The second held "one\ntwo" before, and if that came back the row
  // would take two lines; the red of the old first cell must be gone too.
  const int row = reused.addRow();
  reused.set(row, 0, "x");

  ViewText fresh;
  fill(fresh, {{"x", ""}});
  fresh.setWidth(80);
  EXPECT_EQ(reused.render(), fresh.render());
  EXPECT_EQ(reused.render(), "Name Size\n---- ----\nx\n");
}

namespace {

// A text column drawn through the general path: it forwards to a real text column of the same
// style but is not one, so the table measures and draws every cell of it through the column.
class Forwarding : public Column {
 public:
  // The inner column is built first because its label is copied from it. The type is "string" so
  // that the view treats the cells as text, just as it does for the inner column.
  explicit Forwarding(const std::string& spec, const std::string& label)
      : _inner(Column::factory(spec, label)) {
    _name = "forwarding";
    _type = "string";
    setLabel(_inner->label());
  }
  using Column::measure;
  using Column::render;
  void measure(const std::string& value, unsigned int& minimum, unsigned int& ideal) override {
    _inner->measure(value, minimum, ideal);
  }
  void render(std::vector<std::string>& lines, const std::string& value, int width,
              Color& color) override {
    _inner->render(lines, value, width, color);
  }
  // The header is passed on too, so that a right-aligned style places its label the same way in
  // both views under comparison.
  void renderHeader(std::vector<std::string>& lines, int width, const Color& color) override {
    _inner->renderHeader(lines, width, color);
  }

 private:
  std::unique_ptr<Column> _inner;
};

}  // namespace

TEST(ViewTextAsciiText, MeasuresAreWhatMeasuringAndWrappingTheTextGive) {
  std::vector<std::string> texts = {"",
                                    " ",
                                    "a",
                                    "abc def",
                                    "  lead and trail  ",
                                    "exactly8",
                                    "a much longer line of words, over eight bytes",
                                    "two\nlines",
                                    "ends in a break\n",
                                    "\n",
                                    "\n\nx",
                                    "a\n\nb\n",
                                    "word\nword word\n  indented\n",
                                    "tab\there",
                                    "caf\xc3\xa9",
                                    "\033[31mred\033[0m"};
  // Moves one byte through each position of a 12-byte text, so an unusual byte is tried early,
  // late and past the eighth byte. The values lie at the edges of the plain range: 0x1f and 0x20,
  // 0x7e and 0x7f, then bytes with the high bit set.
  for (const int byte : {0x00, 0x09, 0x0a, 0x1f, 0x20, 0x7e, 0x7f, 0x80, 0xc2, 0xff})
    for (std::size_t at = 0; at < 12; ++at) {
      std::string text = "abcde fghijk";
      text[at] = static_cast<char>(byte);
      texts.push_back(text);
    }
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    int word = 0;
    int line = 0;
    strippedLongestWordAndLine(text, word, line);
    // The length is given because the set starts with a NUL, at which a plain C string would end.
    // A newline is not in the set: text of several lines still counts as ASCII here.
    const bool ascii = text.find_first_of(std::string("\0\t\x1f\x7f\x80\xc2\xc3\xff\033", 10)) ==
                       std::string::npos;
    AsciiMeasure measure;
    ASSERT_EQ(measureAsciiText(text, measure), ascii);
    // For other text only the refusal matters, and the contents of the measure are not looked at.
    if (!ascii) continue;
    EXPECT_EQ(measure.word, word);
    EXPECT_EQ(measure.line, line);
    // At the width of the longest line, or above it, nothing has to wrap. The number of pieces
    // then comes from the line breaks alone, which is what the measured line count is compared
    // with.
    for (const int width : {line, line + 3}) {
      std::vector<std::string> wrapped;
      wrapText(wrapped, text, width, true);
      EXPECT_EQ(measure.lines, static_cast<int>(wrapped.size()));
    }
  }
}

// Cells the table measures and draws itself give the same lines as the column drawing them:
// plain, empty, too wide, wrapped, several lines, coloured and escaped cells, with row colours,
// padding and a line limit.
TEST_F(ViewTextTest, TextColumnsDrawnDirectlyMatchTheColumnsOwnDrawing) {
  // Each table holds two rows as name, value, name, value. The combinations below run all of them
  // with both colour settings, both styles, four widths and both paddings.
  const std::vector<std::vector<std::string>> tables = {
      {"ID", "1", "Description", "buy milk"},
      {"Tags", "", "Virtual tags", "ANNOTATED PENDING READY UDA UNBLOCKED PROJECT PRIORITY"},
      {"", "", "a", ""},
      {"", "", "", ""},
      {" a ", "b  ", "wrapped\ntext", "x"},
      {"caf\xc3\xa9", "tab\there", "\033[1mbold\033[0m", "end"},
      {"a-very-long-word-that-cannot-fit", "short", "w", "a b c d e f g h i j k l m n"},
      {"Description", "buy milk\n  2024-09-05 21:47:13 note\n  second", "x\n", "1\n2\n3"},
      {"", "\n", "a\n\nb\n", "lead  \n  trail  "},
      {"ends in a break\n", "", "\n\n", " "},
  };
  for (const bool on : {false, true})
    for (const char* style : {"string", "string.right"})
      for (const int width : {3, 10, 25, 80})
        for (const int padding : {0, 1})
          for (const auto& cells : tables) {
            SCOPED_TRACE(std::string(on ? "colour " : "no colour ") + style + " " +
                         std::to_string(width) + " " + cells[0] + "|" + cells[2]);
            colour(on);
            ViewText direct;
            ViewText general;
            direct.addColumn(Column::factory("string", "Name"));
            direct.addColumn(Column::factory(style, "Value"));
            general.addColumn(new Forwarding("string", "Name"));
            general.addColumn(new Forwarding(style, "Value"));
            for (ViewText* view : {&direct, &general}) {
              view->setWidth(width);
              view->setIndent(padding);
              view->setRowPadding(padding);
              view->setOddRowColor(Color("on blue"));
              if (padding) view->setEvenRowColor(Color("underline"));
              view->setColumnPaddingColors(Color("on green"), Color());
              // A line limit that can stop inside a row of several lines.
              if (padding) view->setLineLimit(5);
              // Adding the two rows twice gives four, so each pair appears again further down, and
              // the line limit has more rows to stop in.
              for (int pass = 0; pass < 2; ++pass) {
                for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
                  const int row = view->addRow();
                  view->set(row, 0, cells[i]);
                  view->set(row, 1, cells[i + 1], i == 2 ? Color("bold red") : Color());
                }
              }
            }
            EXPECT_EQ(direct.render(), general.render());
            // Refilled with the same rows, the kept storage draws the same again.
            direct.clearRows();
            general.clearRows();
            for (ViewText* view : {&direct, &general}) {
              const int row = view->addRow();
              view->set(row, 0, cells[2]);
              view->set(row, 1, cells[3]);
            }
            EXPECT_EQ(direct.render(), general.render());
          }
}

// A row whose cells each blend to a colour not drawn before: the escapes of every colour stay
// valid while the row is put together.
TEST_F(ViewTextTest, TextColumnsDrawnDirectlyKeepEveryColourOfARow) {
  colour(true);
  const char* colours[] = {"red",       "green",        "blue",     "bold yellow",
                           "underline", "white on red", "color100", "rgb013 on color9"};
  ViewText direct;
  ViewText general;
  for (ViewText* view : {&direct, &general}) {
    // The widths run from 1 to 8 and the styles alternate. With 7 gaps the table needs 36 + 7 = 43
    // columns, so at 200 nothing wraps and each row is a single line with eight differently
    // coloured cells.
    for (std::size_t c = 0; c < 8; ++c) {
      if (view == &direct)
        view->addColumn(Column::factory(c % 2 ? "string.right" : "string", "C"));
      else
        view->addColumn(new Forwarding(c % 2 ? "string.right" : "string", "C"));
    }
    view->setWidth(200);
    // Only row 1 has a background. Rows 0 and 2 draw the cell colours as they are, so the second
    // row brings in new blends after the plain colours have been used.
    view->setOddRowColor(Color("on blue"));
    for (int r = 0; r < 3; ++r) {
      const int row = view->addRow();
      for (int c = 0; c < 8; ++c) view->set(row, c, std::string(c + 1, 'x'), Color(colours[c]));
    }
  }
  EXPECT_EQ(direct.render(), general.render());
}
