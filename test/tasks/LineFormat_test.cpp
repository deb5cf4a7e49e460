/*
 * Holds the quick readers of stored task lines to the full parse. One list of awkward lines feeds
 * five comparisons: the forward walk, the search from the end, the stricter walk for written
 * lines, the check that a line is already in composed form, and the checked read of stored lines.
 * A reader that may decline is tested only where it answers, while the others must accept and
 * refuse as the parse does. The last test fixes the small rules on statuses, names and epoch
 * numbers without using the list.
 */
#include "tasks/LineFormat.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/DataFiles.h"
#include "tasks/TDB2.h"
#include "tasks/Task.h"

namespace {

// Tricky stored lines. The parse is the oracle: every raw reading of a line must agree with
// what parsing it gives, or decline to answer.
std::vector<std::string> trickyLines() {
  const std::string uuid = uuidOf(1);
  // New lines are best added at the end, because the composed-line test takes the entry at index 1
  // as a line the writer produced.
  std::vector<std::string> lines = {
      taskLine(1, "pending"),
      taskLine(1, "completed", "", "zz:\"x uuid:\" zzz:\" y\""),
      taskLine(1, "pending", "", "zz:\"a status:\" zzz:\" completed\""),
      taskLine(1, "pending", "", "zz:\"uuid:\\\"" + uuidOf(2) + "\\\"\""),
      taskLine(1, "pending", "", "zz:\"status:\\\"deleted\\\"\""),
      taskLine(1, "completed", "", "zuuid:\"" + uuidOf(9) + "\""),
      taskLine(1, "pending", "", "xstatus:\"completed\""),
      taskLine(1, "completed", "", "status:\"pending\""),
      taskLine(1, "waiting", "", "wait:\"1700000000\" wait:\"x\""),
      "[description:\" leading blanks\" status:\"pending\" uuid:\"" + uuid + "\"]",
      "[description:\"ends in name:\" status:\"pending\" uuid:\"" + uuid + "\"]",
      "[description:\"every escape \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u0041\" status:\"pending\" "
      "uuid:\"" +
          uuid + "\"]",
      "[description:\"entities &open; &close; &dquot; &quot; &squot; &comma; &colon; &amp;\" "
      "status:\"pending\" uuid:\"" +
          uuid + "\"]",
      "[description:\"x\" modification:\"1700000000\" status:\"pending\" uuid:\"" + uuid + "\"]",
      "[description:\"x\" modified:\"1700000000\" status:\"pending\" uuid:\"" + uuid + "\"]",
      taskLine(1, "pending") + "\r",
      "{\"description\":\"j\",\"status\":\"pending\",\"uuid\":\"" + uuid + "\"}",
      "[description:\"x\" status:\"pend\\u0069ng\" uuid:\"" + uuid + "\"]",
      "[description:\"x\" status:\"pending\" uuid:\"" + uuid.substr(0, 35) + "\\u0031\"]",
      "[description:\"x\" status:\"pending\" uuid:\"&open;" + uuid + "\"]",
      "[description:\"x\"status:\"pending\" uuid:\"" + uuid + "\"]",
      "[description:\"x\"  status:\"pending\" uuid:\"" + uuid + "\"]",
      "[description:\"x\" status:\"pending\" uuid:\"" + uuid + "\" ]",
      "[uuid:\"" + uuid + "\" status:\"pending\" description:\"out of order\"]",
      "[description:\"x\" status:\"pending\" uuid:\"" + uuid + "\\\"]",
      "[description:\"x\" status:\"pending\" uuid:\"" + uuid + "\"",
      "[broken",
      "[a b:\"1\" uuid:\"" + uuid + "\"]",
      "[:\"1\" uuid:\"" + uuid + "\"]",
      "[description:\"\" status:\"pending\" uuid:\"" + uuid + "\"]",
      "[description:\"tab\tinside\" status:\"pending\" uuid:\"" + uuid + "\"]",
      "[description:\"a]b\" uuid:\"" + uuid + "\"]",
      "[description:\"a&open;b&close;\" uuid:\"" + uuid + "\"]",
      "[description:\"x\" due:\"soon\" status:\"pending\" uuid:\"" + uuid + "\"]",
      "",
      " \t\r",
      // Lines that would fool a search backwards from the end: a name holding a quote or a
      // blank, a value ending in "uuid:" or holding a field, escaped quotes before the end.
      "[a:\"1\" x\"uuid:\"" + uuidOf(2) + "\" status:\"completed\" uuid:\"" + uuid + "\"]",
      "[a:\"1\" status:\"completed\" x\"uuid:\"" + uuidOf(2) + "\"]",
      "[status:\"completed\" a\" uuid:\"" + uuidOf(2) + "\"]",
      "[status:\"completed\" a uuid:\"" + uuidOf(2) + "\"]",
      "[status:\"completed\"  uuid:\"" + uuidOf(2) + "\"]",
      "[status:\"completed\" uuid:\"" + uuid + "\" zz:\"x uuid:\"]",
      "[status:\"completed\" zz:\"x uuid:\" zzz:\" y\"]",
      "[status:\"completed\" uuid:\"" + uuid + "\" zz:\"a\\\"b\"]",
      "[status:\"completed\" zz:\"x\\\" uuid:\\\"" + uuidOf(2) + "\\\"\"]",
      "[status:\"completed\" zz:\"x\\\" uuid:\"" + uuidOf(2) + "\"]",
      "[status:\"completed\" uuid:\"" + uuid + "\\\\\"]",
      "[status:\"completed\" uuid:\"" + uuid + "\" zz:\"\\\\\"]",
      "[status:\"completed\" uuid:\"" + uuid + "\" zz:\"\\\":\"]",
      "[status:\"completed\" uuid:\"" + uuid + "\" wait:\"\\u0031\"]",
      "[status:\"completed\" uuid:\"a&amp;b\"]",
      "[status:\"completed\" uuid:\"" + uuid + "\"status:\"deleted\"]",
      "[status:\"completed\" uuid:\"" + uuid + "\" ]",
      "[status:\"completed\" uuid:\"" + uuid + "\"  ]",
      "[x] status:\"completed\" uuid:\"" + uuid + "\"]",
      "[x:\"1\" y:z status:\"completed\" uuid:\"" + uuid + "\"]",
      "[\"status:\"completed\"]",
      "[:\"completed\"]",
      "[\"]",
      "[status:\"completed\" uuid:\"\"]",
      "[modification:\"1\" status:\"completed\" uuid:\"" + uuid + "\"]",
  };
  return lines;
}

// Gives the tests a known set of date attributes. Task::attributes is shared by the whole process,
// so each test saves it first and puts it back afterwards.
class LineFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = Task::attributes;
    for (const char* date : {"due", "end", "entry", "modified", "wait"})
      Task::attributes[date] = "date";
  }
  void TearDown() override { Task::attributes = saved; }

  std::map<std::string, std::string> saved;
};

