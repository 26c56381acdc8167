// SPDX-License-Identifier: MIT
// The results at the edge of an int: a text of exactly 2147483647 bytes is made, one byte
// more fails with EOVERFLOW. Texts that long take gigabytes, so each case uses the least
// that still shows its bound: words of 256 MiB for the running total, a failed allocation
// in place of the block a bound lets through, and a format that exists in address space
// only.
#include <errno.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "by_stages.h"
#include "heap_recorder.h"
#include "libzu.h"
#include "unchecked_formats.h"

using testing::AssertionFailure;
using testing::AssertionResult;
using testing::AssertionSuccess;
using zu_test::HeapRecorder;

namespace {

constexpr size_t kLongestBlock = size_t{INT_MAX} + 1;  // the longest text and its terminator

struct Stored {
  int result;
  int error;
  std::string text;
  int live_blocks;
  int heap_calls;  // mallocs, failed ones included, and frees
};

// routine(buffer, 16, format, args...): zu_snprintf, or the stages into a buffer.
template <typename Routine, typename... Args>
Stored store_by(Routine routine, const char *format, Args... args) {
  HeapRecorder heap;
  char buffer[16];
  errno = 0;
  const int result = routine(buffer, sizeof buffer, format, args...);
  const int error = errno;
  return {result, error, buffer, heap.live_blocks(), heap.allocations() + heap.frees()};
}

template <typename... Args>
Stored store(const char *format, Args... args) {
  return store_by(zu_snprintf, format, args...);
}

// The space flag takes the place of one pad character of a left-justified text: the width
// is kept, so a width of INT_MAX is a result of INT_MAX, as the C library gives it too.
// Without a pad to take the place of, the space pushes the text past an int.
TEST(IntMax, TheSpaceFlagKeepsTheWidthOfALeftJustifiedText) {
  const std::string padded = " 1" + std::string(13, ' ');
  for (const char *format : {"%- *d", "%- *x"}) {
    const Stored stored = store(format, INT_MAX, 1);
    EXPECT_EQ(stored.result, INT_MAX) << format << ": " << strerror(stored.error);
    EXPECT_EQ(stored.text, padded) << format;
    EXPECT_EQ(stored.live_blocks, 0) << format;
    char buffer[16];
    EXPECT_EQ(stored.result, snprintf(buffer, sizeof buffer, format, INT_MAX, 1)) << format;
  }

  const Stored grown = store("% .*d", INT_MAX, 1);
  EXPECT_EQ(grown.result, -1);
  EXPECT_EQ(grown.error, EOVERFLOW);
  EXPECT_EQ(grown.live_blocks, 0);
}

// Eight words of 2^28 bytes make 2^31, one more than an int holds; with one byte less the
// total is INT_MAX. Only one word's text is held at a time.
TEST(IntMax, TheRunningTotalStopsAtAnInt) {
  constexpr char kEightWords[] = "%*d%*d%*d%*d%*d%*d%*d%*d";
  constexpr int kWord = 1 << 28;
  const Stored beyond = store(kEightWords, kWord, 1, kWord, 2, kWord, 3, kWord, 4, kWord, 5,
                              kWord, 6, kWord, 7, kWord, 8);
  EXPECT_EQ(beyond.result, -1);
  EXPECT_EQ(beyond.error, EOVERFLOW);
  EXPECT_EQ(beyond.live_blocks, 0);
  const Stored at = store(kEightWords, kWord, 1, kWord, 2, kWord, 3, kWord, 4, kWord, 5, kWord,
                          6, kWord, 7, kWord - 1, 8);
  EXPECT_EQ(at.result, INT_MAX) << strerror(at.error);
  EXPECT_EQ(at.text, std::string(15, ' '));
}

// Whether call asks for a block of `bytes` bytes: run with its allocations failing one at
// a time from the first on, the run in which that one fails returns -1 with ENOMEM and
// leaves nothing. The block is never really allocated: each run ends at its first failure.
template <typename Call>
AssertionResult asks_for(size_t bytes, const Call &call) {
  for (int failing = 1;; failing++) {
    HeapRecorder heap;
    heap.fail_at(failing);
    errno = 0;
    const int result = call();
    const int error = errno;
    if (!heap.failure_injected()) {
      return AssertionFailure() << "no block of " << bytes << " bytes asked for; the call gave "
                                << result << ", " << strerror(error);
    }
    if (heap.size_of(failing - 1) != bytes) continue;
    if (result != -1 || error != ENOMEM || heap.live_blocks() != 0) {
      return AssertionFailure() << "the failed block gave " << result << ", "
                                << strerror(error) << ", " << heap.live_blocks() << " blocks left";
    }
    return AssertionSuccess();
  }
}

// A field of INT_MAX is within the bound: the stages make the text it asks for, or would
// if the allocation did not fail. A precision of INT_MAX on a string only cuts it.
TEST(IntMax, AFieldOfIntMaxIsAccepted) {
  char buffer[16];
  const auto stores = [&](const char *format, int value) {
    return [&buffer, format, value] {
      return zu_test::stages_snprintf(buffer, sizeof buffer, format, value);
    };
  };
  EXPECT_TRUE(asks_for(kLongestBlock, stores("%.2147483647d", 1)));
  // The sign makes the text one byte longer than the precision.
  EXPECT_TRUE(asks_for(kLongestBlock, stores("%.2147483646d", -1)));
  EXPECT_TRUE(asks_for(kLongestBlock, stores("%2147483647d", 1)));
  EXPECT_EQ(store("%.2147483647s", "abc").text, "abc");
}

// The family makes what the stages make at the edge of an int too, and makes no heap call:
// the result, what a small buffer holds of the bytes, and errno when the total passes an
// int. The stages make each text, of up to 2 GiB.
struct Edge {
  const char *call;
  Stored (*made)();
  Stored (*by_stages)();
};
#define EDGE(...)                                                                 \
  Edge{#__VA_ARGS__, [] { return store(__VA_ARGS__); },                           \
       [] { return store_by(zu_test::stages_snprintf, __VA_ARGS__); }}

TEST(IntMax, TheFamilyMakesWhatTheStagesMakeWithNoHeapCall) {
  for (const Edge &edge : {
           EDGE("%2147483647d", 1),
           EDGE("%02147483647d", -1),
           EDGE("%.2147483646d", -1),
           EDGE("%-2147483647c", 0),
           EDGE("%2147483647s", "abc"),
           EDGE("%1073741824d%1073741824d", 1, 2),
       }) {
    const Stored made = edge.made();
    const Stored want = edge.by_stages();
    EXPECT_EQ(made.result, want.result) << edge.call;
    EXPECT_EQ(made.text, want.text) << edge.call;
    EXPECT_EQ(made.error, want.error) << edge.call;
    EXPECT_EQ(made.live_blocks, 0) << edge.call;
    EXPECT_EQ(made.heap_calls, 0) << edge.call;
  }
}

// length bytes 'a' and a terminator, in address space: one mebibyte of a file in memory
// mapped again and again, so that the text costs almost no memory. The page of the
// terminator is the only one written, and the mapping is private.
class LongText {
 public:
  explicit LongText(size_t length) : fd_(memfd_create("a", 0)) {
    const std::string chunk(kChunk, 'a');
    EXPECT_EQ(pwrite(fd_, chunk.data(), kChunk, 0), static_cast<ssize_t>(kChunk));
    size_ = (length + 1 + kChunk - 1) / kChunk * kChunk;
    void *reserved = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                          -1, 0);
    EXPECT_NE(reserved, MAP_FAILED);
    text_ = static_cast<char *>(reserved);
    for (size_t at = 0; at < size_; at += kChunk) {
      EXPECT_NE(mmap(text_ + at, kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd_, 0),
                MAP_FAILED);
    }
    end_at(length);
  }
  ~LongText() {
    munmap(text_, size_);
    close(fd_);
  }
  LongText(const LongText &) = delete;
  LongText &operator=(const LongText &) = delete;

  const char *c_str() const { return text_; }
  void end_at(size_t length) { text_[length] = '\0'; }

 private:
  static constexpr size_t kChunk = size_t{1} << 20;
  int fd_;
  size_t size_ = 0;
  char *text_ = nullptr;
};

// A literal word of INT_MAX bytes is handed on from the format itself: the whole of it
// counts, nothing is allocated. One of a byte more is refused before anything is handed on.
TEST(IntMax, ALiteralWordOfIntMaxBytesIsAccepted) {
  LongText format(kLongestBlock);
  char buffer[16];
  const auto call = [&] { return zu_snprintf(buffer, sizeof buffer, format.c_str()); };
  {
    HeapRecorder heap;
    errno = 0;
    EXPECT_EQ(call(), -1);
    EXPECT_EQ(errno, EOVERFLOW);
    EXPECT_EQ(heap.allocations(), 0);
    EXPECT_STREQ(buffer, "");
  }
  format.end_at(INT_MAX);
  HeapRecorder heap;
  EXPECT_EQ(call(), INT_MAX);
  EXPECT_EQ(heap.allocations(), 0);
  EXPECT_EQ(std::string(buffer), std::string(15, 'a'));
}

}  // namespace
