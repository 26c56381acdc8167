// SPDX-License-Identifier: MIT
// Memory and string primitives.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "heap_recorder.h"
#include "libzu.h"

using zu_test::HeapRecorder;

namespace {

// Checks small memory and string primitives against exact contents, return values and heap use.
// The tests that allocate put a HeapRecorder in scope first, then ask it for block sizes,
// allocation counts and blocks still live, so ownership is tested along with the bytes. A test
// that expects no live block has to free what it was handed before it asks. Failure tests arm the
// recorder just before the call that must fail.
TEST(ZuMemset, StoresTheLowByteOfCAndReturnsTheBlock) {
  char buffer[5] = "xxxx";
  // The low byte of 0x141 is 0x41, 'A'. Setting three bytes of four leaves the 'x' at index 3 to
  // show an overrun.
  EXPECT_EQ(zu_memset(buffer, 0x141, 3), buffer);
  EXPECT_STREQ(buffer, "AAAx");
  zu_memset(buffer, -1, 3);
  EXPECT_EQ(std::string(buffer, 4), "\xff\xff\xffx");
  zu_memset(buffer, 'z', 0);
  EXPECT_EQ(buffer[0], '\xff');
}

TEST(ZuBzero, ClearsExactlyNBytes) {
  // With four bytes and no terminator, the array has to be compared by an explicit count, not as a
  // C string.
  char buffer[4] = {'a', 'b', 'c', 'd'};
  zu_bzero(buffer, 0);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  zu_bzero(buffer, 3);
  // The count of 4 keeps the leading NULs; built from the literal alone, the expected string would
  // be empty.
  EXPECT_EQ(std::string(buffer, 4), std::string("\0\0\0d", 4));
}

TEST(ZuMemmove, CopiesOverlappingRangesInEitherDirection) {
  struct Case {
    int from, to;
    size_t len;
    const char *after;
  };
  // The first two rows overlap in opposite directions. Moving "abcd" from 0 to 2 gives "ababcdg",
  // where a plain front-to-back byte copy would reread its own output and give "abababg"; moving
  // from 2 to 0 needs the front-to-back order.
  for (const Case &c : {Case{0, 2, 4, "ababcdg"}, Case{2, 0, 4, "cdefefg"},
                        Case{3, 3, 4, "abcdefg"}, Case{0, 2, 0, "abcdefg"},
                        Case{0, 1, 6, "aabcdef"}, Case{1, 0, 6, "bcdefgg"}}) {
    char buffer[] = "abcdefg";
    EXPECT_EQ(zu_memmove(buffer + c.to, buffer + c.from, c.len), buffer + c.to);
    EXPECT_STREQ(buffer, c.after) << c.from << " -> " << c.to << ", " << c.len;
  }
}

// Lengths past the eight-byte steps and every shift either way, against the C library's
// memmove on a copy of the same buffer.
TEST(ZuMemmove, CopiesLongOverlappingRangesAsMemmoveDoes) {
  constexpr int kSize = 48;
  for (int from = 0; from < kSize; from++) {
    for (int to = 0; to < kSize; to++) {
      // The larger offset bounds the length: from 40 to 8 leaves 8 bytes before the end of the
      // buffer.
      const int longest = kSize - (from > to ? from : to);
      for (int len = 0; len <= longest; len++) {
        char mine[kSize], theirs[kSize];
        // The 48 values run from 'A' to 'p' without a repeat, so a byte taken from the wrong place
        // cannot match by chance.
        for (int i = 0; i < kSize; i++) mine[i] = theirs[i] = static_cast<char>('A' + i);
        zu_memmove(mine + to, mine + from, static_cast<size_t>(len));
        memmove(theirs + to, theirs + from, static_cast<size_t>(len));
        ASSERT_EQ(std::string(mine, kSize), std::string(theirs, kSize))
            << from << " -> " << to << ", " << len;
      }
    }
  }
}

TEST(ZuStrlen, CountsBytesBeforeTheFirstNul) {
  EXPECT_EQ(zu_strlen(""), 0u);
  EXPECT_EQ(zu_strlen("abc"), 3u);
  EXPECT_EQ(zu_strlen("ab\0cd"), 2u);
}

TEST(ZuStrchr, FindsSignedBytesAndTheTerminator) {
  const char *abc = "abc";
  EXPECT_EQ(zu_strchr(abc, 'c'), abc + 2);
  EXPECT_EQ(zu_strchr(abc, 'a'), abc);
  EXPECT_EQ(zu_strchr(abc, 0), abc + 3);
  EXPECT_EQ(zu_strchr(abc, 'd'), nullptr);
  // The whole int is compared: 353 is not narrowed to 'a', as the C library's strchr would do.
  EXPECT_EQ(zu_strchr(abc, 'a' + 256), nullptr);
  const char *empty = "";
  EXPECT_EQ(zu_strchr(empty, 0), empty);
  const char *high = "a\xc8z";
  // Byte 0xc8 is matched by its signed value, -56, so the unsigned 200 on the next line finds
  // nothing.
  EXPECT_EQ(zu_strchr(high, -56), high + 1);
  EXPECT_EQ(zu_strchr(high, 200), nullptr);
}

TEST(ZuStrchrset, ReportsTheFirstMemberOfSetInSetOrder) {
  struct Case {
    const char *s, *set;
    int position;  // in set, -1 for null
  };
  // The result points into set, not into s. For "ci" in "dic", 'd' is absent from s and 'i' is
  // present, so position 1 is returned although 'c' comes first in s.
  for (const Case &c : {Case{"x", "xX", 0}, Case{"lX", "xX", 1}, Case{"ci", "dic", 1},
                        Case{"+-", "  -12", 2}, Case{"hl", "dic", -1}, Case{"", "dic", -1},
                        Case{"abc", "", -1}, Case{"\xc8", "a\xc8", 1}}) {
    char *found = zu_strchrset(c.s, c.set);
    if (c.position < 0) {
      EXPECT_EQ(found, nullptr) << c.s << " in " << c.set;
    } else {
      EXPECT_EQ(found, c.set + c.position) << c.s << " in " << c.set;
    }
  }
}

TEST(ZuStrcmp, ComparesAsUnsignedBytes) {
  struct Case {
    const char *s1, *s2;
    int result;
  };
  // The result is the difference of the first unequal bytes, not just a sign: "abc" against "ab"
  // gives 'c' minus the terminator, 99, and 0xc8 against 'a' gives 200 - 97 = 103.
  for (const Case &c : {Case{"abc", "abc", 0}, Case{"abc", "abd", -1}, Case{"abc", "ab", 99},
                        Case{"ab", "abc", -99}, Case{"\xc8", "a", 103}, Case{"", "", 0},
                        Case{"a", "\xff", 97 - 255}}) {
    EXPECT_EQ(zu_strcmp(c.s1, c.s2), c.result) << c.s1 << " vs " << c.s2;
  }
}

TEST(ZuStrdup, CopiesIntoAnExactBlock) {
  for (const char *text : {"", "a", "hello world"}) {
    HeapRecorder heap;
    char *copy = zu_strdup(text);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, text);
    EXPECT_EQ(heap.size_of_block(copy), zu_strlen(text) + 1);
    free(copy);
    EXPECT_EQ(heap.live_blocks(), 0);
  }
}

