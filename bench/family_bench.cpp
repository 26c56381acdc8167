// SPDX-License-Identifier: MIT
// Figure 5: zu_snprintf of the whole mix into a buffer against the C library's snprintf
// of the same format: the engine's whole cost, stages and heap included, with no write.
#include <benchmark/benchmark.h>
#include <stdio.h>

#include "libzu.h"
#include "mix.h"
#include "ratio_table.h"

namespace {

// Large enough for the whole mix: nothing is cut off, so both make and store every byte.
constexpr size_t kBufferSize = 256;

void BM_ZuSnprintfMix(benchmark::State &state) {
  char buffer[kBufferSize];
  int length = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(length = zu_snprintf(buffer, sizeof buffer,
                                                  ZU_MIX_FORMAT ZU_MIX(ZU_MIX_ARGUMENTS)));
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = length;
}
BENCHMARK(BM_ZuSnprintfMix);

void BM_SnprintfMix(benchmark::State &state) {
  char buffer[kBufferSize];
  int length = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(length = snprintf(buffer, sizeof buffer,
                                               ZU_MIX_FORMAT ZU_MIX(ZU_MIX_ARGUMENTS)));
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = length;
}
BENCHMARK(BM_SnprintfMix);

}  // namespace

int main(int argc, char **argv) {
  const zu_bench::Runs runs = zu_bench::run_benchmarks(argc, argv);
  zu_bench::print_row(runs, "5. zu_snprintf of the mix ÷ snprintf of the same format",
                      "BM_ZuSnprintfMix", "BM_SnprintfMix", zu_bench::kMicroseconds, "≤ 2.50",
                      [](double ratio) { return ratio <= 2.5; });
  return 0;
}
