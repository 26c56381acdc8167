// SPDX-License-Identifier: MIT
// Figures 1 and 2: the engine against the writes it must make, and its work without the
// writes against snprintf.
#include <benchmark/benchmark.h>
#include <stdarg.h>
#include <stdio.h>
#include <unistd.h>

#include "kinds.h"
#include "stdout_onto.h"
#include "zu_sink.h"

namespace {

int print_mix() {
  return zu_printf(ZU_KIND_FORMAT(ZU_MIX) ZU_KIND_ARGUMENTS(ZU_MIX));
}

// 1. The whole mix through zu_printf, one write(2) per byte, to /dev/null.
void BM_PrintfMix(benchmark::State &state) {
  zu_test::StdoutToNull to_null;
  int bytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bytes = print_mix());
  state.counters["bytes"] = bytes;
}
BENCHMARK(BM_PrintfMix);

// 1. Just the writes: as many one-byte write(2) calls to /dev/null as the mix makes.
void BM_OneByteWrites(benchmark::State &state) {
  zu_test::StdoutToNull to_null;
  const int bytes = print_mix();
  const char byte = 'x';
  for (auto _ : state) {
    for (int i = 0; i < bytes; i++) benchmark::DoNotOptimize(write(STDOUT_FILENO, &byte, 1));
  }
  state.counters["bytes"] = bytes;
}
BENCHMARK(BM_OneByteWrites);

// The engine's driver over the whole format, its words handed to a destination that
// takes them and keeps nothing: the engine's work without the writes. The output's
// length.
int engine_words(const char *format, ...) {
  char window[zu::detail::kPieceBytes];
  zu::detail::Sink discard;
  discard.at = discard.start = window;
  discard.end = window + sizeof window;
  discard.make_room = [](zu::detail::Sink *sink, size_t) noexcept {
    sink->at = sink->start;
    return true;
  };
  va_list ap;
  va_start(ap, format);
  const int length = zu::detail::print_to(&discard, format, &ap);
  va_end(ap);
  return length;
}

int engine_mix() {
  return engine_words(ZU_KIND_FORMAT(ZU_MIX) ZU_KIND_ARGUMENTS(ZU_MIX));
}

// 2. The mix through the engine's driver.
void BM_EngineMix(benchmark::State &state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine_mix());
}
BENCHMARK(BM_EngineMix);

// 2. The mix through the C library's snprintf into a buffer.
void BM_SnprintfMix(benchmark::State &state) {
  char buffer[zu_bench::kBufferSize];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        snprintf(buffer, sizeof buffer, ZU_KIND_FORMAT(ZU_MIX) ZU_KIND_ARGUMENTS(ZU_MIX)));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SnprintfMix);

}  // namespace
