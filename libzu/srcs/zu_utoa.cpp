// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "libzu.h"

char *zu_utoa(unsigned long n) noexcept {
  size_t length = 1;
  for (unsigned long rest = n / 10; rest != 0; rest /= 10) length++;
  auto *text = static_cast<char *>(malloc(length + 1));
  if (text == nullptr) return nullptr;
  text[length] = '\0';
  size_t i = length;
  do {
    text[--i] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  return text;
}
