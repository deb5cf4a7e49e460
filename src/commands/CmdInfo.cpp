#include "commands/CmdInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "commands/feedback.h"
#include "commands/journal.h"
#include "expressions/Filter.h"
#include "expressions/ISO8601.h"
#include "expressions/Variant.h"
#include "foundation/Parallel.h"
#include "foundation/clock.h"
#include "foundation/pages.h"
#include "foundation/text.h"
#include "tasks/AttributeValue.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/dependency.h"
#include "views/Color.h"
#include "views/ViewText.h"
#include "views/columns/Column.h"
#include "views/rules.h"

namespace {

// Tested in this order; the list is the one the view shows, not every name hasTag knows.
const char* const kVirtualTags[] = {"ACTIVE",    "ANNOTATED", "BLOCKED", "BLOCKING", "CHILD",
                                    "COMPLETED", "DELETED",   "DUE",     "DUETODAY", "MONTH",
                                    "ORPHAN",    "OVERDUE",   "PARENT",  "PENDING",  "READY",
                                    "SCHEDULED", "TAGGED",    "TODAY",   "TOMORROW", "UDA",
                                    "UNBLOCKED", "UNTIL",     "WAITING", "WEEK",     "YEAR",
                                    "YESTERDAY", "LATEST",    "PROJECT", "PRIORITY"};

// The colours of one run, read once: every table of every task takes the same ones.
struct TableColors {
  bool on{false};
  Color alternate;
  Color label;
};

TableColors tableColors() {
  TableColors colors;
  colors.on = context.color();
  if (colors.on) {
    colors.alternate = Color(context.config.get("color.alternate"));
    colors.label = Color(context.config.get("color.label"));
  }
  return colors;
}

void prepare(ViewText& view, const TableColors& colors) {
  view.setWidth(context.getWidth());
  view.setObfuscation(context.config.getBoolean("obfuscate"));
  if (!colors.on) return;
  view.setOddRowColor(colors.alternate);
  view.setColumnPaddingColors(colors.alternate, Color());
  view.setHeaderColor(colors.label);
}

void addRow(ViewText& view, const std::string& name, const std::string& value,
            const Color& color = Color()) {
  const int row = view.addRow();
  view.set(row, 0, name);
  view.setText(row, 1, value, color);
}

// A figure right-justified in the width: figures are ASCII, one column per byte, so the
// display width the general justification measures is their length.
std::string justifiedFigure(float value, int formatWidth, int precision, int width) {
  std::string text = format(value, formatWidth, precision);
  if (text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
  return text;
}

// The attribute's value, or null when the task has none.
const AttributeValue* valueOf(const Task& task, const char* name) {
  const auto found = task.data.find(std::string_view(name));
  return found == task.data.end() ? nullptr : &found->second;
}

// The epoch seconds of a stored date as the task's date reader takes them; 0 when absent.
time_t epochOf(const AttributeValue* value) { return value ? Task::storedDate(value->view()) : 0; }

// Working id and description of each listed pending.data task, one line each.
std::string taskLines(const std::vector<std::size_t>& positions) {
  const std::vector<Task>& pending = context.tdb2.pending.get_tasks();
  std::string text;
  for (std::size_t position : positions) {
    text += std::to_string(pending[position].id) + " ";
    text += pending[position].get_ref("description");
    text += "\n";
  }
  return text;
}

std::string udaValue(const Column& column, const std::string& value,
                     const std::string& dateFormat) {
  if (column.type() == "date") return ISO8601d(Task::storedDate(value)).toString(dateFormat);
  if (column.type() == "duration") {
    ISO8601p duration;
    std::string::size_type position = 0;
    if (!duration.parse(value, position)) return "PT0S";
    return static_cast<std::string>(
        Variant(static_cast<long>(static_cast<time_t>(duration)), Variant::type_duration));
  }
  return value;
}

// The bits of the shown virtual tags in a task's virtualTags(), in the order shown.
std::vector<std::uint32_t> shownVirtualTagBits() {
  std::vector<std::uint32_t> bits;
  for (const char* tag : kVirtualTags) {
    const int bit = Task::virtualTagBit(tag);
    bits.push_back(bit < 0 ? 0 : std::uint32_t{1} << bit);
  }
  return bits;
}

void informationTable(ViewText& view, Task& task, const std::string& dateFormat,
                      const std::string& annotationFormat, int annotationIndent) {
  const time_t current = ISO8601d().toEpoch();

  addRow(view, "ID", task.id ? std::to_string(task.id) : "-");

  std::string description = task.get("description");
  std::map<std::string, std::string> annotations;
  task.getAnnotations(annotations);
  const std::string indent(static_cast<std::size_t>(annotationIndent), ' ');
  for (const auto& [name, text] : annotations)
    description +=
        "\n" + indent +
        ISO8601d(Task::storedDate(std::string_view(name).substr(11))).toString(annotationFormat) +
        " " + text;
  Color ruleColor;
  autoColorize(task, ruleColor);
  addRow(view, "Description", description, ruleColor);

  addRow(view, "Status", ucFirst(Task::statusToText(task.getStatus())));
  if (task.has("project")) addRow(view, "Project", task.get("project"));

  std::vector<std::size_t> positions;
  dependencyBlockingPositions(task.get_ref("depends"), positions);
  if (!positions.empty()) addRow(view, "This task blocked by", taskLines(positions));
  dependencyBlockedPositions(task.get("uuid"), positions);
  if (!positions.empty()) addRow(view, "This task is blocking", taskLines(positions));

  if (task.has("recur")) addRow(view, "Recurrence", task.get("recur"));
  if (task.has("parent")) addRow(view, "Parent task", task.get("parent"));
  if (task.has("mask")) addRow(view, "Mask", task.get("mask"));
  if (task.has("imask")) addRow(view, "Mask Index", task.get("imask"));

  // Each date attribute is looked up once, for its presence and its value.
  const AttributeValue* entryValue = valueOf(task, "entry");
  const time_t entered = epochOf(entryValue);
  const std::string age = entryValue == nullptr || entryValue->empty()
                              ? std::string()
                              : ISO8601p(current - entered).formatVague();
  addRow(view, "Entered", ISO8601d(entered).toString(dateFormat) + " (" + age + ")");

  static const std::pair<const char*, const char*> kDates[] = {{"wait", "Waiting until"},
                                                               {"scheduled", "Scheduled"},
                                                               {"start", "Start"},
                                                               {"due", "Due"},
                                                               {"end", "End"},
                                                               {"until", "Until"}};
  for (const auto& [name, label] : kDates)
    if (const AttributeValue* value = valueOf(task, name))
      addRow(view, label, ISO8601d(epochOf(value)).toString(dateFormat));
  if (const AttributeValue* value = valueOf(task, "modified")) {
    const time_t modified = epochOf(value);
    addRow(view, "Last modified",
           ISO8601d(modified).toString(dateFormat) + " (" +
               ISO8601p(current - modified).formatVague() + ")");
  }

  std::vector<std::string> tags;
  task.getTags(tags);
  if (!tags.empty()) {
    std::string joined;
    join(joined, " ", tags);
    addRow(view, "Tags", joined);
  }

  static const std::vector<std::uint32_t> shownBits = shownVirtualTagBits();
  const std::uint32_t has = task.virtualTags();
  std::string virtualTags;
  for (std::size_t i = 0; i < shownBits.size(); ++i)
    if (has & shownBits[i]) {
      virtualTags += kVirtualTags[i];
      virtualTags += ' ';
    }
  addRow(view, "Virtual tags", virtualTags);

  addRow(view, "UUID", task.get("uuid"));
  addRow(view, "Urgency", format(task.urgency(), 4, 4));

  // One lookup per attribute serves both lists: the user-defined attributes, then those no
  // column knows.
  std::vector<const Column*> columns;
  columns.reserve(task.data.size());
  for (const auto& entry : task.data) {
    const auto column = context.columns.find(entry.first);
    columns.push_back(column == context.columns.end() ? nullptr : column->second);
  }
  std::size_t at = 0;
  for (const auto& [name, value] : task.data) {
    const Column* column = columns[at++];
    if (column == nullptr || !column->is_uda() || value.empty()) continue;
    addRow(view, column->label(), udaValue(*column, value.str(), dateFormat));
  }
  at = 0;
  for (const auto& [name, value] : task.data) {
    if (columns[at++] != nullptr || name.compare(0, 11, "annotation_") == 0) continue;
    addRow(view, "[" + name, value + "]");
  }
}

// The text between `start` and the first ".coefficient" of the setting name, or false when
// the name has no such text there.
bool part(const std::string& name, std::size_t start, std::string& out) {
  const std::size_t marker = name.find(".coefficient");
  if (marker == std::string::npos || marker < start) return false;
  out = name.substr(start, marker - start);
  return true;
}

// A breakdown figure justified in its width, for each distinct value formatted once: the
// coefficients recur in every task and most measures do too. Ages and due terms vary with
// every task, so only so many values are kept.
class FigureTexts {
 public:
  FigureTexts(int formatWidth, int precision, int width)
      : _formatWidth(formatWidth), _precision(precision), _width(width) {}

  const std::string& operator()(float value) {
    std::uint32_t key;
    static_assert(sizeof key == sizeof value, "a float is keyed by its bits");
    std::memcpy(&key, &value, sizeof key);
    const auto found = _known.find(key);
    if (found != _known.end()) return found->second;
    std::string text = justifiedFigure(value, _formatWidth, _precision, _width);
    if (_known.size() >= kMost) {
      _spare.swap(text);
      return _spare;
    }
    return _known.emplace(key, std::move(text)).first->second;
  }

 private:
  static constexpr std::size_t kMost = 4096;
  int _formatWidth;
  int _precision;
  int _width;
  std::unordered_map<std::uint32_t, std::string> _known;
  std::string _spare;
};

// The user-defined urgency terms of the coefficients, read from their setting names once per
// run, in the order of the names.
struct UserTerm {
  enum class Kind { project, tag, keyword, uda };
  Kind kind;
  // The project prefix, tag, keyword or attribute name the term looks for.
  std::string text;
  // For an attribute term with a value ("uda.NAME.VALUE"), the value; `valued` says so.
  std::string value;
  bool valued{false};
  std::string label;
  float coefficient;
};

std::vector<UserTerm> userTerms() {
  std::vector<UserTerm> terms;
  std::string text;
  for (const auto& [name, coefficient] : Task::coefficients) {
    if (name.compare(0, 13, "urgency.user.") == 0) {
      if (name.compare(13, 8, "project.") == 0 && part(name, 21, text))
        terms.push_back({UserTerm::Kind::project, text, "", false, "PROJECT " + text, coefficient});
      if (name.compare(13, 4, "tag.") == 0 && part(name, 17, text))
        terms.push_back({UserTerm::Kind::tag, text, "", false, "TAG " + text, coefficient});
      if (name.compare(13, 8, "keyword.") == 0 && part(name, 21, text))
        terms.push_back({UserTerm::Kind::keyword, text, "", false, "KEYWORD " + text, coefficient});
    } else if (name.compare(0, 12, "urgency.uda.") == 0 && part(name, 12, text)) {
      const std::size_t dot = text.find('.');
      UserTerm term{UserTerm::Kind::uda, text, "", false, "UDA " + text, coefficient};
      if (dot != std::string::npos) {
        term.text = text.substr(0, dot);
        term.value = text.substr(dot + 1);
        term.valued = true;
      }
      terms.push_back(std::move(term));
    }
  }
  return terms;
}

bool applies(const UserTerm& term, const Task& task) {
  switch (term.kind) {
    case UserTerm::Kind::project:
      return task.get_ref("project").compare(0, term.text.size(), term.text) == 0;
    case UserTerm::Kind::tag:
      return task.hasTag(term.text);
    case UserTerm::Kind::keyword:
      return task.get_ref("description").find(term.text) != std::string::npos;
    case UserTerm::Kind::uda:
      return term.valued ? task.get_ref(term.text) == term.value : task.has(term.text);
  }
  return false;
}

// The rows of the urgency breakdown, with what every task's breakdown shares.
class Breakdown {
 public:
  Breakdown() : _terms(userTerms()) {}

  void fill(ViewText& view, Task& task, float urgency) {
    term(view, kProject, task.urgency_project(), Task::urgencyProjectCoefficient);
    term(view, kActive, task.urgency_active(), Task::urgencyActiveCoefficient);
    term(view, kScheduled, task.urgency_scheduled(), Task::urgencyScheduledCoefficient);
    term(view, kWaiting, task.urgency_waiting(), Task::urgencyWaitingCoefficient);
    term(view, kBlocked, task.urgency_blocked(), Task::urgencyBlockedCoefficient);
    term(view, kBlocking, task.urgency_blocking(), Task::urgencyBlockingCoefficient);
    term(view, kAnnotations, task.urgency_annotations(), Task::urgencyAnnotationsCoefficient);
    term(view, kTags, task.urgency_tags(), Task::urgencyTagsCoefficient);
    term(view, kDue, task.urgency_due(), Task::urgencyDueCoefficient);
    term(view, kAge, task.urgency_age(), Task::urgencyAgeCoefficient);
    for (const UserTerm& user : _terms)
      if (applies(user, task)) term(view, user.label, 1.0f, user.coefficient);

    int row = view.addRow();
    view.set(row, 5, _rule);
    row = view.addRow();
    view.set(row, 5, justifiedFigure(urgency, 4, 4, 6));
  }

  // One row unless the product is exactly 0; the label is indented by four blanks.
  void term(ViewText& view, const std::string& label, float measure, float coefficient) {
    const float product = measure * coefficient;
    if (product == 0.0f) return;
    const int row = view.addRow();
    _label.assign(4, ' ');
    _label += label;
    view.set(row, 0, _label);
    view.set(row, 1, _figures(measure));
    view.set(row, 2, _times);
    view.set(row, 3, _coefficients(coefficient));
    view.set(row, 4, _equals);
    view.set(row, 5, _figures(product));
  }

 private:
  inline static const std::string kProject = "project";
  inline static const std::string kActive = "active";
  inline static const std::string kScheduled = "scheduled";
  inline static const std::string kWaiting = "waiting";
  inline static const std::string kBlocked = "blocked";
  inline static const std::string kBlocking = "blocking";
  inline static const std::string kAnnotations = "annotations";
  inline static const std::string kTags = "tags";
  inline static const std::string kDue = "due";
  inline static const std::string kAge = "age";

  std::vector<UserTerm> _terms;
  // Measures and products share their form.
  FigureTexts _figures{5, 3, 6};
  FigureTexts _coefficients{4, 2, 4};
  const std::string _times{"*"};
  const std::string _equals{"="};
  const std::string _rule{"------"};
  std::string _label;
};

// Adds the task's journal rows, oldest first; returns how many.
int journalRows(ViewText& view, const Journal& journal, const Task& task,
                const std::string& dateFormat, std::vector<std::size_t>& found) {
  journal.find(task.get("uuid"), found);
  time_t lastStart = 0;
  int rows = 0;
  // A change mostly starts from the line the change before it left: each distinct line is
  // parsed once.
  std::string beforeText;
  std::string afterText;
  Task before;
  Task after;
  bool parsed = false;
  for (std::size_t position : found) {
    const Journal::Transaction& transaction = journal.transactions()[position];
    // The transaction that created the task has nothing to compare.
    if (!transaction.hasPrevious) continue;
    const time_t when = static_cast<time_t>(journal.time(transaction));
    std::string previousText = journal.taskText(transaction.previous);
    std::string currentText = journal.taskText(transaction.current);
    if (parsed && previousText == afterText) {
      before = after;
      beforeText.swap(previousText);
    } else if (!parsed || previousText != beforeText) {
      before = Task(previousText);
      beforeText.swap(previousText);
    }
    if (!parsed || currentText != afterText) {
      after = Task(currentText);
      afterText.swap(currentText);
    }
    parsed = true;
    addRow(view, ISO8601d(when).toString(dateFormat),
           taskInfoDifferences(before, after, dateFormat, lastStart, when));
    ++rows;
  }
  return rows;
}

}  // namespace

CmdInfo::CmdInfo() : Command("information") {}

namespace {

constexpr std::size_t kSampleTasks = 64;

// One thread's share of the tasks shown: its tables, refilled for each task, and its text.
struct Share {
  explicit Share(const TableColors& colors) {
    prepare(information, colors);
    information.addColumn(Column::factory("string", "Name"));
    information.addColumn(Column::factory("string", "Value"));
    prepare(breakdown, colors);
    for (int i = 0; i < 6; ++i) breakdown.addColumn(Column::factory("string", ""));
    prepare(history, colors);
    history.addColumn(Column::factory("string", "Date"));
    history.addColumn(Column::factory("string", "Modification"));
  }

