/*
 * Writes a task as lines of label and value, and reads such text back into changes on the task.
 * The two directions share nothing but the label spellings, so a label changed in formatTask must
 * change in the parse helpers too. Most helpers compare the text found with what the task holds
 * and touch it only on a difference; annotations and dependencies are rebuilt whole from the form.
 * parseTask runs the helpers in a fixed order on one task, so later ones see what earlier ones
 * set. A refused value is thrown as a string.
 */
#include "commands/CmdEdit.h"

// The edit form: rendering a task as labelled lines and applying an edited form back. Dates
// compare as rendered text, so rendering and parsing must be given the same date format.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/Context.h"
#include "expressions/ISO8601.h"
#include "expressions/Lexer.h"
#include "foundation/JSON.h"
#include "foundation/Nibbler.h"
#include "foundation/text.h"
#include "tasks/Attribute.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"
#include "tasks/feedback.h"

namespace {

// Newline is left out on purpose of these trim characters: a description that ends in an empty
// line keeps it.
constexpr const char* kBlanks = " \t";
// Column where values start. It matches the table head: "# ", 17 dashes and 2 blanks make 21.
constexpr std::string::size_type kLabelWidth = 21;

constexpr const char* kHelp[] = {
    "The 'orv <id> edit' command allows you to modify all aspects of a task",
    "using a text editor.  Below is a representation of all the task details.",
    "Modify what you wish, and when you save and quit your editor,",
    "Orvane will read this file, determine what changed, and apply",
    "those changes.  If you exit your editor without saving or making",
    "modifications, Orvane will do nothing.",
    "",
    "Lines that begin with # represent data you cannot change, like ID.",
    "If you get too creative with your editing, Orvane will send you",
    "back to the editor to try again.",
    "",
    "Should you find yourself in an endless loop, re-editing the same file,",
    "just quit the editor without making any changes.  Orvane will",
    "notice this and stop the editing.",
    "",
};
static_assert(sizeof(kHelp) / sizeof(kHelp[0]) == 15, "fifteen help lines");

void comment(std::string& out, const std::string& text) {
  // An empty text gives a bare "#", without a trailing blank.
  out += text.empty() ? "#\n" : "# " + text + "\n";
}

// A label padded to the width of every field label, then the value.
void field(std::string& out, const std::string& label, const std::string& value) {
  out += label;
  if (label.size() < kLabelWidth) out.append(kLabelWidth - label.size(), ' ');
  out += value;
  out += '\n';
}

// Like field, for labels that contain an attribute name; `width` is chosen so that values still
// start at column 21. For a UDA named "size", "  UDA " takes 6, the name 4, ": " 2 and the padding
// 13 - 4 = 9, together 21.
void padded(std::string& out, const std::string& prefix, const std::string& name, int width,
            const std::string& value) {
  out += prefix + name + ": ";
  // Signed on purpose: a name longer than `width` gives a negative number and no padding, where
  // unsigned arithmetic would wrap to a huge count.
  const int blanks = width - static_cast<int>(name.size());
  if (blanks > 0) out.append(static_cast<std::string::size_type>(blanks), ' ');
  out += value + "\n";
}

// A recurring task does not count as open, so a dependency on one is listed by uuid.
bool isOpen(const Task& task) {
  const std::string_view status = task.get_ref("status");
  return status == "pending" || status == "waiting";
}

std::string dependencyList(const Task& task) {
  std::vector<std::string> uuids;
  task.getDependencies(uuids);
  std::string list;
  for (const auto& uuid : uuids) {
    if (!list.empty()) list += ',';
    // A dependency on a task that is gone shows its uuid: it cannot be shown as an id.
    Task other;
    if (context.tdb2.get(uuid, other) && isOpen(other) && other.id != 0)
      list += std::to_string(other.id);
    else
      list += uuid;
  }
  return list;
}

// User-defined attributes in name order, with their configured types.
std::vector<std::pair<std::string, std::string>> udas() {
  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& column : context.columns) {
    // A column counts as user-defined when the configuration gives it a type.
    const std::string type = context.config.get("uda." + column.first + ".type");
    if (!type.empty()) found.emplace_back(column.first, type);
  }
  return found;
}

