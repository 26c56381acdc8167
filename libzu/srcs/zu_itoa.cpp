// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_texts.h"

template <typename Texts>
char *zu::itoa_in(Texts &texts, long n) noexcept {
  // The text is made once, from the last digit, in a buffer that holds the longest one
  // (a '-' and 19 digits); then the text of its length is taken and it is copied in.
  static_assert(sizeof(long) <= 8, "more than 19 decimal digits");
  char digits[20];
  size_t first = sizeof digits;
  // The last digit comes from the remainder and the rest from n / 10, whose magnitude
  // always fits: n itself is never negated, so LONG_MIN comes out whole.
  const long last = n % 10;
  digits[--first] = static_cast<char>('0' + (last < 0 ? -last : last));
  const long rest = n / 10;
  for (auto magnitude = static_cast<unsigned long>(rest < 0 ? -rest : rest); magnitude != 0;
       magnitude /= 10) {
    digits[--first] = static_cast<char>('0' + magnitude % 10);
  }
  if (n < 0) digits[--first] = '-';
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
