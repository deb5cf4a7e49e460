/*
 * Builds a help table of the registered report columns and a bare list of their names. Both
 * commands draw on sortedColumnNames, so they agree on the order. The table command takes its
 * optional search word from the parsed command line, collects rows in a ViewText and renders them
 * once all are in.
 */
#include "commands/CmdColumns.h"

#include <algorithm>
#include <map>
#include <vector>

#include "app/Context.h"
#include "foundation/text.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

std::vector<std::string> sortedColumnNames() {
  std::vector<std::string> names = context.getColumns();
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

CmdColumns::CmdColumns() : Command("columns") {}

int CmdColumns::execute(std::string& output) {
  const std::vector<std::string> words = context.cli2.getWords();
  if (words.size() > 1) throw std::string("You can only specify one search string.");
  const bool searching = !words.empty();

  ViewText view;
  view.setWidth(context.getWidth());
  view.addColumn(Column::factory("string", "Columns"));
  view.addColumn(Column::factory("string", "Type"));
  view.addColumn(Column::factory("string", "Supported Formats"));
  view.addColumn(Column::factory("string", "Example"));

  // The colour settings are parsed only when colour is on, so a malformed one cannot stop the
  // plain table.
  if (context.color()) {
    view.setHeaderColor(Color(context.config.get("color.label")));
    const Color alternate(context.config.get("color.alternate"));
    view.setOddRowColor(alternate);
    view.setColumnPaddingColors(alternate, Color());
  }

  for (const auto& name : sortedColumnNames()) {
    if (searching && find(name, words[0], false) == std::string::npos) continue;
    // at() throws for an absent key, so every name from getColumns must also be a key of
    // context.columns.
    const Column& column = *context.columns.at(name);
    const std::vector<std::string>& styles = column.styles();
    const std::vector<std::string>& examples = column.examples();
    // Styles drive the rows: a column with three styles and two examples takes three rows, the
    // last without an example, and one with no styles takes none.
    for (std::size_t i = 0; i < styles.size(); ++i) {
      const int row = view.addRow();
      // Name and type stand on the column's first row only, and the first style gets the asterisk
      // that the footnote explains. The order of styles() therefore decides which one is shown as
      // the default.
      if (i == 0) {
        view.set(row, 0, name);
        view.set(row, 1, column.type());
        view.set(row, 2, styles[i] + "*");
      } else {
        view.set(row, 2, styles[i]);
      }
      if (i < examples.size()) view.set(row, 3, examples[i]);
    }
  }

  // Every user-defined attribute column offers the same two styles.
  int row = view.addRow();
  // These two rows are added outside the search, so they appear even when the word matches no
  // column.
  view.set(row, 0, "<uda>");
  view.set(row, 1, "<type>");
  view.set(row, 2, "default*");
  row = view.addRow();
  view.set(row, 2, "indicator");

  output = optionalBlankLine() + view.render() + "\n" +
           "* Means default format, and therefore optional.  For example, 'due' and "
           "'due.formatted' are equivalent.\n";
  return 0;
}

CmdCompletionColumns::CmdCompletionColumns() : Command("_columns") {}

int CmdCompletionColumns::execute(std::string& output) {
  output.clear();
  for (const auto& name : sortedColumnNames()) output += name + "\n";
  return 0;
}
