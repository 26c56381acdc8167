// SPDX-License-Identifier: MIT
#include "libzu.h"

// Only the low 8 bits of c are stored: 257 fills with 1.
void *zu_memset(void *b, int c, size_t len) noexcept {
  auto *bytes = static_cast<unsigned char *>(b);
  for (size_t i = 0; i < len; i++) bytes[i] = static_cast<unsigned char>(c);
  return b;
}
