#include "commands/CmdExport.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "foundation/Parallel.h"
#include "foundation/Timer.h"
#include "foundation/pages.h"
#include "tasks/Task.h"
#include "tasks/recur.h"

namespace {

// The objects of the selected tasks, composed a wave of tasks at a time: each chunk of a wave
// on the pool into a text of its own, handed on in order. A chunk stops at a task that must be
// composed on this thread (see composesJSONConcurrently), which composes the rest of it into
// the same text. Waves keep the texts waiting to be handed on small.
class Composer {
 public:
  Composer(std::vector<Task*> tasks, std::size_t count, bool array)
      : _tasks(std::move(tasks)),
        _count(count),
        _separator(array ? ",\n" : "\n"),
        _pooled(parallel::chunksFor(count) > 1 && Task::prepareConcurrentUrgency()),
        _inheriting(_pooled && context.config.getBoolean("urgency.inherit")) {}

  // Hands each wave's texts to take(texts, composed), `composed` counting the tasks composed so
  // far; take may keep or empty the texts, whose room the next wave reuses.
  template <typename Take>
  void compose(Take take) {
    const std::size_t wave = parallel::wave();
    std::vector<std::string> parts;
    for (std::size_t first = 0; first < _count;) {
      const std::size_t last = std::min(_count, first + wave);
      const std::size_t chunks = _pooled ? parallel::chunksFor(last - first) : 1;
      parts.resize(chunks);
      for (auto& part : parts) part.clear();
      if (chunks == 1) {
        for (std::size_t i = first; i < last; ++i) append(parts[0], i);
      } else {
        std::vector<std::size_t> stops(chunks);
        std::vector<std::size_t> ends(chunks);
        parallel::forChunks(
            last - first, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
              std::size_t i = first + begin;
              for (; i < first + end && _tasks[i]->composesJSONConcurrently(_inheriting); ++i)
                append(parts[chunk], i);
              stops[chunk] = i;
              ends[chunk] = first + end;
            });
        for (std::size_t chunk = 0; chunk < chunks; ++chunk)
          for (std::size_t i = stops[chunk]; i < ends[chunk]; ++i) append(parts[chunk], i);
      }
      take(parts, last);
      first = last;
    }
  }

 private:
  void append(std::string& text, std::size_t i) const {
    if (i > 0) text += _separator;
    text += _tasks[i]->composeJSON(true);
  }

  const std::vector<Task*> _tasks;
  const std::size_t _count;
  const char* const _separator;
  const bool _pooled;
  const bool _inheriting;
};

}  // namespace

CmdExport::CmdExport() : Command("export") {}

int CmdExport::execute(std::string& output) {
  handleRecurrence();

  Filter filter;
  std::vector<Task*> filtered;
  filter.subset(filtered);

  ScopedTimer timing(context.timerRender);

  // limit:N gives rows, limit:page gives lines; either one bounds the export, 0 means all.
  int rows = 0;
  int lines = 0;
  context.getLimits(rows, lines);
  const int limit = std::max(rows, lines);

  const bool array = context.config.getBoolean("json.array");
  if (array) output += "[\n";

  const std::size_t count =
      limit > 0 ? std::min(filtered.size(), static_cast<std::size_t>(limit)) : filtered.size();
  std::string closing = count > 0 ? "\n" : "";
  if (array) closing += "]\n";
  auto composer = std::make_shared<Composer>(std::move(filtered), count, array);

  // An export outgrows the data it reads: where it may, it is written a wave at a time.
  if (context.mayStreamOutput()) {
    context.streamedOutput = [composer, closing](const Context::OutputWriter& write) {
      composer->compose([&](const std::vector<std::string>& parts, std::size_t) {
        for (const auto& part : parts) write(part);
      });
      write(closing);
    };
    return 0;
  }

  bool sized = false;
  composer->compose([&](std::vector<std::string>& parts, std::size_t composed) {
    // Room for the whole text at the first wave's rate, taken once and before the wave joins
    // it: growing by doubling would copy the text into fresh memory again and again, and the
    // blocks it leaves behind would still count towards the run's memory. Room never written
    // costs no memory.
    if (!sized && composed < count) {
      sized = true;
      std::size_t wave = 0;
      for (const auto& part : parts) wave += part.size();
      const std::size_t rest = wave / composed * (count - composed);
      const std::size_t whole = output.size() + wave + rest;
      output.reserve(whole + rest / 8);
      // The room comes in on the pool, not a page at a time here.
      prefaultText(output, whole);
    }
    for (const auto& part : parts) output += part;
  });
  output += closing;
  return 0;
}
