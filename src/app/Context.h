// The one run-time object of the process: settings, message queues, verbosity, colour
// decision and terminal size. Every layer reaches these through the global `context`.
//
// The subsystems are owned behind one pointer and reached through reference members. Those of
// the lower layers are only declared here, so a change to one of their headers rebuilds only the
// sources that use it: a source that uses such a member includes its header. The settings, the
// command-line analyser and the hooks belong to this layer, which lower layers reach through
// this header alone, so it includes theirs.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/CLI2.h"
#include "app/Config.h"
#include "app/Hooks.h"

class Column;
class Command;
class DOM;
class File;
class Path;
class TDB2;
class Timer;

class Context {
 private:
  struct Owned;
  /// The subsystems and stopwatches; declared first, as the references below bind to it.
  std::unique_ptr<Owned> _owned;

 public:
  /// Installs itself as the services of the lower layers.
  Context();
  /// Uninstalls those services and deletes the registered commands and columns.
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  /// Start-up: settings, data folder, registries, the analysed command line. Returns 0, or
  /// prints what was queued and returns 2, 3 or 4.
  int initialize(int argc, const char** argv);
  /// Runs the command, commits, runs the exit hooks and prints; returns the exit status.
  int run();
  /// Runs the command found on the command line, leaving its output in the argument.
  int dispatch(std::string& output);

  /// Creates a missing configuration file (asking first) and a missing data folder.
  void createDefaultConfig();
  /// Copies settings into the process-wide values of the lower layers.
  void staticInitialization();
  /// Makes the debug settings consistent with each other.
  void propagateDebug();
  /// Hands the alias settings to the command-line analyser.
  void loadAliases();
  /// Turns verbosity to "nothing" for internal commands.
  void updateVerbosity();
  /// Writes the terminal title when xterm.title is on and standard output is a terminal.
  void updateXtermTitle();

  /// Queues a debug line; an empty text is dropped, duplicates are kept.
  void debug(const std::string& message);
  /// Queue a header, footnote or error; an empty text and one already queued are dropped.
  void header(const std::string& message);
  void footnote(const std::string& message);
  void error(const std::string& message);
  /// Empties all four queues.
  void clearMessages();

  /// True when the verbosity token is on; reads the setting `verbose` on first use.
  bool verbose(const std::string& token);
  /// True when output is coloured in this run; decided once and cached.
  bool color();
  /// Width and height in columns and rows to fit output to.
  int getWidth();
  int getHeight();
  /// Writes one piece of a command's output on standard output.
  using OutputWriter = std::function<void(const std::string& piece)>;
  /// True when a command may leave its output to `streamedOutput`: the run changes no data
  /// file, so the tasks stay as the command saw them until the output is printed, and debug is
  /// off, as its performance line is taken before then.
  bool mayStreamOutput();
  /// Output a command composes only as it is printed, after `output`, handing each piece to
  /// the writer: a long report then never holds its whole text. Called once at most.
  std::function<void(const OutputWriter& write)> streamedOutput;

  /// The row and line limits of a report from the setting `limit`.
  void getLimits(int& rows, int& lines);
  /// The names of all registered columns, in name order.
  std::vector<std::string> getColumns() const;
  /// Splits a sort field such as "due+" or "project-/" into its key, direction and break flag.
  static void decomposeSortField(const std::string& field, std::string& key, bool& ascending,
                                 bool& breakIndicator);

  /// The command-line analyser of the run.
  CLI2& cli2;
  std::string homeDir;
  File& rcFile;
  Path& dataDir;
  Config& config;
  /// The task database of the run.
  TDB2& tdb2;
  Hooks& hooks;
  /// The name resolver of the run.
  DOM& dom;
  /// The command registry: keyword to its command, owned here.
  std::map<std::string, Command*> commands;
  /// The column registry: attribute name to its column, owned here.
  std::map<std::string, Column*> columns;

  bool determineColorUse{true};
  bool useColor{true};
  bool runGc{true};
  bool verbosityAll{false};
  std::set<std::string> verbosity;

  std::vector<std::string> headers;
  std::vector<std::string> footnotes;
  std::vector<std::string> errors;
  std::vector<std::string> debugMessages;

  int terminalWidth{0};
  int terminalHeight{0};

  Timer& timerTotal;
  Timer& timerInit;
  Timer& timerLoad;
  Timer& timerGc;
  Timer& timerFilter;
  Timer& timerCommit;
  Timer& timerSort;
  Timer& timerRender;
  Timer& timerHooks;

 private:
  // The steps of initialize: the configuration file, overrides and data folder; the command and
  // column registries and the values read from settings; the analysed command line.
  void loadSettings(int argc, const char** argv);
  void loadRegistries();
  void analyzeCommandLine(int argc, const char** argv);
  /// Prints the queues around the output and the streamed output; false when standard output
  /// could not be written. A failure of the streamed output sets `status` as the run would.
  bool printQueues(const std::string* output, int& status);
  /// Whether files can be created in the data folder, as every commit needs.
  bool dataFolderWritable() const;
  void readVerbosity();
  bool querySize();

  // Hash sets mirror the de-duplicated queues so a run that queues one message per task stays
  // linear instead of scanning the whole queue each time.
  std::unordered_set<std::string> _headerSet;
  std::unordered_set<std::string> _footnoteSet;
  std::unordered_set<std::string> _errorSet;
};

/// The 21 attribute-modifier words, in the order the analyser learns them.
extern const std::array<const char*, 21> modifierNames;

/// The run-time context of the process.
extern Context context;
