#include "app/Config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "foundation/FS.h"
#include "support/TestEnv.h"

namespace {

std::string parseError(Config& config, const std::string& text) {
  try {
    config.parse(text);
  } catch (const std::string& error) {
    return error;
  }
  return "";
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace

TEST(Config, SettingLines) {
  struct Case {
    const char* line;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"a=b=c", "a", "b=c"},
      {"  a = b  ", "a", "b"},
      {"a=", "a", ""},
      {"=x", "", "x"},
      {"color=on # comment", "color", "on"},
      {"x=a#b", "x", "a"},
      {"x=\\u0023", "x", "#"},
      {"x=a\\nb", "x", "a\nb"},
      {"x=a\\qb", "x", "a\\qb"},
      {"include=/a/b", "include", "/a/b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Config config;
    config.parse(c.line);
    ASSERT_TRUE(config.has(c.name));
    EXPECT_EQ(config.get(c.name), c.value);
    EXPECT_EQ(config.size(), 1u);
  }
}

TEST(Config, LaterLinesWinAndCommentsAreIgnored) {
  Config config;
  config.parse("# only a comment\n   \t\nx=1\nx=2\n#include /nowhere\n");
  EXPECT_EQ(config.get("x"), "2");
  EXPECT_EQ(config.size(), 1u);
}

TEST(Config, Refusals) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"foo", "Malformed entry 'foo' in config file."},
      {"  foo  # c", "Malformed entry 'foo' in config file."},
      {"include", "Can only include files with absolute paths, not ''"},
      {"include ../x.rc", "Can only include files with absolute paths, not '../x.rc'"},
      {"include themes.rc", "Can only include files with absolute paths, not 'themes.rc'"},
      {"include /no/such/file.rc", "Could not read include file '/no/such/file.rc'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Config config;
    EXPECT_EQ(parseError(config, c.text), c.error);
  }
}

TEST(Config, SettingsBeforeAFaultyLineStay) {
  Config config;
  EXPECT_NE(parseError(config, "a=1\nbad\nb=2"), "");
  EXPECT_EQ(config.get("a"), "1");
  EXPECT_FALSE(config.has("b"));
}

TEST(Config, IncludesTakeEffectWhereTheyStand) {
  ScratchDir dir;
  writeFile(dir.file("inner.rc"), "x=inner\ny=inner\n");
  writeFile(dir.file("outer.rc"), "x=outer\nmyinclude " + dir.file("inner.rc") + "\ny=outer\n");
  Config config;
  config.load(dir.file("outer.rc"));
  EXPECT_EQ(config.get("x"), "inner");
  EXPECT_EQ(config.get("y"), "outer");
  EXPECT_EQ(config.loadedFile, dir.file("outer.rc"));
}

TEST(Config, IncludeUnderTheHomeDirectory) {
  ScratchDir dir;
  const char* old = std::getenv("HOME");
  std::string saved = old ? old : "";
  setenv("HOME", dir.path().c_str(), 1);
  writeFile(dir.file("x.rc"), "from=home\n");
  Config config;
  config.parse("include ~/x.rc");
  EXPECT_EQ(config.get("from"), "home");
  if (old) setenv("HOME", saved.c_str(), 1); else unsetenv("HOME");
}

TEST(Config, SelfIncludeStopsAtTheNestingLimit) {
  ScratchDir dir;
  writeFile(dir.file("self.rc"), "n=1\ninclude " + dir.file("self.rc") + "\nafter=1\n");
  Config config;
  try {
    config.load(dir.file("self.rc"));
    FAIL() << "no error";
  } catch (const std::string& error) {
    EXPECT_EQ(error,
              "Configuration file nested to more than 10 levels deep - this has to be a mistake.");
  }
  EXPECT_EQ(config.get("n"), "1");
  EXPECT_FALSE(config.has("after"));
}

TEST(Config, MissingFileIsEmpty) {
  Config config;
  config.load("/no/such/orvrc");
  EXPECT_EQ(config.loadedFile, "/no/such/orvrc");
}

TEST(Config, TypedGetters) {
  Config config;
  config.set("i", "12abc");
  config.set("j", "abc");
  config.set("t1", "Yes");
  config.set("t2", "ON");
  config.set("t3", "T");
  config.set("t4", "+");
  config.set("f1", "yes ");
  config.set("f2", "off");
  config.set("f3", "2");
  config.set("r", "2.5x");
  EXPECT_EQ(config.getInteger("i"), 12);
  EXPECT_EQ(config.getInteger("j"), 0);
  for (const char* name : {"t1", "t2", "t3", "t4"}) EXPECT_TRUE(config.getBoolean(name)) << name;
  for (const char* name : {"f1", "f2", "f3", "absent"})
    EXPECT_FALSE(config.getBoolean(name)) << name;
  EXPECT_DOUBLE_EQ(config.getReal("r"), 2.5);
  EXPECT_EQ(config.getInteger("missing"), 0);
  EXPECT_FALSE(config.has("missing"));
  EXPECT_EQ(config.get("missing"), "");
  EXPECT_TRUE(config.has("missing"));
}

TEST(Config, LegacyNextCoefficientIsRedirected) {
  Config config;
  config.parse("urgency.next.coefficient=7");
  EXPECT_DOUBLE_EQ(config.getReal("urgency.user.tag.next.coefficient"), 7.0);
}

TEST(Config, SetAndAll) {
  Config config;
  config.set("b", 42);
  config.set("a", "x");
  std::vector<std::string> names{"first"};
  config.all(names);
  EXPECT_EQ(names, (std::vector<std::string>{"first", "a", "b"}));
  EXPECT_EQ(config.get("b"), "42");
}
