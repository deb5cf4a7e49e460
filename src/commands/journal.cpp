#include "commands/journal.h"

#include <algorithm>
#include <cstdlib>

#include "tasks/LineFormat.h"

namespace {

constexpr std::string_view kUuidField = "uuid:\"";

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

Journal::Journal(const std::vector<std::string>& lines) : _lines(lines) {
  const std::size_t count = lines.size();
  if (count <= 3) return;

  for (std::size_t p = 0; p < count;) {
    Transaction transaction;
    transaction.time = p;
    if (p + 1 >= count) break;
    const std::size_t length = transactionLength(lines[p + 1]);
    // The transaction stands once its current line does, its closing line or not.
    if (p + length - 2 >= count) break;
    transaction.hasPrevious = length == 4;
    transaction.previous = transaction.hasPrevious ? p + 1 : 0;
    transaction.current = p + length - 2;
    p += length;

    const std::size_t position = _transactions.size();
    _transactions.push_back(transaction);
    // The uuid as loading reads it: text in another value that looks like the field is not it.
    const std::string_view current = lines[transaction.current];
    const std::size_t open = current.find('[');
    std::string_view uuid;
    if (open != std::string_view::npos &&
        lineFormat::lastValue(current.substr(open), "uuid", uuid)) {
      _byUuid.emplace_back(uuid, position);
      continue;
    }
    // A line the walk cannot read goes under every text that looks like the field, so that
    // drawing such a task reports the line as damaged.
    for (std::size_t at = current.find(kUuidField); at != std::string_view::npos;
         at = current.find(kUuidField, at + 1)) {
      const std::size_t start = at + kUuidField.size();
      const std::size_t end = current.find('"', start);
      _byUuid.emplace_back(
          current.substr(start,
                         end == std::string_view::npos ? std::string_view::npos : end - start),
          position);
    }
  }
  std::sort(_byUuid.begin(), _byUuid.end());
}

std::size_t Journal::transactionLength(std::string_view second) {
  return startsWith(second, "old") ? 4 : 3;
}

void Journal::Counter::add(std::string_view line) {
  if (_at == 1) _length = transactionLength(line);
  // The current line makes a transaction, as the constructor counts them.
  if (_at >= 1 && _at + 2 == _length) ++_count;
  _at = _at >= 1 && _at + 1 == _length ? 0 : _at + 1;
}

void Journal::find(const std::string& uuid, std::vector<std::size_t>& out) const {
  out.clear();
  auto it = std::lower_bound(_byUuid.begin(), _byUuid.end(), std::string_view(uuid),
                             [](const std::pair<std::string_view, std::size_t>& entry,
                                std::string_view key) { return entry.first < key; });
  for (; it != _byUuid.end() && startsWith(it->first, uuid); ++it) out.push_back(it->second);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

long long Journal::time(const Transaction& transaction) const {
  const std::string& line = _lines[transaction.time];
  if (line.size() <= 5) return 0;
  return std::strtoll(line.c_str() + 5, nullptr, 10);
}

std::string Journal::taskText(std::size_t line) const {
  const std::string& text = _lines[line];
  return text.size() > 4 ? text.substr(4) : std::string();
}
