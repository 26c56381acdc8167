// SPDX-License-Identifier: MIT
// Figure 7: the peak heap of one call with 1, 100 and 10,000 conversion words, recorded by
// the test support's malloc wrapper. zu_printf makes no heap call at all, so the bound on
// memory is shown by the stages, which allocate every text of every word (the reference
// the allocation-failure tests use): the words are freed one by one, so the peak must not
// grow with their number.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "by_stages.h"
#include "heap_recorder.h"
#include "libzu.h"
#include "ratio_table.h"
#include "stdout_onto.h"

namespace {

// zu_printf, or the stages to file descriptor 1.
enum class By { kPrintf, kStages };

constexpr char kWord[] = "%-6d";

// One call of format, with one argument, 42, for each index: every word then makes texts
// of the same sizes.
template <size_t... I>
int print_words(By by, const std::string &format, std::index_sequence<I...> /*indices*/) {
  if (by == By::kStages) return zu_test::stages_printf(format.c_str(), (static_cast<void>(I), 42)...);
  return zu_printf(format.c_str(), (static_cast<void>(I), 42)...);
}

template <size_t kCount>
void peak_heap(benchmark::State &state, By by) {
  std::string format;
  for (size_t i = 0; i < kCount; i++) format += kWord;
  const zu_test::StdoutToNull to_null;
  zu_test::HeapUse use{};
  for (auto _ : state) {
    use = zu_test::heap_use_of([&] {
      benchmark::DoNotOptimize(print_words(by, format, std::make_index_sequence<kCount>()));
    });
  }
  state.counters["peak_bytes"] = static_cast<double>(use.peak_bytes);
  state.counters["peak_blocks"] = use.peak_blocks;
  state.counters["words"] = kCount;
}

// Every text of every word on the heap.
template <size_t kCount>
void BM_Stages(benchmark::State &state) {
  peak_heap<kCount>(state, By::kStages);
}
BENCHMARK_TEMPLATE(BM_Stages, 1);
BENCHMARK_TEMPLATE(BM_Stages, 100);
BENCHMARK_TEMPLATE(BM_Stages, 10000)->Iterations(5);

template <size_t kCount>
void BM_Printf(benchmark::State &state) {
  peak_heap<kCount>(state, By::kPrintf);
}
BENCHMARK_TEMPLATE(BM_Printf, 1);
BENCHMARK_TEMPLATE(BM_Printf, 10000)->Iterations(5);

}  // namespace

int main(int argc, char **argv) {
  const zu_bench::Runs runs = zu_bench::run_benchmarks(argc, argv);
  constexpr zu_bench::Quantity kPeakBytes = {
      [](const zu_bench::Measured &m) { return m.counters.at("peak_bytes"); }, "bytes"};
  const auto flat = [](double ratio) { return ratio == 1.0; };
  zu_bench::print_row(runs, "7a. peak heap of one call by the stages: 100 words ÷ 1 word",
                      "BM_Stages<100>", "BM_Stages<1>", kPeakBytes, "= 1.00", flat);
  zu_bench::print_row(runs, "7b. peak heap of one call by the stages: 10,000 words ÷ 1 word",
                      "BM_Stages<10000>/iterations:5", "BM_Stages<1>", kPeakBytes, "= 1.00", flat);
  zu_bench::print_pair_row(runs, "7c. peak heap of one zu_printf call: 10,000 words, 1 word",
                           "BM_Printf<10000>/iterations:5", "BM_Printf<1>", kPeakBytes,
                           "0 bytes each", [](double bytes) { return bytes == 0.0; });
  return 0;
}
