/*
 * Checks when Command::permission asks the user and how long an answer holds. Two small subclasses
 * act as a changing and a reading command, and the fixture turns confirmation on and sets the bulk
 * limit to 3. Where a question is expected, StdinFrom supplies the answers and the captured
 * prompts are compared.
 */
#include "commands/Command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/Config.h"
#include "app/Context.h"
#include "support/TestEnv.h"

namespace {

class Changer : public Command {
 public:
  explicit Changer(bool confirmation = false) {
    _keyword = "change";
    _read_only = false;
    needs_confirmation = confirmation;
  }
  int execute(std::string&) override { return 0; }
};

// Leaves _read_only as the base class sets it, and permission then asks nothing even for 100
// tasks.
class Reader : public Command {
 public:
  int execute(std::string&) override { return 0; }
};

class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    context.config.set("confirmation", "on");
    context.config.set("bulk", "3");
    context.config.set("verbose", "blank");
  }
  void TearDown() override { resetContext(); }
};

}  // namespace

TEST_F(CommandTest, ReadOnlyCommandsNeverAsk) {
  Reader reader;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(reader.permission("Go?", 100));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(CommandTest, SingleTaskAsksOnlyWhenConfirmationIsNeeded) {
  Changer plain;
  EXPECT_TRUE(plain.permission("Go?", 1));

  StdinFrom input("n\n");
  Changer careful(true);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(careful.permission("Go?", 1));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Go? (yes/no) ");

  context.config.set("confirmation", "off");
  EXPECT_TRUE(careful.permission("Go?", 1));
}

TEST_F(CommandTest, BulkThresholdAsksRegardlessOfConfirmation) {
  context.config.set("confirmation", "off");
  Changer changer;
  // Two tasks stay below the limit of 3 and pass unasked; a count of exactly 3 already asks, as
  // the blank line test shows.
  EXPECT_TRUE(changer.permission("Go?", 2));

  StdinFrom input("y\n");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(changer.permission("Go?", 5));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Go? (yes/no/all/quit) ");

  // A limit of 0 switches the bulk question off, so 500 tasks pass although the only input line is
  // used up.
  context.config.set("bulk", "0");
  Changer never;
  EXPECT_TRUE(never.permission("Go?", 500));
}

TEST_F(CommandTest, AllAndQuitAreRemembered) {
  // Two answers serve four calls: "a" settles both calls on the first object and "q" both on the
  // second. The second object asks again, so the memory belongs to the object.
  StdinFrom input("a\nq\n");
  Changer all;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(all.permission("Go?", 5));
  EXPECT_TRUE(all.permission("Go?", 5));
  Changer quit;
  EXPECT_FALSE(quit.permission("Go?", 5));
  EXPECT_FALSE(quit.permission("Go?", 5));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Go? (yes/no/all/quit) Go? (yes/no/all/quit) ");
}

TEST_F(CommandTest, BlankLineBeforeEveryQuestionButTheFirst) {
  StdinFrom input("y\nn\ny\n");
  Changer changer;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(changer.permission("A?", 3));
  EXPECT_FALSE(changer.permission("B?", 3));
  EXPECT_TRUE(changer.permission("C?", 3));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "A? (yes/no/all/quit) \nB? (yes/no/all/quit) \nC? (yes/no/all/quit) ");
}

TEST(CommandCategory, Names) {
  EXPECT_EQ(Command::categoryNames.at(Command::Category::unassigned), "unassigned");
  EXPECT_EQ(Command::categoryNames.at(Command::Category::undocumented), "undocumented");
  EXPECT_EQ(Command::categoryNames.size(), 11u);
}
