// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_texts.h"

template <typename Texts>
char *zu::itoa_in(Texts &texts, long n) noexcept {
  // The text is made once, then the text of its length is taken and it is copied in.
  char digits[kLongestDecimal];
  const size_t first = decimal_of(n, digits);
  const size_t length = sizeof digits - first;
  char *text = texts.take(length + 1);
  if (text == nullptr) return nullptr;
  for (size_t i = 0; i < length; i++) text[i] = digits[first + i];
  text[length] = '\0';
  return text;
}

template char *zu::itoa_in(zu::HeapTexts &, long) noexcept;
template char *zu::itoa_in(zu::RegionTexts &, long) noexcept;

char *zu_itoa(long n) noexcept {
  zu::HeapTexts heap;
  return zu::itoa_in(heap, n);
}
