#include "views/rules.h"

#include "app/Context.h"

void initializeColorRules() { context.color(); }

std::string colorizeHeader(const std::string& text) { return text; }

std::string colorizeFootnote(const std::string& text) { return text; }

std::string colorizeError(const std::string& text) { return text; }

std::string colorizeDebug(const std::string& text) { return text; }
