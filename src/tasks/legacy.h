// Attribute names of earlier versions that are still understood when tasks are read.
#pragma once

#include <string>

/// Replaces the old attribute name "modification" by "modified" in place; no message.
inline void legacyAttributeMap(std::string& name) {
  // Called for every field of every task read: the length settles almost every name.
  if (name.size() == 12 && name == "modification") name = "modified";
}
