// SPDX-License-Identifier: MIT
// Base conversion: zu_convertbase_free and its steps.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "heap_recorder.h"
#include "libzu.h"
#include "zu_convertbase.h"

using zu_test::HeapRecorder;

namespace {

// Runs tables of numbers and bases through zu_convertbase_free under a HeapRecorder, then checks
// validation, parsing and writing on their own. Ownership is the rule tested throughout: an
// accepted number is freed, even when its result cannot be allocated, while a refused one stays
// with the caller.
constexpr char kDecimal[] = "0123456789";
constexpr char kHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr char kMaxDecimal[] = "18446744073709551615";  // 2^64 - 1

// All 92 bytes a base may hold: 33 to 126 but '+' and '-'.
std::string all_digit_bytes() {
  std::string base;
  // The bytes go in ascending order, and a digit's value is its position: '!' is 0, '"' is 1 and
  // '~' is 91.
  for (int c = 33; c <= 126; c++) {
    if (c != '+' && c != '-') base += static_cast<char>(c);
  }
  return base;
}

TEST(ZuConvertbaseFree, RewritesIntoAnExactBlockAndFreesItsInput) {
  struct Case {
    std::string nbr;
    std::string from, to;
    std::string result;
  };
  // Leading zeros are dropped, but the sign of "-0" stays. Sixty-four binary ones are 2^64 - 1,
  // the largest value accepted. In the 92-digit base, 91 is the single last digit '~', and 92
  // carries to a one and a zero, "\"!".
  const Case cases[] = {
      {"255", kDecimal, kHex, "ff"},
      {"255", kDecimal, kUpperHex, "FF"},
      {"0255", kDecimal, kUpperHex, "FF"},
      {"0", kDecimal, kHex, "0"},
      {"000", kDecimal, kHex, "0"},
      {"-10", kDecimal, kHex, "-a"},
      {"-255", kDecimal, kHex, "-ff"},
      {"-0", kDecimal, kHex, "-0"},
      {kMaxDecimal, kDecimal, kHex, std::string(16, 'f')},
      {"ff", kHex, kDecimal, "255"},
      {"5", kDecimal, "01", "101"},
      {"6", kDecimal, "01", "110"},
      {"101", "01", kDecimal, "5"},
      {std::string(64, '1'), "01", kDecimal, kMaxDecimal},
      {"1", kDecimal, "!~", "~"},
      {"91", kDecimal, all_digit_bytes(), "~"},
      {"92", kDecimal, all_digit_bytes(), "\"!"},
  };
  for (const Case &c : cases) {
    HeapRecorder heap;
    // The C library's strdup, not zu_strdup, keeps nbr out of the record, so the one allocation
    // counted below is the result's.
    char *nbr = strdup(c.nbr.c_str());
    char *result = zu_convertbase_free(nbr, c.from.c_str(), c.to.c_str());
    ASSERT_NE(result, nullptr) << c.nbr;
    EXPECT_EQ(result, c.result) << c.nbr;
    EXPECT_EQ(heap.allocations(), 1) << c.nbr;
    EXPECT_EQ(heap.size_of_block(result), c.result.size() + 1) << c.nbr;
    EXPECT_EQ(heap.frees(), 0) << "nbr came from outside the recorder";
    free(result);
  }
}

TEST(ZuConvertbaseFree, FreesTheVeryPointerItWasGiven) {
  HeapRecorder heap;
  // The recorder knows this block, so its release is counted. The digits start one byte into it,
  // an address that free must not be given.
  char *nbr = zu_strdup("-255");
  char *result = zu_convertbase_free(nbr, kDecimal, kHex);
  EXPECT_STREQ(result, "-ff");
  EXPECT_EQ(heap.frees(), 1) << "nbr, not the digits after its '-'";
  EXPECT_EQ(heap.live_blocks(), 1);
  free(result);
}

TEST(ZuConvertbaseFree, RefusesInputAndLeavesItToTheCaller) {
  struct Case {
    std::string nbr;
    std::string from, to;
  };
  // 18446744073709551616 is 2^64, one past the largest value, and so is a binary 1 followed by 64
  // zeros. "FF" fails because kHex has only lowercase letters. In the last four rows the number is
  // fine and one of the bases is not.
  const Case cases[] = {
      {"", kDecimal, kHex},        {"-", kDecimal, kHex},
      {"--5", kDecimal, kHex},     {"+5", kDecimal, kHex},
      {" 5", kDecimal, kHex},      {"12a", kDecimal, kHex},
      {"FF", kHex, kDecimal},      {"18446744073709551616", kDecimal, kHex},
      {std::string(20, '9'), kDecimal, kHex},
      {"1" + std::string(64, '0'), "01", kDecimal},
      {"5", "0", kHex},            {"5", kDecimal, "00"},
      {"5", kDecimal, ""},         {"5", "0123456789+", kHex},
  };
  for (const Case &c : cases) {
    HeapRecorder heap;
    char *nbr = zu_strdup(c.nbr.c_str());
    EXPECT_EQ(zu_convertbase_free(nbr, c.from.c_str(), c.to.c_str()), nullptr) << c.nbr;
    EXPECT_TRUE(heap.is_live(nbr)) << c.nbr << " must not be freed";
    // The one allocation is zu_strdup's own, so a refusal comes before any block is taken for the
    // result.
    EXPECT_EQ(heap.allocations(), 1) << c.nbr;
    EXPECT_STREQ(nbr, c.nbr.c_str());
    free(nbr);
  }
}

TEST(ZuConvertbaseFree, ANullNumberGivesNull) {
  HeapRecorder heap;
  EXPECT_EQ(zu_convertbase_free(nullptr, kDecimal, kHex), nullptr);
  EXPECT_EQ(heap.allocations(), 0);
}

TEST(ZuConvertbaseFree, FreesItsInputWhenTheResultCannotBeAllocated) {
  HeapRecorder heap;
  char *nbr = zu_strdup("255");
  // Counted from here, the first allocation is the result's, since nbr already exists.
  heap.fail_at(1);
  EXPECT_EQ(zu_convertbase_free(nbr, kDecimal, kHex), nullptr);
  EXPECT_TRUE(heap.failure_injected());
  // Unlike after a refusal, nbr is already freed when this null comes back, so the test must not
  // free it again.
  EXPECT_EQ(heap.live_blocks(), 0);
}

TEST(IsBaseValid, AcceptsTwoOrMoreDistinctPrintableNonSignBytes) {
  for (const std::string &base : {std::string("01"), std::string("!~"), all_digit_bytes()}) {
    EXPECT_EQ(zu::detail::is_base_valid(base.c_str()), 1) << base;
  }
  // "0123456789abcdea" repeats its 'a'. The last three hold bytes above 126, which must be refused
  // whether char is signed or not.
  for (const char *base : {"", "0", "00", "0123456789abcdea", "01+", "-01", "0 1", "01\t",
                           "01\x7f", "01\x80", "01\xff"}) {
    EXPECT_EQ(zu::detail::is_base_valid(base), 0) << base;
  }
}

TEST(IsNbrValid, NeedsAValidBaseAndAtLeastOneOfItsDigits) {
  EXPECT_EQ(zu::detail::is_nbr_valid("101", "01"), 1);
  EXPECT_EQ(zu::detail::is_nbr_valid("", "01"), 0);
  EXPECT_EQ(zu::detail::is_nbr_valid("102", "01"), 0);
  EXPECT_EQ(zu::detail::is_nbr_valid("0", "0"), 0);
  // A '-' is no digit of a valid base, so a sign has to be taken off before the digits are
  // checked.
  EXPECT_EQ(zu::detail::is_nbr_valid("-1", "01"), 0);
}

TEST(Base2Decimal, FlagsOverflowAndOtherwiseLeavesTheFlag) {
  // Neither 0 nor 1, so that any write to the flag on success would show.
  int error = 7;
  EXPECT_EQ(zu::detail::base_2_decimal(kMaxDecimal, kDecimal, &error), ULONG_MAX);
  EXPECT_EQ(error, 7);
  error = 0;
  // Plain wrapping would give 0 here; overflow returns 1 instead. A real "1" has that value too,
  // so only the flag tells them apart.
  EXPECT_EQ(zu::detail::base_2_decimal("18446744073709551616", kDecimal, &error), 1u);
  EXPECT_EQ(error, 1);
  error = 0;
  EXPECT_EQ(zu::detail::base_2_decimal(std::string(17, 'f').c_str(), kHex, &error), 1u);
  EXPECT_EQ(error, 1);
}

TEST(Decimal2Base, ReservesTheSignByteAndWritesNoLeadingZeros) {
  struct Case {
    unsigned long decimal;
    int malloc_size;
    const char *text;
  };
  // malloc_size counts the bytes kept before the digits: with 1, 255 becomes "-ff" in a block of
  // four, terminator included.
  for (const Case &c : {Case{0, 0, "0"}, Case{0, 1, "-0"}, Case{255, 1, "-ff"},
                        Case{16, 0, "10"}, Case{ULONG_MAX, 0, "ffffffffffffffff"}}) {
    HeapRecorder heap;
    char *text = zu::detail::decimal_2_base(c.decimal, kHex, c.malloc_size);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, c.text);
    EXPECT_EQ(heap.size_of(0), zu_strlen(c.text) + 1);
    free(text);
  }
}

}  // namespace
