// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "libzu.h"
#include "zu_length.h"

char *zu_strdup(const char *src) noexcept {
  const size_t n = zu::length_of(src);
  auto *copy = static_cast<char *>(malloc(n + 1));
  if (copy == nullptr) return nullptr;
  return static_cast<char *>(zu_memmove(copy, src, n + 1));
}
