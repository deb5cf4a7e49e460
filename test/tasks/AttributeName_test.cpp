/*
 * Checks attribute names as interned text: they compare and join like strings, common ones carry a
 * fixed slot number, and equal names made on different threads compare equal. The threaded cases
 * build names in workers and read them only after joining, so they also show that a name outlives
 * the thread that made it.
 */
#include "tasks/AttributeName.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(AttributeNameTest, HoldsTheTextAndComparesAsText) {
  const AttributeName due("due");
  const std::string text = "project";
  const AttributeName project(text);
  EXPECT_EQ(due.str(), "due");
  EXPECT_TRUE(due == "due");
  EXPECT_TRUE("due" == due);
  EXPECT_TRUE(project == text);
  EXPECT_TRUE(due < project);
  // The two differ only in the last letter, so the order must come from the text itself.
  EXPECT_TRUE(due < std::string_view("duf"));
  EXPECT_FALSE(project < project);
  EXPECT_TRUE(AttributeName().empty());
  EXPECT_EQ("x." + project, "x.project");
  EXPECT_EQ(project + ".y", "project.y");
}

// The map's fixed places depend on these numbers; a name outside them has none.
TEST(AttributeNameTest, TheCommonNamesHaveTheirPlaces) {
  const struct {
    const char* name;
    int slot;
  } cases[] = {{"due", 0},        {"uuid", 2},     {"status", 11}, {"description", 18},
               {"scheduled", 17}, {"rtype", -1},   {"", -1},       {"annotation_1", -1},
               {"estimate", -1},  {"modified", 16}};
  // A slot of -1 stands for a name without a fixed place, the empty name included.
  for (const auto& c : cases) EXPECT_EQ(AttributeName(c.name).slot(), c.slot) << c.name;
}

TEST(AttributeNameTest, NamesMadeOnOtherThreadsAreEqualToOnesMadeHere) {
  // The worker fills this array and the test reads it after join, which orders the accesses
  // without a lock.
  AttributeName there[4];
  std::thread worker([&there] {
    there[0] = AttributeName("estimate");
    there[1] = AttributeName("annotation_1700000000");
    there[2] = AttributeName("entry");
    there[3] = AttributeName("estimate");
  });
  worker.join();
  // The worker is gone; what it held must still be there.
  EXPECT_EQ(there[0], AttributeName("estimate"));
  EXPECT_EQ(there[0].str(), "estimate");
  EXPECT_EQ(there[1], AttributeName("annotation_1700000000"));
  EXPECT_EQ(there[2].slot(), 6);
  // This compares addresses, not text: both names came from the same thread and must share one
  // stored copy.
  EXPECT_EQ(there[0].data(), there[3].data()) << "one thread holds a name once";
}

// The parse workers intern names all at once, each into its own table.
TEST(AttributeNameTest, ThreadsInterningTogetherAgree) {
  constexpr int kThreads = 4;
  // The outer vector gets its full size before the threads start, so each thread grows only its
  // own element.
  std::vector<std::vector<AttributeName>> made(kThreads);
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&made, t] {
      for (int i = 0; i < 600; ++i)
        made[t].emplace_back(i % 3 == 0   ? "estimate" + std::to_string(i % 7)
                             : i % 3 == 1 ? "annotation_" + std::to_string(i)
                                          : std::string("uuid"));
    });
  for (auto& worker : workers) worker.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(made[t], made[0]);
  // 598 leaves 1 when divided by 3, so this entry is an annotation name carrying its own index.
  EXPECT_EQ(made[2][598].str(), "annotation_598");
}

}  // namespace