// formatTask and parseUdas must both use this test, so that the types written are the types read
// back.
bool editableType(const std::string& type) {
  return type == "string" || type == "numeric" || type == "date" || type == "duration";
}

std::string epochText(const std::string& value, const std::string& dateformat) {
  return ISO8601d(value, dateformat).toEpochString();
}

// Started, Scheduled, Due and Until share one rule; what an emptied value does differs.
// Returns true when the value was emptied while the task had the attribute.
bool dateField(Task& task, const std::string& name, const std::string& value,
               const std::string& dateformat, const std::string& modified,
               std::vector<std::string>& notes) {
  if (!value.empty()) {
    // Comparing the rendered text protects what the format hides: with a format that shows days
    // only, a due time of 14:30 is not on the form, and leaving the line alone keeps it instead of
    // moving the task to midnight.
    if (task.get_ref(name).empty() || value != CmdEdit::formatDate(task, name, dateformat)) {
      // Converted before the note is added, so a conversion that throws leaves neither a note nor
      // a changed attribute.
      const std::string epoch = epochText(value, dateformat);
      notes.push_back(modified);
      task.set(name, epoch);
    }
    return false;
  }
  return !task.get_ref(name).empty();
}

void parseTextField(Task& task, const std::string& name, const std::string& value,
                    const std::string& modified, const std::string& removed,
                    std::vector<std::string>& notes) {
  // An absent attribute and a blank line are both empty here, so they count as equal and give no
  // note.
  if (value == task.get_ref(name)) return;
  if (!value.empty()) {
    notes.push_back(modified);
    task.set(name, value);
  } else {
    notes.push_back(removed);
    task.remove(name);
  }
}

void parseTags(Task& task, const std::string& text) {
  std::vector<std::string> pieces;
  // Two levels of splitting: "home,garden next" is cut at the blank into "home,garden" and "next",
  // and the first piece then at its comma, which gives three tags.
  split(pieces, CmdEdit::findValue(text, "\n  Tags:"), ' ');
  std::vector<std::string> stored;
  task.getTags(stored);
  std::vector<std::string> tags;
  // Commas separate tags once stored, as blanks do here; two in a row are no tag between them.
  for (const auto& piece : pieces)
    forEachPiece(piece, [&](std::string_view tag) {
      if (tag.empty()) return;
      tags.emplace_back(tag);
      // Refused as modify refuses +PENDING; one the task already carries may stay or go.
      if (std::find(stored.begin(), stored.end(), tags.back()) == stored.end())
        feedback_reserved_tags(tags.back());
    });
  task.addTags(tags);
}

void parseDates(Task& task, const std::string& text, const std::string& dateformat,
                std::vector<std::string>& notes) {
  const std::string created = CmdEdit::findValue(text, "\n  Created:");
  // Deleting the whole line ends here too, since findValue returns the empty text for a missing
  // label as well as for a blank value.
  if (created.empty()) throw std::string("Cannot remove creation date.");
  if (created != CmdEdit::formatDate(task, "entry", dateformat)) {
    const std::string epoch = epochText(created, dateformat);
    notes.push_back("Creation date modified.");
    task.set("entry", epoch);
  }

  if (dateField(task, "start", CmdEdit::findValue(text, "\n  Started:"), dateformat,
                "Start date modified.", notes)) {
    notes.push_back("Start date removed.");
    task.remove("start");
  }

  const std::string ended = CmdEdit::findValue(text, "\n  Ended:");
  // An end date can be changed where there is one, but not given to a task without one: that is
  // refused, except on a deleted task, where the text is passed over silently.
  if (!ended.empty()) {
    if (!task.get_ref("end").empty()) {
      if (ended != CmdEdit::formatDate(task, "end", dateformat)) {
        const std::string epoch = epochText(ended, dateformat);
        notes.push_back("End date modified.");
        task.set("end", epoch);
      }
    } else if (task.get_ref("status") != "deleted") {
      throw std::string("Cannot set a done date on a pending task.");
    }
  } else if (!task.get_ref("end").empty()) {
    // Emptying the end date is how the form reopens a task, so the status changes along with the
    // attribute.
    notes.push_back("End date removed.");
    task.setStatus(Task::pending);
    task.remove("end");
  }

  if (dateField(task, "scheduled", CmdEdit::findValue(text, "\n  Scheduled:"), dateformat,
                "Scheduled date modified.", notes)) {
    notes.push_back("Scheduled date removed.");
    // Only a waiting task goes back to pending: a closed task is not reopened by this.
    if (isOpen(task)) task.setStatus(Task::pending);
    task.remove("scheduled");
  }

  if (dateField(task, "due", CmdEdit::findValue(text, "\n  Due:"), dateformat, "Due date modified.",
                notes)) {
    // Both a recurring parent and its instances need their due date. This adds a note instead of
    // throwing, so the other edits are still applied. The test runs before parseRecurrence:
    // clearing Recur and Due in the same edit removes the recurrence but keeps the due date.
    if (task.get_ref("status") == "recurring" || !task.get_ref("parent").empty()) {
      notes.push_back("Cannot remove a due date from a recurring task.");
    } else {
      notes.push_back("Due date removed.");
      task.remove("due");
    }
  }

  if (dateField(task, "until", CmdEdit::findValue(text, "\n  Until:"), dateformat,
                "Until date modified.", notes)) {
    notes.push_back("Until date removed.");
    task.remove("until");
  }
}

