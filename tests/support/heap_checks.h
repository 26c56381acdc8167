// SPDX-License-Identifier: MIT
// Checks of the heap a call holds, and of how it ends when one of its allocations fails.
#ifndef ZU_TESTS_HEAP_CHECKS_H
#define ZU_TESTS_HEAP_CHECKS_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "heap_recorder.h"
#include "stdout_capture.h"

namespace zu_test {

// word, times over.
inline std::string repeated(const std::string &word, int times) {
  std::string text;
  for (int i = 0; i < times; i++) text += word;
  return text;
}

// A run of a call with no allocation failing: its result, what it wrote to file
// descriptor 1, the blocks it left, and for each allocation it made the number of bytes
// it had written to 1 before.
struct CleanRun {
  int result;
  std::string bytes;
  int live_blocks;
  std::vector<long> written_before;

  int allocations() const {
    return static_cast<int>(written_before.size());
  }
  // What it had written before its nth allocation, from 1.
  std::string bytes_before(int n) const {
    return bytes.substr(0, static_cast<size_t>(written_before[static_cast<size_t>(n - 1)]));
  }
};

template <typename Call>
CleanRun run_clean(const Call &call) {
  CleanRun run{};
  HeapRecorder heap;
  heap.stamp_with(&StdoutCapture::calls_so_far);
  {
    const StdoutCapture capture;
    run.result = call();
    run.bytes = capture.bytes();
  }
  run.live_blocks = heap.live_blocks();
  for (int i = 0; i < heap.allocations(); i++) run.written_before.push_back(heap.stamp_of(i));
  return run;
}

// Makes call() once for each of the allocations a clean run of it made, that allocation
// failing: the first, then the second, and so on. Each run must return -1, meet its
// failure and leave no block live; check(failing, written) then checks what else it
// left, given the number of the failed allocation (from 1) and what the run wrote to file
// descriptor 1. A call made in several ways is checked once for each.
template <typename Call, typename Check>
void fail_each_allocation_in_turn(int allocations, const Call &call, const Check &check) {
  ASSERT_GT(allocations, 0);
  for (int failing = 1; failing <= allocations; failing++) {
    SCOPED_TRACE(testing::Message() << "allocation " << failing << " of " << allocations);
    HeapRecorder heap;
    heap.fail_at(failing);
    int result = 0;
    const Written written = capture_stdout([&] { result = call(); });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(heap.failure_injected());
    EXPECT_EQ(heap.live_blocks(), 0);
    check(failing, written);
  }
}

// call(format, words) with format made of word `words` times over holds as much heap at
// its peak for one word as for 10,000, and leaves no block: every block of a word is
// freed before the next is cut.
template <typename Call>
void expect_flat_peak(const std::string &word, const Call &call) {
  constexpr int kWords[] = {1, 10000};
  HeapUse use[2] = {};
  for (int i = 0; i < 2; i++) {
    const std::string format = repeated(word, kWords[i]);
    use[i] = heap_use_of([&] { call(format.c_str(), kWords[i]); });
    EXPECT_EQ(use[i].live_blocks, 0) << word << ", " << kWords[i] << " words";
  }
  EXPECT_EQ(use[0].peak_bytes, use[1].peak_bytes) << word;
  EXPECT_EQ(use[0].peak_blocks, use[1].peak_blocks) << word;
}

}  // namespace zu_test

#endif
