/*
 * Exercises the settings reader from raw text to first-run files. Most tests build a fresh Config,
 * feed it through parse, load, set or setDefaults, and read it back with has, get, size or a typed
 * getter. Faults surface as thrown strings, whose exact wording is compared. The order of checks
 * matters: get on an absent name stores an empty entry, so has and size are reliable only if no
 * such get came before. The FirstRun tests also write real files and folders in a scratch folder,
 * under a pinned clock and umask.
 */
#include "app/Config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/FS.h"
#include "foundation/clock.h"
#include "foundation/text.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"

namespace {

// Config is taken by reference so that a caller can still inspect what was stored before the
// throw.
std::string parseError(Config& config, const std::string& text) {
  return thrown([&] { config.parse(text); });
}

// Binary mode keeps the newlines exactly as given. The stream closes when the function returns, so
// a load that follows sees the whole text.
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
    // This must precede get, which returns an empty string for an absent name too and would then
    // pass the 'a=' row for the wrong reason.
    ASSERT_TRUE(config.has(c.name));
    EXPECT_EQ(config.get(c.name), c.value);
    EXPECT_EQ(config.size(), 1u);
  }
}

TEST(Config, LaterLinesWinAndCommentsAreIgnored) {
  Config config;
  // The commented include names a missing absolute path, which would throw if comments were not
  // removed before includes are recognised. The line of blanks and a tab must count as empty, not
  // as malformed.
  config.parse("# only a comment\n   \t\nx=1\nx=2\n#include /nowhere\n");
  EXPECT_EQ(config.get("x"), "2");
  EXPECT_EQ(config.size(), 1u);
}

TEST(Config, Refusals) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Messages quote the line after trimming and comment removal, so '  foo  # c' is reported as
  // 'foo'. Text given to parse has no including file to resolve against, so relative names are
  // refused here.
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
  // Lines are applied one at a time with no rollback: 'a' is stored, 'bad' throws, and 'b=2' is
  // never reached.
  EXPECT_NE(parseError(config, "a=1\nbad\nb=2"), "");
  EXPECT_EQ(config.get("a"), "1");
  EXPECT_FALSE(config.has("b"));
}

TEST(Config, IncludesTakeEffectWhereTheyStand) {
  ScratchDir dir;
  writeFile(dir.file("inner.rc"), "x=inner\ny=inner\n");
  // An included file is applied at the point of its line. So x goes from outer to inner, while y
  // goes from inner to outer. The line begins with 'myinclude', yet the expected values require
  // inner.rc to be read, so the word need not start the line.
  writeFile(dir.file("outer.rc"), "x=outer\nmyinclude " + dir.file("inner.rc") + "\ny=outer\n");
  Config config;
  config.load(dir.file("outer.rc"));
  EXPECT_EQ(config.get("x"), "inner");
  EXPECT_EQ(config.get("y"), "outer");
  // A nested load must not replace the name of the outermost file.
  EXPECT_EQ(config.loadedFile, dir.file("outer.rc"));
}

// Relative names are read beside the including file, whatever the working folder; the names
// that stay relative still fail.
TEST(Config, RelativeIncludesAreReadBesideTheIncludingFile) {
  ScratchDir dir;
  ScratchDir elsewhere;
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0700), 0);
  // Here './deeper.rc' has to resolve against 'sub', the folder of the file that names it, and not
  // against the folder of the top-level file.
  writeFile(dir.file("sub/theme.rc"), "a=sub\ninclude ./deeper.rc\n");
  writeFile(dir.file("sub/deeper.rc"), "b=deeper\n");
  writeFile(dir.file("dot.rc"), "c=dot\n");
  // A decoy with the same name in the working folder: c would read 'elsewhere' if includes were
  // resolved from there.
  writeFile(elsewhere.file("dot.rc"), "c=elsewhere\n");
  writeFile(dir.file("rc"), "include sub/theme.rc\ninclude ./dot.rc\n");
  // The working folder belongs to the whole process, so it is remembered and put back before the
  // expectations run.
  const std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere.path());
  Config config;
  config.load(dir.file("rc"));
  std::filesystem::current_path(cwd);
  EXPECT_EQ(config.get("a"), "sub");
  EXPECT_EQ(config.get("b"), "deeper");
  EXPECT_EQ(config.get("c"), "dot");

  // A parent path and a bare name are refused even when loaded from a file, unlike 'sub/theme.rc'
  // and './dot.rc' above.
  for (const char* line : {"include ../x.rc", "include x"}) {
    SCOPED_TRACE(line);
    writeFile(dir.file("bad.rc"), std::string(line) + "\n");
    Config refused;
    try {
      refused.load(dir.file("bad.rc"));
      FAIL() << "no error";
    } catch (const std::string& error) {
      // Skips the eight characters of 'include ', so the expected message quotes '../x.rc' or 'x'.
      EXPECT_EQ(error, format("Can only include files with absolute paths, not '{1}'",
                              std::string(line).substr(8)));
    }
  }
}

