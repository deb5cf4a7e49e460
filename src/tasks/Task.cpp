/*
 * Keeps a task as named texts in an ordered map and edits the small structures packed into those
 * texts. Tags and dependencies are comma-joined lists, read by splitting the stored value and
 * written back as a whole, while annotations are separate attributes found through their shared
 * name prefix. Reads mostly go through get_ref, whose views end when the value is replaced, so an
 * edit builds its new text before storing it. Writes go through setRaw or mark the urgency stale
 * themselves, because the cached urgency is only recomputed when that flag is set. Dependency
 * edits also consult the pending tasks, to turn working ids into uuids, and the cycle check.
 */
#include "tasks/Task.h"

#include <algorithm>
#include <cstdlib>

#include "app/Context.h"
#include "foundation/JSON.h"
#include "foundation/bytescan.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "tasks/Attribute.h"
#include "tasks/LineFormat.h"
#include "tasks/TDB2.h"
#include "tasks/dependency.h"

std::string Task::defaultProject;
std::string Task::defaultDue;
std::map<std::string, std::string> Task::attributes;
Task::CoefficientMap Task::coefficients;
std::map<std::string, std::vector<std::string>> Task::customOrder;
bool Task::searchCaseSensitive = true;
bool Task::regex = false;
float Task::urgencyProjectCoefficient = 0.0f;
float Task::urgencyActiveCoefficient = 0.0f;
float Task::urgencyScheduledCoefficient = 0.0f;
float Task::urgencyWaitingCoefficient = 0.0f;
float Task::urgencyBlockedCoefficient = 0.0f;
float Task::urgencyAnnotationsCoefficient = 0.0f;
float Task::urgencyTagsCoefficient = 0.0f;
float Task::urgencyDueCoefficient = 0.0f;
float Task::urgencyBlockingCoefficient = 0.0f;
float Task::urgencyAgeCoefficient = 0.0f;
float Task::urgencyAgeMax = 0.0f;

namespace {

// What get_ref views for an absent attribute: one zero byte, the same for every task.
constexpr char kNothing[] = "";

constexpr char kAnnotationPrefix[] = "annotation_";
// sizeof counts the closing zero byte, which must not take part in the prefix comparison.
constexpr std::size_t kAnnotationPrefixLength = sizeof(kAnnotationPrefix) - 1;

bool isAnnotation(const std::string& name) {
  // A name shorter than the prefix is compared over what it has and comes out unequal, so no
  // length test is needed.
  return name.compare(0, kAnnotationPrefixLength, kAnnotationPrefix) == 0;
}

// What split gives, without first copying the text into a string.
void splitPieces(std::vector<std::string>& results, std::string_view text) {
  results.clear();
  if (text.empty()) return;
  forEachPiece(text, [&](std::string_view piece) { results.emplace_back(piece); });
}

}  // namespace

bool Task::operator==(const Task& other) const {
  // The loop below visits only this task's names, so the size test is what notices an additional
  // attribute in the other task.
  if (data.size() != other.data.size()) return false;
  for (const auto& [name, value] : data) {
    if (name == "uuid") continue;
    if (other.get_ref(name) != value) return false;
  }
  return true;
}

std::string Task::statusToText(status s) {
  switch (s) {
    case completed:
      return "completed";
    case deleted:
      return "deleted";
    case recurring:
      return "recurring";
    case waiting:
      return "waiting";
    default:
      return "pending";
  }
}

Task::status Task::textToStatus(std::string_view text) {
  // An empty view has no first character to read; the zero byte stands in for it and falls through
  // to the throw.
  switch (text.empty() ? '\0' : text[0]) {
    case 'c':
      return completed;
    case 'd':
      return deleted;
    case 'p':
      return pending;
    case 'r':
      return recurring;
    case 'w':
      return waiting;
    default:
      throw format("The status '{1}' is not valid.", text);
  }
}

// Compares whole words, case included: "cancelled" is refused here, whereas textToStatus would
// take its "c" for completed.
Task::status Task::wordToStatus(std::string_view text) {
  for (status candidate : {pending, completed, deleted, recurring, waiting})
    if (text == statusToText(candidate)) return candidate;
  throw format("The status '{1}' is not valid.", text);
}

Task::status Task::getStatus() const { return textToStatus(get_ref("status")); }

void Task::setStatus(status s) { setRaw("status", statusToText(s)); }

bool Task::isClosed() const { return lineFormat::closedStatus(get_ref("status")); }

bool Task::drawsWorkingId() const { return lineFormat::drawsWorkingId(get_ref("status")); }

std::string Task::get(std::string_view name) const { return std::string(get_ref(name)); }

std::string_view Task::get_ref(std::string_view name) const {
  auto found = data.find(name);
  // The view has length 0 but still points at a zero byte, unlike a default string_view, whose
  // pointer is null. That keeps the promise that the viewed text is followed by a zero.
  return found == data.end() ? std::string_view(kNothing, 0) : found->second.view();
}

