/*
 * Checks a name-ordered attribute map: sorted iteration, emplacement that keeps the first value,
 * assignment that replaces it, erasure by name or range, and lookups that stay right while entries
 * shift. Small cases each fix one rule. A random run then makes the same changes to the map and to
 * a std::map and compares the two after each step. The last case grows the map past 255 entries
 * and shrinks it again.
 */
#include "tasks/AttributeMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Gives the names in iteration order without sorting them, so comparing the result also checks the
// map's own order.
std::vector<std::string> names(const AttributeMap& map) {
  std::vector<std::string> out;
  for (const auto& [name, value] : map) out.push_back(name);
  return out;
}

TEST(AttributeMapTest, KeepsNamesOrderedWhateverTheInsertionOrder) {
  AttributeMap map;
  map.insert_or_assign("status", "pending");
  map.append("uuid", "u");
  map.emplace("description", "d");
  map.insert_or_assign("annotation_1", "a");
  map.emplace("entry", "1");
  EXPECT_EQ(names(map),
            (std::vector<std::string>{"annotation_1", "description", "entry", "status", "uuid"}));
}

TEST(AttributeMapTest, EmplaceKeepsTheFirstValueAndAssignReplacesIt) {
  // The braces follow the same rule as emplace: of the two entries named "a", the first one, "1",
  // stays.
  AttributeMap map{{"a", "1"}, {"a", "2"}};
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.find("a")->second, "1");
  EXPECT_FALSE(map.emplace("a", "3").second);
  map.insert_or_assign("a", "4");
  EXPECT_EQ(map.find("a")->second, "4");
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.find("b"), map.end());
}

TEST(AttributeMapTest, EraseByNameAndByRange) {
  AttributeMap map{{"a", "1"}, {"annotation_1", "x"}, {"annotation_2", "y"}, {"b", "2"}};
  EXPECT_EQ(map.erase("missing"), 0u);
  EXPECT_EQ(map.erase("a"), 1u);
  // With "a" gone, lower_bound lands on annotation_1. Two steps further is "b", which ends the
  // range and is therefore kept.
  auto first = map.lower_bound("annotation_");
  map.erase(first, first + 2);
  EXPECT_EQ(names(map), (std::vector<std::string>{"b"}));
}

// Storing one attribute's value under a new name that sorts before it moves the source entry
// while the new one is inserted; the value must be read first.
TEST(AttributeMapTest, AssigningAValueHeldInTheMapSurvivesTheInsertion) {
  AttributeMap map{{"m", "middle value that is long enough to live on the heap"}, {"z", "last"}};
  // With room reserved, the insertion shifts entries inside the storage it already has. "a" sorts
  // before "m", so the place that source refers to is taken over, and the checks below look both
  // names up afresh.
  map.reserve(8);
  const AttributeValue& source = map.find("m")->second;
  map.insert_or_assign("a", source);
  EXPECT_EQ(map.find("a")->second, "middle value that is long enough to live on the heap");
  EXPECT_EQ(map.find("m")->second, "middle value that is long enough to live on the heap");

  AttributeMap full{{"m", "short"}};
  full.insert_or_assign("a", full.find("m")->second);  // grows the storage
  EXPECT_EQ(full.find("a")->second, "short");
}

