// Names of earlier versions that are still understood: old attribute, column and sort names are
// replaced where they are read, and deprecated settings are listed for the show command.
#pragma once

#include <string>

#include "tasks/legacy.h"

/// Replaces an old report column name in place and queues a footnote naming both names.
void legacyColumnMap(std::string& name);
/// Replaces an old report sort key in place and queues a footnote naming both names.
void legacySortColumnMap(std::string& name);
/// A warning that lists the deprecated settings in the store, or the empty text when none.
std::string legacyCheckForDeprecatedVariables();
/// A line feed, then a warning that lists the report settings using deprecated columns, if any.
std::string legacyCheckForDeprecatedColumns();
