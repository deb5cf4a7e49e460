/*
 * Shows the configuration, either as a table that marks unusual settings or as plain name and
 * value lines. The table command compares each setting with a list of known names and with a fresh
 * set of defaults, colours the row by the result, and follows the table with explanations and
 * configuration checks. Both commands pass values through shownValue, so the same parts are masked
 * in each. Each builds its text in a local string and assigns it at the end, so an exception
 * leaves output untouched.
 */
#include "commands/CmdShow.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "app/Context.h"
#include "app/legacy.h"
#include "foundation/FS.h"
#include "foundation/text.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"

namespace {

// clang-format off
constexpr std::string_view kRecognised[] = {
  "abbreviation.minimum", "active.indicator", "allow.empty.filter", "avoidlastcolumn", "bulk",
  "burndown.bias", "calendar.details", "calendar.details.report", "calendar.holidays",
  "calendar.legend", "calendar.offset", "calendar.offset.value", "color", "color.active",
  "color.alternate", "color.blocked", "color.blocking", "color.burndown.done",
  "color.burndown.pending", "color.burndown.started", "color.calendar.due",
  "color.calendar.due.today", "color.calendar.holiday", "color.calendar.overdue",
  "color.calendar.today", "color.calendar.weekend", "color.calendar.weeknumber",
  "color.completed", "color.debug", "color.deleted", "color.due", "color.due.today",
  "color.warning", "color.error", "color.footnote", "color.header", "color.history.add",
  "color.history.delete", "color.history.done", "color.label", "color.label.sort",
  "color.overdue", "color.recurring", "color.scheduled", "color.summary.background",
  "color.summary.bar", "color.sync.added", "color.sync.changed", "color.sync.rejected",
  "color.tagged", "color.undo.after", "color.undo.before", "color.until", "column.padding",
  "complete.all.tags", "confirmation", "context", "data.location", "dateformat",
  "dateformat.annotation", "dateformat.edit", "dateformat.holiday", "dateformat.info",
  "dateformat.report", "date.iso", "debug", "debug.hooks", "debug.parser", "debug.tls",
  "default.command", "default.due", "default.project", "defaultheight", "defaultwidth",
  "dependency.confirmation", "dependency.indicator", "dependency.reminder", "detection",
  "displayweeknumber", "dom", "due", "editor", "exit.on.missing.db", "expressions",
  "fontunderline", "gc", "hooks", "hyphenate", "indent.annotation", "indent.report",
  "journal.info", "journal.time", "journal.time.start.annotation",
  "journal.time.stop.annotation", "json.array", "json.depends.array", "list.all.projects",
  "list.all.tags", "locking", "monthsperline", "nag", "obfuscate", "print.empty.columns",
  "recurrence", "recurrence.confirmation", "recurrence.indicator", "recurrence.limit", "regex",
  "reserved.lines", "row.padding", "rule.color.merge", "rule.precedence.color",
  "search.case.sensitive", "shell.prompt", "sugar", "summary.all.projects", "tag.indicator",
  "orvd.server", "orvd.ca", "orvd.certificate", "orvd.ciphers", "orvd.credentials", "orvd.key",
  "orvd.trust", "undo.style", "urgency.active.coefficient", "urgency.scheduled.coefficient",
  "urgency.annotations.coefficient", "urgency.blocked.coefficient",
  "urgency.blocking.coefficient", "urgency.due.coefficient", "urgency.project.coefficient",
  "urgency.tags.coefficient", "urgency.waiting.coefficient", "urgency.age.coefficient",
  "urgency.age.max", "urgency.inherit", "verbose", "weekstart", "xterm.title",
  "_forcecolor",
};

// Families of settings whose remaining name is open, such as the reports and aliases a user
// defines. The trailing dot matters: "context.work" matches here, while plain "context" has to be
// in the list above.
constexpr std::string_view kRecognisedPrefixes[] = {
  "color.keyword.", "color.project.", "color.tag.", "color.uda.", "context.", "holiday.",
  "report.", "alias.", "hook.", "uda.", "default.", "urgency.user.project.",
  "urgency.user.tag.", "urgency.user.keyword.", "urgency.uda.",
};
// clang-format on
static_assert(std::size(kRecognised) == 141, "140 setting names and _forcecolor");
// Adding or removing an entry means changing the count here as well, or the build stops.
static_assert(std::size(kRecognisedPrefixes) == 15, "every recognised prefix");

// Exact names are tried first, then prefixes. A name shorter than a prefix simply compares
// unequal, so no length test is needed.
bool recognised(const std::string& name) {
  if (std::find(std::begin(kRecognised), std::end(kRecognised), name) != std::end(kRecognised))
    return true;
  for (const auto prefix : kRecognisedPrefixes)
    if (name.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

// Returns a reference, so the defaults must outlive its use; the static string gives names without
// a default something lasting to refer to. Callers cannot tell a missing default from an empty
// one.
const std::string& defaultOf(const Config& defaults, const std::string& name) {
  static const std::string kNone;
  const auto found = defaults.find(name);
  return found == defaults.end() ? kNone : found->second;
}

// The comparison is exact, so "Full" or an empty value is reported as well.
void checkCalendarSetting(std::string& out, const std::string& name) {
  const std::string& value = context.config.get(name);
  if (value != "full" && value != "sparse" && value != "none")
    out += format("Configuration error: {1} contains an unrecognized value '{2}'.", name, value) +
           "\n";
}

// The two tests are independent, so one location can collect both messages.
void checkDataLocation(std::string& out) {
  const Directory location(context.config.get("data.location"));
  if (location.expanded.empty())
    out += "Configuration error: data.location not specified in .orvrc file.\n";
  if (!location.exists())
    out +=
        "Configuration error: data.location contains a directory name that doesn't exist, or is "
        "unreadable.\n";
}

}  // namespace

std::string shownValue(const std::string& name, const std::string& value) {
  std::string::size_type keep = std::string::npos;
  if (name == "orvd.credentials") {
    const auto slash = value.rfind('/');
    keep = slash == std::string::npos ? 0 : slash + 1;
  } else if (name == "orvd.key") {
    keep = 0;
  }
  // npos marks a setting that needs no masking. The second test returns a value with nothing after
  // the kept part, such as an empty one, as it stands.
  if (keep == std::string::npos || keep >= value.size()) return value;
  return value.substr(0, keep) + std::string(value.size() - keep, '*');
}

CmdShow::CmdShow() : Command("show") {}

int CmdShow::execute(std::string& output) {
  const std::vector<std::string> words = context.cli2.getWords();
  if (words.size() > 1) throw std::string("You can only specify 'all' or a search string.");

  // Deciding colour can turn color and detection off; decided first, the table shows the
  // values the run works with.
  context.color();
  const int width = context.getWidth();
  const Config& settings = context.config;

  // Gathered from all settings, not just those matching the search. The full list is printed once
  // at least one unrecognised name appears in the table, so it can name settings that have no row
  // there.
  std::vector<std::string> unrecognised;
  for (const auto& setting : settings)
    if (!recognised(setting.first)) unrecognised.push_back(setting.first);

  // A separate store filled with the defaults alone, so the comparison does not disturb the
  // settings in use.
  Config defaults;
  defaults.setDefaults();

  ViewText view;
  view.setWidth(width);
  view.addColumn(Column::factory("string", "Config Variable"));
  view.addColumn(Column::factory("string", "Value"));
  const Color error(context.config.get("color.error"));
  const Color warning(context.config.get("color.warning"));
  const Color label(context.config.get("color.label"));
  if (context.color()) view.setHeaderColor(label);

  const std::string search = words.empty() || words[0] == "all" ? "" : words[0];
  bool shownUnrecognised = false;
  bool shownDiffering = false;
  int rows = 0;
  for (const auto& [name, value] : settings) {
    // The search is a case-sensitive substring test on the name; values are not searched.
    if (name.find(search) == std::string::npos) continue;

    const std::string& fallback = defaultOf(defaults, name);
    Color colour;
    // Being unrecognised outranks differing from the default, so such a setting gets the error
    // colour and does not by itself bring up the note about differing values.
    if (!recognised(name)) {
      colour = error;
      shownUnrecognised = true;
    } else if (value != fallback) {
      colour = warning;
      shownDiffering = true;
    }

    int row = view.addRow();
    ++rows;
    view.set(row, 0, name, colour);
    view.set(row, 1, shownValue(name, value), colour);
    // The default gets a row of its own beneath the setting, in the same colour, but only if there
    // is a default text to show. These extra rows are left out of the count, which serves only to
    // detect an empty result.
    if (fallback != value && !fallback.empty()) {
      row = view.addRow();
      view.set(row, 0, "  Default value", colour);
      view.set(row, 1, shownValue(name, fallback), colour);
    }
  }

  std::string out = "\n" + view.render();
  out += rows == 0 ? "No matching configuration variables.\n\n" : "\n";

  if (shownDiffering) {
    out += "Some of your .orvrc variables differ from the default values.\n";
    // The sentence about highlighting is added only when colour is on, since otherwise there is
    // nothing to see in the table.
    if (context.color())
      out +=
          "  " + format("These are highlighted in {1} above.", warning.colorize("color")) + "\n\n";
  }

  if (shownUnrecognised) {
    out += "Your .orvrc file contains these unrecognized variables:\n";
    for (const auto& name : unrecognised) out += "  " + name + "\n";
    if (context.color())
      out += "\n" + format("These are highlighted in {1} above.", error.colorize("color"));
    out += "\n\n";
  }

  // These checks run whatever was searched for, and what they report does not alter the return
  // value of 0.
  out += legacyCheckForDeprecatedVariables();
  out += legacyCheckForDeprecatedColumns();
  checkCalendarSetting(out, "calendar.details");
  checkCalendarSetting(out, "calendar.holidays");
  checkDataLocation(out);

  output = out;
  return 0;
}

CmdShowRaw::CmdShowRaw() : Command("_show") {}

int CmdShowRaw::execute(std::string& output) {
  // The store is ordered by name already, which is the order promised.
  std::string out;
  // Values are masked here too, so a masked line cannot be read back as the real setting.
  for (const auto& [name, value] : context.config) {
    out += name;
    out += '=';
    out += shownValue(name, value);
    out += '\n';
  }
  output = out;
  return 0;
}
