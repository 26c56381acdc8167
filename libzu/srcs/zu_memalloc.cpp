// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "libzu.h"

// Takes the block from malloc, then clears it; size 0 gives null without allocating.
void *zu_memalloc(size_t size) noexcept {
  if (size == 0) return nullptr;
  void *block = malloc(size);
  if (block == nullptr) return nullptr;
  zu_bzero(block, size);
  return block;
}
