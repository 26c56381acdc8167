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

// The whole mix stored by print, which takes the buffer, its size, the format and its
// arguments as snprintf does.
template <int (*print)(char *, size_t, const char *, ...)>
void store_mix(benchmark::State &state) {
  char buffer[kBufferSize];
  int length = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(length = print(buffer, sizeof buffer,
                                            ZU_MIX_FORMAT ZU_MIX(ZU_MIX_ARGUMENTS)));
    benchmark::ClobberMemory();
  }
  state.counters["bytes"] = length;
}
BENCHMARK(store_mix<zu_snprintf>)->Name("BM_ZuSnprintfMix");
BENCHMARK(store_mix<snprintf>)->Name("BM_SnprintfMix");

}  // namespace

int main(int argc, char **argv) {
  const zu_bench::Runs runs = zu_bench::run_benchmarks(argc, argv);
  zu_bench::print_row(runs, "5. zu_snprintf of the mix ÷ snprintf of the same format",
                      "BM_ZuSnprintfMix", "BM_SnprintfMix", zu_bench::kMicroseconds, "≤ 2.50",
                      [](double ratio) { return ratio <= 2.5; });
  return 0;
}