void parseRecurrence(Task& task, const std::string& text, const std::string& dateformat,
                     std::vector<std::string>& notes) {
  const std::string recur = CmdEdit::findValue(text, "\n  Recur:");
  if (recur != task.get_ref("recur")) {
    if (!recur.empty()) {
      ISO8601p period;
      std::string::size_type position = 0;
      if (!period.parse(recur, position)) throw std::string("Not a valid recurrence duration.");
      notes.push_back("Recurrence modified.");
      // parseDates has already run, so a due date typed in the same edit satisfies this check.
      if (task.get_ref("due").empty()) throw std::string("A recurring task must have a due date.");
      task.set("recur", recur);
      task.setStatus(Task::recurring);
    } else {
      notes.push_back("Recurrence removed.");
      task.setStatus(Task::pending);
      // `until` goes as well, even one entered in this same edit, because parseDates stored it
      // earlier. The parent link is left to its own line below.
      for (const char* name : {"recur", "until", "mask", "imask"}) task.remove(name);
    }
  }

  const std::string wait = CmdEdit::findValue(text, "\n  Wait until:");
  if (!wait.empty()) {
    // The attribute and the waiting status are set together; an unchanged wait date leaves the
    // status alone.
    if (task.get_ref("wait").empty() || wait != CmdEdit::formatDate(task, "wait", dateformat)) {
      const std::string epoch = epochText(wait, dateformat);
      notes.push_back("Wait date modified.");
      task.set("wait", epoch);
      task.setStatus(Task::waiting);
    }
  } else if (!task.get_ref("wait").empty()) {
    notes.push_back("Wait date removed.");
    task.remove("wait");
    task.setStatus(Task::pending);
  }

  parseTextField(task, "parent", CmdEdit::findValue(text, "\n  Parent:"), "Parent UUID modified.",
                 "Parent UUID removed.", notes);
}

// Builds the full set from the form and replaces the task's annotations with it, so deleting a
// line deletes its annotation. No notes are added for this.
void parseAnnotations(Task& task, const std::string& text, const std::string& dateformat) {
  std::map<std::string, std::string> annotations;
  for (const auto& value : CmdEdit::findValues(text, "\n  Annotation:")) {
    const auto separator = value.find(" -- ");
    // The untouched blank slot is dropped here: trimming turns "<date> -- " into "<date> --",
    // which no longer contains the separator with its closing blank. An annotation whose text was
    // emptied disappears the same way.
    if (separator == std::string::npos) continue;
    long long seconds =
        static_cast<long long>(ISO8601d(value.substr(0, separator), dateformat).toEpoch());
    // The time is the key, so lines with equal dates would overwrite one another. The later one
    // moves on a second at a time until a key is free: two lines that read as 1700000000 become
    // annotation_1700000000 and annotation_1700000001.
    std::string name = "annotation_" + std::to_string(seconds);
    while (annotations.count(name)) name = "annotation_" + std::to_string(++seconds);
    // The 4 skips the separator " -- ". Decoding undoes the encoding in formatTask.
    annotations[name] = json::decode(trim(value.substr(separator + 4), kBlanks));
  }
  task.setAnnotations(annotations);
}