// The bracketed parse of the line, as the raw scans must see it; false when it refuses.
bool parsed(const std::string& line, Task& task) { return task.parseBracketed(line); }

// The scan must succeed for exactly the lines that parse. For those lines it must find the same
// attributes, and the last field of a name must carry the value the parse kept.
TEST_F(LineFormatTest, TheFieldsALineScanFindsAreTheParsedOnes) {
  const std::string_view names[] = {"status", "uuid", "wait", "description", "modified"};
  for (const std::string& line : trickyLines()) {
    SCOPED_TRACE(line);
    Task task;
    const bool reads = parsed(line, task);
    // The results line up with the names asked for: found[k] answers names[k], and an empty name
    // there means that the line has no such field.
    lineFormat::Field found[5];
    ASSERT_EQ(lineFormat::lastFields(line, names, found), reads);
    // For a refused line the agreement on refusing is all there is to check, since the task holds
    // no result to compare with.
    if (!reads) continue;
    for (std::size_t k = 0; k < 5; ++k) {
      SCOPED_TRACE(std::string(names[k]));
      EXPECT_EQ(!found[k].name.empty(), task.has(names[k]));
      // A literal raw value is the parsed value itself.
      if (!found[k].name.empty() && found[k].literal()) {
        EXPECT_EQ(found[k].value, task.get_ref(names[k]));
      }
    }
    std::string_view uuid;
    // The single-field lookup must agree with the parse as well, so the text uuid: inside another
    // value or at the end of a longer name does not count.
    EXPECT_EQ(TF2::fieldValue(line, "uuid", uuid), task.has("uuid"));
  }
}

