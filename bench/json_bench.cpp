// Throughput of the JSON parser and the string codec on a generated list of tasks, the shape
// that import, hooks and sync exchange.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "foundation/JSON.h"

namespace {

// The quoted name and the accented word in UTF-8 bytes give the codec more than plain ASCII
// letters to handle. The escape \xa9 ends before the t because t is no hex digit; a following
// letter from a to f would be read as part of it.
const char* const kWords[] = {"buy",    "milk",  "call",   "review", "the",
                              "report", "fix",   "garden", "door",   "plan",
                              "trip",   "to",    "Paris",  "email",  "\"Bob\"",
                              "a/b",    "notes", "draft",  "tax",    "\xc3\xa9t\xc3\xa9"};
const char* const kProjects[] = {"Home", "Home.Garden", "Work", "Work.Reports", "Travel"};
const char* const kTags[] = {"next", "phone", "errand", "waiting", "someday", "urgent"};
const char* const kStatuses[] = {"pending", "completed", "waiting"};

// The text takes 16 characters and a terminator, for example 20240307T090500Z. Days stop at 28, so
// each month gets a valid date.
std::string isoDate(std::mt19937& random) {
  char text[20];
  std::snprintf(text, sizeof text, "2024%02u%02uT%02u%02u%02uZ",
                static_cast<unsigned>(random() % 12 + 1), static_cast<unsigned>(random() % 28 + 1),
                static_cast<unsigned>(random() % 24), static_cast<unsigned>(random() % 60),
                static_cast<unsigned>(random() % 60));
  return text;
}

// 36 characters and a terminator fit the buffer. The last group of 12 digits is put together from
// two draws, 8 digits and 4, since one draw yields 32 bits.
std::string uuid(std::mt19937& random) {
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%08x%04x", static_cast<unsigned>(random()),
                static_cast<unsigned>(random() & 0xFFFF), static_cast<unsigned>(random() & 0xFFFF),
                static_cast<unsigned>(random() & 0xFFFF), static_cast<unsigned>(random()),
                static_cast<unsigned>(random() & 0xFFFF));
  return text;
}

// Words are joined by single spaces; a count of zero gives an empty string.
std::string sentence(std::mt19937& random, int words) {
  std::string text;
  for (int i = 0; i < words; ++i) {
    if (i) text += ' ';
    text += kWords[random() % (sizeof kWords / sizeof *kWords)];
  }
  return text;
}

// One array of 10,000 task objects with escaped strings, dates, tags and annotations.
const std::string& tasks() {
  // Generated on the first call and shared by the three benchmarks, so they all work from the same
  // text.
  static const std::string text = [] {
    std::mt19937 random(42);
    std::string out = "[";
    for (int i = 0; i < 10000; ++i) {
      // The separator goes before each object but the first, which leaves no trailing comma in the
      // array.
      if (i) out += ",\n";
      // Descriptions pass through json::encode because a word may contain quotes, which would end
      // the JSON string early. The ids, dates, projects and tags hold no character that needs
      // escaping.
      out += "{\"uuid\":\"" + uuid(random) + "\",\"description\":\"" +
             json::encode(sentence(random, 3 + random() % 8)) + "\",\"entry\":\"" +
             isoDate(random) + "\",\"due\":\"" + isoDate(random) + "\",\"project\":\"" +
             kProjects[random() % 5] + "\",\"tags\":[\"" + kTags[random() % 6] + "\",\"" +
             kTags[random() % 6] + "\"],\"annotations\":[";
      // One or two annotations, so the array is never empty.
      const int annotations = 1 + random() % 2;
      for (int a = 0; a < annotations; ++a) {
        if (a) out += ',';
        out += "{\"entry\":\"" + isoDate(random) + "\",\"description\":\"" +
               json::encode(sentence(random, 4 + random() % 6)) + "\"}";
      }
      // Urgency runs from 0.0 to 19.9 in tenths. std::to_string writes six decimals, so a draw of
      // 57 becomes 5.700000.
      out += "],\"urgency\":" + std::to_string(random() % 200 / 10.0) + ",\"status\":\"" +
             kStatuses[random() % 3] + "\"}";
    }
    out += "]";
    return out;
  }();
  return text;
}

void BM_JSONParse(benchmark::State& state) {
  const std::string& text = tasks();
  for (auto _ : state) {
    // The root is released at the end of each pass, so the time covers freeing the parsed result
    // as well as building it.
    std::unique_ptr<json::value> root(json::parse(text));
    benchmark::DoNotOptimize(root.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_JSONParse)->Unit(benchmark::kMillisecond);

// The whole document is encoded as if it were one string, so its structural quotes and line breaks
// are input too, far denser than in a usual description.
void BM_JSONEncode(benchmark::State& state) {
  const std::string& text = tasks();
  for (auto _ : state) {
    std::string encoded = json::encode(text);
    benchmark::DoNotOptimize(encoded.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_JSONEncode)->Unit(benchmark::kMillisecond);

void BM_JSONDecode(benchmark::State& state) {
  // Encoded once outside the loop, so only decoding is timed.
  const std::string encoded = json::encode(tasks());
  for (auto _ : state) {
    std::string decoded = json::decode(encoded);
    benchmark::DoNotOptimize(decoded.data());
  }
  // Counts the encoded bytes that are read, not the decoded bytes produced.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * encoded.size());
}
BENCHMARK(BM_JSONDecode)->Unit(benchmark::kMillisecond);

}  // namespace