int Task::get_int(std::string_view name) const {
  auto found = data.find(name);
  if (found == data.end()) return 0;
  // Conversion stops at the first character that does not fit: "12abc" gives 12 and "abc" gives 0,
  // so a 0 does not prove the attribute absent.
  return static_cast<int>(std::strtol(found->second.c_str(), nullptr, 10));
}

unsigned long Task::get_ulong(std::string_view name) const {
  auto found = data.find(name);
  if (found == data.end()) return 0;
  return std::strtoul(found->second.c_str(), nullptr, 10);
}

float Task::get_float(std::string_view name) const {
  auto found = data.find(name);
  if (found == data.end()) return 0.0f;
  return std::strtof(found->second.c_str(), nullptr);
}

time_t Task::get_date(std::string_view name) const {
  auto found = data.find(name);
  if (found == data.end()) return 0;
  return storedDate(found->second.view());
}

bool Task::has(std::string_view name) const { return data.find(name) != data.end(); }

void Task::set(const std::string& name, const std::string& value) {
  // Decoding must happen once only. A backslash pair followed by n decodes to one backslash and n,
  // which a second pass would turn into a newline; stored text therefore goes back through setRaw.
  setRaw(name, json::decode(value));
}

void Task::set(const std::string& name, long long value) { setRaw(name, std::to_string(value)); }

void Task::setRaw(const std::string& name, std::string_view value) {
  // Replacing a value ends the views get_ref gave of it, so callers must not use such a view
  // afterwards.
  data.insert_or_assign(name, value);
  urgencyStale = true;
}

void Task::setAsNow(const std::string& name) {
  setRaw(name, std::to_string(static_cast<unsigned long long>(now())));
}

void Task::remove(std::string_view name) {
  if (data.erase(name)) urgencyStale = true;
}

std::vector<std::string> Task::all() const {
  std::vector<std::string> names;
  names.reserve(data.size());
  for (const auto& entry : data) names.push_back(entry.first);
  return names;
}

