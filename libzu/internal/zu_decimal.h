// SPDX-License-Identifier: MIT
// Decimal digits, made in a buffer of the caller's: zu_itoa's and zu_utoa's texts and the
// engine's expansion of a star all start from them.
#ifndef ZU_DECIMAL_H
#define ZU_DECIMAL_H

#include <stddef.h>

namespace zu::detail {

// "00" to "99", two bytes each: the digits of a number are made two at a time, from its
// last pair, with half the divisions.
inline constexpr auto kDigitPairs = [] {
  struct {
    char bytes[200];
  } pairs{};
  for (size_t i = 0; i < 100; i++) {
    pairs.bytes[2 * i] = static_cast<char>('0' + i / 10);
    pairs.bytes[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The decimal digits of magnitude, written backwards into digits so that the last stands
// just before offset end: the offset of the first.
inline size_t digits_before(char *digits, size_t end, unsigned long magnitude) noexcept {
  while (magnitude >= 100) {
    const unsigned long pair = magnitude % 100;
    magnitude /= 100;
    end -= 2;
    digits[end] = kDigitPairs.bytes[2 * pair];
    digits[end + 1] = kDigitPairs.bytes[2 * pair + 1];
  }
  if (magnitude >= 10) {
    end -= 2;
    digits[end] = kDigitPairs.bytes[2 * magnitude];
    digits[end + 1] = kDigitPairs.bytes[2 * magnitude + 1];
  } else {
    digits[--end] = static_cast<char>('0' + magnitude);
  }
  return end;
}

// The decimal text of n, zu_itoa's, made at the end of digits: the offset where it begins.
// itoa_in copies it into a text of its own, and the expansion of a star into the head.
inline constexpr size_t kLongestDecimal = 20;  // a '-' and 19 digits
static_assert(sizeof(long) <= 8, "more than 19 decimal digits");
inline size_t decimal_of(long n, char (&digits)[kLongestDecimal]) noexcept {
  // The magnitude in unsigned arithmetic, where LONG_MIN's fits: n itself is never negated.
  const auto bits = static_cast<unsigned long>(n);
  size_t first = digits_before(digits, kLongestDecimal, n < 0 ? 0 - bits : bits);
  if (n < 0) digits[--first] = '-';
  return first;
}

}  // namespace zu::detail

#endif
