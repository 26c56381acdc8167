// SPDX-License-Identifier: MIT
#include "ratio_table.h"

#include <benchmark/benchmark.h>
#include <stdio.h>
#include <unistd.h>

#include <vector>

namespace zu_bench {

namespace {

// Shows each benchmark report on the console as usual and keeps one measurement per name in a map,
// from which the rows are later printed. The collector only borrows the map, which run_benchmarks
// owns and returns once the benchmarks are done. A row first looks up its two names and prints its
// opening cells, then the calling function adds the remaining cells and the newline.
class Collector : public benchmark::ConsoleReporter {
 public:
  explicit Collector(Runs *runs)
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), runs_(runs) {}

  void ReportRuns(const std::vector<Run> &reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run &run : reports) {
      // Leaving these out makes their rows say "not measured", and keeps the division below from
      // having a zero divisor.
      if (run.error_occurred || run.iterations == 0) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // Other aggregates, such as the mean or the deviation, would otherwise overwrite the entry
      // under the same run name.
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      // The accumulated time is a total in seconds: 0.5 s over 1000 iterations gives 0.0005, which
      // kMicroseconds shows as 500.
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
  // Initialize comes first because it reads the benchmark flags that decide what runs and how
  // often.
  benchmark::Initialize(&argc, argv);
  Runs runs;
  Collector collector(&runs);
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  fflush(stdout);
  return runs;
}

namespace {

// The quantity of the two measurements, and the row's start, "| figure | a vs b |"; or
// false, with the row of a figure not measured printed.
bool start_row(const Runs &runs, const char *figure, const char *first, const char *second,
               Quantity quantity, const char *goal, double *a, double *b) {
  const auto one = runs.find(first);
  const auto other = runs.find(second);
  if (one == runs.end() || other == runs.end()) {
    printf("| %s | not measured | n/a | %s | n/a |\n", figure, goal);
    return false;
  }
  *a = quantity.of(one->second);
  *b = quantity.of(other->second);
  // No newline here: after true, the caller must finish the row.
  printf("| %s | %.4g %s vs %.4g %s |", figure, *a, quantity.unit, *b, quantity.unit);
  return true;
}

}  // namespace

void print_row(const Runs &runs, const char *figure, const char *numerator, const char *denominator,
               Quantity quantity, const char *goal, bool (*met)(double ratio)) {
  double a = 0;
  double b = 0;
  if (!start_row(runs, figure, numerator, denominator, quantity, goal, &a, &b)) return;
  // The row is already begun, so it is completed with "n/a" cells instead of being dropped.
  if (b == 0) {
    printf(" n/a | %s | n/a |\n", goal);
    return;
  }
  // The goal is tested on the unrounded ratio: 1.0004 prints as 1.000 and still fails a bound of
  // 1.0.
  printf(" %.3f | %s | %s |\n", a / b, goal, met(a / b) ? "yes" : "no");
}

void print_comparison_row(const Runs &runs, const char *figure, const char *numerator,
                          const char *denominator, Quantity quantity) {
  double a = 0;
  double b = 0;
  if (!start_row(runs, figure, numerator, denominator, quantity, "-", &a, &b)) return;
  if (b == 0) {
    printf(" n/a | - | - |\n");
    return;
  }
  printf(" %.3f | - | - |\n", a / b);
}

void print_pair_row(const Runs &runs, const char *figure, const char *first, const char *second,
                    Quantity quantity, const char *goal, bool (*met)(double value)) {
  double a = 0;
  double b = 0;
  if (!start_row(runs, figure, first, second, quantity, goal, &a, &b)) return;
  // Nothing is divided, so zeros need no special case, and each value is tested alone.
  printf(" - | %s | %s |\n", goal, met(a) && met(b) ? "yes" : "no");
}

}  // namespace zu_bench
