// Runs every benchmark, then prints each figure against its budget.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "budget.h"

namespace lantern::bench {

// The table is built on the first call, so other source files can add budgets during static
// initialization, whatever order they run in.
std::map<std::string, Budget>& budgets() {
  static std::map<std::string, Budget> table;
  return table;
}

namespace {

struct Figure {
  std::string name;
  std::string budgetName;  // the benchmark's function: "BM_X" for "BM_X/8" and for "BM_X_mean"
  double ns;
};

// Collects per-iteration real times while the console reporter prints as usual.
class BudgetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // A benchmark that failed or was skipped with an error gets no line in the closing table.
      if (run.error_occurred) continue;
      std::string name = run.benchmark_name();
      const std::string base = run.run_name.function_name;
      auto it = budgets().find(base);
      bool wantsMedian = it != budgets().end() && it->second.median;
      bool isAggregate = run.run_type == Run::RT_Aggregate;
      // Repeated runs give one figure, the median or the mean, not a line per repetition.
      if (run.repetitions > 1) {
        // With five repetitions and a median budget, the five single runs and the other aggregates
        // are dropped and only "BM_X_median" stays.
        if (!isAggregate || run.aggregate_name != (wantsMedian ? "median" : "mean")) continue;
      } else if (isAggregate) {
        continue;
      }
      // The adjusted time is per iteration in the run's own unit, so 2.5 in microseconds becomes
      // 2500 ns, the unit budgets use.
      double ns = run.GetAdjustedRealTime() * unitToNs(run.time_unit);
      figures.push_back({name, base, ns});
    }
  }

  std::vector<Figure> figures;

 private:
  static double unitToNs(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
};

// The unit is chosen before rounding: 2500 gives "2.50 us", while 999.96 gives "1000.0 ns".
std::string human(double ns) {
  char buf[64];
  if (ns >= 1e6) std::snprintf(buf, sizeof buf, "%.3f ms", ns / 1e6);
  else if (ns >= 1e3) std::snprintf(buf, sizeof buf, "%.2f us", ns / 1e3);
  else std::snprintf(buf, sizeof buf, "%.1f ns", ns);
  return buf;
}

}  // namespace
}  // namespace lantern::bench

int main(int argc, char** argv) {
  using namespace lantern::bench;
  benchmark::Initialize(&argc, argv);
  // Flags the library does not know end the program before anything runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  BudgetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n%-60s %14s %14s  %s\n", "benchmark", "figure", "budget", "verdict");
  for (const Figure& f : reporter.figures) {
    auto it = budgets().find(f.budgetName);
    // No entry, or a budget of 0, means the figure is shown without a verdict.
    if (it == budgets().end() || it->second.nanoseconds <= 0) {
      std::printf("%-60s %14s %14s  report\n", f.name.c_str(), human(f.ns).c_str(), "-");
      continue;
    }
    // A figure equal to its budget still passes.
    bool ok = f.ns <= it->second.nanoseconds;
    std::printf("%-60s %14s %14s  %s\n", f.name.c_str(), human(f.ns).c_str(),
                human(it->second.nanoseconds).c_str(), ok ? "within budget" : "OVER BUDGET");
  }
  // Verdicts are printed only; going over budget does not change the exit status.
  return 0;
}
