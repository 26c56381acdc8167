// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "libzu.h"
#include "zu_length.h"
#include "zu_move.h"

char *zu_concat_free(char *str1, char *str2) noexcept {
  // A null argument is a copy whose allocation failed: nothing to read, the other is freed.
  if (str1 == nullptr || str2 == nullptr) {
    free(str1);
    free(str2);
    return nullptr;
  }
  const size_t k = zu::detail::length_of(str1);
  const size_t m = zu::detail::length_of(str2);
  // Every byte but the terminator is copied over, so the block is not cleared first.
  auto *joined = static_cast<char *>(malloc(k + m + 1));
  if (joined != nullptr) {
    zu::detail::move_bytes(joined, str1, k);
    zu::detail::move_bytes(joined + k, str2, m);
    joined[k + m] = '\0';
  }
  free(str1);
  free(str2);
  return joined;
}