  void draw(Task& task, const Journal* journal, const std::string& dateFormat,
            const std::string& annotationFormat, int annotationIndent, const std::string& blank,
            std::size_t tasksInShare) {
    information.clearRows();
    informationTable(information, task, dateFormat, annotationFormat, annotationIndent);

    breakdown.clearRows();
    const float urgency = task.urgency();
    if (urgency != 0.0f) urgencyRows.fill(breakdown, task, urgency);

    history.clearRows();
    const int historyRows = journal ? journalRows(history, *journal, task, dateFormat, found) : 0;

    out += blank;
    // Each task's tables are drawn into a buffer kept across tasks, then appended whole:
    // drawing line by line at the end of the whole output costs more time and memory.
    tables.clear();
    information.render(tables);
    tables += '\n';
    if (urgency != 0.0f) {
      breakdown.render(tables);
      tables += '\n';
    }
    if (historyRows > 0) {
      history.render(tables);
      tables += '\n';
    }
    out += tables;
    // Over many tasks the text grows to tens of megabytes; doubling it from a small start
    // copies it again and again and, at the last doubling, holds both copies. Room for the
    // rest is reserved once from what the first tasks took; pages never written cost nothing.
    if (++shown == kSampleTasks && tasksInShare > kSampleTasks) {
      // Only a hint: first tasks far larger than the rest must not make the run fail.
      try {
        out.reserve(out.size() / kSampleTasks * tasksInShare * 5 / 4);
      } catch (const std::bad_alloc&) {
      } catch (const std::length_error&) {
      }
    }
  }

