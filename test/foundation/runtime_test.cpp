/*
 * Installs a recording set of services and checks that code in lower layers, a timer and the
 * blank-line helper, reaches it through the runtime functions. With no services installed, debug
 * lines vanish and every token asked about is off.
 */
#include "foundation/runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Timer.h"
#include "foundation/text.h"

namespace {

class RecordingServices : public runtime::Services {
 public:
  void debug(const std::string& message) override { lines.push_back(message); }
  bool verbose(const std::string& token) override { return token == "blank"; }
  std::vector<std::string> lines;
};

// Puts the run's own services back whatever the test does.
class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override { _saved = runtime::install(&services); }
  void TearDown() override { runtime::install(_saved); }
  RecordingServices services;

 private:
  runtime::Services* _saved{nullptr};
};

}  // namespace

TEST_F(RuntimeTest, LowerLayersReachTheInstalledServices) {
  { Timer timer("step"); }
  // The timer sits in a scope of its own, since its line is written by the destructor.
  ASSERT_EQ(services.lines.size(), 1u);
  EXPECT_EQ(services.lines[0].rfind("Timer step ", 0), 0u);
  EXPECT_EQ(optionalBlankLine(), "\n");
}

TEST_F(RuntimeTest, WithoutServicesDebugIsDroppedAndNoTokenIsOn) {
  runtime::install(nullptr);
  runtime::debug("lost");
  EXPECT_FALSE(runtime::verbose("blank"));
  EXPECT_EQ(optionalBlankLine(), "");
  EXPECT_TRUE(services.lines.empty());
}
