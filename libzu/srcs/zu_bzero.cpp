// SPDX-License-Identifier: MIT
#include "libzu.h"

// Stores a zero in each of the n bytes at s; n of 0 writes nothing.
void zu_bzero(void *s, size_t n) noexcept {
  auto *bytes = static_cast<unsigned char *>(s);
  for (size_t i = 0; i < n; i++) bytes[i] = 0;
}
