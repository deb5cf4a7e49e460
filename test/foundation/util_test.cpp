/*
 * Checks the general helpers: name completion, yes/no questions, interrupt handling, running child
 * programs, uuids, byte counts, dotted project names and list differences. Many tests walk a table
 * of cases under SCOPED_TRACE, so a failure names the input that caused it. Questions go through
 * ask(), which resets the global context, feeds standard input from a text and captures what is
 * printed. Code that ends the process runs in a forked child or a death test. Output arguments
 * often start as "stale", which proves that the call replaces their content instead of appending
 * to it.
 */
#include "foundation/util.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdio_ext.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/Context.h"
#include "support/TestEnv.h"
#include "support/Thrown.h"

using Strings = std::vector<std::string>;

namespace {

struct Asked {
  std::string prompt;
  Strings debug;
};

// Resetting the context first means the debug messages copied afterwards come from this question
// alone. The capture has to be fetched before returning, since a second capture cannot start while
// one is active; the real standard input comes back when `input` is destroyed.
template <typename Question>
auto ask(const std::string& answers, Question question, Asked& asked) {
  resetContext();
  StdinFrom input(answers);
  testing::internal::CaptureStdout();
  auto result = question();
  asked.prompt = testing::internal::GetCapturedStdout();
  asked.debug = context.debugMessages;
  return result;
}

bool sigintIsDefault() {
  struct sigaction current;
  // A null new action makes sigaction only report the current handling, so the check changes
  // nothing.
  sigaction(SIGINT, nullptr, &current);
  return current.sa_handler == SIG_DFL;
}

}  // namespace

TEST(util, AutoComplete) {
  struct Case {
    const char* partial;
    Strings list;
    int minimum;
    Strings expected;
  };
  // An exact match wins alone: "pro" yields just "pro" although "project" also starts with it, and
  // "ab" is found even with a minimum of 9. Otherwise a partial shorter than the minimum matches
  // nothing, case counts, and an entry shorter than the partial is no match. An empty partial
  // matches nothing even when the minimum is 0 and the list has an empty entry.
  const Case cases[] = {
      {"pro", {"project", "priority", "pro"}, 2, {"pro"}},
      {"pr", {"project", "priority"}, 2, {"project", "priority"}},
      {"p", {"project"}, 2, {}},
      {"", {"", "project"}, 0, {}},
      {"project", {"pro", "projects"}, 2, {"projects"}},
      {"Pro", {"project"}, 1, {}},
      {"ab", {"abc", "ab", "abd"}, 9, {"ab"}},
      {"abc", {"ab"}, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.partial);
    Strings matches{"stale"};
    EXPECT_EQ(autoComplete(c.partial, c.list, matches, c.minimum),
              static_cast<int>(c.expected.size()));
    EXPECT_EQ(matches, c.expected);
  }
}

