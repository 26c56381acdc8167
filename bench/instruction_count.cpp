// SPDX-License-Identifier: MIT
// One zu_printf call of the mix and one snprintf call of the same format, each in a
// function of its own, for callgrind to count (bench/run collects in those two functions
// only). Each is called once before, so that the counted call finds the symbols bound,
// the heap set up and the caches of the C library warm.
#include <stdio.h>

#include "libzu.h"
#include "mix.h"
#include "stdout_to_null.h"

extern "C" {

__attribute__((noinline)) int count_zu_printf() {
  return zu_printf(ZU_MIX_FORMAT ZU_MIX(ZU_MIX_ARGUMENTS));
}

__attribute__((noinline)) int count_snprintf(char *buffer, size_t size) {
  return snprintf(buffer, size, ZU_MIX_FORMAT ZU_MIX(ZU_MIX_ARGUMENTS));
}

}  // extern "C"

namespace {

__attribute__((noinline)) void warm_up(char *buffer, size_t size) {
  zu_printf(ZU_MIX_FORMAT ZU_MIX(ZU_MIX_ARGUMENTS));
  snprintf(buffer, size, ZU_MIX_FORMAT ZU_MIX(ZU_MIX_ARGUMENTS));
}

}  // namespace

int main() {
  const zu_bench::StdoutToNull to_null;
  char buffer[256];
  warm_up(buffer, sizeof buffer);
  const int printed = count_zu_printf();
  const int formatted = count_snprintf(buffer, sizeof buffer);
  return printed == formatted ? 0 : 1;
}
