#include "tasks/Attribute.h"

namespace {

class EmptyCatalogue : public AttributeCatalogue {
 public:
  Attribute* find(const std::string&) const override { return nullptr; }
  std::vector<std::string> names() const override { return {}; }
};

const EmptyCatalogue empty;
// Constant-initialised, so it is valid before any dynamic initialiser that installs one.
const AttributeCatalogue* installed = nullptr;

}  // namespace

const AttributeCatalogue& attributeCatalogue() { return installed ? *installed : empty; }

const AttributeCatalogue* installAttributeCatalogue(const AttributeCatalogue* catalogue) {
  const AttributeCatalogue* previous = installed;
  installed = catalogue;
  return previous;
}