// Compares piece by piece without splitting. Looking for "work" in "home,work": the first comma is
// at 4, so "home" is compared and differs; start becomes 5, no comma follows, the length is 9 - 5
// = 4 and "work" matches. The length test keeps "wo" from matching. An empty list has no pieces,
// so even an empty piece is not found in it.
bool Task::hasPiece(std::string_view list, std::string_view piece) {
  std::string_view::size_type start = 0;
  if (list.empty()) return false;
  for (;;) {
    const std::string_view::size_type comma = list.find(',', start);
    const std::string_view::size_type length =
        (comma == std::string_view::npos ? list.size() : comma) - start;
    if (length == piece.size() && list.compare(start, length, piece) == 0) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

void Task::getTags(std::vector<std::string>& tags) const { splitPieces(tags, get_ref("tags")); }

int Task::getTagCount() const {
  const std::string_view tags = get_ref("tags");
  if (tags.empty()) return 0;
  // One more piece than commas: "a,b,c" has two commas and gives 3. Empty pieces count too, in
  // line with getTags.
  return 1 + static_cast<int>(std::count(tags.begin(), tags.end(), ','));
}

void Task::addTag(const std::string& tag) {
  // Only the new tag is outside text; the stored ones were decoded when they came in.
  const std::string decoded = json::decode(tag);
  const std::string_view current = get_ref("tags");
  if (hasPiece(current, decoded)) return;
  // The joined text is a new string, complete before setRaw overwrites the value that current
  // views.
  setRaw("tags", current.empty() ? decoded : std::string(current) + "," + decoded);
}

void Task::addTags(const std::vector<std::string>& tags) {
  // Starting from nothing lets addTag do the decoding and drop duplicates. An empty list leaves
  // the attribute absent, not empty.
  remove("tags");
  for (const auto& tag : tags) addTag(tag);
}

void Task::removeTag(const std::string& tag) {
  std::vector<std::string> tags;
  getTags(tags);
  auto found = std::find(tags.begin(), tags.end(), tag);
  // An unknown tag leaves both the value and the urgency cache untouched.
  if (found == tags.end()) return;
  tags.erase(found);
  std::string joined;
  join(joined, ",", tags);
  setRaw("tags", joined);
}

void Task::addAnnotation(const std::string& text) {
  // 64-bit entry times: a 32-bit count would wrap in 2038 and reorder the annotations.
  long long entry = static_cast<long long>(now());
  // The name must be unique or the older annotation would be overwritten. With 1700000000 taken,
  // the new one is stored under 1700000001.
  std::string name = kAnnotationPrefix + std::to_string(entry);
  while (has(name)) name = kAnnotationPrefix + std::to_string(++entry);
  set(name, text);
  ++annotationCount;
}

void Task::getAnnotations(std::map<std::string, std::string>& annotations) const {
  annotations.clear();
  // Names sharing the prefix stand next to each other in name order, so the walk starts at the
  // first and stops at the first name without it. They arrive ascending, which makes the end of
  // the result the right insertion hint.
  for (auto it = data.lower_bound(kAnnotationPrefix); it != data.end() && isAnnotation(it->first);
       ++it)
    annotations.emplace_hint(annotations.end(), it->first, it->second.str());
}

// The map's keys must be full attribute names, prefix included: they are stored unchanged and all
// counted, but only prefixed ones are found again by getAnnotations.
void Task::setAnnotations(const std::map<std::string, std::string>& annotations) {
  removeAnnotations();
  for (const auto& entry : annotations) data.insert_or_assign(entry.first, entry.second);
  annotationCount = static_cast<int>(annotations.size());
  // The entries were written straight into the map, bypassing setRaw, so the flag is set here.
  urgencyStale = true;
}

void Task::removeAnnotations() {
  auto it = data.lower_bound(kAnnotationPrefix);
  auto last = it;
  while (last != data.end() && isAnnotation(last->first)) ++last;
  if (it == last) return;
  data.erase(it, last);
  // None are left, whatever the count said: annotations stored with set() are not counted.
  annotationCount = 0;
  urgencyStale = true;
}

bool Task::hasAnnotations() const { return annotationCount != 0; }

void Task::addDependency(int other) {
  const std::string uuid = context.tdb2.pending.uuid(other);
  if (uuid.empty()) throw format("Could not create a dependency on task {1} - not found.", other);
  // Tested before the uuid form is called so that the footnote names both tasks by working id;
  // extendDependencies would name them by uuid.
  if (get_ref("depends").find(uuid) != std::string::npos) {
    context.footnote(format("Task {1} already depends on task {2}.", id, other));
    return;
  }
  addDependency(uuid);
}

void Task::addDependency(const std::string& uuid) {
  // The extended list stays in this copy on failure; callers drop the task.
  if (extendDependencies(uuid) && dependencyIsCircular(*this))
    throw std::string("Circular dependency detected and disallowed.");
}

// The self-reference is refused before anything is stored. A false return tells addDependency that
// the list did not change, so the cycle check is skipped.
bool Task::extendDependencies(const std::string& uuid) {
  if (uuid == get_ref("uuid")) throw std::string("A task cannot be dependent on itself.");
  const std::string_view depends = get_ref("depends");
  if (depends.empty()) {
    setRaw("depends", uuid);
  } else if (depends.find(uuid) != std::string::npos) {
    context.footnote(format("Task {1} already depends on task {2}.", get_ref("uuid"), uuid));
    return false;
  } else {
    setRaw("depends", std::string(depends) + "," + uuid);
  }
  return true;
}

void Task::checkDependencies() const {
  const std::string_view depends = get_ref("depends");
  if (depends.empty()) return;
  // Comes before the cycle check so that a direct self-reference gets its own message.
  if (hasPiece(depends, get_ref("uuid")))
    throw std::string("A task cannot be dependent on itself.");
  if (dependencyIsCircular(*this))
    throw std::string("Circular dependency detected and disallowed.");
}

void Task::removeDependency(int other) {
  const std::string uuid = context.tdb2.pending.uuid(other);
  // An unknown id and a task not depended on give the same error, worded with the id the caller
  // passed.
  if (uuid.empty() || get_ref("depends").find(uuid) == std::string::npos)
    throw format("Could not delete a dependency on task {1} - not found.", other);
  removeDependency(uuid);
}

void Task::removeDependency(const std::string& uuid) {
  std::vector<std::string> uuids;
  getDependencies(uuids);
  auto found = std::find(uuids.begin(), uuids.end(), uuid);
  if (found == uuids.end())
    throw format("Could not delete a dependency on task {1} - not found.", uuid);
  uuids.erase(found);
  std::string joined;
  join(joined, ",", uuids);
  // Removing the last dependency stores an empty text: has("depends") stays true, while
  // getDependencies gives an empty list.
  setRaw("depends", joined);
}

void Task::getDependencies(std::vector<std::string>& uuids) const {
  splitPieces(uuids, get_ref("depends"));
}

void Task::getDependencies(std::vector<int>& ids) const {
  ids.clear();
  std::vector<std::string> uuids;
  getDependencies(uuids);
  ids.reserve(uuids.size());
  // Adds one id for each uuid, zeros included, so positions match those of the uuid list.
  for (const auto& uuid : uuids) ids.push_back(context.tdb2.pending.id(uuid));
}

bool Task::is_udaPresent() const {
  for (const auto& entry : data) {
    const Attribute* attribute = attributeCatalogue().find(entry.first);
    // Names without a column find no attribute and are passed over; they are the concern of
    // is_orphanPresent.
    if (attribute && attribute->is_uda()) return true;
  }
  return false;
}

// Annotation names vary with their entry time, so they are excused before the catalogue is asked.
// getUDAOrphans applies the same test and must change along with this one.
bool Task::is_orphanPresent() const {
  for (const auto& entry : data)
    if (!isAnnotation(entry.first) && !attributeCatalogue().find(entry.first)) return true;
  return false;
}

void Task::getUDAOrphans(std::vector<std::string>& names) const {
  for (const auto& entry : data)
    if (!isAnnotation(entry.first) && !attributeCatalogue().find(entry.first))
      names.push_back(entry.first);
}