// The order and the lookups agree with an ordered map over many random changes, for the
// names whose positions the map keeps and for the others alike.
TEST(AttributeMapTest, BehavesAsAnOrderedMap) {
  const std::vector<std::string> pool = {
      "due",     "end",      "uuid",     "wait",      "tags",        "mask",         "entry",
      "start",   "until",    "recur",    "imask",     "status",      "parent",       "depends",
      "project", "priority", "modified", "scheduled", "description", "annotation_1", "annotation_2",
      "a",       "zz",       "dues",     "k"};
  // The fixed seed makes each run draw the same steps, so a failure can be repeated.
  std::mt19937 random(7);
  AttributeMap map;
  std::map<std::string, std::string> expected;
  const auto agree = [&]() {
    // The sizes are asserted first so that the walk below cannot take its iterator past the end of
    // expected. A failed ASSERT leaves only this lambda, not the test.
    ASSERT_EQ(map.size(), expected.size());
    auto it = expected.begin();
    for (const auto& [name, value] : map) {
      EXPECT_EQ(name, it->first);
      EXPECT_EQ(value, it->second);
      ++it;
    }
    for (const auto& name : pool) {
      const auto found = map.find(name);
      const auto want = expected.find(name);
      ASSERT_EQ(found == map.end(), want == expected.end()) << name;
      if (found != map.end()) {
        EXPECT_EQ(found->second, want->second) << name;
      }
    }
  };
  for (int step = 0; step < 4000; ++step) {
    const std::string& name = pool[random() % pool.size()];
    const std::string value = std::to_string(step);
    // Cases 0 to 5 each take one draw in eight. Draws 6 and 7 share the default, so about a
    // quarter of the steps lengthen a value.
    switch (random() % 8) {
      case 0:
        map.insert_or_assign(name, value);
        expected[name] = value;
        break;
      case 1:
        map.emplace(name, value);
        expected.emplace(name, value);
        break;
      case 2:
        EXPECT_EQ(map.erase(name), expected.erase(name));
        break;
      case 3: {
        auto first = map.lower_bound(name);
        // Fewer than two entries may be left: at the last entry count is 1, and at end() it is 0,
        // which erases an empty range.
        const auto count = std::min<long>(2, map.end() - first);
        map.erase(first, first + count);
        auto from = expected.lower_bound(name);
        // Erasing from a std::map invalidates the erased iterator, so the loop goes on from the
        // one returned.
        for (long i = 0; i < count; ++i) from = expected.erase(from);
        break;
      }
      case 4: {
        AttributeMap copy = map;
        AttributeMap moved = std::move(copy);
        // A moved-from map must be empty and must not still find a common name such as uuid at its
        // former position.
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(copy.find("uuid"), copy.end());
        map = std::move(moved);
        break;
      }
      case 5:
        // The second draw makes clearing rare, about ten times in 4000 steps, so the map has time
        // to fill.
        if (random() % 50 == 0) {
          map.clear();
          expected.clear();
        }
        break;
      default: {
        const auto found = map.find(name);
        // The sum is a string of its own, finished before the call, so the value passed does not
        // refer into the map being changed.
        map.insert_or_assign(name, (found == map.end() ? std::string() : found->second) + "x");
        expected[name] += "x";
      }
    }
    agree();
  }
  // A line read in order fills the map by appending.
  AttributeMap read;
  for (const auto& [name, value] : expected) read.append(name, value);
  map = read;
  agree();
}

// Past 255 entries the positions no longer fit their bytes; lookups still find every name, and
// do again once the map shrinks.
TEST(AttributeMapTest, FindsNamesInAMapOfManyEntries) {
  AttributeMap map;
  // Counting from 1000 keeps four digits in each number, so numeric order is name order and
  // appending keeps the map sorted.
  for (int i = 0; i < 300; ++i) map.append("annotation_" + std::to_string(1000 + i), "a");
  map.insert_or_assign("uuid", "u");
  map.insert_or_assign("description", "d");
  map.insert_or_assign("status", "pending");
  // The 300 annotations fill positions 0 to 299, which puts description at 300, status at 301 and
  // uuid at 302, all past 255.
  EXPECT_EQ(map.find("uuid")->second, "u");
  EXPECT_EQ(map.find("description")->second, "d");
  EXPECT_EQ(map.find("status")->second, "pending");
  // Of 303 entries 299 go, leaving annotation_1299, description, status and uuid. Both bounds are
  // taken before anything is erased.
  map.erase(map.lower_bound("annotation_"), map.lower_bound("annotation_") + 299);
  EXPECT_EQ(map.size(), 4u);
  EXPECT_EQ(map.find("uuid")->second, "u");
  EXPECT_EQ(map.find("status")->second, "pending");
  EXPECT_EQ(map.find("due"), map.end());
}

}  // namespace
