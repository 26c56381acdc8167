// SPDX-License-Identifier: MIT
// Figure 5, timed: every kind of format through each library into a buffer, side by side
// in one run. Before anything is timed, every library must make the same bytes. Prints one
// line for each kind, "kind", its name, what it is, its goal, and the median time of each
// library ÷ snprintf's, tab-separated, for bench/run to join with the instruction counts.
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <string>

#include "peers.h"
#include "ratio_table.h"

namespace {

void store(benchmark::State &state, zu_bench::Print print) {
  char buffer[zu_bench::kBufferSize];
  int length = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(length = print(buffer, sizeof buffer));
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = length;
}

std::string benchmark_name(const zu_bench::Kind &kind, size_t library) {
  return std::string(kind.name) + "/" + zu_bench::kLibraryNames[library];
}

// The median time of the library ÷ snprintf's, or "n/a" when either was not measured.
std::string timed_ratio(const zu_bench::Runs &runs, const zu_bench::Kind &kind, size_t library) {
  const auto top = runs.find(benchmark_name(kind, library));
  const auto bottom = runs.find(benchmark_name(kind, zu_bench::kYardstick));
  if (top == runs.end() || bottom == runs.end()) return "n/a";
  char ratio[32];
  snprintf(ratio, sizeof ratio, "%.2f",
           top->second.seconds_per_iteration / bottom->second.seconds_per_iteration);
  return ratio;
}

}  // namespace

int main(int argc, char **argv) {
  if (!zu_bench::libraries_agree()) return 1;
  for (size_t k = 0; k < zu_bench::kKindCount; k++) {
    for (size_t library = 0; library < zu_bench::kLibraryCount; library++) {
      benchmark::RegisterBenchmark(benchmark_name(zu_bench::kKinds[k], library).c_str(), store,
                                   zu_bench::kKinds[k].print[library]);
    }
  }
  const zu_bench::Runs runs = zu_bench::run_benchmarks(argc, argv);
  for (size_t k = 0; k < zu_bench::kKindCount; k++) {
    const zu_bench::Kind &kind = zu_bench::kKinds[k];
    printf("kind\t%s\t%s\t%s", kind.name, kind.label, kind.goal);
    for (size_t library = 0; library < zu_bench::kLibraryCount; library++) {
      if (library != zu_bench::kYardstick) printf("\t%s", timed_ratio(runs, kind, library).c_str());
    }
    printf("\n");
  }
  return 0;
}