void parseDependencies(Task& task, const std::string& text) {
  std::vector<std::string> pieces;
  split(pieces, CmdEdit::findValue(text, "\n  Dependencies:"), ',');
  // Cleared first, so that a dependency taken off the line is gone from the task; an empty line
  // leaves none.
  task.remove("depends");
  for (const auto& piece : pieces) {
    // A trailing or doubled comma is no dependency, not the id 0.
    if (piece.empty()) continue;
    // Length tells the two notations apart: "42" is passed on as the id 42, while a 36-character
    // uuid is passed on as text.
    if (piece.size() > 6)
      task.addDependency(piece);
    else
      task.addDependency(static_cast<int>(std::strtol(piece.c_str(), nullptr, 10)));
  }
}

bool sameStoredValue(const std::string& type, const std::string& value, std::string_view stored,
                     const std::string& dateformat) {
  if (value == stored) return true;
  // Must come before the conversions below, which are meant for a value that is there; an emptied
  // one is a difference and leads to removal.
  if (value.empty()) return false;
  if (type == "date") return epochText(value, dateformat) == stored;
  // The form shows a duration in designated form while the task holds seconds, so the text is
  // converted before comparing: "P1D" equals a stored 86400.
  if (type == "duration")
    return std::to_string(static_cast<long long>(static_cast<time_t>(ISO8601p(value)))) == stored;
  return false;
}

// Seconds, or a duration that takes the whole text: anything else would be stored as zero.
bool readsAsDuration(const std::string& value) {
  if (Lexer::isAllDigits(value)) return true;
  ISO8601p period;
  std::string::size_type position = 0;
  // The parser moves `position` to where it stopped, so text left over after a duration makes the
  // value unreadable.
  return period.parse(value, position) && position == value.size();
}

void parseUdas(Task& task, const std::string& text, const std::string& dateformat,
               std::vector<std::string>& notes) {
  for (const auto& [name, type] : udas()) {
    // A type the form cannot show has no line; its missing line must not remove the value.
    if (!editableType(type)) continue;
    // The colon belongs to the label: without it, looking for "size" could find the line of
    // "sizes".
    const std::string value = CmdEdit::findValue(text, "\n  UDA " + name + ":");
    if (sameStoredValue(type, value, task.get_ref(name), dateformat)) continue;
    if (value.empty()) {
      notes.push_back(format("UDA {1} deleted.", name));
      task.remove(name);
      continue;
    }
    if (type == "numeric") {
      Nibbler nibbler(value);
      std::string number;
      // Both halves are needed: "3 apples" starts with a number, but the rest remains unread and
      // the value is refused.
      if (!nibbler.getNumber(number) || !nibbler.depleted())
        throw format("The value '{1}' is not a valid numeric value.", value);
    }
    std::string stored = value;
    // A list of allowed values holds here as on the command line.
    Attribute* attribute = attributeCatalogue().find(name);
    if (type == "string" && attribute && !attribute->validate(stored))
      throw format("The '{1}' attribute does not allow a value of '{2}'.", name, value);
    if (type == "duration" && !readsAsDuration(value))
      throw format("The duration value '{1}' is not supported.", value);
    if (type == "date") stored = epochText(value, dateformat);
    notes.push_back(format("UDA {1} modified.", name));
    // Kept as a number of seconds, which sameStoredValue relies on: "P1W" is stored as 604800.
    if (type == "duration")
      task.set(name, static_cast<long long>(static_cast<time_t>(ISO8601p(value))));
    else if (type == "date")
      task.setRaw(name, stored);
    else
      task.set(name, stored);
  }
}

