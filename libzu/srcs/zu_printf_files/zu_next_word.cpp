// SPDX-License-Identifier: MIT
#include <errno.h>
#include <stdlib.h>

#include "zu_printf.h"

namespace zu::detail {

int width_precision(const char *s) noexcept {
  return field_length(s);
}

int word_length(const char *s) noexcept {
  return length_of_word(s);
}

char *next_word(const char **string) noexcept {
  const char *cursor = *string;
  if (cursor[0] == '\0') return nullptr;
  const int n = length_of_word(cursor);
  if (n < 0) {
    errno = EOVERFLOW;
    return nullptr;
  }
  const auto bytes = static_cast<size_t>(n);
  auto *word = static_cast<char *>(malloc(bytes + 1));
  if (word == nullptr) return nullptr;
  zu_memmove(word, cursor, bytes);
  word[bytes] = '\0';
  *string = cursor + n;
  return word;
}

}  // namespace zu::detail
