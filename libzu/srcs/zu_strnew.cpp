// SPDX-License-Identifier: MIT
#include <stdint.h>
#include <stdlib.h>

#include "libzu.h"

char *zu_strnew(size_t size) noexcept {
  // size + 1 would wrap to 0 and leave no room for the terminator.
  if (size == SIZE_MAX) return nullptr;
  auto *block = static_cast<char *>(malloc(size + 1));
  if (block == nullptr) return nullptr;
  zu_bzero(block, size + 1);
  return block;
}
