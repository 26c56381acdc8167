// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_texts.h"

template <typename Texts>
char *zu::utoa_in(Texts &texts, unsigned long n) noexcept {
  // The digits are made once, from the last, in a buffer that holds the longest value's
  // 20; then the text of their length is taken and they are copied into it.
  static_assert(sizeof(unsigned long) <= 8, "more than 20 decimal digits");
  char digits[20];
  const size_t first = digits_before(digits, sizeof digits, n);
  const size_t length = sizeof digits - first;
  char *text = texts.take(length + 1);
  if (text == nullptr) return nullptr;
  for (size_t i = 0; i < length; i++) text[i] = digits[first + i];
  text[length] = '\0';
  return text;
}

template char *zu::utoa_in(zu::HeapTexts &, unsigned long) noexcept;
template char *zu::utoa_in(zu::RegionTexts &, unsigned long) noexcept;

char *zu_utoa(unsigned long n) noexcept {
  zu::HeapTexts heap;
  return zu::utoa_in(heap, n);
}
