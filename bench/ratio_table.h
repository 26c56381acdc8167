// SPDX-License-Identifier: MIT
// Runs the registered benchmarks and prints, after their usual report, the rows of the
// table of ratios that bench/run gathers: each row a figure measured side by side in this
// run, with its goal.
#ifndef ZU_BENCH_RATIO_TABLE_H
#define ZU_BENCH_RATIO_TABLE_H

#include <map>
#include <string>

namespace zu_bench {

struct Measured {
  double seconds_per_iteration;
  std::map<std::string, double> counters;
};

using Runs = std::map<std::string, Measured>;

// The benchmarks that ran, by name; with repetitions, the median of each. Those that were
// skipped or failed are missing.
Runs run_benchmarks(int argc, char **argv);

// What a figure compares: one number of a measurement, in a unit.
struct Quantity {
  double (*of)(const Measured &);
  const char *unit;
};

inline constexpr Quantity kMicroseconds = {
    [](const Measured &m) { return m.seconds_per_iteration * 1e6; }, "µs"};
inline constexpr Quantity kMilliseconds = {
    [](const Measured &m) { return m.seconds_per_iteration * 1e3; }, "ms"};
inline constexpr Quantity kPerSecond = {
    [](const Measured &m) { return 1.0 / m.seconds_per_iteration; }, "/s"};

// Prints "| figure | numerator vs denominator | ratio | goal | met |"; "n/a" when one of
// the two was not measured, or the denominator is 0.
void print_row(const Runs &runs, const char *figure, const char *numerator, const char *denominator,
               Quantity quantity, const char *goal, bool (*met)(double ratio));

// Prints "| figure | numerator vs denominator | ratio | - | - |" for a ratio shown beside a
// figure, with no goal of its own.
void print_comparison_row(const Runs &runs, const char *figure, const char *numerator,
                          const char *denominator, Quantity quantity);

// Prints "| figure | first vs second | - | goal | met |" for two measurements that the goal
// bounds each, where their ratio means nothing (both may be 0): met when both meet it.
void print_pair_row(const Runs &runs, const char *figure, const char *first, const char *second,
                    Quantity quantity, const char *goal, bool (*met)(double value));

}  // namespace zu_bench

#endif
