// SPDX-License-Identifier: MIT
// Benchmarks of the Calculate path and its parts, against the baselines of baselines.h, over the
// fixed duty table. After the runs it prints one summary line per operation: our time, each
// baseline's time and the ratio, then the allocation counts and whether the targets are met.
//
// Each benchmark iteration is one operation on the next row of the table (wrapping around), so a
// benchmark's time is the time per operation averaged over the whole table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>


#include "bench/allocation_counter.h"
#include "bench/baselines.h"
#include "bench/catalogue_input.h"
#include "bench/duty_table.h"
#include "bench/x87_floor.h"
#include "calc/pump_rating.h"
#include "cli/program.h"
#include "platform/runtime/float_text.h"
#include "platform/runtime/fpu.h"
#include "tests/support/reference_duties.h"
#include "ui/calculate_command.h"

namespace {

// ---- Inputs, made once from the duty table ----

double ReadNumber(std::string_view text) { return rtl::HoldAsDouble(rtl::StrToFloat(text, rtl::DecimalSeparator())); }

// Every flow, head and speed text of the table, in row order.
std::vector<std::string_view> AllTexts() {
  std::vector<std::string_view> texts;
  for (const TDutyTexts& d : DutyTable()) texts.insert(texts.end(), {d.Flow, d.Head, d.Speed});
  return texts;
}

std::vector<TPumpDuty> AllDuties() {
  std::vector<TPumpDuty> duties;
  for (const TDutyTexts& d : DutyTable()) {
    duties.push_back({ReadNumber(d.Flow), ReadNumber(d.Head), ReadNumber(d.Speed)});
  }
  return duties;
}

// The numbers Calculate writes for the table: every specific speed and every efficiency.
std::vector<double> AllResults() {
  std::vector<double> values;
  for (const TPumpDuty& duty : AllDuties()) {
    const TPumpRating rating = RatePump(duty);
    values.push_back(rating.SpecificSpeed);
    if (rating.Efficiency) values.push_back(*rating.Efficiency);
  }
  return values;
}

const std::vector<std::string_view> kTexts = AllTexts();
const std::vector<TPumpDuty> kDuties = AllDuties();
const std::vector<double> kResults = AllResults();
const std::vector<floor87::TFloorDuty> kFloorDuties = floor87::FloorDuties(kDuties);

// Hands out the items of a table one after another, starting again after the last.
template <typename T>
class TCycle {
 public:
  explicit TCycle(std::span<const T> items) : items_(items) {}
  const T& Next() noexcept {
    const T& item = items_[index_];
    if (++index_ == items_.size()) index_ = 0;
    return item;
  }

 private:
  std::span<const T> items_;
  std::size_t index_ = 0;
};

// Runs op on the items in turn, one per iteration, and reports the heap allocations per
// operation as the counter "allocs". A benchmark that allocates nothing leaves the counter out:
// its coefficient of variation over repetitions would be 0/0, which the JSON report would have to
// write as NaN, and standard JSON has no NaN.
template <typename T, typename Op>
void RunOver(benchmark::State& state, std::span<const T> items, Op op) {
  TCycle<T> cycle(items);
  const std::uint64_t before = AllocationCount();
  for (auto _ : state) op(cycle.Next());
  const std::uint64_t allocations = AllocationCount() - before;
  if (allocations != 0) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  }
}

// ---- The benchmarks ----

void RatePumpOurs(benchmark::State& state) {
  RunOver<TPumpDuty>(state, kDuties, [](const TPumpDuty& d) {
    TPumpRating r = RatePump(d);
    benchmark::DoNotOptimize(r);
  });
}

void RatePumpFloor(benchmark::State& state) {
  RunOver<floor87::TFloorDuty>(state, kFloorDuties, [](const floor87::TFloorDuty& d) {
    TPumpRating r = floor87::RateOnFloor(d);
    benchmark::DoNotOptimize(r);
  });
}