TEST(Config, IncludeUnderTheHomeDirectory) {
  ScratchDir dir;
  const char* old = std::getenv("HOME");
  // Copied before setenv, which may invalidate the text that getenv points to. The pointer itself
  // is later used just to tell an unset HOME from an empty one.
  std::string saved = old ? old : "";
  setenv("HOME", dir.path().c_str(), 1);
  writeFile(dir.file("x.rc"), "from=home\n");
  Config config;
  config.parse("include ~/x.rc");
  EXPECT_EQ(config.get("from"), "home");
  if (old)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
}

TEST(Config, SelfIncludeStopsAtTheNestingLimit) {
  ScratchDir dir;
  // Each level stores n before descending again, and the error at the limit unwinds through all of
  // them, so no level gets as far as 'after=1'.
  writeFile(dir.file("self.rc"), "n=1\ninclude " + dir.file("self.rc") + "\nafter=1\n");
  Config config;
  EXPECT_EQ(thrown([&] { config.load(dir.file("self.rc")); }),
            "Configuration file nested to more than 10 levels deep - this has to be a mistake.");
  EXPECT_EQ(config.get("n"), "1");
  EXPECT_FALSE(config.has("after"));
}

TEST(Config, MissingFileIsEmpty) {
  Config config;
  // A missing top-level file is accepted without an error and its name is still recorded, whereas
  // a missing included file throws.
  config.load("/no/such/orvrc");
  EXPECT_EQ(config.loadedFile, "/no/such/orvrc");
}

TEST(Config, TypedGetters) {
  Config config;
  // Numbers are read from the front of the text and stop at the first character that does not fit:
  // '12abc' gives 12, '2.5x' gives 2.5, and 'abc' gives 0.
  config.set("i", "12abc");
  config.set("j", "abc");
  config.set("t1", "Yes");
  config.set("t2", "ON");
  config.set("t3", "T");
  config.set("t4", "+");
  // The trailing blank makes this false: set stores the text untrimmed and the boolean words must
  // match in full, though letter case is ignored.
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
  // The typed getter leaves an absent name absent, but get adds it with an empty value. These four
  // checks therefore depend on their order.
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
  // Names are appended to what the vector already holds, in sorted order rather than the order in
  // which they were set.
  EXPECT_EQ(names, (std::vector<std::string>{"first", "a", "b"}));
  EXPECT_EQ(config.get("b"), "42");
}

namespace {

// The opening block of the defaults, which every first-run file repeats word for word.
const std::string kOpening =
    "# Orvane program configuration file.\n"
    "# For more documentation, see https://orvane.example.org or try 'man orv', 'man "
    "orv-color',\n"
    "# 'man orv-sync' or 'man orvrc'\n"
    "\n"
    "# Here is an example of entries that use the default, override and blank values\n"
    "#   variable=foo   -- By specifying a value, this overrides the default\n"
    "#   variable=      -- By specifying no value, this means no default\n"
    "#   #variable=foo  -- By commenting out the line, or deleting it, this uses the default\n"
    "\n"
    "# Use the command 'orv show' to see all defaults and overrides\n"
    "\n"
    "# Files\n";

// Returns the raw lines that are neither blank nor comments. Repeated names are kept, which a
// loaded Config cannot show because the later line replaces the earlier.
std::vector<std::string> settingLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text.size()) {
    const auto end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] != '#') lines.push_back(line);
    // Without a final newline, end is npos and adding one would wrap to zero, restarting the loop
    // for ever. For 'a=1\nb=2' start goes 0, 4, then 7, the size, and the loop ends.
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives the permission bits without the file type. A failed stat yields 01000, a value that none
// of the tests expect, so a missing file fails the comparison instead of resembling mode 0.
unsigned permissions(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 01000;
  return info.st_mode & 07777;
}

