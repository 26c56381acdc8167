// SPDX-License-Identifier: MIT
#include "libzu.h"

size_t zu_strlen(const char *str) noexcept {
  // A plain byte loop. In this form GCC keeps it one, rather than calling the C library's
  // strlen: the strings the engine measures are a few bytes long, shorter than that
  // call's own cost.
  const char *end = str;
  while (*end != '\0') end++;
  return static_cast<size_t>(end - str);
}
