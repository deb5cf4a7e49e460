/*
 * Shows a task's project whole, as its top level or indented by depth. setStyle records the kind,
 * and shown turns the stored name into the text of that kind. measureCell and render both go
 * through shown, so the widths match what is drawn, and renderCell wraps the text already made.
 */
#include "views/columns/ColProject.h"

#include "app/Context.h"
#include "foundation/text.h"
#include "foundation/utf8.h"
#include "foundation/util.h"
#include "tasks/Task.h"
#include "views/Color.h"

ColumnProject::ColumnProject() {
  _name = "project";
  _type = "string";
  _style = "full";
  _label = "Project";
  _styles = {"full", "parent", "indented"};
  _examples = {"home.garden", "home", "  home.garden"};
  _hyphenate = context.config.getBoolean("hyphenate");
}

void ColumnProject::setStyle(const std::string& style) {
  // The comparisons below read _style, so this call has to come first.
  Column::setStyle(style);
  if (_style == "default" || _style == "full")
    _kind = Kind::full;
  else if (_style == "parent")
    _kind = Kind::parent;
  else if (_style == "indented")
    _kind = Kind::indented;
  else
    _kind = Kind::unknown;
}

std::string ColumnProject::shown(std::string_view project) const {
  // Without a period find gives npos and substr keeps the whole name; "home.garden" becomes
  // "home".
  if (_kind == Kind::parent) return std::string(project.substr(0, project.find('.')));
  if (_kind == Kind::indented) return indentProject(project, "  ", '.');
  return std::string(project);
}

void ColumnProject::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  std::string text;
  measureCell(task, text, minimum, ideal);
}

void ColumnProject::measureCell(Task& task, std::string& text, unsigned int& minimum,
                                unsigned int& ideal) {
  const AttributeValue* value = valueOf(task, _name);
  // Leaves widths and text as passed in, and comes before the style test, so an unknown style
  // throws only for a task with a project.
  if (!value) return;
  if (_kind == Kind::unknown) throw unknownStyle();
  text = shown(*value);
  int word = 0;
  int width = 0;
  // Measures the text as shown, so the blanks of the indented style are part of it.
  longestWordAndWidth(text, word, width);
  minimum = static_cast<unsigned int>(word);
  ideal = static_cast<unsigned int>(width);
}

void ColumnProject::render(std::vector<std::string>& lines, Task& task, int width, Color& color) {
  if (!task.has("project")) return;
  appendWrapped(lines, shown(task.get_ref("project")), width, _hyphenate, color);
}

void ColumnProject::renderCell(std::vector<std::string>& lines, Task&, const std::string& text,
                               int width, Color& color) {
  // An empty text wraps to no line, as a task without a project shows none.
  appendWrapped(lines, text, width, _hyphenate, color);
}

Column::KeptLine ColumnProject::keptLine() const {
  return _kind == Kind::unknown ? KeptLine::none : wrapping(_hyphenate);
}
