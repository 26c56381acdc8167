// SPDX-License-Identifier: MIT
#include <stdint.h>

#include "libzu.h"

void *zu_memmove(void *dst, const void *src, size_t len) noexcept {
  auto *to = static_cast<unsigned char *>(dst);
  const auto *from = static_cast<const unsigned char *>(src);
  // Compared as addresses: the two blocks need not belong to one array.
  const auto to_address = reinterpret_cast<uintptr_t>(to);
  const auto from_address = reinterpret_cast<uintptr_t>(from);
  if (to_address == from_address) return dst;
  if (from_address < to_address) {
    // Moving up: copy from the end, so each byte is read before it is overwritten.
    for (size_t i = len; i > 0; i--) to[i - 1] = from[i - 1];
  } else {
    for (size_t i = 0; i < len; i++) to[i] = from[i];
  }
  return dst;
}