  // Empties the text for the next range of tasks, keeping its room.
  void restart() {
    out.clear();
    shown = 0;
  }

  ViewText information;
  ViewText breakdown;
  ViewText history;
  Breakdown urgencyRows;
  std::vector<std::size_t> found;
  std::string tables;
  std::string out;
  std::size_t shown{0};
};

// True when drawing the task could fail on what it stores: a status that does not read, or a
// line of its journal that does not read as a task. The calls the drawing makes look for them.
// Stored dates are read as epoch seconds and cannot fail.
bool mayFail(const Task& task, const Journal* journal, std::vector<std::size_t>& found) {
  try {
    task.getStatus();
    if (!journal) return false;
    journal->find(task.get("uuid"), found);
    for (std::size_t position : found) {
      const Journal::Transaction& transaction = journal->transactions()[position];
      if (!transaction.hasPrevious) continue;
      Task(journal->taskText(transaction.previous));
      Task(journal->taskText(transaction.current));
    }
  } catch (const std::string&) {
    return true;
  }
  return false;
}

// What information draws, set up once: the tasks, their history, the formats and one share
// per thread of the pool. Each task's tables depend on that task alone, so a range of tasks is
// drawn in shares, each with its own three tables, built once and refilled for each task, and
// the shares' texts are taken in order.
struct Drawing {
  std::vector<Task*> matches;
  std::unique_ptr<Journal> journal;
  std::string dateFormat;
  std::string annotationFormat;
  int annotationIndent{0};
  std::string blank;
  std::vector<std::unique_ptr<Share>> shares;