// One rating at a time, as one click after another runs them: the next duty is taken only when
// the rating before it has its specific speed and efficiency (its row index depends on their
// bits, through an AND with 0 the optimiser cannot see). Back to back, independent ratings may
// overlap in the processor; the x87 floor, free of branches on its results, overlaps most.
template <typename T, TPumpRating (*Rate)(const T&)>
void RateOneAtATime(benchmark::State& state, std::span<const T> items) {
  std::size_t index = 0;
  for (auto _ : state) {
    const TPumpRating rating = Rate(items[index]);
    std::uint64_t link = std::bit_cast<std::uint64_t>(rating.SpecificSpeed) ^
                         std::bit_cast<std::uint64_t>(rating.Efficiency.value_or(0));
    asm("and $0, %0" : "+r"(link));
    if (++index == items.size()) index = 0;
    index += link;
  }
}

TPumpRating RatePumpOf(const TPumpDuty& d) { return RatePump(d); }

void RatePumpOursOneAtATime(benchmark::State& state) {
  RateOneAtATime<TPumpDuty, RatePumpOf>(state, kDuties);
}

void RatePumpFloorOneAtATime(benchmark::State& state) {
  RateOneAtATime<floor87::TFloorDuty, floor87::RateOnFloor>(state, kFloorDuties);
}

void RatePumpDoubles(benchmark::State& state) {
  RunOver<TPumpDuty>(state, kDuties, [](const TPumpDuty& d) {
    TPumpRating r = baseline::RateInDoubles(d);
    benchmark::DoNotOptimize(r);
  });
}

template <double (*Read)(std::string_view)>
void ReadNumbers(benchmark::State& state) {
  RunOver<std::string_view>(state, kTexts, [](std::string_view text) {
    double value = Read(text);
    benchmark::DoNotOptimize(value);
  });
}

// Writing is timed into a buffer for ours and both baselines alike: making a std::string of the
// text is the caller's business, and the Calculate benchmarks include it.
std::size_t WriteOurs(double value, char* buffer) {
  return rtl::FloatToText(buffer, value, rtl::DecimalSeparator());
}

template <std::size_t (*Write)(double, char*)>
void WriteNumbers(benchmark::State& state) {
  RunOver<double>(state, kResults, [](double value) {
    char buffer[rtl::kFloatTextCapacity];
    std::size_t length = Write(value, buffer);
    benchmark::DoNotOptimize(length);
    benchmark::DoNotOptimize(buffer);
  });
}

using TCalculate = TRatingTexts (*)(std::string_view, std::string_view, std::string_view);

template <TCalculate Calc>
void CalculateRows(benchmark::State& state) {
  RunOver<TDutyTexts>(state, DutyTable(), [](const TDutyTexts& d) {
    TRatingTexts texts = Calc(d.Flow, d.Head, d.Speed);
    benchmark::DoNotOptimize(texts);
  });
}

// pumprate-cli's program over a generated catalogue held in memory, the output thrown away: per
// iteration the whole catalogue, which the summary divides by its rows.
constexpr std::size_t kCatalogueRows = 1'000'000;

void RateCatalogue(benchmark::State& state) {
  static const std::string catalogue = bench_catalogue::MakeCatalogue(kCatalogueRows);
  for (auto _ : state) {
    bench_catalogue::TMemorySource input(catalogue);
    bench_catalogue::TDiscardSink output;
    cli::TStringSink error;
    cli::TProgramStreams streams{input, output, error, false, std::nullopt};
    if (cli::RunProgram({"-"}, streams) != 0) state.SkipWithError(error.Text.c_str());
    benchmark::DoNotOptimize(output.Bytes);
  }
}

// One operation compared with its baselines in the summary.
struct TComparison {
  const char* Title;
  const char* Ours;
  std::vector<std::pair<const char*, const char*>> Baselines;  // label, benchmark name
};

const std::vector<TComparison> kComparisons = {
    {"Calculate",
     "Calculate/ours",
     {{"baseline (a)", "Calculate/a_strtod_pow_snprintf"},
      {"baseline (b)", "Calculate/b_from_chars_pow_to_chars"}}},
    {"RatePump",
     "RatePump/ours",
     {{"x87 floor", "RatePump/x87_floor"}, {"doubles with pow, sqrt (a, b)", "RatePump/ab_doubles"}}},
    {"RatePump, one at a time",
     "RatePump/ours_one_at_a_time",
     {{"x87 floor, one at a time", "RatePump/x87_floor_one_at_a_time"}}},
    {"Read a number",
     "Read/ours",
     {{"strtod (a)", "Read/a_strtod"}, {"from_chars (b)", "Read/b_from_chars"}}},
    {"Write a number",
     "Write/ours",
     {{"snprintf %.15g (a)", "Write/a_snprintf"}, {"to_chars (b)", "Write/b_to_chars"}}},
};

