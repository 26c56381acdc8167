// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_decimal.h"
#include "zu_text_of.h"

char *zu_itoa(long n) noexcept {
  // The text is made once, then a block of its length is taken and it is copied in.
  char digits[zu::detail::kLongestDecimal];
  const size_t first = zu::detail::signed_digits_before(digits, sizeof digits, n);
  return zu::detail::text_of(digits + first, sizeof digits - first);
}
