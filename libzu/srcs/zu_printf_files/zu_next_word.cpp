// SPDX-License-Identifier: MIT
#include <errno.h>

#include "zu_printf.h"
#include "zu_text_of.h"

namespace zu::detail {

// Takes words off the front of a string, one owned copy per call. Null means the end, a word too
// long to count in an int, or a failed copy.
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
  char *word = text_of(cursor, static_cast<size_t>(n));
  // Moves on only after a successful copy, so a failure leaves the caller at the same word.
  if (word != nullptr) *string = cursor + n;
  return word;
}

}  // namespace zu::detail
