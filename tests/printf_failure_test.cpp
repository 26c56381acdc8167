// SPDX-License-Identifier: MIT
// zu_printf under allocation failure, and the heap it holds.
#include <gtest/gtest.h>

#include <functional>

#include "heap_checks.h"
#include "printf_support.h"

namespace {

struct Call {
  const char *name;
  std::function<int()> run;
};

// These formats belong to this format language, which the compiler's printf checks do
// not know ('%5%', the space flag on X, the '0' flag on p and s, a null %s).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#ifndef __clang__  // clang has no such warning
#pragma GCC diagnostic ignored "-Wformat-overflow"
#endif
// Between them, every stage that allocates: words, types, stars, each conversion, the
// zero extension, the padding, every prefix and the space.
const Call kCalls[] = {
    {"literals and percent", [] { return zu_printf("ab%%cd%5%ef"); }},
    {"signed", [] { return zu_printf("<%+08.3ld|% 05d|%- 5i>", -37L, 0, 12); }},
    {"stars", [] { return zu_printf("[%*.*d|%-*s]", 7, 5, 37, -6, "ab"); }},
    {"hex", [] { return zu_printf("%#010x %# 08X %#-8lx", 255u, 255u, 1ul); }},
    {"pointer", [] { return zu_printf("p=%020p q=%p", reinterpret_cast<void *>(0xabc),
                                      static_cast<void *>(nullptr)); }},
    {"char and string", [] { return zu_printf("%5c|%-3c|%.2s|%05s|%s", 0, 'A', "xyz", "a-b",
                       static_cast<char *>(nullptr)); }},
    {"unsigned", [] { return zu_printf("%u % u %lu", 7u, 0u, 18446744073709551615ul); }},
};
#pragma GCC diagnostic pop

TEST(ZuPrintfAllocationFailure, EndsTheCallAtTheFailingWordAndLeavesNothing) {
  for (const Call &call : kCalls) {
    SCOPED_TRACE(call.name);
    const zu_test::CleanRun clean = zu_test::run_clean(call.run);
    ASSERT_EQ(clean.result, static_cast<int>(clean.bytes.size()));
    EXPECT_EQ(clean.live_blocks, 0);
    // The words before the failing one are written whole, nothing of it or after it.
    zu_test::fail_each_allocation_in_turn(clean.allocations(), call.run,
                                          [&](int failing, const zu_test::Written &written) {
                                            EXPECT_EQ(written.bytes, clean.bytes_before(failing));
                                          });
  }
}

// Every block of a word is freed before the next is cut: the peak is that of one word.
TEST(ZuPrintfMemory, PeakHeapDoesNotGrowWithTheNumberOfWords) {
  for (const char *word : {"ab%-8.3%", "%#012%|"}) {
    zu_test::expect_flat_peak(word, [](const char *format, int words) {
      const zu_test::Printed printed = zu_test::print(format);
      EXPECT_EQ(printed.result, static_cast<int>(printed.bytes.size()));
      EXPECT_GE(printed.bytes.size(), static_cast<size_t>(words) * 2);
    });
  }
}

}  // namespace
