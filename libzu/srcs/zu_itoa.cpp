// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_decimal.h"
#include "zu_text_of.h"

char *zu_itoa(long n) noexcept {
  // The text is made once, then a block of its length is taken and it is copied in.
  char digits[zu::detail::kLongestDecimal];
  const size_t first = zu::detail::decimal_of(n, digits);
  return zu::detail::text_of(digits + first, sizeof digits - first);
}