// Pins the clock and the umask for one test and puts both back afterwards.
class FirstRun : public ::testing::Test {
 protected:
  void SetUp() override {
    setNowForTesting(1783155930);  // 2026-07-04 09:05:30 UTC
    // umask returns the previous mask, kept for TearDown. With 022 in force, new folders lose
    // write access for group and others, which the 0755 expectations rely on.
    _umask = umask(022);
  }
  // Runs after a failed assertion as well, so the pinned clock and mask do not leak into later
  // tests.
  void TearDown() override {
    umask(_umask);
    clearNowForTesting();
  }
  // The fixture is built anew for each test, so no test sees files written by another.
  ScratchDir dir;

 private:
  mode_t _umask{};
};

}  // namespace

TEST(ConfigDefaults, HoldTwoHundredThirtySettings) {
  Config config;
  config.setDefaults();
  EXPECT_EQ(config.size(), 230u);

  const auto lines = settingLines(Config::_defaults);
  // One more than the number of stored settings, because rule.precedence.color appears twice in
  // the text and collapses to one name. The two lines must stay identical, or the later one would
  // silently decide the value.
  EXPECT_EQ(lines.size(), 231u);
  std::vector<std::string> precedence;
  for (const auto& line : lines)
    if (line.rfind("rule.precedence.color=", 0) == 0) precedence.push_back(line);
  ASSERT_EQ(precedence.size(), 2u);
  EXPECT_EQ(precedence[0], precedence[1]);
}

TEST(ConfigDefaults, OpenWithTheBlockEveryFirstRunFileRepeats) {
  // 21 is the length of the data.location line: 13 for the name, 1 for the equals sign, 6 for the
  // path and 1 for the newline.
  EXPECT_EQ(Config::_defaults.substr(0, kOpening.size() + 21), kOpening + "data.location=~/.orv\n");
  EXPECT_EQ(Config::_defaults.substr(Config::_defaults.size() - 2), "\n\n");
}

TEST(ConfigDefaults, RepresentativeValues) {
  const std::pair<const char*, const char*> cases[] = {
      {"verbose",
       "blank,header,footnote,label,new-id,new-uuid,affected,edit,special,project,sync,unwait,"
       "recur"},
      {"data.location", "~/.orv"},
      {"dateformat", "Y-M-D"},
      {"dateformat.edit", "Y-M-D H:N:S"},
      {"dateformat.report", ""},
      {"nag", "You have more urgent tasks."},
      {"reserved.lines", "1"},
      {"weekstart", "sunday"},
      {"abbreviation.minimum", "2"},
      {"burndown.bias", "0.666"},
      {"shell.prompt", "orv>"},
      {"default.command", "next"},
      {"orvd.trust", "strict"},
      {"orvd.ciphers", "NORMAL"},
      {"alias.shell", "exec orvsh"},
      {"urgency.user.tag.next.coefficient", "15.0"},
      {"urgency.due.coefficient", "12.0"},
      {"urgency.blocked.coefficient", "-5.0"},
      {"urgency.waiting.coefficient", "-3.0"},
      {"urgency.uda.priority.M.coefficient", "3.9"},
      {"urgency.age.max", "365"},
      {"urgency.inherit", "off"},
      {"color", "on"},
      {"rule.color.merge", "yes"},
      {"rule.precedence.color",
       "deleted,completed,active,keyword.,tag.,project.,overdue,scheduled,due.today,due,blocked,"
       "blocking,recurring,tagged,uda."},
      {"color.alternate", "on gray2"},
      {"color.active", "rgb555 on rgb410"},
      {"color.error", "white on red"},
      {"color.label", ""},
      {"color.calendar.today", "color15 on rgb013"},
      {"color.undo.before", "color1"},
      {"uda.priority.type", "string"},
      {"uda.priority.values", "H,M,L,"},
      {"report.next.columns",
       "id,start.age,entry.age,depends,priority,project,tags,recur,scheduled.countdown,due."
       "remaining,until.remaining,description,urgency"},
      {"report.next.labels", "ID,Active,Age,Deps,P,Project,Tag,Recur,S,Due,Until,Description,Urg"},
      {"report.next.filter", "status:pending limit:page"},
      {"report.minimal.sort", "project+/,description+"},
      {"report.recurring.description", "Recurring Tasks"},
      {"report.recurring.filter", "(status:pending or status:waiting) and (+PARENT or +CHILD)"},
      {"report.blocking.filter", "status:pending +BLOCKING"},
      {"report.all.sort", "entry-"},
  };
  Config config;
  config.setDefaults();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // Some defaults, such as dateformat.report, are present but empty, and get alone cannot tell
    // those from absent ones.
    ASSERT_TRUE(config.has(c.first));
    EXPECT_EQ(config.get(c.first), c.second);
  }
}

