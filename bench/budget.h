#pragma once
// Budgets for the benchmarks. A benchmark registers its budget next to itself:
//
//   BENCHMARK(BM_FrameWithTweens)->Unit(benchmark::kMicrosecond);
//   LANTERN_BUDGET(BM_FrameWithTweens, 2e6);   // nanoseconds per iteration
//
// After the run, main prints every figure against its budget ("report" when it has none), and the
// exit code stays 0: a budget overrun is a finding to read, not a broken build.
#include <map>
#include <string>

namespace lantern::bench {

struct Budget {
  double nanoseconds = 0;  // 0: no budget, the figure is only reported
  bool median = false;     // judge the median of repetitions instead of the mean
};

std::map<std::string, Budget>& budgets();

struct BudgetRegistrar {
  BudgetRegistrar(const char* name, double ns, bool median = false) {
    budgets()[name] = Budget{ns, median};
  }
};

}  // namespace lantern::bench

#define LANTERN_BUDGET_CAT2(a, b) a##b
#define LANTERN_BUDGET_CAT(a, b) LANTERN_BUDGET_CAT2(a, b)
#define LANTERN_BUDGET(name, ns) \
  static ::lantern::bench::BudgetRegistrar LANTERN_BUDGET_CAT(budget_, __LINE__)(#name, ns)
#define LANTERN_BUDGET_MEDIAN(name, ns) \
  static ::lantern::bench::BudgetRegistrar LANTERN_BUDGET_CAT(budget_, __LINE__)(#name, ns, true)
