// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_decimal.h"
#include "zu_texts.h"

template <typename Texts>
char *zu::detail::utoa_in(Texts &texts, unsigned long n) noexcept {
  // The digits are made once, from the last, in a buffer that holds the longest value's
  // 20; then the text of their length is taken and they are copied into it.
  static_assert(sizeof(unsigned long) <= 8, "more than 20 decimal digits");
  char digits[20];
  const size_t first = digits_before(digits, sizeof digits, n);
  return text_of(texts, digits + first, sizeof digits - first);
}

template char *zu::detail::utoa_in(zu::detail::HeapTexts &, unsigned long) noexcept;
template char *zu::detail::utoa_in(zu::detail::RegionTexts &, unsigned long) noexcept;

char *zu_utoa(unsigned long n) noexcept {
  zu::detail::HeapTexts heap;
  return zu::detail::utoa_in(heap, n);
}
