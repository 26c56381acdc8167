// SPDX-License-Identifier: MIT
// Decimal text conversions.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

#include <initializer_list>
#include <string>
#include <tuple>

#include "heap_recorder.h"
#include "libzu.h"

using zu_test::HeapRecorder;

namespace {

// Large numbers show two steps: the value is held to the range of a 64-bit long, then its low 32
// bits become the int. So 4294967297, which is 2^32 + 1, gives 1. Text above LONG_MAX gives -1,
// the low bits of LONG_MAX, and text below LONG_MIN gives 0.
TEST(ZuAtoi, ReadsSpaceSignAndDigitsAndWrapsToInt) {
  struct Case {
    std::string text;
    int value;
  };
  // The bytes 0x08 and 0x0e lie just outside the run of white space from \t to \r, so they stop
  // the reading before the digits. Each is a literal of its own because a hex escape would take
  // the 12 after it as more hex digits.
  const Case cases[] = {
      {"57", 57},
      {"   -57abc", -57},
      {"\t\n\v\f\r+7", 7},
      {"+-5", 0},
      {"-+5", 0},
      {"--5", 0},
      {"- 5", 0},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"007", 7},
      {"\x08" "12", 0},
      {"\x0e" "12", 0},
      {"\xa0" "12", 0},
      {"2147483647", 2147483647},
      {"2147483648", INT_MIN},
      {"-2147483648", INT_MIN},
      {"-2147483649", 2147483647},
      {"4294967295", -1},
      {"4294967296", 0},
      {"4294967297", 1},
      {"9223372036854775800", -8},
      {"9223372036854775807", -1},
      {"9223372036854775808", -1},
      {"-9223372036854775807", 1},
      {"-9223372036854775808", 0},
      {"-9223372036854775809", 0},
      {"99999999999999999999", -1},
      {"-99999999999999999999", 0},
      {std::string(30, '0') + "57", 57},
  };
  for (const Case &c : cases) EXPECT_EQ(zu_atoi(c.text.c_str()), c.value) << '"' << c.text << '"';
}

TEST(ZuAtoi, NeverAllocates) {
  HeapRecorder heap;
  EXPECT_EQ(zu_atoi(" 123"), 123);
  EXPECT_EQ(heap.allocations(), 0);
}

// Each call writes its text into one block of exactly its length plus the terminator.
template <typename Number>
void expect_exact_texts(char *(*to_text)(Number),
                        std::initializer_list<std::tuple<Number, const char *, size_t>> cases) {
  // A new recorder for each case makes block 0 the text of this very call.
  for (const auto &[n, expected, bytes] : cases) {
    HeapRecorder heap;
    char *text = to_text(n);
    // This leaves only the helper, not the calling test, but it keeps a null pointer from being
    // read below.
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, expected);
    EXPECT_EQ(heap.allocations(), 1);
    EXPECT_EQ(heap.size_of(0), bytes) << n;
    free(text);
  }
}

TEST(ZuItoa, WritesSignedDecimalInAnExactBlock) {
  // LONG_MIN needs a sign, 19 digits and the terminator, 21 bytes. Its magnitude does not fit a
  // long, so negating it as a long would overflow.
  expect_exact_texts<long>(zu_itoa, {{0, "0", 2},
                                     {-5, "-5", 3},
                                     {100, "100", 4},
                                     {-123, "-123", 5},
                                     {INT_MIN, "-2147483648", 12},
                                     {LONG_MAX, "9223372036854775807", 20},
                                     {LONG_MIN, "-9223372036854775808", 21}});
}

TEST(ZuUtoa, WritesUnsignedDecimalInAnExactBlock) {
  expect_exact_texts<unsigned long>(zu_utoa, {{0, "0", 2},
                                              {4294967295ul, "4294967295", 11},
                                              {ULONG_MAX, "18446744073709551615", 21}});
}

// The digits are made two at a time: every count of digits, odd and even, and the ends
// of each count (9 and 10, 99 and 100, ...), with either sign, against the C library.
TEST(DecimalText, WritesEveryCountOfDigits) {
  unsigned long power = 1;
  for (int digits = 1; digits <= 20; digits++) {
    // At a power of 100 these are 99, 100, 101 and 207. In the last round 2 * 10^19 + 7 wraps,
    // which is defined for unsigned numbers, and still gives a valid value to compare.
    for (unsigned long n : {power - 1, power, power + 1, 2 * power + 7}) {
      char expected[32];
      snprintf(expected, sizeof expected, "%lu", n);
      char *text = zu_utoa(n);
      EXPECT_STREQ(text, expected);
      free(text);
      // Beyond LONG_MAX there is no signed counterpart. Up to it, the negation below always fits a
      // long.
      if (n > static_cast<unsigned long>(LONG_MAX)) continue;
      for (long signed_n : {static_cast<long>(n), -static_cast<long>(n)}) {
        snprintf(expected, sizeof expected, "%ld", signed_n);
        text = zu_itoa(signed_n);
        EXPECT_STREQ(text, expected);
        free(text);
      }
    }
    // 10^19 is the largest power of ten that 64 bits hold, so the last round does not multiply.
    if (digits < 20) power *= 10;
  }
}

TEST(DecimalText, GivesNullWhenTheHeapIsExhausted) {
  HeapRecorder heap;
  heap.fail_at(1);
  EXPECT_EQ(zu_itoa(-42), nullptr);
  // The failure is armed again for the single allocation of the second call.
  heap.fail_at(1);
  EXPECT_EQ(zu_utoa(42), nullptr);
  EXPECT_EQ(heap.live_blocks(), 0);
}

}  // namespace
