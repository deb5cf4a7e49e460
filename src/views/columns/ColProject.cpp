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

std::string ColumnProject::shown(const std::string& project) const {
  if (_style == "parent") return project.substr(0, project.find('.'));
  if (_style == "indented") return indentProject(project, "  ", '.');
  return project;
}

void ColumnProject::measure(Task& task, unsigned int& minimum, unsigned int& ideal) {
  std::string text;
  measureCell(task, text, minimum, ideal);
}

void ColumnProject::measureCell(Task& task, std::string& text, unsigned int& minimum,
                                unsigned int& ideal) {
  if (!task.has("project")) return;
  if (_style != "default" && _style != "full" && _style != "parent" && _style != "indented")
    throw unknownStyle();
  text = shown(task.get_ref("project"));
  minimum = static_cast<unsigned int>(longestWord(text));
  ideal = utf8_width(text);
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
