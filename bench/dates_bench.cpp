// Date and duration parsing and formatting: the lexer tries the date and duration parsers at
// every token of a command line, and reports format a date for every date cell.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "expressions/ISO8601.h"

namespace {

// Runs the date parser over the texts in turn, from position 0.
void parseDates(benchmark::State& state, const std::vector<std::string>& texts,
                const std::string& format) {
  std::size_t i = 0;
  int64_t bytes = 0;
  for (auto _ : state) {
    const std::string& text = texts[i++ % texts.size()];
    ISO8601d date(0);
    std::string::size_type position = 0;
    benchmark::DoNotOptimize(date.parse(text, position, format));
    bytes += static_cast<int64_t>(text.size());
  }
  state.SetBytesProcessed(bytes);
}

void BM_parse_iso(benchmark::State& state) {
  parseDates(state,
             {"2015-06-01T10:00:00Z", "20150601T103000Z", "2015-06-01T10:00:00+02:00", "2015-123",
              "2015-W05-3", "2015-06-01", "10:30"},
             "");
}
BENCHMARK(BM_parse_iso);

void BM_parse_user_format(benchmark::State& state) {
  parseDates(state, {"2015-06-01", "2016-02-29", "1999-12-31"}, "Y-M-D");
}
BENCHMARK(BM_parse_user_format);

void BM_parse_epoch(benchmark::State& state) {
  parseDates(state, {"1433154600", "315532800", "2147483647"}, "Y-M-D");
}
BENCHMARK(BM_parse_epoch);

// A command line of the given length with a date every few words; the parser is tried at the
// start of every word, as the lexer does. Linear in the length: no attempt copies the rest.
void BM_parse_every_word(benchmark::State& state) {
  const char* const words[] = {
      "project:home", "due:2015-06-01",       "+urgent",        "pay", "the",
      "bill",         "2015-06-01T10:00:00Z", "wait:1433154600"};
  std::string line;
  while (line.size() < static_cast<std::size_t>(state.range(0))) {
    if (!line.empty()) line += ' ';
    line += words[line.size() % (sizeof words / sizeof *words)];
  }
  std::vector<std::string::size_type> starts{0};
  for (std::string::size_type i = 0; i < line.size(); ++i)
    if (line[i] == ' ' || line[i] == ':') starts.push_back(i + 1);

  for (auto _ : state) {
    int found = 0;
    for (const auto start : starts) {
      ISO8601d date(0);
      std::string::size_type position = start;
      found += date.parse(line, position, "Y-M-D") ? 1 : 0;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_parse_every_word)->Range(1 << 8, 1 << 14)->Complexity(benchmark::oN);

void BM_toString(benchmark::State& state) {
  ISO8601d date(1433154600);
  for (auto _ : state) {
    benchmark::DoNotOptimize(date.toString("Y-M-D H:N:S"));
    date += 3607;
  }
}
BENCHMARK(BM_toString);

void BM_duration_parse(benchmark::State& state) {
  const std::vector<std::string> texts = {"3days",   "P1DT2H",  "weekly",   "1.5h",
                                          "2 weeks", "PT1H30M", "quarterly"};
  std::size_t i = 0;
  for (auto _ : state) {
    ISO8601p duration;
    std::string::size_type position = 0;
    benchmark::DoNotOptimize(duration.parse(texts[i++ % texts.size()], position));
  }
}
BENCHMARK(BM_duration_parse);

void BM_duration_format(benchmark::State& state) {
  time_t seconds = 1;
  for (auto _ : state) {
    const ISO8601p duration(seconds);
    benchmark::DoNotOptimize(duration.format());
    benchmark::DoNotOptimize(duration.formatVague());
    seconds = seconds * 7 % 40000000 + 1;
  }
}
BENCHMARK(BM_duration_format);

}  // namespace
