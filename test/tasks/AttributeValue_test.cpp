#include "tasks/AttributeValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// Lengths on both sides of the largest text held in place, the empty text, and bytes that a
// C string would cut short.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> all = {
      "",
      "x",
      "1700000000",
      std::string(14, 'a'),
      std::string(15, 'b'),
      std::string("nul\0inside", 10),
      "a value long enough to need a block of its own on the heap",
  };
  return all;
}

TEST(AttributeValueTest, HoldsEveryTextAsGivenWithAZeroByteAfterIt) {
  for (const auto& text : texts()) {
    // Made over bytes that are not zero, so that the zero byte must be written.
    alignas(AttributeValue) unsigned char storage[sizeof(AttributeValue)];
    std::memset(storage, 0x5A, sizeof storage);
    const AttributeValue& value = *new (storage) AttributeValue(text);
    EXPECT_EQ(value.view(), text);
    EXPECT_EQ(value.size(), text.size());
    EXPECT_EQ(value.empty(), text.empty());
    EXPECT_EQ(value.str(), text);
    EXPECT_EQ(value.c_str()[text.size()], '\0') << text;
    value.~AttributeValue();
  }
}

TEST(AttributeValueTest, CopiesMovesAndAssignmentsKeepTheText) {
  for (const auto& from : texts()) {
    for (const auto& to : texts()) {
      AttributeValue a(from);
      AttributeValue b(to);
      b = a;
      EXPECT_EQ(b.view(), from);
      EXPECT_EQ(a.view(), from);
      AttributeValue c(std::move(b));
      EXPECT_EQ(c.view(), from);
      EXPECT_TRUE(b.empty());  // NOLINT(bugprone-use-after-move): a moved-from value is empty
      c = to;
      EXPECT_EQ(c.view(), to);
      AttributeValue d(to);
      d = std::move(a);
      EXPECT_EQ(d.view(), from);
    }
  }
}

// Assigning part of a value's own text to it must read the text before freeing it.
TEST(AttributeValueTest, AssigningItsOwnTextOrAPartOfItWorks) {
  for (const auto& text : texts()) {
    AttributeValue value(text);
    value = value.view().substr(text.size() / 2);
    EXPECT_EQ(value.view(), text.substr(text.size() / 2));
    AttributeValue self(text);
    const AttributeValue& same = self;
    self = same;
    EXPECT_EQ(self.view(), text);
  }
}

TEST(AttributeValueTest, ComparesAndJoinsAsText) {
  const AttributeValue pending("pending");
  EXPECT_TRUE(pending == "pending");
  EXPECT_TRUE("pending" == pending);
  EXPECT_TRUE(pending == std::string("pending"));
  EXPECT_TRUE(pending != std::string_view("completed"));
  EXPECT_TRUE(AttributeValue("a") < AttributeValue("b"));
  EXPECT_EQ("status:" + pending, "status:pending");
  EXPECT_EQ(pending + "!", "pending!");
  EXPECT_EQ(pending.find("nd"), 2u);
  EXPECT_EQ(pending.substr(1, 3), "end");
}

}  // namespace
