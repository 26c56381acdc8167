// SPDX-License-Identifier: MIT
#include "libzu.h"

size_t zu_strlen(const char *str) noexcept {
  size_t n = 0;
  while (str[n] != '\0') n++;
  return n;
}
