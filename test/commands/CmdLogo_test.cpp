/*
 * Runs the logo command against the shared context and decodes its terminal output. The fixture
 * resets the context around each test, the tests set colour options before execute, and cells
 * turns a drawn line into numbers that can be compared. One test checks the shape and the grey
 * range of the drawing, the other the error thrown with colour off.
 */
#include "commands/CmdLogo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Config.h"
#include "app/Context.h"
#include "support/TestEnv.h"

namespace {

class CmdLogoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetContext();
    context.config.set("verbose", "nothing");
  }
  void TearDown() override { resetContext(); }
};

// A drawn line as its cells: -1 for an empty cell, else the background index.
std::vector<int> cells(const std::string& line, std::size_t start) {
  std::vector<int> result;
  const std::string on = "\033[48;5;";
  for (std::size_t at = start; at < line.size();) {
    if (line.compare(at, 2, "  ") == 0) {
      result.push_back(-1);
      at += 2;
    } else if (line.compare(at, on.size(), on) == 0) {
      const std::size_t m = line.find('m', at);
      result.push_back(std::stoi(line.substr(at + on.size(), m - at - on.size())));
      EXPECT_EQ(line.compare(m + 1, 6, "  \033[0m"), 0) << line;
      // Skips the 'm' and the six characters after it: two spaces and the four of the reset
      // sequence.
      at = m + 7;
    } else {
      ADD_FAILURE() << "unexpected text at " << at << " in " << line;
      break;
    }
  }
  return result;
}

}  // namespace

TEST_F(CmdLogoTest, RowsAre28MirroredGreyCellsBehindTheMargin) {
  context.config.set("_forcecolor", "on");
  context.config.set("indent.report", 3);
  CmdLogo logo;
  std::string output;
  ASSERT_EQ(logo.execute(output), 0);

  std::vector<std::string> lines;
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = output.find('\n', at);
    // Must stop the test when the last newline is missing: npos + 1 wraps to 0 and the loop would
    // start over forever.
    ASSERT_NE(end, std::string::npos);
    lines.push_back(output.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 28u);
  bool coloured = false;
  for (const auto& line : lines) {
    SCOPED_TRACE(line);
    ASSERT_EQ(line.compare(0, 3, "   "), 0);
    const std::vector<int> row = cells(line, 3);
    ASSERT_EQ(row.size(), 28u);
    for (std::size_t i = 0; i < 14; ++i) {
      EXPECT_EQ(row[i], row[27 - i]);
      if (row[i] != -1) {
        coloured = true;
        EXPECT_GE(row[i], 232);
        EXPECT_LE(row[i], 255);
      }
    }
  }
  // A drawing of empty cells alone would pass the checks above.
  EXPECT_TRUE(coloured);
}

TEST_F(CmdLogoTest, RefusesWithoutColour) {
  context.config.set("color", "off");
  CmdLogo logo;
  std::string output;
  try {
    logo.execute(output);
    ADD_FAILURE() << "no error";
  } catch (const std::string& message) {
    EXPECT_EQ(message, "The logo command requires that color support is enabled.");
  }
  EXPECT_EQ(output, "");
}
