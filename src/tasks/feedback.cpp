/*
 * Builds the messages shown while tasks change and turns attribute values into display text. The
 * reserved tag check refuses by throwing formatted text, the special tag note goes straight to
 * standard output, and the other two functions return their text to the caller. Verbosity tokens
 * and the default date format come from the shared context.
 */
#include "tasks/feedback.h"

#include <array>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/text.h"
#include "tasks/Attribute.h"
#include "tasks/Task.h"

namespace {

// The array size must match the list: a larger one would add empty entries, which equal an empty
// piece.
constexpr std::array<std::string_view, 29> kReservedTags = {
    "ACTIVE",    "ANNOTATED", "BLOCKED",  "BLOCKING", "CHILD",    "COMPLETED",
    "DELETED",   "DUE",       "DUETODAY", "LATEST",   "MONTH",    "ORPHAN",
    "OVERDUE",   "PARENT",    "PENDING",  "PRIORITY", "PROJECT",  "READY",
    "SCHEDULED", "TAGGED",    "TODAY",    "TOMORROW", "UDA",      "UNBLOCKED",
    "UNTIL",     "WAITING",   "WEEK",     "YEAR",     "YESTERDAY"};

}  // namespace

void feedback_reserved_tags(const std::string& tag) {
  // Commas separate tags once stored, so each piece of a name holding them is a tag of its own.
  forEachPiece(tag, [](std::string_view piece) {
    // The match is exact and case-sensitive: "home,TODAY" throws and names TODAY, while "today"
    // passes.
    for (std::string_view reserved : kReservedTags)
      if (piece == reserved)
        throw format("Virtual tags (including '{1}') are reserved and may not be added or removed.",
                     std::string(piece));
  });
}

void feedback_special_tags(const Task&, const std::string& tag) {
  if (!context.verbose("special")) return;
  const char* text = nullptr;
  if (tag == "nocolor")
    text = "The 'nocolor' special tag will disable color rules for this task.";
  else if (tag == "nonag")
    text = "The 'nonag' special tag will prevent nagging when this task is modified.";
  else if (tag == "nocal")
    text = "The 'nocal' special tag will keep this task off the 'calendar' report.";
  else if (tag == "next")
    text =
        "The 'next' special tag will boost the urgency of this task so it appears on the "
        "'next' report.";
  // Still null for a tag without a special meaning, so nothing is printed.
  if (text) std::cout << text << "\n";
}

std::string onExpiration(Task& task) {
  // The caller expire passes this result to context.footnote even when it is empty.
  if (!context.verbose("affected")) return "";
  return format("Task {1} '{2}' expired and was deleted.", task.id,
                visibleControls(task.get("description")));
}

std::string renderAttribute(const std::string& name, const std::string& value,
                            const std::string& dateFormat) {
  const Attribute* attribute = attributeCatalogue().find(name);
  // The value is shown, in questions and change lists: task text is made safe for a terminal.
  if (!attribute || attribute->type() != "date" || value.empty()) return visibleControls(value);
  // Only a non-empty value of a known date attribute gets here.
  const ISO8601d date(Task::storedDate(value));
  return date.toString(dateFormat.empty() ? context.config.get("dateformat") : dateFormat);
}