void RegisterAll() {
  benchmark::RegisterBenchmark("RatePump/ours", RatePumpOurs);
  benchmark::RegisterBenchmark("RatePump/x87_floor", RatePumpFloor);
  benchmark::RegisterBenchmark("RatePump/ab_doubles", RatePumpDoubles);
  benchmark::RegisterBenchmark("RatePump/ours_one_at_a_time", RatePumpOursOneAtATime);
  benchmark::RegisterBenchmark("RatePump/x87_floor_one_at_a_time", RatePumpFloorOneAtATime);
  benchmark::RegisterBenchmark("Read/ours", ReadNumbers<ReadNumber>);
  benchmark::RegisterBenchmark("Read/a_strtod", ReadNumbers<baseline::ReadStrtod>);
  benchmark::RegisterBenchmark("Read/b_from_chars", ReadNumbers<baseline::ReadFromChars>);
  benchmark::RegisterBenchmark("Write/ours", WriteNumbers<WriteOurs>);
  benchmark::RegisterBenchmark("Write/a_snprintf", WriteNumbers<baseline::WriteSnprintfTo>);
  benchmark::RegisterBenchmark("Write/b_to_chars", WriteNumbers<baseline::WriteToCharsTo>);
  benchmark::RegisterBenchmark("Calculate/ours", CalculateRows<Calculate>);
  benchmark::RegisterBenchmark("Calculate/a_strtod_pow_snprintf",
                               CalculateRows<baseline::CalculateA>);
  benchmark::RegisterBenchmark("Calculate/b_from_chars_pow_to_chars",
                               CalculateRows<baseline::CalculateB>);
  benchmark::RegisterBenchmark("Catalogue/ours_1e6_rows", RateCatalogue)->Unit(benchmark::kMillisecond);
}

// ---- One pass over the table before timing: every row must calculate, and the allocations of
// each single operation are counted, so the summary can give the most any one of them makes ----

struct TTableCheck {
  std::size_t Rows = 0;
  std::uint64_t MostAllocationsPerCalculate = 0;
  std::uint64_t MostAllocationsPerRead = 0;
  std::uint64_t MostAllocationsPerWrite = 0;
  std::size_t TextsA = 0;  // result texts of baseline (a) equal to ours
  std::size_t TextsB = 0;
};

bool SameBits(std::optional<double> a, std::optional<double> b) {
  return a.has_value() == b.has_value() &&
         (!a || std::bit_cast<std::uint64_t>(*a) == std::bit_cast<std::uint64_t>(*b));
}

bool SameRating(const TPumpRating& a, const TPumpRating& b) {
  return SameBits(a.SpecificSpeed, b.SpecificSpeed) && SameBits(a.BaseEfficiency, b.BaseEfficiency) &&
         SameBits(a.EfficiencyCorrection, b.EfficiencyCorrection) && SameBits(a.Efficiency, b.Efficiency);
}

template <typename Fn>
std::uint64_t AllocationsOf(Fn fn) {
  const std::uint64_t before = AllocationCount();
  fn();
  return AllocationCount() - before;
}

