// Colour rules: the colours of task rows by their state, and of the run's messages. The rules
// come from the "color." settings ordered by rule.precedence.color; they are parsed once per
// run and then applied per task with cheap tests only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "views/Color.h"

class Task;

/// Every "color." setting by name, parsed; empty while colour output is off.
extern std::map<std::string, Color> gsColor;
/// The rule names in precedence order, highest first, expanded from rule.precedence.color.
extern std::vector<std::string> gsPrecedence;

/// Builds the colour rules from the settings; makes the run's colour decision first. A colour
/// text that does not parse is queued as an error and leaves the run without row colours.
void initializeColorRules();

/// Sets the colour to that of the rules the task matches, merged or highest-precedence only
/// as rule.color.merge says; empty when colour is off or the task is tagged nocolor.
void autoColorize(Task& task, Color& c);

/// Whether autoColorize may run on several threads at once: not when a rule tests a virtual
/// tag, as some of those read state filled on first use.
bool colorRulesConcurrent();

/// Blends the rule colour over the colour when merging, otherwise replaces the colour with it.
void applyColor(const Color& base, Color& c, bool merge);

/// The message in the colour of color.header, or unchanged when that colour is empty.
std::string colorizeHeader(const std::string& text);
/// The message in the colour of color.footnote, or unchanged when that colour is empty.
std::string colorizeFootnote(const std::string& text);
/// The message in the colour of color.error, or unchanged when that colour is empty.
std::string colorizeError(const std::string& text);
/// The message in the colour of color.debug, or unchanged when that colour is empty.
std::string colorizeDebug(const std::string& text);