// The names a load accepts: those the writer would write.
bool loadReads(const std::string& line, Task& task) {
  if (!parsed(line, task)) return false;
  for (const auto& entry : task.data)
    if (!lineFormat::writableName(entry.first)) return false;
  return true;
}

// Reading from the end may decline a line, and it may answer for one that the load would refuse.
// Its fields are therefore compared with the forward walk only for lines that the load reads.
TEST_F(LineFormatTest, TheFieldsReadFromTheEndAreTheWalksWhereTheLoadReadsTheLine) {
  const std::string_view names[] = {"status", "uuid", "wait", "modified"};
  std::size_t answered = 0;
  for (const std::string& line : trickyLines()) {
    SCOPED_TRACE(line);
    lineFormat::Field fromEnd[4];
    if (!lineFormat::storedFieldsFromEnd(line, names, fromEnd)) continue;
    // Counted before the load has its say, so this measures how often the reader answers, not how
    // often it is compared.
    ++answered;
    Task task;
    if (!loadReads(line, task)) continue;
    lineFormat::Field walked[4];
    ASSERT_TRUE(lineFormat::lastFields(line, names, walked));
    for (std::size_t k = 0; k < 4; ++k) {
      SCOPED_TRACE(std::string(names[k]));
      EXPECT_TRUE(fromEnd[k] == walked[k]) << fromEnd[k].name << "=" << fromEnd[k].value;
    }
  }
  // The reading from the end answers for the lines the writer writes, and for most here.
  EXPECT_GT(answered, trickyLines().size() / 2);
  for (const std::string& line :
       {taskLine(3, "completed"), taskLine(4, "waiting", "", "wait:\"5\"")}) {
    lineFormat::Field fromEnd[4];
    EXPECT_TRUE(lineFormat::storedFieldsFromEnd(line, names, fromEnd)) << line;
  }
}

TEST_F(LineFormatTest, TheWrittenWalkIsTheWalkOfLinesWithWritableNames) {
  // Runs either walk and collects its fields in order, so that the two can be compared as whole
  // lists. Clearing first keeps fields of an earlier line out of the result.
  const auto fieldsOf = [](const std::string& line, bool written,
                           std::vector<lineFormat::Field>& fields) {
    fields.clear();
    const auto keep = [&](const lineFormat::Field& field) {
      fields.push_back(field);
      return true;
    };
    return written ? lineFormat::walkWrittenLine(line, keep) : lineFormat::walkLine(line, keep);
  };
  for (const std::string& line : trickyLines()) {
    SCOPED_TRACE(line);
    std::vector<lineFormat::Field> walked;
    std::vector<lineFormat::Field> written;
    const bool walks = fieldsOf(line, false, walked);
    // Starting from walks means that a line the plain walk refuses must be refused by the written
    // walk too. After that, one unwritable name is enough to expect a refusal.
    bool writable = walks;
    for (const lineFormat::Field& field : walked)
      writable = writable && lineFormat::writableName(field.name);
    ASSERT_EQ(fieldsOf(line, true, written), writable);
    if (writable) {
      EXPECT_TRUE(written == walked);
    }
  }
}