TTableCheck CheckTable() {
  // Timings of a Calculate that writes other digits than the reference duties' would mean nothing.
  for (const test_support::TReferenceDuty& r : test_support::ReferenceDuties()) {
    const TRatingTexts texts = Calculate(r.Flow, r.Head, r.Speed);
    const std::string_view efficiency = r.HasEfficiency() ? r.Efficiency : kOutOfRangeText;
    if (texts.SpecificSpeed != r.SpecificSpeed || texts.Efficiency != efficiency) {
      std::fprintf(stderr, "reference duty %s: wrote '%s' and '%s'\n", test_support::RowName(r).c_str(),
                   texts.SpecificSpeed.c_str(), texts.Efficiency.c_str());
      std::exit(1);
    }
  }
  TTableCheck check;
  for (const TDutyTexts& d : DutyTable()) {
    TRatingTexts ours;
    try {
      const std::uint64_t n = AllocationsOf([&] { ours = Calculate(d.Flow, d.Head, d.Speed); });
      check.MostAllocationsPerCalculate = std::max(check.MostAllocationsPerCalculate, n);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "duty table: row '%.*s' '%.*s' '%.*s' fails: %s\n",
                   static_cast<int>(d.Flow.size()), d.Flow.data(), static_cast<int>(d.Head.size()),
                   d.Head.data(), static_cast<int>(d.Speed.size()), d.Speed.data(), e.what());
      std::exit(1);
    }
    const TRatingTexts a = baseline::CalculateA(d.Flow, d.Head, d.Speed);
    const TRatingTexts b = baseline::CalculateB(d.Flow, d.Head, d.Speed);
    check.TextsA += (a.SpecificSpeed == ours.SpecificSpeed) + (a.Efficiency == ours.Efficiency);
    check.TextsB += (b.SpecificSpeed == ours.SpecificSpeed) + (b.Efficiency == ours.Efficiency);
    ++check.Rows;
  }
  for (const floor87::TFloorDuty& d : kFloorDuties) {
    if (!SameRating(floor87::RateOnFloor(d), RatePump({d.Flow, d.Head, d.Speed}))) {
      std::fprintf(stderr, "x87 floor: duty %g %g %g rates otherwise than RatePump\n", d.Flow, d.Head,
                   d.Speed);
      std::exit(1);
    }
  }
  for (std::string_view text : kTexts) {
    const std::uint64_t n = AllocationsOf([&] { benchmark::DoNotOptimize(ReadNumber(text)); });
    check.MostAllocationsPerRead = std::max(check.MostAllocationsPerRead, n);
  }
  for (double value : kResults) {
    const std::uint64_t n =
        AllocationsOf([&] { benchmark::DoNotOptimize(rtl::FloatToStr(value, rtl::DecimalSeparator())); });
    check.MostAllocationsPerWrite = std::max(check.MostAllocationsPerWrite, n);
  }
  return check;
}

// ---- Reporting: the standard report as the flags ask for it, then the summary from the medians ----

struct TFigure {
  double CpuNanoseconds = 0;
  double Allocations = 0;
  long Repetitions = 1;
};

// Passes everything to the reporter the flags choose (--benchmark_format: console, json or csv)
// and keeps each benchmark's median (or its single run) for the summary.
class TFigureCollector : public benchmark::BenchmarkReporter {
 public:
  explicit TFigureCollector(benchmark::BenchmarkReporter* display) : display_(display) {}

  bool ReportContext(const Context& context) override { return display_->ReportContext(context); }

  void ReportRuns(const std::vector<Run>& reports) override {
    display_->ReportRuns(reports);
    for (const Run& run : reports) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !single) continue;
      TFigure& figure = figures_[run.run_name.function_name];
      figure.CpuNanoseconds =
          run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const auto allocs = run.counters.find("allocs");
      figure.Allocations = allocs != run.counters.end() ? allocs->second.value : 0;
      figure.Repetitions = static_cast<long>(run.repetitions);
    }
  }

  void Finalize() override { display_->Finalize(); }

  // The summary goes after the table on the console format; with json or csv on standard output
  // it goes to standard error, so that output stays a valid report.
  std::ostream& SummaryStream() const {
    return dynamic_cast<benchmark::ConsoleReporter*>(display_) != nullptr ? display_->GetOutputStream()
                                                                          : std::cerr;
  }

  const std::map<std::string, TFigure>& Figures() const { return figures_; }

 private:
  benchmark::BenchmarkReporter* display_;
  std::map<std::string, TFigure> figures_;
};

class TSummary {
 public:
  TSummary(const std::map<std::string, TFigure>& figures, std::ostream& out)
      : figures_(figures), out_(out) {}

