// SPDX-License-Identifier: MIT
// Figure 7: the peak heap of one zu_printf call with 1, 100 and 10,000 conversion words,
// recorded by the test support's malloc wrapper. The words are freed one by one, so the
// peak must not grow with their number.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "heap_recorder.h"
#include "libzu.h"
#include "ratio_table.h"
#include "stdout_onto.h"

namespace {

constexpr char kWord[] = "%-6d";

// One zu_printf call of format, with one argument, 42, for each index: every word then
// makes blocks of the same sizes.
template <size_t... I>
int print_words(const std::string &format, std::index_sequence<I...> /*indices*/) {
  return zu_printf(format.c_str(), (static_cast<void>(I), 42)...);
}

template <size_t kCount>
void BM_PeakHeap(benchmark::State &state) {
  std::string format;
  for (size_t i = 0; i < kCount; i++) format += kWord;
  const zu_test::StdoutToNull to_null;
  zu_test::HeapUse use{};
  for (auto _ : state) {
    use = zu_test::heap_use_of([&] {
      benchmark::DoNotOptimize(print_words(format, std::make_index_sequence<kCount>()));
    });
  }
  state.counters["peak_bytes"] = static_cast<double>(use.peak_bytes);
  state.counters["peak_blocks"] = use.peak_blocks;
  state.counters["words"] = kCount;
}
BENCHMARK_TEMPLATE(BM_PeakHeap, 1);
BENCHMARK_TEMPLATE(BM_PeakHeap, 100);
BENCHMARK_TEMPLATE(BM_PeakHeap, 10000)->Iterations(5);

}  // namespace

int main(int argc, char **argv) {
  const zu_bench::Runs runs = zu_bench::run_benchmarks(argc, argv);
  constexpr zu_bench::Quantity kPeakBytes = {
      [](const zu_bench::Measured &m) { return m.counters.at("peak_bytes"); }, "bytes"};
  const auto flat = [](double ratio) { return ratio == 1.0; };
  zu_bench::print_row(runs, "7a. peak heap of one call: 100 words ÷ 1 word", "BM_PeakHeap<100>",
                      "BM_PeakHeap<1>", kPeakBytes, "= 1.00", flat);
  zu_bench::print_row(runs, "7b. peak heap of one call: 10,000 words ÷ 1 word",
                      "BM_PeakHeap<10000>/iterations:5", "BM_PeakHeap<1>", kPeakBytes, "= 1.00",
                      flat);
  return 0;
}
