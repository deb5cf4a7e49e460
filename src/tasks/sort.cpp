#include "tasks/sort.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "foundation/Parallel.h"
#include "foundation/Timer.h"
#include "foundation/text.h"
#include "tasks/Attribute.h"
#include "tasks/TDB2.h"

namespace {

// How one field compares two tasks.
enum class Rule {
  urgency,   // the cached urgency
  id,        // the working id
  text,      // a built-in text attribute, byte by byte
  date,      // epoch seconds, tasks without the date last
  depends,   // the working id of the first task depended on
  duration,  // the length of a duration
  numeric,   // a user-defined number
  udaText,   // a user-defined text without a value list
  udaOrder,  // a user-defined text with a value list
  skip,      // a column of a type that does not sort
  invalid,   // no such column: fails when a comparison reaches it
};

struct NamedRule {
  const char* name;
  Rule rule;
};

constexpr NamedRule kBuiltIn[] = {
    {"urgency", Rule::urgency}, {"id", Rule::id},          {"description", Rule::text},
    {"project", Rule::text},    {"status", Rule::text},    {"tags", Rule::text},
    {"uuid", Rule::text},       {"parent", Rule::text},    {"imask", Rule::text},
    {"mask", Rule::text},       {"due", Rule::date},       {"end", Rule::date},
    {"entry", Rule::date},      {"start", Rule::date},     {"until", Rule::date},
    {"wait", Rule::date},       {"modified", Rule::date},  {"scheduled", Rule::date},
    {"depends", Rule::depends}, {"recur", Rule::duration},
};

struct Field {
  std::string name;
  bool ascending{true};
  Rule rule{Rule::skip};
  // The value list of a user-defined attribute, in stored (reversed) order.
  const std::vector<std::string>* values{nullptr};
};

// One task's value under one field. Texts point into the task, which outlives the sort; before
// sorting, each is replaced by its rank among the field's distinct texts.
struct Key {
  const AttributeValue* text{nullptr};
  long long integer{0};
  float number{0.0f};
  int rank{0};
  bool present{false};
};

enum class Outcome { before, notBefore, equal };

// The decomposed fields of one call and, per entry of the order being sorted, one key per field.
struct SortTable {
  std::vector<Field> fields;
  std::vector<Key> keys;
};

Rule columnRule(const std::string& name, const std::vector<std::string>*& values) {
  const Attribute* attribute = attributeCatalogue().find(name);
  if (!attribute) return Rule::invalid;
  const std::string& type = attribute->type();
  if (type == "numeric") return Rule::numeric;
  if (type == "date") return Rule::date;
  if (type == "duration") return Rule::duration;
  if (type != "string") return Rule::skip;
  auto order = Task::customOrder.find(name);
  if (order == Task::customOrder.end()) return Rule::udaText;
  values = &order->second;
  return Rule::udaOrder;
}

Field decompose(const std::string& text) {
  Field field;
  bool breakIndicator = false;
  Context::decomposeSortField(text, field.name, field.ascending, breakIndicator);
  for (const NamedRule& entry : kBuiltIn)
    if (field.name == entry.name) {
      field.rule = entry.rule;
      return field;
    }
  field.rule = columnRule(field.name, field.values);
  return field;
}

// The stored value, or one shared empty value when absent: a pointer keeps the key small.
const AttributeValue* valueOf(const Task& task, const std::string& name) {
  static const AttributeValue kAbsent;
  const auto found = task.data.find(name);
  return found == task.data.end() ? &kAbsent : &found->second;
}

Key makeKey(const Field& field, Task& task) {
  Key key;
  switch (field.rule) {
    case Rule::urgency:
      key.number = task.urgency();
      break;
    case Rule::id:
      key.integer = task.id;
      break;
    case Rule::text:
      key.text = valueOf(task, field.name);
      break;
    case Rule::udaText:
      key.text = valueOf(task, field.name);
      key.present = !key.text->empty();
      break;
    case Rule::date:
      key.text = valueOf(task, field.name);
      key.present = !key.text->empty();
      key.integer = std::strtoll(key.text->c_str(), nullptr, 10);
      break;
    case Rule::depends: {
      const std::string_view depends = task.get_ref("depends");
      key.present = !depends.empty();
      if (key.present) key.integer = context.tdb2.pending.id(depends.substr(0, 36));
      break;
    }
    case Rule::duration:
      key.text = valueOf(task, field.name);
      key.integer = static_cast<long long>(static_cast<time_t>(ISO8601p(key.text->str())));
      break;
    case Rule::numeric:
      key.number = std::strtof(valueOf(task, field.name)->c_str(), nullptr);
      break;
    case Rule::udaOrder: {
      key.text = valueOf(task, field.name);
      auto found = std::find(field.values->begin(), field.values->end(), *key.text);
      key.integer = found - field.values->begin();
      break;
    }
    case Rule::skip:
    case Rule::invalid:
      break;
  }
  return key;
}

bool comparesTexts(Rule rule) {
  return rule == Rule::text || rule == Rule::udaText || rule == Rule::duration ||
         rule == Rule::udaOrder;
}

// The distinct texts of one field met in one chunk of entries, numbered as first met.
struct LocalTexts {
  std::unordered_map<std::string_view, int> ids;
  std::vector<std::string_view> distinct;
};

// Numbers the field's texts in entries [begin, end) by first appearance in the chunk.
void numberTexts(std::vector<Key>& keys, std::size_t count, std::size_t field, std::size_t begin,
                 std::size_t end, LocalTexts& local) {
  for (std::size_t at = begin * count + field; at < end * count; at += count) {
    const auto [entry, fresh] =
        local.ids.try_emplace(keys[at].text->view(), static_cast<int>(local.distinct.size()));
    if (fresh) local.distinct.push_back(entry->first);
    keys[at].rank = entry->second;
  }
}

// Equal texts get equal ranks and byte order gives rank order, so comparisons read two integers
// instead of two strings scattered over the tasks' memory. A rank depends only on the set of
// distinct texts, so chunks numbered apart are ranked alike: returns, per chunk, the rank of each
// of its local numbers.
std::vector<std::vector<int>> rankOfLocal(const std::vector<LocalTexts>& chunks) {
  std::unordered_map<std::string_view, int> ids;
  std::vector<std::string_view> distinct;
  for (const LocalTexts& local : chunks)
    for (const std::string_view text : local.distinct)
      if (ids.try_emplace(text, static_cast<int>(distinct.size())).second) distinct.push_back(text);
  std::vector<int> byText(distinct.size());
  std::iota(byText.begin(), byText.end(), 0);
  std::sort(byText.begin(), byText.end(),
            [&distinct](int left, int right) { return distinct[left] < distinct[right]; });
  std::vector<int> rankOf(distinct.size());
  for (std::size_t rank = 0; rank < byText.size(); ++rank)
    rankOf[static_cast<std::size_t>(byText[rank])] = static_cast<int>(rank);
  std::vector<std::vector<int>> ranks(chunks.size());
  for (std::size_t c = 0; c < chunks.size(); ++c)
    for (const std::string_view text : chunks[c].distinct)
      ranks[c].push_back(rankOf[static_cast<std::size_t>(ids.find(text)->second)]);
  return ranks;
}

template <typename T>
Outcome ordered(const T& left, const T& right, bool ascending) {
  if (left == right) return Outcome::equal;
  return (ascending ? left < right : left > right) ? Outcome::before : Outcome::notBefore;
}

// Tasks without the value come last, whatever the direction.
Outcome absentLast(bool leftPresent, bool rightPresent) {
  if (leftPresent == rightPresent) return Outcome::equal;
  return leftPresent ? Outcome::before : Outcome::notBefore;
}

Outcome compareField(const Field& field, const Key& a, const Key& b) {
  const bool up = field.ascending;
  switch (field.rule) {
    case Rule::urgency:
    case Rule::numeric:
      return ordered(a.number, b.number, up);
    case Rule::id:
      return ordered(a.integer, b.integer, up);
    case Rule::text:
      return ordered(a.rank, b.rank, up);
    case Rule::date: {
      if (!a.present || !b.present) return absentLast(a.present, b.present);
      return ordered(a.integer, b.integer, up);
    }
    case Rule::depends:
      // Tasks without dependencies come first ascending and last descending.
      if (a.present != b.present) return (a.present != up) ? Outcome::before : Outcome::notBefore;
      if (!a.present) return Outcome::equal;
      return ordered(a.integer, b.integer, up);
    case Rule::duration:
      if (a.rank == b.rank) return Outcome::equal;
      // Different texts of the same length end the comparison.
      if (a.integer == b.integer) return Outcome::notBefore;
      return ordered(a.integer, b.integer, up);
    case Rule::udaText:
      if (a.rank == b.rank) return Outcome::equal;
      if (!a.present || !b.present) return absentLast(a.present, b.present);
      return ordered(a.rank, b.rank, up);
    case Rule::udaOrder:
      if (a.rank == b.rank) return Outcome::equal;
      // Two values both missing from the list end the comparison.
      if (a.integer == b.integer) return Outcome::notBefore;
      return ordered(a.integer, b.integer, up);
    case Rule::skip:
      return Outcome::equal;
    case Rule::invalid:
      throw format("The '{1}' column is not a valid sort field.", field.name);
  }
  return Outcome::equal;
}

// Whether entry `left` of the order being sorted comes before entry `right`.
bool sort_compare(const SortTable& table, int left, int right) {
  const std::size_t count = table.fields.size();
  const Key* a = table.keys.data() + static_cast<std::size_t>(left) * count;
  const Key* b = table.keys.data() + static_cast<std::size_t>(right) * count;
  for (std::size_t f = 0; f < count; ++f) {
    const Outcome outcome = compareField(table.fields[f], a[f], b[f]);
    if (outcome != Outcome::equal) return outcome == Outcome::before;
  }
  return false;
}

// True when the fields order the entries as a strict weak order, so that any sorting algorithm
// gives the stable sort's order once ties are broken by position. Durations and user-defined
// texts have comparisons that stop early, a missing field throws, and NaN compares with nothing.
bool totallyOrdered(const SortTable& table) {
  const std::size_t count = table.fields.size();
  for (std::size_t f = 0; f < count; ++f) {
    switch (table.fields[f].rule) {
      case Rule::urgency:
      case Rule::numeric:
        for (std::size_t k = f; k < table.keys.size(); k += count)
          if (std::isnan(table.keys[k].number)) return false;
        break;
      case Rule::id:
      case Rule::text:
      case Rule::date:
      case Rule::depends:
      case Rule::skip:
        break;
      default:
        return false;
    }
  }
  return true;
}

// Whether makeKey may run on the pool for these fields. The depends rule asks pending.data for
// working ids, which reads the file on first use: that stays on the calling thread.
bool keysOnPool(const SortTable& table) {
  for (const Field& field : table.fields)
    if (field.rule == Rule::depends && !context.tdb2.pending.tasksLoaded) return false;
  return true;
}

// Fills the key table, in chunks on the pool when there are many entries; ranks the texts.
// Returns the number of contiguous chunks the entries were split into (as forChunks splits them).
std::size_t buildKeys(const std::vector<Task*>& data, const std::vector<int>& order,
                      SortTable& table) {
  const std::size_t count = table.fields.size();
  const std::size_t entries = order.size();
  table.keys.resize(entries * count);
  const std::size_t chunks = keysOnPool(table) ? parallel::chunksFor(entries) : 1;
  // Per chunk: the texts of each field numbered locally, and the keys whose urgency is stale.
  std::vector<std::vector<LocalTexts>> texts(chunks, std::vector<LocalTexts>(count));
  std::vector<std::vector<std::size_t>> stale(chunks);
  const auto work = [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    for (std::size_t entry = begin; entry < end; ++entry) {
      Task& task = *data[static_cast<std::size_t>(order[entry])];
      for (std::size_t f = 0; f < count; ++f) {
        const std::size_t at = entry * count + f;
        // A stale urgency may inherit from other tasks and writes its cache: it is computed on
        // the calling thread once the workers are done.
        if (table.fields[f].rule == Rule::urgency && task.urgencyStale && parallel::onWorker())
          stale[chunk].push_back(at);
        else
          table.keys[at] = makeKey(table.fields[f], task);
      }
    }
    for (std::size_t f = 0; f < count; ++f)
      if (comparesTexts(table.fields[f].rule))
        numberTexts(table.keys, count, f, begin, end, texts[chunk][f]);
  };
  if (chunks == 1)
    work(0, 0, entries);
  else
    parallel::forChunks(entries, work);
  for (const auto& keys : stale)
    for (const std::size_t at : keys)
      table.keys[at].number = data[static_cast<std::size_t>(order[at / count])]->urgency();

  std::vector<std::vector<std::vector<int>>> ranks(count);
  for (std::size_t f = 0; f < count; ++f) {
    if (!comparesTexts(table.fields[f].rule)) continue;
    std::vector<LocalTexts> local(chunks);
    for (std::size_t c = 0; c < chunks; ++c) local[c] = std::move(texts[c][f]);
    ranks[f] = rankOfLocal(local);
  }
  const auto rank = [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    for (std::size_t f = 0; f < count; ++f) {
      if (ranks[f].empty()) continue;
      const std::vector<int>& of = ranks[f][chunk];
      for (std::size_t at = begin * count + f; at < end * count; at += count)
        table.keys[at].rank = of[static_cast<std::size_t>(table.keys[at].rank)];
    }
  };
  if (chunks == 1)
    rank(0, 0, entries);
  else
    parallel::forChunks(entries, rank);
  return chunks;
}

// How many of the first `k` entries std::merge writes for the runs [a, a + na) and [b, b + nb)
// come from the first run: it takes the first run's entry unless the second's is less.
template <typename Less>
std::size_t firstRunShare(const int* a, std::size_t na, const int* b, std::size_t nb, std::size_t k,
                          const Less& less) {
  std::size_t low = k > nb ? k - nb : 0;
  std::size_t high = std::min(k, na);
  // The share is the least i for which a[i] does not have to come before b[k - i - 1].
  while (low < high) {
    const std::size_t i = low + (high - low) / 2;
    if (!less(b[k - i - 1], a[i]))
      low = i + 1;
    else
      high = i;
  }
  return low;
}

// std::merge of the runs [a, middle) and [middle, end) into out, on the pool for long runs: each
// chunk writes its own stretch of the output, from where the merge would be at its start.
template <typename Less>
void mergeOnPool(const int* a, const int* middle, const int* end, int* out, const Less& less) {
  const auto na = static_cast<std::size_t>(middle - a);
  const auto nb = static_cast<std::size_t>(end - middle);
  parallel::forChunks(na + nb, [&](std::size_t, std::size_t begin, std::size_t stop) {
    const std::size_t i = firstRunShare(a, na, middle, nb, begin, less);
    const std::size_t last = firstRunShare(a, na, middle, nb, stop, less);
    std::merge(a + i, a + last, middle + (begin - i), middle + (stop - last), out + begin, less);
  });
}

// Stable-sorts each of the chunks of `entries` on the pool, then merges neighbouring runs, the
// left one first on ties. For a strict weak order that is the stable sort's order exactly.
void sortInChunks(const SortTable& table, std::vector<int>& entries, std::size_t chunks) {
  const auto less = [&table](int left, int right) { return sort_compare(table, left, right); };
  const std::size_t n = entries.size();
  parallel::forChunks(n, [&](std::size_t, std::size_t begin, std::size_t end) {
    std::stable_sort(entries.begin() + static_cast<long>(begin),
                     entries.begin() + static_cast<long>(end), less);
  });
  std::vector<std::size_t> bounds;
  for (std::size_t c = 0; c <= chunks; ++c) bounds.push_back(n * c / chunks);
  std::vector<int> merged(n);
  while (bounds.size() > 2) {
    std::vector<std::size_t> next;
    for (std::size_t r = 0; r + 1 < bounds.size(); r += 2) {
      next.push_back(bounds[r]);
      const int* from = entries.data();
      int* to = merged.data();
      if (r + 2 < bounds.size())
        mergeOnPool(from + bounds[r], from + bounds[r + 1], from + bounds[r + 2], to + bounds[r],
                    less);
      else
        std::copy(from + bounds[r], from + bounds[r + 1], to + bounds[r]);
    }
    next.push_back(n);
    bounds.swap(next);
    entries.swap(merged);
  }
}

void sortOrder(const std::vector<Task*>& data, std::vector<int>& order, const std::string& spec,
               std::size_t rows) {
  std::vector<std::string> texts;
  split(texts, spec, ',');
  SortTable table;
  table.fields.reserve(texts.size());
  for (const auto& text : texts) table.fields.push_back(decompose(text));

  // Keys are computed once per task here, not per comparison: sorting is hot on large lists.
  for (const Field& field : table.fields)
    if (field.rule == Rule::urgency) {
      Task::computeUrgencies(data, order);
      break;
    }
  const std::size_t chunks = buildKeys(data, order, table);

  // Entries of the key table are sorted, then mapped back: a failure leaves `order` untouched.
  std::vector<int> entries(order.size());
  std::iota(entries.begin(), entries.end(), 0);
  const bool total = totallyOrdered(table);
  if (rows > 0 && rows < entries.size() && total) {
    // Ties broken by position give the stable order; only its first rows are placed.
    std::partial_sort(entries.begin(), entries.begin() + static_cast<long>(rows), entries.end(),
                      [&table](int left, int right) {
                        if (sort_compare(table, left, right)) return true;
                        return left < right && !sort_compare(table, right, left);
                      });
  } else if (chunks > 1 && total) {
    // Comparisons that stop early, fail or meet NaN could order chunks otherwise than the single
    // sort does: those keep to it.
    sortInChunks(table, entries, chunks);
  } else {
    std::stable_sort(entries.begin(), entries.end(),
                     [&table](int left, int right) { return sort_compare(table, left, right); });
  }

  std::vector<int> sorted;
  sorted.reserve(order.size());
  for (const int entry : entries) sorted.push_back(order[static_cast<std::size_t>(entry)]);
  order.swap(sorted);
}

}  // namespace

void sort_tasks(std::vector<Task>& data, std::vector<int>& order, const std::string& keys) {
  std::vector<Task*> tasks;
  tasks.reserve(data.size());
  for (auto& task : data) tasks.push_back(&task);
  sort_tasks(tasks, order, keys);
}

void sort_tasks(std::vector<Task*>& data, std::vector<int>& order, const std::string& keys,
                std::size_t rows) {
  ScopedTimer timing(context.timerSort);
  sortOrder(data, order, keys, rows);
}
