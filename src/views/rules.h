// Colour rules: the colours of task rows by their state, and of the run's messages.
#pragma once

#include <string>

/// Builds the colour rules from the settings; makes the run's colour decision first.
void initializeColorRules();

/// A message wrapped in the colour of its rule, or unchanged when the rule sets no colour.
std::string colorizeHeader(const std::string& text);
std::string colorizeFootnote(const std::string& text);
std::string colorizeError(const std::string& text);
std::string colorizeDebug(const std::string& text);
