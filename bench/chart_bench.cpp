// Loading a 3,000-section chart with LevelData against the bare parses of the same text by
// simdjson (the parser the loader uses) and by nlohmann-json. The chart is written here, in the
// short-key form our note files use, so the loader pays for the key expansion too.
// BM_ChartLoadOverParse reports load / simdjson parse (aim: at most 3) and load / nlohmann parse
// (aim: below 1), measured in the same iterations.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "chart/LevelData.h"
#include "engine/log/log.h"

namespace {

// 3,000 sections of one note each, rows of one or two, four segments, some extra notes.
std::string make_chart(int sections) {
  std::string out = R"({"songName":"Bench","a1":"Us","bpm":128,"c1":1,"d1":4,"e1":)" + std::to_string(sections) +
                    R"(,"speed_offset":0.0,"g1":[)";
  const int segments = 4;
  int made = 0;
  for (int s = 0; s < segments; ++s) {
    out += s ? "," : "";
    out += R"({"b1":)" + std::to_string(s * 30) + R"(,"end_time":)" + std::to_string(s * 30 + 30) +
           R"(,"speed":1.0,"offset_time":0,"segment_name":")" + (s % 2 ? "player" : "opponent") + R"(","o1":[)";
    bool firstRow = true;
    const int target = sections * (s + 1) / segments;
    while (made < target) {
      const int inRow = (made % 7 == 3 && made + 1 < target) ? 2 : 1;
      out += firstRow ? "[" : ",[";
      firstRow = false;
      for (int k = 0; k < inRow; ++k, ++made) {
        const std::string t = std::to_string(made * 0.117);
        out += k ? "," : "";
        out += R"({"p1":)" + std::to_string(1 + made % 2) + R"(,"h1":)" + std::to_string(made % 4) + R"(,"f1":)" +
               (s % 2 ? "true" : "false") + R"(,"n1":0.1,"k1":1.6,"b1":)" + t + R"(,"o1":[{"h1":)" +
               std::to_string(48 + made % 24) + R"(,"b1":)" + t + R"(,"vol":1.0,"n1":0.1,"i1":0.0}],"l1":[)";
        if (made % 5 == 0)
          out += R"({"h1":)" + std::to_string(60 + made % 12) + R"(,"b1":)" + t +
                 R"(,"vol":0.8,"n1":0.05,"i1":0.5,"offset_time":2})";
        out += "]}";
      }
      out += "]";
    }
    out += "]}";
  }
  return out + "]}";
}

const std::string& chart() {
  static const std::string text = make_chart(3000);
  return text;
}

void BM_ChartLoad(benchmark::State& state) {
  const std::string& text = chart();
  for (auto _ : state) {
    auto level = LevelData::Parse(text, "bench", "bench chart");
    benchmark::DoNotOptimize(level);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ChartLoad)->Unit(benchmark::kMillisecond);

void BM_BareJsonParse(benchmark::State& state) {
  // The parser sees the text with full keys: the same tree the loader builds from.
  const std::string text = LevelData::ExpandShortKeys(chart());
  for (auto _ : state) {
    auto value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

void BM_BareSimdjsonParse(benchmark::State& state) {
  const simdjson::padded_string text(LevelData::ExpandShortKeys(chart()));
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text).get(root) != simdjson::SUCCESS) state.SkipWithError("simdjson refused the chart");
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareSimdjsonParse)->Unit(benchmark::kMillisecond);

// All three in each iteration, so the ratios come from the same moments of the machine.
void BM_ChartLoadOverParse(benchmark::State& state) {
  const std::string& shortText = chart();
  const std::string fullText = LevelData::ExpandShortKeys(shortText);
  using Clock = std::chrono::steady_clock;
  const simdjson::padded_string padded(fullText);
  simdjson::dom::parser parser;
  double load = 0, parse = 0, simd = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto level = LevelData::Parse(shortText, "bench", "bench chart");
    const auto t1 = Clock::now();
    auto value = nlohmann::json::parse(fullText);
    const auto t2 = Clock::now();
    simdjson::dom::element root;
    const bool ok = parser.parse(padded).get(root) == simdjson::SUCCESS;
    const auto t3 = Clock::now();
    benchmark::DoNotOptimize(level);
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(ok);
    load += std::chrono::duration<double>(t1 - t0).count();
    parse += std::chrono::duration<double>(t2 - t1).count();
    simd += std::chrono::duration<double>(t3 - t2).count();
  }
  state.counters["load_over_parse"] = parse > 0 ? load / parse : 0;
  state.counters["load_over_simdjson"] = simd > 0 ? load / simd : 0;
  state.counters["sections"] = 3000;
}
BENCHMARK(BM_ChartLoadOverParse)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
