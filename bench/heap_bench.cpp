// SPDX-License-Identifier: MIT
// Figure 7: the peak heap of one zu_printf call with 1, 100 and 10,000 conversion words,
// recorded by the test support's malloc wrapper. A short word's texts live in the call's
// region on the stack and take no heap at all, so the bound on memory is shown with every
// text on the heap (the driver's switch that the allocation-failure tests use): the words
// are freed one by one, so the peak must not grow with their number.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "heap_recorder.h"
#include "printf_support.h"
#include "ratio_table.h"
#include "stdout_onto.h"

namespace {

using zu_test::Texts;

constexpr char kWord[] = "%-6d";

// One zu_printf call of format, with one argument, 42, for each index, its texts where
// texts says: every word then makes texts of the same sizes.
template <size_t... I>
int print_words(Texts texts, const std::string &format, std::index_sequence<I...> /*indices*/) {
  return zu_test::print_with(texts, format.c_str(), (static_cast<void>(I), 42)...);
}

template <size_t kCount>
void peak_heap(benchmark::State &state, Texts texts) {
  std::string format;
  for (size_t i = 0; i < kCount; i++) format += kWord;
  const zu_test::StdoutToNull to_null;
  zu_test::HeapUse use{};
  for (auto _ : state) {
    use = zu_test::heap_use_of([&] {
      benchmark::DoNotOptimize(print_words(texts, format, std::make_index_sequence<kCount>()));
    });
  }
  state.counters["peak_bytes"] = static_cast<double>(use.peak_bytes);
  state.counters["peak_blocks"] = use.peak_blocks;
  state.counters["words"] = kCount;
}

// Every text on the heap.
template <size_t kCount>
void BM_HeapOnly(benchmark::State &state) {
  peak_heap<kCount>(state, Texts::kHeapOnly);
}
BENCHMARK_TEMPLATE(BM_HeapOnly, 1);
BENCHMARK_TEMPLATE(BM_HeapOnly, 100);
BENCHMARK_TEMPLATE(BM_HeapOnly, 10000)->Iterations(5);

// In the call's region, as zu_printf keeps them.
template <size_t kCount>
void BM_Region(benchmark::State &state) {
  peak_heap<kCount>(state, Texts::kRegion);
}
BENCHMARK_TEMPLATE(BM_Region, 1);
BENCHMARK_TEMPLATE(BM_Region, 10000)->Iterations(5);

}  // namespace

int main(int argc, char **argv) {
  const zu_bench::Runs runs = zu_bench::run_benchmarks(argc, argv);
  constexpr zu_bench::Quantity kPeakBytes = {
      [](const zu_bench::Measured &m) { return m.counters.at("peak_bytes"); }, "bytes"};
  const auto flat = [](double ratio) { return ratio == 1.0; };
  zu_bench::print_row(runs, "7a. peak heap of one call, every text on the heap: 100 words ÷ 1 word",
                      "BM_HeapOnly<100>", "BM_HeapOnly<1>", kPeakBytes, "= 1.00", flat);
  zu_bench::print_row(
      runs, "7b. peak heap of one call, every text on the heap: 10,000 words ÷ 1 word",
      "BM_HeapOnly<10000>/iterations:5", "BM_HeapOnly<1>", kPeakBytes, "= 1.00", flat);
  zu_bench::print_pair_row(runs,
                           "7c. peak heap of one call in the call's region: 10,000 words, 1 word",
                           "BM_Region<10000>/iterations:5", "BM_Region<1>", kPeakBytes,
                           "0 bytes each", [](double bytes) { return bytes == 0.0; });
  return 0;
}
