// SPDX-License-Identifier: MIT
// Figures 1 to 3: the engine against the writes it must make, and against snprintf, with
// and without the cost of malloc and free.
#include <benchmark/benchmark.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "bump_heap.h"
#include "mix.h"
#include "stdout_to_null.h"
#include "zu_printf.h"

namespace {

int print_mix() {
  return zu_printf(ZU_MIX_FORMAT ZU_MIX(ZU_MIX_ARGUMENTS));
}

// 1. The whole mix through zu_printf, one write(2) per byte, to /dev/null.
void BM_PrintfMix(benchmark::State &state) {
  zu_bench::StdoutToNull to_null;
  int bytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bytes = print_mix());
  state.counters["bytes"] = bytes;
}
BENCHMARK(BM_PrintfMix);

// 1. Just the writes: as many one-byte write(2) calls to /dev/null as the mix makes.
void BM_OneByteWrites(benchmark::State &state) {
  zu_bench::StdoutToNull to_null;
  const int bytes = print_mix();
  const char byte = 'x';
  for (auto _ : state) {
    for (int i = 0; i < bytes; i++) benchmark::DoNotOptimize(write(STDOUT_FILENO, &byte, 1));
  }
  state.counters["bytes"] = bytes;
}
BENCHMARK(BM_OneByteWrites);

// The engine's stages for one word, as zu_printf runs them, without the writes: cut,
// split, convert and shape, then free. Returns the size it would write.
int engine_word(const char *format, ...) {
  va_list ap;
  va_start(ap, format);
  const char *cursor = format;
  char *s = zu::next_word(&cursor);
  char *type = zu::specifier(s);
  int size = 0;
  if (type != nullptr) s = zu::convert_with_flags(s, &ap, type, &size);
  free(type);
  free(s);
  va_end(ap);
  return size;
}

#define ZU_ENGINE_WORD(word, ...) size += engine_word(word __VA_OPT__(, __VA_ARGS__));
#define ZU_SNPRINTF_WORD(word, ...) \
  size += snprintf(buffer, sizeof buffer, word __VA_OPT__(, __VA_ARGS__));

// 3. Every word of the mix through the engine's stages.
void BM_EngineWords(benchmark::State &state) {
  for (auto _ : state) {
    int size = 0;
    ZU_MIX(ZU_ENGINE_WORD)
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(BM_EngineWords);

// 2. The same, with malloc and free taking next to no time: the engine's own work.
void BM_EngineWordsOwnWork(benchmark::State &state) {
  zu_bench::BumpHeap heap;
  for (auto _ : state) {
    int size = 0;
    ZU_MIX(ZU_ENGINE_WORD)
    benchmark::DoNotOptimize(size);
    heap.reset();
  }
}
BENCHMARK(BM_EngineWordsOwnWork);

// 2 and 3. Every word of the mix through the C library's snprintf into a buffer.
void BM_SnprintfWords(benchmark::State &state) {
  char buffer[64];
  for (auto _ : state) {
    int size = 0;
    ZU_MIX(ZU_SNPRINTF_WORD)
    benchmark::DoNotOptimize(size);
    benchmark::DoNotOptimize(buffer);
  }
}
BENCHMARK(BM_SnprintfWords);

}  // namespace
