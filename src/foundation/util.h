// Interactive questions, the child-process runner and small helpers over names and lists that
// the commands and the task model share.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Asks a yes/no question on standard output until the answer abbreviates exactly one of
/// "yes" and "no"; the end of input counts as no. Returns true for yes.
bool confirm(const std::string& question);

/// Asks with the answers yes, no, all and quit; the end of input counts as quit.
/// Returns 1 for yes, 2 for all, 3 for quit and 0 for no.
int confirm4(const std::string& question);

/// The SIGINT handler while a question waits: removes the file named by removeOnInterrupt,
/// prints the interrupt notice on standard output and ends the process with status 1. Ignores
/// any other signal.
void signal_handler(int signal);

/// Names a file that an interrupted question removes before the process ends (a temporary
/// file that must not outlive it); the empty text names none. A name longer than 4095 bytes
/// is not kept.
void removeOnInterrupt(const std::string& path);

/// Fills matches with the candidates that the partial text abbreviates (at least minimum bytes
/// long), or with the one candidate it equals exactly. Returns the number of matches.
int autoComplete(const std::string& partial, const std::vector<std::string>& list,
                 std::vector<std::string>& matches, int minimum = 1);

/// Runs the program (searched in PATH) with the arguments, feeding it the input and replacing
/// output with what it writes on standard output. Returns its exit status; 255 when it could
/// not be started, and then the system's reason in `notStarted` when given (emptied otherwise).
/// Throws the system's error text when the process machinery fails, and
/// "Error: Could not get Hook exit status!" when the child was ended by a signal.
int execute(const std::string& program, const std::vector<std::string>& args,
            const std::string& input, std::string& output, std::string* notStarted = nullptr);

/// A new random UUID: 36 lower-case characters in the 8-4-4-4-12 form.
std::string uuid();
/// True when the text is a whole UUID: 36 characters, hexadecimal digits of either case in the
/// 8-4-4-4-12 form.
bool isWholeUuid(std::string_view text);

/// A byte count as text with a unit ("994 B", "1.5 KiB", "1,000.0 GiB"); units step by 1000.
std::string formatBytes(uint64_t bytes);

/// The last component of a hierarchical name behind one indent per level above it.
std::string indentProject(std::string_view project, const std::string& whitespace = "  ",
                          char delimiter = '.');

/// The ancestors of a hierarchical name, shortest first ("a.b.c" gives "a" and "a.b").
std::vector<std::string> extractParents(const std::string& project, const char& delimiter = '.');

/// Fills leftOnly with the items of left missing from right and rightOnly with the items of
/// right missing from left, each in the order of its own list; duplicates count one by one.
void listDiff(const std::vector<std::string>& left, const std::vector<std::string>& right,
              std::vector<std::string>& leftOnly, std::vector<std::string>& rightOnly);