// Goes through the orphan lines present in the form, not through the task's orphans. Deleting a
// whole line therefore leaves the attribute alone; to remove it, the value after the colon must be
// emptied. For the UDAs above, a missing line does remove the value.
void parseOrphans(Task& task, const std::string& text) {
  for (const auto& value : CmdEdit::findValues(text, "\n  UDA Orphan ")) {
    // The label stops before the name, so the value still reads "name: content". The first colon
    // divides them, and later colons stay in the content.
    const auto colon = value.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = trim(value.substr(0, colon), kBlanks);
    const std::string content = trim(value.substr(colon + 1), kBlanks);
    // An orphan line reaching a known attribute could rewrite the uuid or status behind the
    // checks of the other fields, and replace another task.
    if (name.empty() || context.columns.count(name) || name.compare(0, 11, "annotation_") == 0)
      throw format("The attribute '{1}' cannot be set on an orphan line.", name);
    if (content == task.get_ref(name)) continue;
    if (content.empty())
      task.remove(name);
    else
      task.set(name, content);
  }
}

}  // namespace

// Labels are passed with their leading newline and blanks, so they match at the start of a line
// and not in the middle of a description that mentions "Due:".
std::string CmdEdit::findValue(const std::string& text, const std::string& label) {
  const auto found = text.find(label);
  if (found == std::string::npos) return "";
  // Starts one past the match, because the label's own first character is a newline.
  const auto eol = text.find('\n', found + 1);
  const auto start = found + label.size();
  if (eol == std::string::npos || eol < start) return "";
  return trim(text.substr(start, eol - start), kBlanks);
}

// Serves the description, which may run over several lines: "Buy milk", a line break and "and
// bread" before the Created line come back as one value with the break inside.
std::string CmdEdit::findMultilineValue(const std::string& text, const std::string& start,
                                        const std::string& end) {
  const auto first = text.find(start);
  if (first == std::string::npos) return "";
  const auto last = text.find(end, first);
  const auto from = first + start.size();
  // The end label can be found overlapping the start label; without this test the length would
  // wrap below zero.
  if (last == std::string::npos || last < from) return "";
  return trim(text.substr(from, last - from), kBlanks);
}

std::vector<std::string> CmdEdit::findValues(const std::string& text, const std::string& label) {
  std::vector<std::string> values;
  // A label at the very start of the text is not found; the form begins with a comment line, so no
  // field stands there.
  std::string::size_type position = 1;
  while ((position = text.find(label, position)) != std::string::npos) {
    const auto eol = text.find('\n', position + 1);
    const auto start = position + label.size();
    if (eol == std::string::npos || eol < start) {
      ++position;
      continue;
    }
    values.push_back(trim(text.substr(start, eol - start), kBlanks));
    // Continues at the line end, not after it: that newline is the first character of the next
    // label, and skipping it would miss the second of two adjacent annotation lines.
    position = eol;
  }
  return values;
}

std::string CmdEdit::formatDate(const Task& task, const std::string& attribute,
                                const std::string& dateformat) {
  const std::string_view value = task.get_ref(attribute);
  // Without this an absent date would go on to the conversion and not show as a blank field.
  if (value.empty()) return "";
  return ISO8601d(Task::storedDate(value)).toString(dateformat);
}

std::string CmdEdit::formatDuration(const Task& task, const std::string& attribute) {
  const std::string_view value = task.get_ref(attribute);
  if (value.empty()) return "";
  return ISO8601p(std::string(value)).format();
}

