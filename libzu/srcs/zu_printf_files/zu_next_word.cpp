// SPDX-License-Identifier: MIT
#include <errno.h>

#include "zu_printf.h"

namespace zu::detail {

int width_precision(const char *s) noexcept {
  return field_length(s);
}

int word_length(const char *s) noexcept {
  return length_of_word(s);
}

template <typename Texts>
char *copy_of_word(Texts &texts, const char *word, int n) noexcept {
  return text_of(texts, word, static_cast<size_t>(n));
}

template <typename Texts>
char *next_word(Texts &texts, const char **string) noexcept {
  const char *cursor = *string;
  if (cursor[0] == '\0') return nullptr;
  const int n = length_of_word(cursor);
  if (n < 0) {
    errno = EOVERFLOW;
    return nullptr;
  }
  char *word = copy_of_word(texts, cursor, n);
  if (word != nullptr) *string = cursor + n;
  return word;
}

template char *copy_of_word(RegionTexts &, const char *, int) noexcept;
template char *next_word(HeapTexts &, const char **) noexcept;
template char *next_word(RegionTexts &, const char **) noexcept;

char *next_word(const char **string) noexcept {
  HeapTexts heap;
  return next_word(heap, string);
}

}  // namespace zu::detail
