// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "libzu.h"

char *zu_utoa(unsigned long n) noexcept {
  // The digits are made once, from the last, in a buffer that holds the longest value's
  // 20; then the block of their length is made and they are copied into it.
  static_assert(sizeof(unsigned long) <= 8, "more than 20 decimal digits");
  char digits[20];
  size_t first = sizeof digits;
  do {
    digits[--first] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  const size_t length = sizeof digits - first;
  auto *text = static_cast<char *>(malloc(length + 1));
  if (text == nullptr) return nullptr;
  for (size_t i = 0; i < length; i++) text[i] = digits[first + i];
  text[length] = '\0';
  return text;
}
