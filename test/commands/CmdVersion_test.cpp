/*
 * Checks the text of the version command and of its completion variant. The run helper sets the
 * width, hands execute a string that already holds text and returns what is left in it. Expected
 * texts join a fixed version line with the note, which is wrapped or masked according to the
 * settings.
 */
#include "commands/CmdVersion.h"

#include <gtest/gtest.h>

#include <string>

#include "app/Config.h"
#include "app/Context.h"
#include "support/TestEnv.h"

namespace {

class CmdVersionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    context.config.set("detection", "off");
    context.config.set("hyphenate", "on");
  }
  void TearDown() override { resetContext(); }

  std::string run(int width) {
    context.config.set("defaultwidth", width);
    CmdVersion version;
    // None of the expected texts contains this, so execute has to replace the string and not
    // append to it.
    std::string output = "left over";
    EXPECT_EQ(version.execute(output), 0);
    return output;
  }
};

const std::string kLine = "\norv 2.5.0 built for linux\n\n";

}  // namespace

TEST_F(CmdVersionTest, NoteWrapsAtTheWidthAndTheVersionLineNever) {
  struct Case {
    int width;
    std::string note;
  };
  // At width 30 the second line fills the 30 columns exactly. At width 5 the 13 letters of
  // "Documentation" set the column, so "'man orv-sync'", 14 characters long, has to break at its
  // space.
  const Case cases[] = {
      // 0 means no width limit: the note stays on one line.
      {0,
       "Documentation for Orvane can be found using 'man orv', 'man orvrc', 'man orv-color', "
       "'man orv-sync'\n"},
      {80,
       "Documentation for Orvane can be found using 'man orv', 'man orvrc', 'man\n"
       "orv-color', 'man orv-sync'\n"},
      {30,
       "Documentation for Orvane can\n"
       "be found using 'man orv', 'man\n"
       "orvrc', 'man orv-color', 'man\n"
       "orv-sync'\n"},
      // Narrower than the longest word: the column keeps that word's width.
      {5,
       "Documentation\n"
       "for Orvane\n"
       "can be found\n"
       "using 'man\n"
       "orv', 'man\n"
       "orvrc', 'man\n"
       "orv-color',\n"
       "'man\n"
       "orv-sync'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(run(c.width), kLine + c.note + "\n");
  }
}

TEST_F(CmdVersionTest, ObfuscationMasksTheNoteOnly) {
  context.config.set("obfuscate", "on");
  // Each character but the space becomes an x, quotes and commas included: "orv'," gives five.
  EXPECT_EQ(run(0), kLine +
                        "xxxxxxxxxxxxx xxx xxxxxx xxx xx xxxxx xxxxx xxxx xxxxx xxxx xxxxxxx xxxx "
                        "xxxxxxxxxxx xxxx xxxxxxxxx\n\n");
}

TEST_F(CmdVersionTest, CompletionVersionIsTheBareNumber) {
  CmdCompletionVersion version;
  std::string output = "left over";
  EXPECT_EQ(version.execute(output), 0);
  EXPECT_EQ(output, "2.5.0\n");
}

TEST_F(CmdVersionTest, Rows) {
  CmdVersion version;
  EXPECT_EQ(version.keyword(), "version");
  EXPECT_EQ(version.usage(), "orv          version");
  EXPECT_EQ(version.description(), "Shows the Orvane version number");
  CmdCompletionVersion bare;
  EXPECT_EQ(bare.keyword(), "_version");
  EXPECT_EQ(bare.usage(), "orv          _version");
  EXPECT_EQ(bare.description(), "Shows only the Orvane version number");
}
