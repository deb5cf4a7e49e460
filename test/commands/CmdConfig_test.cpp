/*
 * Runs the static edit functions of CmdConfig on a real rc file in a scratch folder and compares
 * the file's whole text afterwards. A typical test writes the starting text with writeRc, calls
 * setConfigVariable or unsetConfigVariable, which find the file through the global context.rcFile,
 * and reads the result with rc(). The last bool argument turns the questions on; tests that pass
 * true first put the answers on standard input. File mode, links and thrown messages are checked
 * as well.
 */
#include "commands/CmdConfig.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "app/Config.h"
#include "app/Context.h"
#include "foundation/FS.h"
#include "support/TestEnv.h"

namespace {

class CmdConfigTest : public ::testing::Test {
 protected:
  // Points the global context at a scratch path. The file itself does not exist until writeRc or
  // an edit makes it.
  void SetUp() override {
    resetContext();
    context.config.setDefaults();
    context.rcFile = File(dir.file("rc"));
  }
  void TearDown() override {
    resetContext();
    // Puts the path back, so that later tests in the same program do not keep one from this
    // scratch folder.
    context.rcFile = File("~/.orvrc");
  }

  // A failed ASSERT leaves only this helper; the calling test would go on.
  void writeRc(const std::string& text) { ASSERT_TRUE(File::write(dir.file("rc"), text)); }
  std::string rc() const { return File::read(dir.file("rc")); }

  ScratchDir dir;
};

}  // namespace

