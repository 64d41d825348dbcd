// SPDX-License-Identifier: MIT
// The catalogue chart against the rating of the same catalogue: generated catalogues of 10⁵ rows
// (duties spread over the flow curve, one row in a hundred with a text that is not a number), one
// with measured efficiencies mostly above the standard, one with half of them below it, rated by
// the Calculate command row by row, and charted from the rated rows. The chart is to take less
// than twice the rating's time, and its file to stay under 4 MiB. After the runs it prints the
// ratios and the files' sizes. bench/chart_cli.sh times the whole program the same way on 10⁶
// rows.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "calc/pump_rating.h"
#include "cli/chart/chart.h"
#include "tests/chart/rated_row.h"
#include "ui/calculate_command.h"

namespace {

constexpr int kRows = 100000;

struct TDutyRow {
  std::string Label, Flow, Head, Speed, Measured;
};

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The two catalogues: most pumps meeting the standard (about one in twenty falls short), and half
// of them below it.
enum TShare { kFew = 0, kHalf = 1 };
constexpr const char* kShareName[] = {"one in twenty below", "half below"};

std::vector<TDutyRow> Catalogue(TShare share) {
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> logFlow(std::log10(2.0), std::log10(10000.0));
  std::uniform_real_distribution<double> head(8, 120);
  std::uniform_real_distribution<double> margin(share == kFew ? -0.5 : -6, share == kFew ? 9.5 : 6);
  const char* speeds[] = {"2900", "1450", "980", "740"};
  std::vector<TDutyRow> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    TDutyRow row;
    row.Label = "IS" + std::to_string(i);
    row.Flow = Fixed(std::pow(10.0, logFlow(random)), 1);
    row.Head = Fixed(head(random), 0);
    row.Speed = speeds[random() % 4];
    if (i % 100 == 99) row.Head = "-";
    const TChartRow rated = RatedRow(0, "", row.Flow, row.Head, row.Speed);
    const double standard = rated.State == TChartRow::TState::Rated ? rated.StandardEfficiency : 70;
    row.Measured = Fixed(standard + margin(random), 1);
    rows.push_back(std::move(row));
  }
  return rows;
}

const std::vector<TDutyRow> kCatalogue[] = {Catalogue(kFew), Catalogue(kHalf)};

std::vector<TChartRow> RatedRows(TShare share) {
  std::vector<TChartRow> rows;
  for (std::size_t i = 0; i < kCatalogue[share].size(); ++i) {
    const TDutyRow& d = kCatalogue[share][i];
    rows.push_back(RatedRow(i + 2, d.Label, d.Flow, d.Head, d.Speed, d.Measured));
  }
  return rows;
}

const std::vector<TChartRow> kRated[] = {RatedRows(kFew), RatedRows(kHalf)};

// Each chart's title line: its counts of pumps, of those below the standard, of those drawn.
std::string gTitle[2];

// The rating alone: the Calculate command on every row, as the CLI runs it.
void BM_RateCatalogue(benchmark::State& state) {
  for (auto _ : state) {
    for (const TDutyRow& row : kCatalogue[kFew]) {
      try {
        TRatingTexts texts = Calculate(row.Flow, row.Head, row.Speed);
        benchmark::DoNotOptimize(texts);
      } catch (const std::exception&) {
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RateCatalogue)->Unit(benchmark::kMillisecond);

// The chart of the rated rows: each row handed over as the CLI would build it, then the document.
void BM_ChartCatalogue(benchmark::State& state) {
  const auto share = static_cast<TShare>(state.range(0));
  std::size_t bytes = 0;
  for (auto _ : state) {
    TChart chart("catalogue.csv");
    for (const TChartRow& row : kRated[share]) chart.Add(row);
    std::ostringstream out;
    chart.Write(out);
    bytes = static_cast<std::size_t>(out.tellp());
    benchmark::DoNotOptimize(bytes);
  }
  TChart chart("catalogue.csv");
  for (const TChartRow& row : kRated[share]) chart.Add(row);
  const std::string svg = chart.Svg();
  const std::size_t title = svg.find("<title>") + 7;
  gTitle[share] = svg.substr(title, svg.find("</title>") - title);
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["svg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ChartCatalogue)->Arg(kFew)->Arg(kHalf)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's CPU time (the median when repeated) and its counters.
class TCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name =
          run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
      Time[name] = run.GetAdjustedCPUTime();
      if (run.counters.count("svg_bytes")) Bytes[name] = run.counters.at("svg_bytes");
    }
  }
  std::map<std::string, double> Time;
  std::map<std::string, double> Bytes;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const double rate = collector.Time["BM_RateCatalogue"];
  for (const TShare share : {kFew, kHalf}) {
    const std::string name = "BM_ChartCatalogue/" + std::to_string(share);
    const double chart = collector.Time[name];
    const double bytes = collector.Bytes[name];
    if (rate <= 0 || chart <= 0) continue;
    std::printf("\n%d rows, %s: rating %.1f ms, chart %.1f ms: %.2f times the rating (target below 2): %s\n", kRows,
                kShareName[share], rate, chart, chart / rate, chart < 2 * rate ? "met" : "NOT met");
    std::printf("chart file %.2f MiB (target below 4 MiB): %s\n", bytes / (1 << 20),
                bytes < 4 << 20 ? "met" : "NOT met");
    std::printf("its title: %s\n", gTitle[share].c_str());
  }
  benchmark::Shutdown();
  return 0;
}
