/*
 * Turns the "color." settings into a list of compiled rules and colours tasks and messages with
 * them. initializeColorRules parses the settings into gsColor, expands the precedence setting into
 * gsPrecedence and compiles both into gsRules, lowest precedence first. autoColorize walks that
 * list and applies each matching rule over the ones before, so the highest-ranked match has the
 * last word. The three globals are rebuilt together and must be ready before a task is coloured;
 * the message functions look only into gsColor.
 */
#include "views/rules.h"

#include <ctime>
#include <optional>
#include <string_view>

#include "app/Context.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "foundation/util.h"
#include "tasks/Task.h"

std::map<std::string, Color> gsColor;
std::vector<std::string> gsPrecedence;

namespace {

// Each kind has its test in ruleMatches. A kind added here without a case there would fall through
// to the closing return and match no task.
enum class RuleKind {
  blocked,
  blocking,
  tagged,
  active,
  scheduled,
  until,
  projectNone,
  tagNone,
  due,
  dueToday,
  overdue,
  recurring,
  completed,
  deleted,
  tag,
  project,
  keyword,
  uda,
  udaValue,
};

struct NamedRule {
  const char* name;
  RuleKind kind;
};

// Exact names are tried before the prefixes, so "color.tag.none" is never the tag "none".
constexpr NamedRule kExactRules[] = {
    {"color.blocked", RuleKind::blocked},
    {"color.blocking", RuleKind::blocking},
    {"color.tagged", RuleKind::tagged},
    {"color.active", RuleKind::active},
    {"color.scheduled", RuleKind::scheduled},
    {"color.until", RuleKind::until},
    {"color.project.none", RuleKind::projectNone},
    {"color.tag.none", RuleKind::tagNone},
    {"color.due", RuleKind::due},
    {"color.due.today", RuleKind::dueToday},
    {"color.overdue", RuleKind::overdue},
    {"color.recurring", RuleKind::recurring},
    {"color.completed", RuleKind::completed},
    {"color.deleted", RuleKind::deleted},
};

// No entry is a prefix of another, so their order is free. The closing dot keeps "color.tagged"
// from passing as a "color.tag." rule.
constexpr NamedRule kPrefixRules[] = {
    {"color.tag.", RuleKind::tag},
    {"color.project.", RuleKind::project},
    {"color.keyword.", RuleKind::keyword},
    {"color.uda.", RuleKind::uda},
};

// Rules with an exact name leave both strings empty, and value is filled for udaValue alone.
struct CompiledRule {
  RuleKind kind;
  Color color;
  std::string name;   // tag, project prefix, keyword or attribute name
  std::string value;  // the attribute value of a color.uda.NAME.VALUE rule
};

// Everything autoColorize needs, settled once per run so that a row costs only the tests.
struct RuleSet {
  std::vector<CompiledRule> rules;  // lowest precedence first, the order they are applied
  bool merge{true};
  bool sensitive{true};
  // One moment for the whole run, so that every row is judged against the same time.
  time_t start{0};
};

RuleSet gsRules;

bool startsWith(std::string_view text, const std::string& prefix) {
  // compare clips the range to the text, so a text shorter than the prefix is simply unequal.
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool settingOn(const char* name) {
  // An absent setting counts as on; a present one is asked for its boolean value.
  return !context.config.has(name) || context.config.getBoolean(name);
}

std::optional<CompiledRule> compileRule(const std::string& name, const Color& color) {
  for (const auto& exact : kExactRules)
    if (name == exact.name) return CompiledRule{exact.kind, color, "", ""};

  for (const auto& prefix : kPrefixRules) {
    if (!startsWith(name, prefix.name)) continue;
    std::string rest = name.substr(std::char_traits<char>::length(prefix.name));
    if (prefix.kind != RuleKind::uda) return CompiledRule{prefix.kind, color, rest, ""};
    // "color.uda.priority.H" leaves "priority.H", split at the first dot into the attribute
    // "priority" and the value "H". Without a dot the rule asks just whether the task has the
    // attribute.
    const auto dot = rest.find('.');
    if (dot == std::string::npos) return CompiledRule{RuleKind::uda, color, rest, ""};
    return CompiledRule{RuleKind::udaValue, color, rest.substr(0, dot), rest.substr(dot + 1)};
  }
  // Names such as "color.header" end here: they colour messages and are no rule for tasks.
  return std::nullopt;
}

bool prefixMatches(std::string_view text, const std::string& prefix, bool sensitive) {
  // Must come first, as the loop indexes the text by the length of the prefix. An empty prefix
  // matches any text.
  if (text.size() < prefix.size()) return false;
  if (sensitive) return startsWith(text, prefix);
  for (std::string::size_type i = 0; i < prefix.size(); ++i) {
    // Folds ASCII letters only: 'A' is 65 and 'a' is 97, hence the 32. Bytes of other letters are
    // compared unchanged.
    const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
    const char b =
        prefix[i] >= 'A' && prefix[i] <= 'Z' ? static_cast<char>(prefix[i] + 32) : prefix[i];
    if (a != b) return false;
  }
  return true;
}

bool keywordMatches(const Task& task, const std::string& keyword, bool sensitive) {
  if (findIn(task.get_ref("description"), keyword, 0, sensitive) != std::string::npos) return true;
  // The task's data is sorted by name, so the annotations lie side by side and the loop can stop
  // at the first key without the prefix.
  const std::string annotation = "annotation_";
  for (auto it = task.data.lower_bound(annotation);
       it != task.data.end() && startsWith(it->first, annotation); ++it)
    if (findIn(it->second, keyword, 0, sensitive) != std::string::npos) return true;
  return false;
}

// A finished or deleted task is never due. The two states are alternatives, not the ends of a
// range; a caller with one state passes it twice.
bool dueStateIs(const Task& task, Task::dateState first, Task::dateState last) {
  if (!task.has("due")) return false;
  const Task::status status = task.getStatus();
  if (status == Task::completed || status == Task::deleted) return false;
  const Task::dateState state = task.getDateState("due");
  return state == first || state == last;
}

bool ruleMatches(const CompiledRule& rule, const Task& task) {
  switch (rule.kind) {
    case RuleKind::blocked:
      return task.blocked;
    case RuleKind::blocking:
      return task.blocking;
    case RuleKind::tagged:
      return task.getTagCount() > 0;
    case RuleKind::active:
      return task.has("start") && !task.has("end");
    case RuleKind::scheduled:
      return task.has("scheduled") && task.get_date("scheduled") <= gsRules.start;
    case RuleKind::until:
      return task.has("until");
    case RuleKind::projectNone:
      return task.get_ref("project").empty();
    case RuleKind::tagNone:
      return task.getTagCount() == 0;
    case RuleKind::due:
      return dueStateIs(task, Task::dueSoon, Task::dueSoon);
    case RuleKind::dueToday:
      return dueStateIs(task, Task::dueLaterToday, Task::dueEarlierToday);
    case RuleKind::overdue:
      return dueStateIs(task, Task::dueBeforeToday, Task::dueBeforeToday);
    case RuleKind::recurring:
      return task.has("recur");
    case RuleKind::completed:
      return task.getStatus() == Task::completed;
    case RuleKind::deleted:
      return task.getStatus() == Task::deleted;
    case RuleKind::tag:
      return task.hasTag(rule.name);
    case RuleKind::project:
      return prefixMatches(task.get_ref("project"), rule.name, gsRules.sensitive);
    case RuleKind::keyword:
      return keywordMatches(task, rule.name, gsRules.sensitive);
    case RuleKind::uda:
      return task.has(rule.name);
    case RuleKind::udaValue:
      // The value "none" matches a task without the attribute, as well as one that holds the text
      // "none".
      if (!task.has(rule.name)) return rule.value == "none";
      return task.get_ref(rule.name) == rule.value;
  }
  return false;
}

// A task whose status or dates cannot be read gets no colour from the rules that need them;
// it must not take down the whole report with a message about something else.
bool ruleMatchesSafely(const CompiledRule& rule, const Task& task) {
  try {
    return ruleMatches(rule, task);
  } catch (const std::string&) {
    return false;
  }
}

void parseColorSettings(std::vector<std::string>& ruleNames) {
  const std::string prefix = "color.";
  for (auto it = context.config.lower_bound(prefix);
       it != context.config.end() && startsWith(it->first, prefix); ++it) {
    gsColor[it->first] = Color(it->second);
    ruleNames.push_back(it->first);
  }
}

void expandPrecedence(const std::vector<std::string>& ruleNames) {
  const auto setting = context.config.find("rule.precedence.color");
  if (setting == context.config.end()) return;
  std::vector<std::string> entries;
  split(entries, setting->second, ',');
  std::vector<std::string> matches;
  for (const auto& entry : entries) {
    // One entry may stand for several rules. They are inserted in the place of their entry, which
    // keeps the order between entries.
    autoComplete("color." + entry, ruleNames, matches, 3);
    gsPrecedence.insert(gsPrecedence.end(), matches.begin(), matches.end());
  }
}

void compileRules() {
  gsRules.merge = settingOn("rule.color.merge");
  gsRules.sensitive = settingOn("search.case.sensitive");
  gsRules.start = now();
  // Runs backwards: the precedence "a,b" is compiled as b, a, so that a is applied last and wins.
  for (auto name = gsPrecedence.rbegin(); name != gsPrecedence.rend(); ++name) {
    const auto found = gsColor.find(*name);
    // An empty colour is dropped, since without merging it would wipe out the colour of a lower
    // rule.
    if (found == gsColor.end() || !found->second.nontrivial()) continue;
    if (auto rule = compileRule(*name, found->second)) gsRules.rules.push_back(std::move(*rule));
  }
}

std::string colorizeWith(const char* name, const std::string& text) {
  const auto found = gsColor.find(name);
  if (found == gsColor.end() || !found->second.nontrivial()) return text;
  return found->second.colorize(text);
}

}  // namespace

void initializeColorRules() {
  const bool colour = context.color();
  // Clearing comes before the test for colour, so that a later call with colour off leaves nothing
  // of the earlier rules.
  gsColor.clear();
  gsPrecedence.clear();
  gsRules = RuleSet();
  if (!colour) return;

  std::vector<std::string> ruleNames;
  // After a bad colour the settings parsed before it stay in gsColor and still serve messages, but
  // no rules are compiled.
  try {
    parseColorSettings(ruleNames);
  } catch (const std::string& message) {
    context.error(message);
    return;
  }
  expandPrecedence(ruleNames);
  compileRules();
}

// With colour on and no "nocolor" tag, c is not reset: the rules work on the colour passed in, and
// without a match it comes back unchanged.
void autoColorize(Task& task, Color& c) {
  if (!context.color() || task.hasTag("nocolor")) {
    c = Color();
    return;
  }
  for (const auto& rule : gsRules.rules)
    if (ruleMatchesSafely(rule, task)) applyColor(rule.color, c, gsRules.merge);
}

// A tag starting with a capital A to Z counts as virtual: a rule for "OVERDUE" forbids threads,
// one for "home" does not.
bool colorRulesConcurrent() {
  for (const auto& rule : gsRules.rules)
    if (rule.kind == RuleKind::tag && !rule.name.empty() && rule.name[0] >= 'A' &&
        rule.name[0] <= 'Z')
      return false;
  return true;
}

void applyColor(const Color& base, Color& c, bool merge) {
  if (merge)
    c.blend(base);
  else
    c = base;
}

std::string colorizeHeader(const std::string& text) { return colorizeWith("color.header", text); }

std::string colorizeFootnote(const std::string& text) {
  return colorizeWith("color.footnote", text);
}

std::string colorizeError(const std::string& text) { return colorizeWith("color.error", text); }

std::string colorizeDebug(const std::string& text) { return colorizeWith("color.debug", text); }