TEST(util, ConfirmAnswers) {
  struct Case {
    const char* answers;
    bool expected;
    int prompts;
  };
  // Any beginning of "yes" or "no" counts, in either case and with blanks around it; an empty line
  // or other text asks again. The end of input means no, and so does a last line without its
  // newline: "yes" gives false. "maybe\n" therefore prompts twice, once for the bad answer and
  // once to meet the end.
  const Case cases[] = {
      {"y\n", true, 1},           {"Y\n", true, 1},      {"ye\n", true, 1}, {"  YES  \n", true, 1},
      {"n\n", false, 1},          {"No\n", false, 1},    {"", false, 1},    {"maybe\nY\n", true, 2},
      {"\nyesno\nn\n", false, 3}, {"maybe\n", false, 2}, {"yes", false, 1}, {"y\nn\n", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    Asked asked;
    EXPECT_EQ(ask(
                  c.answers, [] { return confirm("Go?"); }, asked),
              c.expected);
    std::string prompts;
    for (int i = 0; i < c.prompts; ++i) prompts += "Go? (yes/no) ";
    EXPECT_EQ(asked.prompt, prompts);
    // The question installs its own SIGINT handler, which must be gone again whichever way the
    // question ended.
    EXPECT_TRUE(sigintIsDefault());
  }
}

TEST(util, ConfirmQueuesEachAnswerAsRead) {
  Asked asked;
  EXPECT_TRUE(ask(
      " maybe \nY\n", [] { return confirm("Go?"); }, asked));
  // The answer is queued as typed, blanks included, before it is trimmed for comparison.
  EXPECT_EQ(asked.debug, (Strings{"STDIN ' maybe '", "STDIN 'Y'"}));
}

TEST(util, Confirm4Answers) {
  struct Case {
    const char* answers;
    int expected;
    int prompts;
  };
  // The results are 0 for no, 1 for yes, 2 for all and 3 for quit. Here the end of input means
  // quit, not no, so even an unterminated "no" gives 3.
  const Case cases[] = {
      {"y\n", 1, 1}, {"a\n", 2, 1},        {"q\n", 3, 1}, {"N\n", 0, 1},
      {"", 3, 1},    {"x\n\nALL\n", 2, 3}, {"x\n", 3, 2}, {"no", 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers);
    Asked asked;
    EXPECT_EQ(ask(
                  c.answers, [] { return confirm4("Delete?"); }, asked),
              c.expected);
    std::string prompts;
    for (int i = 0; i < c.prompts; ++i) prompts += "Delete? (yes/no/all/quit) ";
    EXPECT_EQ(asked.prompt, prompts);
    // One message is queued per prompt, including the read that only meets the end of input.
    EXPECT_EQ(asked.debug.size(), static_cast<size_t>(c.prompts));
    EXPECT_TRUE(sigintIsDefault());
  }
}

TEST(util, InterruptWhileAskingEndsWithStatusOne) {
  int answers[2];
  int shown[2];
  ASSERT_EQ(pipe(answers), 0);
  ASSERT_EQ(pipe(shown), 0);

  // Whatever the test runner has buffered would otherwise be written twice.
  std::cout.flush();
  std::fflush(stdout);
  pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    // The parent keeps the write end of `answers` open until the child is gone; with no writer
    // left, the question would read an end of input and answer no instead of waiting for the
    // signal.
    dup2(answers[0], STDIN_FILENO);
    dup2(shown[1], STDOUT_FILENO);
    close(answers[1]);
    close(shown[0]);
    // Buffered output from before the question must survive the interrupt.
    std::cout << "before ";
    confirm("Go?");
    // Reached only if the question returns; status 0 then fails the check below, and _exit keeps
    // the child from running the rest of the test program.
    _exit(0);
  }
  close(answers[0]);
  // Without this close the parent would itself hold a write end, and the loop that drains `shown`
  // would never see the end.
  close(shown[1]);

  // The prompt is written after the handler is installed, so seeing it means we may interrupt.
  const std::string prompt = "before Go? (yes/no) ";
  std::string output;
  char buffer[256];
  // A pipe may deliver the text in pieces, so reading goes on until the whole prompt has arrived.
  while (output.size() < prompt.size()) {
    ssize_t n = read(shown[0], buffer, sizeof(buffer));
    ASSERT_GT(n, 0);
    output.append(buffer, n);
  }
  kill(pid, SIGINT);
  for (ssize_t n; (n = read(shown[0], buffer, sizeof(buffer))) > 0;) output.append(buffer, n);

  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(answers[1]);
  close(shown[0]);

  EXPECT_EQ(output, prompt + "\n\nInterrupted: No changes made.\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(util, InterruptRemovesTheNamedFile) {
  ScratchDir dir;
  const std::string kept = dir.file("kept");
  const std::string named = dir.file("form");
  for (const auto& path : {kept, named}) std::fclose(std::fopen(path.c_str(), "w"));
  // The statement runs in a child process, so the registered name is lost with it and the parent's
  // state stays untouched, while the deletion on disk is visible to the checks that follow.
  EXPECT_EXIT(
      {
        removeOnInterrupt(named);
        signal_handler(SIGINT);
      },
      testing::ExitedWithCode(1), "");
  EXPECT_EQ(access(kept.c_str(), F_OK), 0);
  EXPECT_NE(access(named.c_str(), F_OK), 0);

  // Cleared again, nothing is removed.
  EXPECT_EXIT(
      {
        removeOnInterrupt(kept);
        removeOnInterrupt("");
        signal_handler(SIGINT);
      },
      testing::ExitedWithCode(1), "");
  EXPECT_EQ(access(kept.c_str(), F_OK), 0);
}

TEST(util, SignalHandlerIgnoresOtherSignals) {
  testing::internal::CaptureStdout();
  // Getting past this call is half of the test: for SIGINT the handler would end the process.
  signal_handler(SIGTERM);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(util, ExecuteEchoesLargeInput) {
  // Far more than a pipe holds in both directions: the exchange must interleave or deadlock.
  std::string input;
  input.reserve(1 << 20);
  // Numbered lines make a lost, repeated or swapped chunk show up in the comparison, which a
  // uniform filler would hide.
  for (size_t i = 0; input.size() < (1u << 20); ++i) input += "line " + std::to_string(i) + "\n";

  std::string output = "stale";
  EXPECT_EQ(execute("cat", {}, input, output), 0);
  EXPECT_EQ(output.size(), input.size());
  // Comparing inside EXPECT_TRUE keeps a failure from printing both megabyte-long texts.
  EXPECT_TRUE(output == input);
}

TEST(util, ExecuteChildExitingWithoutReadingInput) {
  // 4 MiB does not fit into a pipe, so the child exits while input is still waiting to be written.
  // The broken pipe must neither kill the caller nor hide the child's status.
  const std::string input(4 << 20, 'x');
  std::string output;
  EXPECT_EQ(execute("sh", {"-c", "exit 3"}, input, output), 3);
  EXPECT_EQ(output, "");
}

TEST(util, ExecutePassesArgumentsAndStatus) {
  struct Case {
    const char* script;
    const char* input;
    const char* output;
    int status;
  };
  // After `sh -c script`, the next arguments become $0 and $1, so "two words" arriving as $1 shows
  // that arguments are not split at blanks. Standard error is not part of the output, and input
  // left unread is no error.
  const Case cases[] = {
      {"echo \"$0|$1\"", "", "one|two words\n", 0},
      {"cat; exit 7", "in", "in", 7},
      {"read line; echo \"<$line>\"", "a b\nc\n", "<a b>\n", 0},
      {"cat", "", "", 0},
      {"echo err >&2; exit 255", "", "", 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    std::string output = "stale";
    EXPECT_EQ(execute("sh", {"-c", c.script, "one", "two words"}, c.input, output), c.status);
    EXPECT_EQ(output, c.output);
  }
}

TEST(util, ExecuteKeepsEveryOutputByte) {
  std::string output;
  EXPECT_EQ(execute("printf", {"a\\000b\\000"}, "", output), 0);
  // The explicit length is needed because construction from a plain C string would stop at the
  // first zero byte.
  EXPECT_EQ(output, std::string("a\0b\0", 4));
}

TEST(util, ExecuteMissingProgramGives255) {
  std::string output;
  // One name is a path and the other is looked up in PATH; both report the failed start as 255
  // instead of throwing.
  EXPECT_EQ(execute("/nonexistent/orv-no-such-program", {}, "input", output), 255);
  EXPECT_EQ(execute("orv-no-such-program-in-path", {}, "", output), 255);
}

// A program that ran and chose 255 is told apart from one that never started.
TEST(util, ExecuteTellsWhyAProgramDidNotStart) {
  std::string output;
  std::string reason = "stale";
  EXPECT_EQ(execute("/nonexistent/orv-no-such-program", {}, "input", output, &reason), 255);
  EXPECT_EQ(reason, "No such file or directory");
  // A directory exists but cannot be executed, which gives a different reason from a missing file.
  EXPECT_EQ(execute("/", {}, "", output, &reason), 255);
  EXPECT_EQ(reason, "Permission denied");
  // The reason left by the previous call is cleared, so 255 with an empty reason is the program's
  // own status.
  EXPECT_EQ(execute("sh", {"-c", "exit 255"}, "", output, &reason), 255);
  EXPECT_EQ(reason, "");
  EXPECT_EQ(execute("sh", {"-c", "echo hi"}, "", output, &reason), 0);
  EXPECT_EQ(output, "hi\n");
  EXPECT_EQ(reason, "");
}

// The shell kills itself ($$ is its own process id), so there is no exit status to return and
// execute throws a std::string.
TEST(util, ExecuteChildKilledBySignalThrows) {
  std::string output;
  EXPECT_EQ(thrown([&] {
              execute("sh", {"-c", "kill -KILL $$"}, "", output);
            }),
            "Error: Could not get Hook exit status!");
  struct sigaction current;
  sigaction(SIGPIPE, nullptr, &current);
  // The handling of SIGPIPE is put back to the default on the throwing path too.
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(util, ExecuteResetsBrokenPipeSignal) {
  signal(SIGPIPE, SIG_IGN);
  std::string output;
  EXPECT_EQ(execute("true", {}, "", output), 0);
  struct sigaction current;
  sigaction(SIGPIPE, nullptr, &current);
  // The result is the default and not the caller's earlier setting: code that ignores SIGPIPE has
  // to say so again after execute.
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}

TEST(util, Uuid) {
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    const std::string id = uuid();
    ASSERT_EQ(id.size(), 36u);
    for (size_t pos = 0; pos < id.size(); ++pos) {
      SCOPED_TRACE(id);
      if (pos == 8 || pos == 13 || pos == 18 || pos == 23)
        EXPECT_EQ(id[pos], '-');
      else
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(id[pos])) && !std::isupper(id[pos]));
    }
    // The insertion reports false for a value already in the set, so a repeated uuid fails here.
    EXPECT_TRUE(seen.insert(id).second);
  }
}

TEST(util, FormatBytes) {
  struct Case {
    uint64_t bytes;
    const char* expected;
  };
  // Units step by 1000 despite their names, and the next unit starts at 995, where one decimal
  // already rounds up: 995 / 1000 = 0.995 prints as "1.0 KiB". GiB is the largest unit, so bigger
  // counts grow in front of it with grouped thousands.
  const Case cases[] = {
      {0, "0 B"},
      {994, "994 B"},
      {995, "1.0 KiB"},
      {1500, "1.5 KiB"},
      {994999, "995.0 KiB"},
      {995000, "1.0 MiB"},
      {994999999, "995.0 MiB"},
      {1230000000, "1.2 GiB"},
      {1000000000000ULL, "1,000.0 GiB"},
      {18446744073709551615ULL, "18,446,744,073.7 GiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(formatBytes(c.bytes), c.expected);
  }
}

TEST(util, IndentProject) {
  struct Case {
    const char* project;
    const char* expected;
  };
  // Each separator before the last part becomes one indent, so "Home.Garden.Roses" gets two. A
  // leading or trailing separator adds none, and the trailing one stays in the text.
  const Case cases[] = {
      {"Home.Garden.Roses", "    Roses"},
      {"Home", "Home"},
      {"Home.", "Home."},
      {".Home", ".Home"},
      {"a.b", "  b"},
      {"a..b", "    b"},
      {"", ""},
      {".", "."},
      {"a.b.", "  b."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    EXPECT_EQ(indentProject(c.project, "  ", '.'), c.expected);
  }
  // Without a separator argument '/' is ordinary text, so the name comes back whole.
  EXPECT_EQ(indentProject("x/y"), "x/y");
  EXPECT_EQ(indentProject("x/y", "-", '/'), "-y");
}

TEST(util, ExtractParents) {
  struct Case {
    const char* project;
    Strings expected;
  };
  // A parent is the text before a separator, so "a..b" has "a" and "a.". A separator at the very
  // start or end yields no parent.
  const Case cases[] = {
      {"a.b.c", {"a", "a.b"}}, {"a", {}}, {"a.b.", {"a"}}, {".a.b", {".a"}},
      {"a..b", {"a", "a."}},   {"", {}},  {".", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    EXPECT_EQ(extractParents(c.project, '.'), c.expected);
  }
  EXPECT_EQ(extractParents("a/b/c", '/'), (Strings{"a", "a/b"}));
}

TEST(util, ListDiff) {
  struct Case {
    Strings left;
    Strings right;
    Strings leftOnly;
    Strings rightOnly;
  };
  // Each result keeps the order and the duplicates of its own list, while the order of the other
  // list does not matter.
  const Case cases[] = {
      {{"a", "b"}, {"b", "c"}, {"a"}, {"c"}},
      {{"a", "b"}, {"a", "b"}, {}, {}},
      {{"x", "a", "x"}, {"a"}, {"x", "x"}, {}},
      {{}, {"c", "b", "c"}, {}, {"c", "b", "c"}},
      {{"b", "a"}, {"a", "c", "b", "d"}, {}, {"c", "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.left) + " vs " + testing::PrintToString(c.right));
    Strings leftOnly{"stale"};
    Strings rightOnly{"stale"};
    listDiff(c.left, c.right, leftOnly, rightOnly);
    EXPECT_EQ(leftOnly, c.leftOnly);
    EXPECT_EQ(rightOnly, c.rightOnly);
  }
}

TEST(util, WholeUuids) {
  // The whole text must have the uuid form: one digit more or less, a wrong separator or a non-hex
  // digit is refused. Upper case is accepted although uuid() produces lower case.
  const std::pair<const char*, bool> cases[] = {
      {"0b8c4bd6-47c5-4f5c-8a07-0d8d0d3e4a11", true},
      {"0B8C4BD6-47C5-4F5C-8A07-0D8D0D3E4A11", true},
      {"0b8c4bd6-47c5-4f5c-8a07-0d8d0d3e4a1", false},
      {"0b8c4bd6-47c5-4f5c-8a07-0d8d0d3e4a111", false},
      {"0b8c4bd6x47c5-4f5c-8a07-0d8d0d3e4a11", false},
      {"0b8c4bd6-47c5-4f5c-8a07-0d8d0d3e4a1g", false},
      {"$(touch x)-47c5-4f5c-8a07-0d8d0d3e4a1", false},
      {"", false},
  };
  for (const auto& [text, whole] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(isWholeUuid(text), whole);
  }
  EXPECT_TRUE(isWholeUuid(uuid()));
}
