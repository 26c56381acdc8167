// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_decimal.h"
#include "zu_texts.h"

template <typename Texts>
char *zu::detail::itoa_in(Texts &texts, long n) noexcept {
  // The text is made once, then the text of its length is taken and it is copied in.
  char digits[kLongestDecimal];
  const size_t first = decimal_of(n, digits);
  return text_of(texts, digits + first, sizeof digits - first);
}

template char *zu::detail::itoa_in(zu::detail::HeapTexts &, long) noexcept;
template char *zu::detail::itoa_in(zu::detail::RegionTexts &, long) noexcept;

char *zu_itoa(long n) noexcept {
  zu::detail::HeapTexts heap;
  return zu::detail::itoa_in(heap, n);
}