// Two checks of different strength are compared with real composing. isComposedLine may say no too
// often but must not say yes wrongly, while composesTo has to be exact in both directions.
TEST_F(LineFormatTest, ALineKeptAsStoredIsTheOneComposingGives) {
  for (const std::string& line : trickyLines()) {
    SCOPED_TRACE(line);
    Task task;
    std::string_view uuid;
    const bool composed = Task::isComposedLine(line, uuid);
    if (!parsed(line, task)) {
      EXPECT_FALSE(composed);
      continue;
    }
    std::string written;
    // A line can parse and still hold something composeF4 refuses by throwing a string. Such a
    // line has no composed form, so it must not be recognised as one.
    try {
      written = task.composeF4();
    } catch (const std::string&) {
      EXPECT_FALSE(composed);
      continue;
    }
    // isComposedLine may decline a line that would compose to itself, never accept another.
    if (composed) {
      EXPECT_EQ(written, line);
      // The raw value, which reads as the parsed uuid where it holds no escape or entity.
      if (uuid.find_first_of("&\\") == std::string_view::npos) {
        EXPECT_EQ(uuid, task.get_ref("uuid"));
      }
    }
    // Unlike the check above this is an equality, so declining a line that does compose to itself
    // fails here.
    EXPECT_EQ(task.composesTo(line), written == line);
  }
  // The lines this program writes are all recognised.
  const std::string written = trickyLines()[1];
  // The view filled in below points into written, which is a copy that outlives the temporary list
  // it came from.
  std::string_view uuid;
  EXPECT_TRUE(Task::isComposedLine(written, uuid));
  EXPECT_EQ(uuid, uuidOf(1));
}

// A stored line has three possible outcomes: it is read, it is skipped, or it is refused by a
// throw. Only a blank line may be skipped without a throw, and a line that is read must leave no
// unwritable or legacy name in the task.
TEST_F(LineFormatTest, StoredLinesAreCheckedAsTheWriterWritesThem) {
  const std::vector<std::string> dates = TF2::dateNames();
  for (const std::string& line : trickyLines()) {
    SCOPED_TRACE(line);
    Task task;
    bool stored = false;
    bool refused = false;
    try {
      stored = TF2::readStored(line, dates, task);
    } catch (const std::string&) {
      refused = true;
    }
    // Both flags stay false only when readStored returned false without throwing.
    EXPECT_EQ(!stored && !refused, lineFormat::blank(line));
    if (!stored) continue;
    for (const auto& [name, value] : task.data) {
      EXPECT_TRUE(lineFormat::writableName(name));
      EXPECT_FALSE(lineFormat::legacyName(name));
    }
  }
}

TEST(LineFormatRulesTest, RulesHoldTheirWords) {
  EXPECT_TRUE(lineFormat::isEpoch("1700000000"));
  EXPECT_TRUE(lineFormat::isEpoch("-5"));
  // An epoch is digits with an optional minus in front, so a sign alone, a fraction, a leading
  // blank, a word and an exponent are all turned down.
  for (const char* bad : {"", "-", "1.5", " 1", "soon", "1e3"})
    EXPECT_FALSE(lineFormat::isEpoch(bad));
  for (const char* closed : {"completed", "deleted"}) EXPECT_TRUE(lineFormat::closedStatus(closed));
  // Each of these statuses draws a working id and is not closed, so the two rules never hold
  // together here.
  for (const char* open : {"pending", "recurring", "waiting"}) {
    EXPECT_TRUE(lineFormat::drawsWorkingId(open));
    EXPECT_FALSE(lineFormat::closedStatus(open));
  }
  // Statuses are matched exactly: "Completed" with a capital letter is neither closed nor open.
  for (const char* other : {"", "Completed", "done"}) {
    EXPECT_FALSE(lineFormat::drawsWorkingId(other));
    EXPECT_FALSE(lineFormat::closedStatus(other));
  }
  // These are the characters that would break the name:"value" form of a line, along with the
  // empty name.
  for (const char* name : {"a b", "a:b", "a\"b", "a[", "]", "\t", ""})
    EXPECT_FALSE(lineFormat::writableName(name));
  EXPECT_TRUE(lineFormat::writableName("annotation_1700000000"));
  EXPECT_TRUE(lineFormat::legacyName("modification"));
  EXPECT_FALSE(lineFormat::legacyName("modified"));
  Task task;
  // The task's own methods must give the same answers as the rules above when they go by its
  // stored status.
  task.setRaw("status", "deleted");
  EXPECT_TRUE(task.isClosed());
  EXPECT_FALSE(task.drawsWorkingId());
  task.setRaw("status", "waiting");
  EXPECT_FALSE(task.isClosed());
  EXPECT_TRUE(task.drawsWorkingId());
}

}  // namespace
