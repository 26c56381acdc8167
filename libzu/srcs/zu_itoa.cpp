// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "libzu.h"

char *zu_itoa(long n) noexcept {
  size_t length = n < 0 ? 2 : 1;
  for (long rest = n / 10; rest != 0; rest /= 10) length++;
  auto *text = static_cast<char *>(malloc(length + 1));
  if (text == nullptr) return nullptr;
  text[length] = '\0';
  // The last digit comes from the remainder and the rest from n / 10, whose magnitude
  // always fits: n itself is never negated, so LONG_MIN comes out whole.
  const long last = n % 10;
  text[length - 1] = static_cast<char>('0' + (last < 0 ? -last : last));
  long rest = n / 10;
  unsigned long magnitude = static_cast<unsigned long>(rest < 0 ? -rest : rest);
  for (size_t i = length - 1; magnitude != 0; magnitude /= 10) {
    text[--i] = static_cast<char>('0' + magnitude % 10);
  }
  if (n < 0) text[0] = '-';
  return text;
}
