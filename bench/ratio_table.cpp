// SPDX-License-Identifier: MIT
#include "ratio_table.h"

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <unistd.h>

#include <vector>

namespace zu_bench {

namespace {

class Collector : public benchmark::ConsoleReporter {
 public:
  explicit Collector(Runs *runs)
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), runs_(runs) {}

  void ReportRuns(const std::vector<Run> &reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run &run : reports) {
      if (run.error_occurred || run.iterations == 0) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      Measured measured{run.real_accumulated_time / static_cast<double>(run.iterations), {}};
      for (const auto &[name, counter] : run.counters) measured.counters[name] = counter.value;
      // The median comes after the repetitions and takes their place.
      (*runs_)[run.run_name.str()] = measured;
    }
  }

 private:
  Runs *runs_;
};

}  // namespace

Runs run_benchmarks(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  Runs runs;
  Collector collector(&runs);
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  fflush(stdout);
  return runs;
}

void print_row(const Runs &runs, const char *figure, const char *numerator, const char *denominator,
               Quantity quantity, const char *goal, bool (*met)(double ratio)) {
  const auto top = runs.find(numerator);
  const auto bottom = runs.find(denominator);
  if (top == runs.end() || bottom == runs.end()) {
    printf("| %s | not measured | n/a | %s | n/a |\n", figure, goal);
    return;
  }
  const double a = quantity.of(top->second);
  const double b = quantity.of(bottom->second);
  printf("| %s | %.4g %s vs %.4g %s | %.3f | %s | %s |\n", figure, a, quantity.unit, b,
         quantity.unit, a / b, goal, met(a / b) ? "yes" : "no");
}

}  // namespace zu_bench
