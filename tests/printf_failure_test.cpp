// SPDX-License-Identifier: MIT
// zu_printf under allocation failure, and the heap it holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "heap_recorder.h"
#include "printf_support.h"
#include "stdout_capture.h"

using zu_test::HeapRecorder;
using zu_test::StdoutCapture;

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
    // A clean run, stamping each allocation with the bytes written before it.
    std::string full;
    int allocations = 0;
    std::vector<long> written_before;
    {
      HeapRecorder heap;
      heap.stamp_with(&StdoutCapture::calls_so_far);
      StdoutCapture capture;
      const int result = call.run();
      full = capture.bytes();
      ASSERT_EQ(result, static_cast<int>(full.size())) << call.name;
      allocations = heap.allocations();
      for (int i = 0; i < allocations; i++) written_before.push_back(heap.stamp_of(i));
      EXPECT_EQ(heap.live_blocks(), 0) << call.name;
    }
    ASSERT_GT(allocations, 0);
    for (int failing = 1; failing <= allocations; failing++) {
      HeapRecorder heap;
      heap.fail_at(failing);
      const zu_test::Written written = zu_test::capture_stdout([&] {
        EXPECT_EQ(call.run(), -1) << call.name << ", allocation " << failing;
      });
      // The words before the failing one are written whole, nothing of it or after it.
      const auto before = static_cast<size_t>(written_before[static_cast<size_t>(failing - 1)]);
      EXPECT_EQ(written.bytes, full.substr(0, before)) << call.name << ", allocation " << failing;
      EXPECT_TRUE(heap.failure_injected());
      EXPECT_EQ(heap.live_blocks(), 0) << call.name << ", allocation " << failing;
    }
  }
}

std::string repeated(const std::string &word, int times) {
  std::string format;
  for (int i = 0; i < times; i++) format += word;
  return format;
}

// Every block of a word is freed before the next is cut: the peak is that of one word.
TEST(ZuPrintfMemory, PeakHeapDoesNotGrowWithTheNumberOfWords) {
  for (const std::string &word : {std::string("ab%-8.3%"), std::string("%#012%|")}) {
    size_t peak[2] = {};
    int blocks[2] = {};
    int index = 0;
    for (int words : {1, 10000}) {
      const std::string format = repeated(word, words);
      HeapRecorder heap;
      const zu_test::Printed printed = zu_test::print(format.c_str());
      EXPECT_EQ(printed.result, static_cast<int>(printed.bytes.size()));
      EXPECT_GE(printed.bytes.size(), static_cast<size_t>(words) * 2);
      EXPECT_EQ(heap.live_blocks(), 0);
      peak[index] = heap.peak_bytes();
      blocks[index++] = heap.peak_blocks();
    }
    EXPECT_EQ(peak[0], peak[1]) << word;
    EXPECT_EQ(blocks[0], blocks[1]) << word;
  }
}

}  // namespace