TEST_F(CmdConfigTest, SetRewritesHoldingLinesAndAppendsOtherwise) {
  struct Case {
    const char* before;
    const char* name;
    const char* value;
    const char* after;
  };
  const Case cases[] = {
      // The line is rebuilt from the name; its comment stays.
      {"  weekstart = Monday # week\n", "weekstart", "Sunday", "weekstart=Sunday # week\n"},
      // A name that only ends a longer one is another setting.
      {"recurrence.confirmation=no\n", "confirmation", "no",
       "recurrence.confirmation=no\nconfirmation=no\n"},
      // A commented-out line holds nothing; a value mentioning the name neither.
      {"# color=off\nreport.x.filter=color=on\n", "color", "off",
       "# color=off\nreport.x.filter=color=on\ncolor=off\n"},
      {"nag=a\nother=1\nnag=b\n", "nag", "c", "nag=c\nother=1\nnag=c\n"},
      {"", "editor", "", "editor=\n"},
      // A last line without its newline gets one.
      {"a=1", "b", "2", "a=1\nb=2\n"},
      {"data.location=x\n", "data.location", "/tmp/x", "data.location=\\/tmp\\/x\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    writeRc(c.before);
    EXPECT_TRUE(CmdConfig::setConfigVariable(c.name, c.value, false));
    EXPECT_EQ(rc(), c.after);
  }
}

TEST_F(CmdConfigTest, WrittenValuesReadBackUnchanged) {
  const std::string values[] = {
      "description.has:#urgent", "a # b", "/tmp/x", "  padded  ", "tab\tand\nnewline",
      "back\\slash \"quoted\"",  " ",     "#",      "\x01\x7f",
  };
  for (const auto& value : values) {
    SCOPED_TRACE(value);
    // Starting empty means the setting is appended, so a '#' in the file could come only from the
    // value.
    writeRc("");
    ASSERT_TRUE(CmdConfig::setConfigVariable("context.x", value, false));
    // A bare '#' would start a comment on the next read and cut the value short, so it may not
    // appear as such in the file.
    EXPECT_EQ(rc().find('#'), std::string::npos);
    Config reread;
    reread.load(dir.file("rc"));
    EXPECT_EQ(reread.get("context.x"), value);
  }
}

TEST_F(CmdConfigTest, UnsetRemovesEveryHoldingLine) {
  writeRc("# nag=x\nnag=a # first\nkeep=1\n nag = b\n");
  // The result is 0 when lines were removed, 2 when no line held the name and 1 when every
  // question was declined.
  EXPECT_EQ(CmdConfig::unsetConfigVariable("nag", false), 0);
  EXPECT_EQ(rc(), "# nag=x\nkeep=1\n");
  EXPECT_EQ(CmdConfig::unsetConfigVariable("nag", false), 2);
  EXPECT_EQ(rc(), "# nag=x\nkeep=1\n");
}

TEST_F(CmdConfigTest, EachHoldingLineGetsItsOwnQuestion) {
  writeRc("nag=a\nnag=b\n");
  {
    // Declining the first change and accepting the second rewrites only the second.
    StdinFrom answers("no\nyes\n");
    EXPECT_TRUE(CmdConfig::setConfigVariable("nag", "c", true));
  }
  EXPECT_EQ(rc(), "nag=a\nnag=c\n");
  {
    // Both answers go to the set, one for each nag line. The unset then meets the end of input,
    // which also declines.
    StdinFrom answers("no\nno\n");
    EXPECT_FALSE(CmdConfig::setConfigVariable("nag", "d", true));
    EXPECT_EQ(CmdConfig::unsetConfigVariable("nag", true), 1);
  }
  {
    // The end of input declines the add question.
    StdinFrom answers("");
    EXPECT_FALSE(CmdConfig::setConfigVariable("other", "1", true));
  }
  EXPECT_EQ(rc(), "nag=a\nnag=c\n");
}

TEST_F(CmdConfigTest, NamesThatWouldReadBackAsSomethingElseAreRefused) {
  // Written out, a name such as "a=b" with the value x gives "a=b=x", which reads back as the name
  // a with the value "b=x".
  const std::string bad[] = {"a=b", "a#b", "a\nb", "a\tb", " a", "a ", "\x1b[0m", "a\x7f"};
  writeRc("keep=1\n");
  for (const auto& name : bad) {
    SCOPED_TRACE(name);
    EXPECT_THROW(CmdConfig::setConfigVariable(name, "x", false), std::string);
    EXPECT_THROW(CmdConfig::unsetConfigVariable(name, false), std::string);
  }
  EXPECT_EQ(rc(), "keep=1\n");
  try {
    // The second argument names the kind of name in the message, and the line break is shown as \n
    // to keep the message on one line.
    CmdConfig::checkName("a\nb", "context");
    FAIL();
  } catch (const std::string& error) {
    EXPECT_EQ(error,
              "The context name 'a\\nb' cannot be stored: a name may not hold '=', '#' or control "
              "characters, nor begin or end with a blank.");
  }
  // The empty name, blanks inside a name and bytes above 0x7f are accepted.
  for (const std::string good : {"", "a.b", "urgency.user.tag.x y.coefficient", "caf\xc3\xa9"})
    EXPECT_NO_THROW(CmdConfig::checkName(good));
}

TEST_F(CmdConfigTest, TheFileIsReplacedWithItsModeAndThroughLinks) {
  writeRc("a=1\n");
  ASSERT_EQ(::chmod(dir.file("rc").c_str(), 0640), 0);
  ASSERT_EQ(::symlink(dir.file("rc").c_str(), dir.file("link").c_str()), 0);
  // Replacing the link path itself would turn the link into a plain file and leave its target with
  // the old text.
  context.rcFile = File(dir.file("link"));

  EXPECT_TRUE(CmdConfig::setConfigVariable("b", "2", false));
  struct stat link;
  ASSERT_EQ(::lstat(dir.file("link").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(rc(), "a=1\nb=2\n");
  struct stat target;
  ASSERT_EQ(::stat(dir.file("rc").c_str(), &target), 0);
  EXPECT_EQ(target.st_mode & 07777, 0640u);
  // No temporary copy is left beside it.
  EXPECT_EQ(Directory(dir.path()).list().size(), 2u);
}

TEST_F(CmdConfigTest, AFileMadeByAnEditIsOwnerOnly) {
  context.rcFile = File(dir.file("new"));
  // Removing from a missing file finds nothing and must not create the file.
  EXPECT_EQ(CmdConfig::unsetConfigVariable("a", false), 2);
  EXPECT_FALSE(File(dir.file("new")).exists());
  EXPECT_TRUE(CmdConfig::setConfigVariable("a", "1", false));
  struct stat made;
  ASSERT_EQ(::stat(dir.file("new").c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 0600u);
}

TEST_F(CmdConfigTest, AFileThatCannotBeReadIsLeftAlone) {
  // A folder in the file's place cannot be read as lines, whoever runs the test.
  ASSERT_EQ(::mkdir(dir.file("rc").c_str(), 0700), 0);
  try {
    CmdConfig::setConfigVariable("a", "1", false);
    FAIL();
  } catch (const std::string& error) {
    EXPECT_EQ(error,
              "Could not read the configuration file '" + dir.file("rc") + "': Is a directory.");
  }
  EXPECT_THROW(CmdConfig::unsetConfigVariable("a", false), std::string);
  EXPECT_TRUE(Directory(dir.file("rc")).is_directory());
}
