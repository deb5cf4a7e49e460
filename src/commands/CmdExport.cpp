#include "commands/CmdExport.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "app/Context.h"
#include "expressions/Filter.h"
#include "foundation/Parallel.h"
#include "foundation/Timer.h"
#include "foundation/util.h"
#include "tasks/Task.h"
#include "tasks/recur.h"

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
  const char* const separator = array ? ",\n" : "\n";
  const auto composeHere = [&](std::size_t i) {
    if (i > 0) output += separator;
    output += filtered[i]->composeJSON(true);
  };
  // Each task's object is composed on its own, so a long export composes it on the pool: a wave
  // of tasks at a time, each chunk into a text of its own, joined in order. A chunk stops at a
  // task that must be composed on this thread (see composesJSONConcurrently), which composes
  // the rest of it. Waves keep the texts waiting to be joined small.
  constexpr std::size_t kWave = 8192;
  const bool pooled = parallel::chunksFor(count) > 1 && Task::prepareConcurrentUrgency();
  const bool inheriting = pooled && context.config.getBoolean("urgency.inherit");
  std::vector<std::string> parts;
  std::vector<std::size_t> stops;
  std::vector<std::size_t> ends;
  for (std::size_t first = 0; first < count;) {
    const std::size_t last = pooled ? std::min(count, first + kWave) : count;
    const std::size_t chunks = pooled ? parallel::chunksFor(last - first) : 1;
    if (chunks == 1) {
      for (std::size_t i = first; i < last; ++i) composeHere(i);
    } else {
      parts.assign(chunks, std::string());
      stops.assign(chunks, 0);
      ends.assign(chunks, 0);
      parallel::forChunks(last - first, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        std::string& part = parts[chunk];
        std::size_t i = first + begin;
        for (; i < first + end && filtered[i]->composesJSONConcurrently(inheriting); ++i) {
          if (i > 0) part += separator;
          part += filtered[i]->composeJSON(true);
        }
        stops[chunk] = i;
        ends[chunk] = first + end;
      });
      // Room for the whole text at the first wave's rate, taken once and before the wave joins
      // it: growing by doubling would copy the text into fresh memory again and again, and the
      // blocks it leaves behind would still count towards the run's memory. Room never written
      // costs no memory.
      if (first == 0 && last < count) {
        std::size_t wave = 0;
        for (const auto& part : parts) wave += part.size();
        const std::size_t rest = wave / last * (count - last);
        const std::size_t whole = output.size() + wave + rest;
        output.reserve(whole + rest / 8);
        // The room comes in on the pool, not a page at a time here.
        prefaultText(output, whole);
      }
      for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        output += parts[chunk];
        for (std::size_t i = stops[chunk]; i < ends[chunk]; ++i) composeHere(i);
      }
    }
    first = last;
  }
  if (count > 0) output += "\n";

  if (array) output += "]\n";

  return 0;
}
