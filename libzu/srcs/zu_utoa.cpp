// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_decimal.h"
#include "zu_text_of.h"

char *zu_utoa(unsigned long n) noexcept {
  // The digits are made once, from the last, in a buffer that holds the longest value's
  // 20; then a block of their length is taken and they are copied into it.
  static_assert(sizeof(unsigned long) <= 8, "more than 20 decimal digits");
  char digits[20];
  const size_t first = zu::detail::digits_before(digits, sizeof digits, n);
  return zu::detail::text_of(digits + first, sizeof digits - first);
}
