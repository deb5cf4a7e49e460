// Display width, wrapping and the message formatter on long texts: every table cell is measured
// and every description wrapped, so these must stay linear in the text's length.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/text.h"
#include "foundation/utf8.h"

namespace {

const char* const kWords[] = {"buy",
                              "milk",
                              "review",
                              "the",
                              "quarterly",
                              "report",
                              "\xc3\xa9t\xc3\xa9",
                              "\xe6\xbc\xa2\xe5\xad\x97",
                              "e\xcc\x81",
                              "garden",
                              "door",
                              "plan",
                              "\x1b[1mbold\x1b[0m"};

// A text of at least `bytes` bytes: blanks between words of ASCII, accented, wide, combining
// and coloured characters, with an occasional newline.
std::string text(std::size_t bytes) {
  std::mt19937 random(7);
  std::string out;
  out.reserve(bytes + 32);
  while (out.size() < bytes) {
    if (!out.empty()) out += random() % 40 == 0 ? '\n' : ' ';
    out += kWords[random() % (sizeof kWords / sizeof *kWords)];
  }
  return out;
}

void BM_utf8_width(benchmark::State& state) {
  const std::string input = text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(utf8_width(input));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_utf8_width)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);

void BM_utf8_text_width(benchmark::State& state) {
  const std::string input = text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(utf8_text_width(input));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_utf8_text_width)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);

void BM_wrapText(benchmark::State& state) {
  const std::string input = text(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::string> lines;
    wrapText(lines, input, 40, true);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_wrapText)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);

// One long word: every line is a hyphenated cut, the densest case for the line breaker.
void BM_wrapTextLongWord(benchmark::State& state) {
  const std::string input(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) {
    std::vector<std::string> lines;
    wrapText(lines, input, 7, true);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_wrapTextLongWord)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);

void BM_leftJustify(benchmark::State& state) {
  const std::string cell = "Review the \xc3\xa9t\xc3\xa9 report";
  for (auto _ : state) benchmark::DoNotOptimize(leftJustify(cell, 40));
}
BENCHMARK(BM_leftJustify);

void BM_format(benchmark::State& state) {
  const std::string project = "Home.Garden";
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        format("Modified {1} task{2} in project '{3}' ({4} left).", 12, "s", project, 3UL));
  }
}
BENCHMARK(BM_format);

// Many occurrences of one placeholder in a long message: the replacement scan must not move
// the tail of the text once per occurrence.
void BM_formatManyPlaceholders(benchmark::State& state) {
  std::string message;
  for (int64_t i = 0; i < state.range(0); ++i) message += "{1} ";
  for (auto _ : state) benchmark::DoNotOptimize(format(message, "value"));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_formatManyPlaceholders)->Range(1 << 6, 1 << 16)->Complexity(benchmark::oN);

}  // namespace