TEST(ZuStrnew, GivesSizePlusOneZeroBytes) {
  // Size 0 still yields a block, of one byte for the terminator.
  for (size_t size : {0u, 1u, 5u}) {
    HeapRecorder heap;
    char *block = zu_strnew(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(heap.size_of_block(block), size + 1);
    EXPECT_EQ(std::string(block, size + 1), std::string(size + 1, '\0'));
    free(block);
  }
}

TEST(ZuStrnew, RefusesASizeWhoseTerminatorWouldNotFit) {
  HeapRecorder heap;
  // SIZE_MAX + 1 wraps to 0, so the size must be refused before the heap is asked; the allocation
  // count of 0 checks that.
  EXPECT_EQ(zu_strnew(SIZE_MAX), nullptr);
  EXPECT_EQ(heap.allocations(), 0);
}

TEST(ZuMemalloc, GivesSizeZeroBytesAndNothingForZero) {
  HeapRecorder heap;
  EXPECT_EQ(zu_memalloc(0), nullptr);
  EXPECT_EQ(heap.allocations(), 0);
  auto *block = static_cast<unsigned char *>(zu_memalloc(4));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(heap.size_of_block(block), 4u);
  for (int i = 0; i < 4; i++) EXPECT_EQ(block[i], 0);
  free(block);
}

TEST(ZuConcatFree, JoinsIntoAnExactBlockAndFreesBoth) {
  struct Case {
    const char *first, *second, *joined;
  };
  for (const Case &c : {Case{"0x", "ff", "0xff"}, Case{"", "", ""}, Case{"ab", "", "ab"}}) {
    HeapRecorder heap;
    char *first = zu_strdup(c.first);
    char *second = zu_strdup(c.second);
    char *joined = zu_concat_free(first, second);
    ASSERT_NE(joined, nullptr);
    EXPECT_STREQ(joined, c.joined);
    EXPECT_EQ(heap.size_of_block(joined), zu_strlen(c.joined) + 1);
    // Three blocks were made, two arguments and the result, so one left means that both arguments
    // were released.
    EXPECT_EQ(heap.live_blocks(), 1) << "both arguments are freed";
    free(joined);
  }
}

TEST(ZuConcatFree, FreesBothArgumentsWhenItsAllocationFails) {
  HeapRecorder heap;
  char *first = zu_strdup("0x");
  char *second = zu_strdup("ff");
  // Armed after the two zu_strdup calls, so the allocation that fails is the one inside
  // zu_concat_free.
  heap.fail_at(1);
  EXPECT_EQ(zu_concat_free(first, second), nullptr);
  EXPECT_TRUE(heap.failure_injected());
  EXPECT_EQ(heap.live_blocks(), 0);
}

TEST(ZuConcatFree, ANullArgumentFreesTheOtherAndGivesNull) {
  HeapRecorder heap;
  EXPECT_EQ(zu_concat_free(nullptr, zu_strdup("ff")), nullptr);
  EXPECT_EQ(zu_concat_free(zu_strdup("0x"), nullptr), nullptr);
  EXPECT_EQ(zu_concat_free(nullptr, nullptr), nullptr);
  // The two allocations counted are the zu_strdup calls in the arguments above.
  EXPECT_EQ(heap.allocations(), 2) << "nothing is allocated for a null argument";
  EXPECT_EQ(heap.live_blocks(), 0);
}

TEST(Allocators, GiveNullWhenTheHeapIsExhausted) {
  HeapRecorder heap;
  heap.fail_at(1);
  EXPECT_EQ(zu_strdup("abc"), nullptr);
  // The failure is armed anew before each allocator, so that each one meets it on its own first
  // allocation.
  heap.fail_at(1);
  EXPECT_EQ(zu_strnew(3), nullptr);
  heap.fail_at(1);
  EXPECT_EQ(zu_memalloc(3), nullptr);
  EXPECT_EQ(heap.live_blocks(), 0);
}

}  // namespace
