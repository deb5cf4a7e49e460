#include "tasks/AttributeMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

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
  auto first = map.lower_bound("annotation_");
  map.erase(first, first + 2);
  EXPECT_EQ(names(map), (std::vector<std::string>{"b"}));
}

// Storing one attribute's value under a new name that sorts before it moves the source entry
// while the new one is inserted; the value must be read first.
TEST(AttributeMapTest, AssigningAValueHeldInTheMapSurvivesTheInsertion) {
  AttributeMap map{{"m", "middle value that is long enough to live on the heap"}, {"z", "last"}};
  map.reserve(8);
  const std::string& source = map.find("m")->second;
  map.insert_or_assign("a", source);
  EXPECT_EQ(map.find("a")->second, "middle value that is long enough to live on the heap");
  EXPECT_EQ(map.find("m")->second, "middle value that is long enough to live on the heap");

  AttributeMap full{{"m", "short"}};
  full.insert_or_assign("a", full.find("m")->second);  // grows the storage
  EXPECT_EQ(full.find("a")->second, "short");
}

// The order and the lookups agree with an ordered map over many random changes.
TEST(AttributeMapTest, BehavesAsAnOrderedMap) {
  std::mt19937 random(7);
  AttributeMap map;
  std::map<std::string, std::string> expected;
  for (int step = 0; step < 2000; ++step) {
    const std::string name = "k" + std::to_string(random() % 40);
    const std::string value = std::to_string(step);
    switch (random() % 4) {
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
      default: {
        const auto found = map.find(name);
        map.insert_or_assign(name, (found == map.end() ? std::string() : found->second) + "x");
        expected[name] += "x";
      }
    }
  }
  ASSERT_EQ(map.size(), expected.size());
  auto it = expected.begin();
  for (const auto& [name, value] : map) {
    EXPECT_EQ(name, it->first);
    EXPECT_EQ(value, it->second);
    ++it;
  }
}

}  // namespace