  // True when drawing some task could fail (see mayFail): a text written a wave at a time
  // would then be cut short, where a failure must leave no table at all.
  bool mayFail() const {
    std::vector<std::vector<std::size_t>> found(parallel::chunksFor(matches.size()));
    return parallel::anyOf(matches.size(), [&](std::size_t chunk, std::size_t i) {
      return ::mayFail(*matches[i], journal.get(), found[chunk]);
    });
  }

  // Draws matches[first, last) into the shares' texts.
  void draw(std::size_t first, std::size_t last) {
    auto drawShare = [&](std::size_t share, std::size_t begin, std::size_t end) {
      Share& own = *shares[share];
      for (std::size_t i = first + begin; i < first + end; ++i)
        own.draw(*matches[i], journal.get(), dateFormat, annotationFormat, annotationIndent, blank,
                 end - begin);
    };
    if (shares.size() > 1)
      parallel::forChunks(last - first, drawShare);
    else
      drawShare(0, 0, last - first);
  }
};

}  // namespace

int CmdInfo::execute(std::string& output) {
  auto drawing = std::make_shared<Drawing>();
  std::vector<Task*>& matches = drawing->matches;
  Filter filter;
  filter.subset(matches);

  int rc = 0;
  if (matches.empty()) {
    context.footnote("No matches.");
    rc = 1;
  }

  // The history is read once, and only when the journal is shown; it is indexed by uuid so
  // that each task finds its own transactions without walking all of them.
  // A change a killed run recorded but never stored is no part of a task's history.
  if (context.config.getBoolean("journal.info")) {
    context.tdb2.settleJournals();
    drawing->journal = std::make_unique<Journal>(context.tdb2.undo.get_lines());
  }

  drawing->dateFormat = context.config.get("dateformat.info");
  if (drawing->dateFormat.empty()) drawing->dateFormat = context.config.get("dateformat");
  drawing->annotationFormat = context.config.get("dateformat.annotation");
  if (drawing->annotationFormat.empty()) drawing->annotationFormat = drawing->dateFormat;
  // A negative indent would ask for a negative number of blanks, a huge one for all memory.
  drawing->annotationIndent = std::clamp(context.config.getInteger("indent.annotation"), 0,
                                         std::max(context.getWidth(), 0));

  // What the drawing reads that is filled on first use is filled here first: the colours, the
  // urgencies and the dependency index. The debug messages of a run with debug on keep their
  // order on one thread.
  const TableColors colors = tableColors();
  const std::size_t count =
      context.config.getBoolean("debug") ? 1 : parallel::chunksFor(matches.size());
  drawing->shares.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    drawing->shares.push_back(std::make_unique<Share>(colors));
  if (count > 1) {
    std::vector<int> positions(matches.size());
    for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = static_cast<int>(i);
    Task::computeUrgencies(matches, positions);
    for (Task* task : matches) task->urgency();
    std::vector<std::size_t> scratch;
    dependencyBlockedPositions("", scratch);
  }
  drawing->blank = optionalBlankLine();

  // Over many tasks the text outgrows the data it shows: where it may, and where no task can
  // fail to draw, it is written a wave of tasks at a time.
  if (context.mayStreamOutput() && !drawing->mayFail()) {
    context.streamedOutput = [drawing](const Context::OutputWriter& write) {
      const std::size_t step = parallel::wave();
      for (std::size_t first = 0; first < drawing->matches.size(); first += step) {
        drawing->draw(first, std::min(drawing->matches.size(), first + step));
        for (auto& share : drawing->shares) {
          write(share->out);
          share->restart();
        }
      }
    };
    return rc;
  }

  drawing->draw(0, matches.size());
  // Built aside and swapped in, so that a failure leaves output as it was.
  std::size_t size = 0;
  for (const auto& share : drawing->shares) size += share->out.size();
  std::string out;
  out.reserve(size);
  // Each share's room in the output is backed on the pool just before its text is copied in,
  // and the text is let go once copied, so that the output is not held twice.
  for (auto& share : drawing->shares) {
    prefaultText(out, out.size() + share->out.size());
    out += share->out;
    releaseText(share->out);
  }
  output.swap(out);
  return rc;
}
