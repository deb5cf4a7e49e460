#include "commands/feedback.h"

#include <gtest/gtest.h>

#include "app/Context.h"
#include "support/TestEnv.h"
#include "tasks/Task.h"

TEST(feedback, ReservedTagsAreRefused) {
  for (const char* tag : {"ACTIVE", "YESTERDAY", "UDA", "PRIORITY"}) {
    SCOPED_TRACE(tag);
    try {
      feedback_reserved_tags(tag);
      FAIL() << "not refused";
    } catch (const std::string& error) {
      EXPECT_EQ(error, std::string("Virtual tags (including '") + tag +
                           "') are reserved and may not be added or removed.");
    }
  }
  EXPECT_NO_THROW(feedback_reserved_tags("active"));
  EXPECT_NO_THROW(feedback_reserved_tags("home"));
}

TEST(feedback, SpecialTagsAreExplainedWhenAsked) {
  resetContext();
  context.config.set("verbose", "special");
  Task task;
  testing::internal::CaptureStdout();
  feedback_special_tags(task, "nonag");
  feedback_special_tags(task, "home");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "The 'nonag' special tag will prevent nagging when this task is modified.\n");

  context.config.set("verbose", "nothing");
  context.verbosity.clear();
  testing::internal::CaptureStdout();
  feedback_special_tags(task, "next");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  resetContext();
}

TEST(feedback, Expiration) {
  resetContext();
  context.config.set("verbose", "affected");
  Task task;
  task.id = 3;
  task.set("description", "Buy milk");
  EXPECT_EQ(onExpiration(task), "Task 3 'Buy milk' expired and was deleted.");
  resetContext();
  context.config.set("verbose", "nothing");
  EXPECT_EQ(onExpiration(task), "");
  resetContext();
}
