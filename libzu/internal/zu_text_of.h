// SPDX-License-Identifier: MIT
// The one copy of n bytes into a new text that zu_itoa, zu_utoa, zu_strdup and next_word
// share.
#ifndef ZU_TEXT_OF_H
#define ZU_TEXT_OF_H

#include <stddef.h>
#include <stdlib.h>

#include "zu_move.h"

namespace zu::detail {

// A new heap block of the n bytes at bytes and a NUL; null when out of memory.
[[nodiscard]] inline char *text_of(const char *bytes, size_t n) noexcept {
  auto *text = static_cast<char *>(malloc(n + 1));
  if (text == nullptr) return nullptr;
  move_bytes(text, bytes, n);
  text[n] = '\0';
  return text;
}

}  // namespace zu::detail

#endif
