#include "commands/journal.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

const std::string kA = "aaaaaaaa-0000-4000-8000-000000000001";
const std::string kB = "bbbbbbbb-0000-4000-8000-000000000002";

std::string line(const std::string& prefix, const std::string& uuid) {
  return prefix + "[description:\"x\" uuid:\"" + uuid + "\"]";
}

// Each found transaction as "time:previous:current" positions, "-" for no previous line.
std::string shown(const Journal& journal, const std::string& uuid) {
  std::vector<std::size_t> found;
  journal.find(uuid, found);
  std::string out;
  for (std::size_t position : found) {
    const Journal::Transaction& t = journal.transactions()[position];
    if (!out.empty()) out += " ";
    out += std::to_string(t.time) + ":" + (t.hasPrevious ? std::to_string(t.previous) : "-") + ":" +
           std::to_string(t.current);
  }
  return out;
}

}  // namespace

TEST(JournalTest, FindsEachTasksTransactionsOldestFirst) {
  const std::vector<std::string> lines = {"time 100", line("new ", kA), "---",  // 0: A created
                                          "time 200", line("new ", kB), "---",  // 3: B created
                                          "time 300", line("old ", kA), line("new ", kA),
                                          "---",  // 6: A changed
                                          "time 400", line("old ", kB), line("new ", kB),
                                          "---",  // 10: B changed
                                          "time 500", line("old ", kA), line("new ", kA),
                                          "---"};  // 14: A changed
  const Journal journal(lines);
  EXPECT_EQ(shown(journal, kA), "0:-:1 6:7:8 14:15:16");
  EXPECT_EQ(shown(journal, kB), "3:-:4 10:11:12");
  EXPECT_EQ(shown(journal, "cccccccc-0000-4000-8000-000000000003"), "");
  EXPECT_EQ(journal.time(journal.transactions()[2]), 300);
  EXPECT_EQ(journal.taskText(7), "[description:\"x\" uuid:\"" + kA + "\"]");
}

TEST(JournalTest, ACutShortLastTransactionStopsTheWalkAndKeepsWhatCameBefore) {
  struct Case {
    const char* what;
    std::vector<std::string> tail;
  };
  const Case cases[] = {
      {"a time line alone", {"time 300"}},
      {"an old line without its new line", {"time 300", line("old ", kA)}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = {"time 100",       line("new ", kA), "---", "time 200",
                                      line("old ", kA), line("new ", kA), "---"};
    lines.insert(lines.end(), c.tail.begin(), c.tail.end());
    const Journal journal(lines);
    EXPECT_EQ(shown(journal, kA), "0:-:1 3:4:5") << c.what;
    EXPECT_EQ(journal.transactions().size(), 2u) << c.what;
  }

  // A closing line missing at the very end still leaves a complete transaction.
  const std::vector<std::string> unclosedLines = {"time 100", line("new ", kA), "---",
                                                  "time 200", line("old ", kA), line("new ", kA)};
  const Journal unclosed(unclosedLines);
  EXPECT_EQ(shown(unclosed, kA), "0:-:1 3:4:5");
}

TEST(JournalTest, ThreeLinesOrFewerGiveNoTransaction) {
  const std::vector<std::string> none;
  const std::vector<std::string> creation = {"time 100", line("new ", kA), "---"};
  EXPECT_TRUE(Journal(none).transactions().empty());
  EXPECT_TRUE(Journal(creation).transactions().empty());
}

TEST(JournalTest, MatchesTheUuidFieldAsLoadingReadsIt) {
  const std::string longer = kA + "-extra";
  const std::vector<std::string> lines = {
      "time 100", line("new ", longer), "---",
      // The uuid in another field, whose name ends in "uuid" or that holds the text of one, is
      // not the task's; nor is one in a depends value.
      "time 200", "new [depends:\"" + kA + "\" description:\"y\" uuid:\"" + kB + "\"]", "---",
      "time 300", "new [myuuid:\"" + kA + "\" uuid:\"" + kB + "\"]", "---", "time 400",
      "new [description:\"uuid:\\\"" + kA + "\\\"\" uuid:\"" + kB + "\"]", "---",
      // A line the walk cannot read is found by any text that looks like the field, so that
      // drawing the task reports it.
      "time 500", "new {description:\"z\" uuid:\"" + kA + "\"}", "---"};
  const Journal journal(lines);
  EXPECT_EQ(shown(journal, kA), "0:-:1 12:-:13");
  EXPECT_EQ(shown(journal, longer), "0:-:1");
  EXPECT_EQ(shown(journal, kB), "3:-:4 6:-:7 9:-:10");
  // An empty uuid begins every uuid, each transaction once.
  EXPECT_EQ(shown(journal, ""), "0:-:1 3:-:4 6:-:7 9:-:10 12:-:13");
  // A quote in the uuid matches no uuid field.
  EXPECT_EQ(shown(journal, kA + "\" uuid:\"" + kB), "");
}

TEST(JournalTest, ShortTimeAndTaskLinesReadAsNothing) {
  const std::vector<std::string> lines = {"time", "new", "---", "time 12x", "old", "new", "---"};
  const Journal journal(lines);
  ASSERT_EQ(journal.transactions().size(), 2u);
  EXPECT_EQ(journal.time(journal.transactions()[0]), 0);
  EXPECT_EQ(journal.time(journal.transactions()[1]), 12);
  EXPECT_EQ(journal.taskText(1), "");
}

// The counter fed a line at a time finds the transactions the journal walks.
TEST(JournalCounterTest, CountsWhatTheJournalFinds) {
  const std::vector<std::vector<std::string>> histories = {
      {},
      {"time 1", "new [a]", "---"},
      {"time 1", "new [a]", "---", "time 2", "old [a]", "new [b]", "---"},
      {"time 1", "old [a]", "new [b]", "---", "time 2", "new [c]"},
      {"time 1", "old [a]", "new [b]", "---", "time 2", "old [c]"},
      {"time 1", "new [a]", "---", "time 2", "new [b]", "---", "time 3"},
      {"time 1", "new [a]", "oops", "time 2", "new [b]", "---"},
  };
  for (const auto& lines : histories) {
    Journal::Counter counter;
    for (const std::string& line : lines) counter.add(line);
    // A single transaction counts, though the journal shows none of three lines or fewer.
    const std::size_t shown = lines.size() <= 3 && !lines.empty() ? 1 : 0;
    EXPECT_EQ(counter.count(), Journal(lines).transactions().size() + shown) << lines.size();
  }
}
