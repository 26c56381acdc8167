// SPDX-License-Identifier: MIT
// What callgrind counts for bench/run, each call made once before it is counted, so that
// the counted call finds the symbols bound, the heap set up and the caches of each library
// warm. Figure 4: count_zu_printf, one zu_printf call of the mix to /dev/null. Figure 5:
// count_kinds, one call of every kind of format through each library, each in a function
// of its own (peers.h). Fails, as the timed benchmarks do, when the libraries disagree.
#include "libzu.h"
#include "peers.h"
#include "stdout_onto.h"

extern "C" {

__attribute__((noinline)) int count_zu_printf() {
  return zu_printf(ZU_KIND_FORMAT(ZU_MIX) ZU_KIND_ARGUMENTS(ZU_MIX));
}

__attribute__((noinline)) void count_kinds(char *buffer) {
  for (size_t k = 0; k < zu_bench::kKindCount; k++) {
    for (zu_bench::Print print : zu_bench::kKinds[k].print) print(buffer, zu_bench::kBufferSize);
  }
}

}  // extern "C"

int main() {
  if (!zu_bench::libraries_agree()) return 1;
  char buffer[zu_bench::kBufferSize];
  const zu_test::StdoutToNull to_null;
  const int warm = zu_printf(ZU_KIND_FORMAT(ZU_MIX) ZU_KIND_ARGUMENTS(ZU_MIX));
  const int counted = count_zu_printf();
  count_kinds(buffer);
  return warm == counted ? 0 : 1;
}
