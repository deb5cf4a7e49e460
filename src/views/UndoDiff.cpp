/*
 * Prints the difference between two stored states of a task, either as three columns or as a list
 * of "-" and "+" lines. Both forms parse the two texts into tasks, collect rows in a ViewText as
 * wide as the terminal context reports, and write the result to standard output. An empty prior
 * text means the change created the task, so there is nothing to compare against.
 */
#include "views/UndoDiff.h"

#include <ctime>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/Task.h"
#include "tasks/feedback.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The before and after colours of the change listings; both empty without colour output.
struct ChangeColors {
  Color before;
  Color after;
};

ChangeColors changeColors() {
  // The configured colours are parsed only when colour is on, so an unrecognized colour text in
  // these settings throws only then.
  if (!context.color()) return {};
  return {Color(context.config.get("color.undo.before")),
          Color(context.config.get("color.undo.after"))};
}

// Annotation attributes carry names of their own that the column list cannot supply, so they are
// gathered from the tasks. Calling this for both states covers annotations that were added as well
// as those removed.
void addAnnotationNames(const Task& task, std::set<std::string>& names) {
  for (const auto& entry : task.data)
    if (startsWith(entry.first, "annotation_")) names.insert(entry.first);
}

}  // namespace

void UndoDiffTable::side(const std::string& current, const std::string& prior,
                         time_t moment) const {
  std::cout << "\n"
            << format("The last modification was made {1}", ISO8601d(moment).toString("m/d/Y"))
            << "\n";

  ViewText view;
  view.setWidth(context.getWidth());
  view.setColumnPadding(2);
  view.setHeaderColor(Color(context.config.get("color.label")));
  view.addColumn(Column::factory("string", ""));
  view.addColumn(Column::factory("string", "Prior Values"));
  view.addColumn(Column::factory("string", "Current Values"));

  const ChangeColors colors = changeColors();
  const Task after(current);
  auto addRow = [&view](const std::string& name, std::string_view before, const Color& beforeColor,
                        std::string_view afterValue, const Color& afterColor) {
    const int row = view.addRow();
    view.set(row, 0, name);
    view.set(row, 1, renderAttribute(name, std::string(before), ""), beforeColor);
    view.set(row, 2, renderAttribute(name, std::string(afterValue), ""), afterColor);
  };

  // With no earlier state, each attribute is listed as new and its prior cell stays empty.
  if (prior.empty()) {
    for (const auto& [name, value] : after.data) addRow(name, "", Color(), value, colors.after);
  } else {
    const Task before(prior);
    std::vector<std::string> beforeOnly;
    std::vector<std::string> afterOnly;
    // The rows come in three groups: attributes only the earlier state has, those both have, and
    // those only the current one has.
    listDiff(before.all(), after.all(), beforeOnly, afterOnly);
    for (const auto& name : beforeOnly)
      addRow(name, before.get_ref(name), colors.before, "", Color());
    for (const auto& [name, value] : before.data) {
      const std::string_view afterValue = after.get_ref(name);
      // An attribute with no current value belongs to the first group, already listed above, and
      // would otherwise appear twice.
      if (afterValue.empty()) continue;
      const bool changed = value != afterValue;
      // An unchanged value is still shown, for context, but without colour.
      addRow(name, value, changed ? colors.before : Color(), afterValue,
             changed ? colors.after : Color());
    }
    for (const auto& name : afterOnly) addRow(name, "", Color(), after.get_ref(name), colors.after);
  }

  std::cout << "\n" << view.render() << "\n";
}

void UndoDiffTable::unified(const std::string& current, const std::string& prior,
                            time_t moment) const {
  // Stays an empty task when there is no earlier state, so the comparison below needs no separate
  // case for a new task.
  Task before;
  if (!prior.empty()) before.parse(prior);
  const Task after(current);

  ViewText view;
  view.setWidth(context.getWidth());
  view.setColumnPadding(2);
  view.addColumn(Column::factory("string", ""));
  view.addColumn(Column::factory("string", ""));

  const ChangeColors colors = changeColors();
  auto addRow = [&view](const std::string& left, const std::string& right, const Color& color) {
    const int row = view.addRow();
    view.set(row, 0, left, color);
    view.set(row, 1, right, color);
  };
  addRow("--- previous state", "Undo will restore this state", colors.before);
  addRow("+++ current state ",
         format("Change made {1}", ISO8601d(moment).toString(context.config.get("dateformat"))),
         colors.after);
  // An empty row separates the two heading rows from the changes.
  addRow("", "", Color());

  // The set drops duplicate names and puts the changes in alphabetical order, whatever order the
  // columns or attributes come in.
  std::set<std::string> names;
  for (const auto& name : context.getColumns()) names.insert(name);
  addAnnotationNames(before, names);
  addAnnotationNames(after, names);

  for (const auto& name : names) {
    if (name == "uuid") continue;
    const std::string_view was = before.get_ref(name);
    const std::string_view is = after.get_ref(name);
    // Only differences are listed here, unlike in the side-by-side table. A due date moved from
    // 100 to 200 gives "-due:" with 100 and then "+due:" with 200, as raw stored values.
    if (was == is) continue;
    addRow("-" + name + ":", std::string(was), colors.before);
    addRow("+" + name + ":", std::string(is), colors.after);
  }

  std::cout << "\n" << view.render() << "\n";
}
