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

using zu_test::print_with;
using zu_test::Texts;

struct Call {
  const char *name;
  std::function<int(Texts)> run;
};

// These formats belong to this format language, which the compiler's printf checks do
// not know ('%5%', the space flag on X, the '0' flag on p and s, a null %s).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#ifndef __clang__  // clang has no such warning
#pragma GCC diagnostic ignored "-Wformat-overflow"
#endif
// Between them, every stage that allocates: words, types, stars, each conversion, the
// zero extension, the padding, every prefix and the space. Their words are short: in the
// call's region they make no heap call.
const Call kShortCalls[] = {
    {"literals and percent", [](Texts t) { return print_with(t, "ab%%cd%5%ef"); }},
    {"signed", [](Texts t) { return print_with(t, "<%+08.3ld|% 05d|%- 5i>", -37L, 0, 12); }},
    {"stars", [](Texts t) { return print_with(t, "[%*.*d|%-*s]", 7, 5, 37, -6, "ab"); }},
    {"hex", [](Texts t) { return print_with(t, "%#010x %# 08X %#-8lx", 255u, 255u, 1ul); }},
    {"pointer", [](Texts t) { return print_with(t, "p=%020p q=%p", reinterpret_cast<void *>(0xabc),
                                                static_cast<void *>(nullptr)); }},
    {"char and string", [](Texts t) { return print_with(t, "%5c|%-3c|%.2s|%05s|%s", 0, 'A', "xyz",
                                                        "a-b", static_cast<char *>(nullptr)); }},
    {"unsigned", [](Texts t) { return print_with(t, "%u % u %lu", 7u, 0u, 18446744073709551615ul); }},
};

// Words whose texts outgrow the region: their long texts go to the heap, also with the
// region in use.
constexpr int kBeyond = static_cast<int>(zu::kRegionBytes) + 1;
const std::string kLongString(kBeyond, 's');
const Call kLongCalls[] = {
    {"long padding", [](Texts t) { return print_with(t, "a%+*d|%-*s|", kBeyond, 37, kBeyond, "ab"); }},
    {"long precision", [](Texts t) { return print_with(t, "b%# 0.*x|%.*d", kBeyond, 255u, kBeyond, -5); }},
    {"long string", [](Texts t) { return print_with(t, "c%s|% *p", kLongString.c_str(), kBeyond,
                                                    reinterpret_cast<void *>(0xabc)); }},
};
#pragma GCC diagnostic pop

// A clean run of call, then each of its allocations failed in turn: the call fails, having
// written the words before the failing one whole, nothing of it or after it, and leaves
// no block.
void fail_each_allocation(const Call &call, Texts texts) {
  const std::string where = std::string(call.name) + ", " + zu_test::name_of(texts);
  std::string full;
  int allocations = 0;
  std::vector<long> written_before;
  {
    HeapRecorder heap;
    heap.stamp_with(&StdoutCapture::calls_so_far);
    StdoutCapture capture;
    const int result = call.run(texts);
    full = capture.bytes();
    ASSERT_EQ(result, static_cast<int>(full.size())) << where;
    allocations = heap.allocations();
    for (int i = 0; i < allocations; i++) written_before.push_back(heap.stamp_of(i));
    EXPECT_EQ(heap.live_blocks(), 0) << where;
  }
  ASSERT_GT(allocations, 0) << where;
  for (int failing = 1; failing <= allocations; failing++) {
    HeapRecorder heap;
    heap.fail_at(failing);
    const zu_test::Written written = zu_test::capture_stdout([&] {
      EXPECT_EQ(call.run(texts), -1) << where << ", allocation " << failing;
    });
    const auto before = static_cast<size_t>(written_before[static_cast<size_t>(failing - 1)]);
    EXPECT_EQ(written.bytes, full.substr(0, before)) << where << ", allocation " << failing;
    EXPECT_TRUE(heap.failure_injected());
    EXPECT_EQ(heap.live_blocks(), 0) << where << ", allocation " << failing;
  }
}

TEST(ZuPrintfAllocationFailure, EndsTheCallAtTheFailingWordAndLeavesNothing) {
  for (const Call &call : kShortCalls) fail_each_allocation(call, Texts::kHeapOnly);
  for (const Call &call : kLongCalls) {
    for (Texts texts : zu_test::kBothTexts) fail_each_allocation(call, texts);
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
