/*
 * Formats one file's state as a single line of coloured fields: name, access, a dirty mark, then
 * zero-padded task and line counts, with totals in green, additions in red and modifications in
 * yellow.
 */
#include "views/FileDump.h"

#include <string>

#include "foundation/text.h"
#include "views/Color.h"

std::string FileDump::line(const FileStatus& status) const {
  // Built once: the dump runs for every file of every debug run.
  static const Color red("rgb500 on rgb100");
  static const Color green("rgb050 on rgb010");
  static const Color yellow("rgb550 on rgb220");

  std::string permissions = status.readable ? "r" : "-";
  permissions += status.writable ? "w" : "-";
  // Full access is green and read-only is red; "-w" and "--" both fall to yellow.
  const Color& permissionColor = permissions == "r-" ? red : (permissions == "rw" ? green : yellow);
  const auto count = [](std::size_t n, int width) {
    return rightJustifyZero(static_cast<int>(n), width);
  };

  std::string line =
      rightJustify(status.name, 14) + " " + permissionColor.colorize(permissions) + " " +
      (status.dirty ? red.colorize("O") : green.colorize("-")) + " T" +
      green.colorize(count(status.tasks, 4)) + "+" + red.colorize(count(status.addedTasks, 3)) +
      "~" + yellow.colorize(count(status.modifiedTasks, 3)) + " L" +
      green.colorize(count(status.lines, 4)) + "+" + red.colorize(count(status.addedLines, 3));
  // The limit counts bytes, colour escapes included.
  if (line.size() > 255) line.resize(255);
  return line;
}
