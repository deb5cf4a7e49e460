/*
 * Copies a plain task, an instance of a recurring task and a recurring template with
 * CmdDuplicate::makeCopy, then checks which attributes stay, which go and which note is returned.
 * Each case lays its own attributes over a common set, so the differences in the result come from
 * the recurrence attributes and the status. The source has to come out unchanged.
 */
#include "commands/CmdDuplicate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tasks/Task.h"

namespace {

Task taskWith(const std::map<std::string, std::string>& attributes) {
  Task task;
  for (const auto& [name, value] : attributes) task.set(name, value);
  return task;
}

const char* const kUuid = "aaaaaaaa-aaaa-4aaa-8aaa-aaaaaaaaaaaa";

}  // namespace

TEST(CmdDuplicate, CopyDropsWhatMustNotBeShared) {
  const std::map<std::string, std::string> common{
      {"description", "Water"}, {"entry", "1781000000"}, {"start", "1781000100"},
      {"end", "1781000200"},    {"uuid", kUuid},         {"annotation_1781000000", "note"},
      {"depends", kUuid},       {"due", "1781000000"},   {"until", "1790000000"}};
  struct Case {
    const char* label;
    std::map<std::string, std::string> extra;
    // An instance loses its tie to the series (parent, recur, imask) and until with it, while a
    // template keeps recur and until and loses only its mask besides the common three.
    std::vector<std::string> removed;
    std::vector<std::string> kept;
    std::string note;
  } cases[] = {
      {"plain",
       {{"status", "completed"}},
       {"start", "end", "entry"},
       {"description", "annotation_1781000000", "depends", "due", "until"},
       ""},
      {"instance",
       {{"status", "pending"}, {"parent", kUuid}, {"recur", "weekly"}, {"imask", "2"}},
       {"start", "end", "entry", "parent", "recur", "until", "imask"},
       {"description", "annotation_1781000000", "depends", "due"},
       "Note: task 7 was a recurring task.  The duplicated task is not."},
      {"template",
       {{"status", "recurring"}, {"recur", "weekly"}, {"mask", "--"}},
       {"start", "end", "entry", "mask"},
       {"description", "recur", "due", "until", "annotation_1781000000"},
       "Note: task 7 was a parent recurring task.  The duplicated task is too."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::map<std::string, std::string> attributes = common;
    for (const auto& [name, value] : c.extra) attributes[name] = value;
    Task source = taskWith(attributes);
    // The id is a member of its own, not an attribute; the notes name it, as in "task 7".
    source.id = 7;
    const Task original = source;

    Task copy;
    EXPECT_EQ(CmdDuplicate::makeCopy(source, copy), c.note);
    EXPECT_EQ(copy.id, 0);
    EXPECT_EQ(copy.get("status"), "pending");
    // The copy needs its own uuid, in the usual text form of 32 hex digits and 4 dashes.
    EXPECT_EQ(copy.get("uuid").size(), 36u);
    EXPECT_NE(copy.get("uuid"), kUuid);
    for (const auto& name : c.removed) EXPECT_FALSE(copy.has(name)) << name;
    for (const auto& name : c.kept) EXPECT_EQ(copy.get(name), source.get(name)) << name;
    EXPECT_TRUE(source.data == original.data);
    EXPECT_EQ(source.id, 7);
  }
}
