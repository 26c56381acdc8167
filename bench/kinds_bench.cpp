// SPDX-License-Identifier: MIT
// Figure 5, timed: every kind of format through each library into a buffer, side by side
// in one run. Before anything is timed, every library must make the same bytes.
//
// The run is kRounds rounds, and each round times every kind through the four libraries
// one after the other, the first of the four changing from round to round, so that the
// four times of a kind in a round are taken within a fraction of a second of each other: a
// load that comes and goes on the shared machine falls on all four or on none. Each round gives a
// ratio of two of them, and the figure is the median of those paired ratios, which a round
// disturbed by the load cannot move.
//
// Prints one line for each kind, "kind", its name, what it is, the median paired ratio of
// each library's time ÷ snprintf's, then that of zu_snprintf's ÷ the least of the four
// times of its round, tab-separated, for bench/run to join with the instruction counts.
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

#include "peers.h"
#include "ratio_table.h"

namespace {

// Rounds of the four libraries over every kind, and the time of each measurement: the
// rounds make the median, and each measurement's time is long enough for a steady count.
constexpr int kRounds = 15;
constexpr double kSecondsEach = 0.05;

void store(benchmark::State &state, zu_bench::Print print) {
  char buffer[zu_bench::kBufferSize];
  int length = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(length = print(buffer, sizeof buffer));
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = length;
}

std::string benchmark_name(const zu_bench::Kind &kind, size_t library, int round) {
  return std::string(kind.name) + "/" + zu_bench::kLibraryNames[library] +
         "/round:" + std::to_string(round);
}

// The seconds of each library in each round, or false when one was not measured. A run's
// name is its benchmark's, then what was set for it ("/min_time:0.050/repeats:1").
bool round_times(const zu_bench::Runs &runs, const zu_bench::Kind &kind, int round,
                 double (&seconds)[zu_bench::kLibraryCount]) {
  for (size_t library = 0; library < zu_bench::kLibraryCount; library++) {
    const std::string name = benchmark_name(kind, library, round) + "/";
    const auto run = runs.lower_bound(name);
    if (run == runs.end() || run->first.compare(0, name.size(), name) != 0 ||
        run->second.seconds_per_iteration <= 0) {
      return false;
    }
    seconds[library] = run->second.seconds_per_iteration;
  }
  return true;
}

// The median of the ratios, "%.2f", or "n/a" when there are none.
std::string median(std::vector<double> ratios) {
  if (ratios.empty()) return "n/a";
  std::sort(ratios.begin(), ratios.end());
  const size_t middle = ratios.size() / 2;
  const double value =
      ratios.size() % 2 != 0 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
  char text[32];
  snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

int main(int argc, char **argv) {
  if (!zu_bench::libraries_agree()) return 1;
  // Round by round: the order of registration is the order of the run. Each benchmark is
  // one measurement, whatever --benchmark_repetitions says: the rounds are the repetitions.
  for (int round = 0; round < kRounds; round++) {
    for (size_t k = 0; k < zu_bench::kKindCount; k++) {
      // Each round starts with another library, so that none is always first or last.
      for (size_t i = 0; i < zu_bench::kLibraryCount; i++) {
        const size_t library = (i + static_cast<size_t>(round)) % zu_bench::kLibraryCount;
        benchmark::RegisterBenchmark(benchmark_name(zu_bench::kKinds[k], library, round).c_str(),
                                     store, zu_bench::kKinds[k].print[library])
            ->Repetitions(1)
            ->MinTime(kSecondsEach);
      }
    }
  }
  const zu_bench::Runs runs = zu_bench::run_benchmarks(argc, argv);
  for (size_t k = 0; k < zu_bench::kKindCount; k++) {
    const zu_bench::Kind &kind = zu_bench::kKinds[k];
    std::vector<double> to_yardstick[zu_bench::kLibraryCount];
    std::vector<double> zu_to_least;
    for (int round = 0; round < kRounds; round++) {
      double seconds[zu_bench::kLibraryCount];
      if (!round_times(runs, kind, round, seconds)) continue;
      for (size_t library = 0; library < zu_bench::kLibraryCount; library++) {
        to_yardstick[library].push_back(seconds[library] / seconds[zu_bench::kYardstick]);
      }
      zu_to_least.push_back(seconds[0] /
                            *std::min_element(seconds, seconds + zu_bench::kLibraryCount));
    }
    printf("kind\t%s\t%s", kind.name, kind.label);
    for (size_t library = 0; library < zu_bench::kLibraryCount; library++) {
      if (library != zu_bench::kYardstick) printf("\t%s", median(to_yardstick[library]).c_str());
    }
    printf("\t%s\n", median(zu_to_least).c_str());
  }
  return 0;
}
