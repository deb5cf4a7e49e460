#include "views/columns/Column.h"

#include <gtest/gtest.h>

#include "app/Context.h"
#include "support/TestEnv.h"

namespace {

void clearRegistry(std::map<std::string, Column*>& registry) {
  for (auto& entry : registry) delete entry.second;
  registry.clear();
}

class ColumnRegistry : public ::testing::Test {
 protected:
  void SetUp() override { resetContext(); }
  void TearDown() override {
    clearRegistry(registry);
    resetContext();
  }
  std::map<std::string, Column*> registry;
};

}  // namespace

TEST_F(ColumnRegistry, BuiltInsAndPriority) {
  context.config.set("uda.priority.type", "string");
  context.config.set("uda.priority.label", "Priority");
  context.config.set("uda.priority.values", "H,M,L,");
  Column::factory(registry);
  EXPECT_EQ(registry.size(), 21u);
  EXPECT_EQ(registry.at("due")->type(), "date");
  EXPECT_EQ(registry.at("urgency")->type(), "numeric");
  EXPECT_EQ(registry.at("end")->label(), "Completed");
  for (const char* fixed : {"id", "imask", "mask", "parent", "uuid"})
    EXPECT_FALSE(registry.at(fixed)->modifiable()) << fixed;
  EXPECT_TRUE(registry.at("project")->modifiable());

  Column* priority = registry.at("priority");
  EXPECT_TRUE(priority->is_uda());
  EXPECT_EQ(priority->label(), "Priority");
  for (std::string value : {"H", "M", "L", ""}) EXPECT_TRUE(priority->validate(value)) << value;
  std::string other = "X";
  EXPECT_FALSE(priority->validate(other));
}

TEST_F(ColumnRegistry, BaseValidationRefusesOnlyEmptyText) {
  Column::factory(registry);
  std::string empty;
  std::string text = "x";
  EXPECT_FALSE(registry.at("project")->validate(empty));
  EXPECT_TRUE(registry.at("project")->validate(text));
}

TEST_F(ColumnRegistry, UdaWithBuiltInNameIsRefused) {
  context.config.set("uda.due.type", "string");
  try {
    Column::factory(registry);
    FAIL() << "not refused";
  } catch (const std::string& error) {
    EXPECT_EQ(error, "The UDA named 'due' is the same as a core attribute, and is not permitted.");
  }
}

TEST_F(ColumnRegistry, UdaWithoutTypeIsRegisteredWithBothErrors) {
  context.config.set("uda.size.label", "Size");
  context.config.set("uda.x", "ignored");
  Column::factory(registry);
  ASSERT_TRUE(registry.count("size"));
  EXPECT_FALSE(registry.count("x"));
  EXPECT_EQ(registry.at("size")->type(), "");
  EXPECT_EQ(context.errors,
            (std::vector<std::string>{
                "uda.size.type not found. The UDA 'size' must have a type specified.",
                "User defined attributes may only be of type 'string', 'date', 'duration' or "
                "'numeric'."}));
}

TEST_F(ColumnRegistry, UdaWithoutValuesAcceptsAnything) {
  context.config.set("uda.phone.type", "string");
  Column::factory(registry);
  std::string value = "555-1234";
  EXPECT_TRUE(registry.at("phone")->validate(value));
}