  void Print(const TTableCheck& check) const {
    if (figures_.empty()) return;
    Printf("\nSummary over %zu duties (%zu texts read, %zu numbers written)", check.Rows,
           kTexts.size(), kResults.size());
    const auto any = figures_.begin();
    if (any->second.Repetitions > 1) {
      Printf(", CPU time per operation, median of %ld repetitions; ratio = ours / baseline:\n",
             any->second.Repetitions);
    } else {
      Printf(", CPU time per operation, one run (use --benchmark_repetitions for medians); "
             "ratio = ours / baseline:\n");
    }
    for (const TComparison& c : kComparisons) {
      const TFigure* ours = Find(c.Ours);
      if (ours == nullptr) continue;
      Printf("  %s: %.1f ns", c.Title, ours->CpuNanoseconds);
      for (const auto& [label, name] : c.Baselines) {
        const TFigure* base = Find(name);
        if (base == nullptr) continue;
        Printf("; %s %.1f ns → %.2f×", label, base->CpuNanoseconds,
               ours->CpuNanoseconds / base->CpuNanoseconds);
      }
      Printf("\n");
    }

    if (const TFigure* rows = Find("Catalogue/ours_1e6_rows")) {
      Printf("  pumprate-cli, a catalogue of %zu rows from memory: %.1f ns per row\n", kCatalogueRows,
             rows->CpuNanoseconds / kCatalogueRows);
    }

    Printf("Heap allocations per operation (mean over the table; most for any one row):\n");
    for (const TComparison& c : kComparisons) {
      const TFigure* ours = Find(c.Ours);
      if (ours == nullptr) continue;
      Printf("  %s: %.2f", c.Title, ours->Allocations);
      for (const auto& [label, name] : c.Baselines) {
        if (const TFigure* base = Find(name)) Printf("; %s %.2f", label, base->Allocations);
      }
      Printf("\n");
    }
    Printf("  most in one Calculate %llu, one reading %llu, one writing %llu\n",
           static_cast<unsigned long long>(check.MostAllocationsPerCalculate),
           static_cast<unsigned long long>(check.MostAllocationsPerRead),
           static_cast<unsigned long long>(check.MostAllocationsPerWrite));
    Printf("Result texts equal to ours: baseline (a) %zu of %zu, baseline (b) %zu of %zu\n",
           check.TextsA, 2 * check.Rows, check.TextsB, 2 * check.Rows);

    Printf("Targets (ratio = ours / baseline, from the medians of this one run):\n");
    Ratio("Calculate at most 1.0× baseline (b)", "Calculate/ours", "Calculate/b_from_chars_pow_to_chars", 1.0);
    Ratio("RatePump at most 1.25× its x87 floor (ratings back to back)", "RatePump/ours",
          "RatePump/x87_floor", 1.25);
    Ratio("RatePump at most 1.25× its x87 floor (one rating at a time)", "RatePump/ours_one_at_a_time",
          "RatePump/x87_floor_one_at_a_time", 1.25);
    Ratio("reading at most 1.5× from_chars", "Read/ours", "Read/b_from_chars", 1.5);
    Ratio("writing at most 0.8× to_chars", "Write/ours", "Write/b_to_chars", 0.8);
    Ratio("Calculate at most 0.5× baseline (a)", "Calculate/ours", "Calculate/a_strtod_pow_snprintf", 0.5);
    if (const TFigure* rows = Find("Catalogue/ours_1e6_rows"); rows && Find("Calculate/ours")) {
      const double ratio = rows->CpuNanoseconds / kCatalogueRows / Find("Calculate/ours")->CpuNanoseconds;
      Target("pumprate-cli per catalogue row at most 1.5× Calculate", ratio <= 1.5, ratio, "×");
    }
    Target("at most 2 heap allocations in any one Calculate (the two result strings)",
           check.MostAllocationsPerCalculate <= 2,
           static_cast<double>(check.MostAllocationsPerCalculate), "");
  }

 private:
  const TFigure* Find(const std::string& name) const {
    const auto it = figures_.find(name);
    return it != figures_.end() ? &it->second : nullptr;
  }

  __attribute__((format(printf, 2, 3))) void Printf(const char* format, ...) const {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out_ << line;
  }

  void Ratio(const char* what, const char* ours_name, const char* base_name, double most) const {
    const TFigure* ours = Find(ours_name);
    const TFigure* base = Find(base_name);
    if (ours == nullptr || base == nullptr) return;
    const double ratio = ours->CpuNanoseconds / base->CpuNanoseconds;
    Target(what, ratio <= most, ratio, "×");
  }

  void Target(const char* what, bool met, double value, const char* unit) const {
    Printf("  %-72s %s (%.2f%s)\n", what, met ? "met" : "NOT MET", value, unit);
  }

  const std::map<std::string, TFigure>& figures_;
  std::ostream& out_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const TTableCheck check = CheckTable();
  RegisterAll();
  TFigureCollector collector(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&collector);
  TSummary(collector.Figures(), collector.SummaryStream()).Print(check);
  std::cout.flush();
  benchmark::Shutdown();
  return 0;
}
