// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "libzu.h"

char *zu_strdup(const char *src) noexcept {
  const size_t n = zu_strlen(src);
  auto *copy = static_cast<char *>(malloc(n + 1));
  if (copy == nullptr) return nullptr;
  return static_cast<char *>(zu_memmove(copy, src, n + 1));
}