TEST(ConfigDefaults, SettingsWithoutADefaultAreAbsent) {
  Config config;
  config.setDefaults();
  for (const char* name :
       {"report.all.filter", "editor", "default.project", "default.due", "monthsperline",
        "uda.priority.default", "orvd.server", "orvd.credentials"}) {
    // Checked with has, since get would create the very entry that is expected to be absent.
    SCOPED_TRACE(name);
    EXPECT_FALSE(config.has(name));
  }
}

TEST(ConfigDefaults, EveryReportHasALabelForEachColumn) {
  Config config;
  config.setDefaults();
  int reports = 0;
  for (const auto& setting : config) {
    const std::string& name = setting.first;
    const std::string suffix = ".columns";
    // The size test guards the subtraction on the next line: the prefix 'report.' has 7 characters
    // and the suffix 8, so a bare 'report.' would wrap around.
    if (name.rfind("report.", 0) != 0 || name.size() < suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    SCOPED_TRACE(name);
    ++reports;
    const std::string labels = name.substr(0, name.size() - suffix.size()) + ".labels";
    // Stops the test before get could insert a missing labels entry into the config being
    // iterated.
    ASSERT_TRUE(config.has(labels));
    // Equal comma counts mean equally many entries. The 'next' report has 12 commas in both lists,
    // hence 13 columns and 13 labels.
    auto commas = [](const std::string& text) { return std::count(text.begin(), text.end(), ','); };
    EXPECT_EQ(commas(setting.second), commas(config.get(labels)));
  }
  // Keeps the test from passing because the name filter matched nothing.
  EXPECT_EQ(reports, 17);
}

TEST(ConfigDefaults, FileSettingsOverrideTheDefaults) {
  ScratchDir dir;
  writeFile(dir.file("rc"), "dateformat=m/d/Y\nextra=1\n");
  Config config(dir.file("rc"));
  EXPECT_EQ(config.get("dateformat"), "m/d/Y");
  EXPECT_EQ(config.get("extra"), "1");
  EXPECT_EQ(config.get("weekstart"), "sunday");
  // The constructor applies the defaults first: 230 of them, plus 'extra'. The dateformat line
  // replaces an existing name and adds none.
  EXPECT_EQ(config.size(), 231u);
  EXPECT_EQ(config.loadedFile, dir.file("rc"));
}

TEST_F(FirstRun, FileHoldsHeaderOpeningDataFolderAndThemes) {
  const std::string rc = dir.file("orvrc");
  Config config;
  config.createDefaultRC(rc, "~/.orv");

  // The date has no leading zeros but the time does, and the opening block is written although
  // this Config never had its defaults set.
  std::string expected = "# [Created by orv 2.5.0 7/4/2026 09:05:30]\n" + kOpening +
                         "data.location=~/.orv\n"
                         "\n"
                         "# Color theme (uncomment one to use)\n";
  // The whole file is compared, so the order of themes counts. Being commented out, they let the
  // file load on a machine without those theme files.
  for (const char* theme :
       {"light-16", "light-256", "dark-16", "dark-256", "dark-red-256", "dark-green-256",
        "dark-blue-256", "dark-violets-256", "dark-yellow-green", "dark-gray-256",
        "dark-gray-blue-256", "solarized-dark-256", "solarized-light-256", "no-color"})
    expected += std::string("#include /usr/local/share/doc/orv/rc/") + theme + ".theme\n";
  expected += "\n";
  EXPECT_EQ(readAll(rc), expected);
}

TEST_F(FirstRun, FileLoadsBackToTheDefaultsWithTheDataFolder) {
  const std::string rc = dir.file("orvrc");
  Config config;
  config.createDefaultRC(rc, dir.file("data"));
  Config loaded(rc);
  // The file's one active line sets data.location, which is already a default, so the count stays
  // at 230.
  EXPECT_EQ(loaded.size(), 230u);
  EXPECT_EQ(loaded.get("data.location"), dir.file("data"));
}

TEST_F(FirstRun, FileIsPrivateWhateverTheUmask) {
  // With no mask to remove bits, 0600 has to come from the code that creates the file. TearDown
  // still restores the mask saved in SetUp.
  umask(0);
  const std::string rc = dir.file("orvrc");
  Config config;
  config.createDefaultRC(rc, "~/.orv");
  EXPECT_EQ(permissions(rc), 0600u);
}

TEST_F(FirstRun, FileExpandsTheHomeDirectory) {
  const char* old = std::getenv("HOME");
  const std::string saved = old ? old : "";
  setenv("HOME", dir.path().c_str(), 1);
  Config config;
  config.createDefaultRC("~/.orvrc", "~/.orv");
  if (old)
    setenv("HOME", saved.c_str(), 1);
  else
    unsetenv("HOME");
  // The tilde is expanded in the file's own path but written unchanged in the data location. The
  // leading newline in the search text ties the match to the start of a line.
  EXPECT_NE(readAll(dir.file(".orvrc")).find("\ndata.location=~/.orv\n"), std::string::npos);
}

TEST_F(FirstRun, UnwritableFileIsReportedAndLeavesNothingBehind) {
  Config config;
  const std::string missing = dir.file("no/such/folder/orvrc");
  EXPECT_EQ(thrown([&] { config.createDefaultRC(missing, "~/.orv"); }),
            "Could not write to '" + missing + "'.");

  // A folder in the file's place lets the text be written but not put in place.
  const std::string blocked = dir.file("orvrc");
  ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
  EXPECT_EQ(thrown([&] { config.createDefaultRC(blocked, "~/.orv"); }),
            "Could not write to '" + blocked + "'.");
  Directory scratch(dir.path());
  // The listing must hold the blocking folder alone: no partly written file remains, and the
  // missing parents of the first attempt were not created.
  EXPECT_EQ(scratch.list(), std::vector<std::string>{blocked});
}

TEST_F(FirstRun, DataFolderIsCreatedWithItsHooksFolder) {
  const std::string data = dir.file("data");
  Config config;
  config.createDefaultData(data);
  EXPECT_TRUE(Path(data).is_directory());
  EXPECT_TRUE(Path(data + "/hooks").is_directory());
  EXPECT_EQ(permissions(data), 0755u);
  EXPECT_EQ(permissions(data + "/hooks"), 0755u);
}

// An existing folder is not completed either: the hooks folder is made just when the data folder
// itself is new.
TEST_F(FirstRun, ExistingDataFolderIsLeftAlone) {
  Config config;
  config.createDefaultData(dir.path());
  EXPECT_FALSE(Path(dir.file("hooks")).exists());
}

TEST_F(FirstRun, MissingDataFolderIsAnErrorWhenAskedTo) {
  const std::string data = dir.file("data");
  Config config;
  // This setting turns a missing folder from something to create into an error, raised before
  // anything is made on disk.
  config.set("exit.on.missing.db", "yes");
  EXPECT_EQ(thrown([&] { config.createDefaultData(data); }),
            "Error: rc.data.location does not exist - exiting according to "
            "rc.exit.on.missing.db setting.");
  EXPECT_FALSE(Path(data).exists());
}

TEST_F(FirstRun, DataFolderThatCannotBeCreatedIsReported) {
  // Missing parents are not created along the way, so the system's own reason ends the message.
  const std::string data = dir.file("missing/parent/data");
  Config config;
  EXPECT_EQ(thrown([&] { config.createDefaultData(data); }),
            "Could not create the data directory '" + data + "': No such file or directory.");
}
