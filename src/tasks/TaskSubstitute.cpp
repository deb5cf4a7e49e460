#include "tasks/Task.h"

// Substitution of /from/to/ in the description and then the annotations of a task.

#include <cassert>
#include <optional>

#include "foundation/RX.h"
#include "foundation/text.h"

namespace {

constexpr int kMaxChanges = 1000;

// The new text is built from the unmatched pieces and one copy of `to` per match, so inserted
// text is never searched again and nothing is copied per match.
class Replacer {
 public:
  Replacer(const std::string& from, const std::string& to, bool global)
      : _from(from), _to(to), _global(global) {
    if (Task::regex) _rx.emplace(from, Task::searchCaseSensitive);
  }

  // Replaces in text; returns the number of replacements. In literal mode `count` carries the
  // replacements made so far in the same group of texts, for the loop guard.
  int apply(std::string& text, int& count) const {
    return Task::regex ? applyPattern(text) : applyLiteral(text, count);
  }

 private:
  int applyLiteral(std::string& text, int& count) const {
    std::string result;
    std::string::size_type last = 0;
    int made = 0;
    for (;;) {
      // An empty pattern is found wherever it is looked for.
      const std::string::size_type at =
          _from.empty() ? last : find(text, _from, last, Task::searchCaseSensitive);
      if (at == std::string::npos) break;
      if (++count > kMaxChanges)
        throw format(
            "Terminated substitution because more than {1} changes were made - infinite loop "
            "protection.",
            kMaxChanges);
      result.append(text, last, at - last).append(_to);
      last = at + _from.size();
      ++made;
      if (!_global) break;
    }
    if (made) text = result.append(text, last, std::string::npos);
    return made;
  }

  int applyPattern(std::string& text) const {
    std::vector<int> start;
    std::vector<int> end;
    if (!_rx->match(start, end, text)) return 0;
    const std::size_t matches = _global ? start.size() : 1;
    std::string result;
    std::string::size_type last = 0;
    for (std::size_t i = 0; i < matches; ++i) {
      const auto at = static_cast<std::string::size_type>(start[i]);
      assert(at >= last);
      result.append(text, last, at - last).append(_to);
      last = static_cast<std::string::size_type>(end[i]);
    }
    text = result.append(text, last, std::string::npos);
    return static_cast<int>(matches);
  }

  const std::string& _from;
  const std::string& _to;
  bool _global;
  std::optional<RX> _rx;
};

}  // namespace

void Task::substitute(const std::string& from, const std::string& to, const std::string& flags) {
  const bool global = flags.find('g') != std::string::npos;
  const Replacer replacer(from, to, global);

  std::string description = get("description");
  std::map<std::string, std::string> annotations;
  getAnnotations(annotations);

  int descriptionCount = 0;
  int changes = replacer.apply(description, descriptionCount);

  if (global || changes == 0) {
    int annotationTotal = 0;
    for (auto& annotation : annotations) {
      const int made = replacer.apply(annotation.second, annotationTotal);
      changes += made;
      if (made && !global) break;
    }
  }

  if (changes == 0) return;
  // Already decoded text: storing it through set() would unescape it a second time.
  setRaw("description", description);
  setAnnotations(annotations);
}
