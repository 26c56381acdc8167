// SPDX-License-Identifier: MIT
#include "libzu.h"

// Stops at the first difference or the shared terminator and subtracts as unsigned char, so 0x80
// ranks above 'a'.
int zu_strcmp(const char *s1, const char *s2) noexcept {
  size_t i = 0;
  while (s1[i] != '\0' && s1[i] == s2[i]) i++;
  return static_cast<unsigned char>(s1[i]) - static_cast<unsigned char>(s2[i]);
}