std::string CmdEdit::formatTask(Task task, const std::string& dateformat) {
  const bool verbose = context.verbose("edit");
  std::string out;
  if (verbose)
    for (const char* line : kHelp) comment(out, line);
  comment(out, "Name               Editable details");
  // The dashes mark the columns; see kLabelWidth.
  comment(out, "-----------------  ----------------------------------------------------");

  // Labels that start with "# " are out of the parser's reach, since it looks for a newline
  // followed by two blanks. Edits to these lines are ignored.
  field(out, "# ID:", std::to_string(task.id));
  field(out, "# UUID:", task.get("uuid"));
  field(out, "# Status:", ucFirst(Task::statusToText(task.getStatus())));
  field(out, "# Mask:", task.get("mask"));
  field(out, "# iMask:", task.get("imask"));
  field(out, "  Project:", task.get("project"));
  if (verbose) comment(out, "Separate the tags with spaces, like this: tag1 tag2");
  std::vector<std::string> tags;
  task.getTags(tags);
  std::string joined;
  join(joined, " ", tags);
  field(out, "  Tags:", joined);
  // Created must directly follow Description: parseTask takes everything between these two labels
  // as the description, so a field placed between them would become part of it.
  field(out, "  Description:", task.get("description"));
  field(out, "  Created:", formatDate(task, "entry", dateformat));
  field(out, "  Started:", formatDate(task, "start", dateformat));
  field(out, "  Ended:", formatDate(task, "end", dateformat));
  field(out, "  Scheduled:", formatDate(task, "scheduled", dateformat));
  field(out, "  Due:", formatDate(task, "due", dateformat));
  field(out, "  Until:", formatDate(task, "until", dateformat));
  field(out, "  Recur:", task.get("recur"));
  field(out, "  Wait until:", formatDate(task, "wait", dateformat));
  field(out, "# Modified:", formatDate(task, "modified", dateformat));
  field(out, "  Parent:", task.get("parent"));

  if (verbose) {
    comment(out,
            "Annotations look like this: <date> -- <text> and there can be any number of them.");
    comment(out, "The ' -- ' separator between the date and text field should not be removed.");
    comment(out, "A \"blank slot\" for adding an annotation follows for your convenience.");
  }
  std::map<std::string, std::string> annotations;
  task.getAnnotations(annotations);
  for (const auto& [name, text] : annotations) {
    // Cuts off "annotation_", 11 characters: annotation_1700000000 leaves 1700000000.
    const time_t when = Task::storedDate(std::string_view(name).substr(11));
    // Encoding keeps an annotation with line breaks on one line, which findValues needs to read it
    // whole.
    field(out, "  Annotation:", ISO8601d(when).toString(dateformat) + " -- " + json::encode(text));
  }
  // The current time with no text; parseAnnotations passes it over unless something is written
  // after the separator.
  field(out, "  Annotation:", ISO8601d().toString(dateformat) + " -- ");

  if (verbose)
    comment(out,
            "Dependencies should be a comma-separated list of task IDs/UUIDs or ID ranges, with "
            "no spaces.");
  field(out, "  Dependencies:", dependencyList(task));

  const auto defined = udas();
  // The headings appear only when there is something to list; the parser does not depend on them.
  if (!defined.empty()) comment(out, "User Defined Attributes");
  for (const auto& [name, type] : defined) {
    if (!editableType(type)) continue;
    std::string value = task.get(name);
    if (type == "date") value = formatDate(task, name, dateformat);
    if (type == "duration") value = formatDuration(task, name);
    padded(out, "  UDA ", name, 13, value);
  }

  std::vector<std::string> orphans;
  task.getUDAOrphans(orphans);
  if (!orphans.empty()) comment(out, "User Defined Attribute Orphans");
  for (const auto& name : orphans) padded(out, "  UDA Orphan ", name, 6, task.get(name));

  comment(out, "End");
  return out;
}

// After a refusal, editFile calls this again with the same task and notes. A project changed in
// the first round then compares equal in the second, so its note is not added twice.
void CmdEdit::parseTask(Task& task, const std::string& text, const std::string& dateformat,
                        std::vector<std::string>& notes) {
  parseTextField(task, "project", findValue(text, "\n  Project:"), "Project modified.",
                 "Project deleted.", notes);
  parseTags(task, text);

  const std::string description = findMultilineValue(text, "\n  Description:", "\n  Created:");
  if (description != task.get_ref("description")) {
    // A deleted Created line also ends here, because the description then has no end label and
    // comes back empty.
    if (description.empty()) throw std::string("Cannot remove description.");
    notes.push_back("Description modified.");
    task.set("description", description);
  }

  // Dates go before recurrence, which checks the due date as edited.
  parseDates(task, text, dateformat, notes);
  parseRecurrence(task, text, dateformat, notes);
  parseAnnotations(task, text, dateformat);
  parseDependencies(task, text);
  parseUdas(task, text, dateformat, notes);
  parseOrphans(task, text);
}
