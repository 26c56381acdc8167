// SPDX-License-Identifier: MIT
#include "libzu.h"
#include "zu_move.h"

// Leaves the whole copy to move_bytes and returns its result.
void *zu_memmove(void *dst, const void *src, size_t len) noexcept {
  return zu::detail::move_bytes(dst, src, len);
}
