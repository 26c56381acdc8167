// SPDX-License-Identifier: MIT
// Decimal digits, made in a buffer of the caller's: zu_itoa's and zu_utoa's texts and the
// engine's expansion of a star all start from them.
#ifndef ZU_DECIMAL_H
#define ZU_DECIMAL_H

#include <stddef.h>
#include <stdint.h>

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
// just before offset end: the offset of the first. In the arithmetic of Unsigned: a
// division of 32 bits by 100 is a multiplication of half the width of one of 64.
// Each pair is moved as one 16-bit load and store.
template <typename Unsigned>
inline size_t digits_of(char *digits, size_t end, Unsigned magnitude) noexcept {
  while (magnitude >= 100) {
    // The remainder from the quotient, which the compiler then makes once.
    const Unsigned rest = magnitude / 100;
    const auto pair = static_cast<size_t>(magnitude - rest * 100);
    magnitude = rest;
    end -= 2;
    __builtin_memcpy(digits + end, kDigitPairs.bytes + 2 * pair, 2);
  }
  if (magnitude >= 10) {
    end -= 2;
    __builtin_memcpy(digits + end, kDigitPairs.bytes + 2 * magnitude, 2);
  } else {
    digits[--end] = static_cast<char>('0' + magnitude);
  }
  return end;
}

// The same for any magnitude: one that fits 32 bits, as most do, in their arithmetic.
inline size_t digits_before(char *digits, size_t end, unsigned long magnitude) noexcept {
  if (magnitude <= UINT32_MAX) return digits_of(digits, end, static_cast<uint32_t>(magnitude));
  return digits_of(digits, end, magnitude);
}

// The magnitude of n in unsigned arithmetic, where LONG_MIN's fits: n itself is never
// negated.
inline unsigned long magnitude_of(long n) noexcept {
  const auto bits = static_cast<unsigned long>(n);
  return n < 0 ? 0 - bits : bits;
}

// The decimal text of n, '-' in front when it is negative, written backwards so that its
// last digit stands just before offset end of digits: the offset where it begins. zu_itoa
// copies it into a text of its own; the engine hands on a plain %d from it.
inline constexpr size_t kLongestDecimal = 20;  // a '-' and 19 digits
static_assert(sizeof(long) <= 8, "more than 19 decimal digits");
inline size_t signed_digits_before(char *digits, size_t end, long n) noexcept {
  size_t first = digits_before(digits, end, magnitude_of(n));
  if (n < 0) digits[--first] = '-';
  return first;
}

// The same for an int, whose magnitude always fits 32 bits.
inline size_t signed_digits_before(char *digits, size_t end, int n) noexcept {
  const auto bits = static_cast<uint32_t>(n);
  size_t first = digits_of(digits, end, n < 0 ? 0 - bits : bits);
  if (n < 0) digits[--first] = '-';
  return first;
}

}  // namespace zu::detail

#endif
